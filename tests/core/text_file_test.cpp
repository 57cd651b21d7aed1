#include "core/text_file.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

#include "support/file_bytes.h"
#include "support/other_user.h"
#include "support/scoped_locale.h"
#include "tests/small_file_system.h"
#include "tests/temp_folder.h"

namespace {

using namespace core;

std::vector<std::string> linesOf(const std::string& bytes, std::size_t width) {
    std::istringstream in(bytes);
    LineReader r(in, width);
    std::vector<std::string> out;
    for (std::string l; r.next(l);) out.push_back(l);
    return out;
}

TEST(LineReader, CutsLongLinesAndTakesEitherLineEnd) {
    using L = std::vector<std::string>;
    EXPECT_EQ(linesOf("ab\r\ncd\n\nlast", 10), (L{"ab", "cd", "", "last"}));
    EXPECT_EQ(linesOf("", 10), L{});
    EXPECT_EQ(linesOf("\n", 10), L{""});
    // Cut at the width; a CR just past it is no part of the line either way.
    EXPECT_EQ(linesOf("abcdefgh\r\nxyz\n", 4), (L{"abcd", "xyz"}));
    EXPECT_EQ(linesOf("abcd\r\n" + std::string(100000, 'x') + "\nend", 4), (L{"abcd", "xxxx", "end"}));
    EXPECT_EQ(linesOf(std::string("a\0b\r\n", 5), 9), (L{std::string("a\0b", 3)}));
}

TEST(TextFile, NamesAndKeys) {
    std::string buffer = "/tmp/a b.fff";
    buffer += '\0';
    buffer += "junk";
    buffer.resize(512, ' ');
    EXPECT_EQ(fileNameOf(buffer), "/tmp/a b.fff");
    EXPECT_EQ(fileNameOf("plain.txt   "), "plain.txt");
    EXPECT_EQ(keyField("Version"), "Version" + std::string(42, ' ') + ":");
    EXPECT_EQ(keyField(std::string(60, 'k')).size(), 50u);
    EXPECT_EQ(keyField("Title", 30), "Title" + std::string(24, ' ') + ":");
}

}  // namespace

// ---------------------------------------------------------------- reading whole files

