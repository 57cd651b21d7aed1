#include "core/text_file.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <vector>

#include "core/module_state.h"
#include "platform/api/replacing_write.h"
#include "textio/ascii.h"
#include "textio/latin1.h"
#include "textio/text.h"

namespace core {

std::string fileNameOf(std::string_view buffer) {
    return std::string(textio::trimRight(buffer.substr(0, buffer.find('\0'))));
}

std::string keyField(std::string_view text, std::size_t width) {
    std::string k(text.substr(0, width - 1));
    k.resize(width - 1, ' ');
    k += ':';
    return k;
}

bool LineReader::next(std::string& line) {
    line.clear();
    std::streambuf* buf = in_.rdbuf();
    if (failed_ || !in_.good() || buf == nullptr) return false;
    bool any = false;
    try {
        for (;;) {
            const auto c = buf->sbumpc();
            if (c == std::char_traits<char>::eof()) {
                in_.setstate(std::ios::eofbit);
                break;
            }
            any = true;
            if (c == '\n') break;
            if (line.size() < width_ + 1) line.push_back(static_cast<char>(c));  // one more: a CR before LF
        }
    } catch (const std::exception&) {
        // A file buffer throws when the system's read fails (a failing disk,
        // a file that cannot be read from where it is opened).
        failed_ = true;
        line.clear();
        in_.setstate(std::ios::badbit);
        return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > width_) line.resize(width_);
    return any;
}

// ---------------------------------------------------------------- reading whole files

namespace {

using Failure = TextFileContents::Failure;

using platform::replacing::Descriptor;

// Whether some line of the text is longer than `limit` characters (its end,
// LF or CR LF, not counted).
bool hasLineLongerThan(std::string_view text, std::size_t limit) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::size_t length = end - start;
        if (length > 0 && end < text.size() && text[end - 1] == '\r') --length;
        if (length > limit) return true;
        start = end + 1;
    }
    return false;
}

// A size in words: "16 MB", "64 KB", or bytes.
std::string sizeText(std::size_t bytes) {
    if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
        return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

// The system's text for an error number, starting in lower case unless it
// starts with an abbreviation.
std::string errorText(int error) {
    std::string s = platform::replacing::systemReason(error);
    if (s.size() > 1 && s[0] >= 'A' && s[0] <= 'Z' && s[1] >= 'a' && s[1] <= 'z') s[0] = textio::asciiLower(s[0]);
    return s;
}

}  // namespace

ReadingListedFiles::ReadingListedFiles() : before_(detail::moduleState().readingListedFiles) {
    detail::moduleState().readingListedFiles = true;
}

ReadingListedFiles::~ReadingListedFiles() { detail::moduleState().readingListedFiles = before_; }

