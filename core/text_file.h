#pragma once
// Text files line by line, as the program's readers and writers take them:
// file names as the file dialogs hand them over, lines of a fixed greatest
// width, files read whole before anything is taken from them, and files
// written so that a failure never leaves half a file in place of a good one.
#include <cstddef>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/outcome.h"

namespace core {

// The file name held in a name buffer: the text up to a terminating NUL,
// trailing blanks removed (a 512-character buffer as the file dialogs fill
// it, or a plain name).
std::string fileNameOf(std::string_view buffer);

// The key field of a keyed line: the key text cut or padded with blanks to
// width - 1 characters, then ":" in the last column (column 50 in the
// settings, profile and template files).
std::string keyField(std::string_view text, std::size_t width = 50);

// Reads lines of at most `width` characters: a longer line is cut there
// and the rest of it skipped, so a file without line ends takes no more
// memory than one line. Line ends are LF or CR LF. A stream whose reading
// fails (its buffer reports an error or throws) ends like the end of the
// file, and failed() tells the two apart.
class LineReader {
public:
    LineReader(std::istream& in, std::size_t width) : in_(in), width_(width) {}
    // The next line without its end; false at the end of the file (a last
    // line without a line end is still a line) or on a read error.
    bool next(std::string& line);
    bool failed() const { return failed_; }

private:
    std::istream& in_;
    std::size_t width_;
    bool failed_ = false;
};

// Who named a file: the user, in a file dialog (the name is followed
// through symbolic links as the user set them), or the program itself (the
// settings file and its damaged copy, the working files, the report pages
// and their folder, the text box's default). Under a name the program chose
// itself a symbolic link, on the file or on any folder of its path, is
// followed only when it belongs to the user running the program or to root:
// a link that anyone else planted (in a shared folder, or in a folder of
// theirs) would otherwise lead a write to a file of the attacker's choice,
// or a read to a private file. The check is made on what is opened, and the
// file is then read, created and renamed relative to the folder opened, so
// that nothing can be swapped in between. A file the program reads under a
// name it chose is read only when it belongs to the user or to root: one
// that anyone else put there (a settings file, a text box's default in a
// shared folder) is not taken. A name the program found by listing a folder
// the user chose (the files a batch fit goes through) follows only the
// user's and root's links too, but is read whoever owns it.
enum class NamedBy { User, Program, Listed };

// While one lives, names handed to readTextFile as the user's
// (NamedBy::User) are read as listed ones (NamedBy::Listed): for the
// readers that a batch fit hands the files of a folder, which take names
// as the user gives them.
class ReadingListedFiles {
public:
    ReadingListedFiles();
    ~ReadingListedFiles();
    ReadingListedFiles(const ReadingListedFiles&) = delete;
    ReadingListedFiles& operator=(const ReadingListedFiles&) = delete;

private:
    bool before_;
};

// ---------------------------------------------------------------- reading whole files

// The largest file of a kind that the program reads, and its longest line.
// Both lie far above any real file of the kind; a larger file is refused at
// once, before anything of it is taken.
struct FileLimits {
    std::size_t bytes;
    std::size_t lineLength;
};
// The settings file, free-format templates and multi-plot lists (a few
// dozen short lines to a few hundred).
inline constexpr FileLimits kSettingsFileLimits{std::size_t{1} << 20, std::size_t{64} << 10};
// Data files of every generation, fitting profiles and the files the text
// editor hands back (text box, input data): at most 8004 points, a text
// box of 65000 characters.
inline constexpr FileLimits kDataFileLimits{std::size_t{16} << 20, std::size_t{1} << 20};
// Foreign text tables and instrument exports: the import looks at 100000
// lines at most and takes 4000 rows.
inline constexpr FileLimits kTableFileLimits{std::size_t{64} << 20, std::size_t{1} << 20};

// A text file read whole, or why it could not be.
struct TextFileContents {
    enum class Failure {
        None,
        Missing,      // no file of that name
        CannotOpen,   // it exists but cannot be opened (no permission, ...)
        Folder,       // a folder
        NotAFile,     // a device, a pipe, a socket
        TooLarge,     // more bytes than the kind's limit
        LineTooLong,  // a line longer than the kind's limit
        ReadError,    // the reading failed (a disk or share error)
        ForeignLink,  // a name the program chose leads through a link of another user: not followed
        ForeignFile,  // a name the program chose is a file of another user: not read
    };
    std::string text;
    Failure failure = Failure::None;
    int error = 0;            // the system's error number of CannotOpen and ReadError
    FileLimits limits{0, 0};  // the limits it was read under
    unsigned bits = 0;        // the permission bits of the file read
    unsigned links = 0;       // the names the file has (its hard links)
    bool ok() const { return failure == Failure::None; }
    // Refused under the rule for names the program chose (ForeignLink,
    // ForeignFile): said once while the program runs (firstRefusalOf).
    bool refused() const { return failure == Failure::ForeignLink || failure == Failure::ForeignFile; }
};

// Reads the file whole, refusing at once anything but a regular file within
// the limits: folders, devices and pipes are never read (a pipe is opened
// without waiting for a writer), a file larger than the limit is not read
// at all, and a read error or a line longer than the limit leaves nothing.
// The name is used as given (see fileNameOf for name buffers); one the
// program chose follows only the links of NamedBy::Program.
TextFileContents readTextFile(const std::string& name, FileLimits limits, NamedBy namedBy = NamedBy::User);

// "The file <name> could not be read: <why>." for a failed read.
std::string notReadText(const std::string& name, const TextFileContents& contents);
// The message of a failed read: "File not read" with that text.
Message notReadMessage(const std::string& name, const TextFileContents& contents);
// The message of a file that could not be written: "File not written", "The
// file <name> could not be written."
Message notWrittenMessage(const std::string& name);

// ---------------------------------------------------------------- replacing files

// Why a file was not written.
struct WriteResult {
    enum class Failure {
        None,
        ForeignLink,     // a link of another user on the way: not followed
        WriteProtected,  // the file exists and the user may not write it
        ForeignFile,     // a file (or folder) of another user that the user may not replace
        NotAFile,        // a folder, a device, a pipe
        CannotWrite,     // no temporary file, a failed write, rename or sync
    };
    Failure failure = Failure::None;
    // A refusal (ForeignLink, WriteProtected) of a name the program chose
    // itself that was said before while the program runs: the caller says
    // nothing this time.
    bool saidBefore = false;
    bool ok() const { return failure == Failure::None; }
    explicit operator bool() const { return ok(); }
    bool refused() const {
        return failure == Failure::ForeignLink || failure == Failure::WriteProtected || failure == Failure::ForeignFile;
    }
};

// A file written under a temporary name of its own in the folder of the
// file it replaces, created only where no file of that name exists, and
// renamed over that file once it is complete, so that the file is replaced
// in one step or not at all. The temporary name is
// "<name>.~qbl<twelve random hexadecimal digits>.tmp", a form no person
// gives a file; where that would pass the longest name the file system
// takes (255 bytes), the name part is cut and ends in "~" and eight
// hexadecimal digits of the whole name, so that any name that fits can be
// saved.
//
// Writing through a symbolic link replaces the file the link leads to and
// keeps the link (for a name the program chose, only links of the user or
// of root; see NamedBy). A replaced file of the user's with a single link
// keeps its permission bits, group and (where the process may set it)
// owner, all given to the temporary file before anything is written into
// it; a new file, one that replaces a file of someone else's and one that
// replaces a file with more links (whose bits its other names' makers may
// have chosen) is the user's with the permission bits the process's umask
// leaves (for a replaced file, within the bits it had and without a set-ID
// bit: no replaced file gets wider bits than it had), or exactly the bits
// asked for (`bits`); none gets bits beyond `widest`. A name that exists as
// anything but a regular file (a folder, a device, a pipe), a file that the
// user (the real user of the process) may not write, and another user's
// file that the user may not replace in its folder (one with the sticky
// bit) are not replaced. The temporary file is removed on every path that
// does not commit; temporary files of the same name that a killed save left
// (named exactly as the writer names them, regular files of the user,
// unchanged for over a minute) are removed when the name is written again.
class ReplacingFile {
public:
    // Whether commit() makes the contents durable (fsync of the file and of
    // its folder) before it returns: so for the user's files; pages that
    // every plot rewrites skip it.
    enum class Sync { No, Yes };
    // `bits`: the permission bits the file gets whatever it replaces, the
    // file staying the user's (a copy that must not be readable by more
    // people than its original); none: the replaced file's, or the umask's.
    // `widest`: the bits the file may get at most, whatever the umask and
    // the replaced file's (a page handed to the browser: 0644).
    explicit ReplacingFile(const std::string& name, Sync sync = Sync::Yes, NamedBy namedBy = NamedBy::User,
                           std::optional<unsigned> bits = std::nullopt, unsigned widest = 07777);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // False when the file is refused or the temporary file could not be
    // created; writes then go nowhere and commit() fails.
    bool isOpen() const;
    std::ostream& out();
    // Puts the written contents in place of the file. False, with the file
    // as it was and the temporary file gone, when anything of the writing
    // failed.
    bool commit();
    // Why the file was not written (after the constructor or commit()).
    const WriteResult& result() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

// The text as the whole file, replacing it through ReplacingFile.
WriteResult writeFileReplacing(const std::string& name, std::string_view text,
                               ReplacingFile::Sync sync = ReplacingFile::Sync::Yes, NamedBy namedBy = NamedBy::User,
                               std::optional<unsigned> bits = std::nullopt, unsigned widest = 07777);

// Writes the lines, each ended by LF, in place of the file `path`, which is
// created or replaced in one step (ReplacingFile). Leaves `path` as it was
// when the file cannot be written.
WriteResult writeLinesReplacing(const std::string& path, const std::vector<std::string>& lines,
                                NamedBy namedBy = NamedBy::User);

// The message of a file that was not written, with the reason where it is
// one the user can act on: "File not written", "The file <name> could not
// be written." (or "was not written: it is write-protected.", "...: it
// belongs to another user.", "...: it is a symbolic link of another user,
// ..."). A failed outcome without a message when a refusal of this name
// was said before.
Outcome notWrittenOutcome(const std::string& name, const WriteResult& result);
// The reason of a refusal, as a sentence ending "it is write-protected.",
// "it belongs to another user." or "it is a symbolic link that belongs to
// another user ..."; empty for the other failures.
std::string refusalReason(const WriteResult& result);

// Makes the folder `name` (the program's own name, as NamedBy::Program
// takes it) where it is missing; done when it exists as a folder of the
// user's or root's, with the failure ForeignLink when a link of another
// user lies on the way, ForeignFile when the folder belongs to another user
// (who could change what the program puts in it), NotAFile when something
// else has the name, CannotWrite when it cannot be made. A folder made has
// the bits 0755 at most, whatever the umask. For the folder the program
// keeps its report pages in.
WriteResult makeProgramFolder(const std::string& name);

// Whether the name leads through a symbolic link that the program's rule
// for its own names does not follow (one of another user), on the file or
// on a folder of its way. Nothing is opened but the folders of the way.
bool leadsThroughForeignLink(const std::string& name);

// Why a page about to be shown in the browser is not the user's to show,
// the page being a name the program chose: "it is reached through a
// symbolic link of another user.", "it belongs to another user.", "its
// folder belongs to another user.", "it is not a file.", "there is no
// such file." or that another user may write it ("it may be written by
// every user.", by other users of its group, or by users or groups its
// access control list names); empty when it is a regular file of the
// user's, in a folder of the user's or root's, that no one else may write.
std::string notUsersPageReason(const std::string& name);

// A folder on the way to a file in which someone other than the user could
// exchange what the names lead to, and why: it "belongs to another user",
// "may be written by every user", "may be written by other users of its
// group", or by a user or group that its access control list names (a
// folder with the sticky bit is safe: there only a file's owner may rename
// or remove it).
struct FolderOthersMayChange {
    std::string folder;
    std::string why;
};

// The first such folder on the way from the root to `folder` (the folder
// itself included; its links resolved as they stand), or nothing when every
// folder of the way is the user's or root's and none may be written by
// another user. A group that is the user's own group, lists no one but the
// user and is no other user's own group (one group for each user) counts
// as the user's alone. An access control list counts as the permissions it
// grants: a user or group it names with write permission (within its mask)
// may write. A file whose folder passes may be named to another program
// (the browser) and is what that program reads.
std::optional<FolderOthersMayChange> folderOthersMayChange(const std::string& folder);

// ---------------------------------------------------------------- the folder of a chosen file

// A file as the system knows it (device and inode), to tell whether a name
// still leads to the file that was read.
struct FileIdentity {
    unsigned long long device = 0, inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
// The file a name the user chose leads to, links followed; nothing when
// there is none.
std::optional<FileIdentity> identityOf(const std::string& name);

// Makes the folder that holds the file `name` (a name the user chose, whose
// file was read or written) the current folder: the folder is walked to
// under the program's rule for links (only the user's and root's are
// followed, whoever made the folders on the way), and entered only when the
// name there still leads to the file `read` (when given; else to a regular
// file), so that the folder entered is that of the file that was used.
struct FolderEntry {
    enum class Result {
        Entered,
        ForeignLink,  // a link of another user on the way to the folder: not entered
        Changed,      // the name leads to another file now (or to none)
        Failed,       // the folder cannot be entered
    };
    Result result = Result::Entered;
    std::string folder;  // the folder of the name, as the name gives it
    bool entered() const { return result == Result::Entered; }
};
FolderEntry enterFolderOf(const std::string& name, const std::optional<FileIdentity>& read);
// What is said of a folder that was not entered: "Folder not entered", "The
// folder <folder> was not entered: <why> The program's working files (...)
// stay in <current folder>."
Message folderNotEnteredMessage(const FolderEntry& entry);
// Records that a refusal of a name the program chose was said; false when
// it was said before (see WriteResult::saidBefore).
bool firstRefusalOf(const std::string& name);
// The names whose refusal was said while the program runs, forgotten: the
// next refusal of each is said again (a fresh start of the program).
void resetRefusalsSaid();

// Tests: makes every file the program writes fail as on a read-only file
// system (the temporary file cannot be created) or a full one (writing
// fails with "no space left"), so that the failure paths run without such a
// file system. None puts things back.
enum class WriteFault { None, ReadOnly, Full };
void setWriteFaultForTests(WriteFault fault);

}  // namespace core