namespace {

using namespace core;
namespace fs = std::filesystem;
using Failure = core::TextFileContents::Failure;

// A stream buffer whose disk fails: it throws as a file buffer does on a
// read error.
class FailingBuffer : public std::streambuf {
protected:
    int_type underflow() override { throw std::ios_base::failure("basic_filebuf::underflow error reading the file"); }
};

TEST(LineReader, AReadErrorEndsTheLinesAndIsTold) {
    FailingBuffer buffer;
    std::istream in(&buffer);
    LineReader r(in, 10);
    std::string line;
    EXPECT_FALSE(r.next(line));
    EXPECT_TRUE(r.failed());
}

class TextFiles : public ::testing::Test {
protected:
    fs::path dir = test_support::makeTempFolder("quiblen_text_file_");
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    fs::path file(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
    // The names in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(dir)) n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    }
};

// The system's reasons are given in English whatever locale the user runs
// the program in, as the rest of each message is: never a translation in
// the bytes of another encoding.
TEST_F(TextFiles, TheSystemsReasonsAreInEnglishInEveryLocale) {
    fs::create_symlink("loop.qbl", dir / "loop.qbl");
    TextFileContents locked;
    locked.failure = Failure::CannotOpen;
    locked.error = EACCES;
    for (const char* name : {"fr_FR.UTF-8", "de_DE.UTF-8", "tr_TR.UTF-8"}) {
        SCOPED_TRACE(name);
        test_support::ScopedLocale locale(name);
        ASSERT_TRUE(locale.ok()) << locale.missing();
        const std::string loop = (dir / "loop.qbl").string();
        EXPECT_EQ(notReadText(loop, readTextFile(loop, kDataFileLimits)),
                  "The file " + loop + " could not be read: too many levels of symbolic links.");
        EXPECT_EQ(notReadText("x.qbl", locked), "The file x.qbl could not be read: permission denied.");
    }
}

// Everything but a regular file within the kind's limits is refused at once
// with a reason; nothing of it is taken.
TEST_F(TextFiles, RefusesWhatIsNoFileOfItsKind) {
    constexpr FileLimits small{1000, 100};
    const fs::path fifo = dir / "pipe.qbl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/proc/self/mem", dir / "mem.qbl");
    fs::create_symlink("/dev/zero", dir / "zero.qbl");
    fs::create_directory(dir / "folder.qbl");
    const fs::path sparse = file("sparse.qbl", "");
    fs::resize_file(sparse, std::uintmax_t{2} << 30);  // 2 GB, none of it on disk
    const struct {
        fs::path path;
        Failure failure;
    } cases[] = {
        {dir / "absent.qbl", Failure::Missing},
        {fifo, Failure::NotAFile},
        {dir / "mem.qbl", Failure::ReadError},
        {dir / "zero.qbl", Failure::NotAFile},
        {dir / "folder.qbl", Failure::Folder},
        {sparse, Failure::TooLarge},
        {file("big.qbl", std::string(1001, '\n')), Failure::TooLarge},
        {file("wide.qbl", "short\n" + std::string(101, 'x') + "\nshort\n"), Failure::LineTooLong},
        {file("wide_last.qbl", "short\r\n" + std::string(101, 'x')), Failure::LineTooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        const TextFileContents f = readTextFile(c.path.string(), small);
        EXPECT_EQ(f.failure, c.failure);
        EXPECT_TRUE(f.text.empty());
        const std::string said = notReadText(c.path.string(), f);
        EXPECT_EQ(said.rfind("The file " + c.path.string() + " could not be read: ", 0), 0u) << said;
    }
    if (::geteuid() != 0) {  // root reads whatever the permissions say
        const fs::path locked = file("locked.qbl", "text\n");
        fs::permissions(locked, fs::perms::none);
        const TextFileContents f = readTextFile(locked.string(), small);
        EXPECT_EQ(f.failure, Failure::CannotOpen);
        EXPECT_NE(notReadText(locked.string(), f).find("ermission denied"), std::string::npos);
    }
}

TEST_F(TextFiles, ReadsAFileWithinItsLimitsWhole) {
    constexpr FileLimits small{1000, 100};
    const std::string text = std::string(100, 'x') + "\r\n\nlast";
    const TextFileContents f = readTextFile(file("ok.txt", text).string(), small);
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(f.text, text);
    fs::create_symlink(dir / "ok.txt", dir / "link.txt");
    EXPECT_EQ(readTextFile((dir / "link.txt").string(), small).text, text);
    EXPECT_TRUE(readTextFile(file("empty.txt", "").string(), small).ok());
}

// ---------------------------------------------------------------- replacing files

TEST_F(TextFiles, ReplacesInOneStepUnderAUniqueTemporaryName) {
    // A file of the user's own with the name a fixed temporary name would
    // have keeps its bytes; nothing else is left beside the file.
    const fs::path target = file("run.qbl", "old\n");
    file("run.qbl.tmp", "the user's own\n");
    ASSERT_TRUE(writeLinesReplacing(target.string(), {"new", "lines"}));
    EXPECT_EQ(test_support::fileBytes(target), "new\nlines\n");
    EXPECT_EQ(test_support::fileBytes(dir / "run.qbl.tmp"), "the user's own\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"run.qbl", "run.qbl.tmp"}));
    // A new file gets the permissions the umask leaves.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(writeFileReplacing((dir / "new.txt").string(), "x"));
    ::umask(mask);
    EXPECT_EQ(fs::status(dir / "new.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(TextFiles, WritesThroughLinksAndKeepsPermissions) {
    fs::create_directory(dir / "real");
    const fs::path target = file("real/settings.PRM", "old\n");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);  // 600
    fs::create_symlink("real/settings.PRM", dir / "link.PRM");                // relative
    fs::create_symlink(dir / "link.PRM", dir / "link2.PRM");                  // a link to the link
    ASSERT_TRUE(writeFileReplacing((dir / "link2.PRM").string(), "new\n"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.PRM"));
    EXPECT_TRUE(fs::is_symlink(dir / "link2.PRM"));
    EXPECT_EQ(test_support::fileBytes(target), "new\n");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::directory_iterator(dir / "real")->path().filename(), "settings.PRM");  // nothing beside it
    // A link whose file does not exist yet: the file is made where it leads.
    fs::create_symlink("real/later.PRM", dir / "dangling.PRM");
    ASSERT_TRUE(writeFileReplacing((dir / "dangling.PRM").string(), "made\n"));
    EXPECT_EQ(test_support::fileBytes(dir / "real" / "later.PRM"), "made\n");
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.PRM"));
}

// Every failure leaves the file as it was and no temporary file behind.
TEST_F(TextFiles, AFailedReplacementLeavesTheFileAndNoTemporaryFile) {
    const fs::path target = file("page.htm", "good\n");
    fs::create_directory(dir / "folder.htm");
    file("folder.htm/inside", "");
    EXPECT_FALSE(writeFileReplacing((dir / "folder.htm").string(), "x"));  // a folder is not replaced
    ASSERT_EQ(::mkfifo((dir / "pipe.bmp").c_str(), 0600), 0);
    EXPECT_EQ(writeFileReplacing((dir / "pipe.bmp").string(), "x").failure,
              WriteResult::Failure::NotAFile);  // a pipe neither, and no wait for a reader
    EXPECT_FALSE(writeFileReplacing((dir / "no" / "such" / "folder.htm").string(), "x"));
    EXPECT_FALSE(writeFileReplacing("", "x"));
    for (const WriteFault fault : {WriteFault::ReadOnly, WriteFault::Full}) {
        setWriteFaultForTests(fault);
        EXPECT_FALSE(writeFileReplacing(target.string(), std::string(100000, 'x')));
        ReplacingFile f(target.string());
        f.out() << "streamed";
        EXPECT_FALSE(f.commit());
        setWriteFaultForTests(WriteFault::None);
    }
    {
        ReplacingFile uncommitted(target.string());
        uncommitted.out() << "dropped";
    }
    EXPECT_EQ(test_support::fileBytes(target), "good\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"folder.htm", "page.htm", "pipe.bmp"}));
    if (::geteuid() != 0) {
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(writeFileReplacing(target.string(), "x"));
        fs::permissions(dir, fs::perms::owner_all);
        EXPECT_EQ(test_support::fileBytes(target), "good\n");
    }
}

TEST(ReplacingOnAFullDisk, TheEarlierFileKeepsItsBytes) {
    test_support::SmallFileSystem disk;
    if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
    const fs::path target = disk.folder() / "Quiblen.PRM";
    ASSERT_TRUE(writeFileReplacing(target.string(), std::string(20000, 'a')));
    disk.fill();
    EXPECT_FALSE(writeFileReplacing(target.string(), std::string(20000, 'b')));
    disk.empty();
    EXPECT_EQ(test_support::fileBytes(target), std::string(20000, 'a'));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(disk.folder())) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"Quiblen.PRM"});
}

// ---------------------------------------------------------------- names the program chose

using test_support::giveTo;
using test_support::kOtherGroup;
using test_support::kOtherUser;
using Sync = ReplacingFile::Sync;
using WriteFailure = WriteResult::Failure;

// A symbolic link under a name the program chose, or on its way, is
// followed only when it is the user's own or root's, for writing and
// reading alike; the user's own names follow any link, as the user set it.
TEST_F(TextFiles, FollowsOnlyTheUsersOwnLinksUnderTheProgramsNames) {
    resetRefusalsSaid();
    fs::create_directory(dir / "elsewhere");
    const std::string before = "the file the link leads to\n";
    const fs::path victim = file("elsewhere/victim.txt", before);
    const fs::path own = dir / "TextBoxInfo.edt";
    fs::create_symlink(victim, own);
    ASSERT_TRUE(writeFileReplacing(own.string(), "own link\n", Sync::No, NamedBy::Program));
    EXPECT_EQ(test_support::fileBytes(victim), "own link\n");
    EXPECT_TRUE(fs::is_symlink(own));
    file("elsewhere/victim.txt", before);

    // Links of another user: to a file, to none yet, and one reached
    // through a link of the user's own.
    const fs::path planted = dir / "Fit_Report.htm", dangling = dir / "Quiblen.PRM", chained = dir / "chain.htm";
    const fs::path made = dir / "elsewhere" / "made.txt";
    fs::create_symlink(victim, planted);
    fs::create_symlink(made, dangling);
    fs::create_symlink(planted, chained);
    if (!giveTo(planted, kOtherUser, kOtherGroup) || !giveTo(dangling, kOtherUser, kOtherGroup))
        GTEST_SKIP() << "giving a link to another user needs root";
    for (const fs::path& name : {planted, dangling, chained}) {
        SCOPED_TRACE(name.string());
        const WriteResult refused = writeFileReplacing(name.string(), "report\n", Sync::No, NamedBy::Program);
        EXPECT_EQ(refused.failure, WriteFailure::ForeignLink);
        EXPECT_FALSE(refused.saidBefore);
        const Outcome said = notWrittenOutcome(name.string(), refused);
        ASSERT_EQ(said.messages().size(), 1u);
        EXPECT_EQ(said.messages()[0].caption, "File not written");
        EXPECT_NE(said.messages()[0].text.find(name.string() + " was not written: it is a symbolic link that belongs "
                                                               "to another user"),
                  std::string::npos)
            << said.messages()[0].text;
        // Said once a run, as the fit report page is written at every plot.
        ReplacingFile again(name.string(), Sync::No, NamedBy::Program);
        EXPECT_FALSE(again.isOpen());
        EXPECT_TRUE(again.result().saidBefore);
        EXPECT_FALSE(notWrittenOutcome(name.string(), again.result()).ok());
        EXPECT_TRUE(notWrittenOutcome(name.string(), again.result()).messages().empty());
        EXPECT_TRUE(fs::is_symlink(name));
    }
    EXPECT_EQ(test_support::fileBytes(victim), before);
    EXPECT_FALSE(fs::exists(made));
    EXPECT_EQ(names(),
              (std::vector<std::string>{"Fit_Report.htm", "Quiblen.PRM", "TextBoxInfo.edt", "chain.htm", "elsewhere"}));
    resetRefusalsSaid();
    EXPECT_FALSE(writeFileReplacing(planted.string(), "x", Sync::No, NamedBy::Program).saidBefore);

    // A name the user chose follows the link.
    ASSERT_TRUE(writeFileReplacing(planted.string(), "chosen\n"));
    EXPECT_EQ(test_support::fileBytes(victim), "chosen\n");
    file("elsewhere/victim.txt", before);
    // Nor is a link that belongs to the owner of its folder (who could
    // plant one to any file of the user's), in its place or as a folder on
    // the way, for writing and reading alike; a link of root's is followed.
    fs::create_directory(dir / "theirs");
    const fs::path owners = dir / "theirs" / "Fit_Report.htm", way = dir / "HTML_Report_Files";
    fs::create_symlink(victim, owners);
    fs::create_symlink(dir / "elsewhere", way);
    ASSERT_TRUE(giveTo(owners, kOtherUser, kOtherGroup) && giveTo(dir / "theirs", kOtherUser, kOtherGroup) &&
                giveTo(way, kOtherUser, kOtherGroup));
    for (const fs::path& name : {owners, way / "victim.txt"}) {
        SCOPED_TRACE(name.string());
        EXPECT_EQ(writeFileReplacing(name.string(), "x\n", Sync::No, NamedBy::Program).failure,
                  WriteFailure::ForeignLink);
        EXPECT_EQ(readTextFile(name.string(), kDataFileLimits, NamedBy::Program).failure,
                  TextFileContents::Failure::ForeignLink);
        EXPECT_EQ(readTextFile(name.string(), kDataFileLimits).text, before);
    }
    EXPECT_EQ(makeProgramFolder(way.string()).failure, WriteFailure::ForeignLink);
    EXPECT_TRUE(makeProgramFolder((dir / "made").string()).ok());
    EXPECT_TRUE(fs::is_directory(dir / "made"));
    const fs::path roots = dir / "roots.htm";
    fs::create_symlink(victim, roots);
    ASSERT_TRUE(giveTo(roots, 0, 0));
    EXPECT_TRUE(writeFileReplacing(roots.string(), "root's link\n", Sync::No, NamedBy::Program));
    EXPECT_EQ(test_support::fileBytes(victim), "root's link\n");
    EXPECT_TRUE(fs::is_symlink(roots));
}

// Files read under the program's own names are taken from the user and
// root alone; names the program listed in a folder the user chose follow
// only the user's and root's links, but read anyone's file; the user's own
// names read anything. A report folder of another user is not used.
TEST_F(TextFiles, WhoseFilesAndLinksEachKindOfNameReads) {
    resetRefusalsSaid();
    const fs::path theirs = file("TextBoxInfoDefault.edt", "theirs\n"), roots = file("roots.edt", "root's\n");
    const fs::path link = dir / "link.qbl";
    fs::create_symlink(theirs, link);
    fs::create_directory(dir / "HTML_Report_Files");
    if (!giveTo(theirs, kOtherUser, kOtherGroup) || !giveTo(link, kOtherUser, kOtherGroup) ||
        !giveTo(dir / "HTML_Report_Files", kOtherUser, kOtherGroup) || !giveTo(roots, 0, 0))
        GTEST_SKIP() << "giving files to another user needs root";
    using F = TextFileContents::Failure;
    const struct {
        fs::path name;
        NamedBy by;
        F failure;
    } cases[] = {
        {theirs, NamedBy::Program, F::ForeignFile}, {theirs, NamedBy::Listed, F::None},
        {theirs, NamedBy::User, F::None},           {roots, NamedBy::Program, F::None},
        {link, NamedBy::Listed, F::ForeignLink},    {link, NamedBy::User, F::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.string() + " " + std::to_string(static_cast<int>(c.by)));
        const TextFileContents read = readTextFile(c.name.string(), kDataFileLimits, c.by);
        EXPECT_EQ(read.failure, c.failure);
        if (c.failure == F::ForeignFile) {
            EXPECT_NE(notReadText(c.name.string(), read).find("it belongs to another user"), std::string::npos);
        }
    }
    {
        // While listed files are read, the user's names are read as listed.
        const ReadingListedFiles listed;
        EXPECT_EQ(readTextFile(link.string(), kDataFileLimits).failure, F::ForeignLink);
    }
    EXPECT_TRUE(readTextFile(link.string(), kDataFileLimits).ok());
    EXPECT_EQ(makeProgramFolder((dir / "HTML_Report_Files").string()).failure, WriteFailure::ForeignFile);
}

// The walk to a file the program names: the user's own links to files and
// folders, relative and absolute, chained and through "..", reach the file
// they lead to; loops and names of folders reach none.
TEST_F(TextFiles, TheProgramsNamesFollowTheUsersOwnLinksAnyWay) {
    fs::create_directories(dir / "a" / "b");
    const fs::path target = file("a/b/target.txt", "old\n");
    fs::create_symlink("a/b", dir / "relative");                // a folder, relative
    fs::create_symlink(dir / "a", dir / "absolute");            // a folder, absolute
    fs::create_symlink("../a/b/target.txt", dir / "a" / "up");  // through ".."
    fs::create_symlink(dir / "a" / "up", dir / "chained");      // a link to a link
    fs::create_symlink("loop2", dir / "loop1");
    fs::create_symlink("loop1", dir / "loop2");
    fs::create_symlink("a/b/", dir / "folder");
    const std::vector<std::string> reach = {"relative/target.txt", "absolute/b/target.txt", "a/up", "chained",
                                            "a/b/../b/./target.txt"};
    int n = 0;
    for (const std::string& name : reach) {
        SCOPED_TRACE(name);
        const std::string text = "write " + std::to_string(++n) + "\n";
        ASSERT_TRUE(writeFileReplacing((dir / name).string(), text, Sync::No, NamedBy::Program));
        EXPECT_EQ(test_support::fileBytes(target), text);
        const TextFileContents read = readTextFile((dir / name).string(), kDataFileLimits, NamedBy::Program);
        EXPECT_EQ(read.text, text);
    }
    for (const std::string name : {"loop1", "folder", "a/b", "a/b/", "a/.."}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(writeFileReplacing((dir / name).string(), "x", Sync::No, NamedBy::Program).failure,
                  name == "a/b" ? WriteFailure::NotAFile : WriteFailure::CannotWrite);
    }
    EXPECT_EQ(test_support::fileBytes(target), "write 5\n");
    for (const char* link : {"relative", "absolute", "a/up", "chained"}) EXPECT_TRUE(fs::is_symlink(dir / link));
}

// A file the user may not write is not replaced, whatever the folder allows:
// said each time for the user's names, once a run for the program's.
TEST_F(TextFiles, AFileTheUserMayNotWriteIsNotReplaced) {
    resetRefusalsSaid();
    // The access checks run as another user, who must reach the folder.
    std::string why;
    const auto reachable = test_support::makeFolderOthersReach("quiblen_text_file_", why);
    if (!reachable) GTEST_SKIP() << why;
    fs::remove_all(dir);
    dir = *reachable;
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    const fs::path locked = file("locked.PRM", "kept\n"), open = file("open.PRM", "old\n");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);  // 0444
    const uid_t user = test_support::testUser();
    ASSERT_TRUE(giveTo(locked, user, ::getegid()) && giveTo(open, user, ::getegid()));
    test_support::AccessAs as(user);
    if (!as.ok()) GTEST_SKIP() << "the real user cannot be changed";

    for (const NamedBy by : {NamedBy::User, NamedBy::User, NamedBy::Program, NamedBy::Program}) {
        const WriteResult refused = writeLinesReplacing(locked.string(), {"new"}, by);
        EXPECT_EQ(refused.failure, WriteFailure::WriteProtected);
        const Outcome said = notWrittenOutcome(locked.string(), refused);
        if (by == NamedBy::Program && refused.saidBefore) continue;
        EXPECT_FALSE(refused.saidBefore);
        ASSERT_EQ(said.messages().size(), 1u);
        EXPECT_EQ(said.messages()[0].text, "The file " + locked.string() + " was not written: it is write-protected.");
    }
    EXPECT_TRUE(writeLinesReplacing(locked.string(), {"new"}, NamedBy::Program).saidBefore);
    EXPECT_EQ(test_support::fileBytes(locked), "kept\n");
    ASSERT_TRUE(writeLinesReplacing(open.string(), {"new"}));
    EXPECT_EQ(test_support::fileBytes(open), "new\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"locked.PRM", "open.PRM"}));
}

// The replacement of a file of the user's has the old file's permission
// bits, group and owner before its first byte is written: the new content
// is never readable by anyone the old file kept out. (One of another
// user's becomes the user's: TheFileOfAnotherUserReplacedBecomesTheUsers.)
TEST_F(TextFiles, TheTemporaryFileIsTheOldFilesBeforeItsFirstByte) {
    const fs::path target = file("shared.qbl", "old\n");
    const uid_t owner = ::geteuid();
    gid_t group = ::getegid();
    if (owner == 0) {
        group = kOtherGroup;
    } else {
        std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
        groups.resize(static_cast<std::size_t>(std::max(::getgroups(int(groups.size()), groups.data()), 0)));
        const auto other = std::find_if(groups.begin(), groups.end(), [](gid_t g) { return g != ::getegid(); });
        if (other == groups.end()) GTEST_SKIP() << "the user belongs to no second group";
        group = *other;
    }
    ASSERT_TRUE(giveTo(target, owner, group));
    const mode_t mode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP;  // 0660: shared through the group
    ASSERT_EQ(::chmod(target.c_str(), mode), 0);
    auto expectTheOldFiles = [&](const fs::path& p) {
        struct stat st {};
        ASSERT_EQ(::stat(p.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode) << p;
        EXPECT_EQ(st.st_gid, group) << p;
        EXPECT_EQ(st.st_uid, owner) << p;
    };
    {
        ReplacingFile f(target.string());
        ASSERT_TRUE(f.isOpen());
        const std::vector<std::string> n = names();
        ASSERT_EQ(n.size(), 2u);
        const fs::path temp = dir / (n[0] == "shared.qbl" ? n[1] : n[0]);
        EXPECT_EQ(fs::file_size(temp), 0u);
        expectTheOldFiles(temp);
        f.out() << "new\n";
        ASSERT_TRUE(f.commit());
    }
    expectTheOldFiles(target);
    EXPECT_EQ(test_support::fileBytes(target), "new\n");

    // A new file has the bits the umask leaves from the start.
    const mode_t mask = ::umask(027);
    ReplacingFile fresh((dir / "fresh.txt").string());
    ::umask(mask);
    ASSERT_TRUE(fresh.isOpen());
    for (const std::string& name : names()) {
        if (name.rfind("fresh.txt.", 0) != 0) continue;
        EXPECT_EQ(fs::status(dir / name).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
}

// A file of another user's that the user may replace (a shared folder
// without the sticky bit) is replaced by a file of the user's with the bits
// the umask gives a new file, whoever names it: its bits were its owner's
// choice, and left open to everybody they would let the other user change
// what the user wrote.
TEST_F(TextFiles, TheFileOfAnotherUserReplacedBecomesTheUsers) {
    const mode_t mask = ::umask(022);
    for (const NamedBy by : {NamedBy::User, NamedBy::Program}) {
        const fs::path target = file(by == NamedBy::User ? "theirs.qbl" : "Fit_Report.htm", "theirs\n");
        ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
        if (!giveTo(target, kOtherUser, kOtherGroup)) {
            ::umask(mask);
            GTEST_SKIP() << "giving a file to another user needs root";
        }
        ASSERT_TRUE(writeFileReplacing(target.string(), "mine\n", ReplacingFile::Sync::No, by));
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, ::geteuid());
        EXPECT_EQ(st.st_mode & 07777, 0644u);
        EXPECT_EQ(test_support::fileBytes(target), "mine\n");
    }
    ::umask(mask);
}

}  // namespace

// The permission bits each file had when the program set its bits (the
// writer's fchmod), while a test listens: the bits it was created with.
namespace {
std::vector<mode_t>* bitsAtCreation = nullptr;
}  // namespace

extern "C" int fchmod(int fd, mode_t mode) {
    using Real = int (*)(int, mode_t);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "fchmod"));
    struct stat st {};
    if (bitsAtCreation && ::fstat(fd, &st) == 0) bitsAtCreation->push_back(st.st_mode & 07777);
    return real(fd, mode);
}

namespace {

// A replaced file never gets wider bits than it had: the user's file with a
// single name keeps its own; one with a second name (a backup the user
// linked to it) or another user's gets the bits the umask gives a new file,
// within its own and without a set-ID bit, while the second name keeps the
// old file as it was. A file written with the widest bits 0644 (a page for
// the browser) gets no more, whatever the umask or the file it replaces.
TEST_F(TextFiles, AReplacedFileNeverGetsWiderBitsThanItHad) {
    const struct Case {
        const char* what;
        mode_t old;  // the file's bits before; 0: no file
        bool linked;
        bool theirs;
        mode_t umask;
        unsigned widest;
        mode_t bits;  // the bits of the file written
    } cases[] = {
        {"the user's, one name", 0640, false, false, 022, 07777, 0640},
        {"a second name, umask 022", 0600, true, false, 022, 07777, 0600},
        {"a second name, umask 000", 0600, true, false, 0, 07777, 0600},
        {"a second name, open to everybody", 0666, true, false, 022, 07777, 0644},
        {"a second name, set-ID", 06755, true, false, 022, 07777, 0644},
        {"another user's, umask 000", 0640, false, true, 0, 07777, 0640},
        {"a page open to everybody", 0666, false, false, 022, 0644, 0644},
        {"a page of the user's alone", 0600, false, false, 022, 0644, 0600},
        {"a new page, umask 000", 0, false, false, 0, 0644, 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "case" + std::to_string(&c - cases);
        const fs::path target = dir / (name + ".qbl"), backup = dir / (name + ".bak");
        if (c.old != 0) {
            file(target.filename().string(), "old\n");
            ASSERT_EQ(::chmod(target.c_str(), c.old), 0);
            if (c.linked) {
                ASSERT_EQ(::link(target.c_str(), backup.c_str()), 0);
            }
            if (c.theirs && !giveTo(target, kOtherUser, kOtherGroup)) continue;  // needs root
        }
        const mode_t mask = ::umask(c.umask);
        std::vector<mode_t> created;
        bitsAtCreation = &created;
        const WriteResult written =
            writeFileReplacing(target.string(), "new\n", Sync::No, NamedBy::User, std::nullopt, c.widest);
        bitsAtCreation = nullptr;
        ::umask(mask);
        ASSERT_TRUE(written);
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.bits);
        // No other user could open the new file for writing before its bits
        // were set: it was created with none beyond them.
        ASSERT_EQ(created.size(), 1u);
        EXPECT_EQ(created[0] & 077 & ~c.bits, 0u) << std::oct << created[0];
        EXPECT_EQ(test_support::fileBytes(target), "new\n");
        if (c.linked) {
            ASSERT_EQ(::stat(backup.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, c.old);
            EXPECT_EQ(test_support::fileBytes(backup), "old\n");
        }
    }
}

// Who may write a folder or a page is read from its access control list as
// the kernel applies it: an entry of another user or group with write
// permission counts, unless the list's mask takes the write away; the
// group's own entry counts within the mask too; a default entry (what files
// made in a folder get) gives no one a hand in the folder itself.
TEST_F(TextFiles, AnAccessControlListCountsAsTheKernelAppliesIt) {
    if (std::system("setfacl --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "setfacl is not installed";
    const std::string them = std::to_string(kOtherUser), theirGroup = std::to_string(kOtherGroup);
    const struct Case {
        const char* what;
        std::string acl;   // setfacl's arguments
        bool groupTheirs;  // the folder's and page's group is the other user's
        const char* why;   // of the folder; empty: no one else may write it
    } cases[] = {
        {"an entry for them", "-m u:" + them + ":rwx", false, "by another user its access control list names"},
        {"an entry for them, masked", "-m u:" + them + ":rwx,m::r-x", false, ""},
        {"an entry for their group", "-m g:" + theirGroup + ":rwx", false,
         "by the users of a group its access control list names"},
        {"an entry for their group, masked", "-m g:" + theirGroup + ":rwx,m::r-x", false, ""},
        {"the group's own entry", "-m u:" + them + ":r-x,g::rwx", true, "by other users of its group"},
        {"the group's own entry, masked", "-m u:" + them + ":r-x,g::rwx,m::r-x", true, ""},
        {"the mask alone writable", "-m u:" + them + ":r-x,g::r-x,m::rwx", true, ""},
        {"a default entry for them", "-d -m u:" + them + ":rwx", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir / ("case" + std::to_string(&c - cases));
        fs::create_directory(folder);
        ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
        const fs::path page = folder / "Dat_Report.htm";
        std::ofstream(page) << "page\n";
        ASSERT_EQ(::chmod(page.c_str(), 0600), 0);
        if (c.groupTheirs && (::chown(folder.c_str(), static_cast<uid_t>(-1), kOtherGroup) != 0 ||
                              ::chown(page.c_str(), static_cast<uid_t>(-1), kOtherGroup) != 0))
            continue;  // needs root, or membership of that group
        ASSERT_EQ(std::system(("setfacl " + c.acl + " '" + folder.string() + "'").c_str()), 0);
        const std::optional<FolderOthersMayChange> others = folderOthersMayChange(folder.string());
        if (*c.why == '\0') {
            EXPECT_FALSE(others) << others->folder << " " << others->why;
        } else {
            ASSERT_TRUE(others);
            EXPECT_EQ(others->folder, folder.string());
            EXPECT_EQ(others->why, std::string("may be written ") + c.why);
        }
        // The page alike, with the entries that the default list does not
        // give it.
        if (c.acl.starts_with("-d")) continue;
        ASSERT_EQ(std::system(("setfacl " + c.acl + " '" + page.string() + "'").c_str()), 0);
        EXPECT_EQ(notUsersPageReason(page.string()),
                  *c.why == '\0' ? "" : std::string("it may be written ") + c.why + ".");
    }
}

// Every name that fits (255 bytes) can be saved: the temporary name is cut
// where the name is long, and names with the same beginning keep temporary
// names of their own.
TEST_F(TextFiles, AnyNameThatFitsCanBeSaved) {
    std::string utf8;  // 127 two-byte characters and one byte: 255 bytes
    for (int i = 0; i < 127; ++i) utf8 += "\xC3\xA9";
    utf8 += "x";
    const std::string common(240, 'n');
    const std::vector<std::string> cases = {std::string(230, 'a') + ".qbl", std::string(231, 'b') + ".qbl",
                                            std::string(251, 'c') + ".qbl", utf8,
                                            common + std::string(15, '1'),  common + std::string(15, '2')};
    std::vector<std::string> stems;
    for (const std::string& name : cases) {
        SCOPED_TRACE(name.size());
        const fs::path target = file(name, "old\n");
        {
            ReplacingFile f(target.string());
            ASSERT_TRUE(f.isOpen());
            for (const std::string& entry : names()) {
                if (entry == name || entry.size() < 21 || entry.substr(entry.size() - 4) != ".tmp") continue;
                EXPECT_LE(entry.size(), 255u);
                if (name.size() + 21 <= 255) {
                    EXPECT_EQ(entry.substr(0, name.size() + 1), name + ".");
                } else {
                    const std::string stem = entry.substr(0, entry.size() - 21);
                    EXPECT_EQ(name.rfind(stem.substr(0, stem.size() - 9), 0), 0u);  // the name's beginning
                    EXPECT_EQ(stem[stem.size() - 9], '~');
                    stems.push_back(stem);
                }
            }
            f.out() << "new\n";
            ASSERT_TRUE(f.commit());
        }
        EXPECT_EQ(test_support::fileBytes(target), "new\n");
        fs::remove(target);
    }
    ASSERT_EQ(stems.size(), 5u);
    EXPECT_NE(stems[3], stems[4]);
    EXPECT_EQ(names(), std::vector<std::string>{});
}

// Temporary files that killed saves left are removed when their name is
// saved again: only those named exactly as the writer names them (with a
// mark no person gives a file), regular files of the user, unchanged for
// over a minute.
TEST_F(TextFiles, StaleTemporaryFilesOfTheNameAreRemovedWhenItIsSavedAgain) {
    const fs::path target = file("run.qbl", "old\n");
    const std::string longName = std::string(250, 'l') + ".qbl";
    const fs::path longTarget = file(longName, "old\n");
    // A stale file of the long name, named as the writer names its
    // temporary files (seen beside it while one is open).
    std::string longTemp;
    {
        ReplacingFile f(longTarget.string());
        for (const std::string& n : names())
            if (n != longName && n.size() == 255) longTemp = n.substr(0, n.size() - 16) + "00000000abcd.tmp";
    }
    ASSERT_FALSE(longTemp.empty());
    struct Entry {
        std::string name;
        enum { File, Folder, Link, OtherUsers } kind;
        int age;  // seconds since its last change
        bool removed;
    };
    const Entry entries[] = {
        {"run.qbl.~qbl0123456789ab.tmp", Entry::File, 120, true},
        {longTemp, Entry::File, 120, true},
        {"run.qbl.~qbl00000000ffff.tmp", Entry::File, 10, false},       // another instance's save under way
        {"run.qbl.~qbl0123456789a.tmp", Entry::File, 120, false},       // eleven digits
        {"run.qbl.~qbl0123456789AB.tmp", Entry::File, 120, false},      // not the writer's digits
        {"run.qbl.~qbl0123456789ab.tmp.bak", Entry::File, 120, false},  // the user's copy
        {"run.qbl.~qbl0123456789ab.TMP", Entry::File, 120, false},
        {"run.qbl.backup.tmp", Entry::File, 120, false},  // the user's own names: no mark
        {"run.qbl.Ab3dE9.tmp", Entry::File, 120, false},
        {"run.qbl.qbl0123456789ab.tmp", Entry::File, 120, false},
        {"xrun.qbl.~qbl0123456789ab.tmp", Entry::File, 120, false},  // another name's
        {"run.qbl.~qbl00000000f01d.tmp", Entry::Folder, 120, false},
        {"run.qbl.~qbl000000001111.tmp", Entry::Link, 120, false},
        {"run.qbl.~qbl000000006666.tmp", Entry::OtherUsers, 120, false},
    };
    const bool root = ::geteuid() == 0;
    for (const Entry& e : entries) {
        const fs::path p = dir / e.name;
        if (e.kind == Entry::Folder)
            fs::create_directory(p);
        else if (e.kind == Entry::Link)
            fs::create_symlink(target, p);
        else
            file(e.name, "stale\n");
        if (e.kind == Entry::OtherUsers && root) {
            ASSERT_TRUE(giveTo(p, kOtherUser, kOtherGroup));
        }
        const timespec times[2] = {{std::time(nullptr) - e.age, 0}, {std::time(nullptr) - e.age, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    }
    ASSERT_TRUE(writeFileReplacing(target.string(), "new\n"));
    ASSERT_TRUE(writeFileReplacing(longTarget.string(), "new\n"));
    for (const Entry& e : entries) {
        // Run as another user, the "other user's" file is the user's own.
        const bool removed = e.removed || (e.kind == Entry::OtherUsers && !root);
        EXPECT_EQ(fs::exists(fs::symlink_status(dir / e.name)), !removed) << e.name;
    }
}

// Saves killed at random moments (a plot's bitmap of a few megabytes):
// the file is always the old one or a new one, whole.
TEST_F(TextFiles, ASaveKilledAtAnyMomentLeavesTheOldFileOrTheNewOneWhole) {
    const fs::path target = dir / "plot.bmp";
    const std::string bitmaps[2] = {std::string(2 << 20, 'a'), std::string((2 << 20) + 4096, 'b')};
    ASSERT_TRUE(writeFileReplacing(target.string(), bitmaps[0]));
    std::mt19937 random(20240611);
    for (int run = 0; run < 40; ++run) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 1;; ++i) (void)writeFileReplacing(target.string(), bitmaps[i % 2]);
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::string bytes = test_support::fileBytes(target);
        EXPECT_TRUE(bytes == bitmaps[0] || bytes == bitmaps[1]) << "run " << run << ": " << bytes.size() << " bytes";
    }
    // What the kills left beside it goes once it is stale.
    for (const std::string& name : names()) {
        const timespec old[2] = {{std::time(nullptr) - 120, 0}, {std::time(nullptr) - 120, 0}};
        ::utimensat(AT_FDCWD, (dir / name).c_str(), old, 0);
    }
    ASSERT_TRUE(writeFileReplacing(target.string(), bitmaps[0]));
    EXPECT_EQ(names(), std::vector<std::string>{"plot.bmp"});
}

}  // namespace