TextFileContents readTextFile(const std::string& name, FileLimits limits, NamedBy namedBy) {
    if (namedBy == NamedBy::User && detail::moduleState().readingListedFiles) namedBy = NamedBy::Listed;
    TextFileContents r;
    r.limits = limits;
    auto fail = [&r](Failure f, int error = 0) {
        r.text.clear();
        r.text.shrink_to_fit();
        r.failure = f;
        r.error = error;
        return r;
    };
    if (name.empty()) return fail(Failure::Missing);
    // Without waiting: a pipe opens at once (no writer needed), and is then
    // refused as not being a regular file.
    constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    Descriptor file;
    if (namedBy == NamedBy::User) {
        file = Descriptor(::open(name.c_str(), kFlags));
    } else {
        // Walked to its folder under the program's rule for links, then
        // opened there without following one: what is read is what was checked.
        const platform::replacing::Place place = platform::replacing::locate(name, platform::replacing::Links::Own);
        if (place.foreignLink) return fail(Failure::ForeignLink);
        if (!place.reached()) {
            errno = place.error;
        } else if (!place.exists) {
            errno = ENOENT;
        } else {
            file = Descriptor(::openat(place.folder.get(), place.name.c_str(), kFlags | O_NOFOLLOW));
        }
    }
    if (!file.valid()) return fail(errno == ENOENT || errno == ENOTDIR ? Failure::Missing : Failure::CannotOpen, errno);
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) return fail(Failure::ReadError, errno);
    if (S_ISDIR(st.st_mode)) return fail(Failure::Folder);
    if (!S_ISREG(st.st_mode)) return fail(Failure::NotAFile);
    // Under a name of its own the program takes the user's files and
    // root's, never what another user put there.
    if (namedBy == NamedBy::Program && !platform::replacing::isUsers(st.st_uid) && st.st_uid != 0)
        return fail(Failure::ForeignFile);
    r.bits = st.st_mode & 07777;
    r.links = static_cast<unsigned>(st.st_nlink);
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > limits.bytes) return fail(Failure::TooLarge);

    // Read until the end, never beyond the limit (a file that grows, or one
    // of the system's files that tell no size, stops there).
    r.text.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t have = 0;
    for (;;) {
        if (have == r.text.size()) {
            if (have > limits.bytes) return fail(Failure::TooLarge);
            r.text.resize(std::min(std::max<std::size_t>(2 * have, 4096), limits.bytes + 1));
        }
        const ssize_t n = ::read(file.get(), r.text.data() + have, r.text.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(Failure::ReadError, errno);
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    if (have > limits.bytes) return fail(Failure::TooLarge);
    r.text.resize(have);
    if (hasLineLongerThan(r.text, limits.lineLength)) return fail(Failure::LineTooLong);
    return r;
}

std::string notReadText(const std::string& name, const TextFileContents& c) {
    std::string why;
    switch (c.failure) {
        case Failure::None: why = "nothing went wrong"; break;
        case Failure::Missing: why = "there is no such file"; break;
        case Failure::CannotOpen: why = errorText(c.error); break;
        case Failure::Folder: why = "it is a folder"; break;
        case Failure::NotAFile: why = "it is a device or a pipe, not a file"; break;
        case Failure::TooLarge:
            why = "it is larger than " + sizeText(c.limits.bytes) + ", more than any file of its kind holds";
            break;
        case Failure::LineTooLong:
            why =
                "it has a line longer than " + sizeText(c.limits.lineLength) + ", more than any file of its kind holds";
            break;
        case Failure::ReadError: why = errorText(c.error); break;
        case Failure::ForeignLink:
            why = "it is a symbolic link that belongs to another user, which is not followed";
            break;
        case Failure::ForeignFile:
            why = "it belongs to another user, and the program takes a file of this name only from the user or root";
            break;
    }
    return "The file " + textio::nameText(name) + " could not be read: " + why + ".";
}

Message notReadMessage(const std::string& name, const TextFileContents& contents) {
    return {"File not read", notReadText(name, contents)};
}

Message notWrittenMessage(const std::string& name) {
    return {"File not written", "The file " + textio::nameText(name) + " could not be written."};
}

// ---------------------------------------------------------------- replacing files

namespace {

namespace fs = std::filesystem;
using WriteFailure = WriteResult::Failure;
using platform::replacing::locate;

platform::replacing::Links linksOf(NamedBy namedBy) {
    return namedBy == NamedBy::User ? platform::replacing::Links::Any : platform::replacing::Links::Own;
}

std::atomic<WriteFault> g_writeFault{WriteFault::None};

// The names (absolute) of files the program names itself whose refusal was
// said while the program runs: each is said once (the fit report page is
// written at every plot, the settings file at every dialog's OK).
struct RefusalsSaid {
    std::mutex mutex;
    std::set<std::string> names;
};
RefusalsSaid& refusalsSaid() {
    static RefusalsSaid said;
    return said;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    if (g_writeFault.load() == WriteFault::Full && size > 0) {
        errno = ENOSPC;
        return false;
    }
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A stream buffer over the temporary file's descriptor that remembers the
// first failed write.
class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }
    bool flushAll() { return flushBuffer() && !failed_; }

protected:
    int_type overflow(int_type c) override {
        if (!flushBuffer()) return traits_type::eof();
        if (c != traits_type::eof()) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (n >= static_cast<std::streamsize>(sizeof buffer_)) {
            if (!flushBuffer()) return 0;
            if (!writeAll(fd_, s, static_cast<std::size_t>(n))) {
                failed_ = true;
                return 0;
            }
            return n;
        }
        return std::streambuf::xsputn(s, n);
    }
    int sync() override { return flushBuffer() ? 0 : -1; }

private:
    bool flushBuffer() {
        if (failed_) return false;
        const auto n = static_cast<std::size_t>(pptr() - pbase());
        if (n > 0 && !writeAll(fd_, pbase(), n)) failed_ = true;
        setp(buffer_, buffer_ + sizeof buffer_);
        return !failed_;
    }
    int fd_;
    bool failed_ = false;
    char buffer_[65536];
};

}  // namespace

