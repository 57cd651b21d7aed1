#include "core/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

#include "support/file_bytes.h"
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
    fs::create_symlink("real/settings.PRM", dir / "link.PRM");                 // relative
    fs::create_symlink(dir / "link.PRM", dir / "link2.PRM");                   // a link to the link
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
    EXPECT_EQ(names(), (std::vector<std::string>{"folder.htm", "page.htm"}));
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

}  // namespace