struct ReplacingFile::State {
    platform::replacing::Replacement file;
    bool sync = true;
    WriteResult result;
    std::unique_ptr<DescriptorBuffer> buffer;
    std::ostream out{nullptr};

    void fail(WriteFailure failure) { result.failure = failure; }
    // Creates the temporary file, or says why not (result).
    void open(const std::string& name, NamedBy namedBy, std::optional<unsigned> bits, unsigned widest);
};

void ReplacingFile::State::open(const std::string& name, NamedBy namedBy, std::optional<unsigned> bits,
                                unsigned widest) {
    using Failure = platform::replacing::Replacement::Failure;
    if (name.empty()) return fail(WriteFailure::CannotWrite);
    const Failure failure =
        file.begin(name, linksOf(namedBy),
                   bits ? static_cast<mode_t>(*bits) : platform::replacing::Replacement::kUsualBits, widest);
    switch (failure) {
        case Failure::None: break;
        case Failure::ForeignLink:
        case Failure::WriteProtected:
        case Failure::ForeignFile:
            // A refusal of a name the program chose is said once while it runs.
            fail(failure == Failure::ForeignLink      ? WriteFailure::ForeignLink
                 : failure == Failure::WriteProtected ? WriteFailure::WriteProtected
                                                      : WriteFailure::ForeignFile);
            if (namedBy != NamedBy::User) result.saidBefore = !firstRefusalOf(name);
            return;
        case Failure::NotAFile: return fail(WriteFailure::NotAFile);
        case Failure::CannotWrite: return fail(WriteFailure::CannotWrite);
    }
    if (g_writeFault.load() == WriteFault::ReadOnly) {
        // As on a read-only file system: no temporary file.
        file.discard();
        return fail(WriteFailure::CannotWrite);
    }
    buffer = std::make_unique<DescriptorBuffer>(file.fd());
    out.rdbuf(buffer.get());
    out.clear();
}

ReplacingFile::ReplacingFile(const std::string& name, Sync sync, NamedBy namedBy, std::optional<unsigned> bits,
                             unsigned widest)
    : s_(std::make_unique<State>()) {
    s_->sync = sync == Sync::Yes;
    s_->out.setstate(std::ios::badbit);
    s_->open(name, namedBy, bits, widest);
}

ReplacingFile::~ReplacingFile() = default;

bool ReplacingFile::isOpen() const { return s_->file.isOpen(); }

std::ostream& ReplacingFile::out() { return s_->out; }

const WriteResult& ReplacingFile::result() const { return s_->result; }

bool ReplacingFile::commit() {
    State& s = *s_;
    if (!s.file.isOpen()) {
        if (s.result.ok()) s.fail(WriteFailure::CannotWrite);
        return false;
    }
    s.out.flush();
    const bool written = !s.out.fail() && s.buffer->flushAll();
    if (!written) s.file.discard();
    if (!written || !s.file.commit(s.sync)) {
        s.fail(WriteFailure::CannotWrite);
        return false;
    }
    return true;
}

WriteResult writeFileReplacing(const std::string& name, std::string_view text, ReplacingFile::Sync sync,
                               NamedBy namedBy, std::optional<unsigned> bits, unsigned widest) {
    ReplacingFile f(name, sync, namedBy, bits, widest);
    if (f.isOpen()) {
        f.out().write(text.data(), static_cast<std::streamsize>(text.size()));
        f.commit();
    }
    return f.result();
}

WriteResult writeLinesReplacing(const std::string& path, const std::vector<std::string>& lines, NamedBy namedBy) {
    ReplacingFile f(path, ReplacingFile::Sync::Yes, namedBy);
    if (f.isOpen()) {
        for (const auto& line : lines) f.out() << line << '\n';
        f.commit();
    }
    return f.result();
}

std::string refusalReason(const WriteResult& result) {
    switch (result.failure) {
        case WriteFailure::ForeignLink:
            return "it is a symbolic link that belongs to another user, which is not followed; the link is left as "
                   "it is.";
        case WriteFailure::WriteProtected: return "it is write-protected.";
        case WriteFailure::ForeignFile: return "it belongs to another user.";
        default: return std::string();
    }
}

Outcome notWrittenOutcome(const std::string& name, const WriteResult& result) {
    if (result.saidBefore) return Outcome::failed();
    const std::string reason = refusalReason(result);
    if (reason.empty()) return Outcome::failed(notWrittenMessage(name));
    return Outcome::failed({"File not written", "The file " + textio::nameText(name) + " was not written: " + reason});
}

WriteResult makeProgramFolder(const std::string& name) {
    WriteResult made;
    const platform::replacing::Place place = locate(name, platform::replacing::Links::Own);
    if (place.foreignLink) {
        made.failure = WriteFailure::ForeignLink;
    } else if (!place.reached()) {
        made.failure = WriteFailure::CannotWrite;
    } else if (place.exists) {
        if (!S_ISDIR(place.status.st_mode))
            made.failure = WriteFailure::NotAFile;
        else if (!platform::replacing::isUsers(place.status.st_uid) && place.status.st_uid != 0)
            made.failure = WriteFailure::ForeignFile;
    } else if (::mkdirat(place.folder.get(), place.name.c_str(), 0755) != 0 && errno != EEXIST) {
        made.failure = WriteFailure::CannotWrite;
    }
    return made;
}

bool leadsThroughForeignLink(const std::string& name) {
    return locate(name, platform::replacing::Links::Own).foreignLink;
}

namespace {

// Whether the group is the user's own: the user's group, that lists no one
// else and is no other user's group either (a group every user has as
// their own, as "users" on some systems, is not). Its write permission then
// gives no other user a hand in a file or folder.
bool groupIsTheUsersAlone(gid_t group) {
    const uid_t uid = ::geteuid();
    std::vector<char> buffer(16384);
    passwd pw{};
    passwd* user = nullptr;
    if (::getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &user) != 0 || user == nullptr || user->pw_gid != group)
        return false;
    const std::string name = user->pw_name;
    std::vector<char> groupBuffer(65536);
    struct group gr {};
    struct group* found = nullptr;
    if (::getgrgid_r(group, &gr, groupBuffer.data(), groupBuffer.size(), &found) != 0 || found == nullptr) return false;
    for (char** member = found->gr_mem; member != nullptr && *member != nullptr; ++member)
        if (name != *member) return false;
    // The group does not list the users whose own group it is: their
    // entries say so. An entry that cannot be read could be one of them.
    bool alone = true;
    ::setpwent();
    for (;;) {
        passwd entry{};
        passwd* next = nullptr;
        const int read = ::getpwent_r(&entry, buffer.data(), buffer.size(), &next);
        if (read == ENOENT || (read == 0 && next == nullptr)) break;
        if (read != 0 || (next->pw_gid == group && next->pw_uid != uid)) {
            alone = false;
            break;
        }
    }
    ::endpwent();
    return alone;
}

// The entries of a POSIX access control list as the file system keeps it
// in the attribute "system.posix_acl_access": a version word (2), then per
// entry a tag, the permissions and an id, little-endian.
constexpr std::uint16_t kAclUser = 0x02, kAclGroupObject = 0x04, kAclGroup = 0x08, kAclMask = 0x10;
constexpr std::uint16_t kAclWrite = 0x02;

struct AclEntry {
    std::uint16_t tag = 0, permissions = 0;
    std::uint32_t id = 0;
};

// The access control list of a file or folder, read by `get` (the size of
// the attribute, or how much of it was read into the buffer given, or -1 as
// getxattr gives them): empty when it has none beyond its permission bits;
// nothing when it cannot be read.
template <typename Get>
std::optional<std::vector<AclEntry>> accessControlList(Get get) {
    std::vector<unsigned char> bytes(1024);
    ssize_t n = get(bytes.data(), bytes.size());
    if (n < 0 && errno == ERANGE) {
        n = get(nullptr, 0);
        if (n > 0) {
            bytes.resize(static_cast<std::size_t>(n));
            n = get(bytes.data(), bytes.size());
        }
    }
    if (n < 0) {
        if (errno == ENODATA || errno == ENOTSUP) return std::vector<AclEntry>{};
        return std::nullopt;
    }
    const auto size = static_cast<std::size_t>(n);
    auto word16 = [&](std::size_t at) { return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8)); };
    auto word32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                                          (static_cast<std::uint32_t>(bytes[at + 3]) << 24));
    };
    if (size < 4 || (size - 4) % 8 != 0 || word32(0) != 2) return std::nullopt;
    std::vector<AclEntry> entries;
    for (std::size_t at = 4; at < size; at += 8) entries.push_back({word16(at), word16(at + 2), word32(at + 4)});
    return entries;
}

constexpr const char* kAclAttribute = "system.posix_acl_access";

std::optional<std::vector<AclEntry>> accessControlListOf(const char* path) {
    return accessControlList([&](void* b, std::size_t n) { return ::lgetxattr(path, kAclAttribute, b, n); });
}

std::optional<std::vector<AclEntry>> accessControlListOf(int fd) {
    return accessControlList([&](void* b, std::size_t n) { return ::fgetxattr(fd, kAclAttribute, b, n); });
}

// Why users other than the user may write the file or folder (its status
// `st` and its access control list `acl`): "may be written by every user",
// "... by other users of its group", "... by another user its access
// control list names", "... by the users of a group its access control list
// names", or that list cannot be read; empty when no one else may. The
// group's permission of a file with an access control list is its entry's,
// masked; so are those of the users and groups the list names.
std::string othersMayWrite(const struct stat& st, const std::optional<std::vector<AclEntry>>& acl) {
    if ((st.st_mode & S_IWOTH) != 0) return "may be written by every user";
    if (!acl) return "has an access control list that cannot be read";
    std::uint16_t mask = 07, groupObject = (st.st_mode & S_IWGRP) != 0 ? kAclWrite : 0;
    for (const AclEntry& e : *acl) {
        if (e.tag == kAclMask) mask = e.permissions;
        if (e.tag == kAclGroupObject) groupObject = e.permissions;
    }
    if ((groupObject & mask & kAclWrite) != 0 && !groupIsTheUsersAlone(st.st_gid))
        return "may be written by other users of its group";
    for (const AclEntry& e : *acl) {
        if ((e.permissions & mask & kAclWrite) == 0) continue;
        if (e.tag == kAclUser && !platform::replacing::isUsers(static_cast<uid_t>(e.id)) && e.id != 0)
            return "may be written by another user its access control list names";
        if (e.tag == kAclGroup && !groupIsTheUsersAlone(static_cast<gid_t>(e.id)))
            return "may be written by the users of a group its access control list names";
    }
    return std::string();
}

}  // namespace

std::string notUsersPageReason(const std::string& name) {
    using platform::replacing::isUsers;
    const platform::replacing::Place place = locate(name, platform::replacing::Links::Own);
    if (place.foreignLink) return "it is reached through a symbolic link of another user.";
    if (!place.reached() || !place.exists) return "there is no such file.";
    if (!S_ISREG(place.status.st_mode)) return "it is not a file.";
    if (!isUsers(place.status.st_uid)) return "it belongs to another user.";
    struct stat folder {};
    if (::fstat(place.folder.get(), &folder) != 0) return "there is no such file.";
    if (!isUsers(folder.st_uid) && folder.st_uid != 0) return "its folder belongs to another user.";
    // The page as the walk reached it, opened to read its access control
    // list (the browser reads it too).
    const platform::replacing::Descriptor page(
        ::openat(place.folder.get(), place.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!page.valid() || ::fstat(page.get(), &st) != 0) return "it cannot be read.";
    if (st.st_dev != place.status.st_dev || st.st_ino != place.status.st_ino) return "it changed while it was checked.";
    if (const std::string others = othersMayWrite(st, accessControlListOf(page.get())); !others.empty())
        return "it " + others + ".";
    return std::string();
}

std::optional<FolderOthersMayChange> folderOthersMayChange(const std::string& folder) {
    std::error_code ec;
    const fs::path real = fs::canonical(folder, ec);
    if (ec) return FolderOthersMayChange{folder, "cannot be found"};
    fs::path way;
    for (const fs::path& part : real) {
        way /= part;
        struct stat st {};
        if (::lstat(way.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return FolderOthersMayChange{way.string(), "cannot be found"};
        if (!platform::replacing::isUsers(st.st_uid) && st.st_uid != 0)
            return FolderOthersMayChange{way.string(), "belongs to another user"};
        if ((st.st_mode & S_ISVTX) != 0) continue;
        if (std::string why = othersMayWrite(st, accessControlListOf(way.c_str())); !why.empty())
            return FolderOthersMayChange{way.string(), std::move(why)};
    }
    return std::nullopt;
}

std::optional<FileIdentity> identityOf(const std::string& name) {
    struct stat st {};
    if (name.empty() || ::stat(name.c_str(), &st) != 0) return std::nullopt;
    return FileIdentity{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

FolderEntry enterFolderOf(const std::string& name, const std::optional<FileIdentity>& read) {
    using Result = FolderEntry::Result;
    FolderEntry entry;
    const fs::path file(name);
    entry.folder = file.has_parent_path() ? file.parent_path().string() : std::string(".");
    // The folder is walked to as a name of the program's own; the name in it
    // is the user's, its own link (if it is one) followed as the user chose.
    const platform::replacing::Place place = locate(name, platform::replacing::Links::Own, false);
    if (place.foreignLink) {
        entry.result = Result::ForeignLink;
        return entry;
    }
    if (!place.reached()) {
        entry.result = place.error == ENOENT ? Result::Changed : Result::Failed;
        return entry;
    }
    struct stat st {};
    if (!place.exists || ::fstatat(place.folder.get(), place.name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode) ||
        (read && !(FileIdentity{static_cast<unsigned long long>(st.st_dev),
                                static_cast<unsigned long long>(st.st_ino)} == *read))) {
        entry.result = Result::Changed;
        return entry;
    }
    if (::fchdir(place.folder.get()) != 0) entry.result = Result::Failed;
    return entry;
}

Message folderNotEnteredMessage(const FolderEntry& entry) {
    using Result = FolderEntry::Result;
    std::string why;
    switch (entry.result) {
        case Result::Entered: return {};
        case Result::ForeignLink:
            why = "it is reached through a symbolic link that belongs to another user, which is not followed.";
            break;
        case Result::Changed: why = "the file chosen there is no longer the file that was read or written."; break;
        case Result::Failed: why = "it cannot be entered."; break;
    }
    std::error_code ec;
    const std::string current = fs::current_path(ec).string();
    return {"Folder not entered", "The folder " + textio::nameText(entry.folder) + " was not entered: " + why +
                                      " The program's working files (its reports, the data edited as text) stay in " +
                                      textio::nameText(current) + ", where the next file dialog starts."};
}

bool firstRefusalOf(const std::string& name) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(name, ec);
    const std::string key = ec ? name : absolute.lexically_normal().string();
    RefusalsSaid& said = refusalsSaid();
    std::lock_guard lock(said.mutex);
    return said.names.insert(key).second;
}

void resetRefusalsSaid() {
    RefusalsSaid& said = refusalsSaid();
    std::lock_guard lock(said.mutex);
    said.names.clear();
}

void setWriteFaultForTests(WriteFault fault) { g_writeFault.store(fault); }

}  // namespace core
