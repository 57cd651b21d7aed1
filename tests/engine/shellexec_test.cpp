// SHELLEXEC: the path is cut from the caller's text field and handed, made
// absolute, as one argument to xdg-open, which is found by absolute path on
// PATH and started without a shell, without the caller's descriptors and
// without waiting for it. A stand-in xdg-open on PATH records what it
// receives. A page that could not be shown is told to the program's
// QUIBLEN_PAGE_NOT_SHOWN, which this test defines as the program does.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/exports.h"
#include "support/file_bytes.h"
#include "tests/temp_folder.h"

namespace {

std::mutex notShownMutex;
std::vector<std::string> notShown;  // the pages told, in order

}  // namespace

extern "C" __attribute__((visibility("default"))) void QUIBLEN_PAGE_NOT_SHOWN(const char* page) {
    std::lock_guard lock(notShownMutex);
    notShown.emplace_back(page);
}

namespace {

namespace fs = std::filesystem;

// The pages told so far, waiting for `count` up to `limit` (ten seconds
// for a page that is to come; a short while where no more may come).
std::vector<std::string> pagesNotShown(std::size_t count,
                                       std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    for (auto i = limit / 10; i.count() > 0; --i) {
        {
            std::lock_guard lock(notShownMutex);
            if (notShown.size() >= count) return notShown;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::lock_guard lock(notShownMutex);
    return notShown;
}

// Waits up to ten seconds for a file that a started program writes (and
// renames into place when complete).
bool waitFor(const fs::path& p) {
    for (int i = 0; i < 1000; ++i) {
        if (fs::exists(p)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class Shellexec : public ::testing::Test {
protected:
    fs::path dir, bin, out;
    std::string savedPath;
    fs::path savedCwd;

    void SetUp() override {
        dir = test_support::makeTempFolder("quiblen_shellexec_");
        bin = dir / "bin";
        fs::create_directories(bin);
        out = dir / "received.txt";
        savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        savedCwd = fs::current_path();
        std::lock_guard lock(notShownMutex);
        notShown.clear();
    }
    void TearDown() override {
        ::setenv("PATH", savedPath.c_str(), 1);
        fs::current_path(savedCwd);
        fs::remove_all(dir);
    }
    // A stand-in xdg-open running `body` with the output file in $OUT.
    void installOpener(const std::string& body) {
        const fs::path script = bin / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nOUT='" << out.string() << "'\n" << body << "\n";
        fs::permissions(script, fs::perms::owner_all);
        ::setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
    }
    void installRecorder() { installOpener("printf '%s\\n' \"$#\" \"$1\" > \"$OUT.tmp\"; mv \"$OUT.tmp\" \"$OUT\""); }
    static void call(const std::string& field) { SHELLEXEC(field.data(), static_cast<std::int32_t>(field.size())); }
    // The program's 256-character field: path, NUL, blanks.
    static std::string field256(const std::string& path) {
        std::string f = path;
        f += '\0';
        f.resize(256, ' ');
        return f;
    }
};

TEST_F(Shellexec, HandsTheFieldsPathAsOneArgument) {
    installRecorder();
    const fs::path target = dir / "a report; $(touch x) & `y`.htm";
    std::ofstream(target) << "<html></html>";
    call(field256(target.string()));
    ASSERT_TRUE(waitFor(out));
    EXPECT_EQ(test_support::fileBytes(out), "1\n" + target.string() + "\n");
    EXPECT_FALSE(fs::exists(dir / "x"));
}

TEST_F(Shellexec, CutsAtTheLengthAndTrimsBlanksAndMakesTheTextAbsolute) {
    installRecorder();
    std::ofstream(dir / "page.htm") << "<html></html>";
    fs::current_path(dir);
    // No NUL: the length ends the text, trailing blanks are dropped, the
    // relative name is taken from the current folder.
    const std::string field = "page.htm   XYZ";
    SHELLEXEC(field.data(), 11);
    ASSERT_TRUE(waitFor(out));
    EXPECT_EQ(test_support::fileBytes(out), "1\n" + (dir / "page.htm").string() + "\n");
}

// Nothing is started for a missing page or without an opener; the pages
// that were named are told as not shown, an empty text is not.
TEST_F(Shellexec, MissingFileEmptyTextOrNoOpenerStartNothingAndTellThePage) {
    installRecorder();
    call(field256((dir / "no such file.htm").string()));
    call(field256(""));
    call(std::string(256, ' '));
    SHELLEXEC(nullptr, 10);
    std::ofstream(dir / "page.htm") << "<html></html>";
    ::setenv("PATH", (dir / "empty").string().c_str(), 1);  // no xdg-open anywhere
    call(field256((dir / "page.htm").string()));
    EXPECT_EQ(pagesNotShown(2),
              (std::vector<std::string>{(dir / "no such file.htm").string(), (dir / "page.htm").string()}));
    EXPECT_EQ(pagesNotShown(3, std::chrono::milliseconds(200)).size(), 2u);
    EXPECT_FALSE(fs::exists(out));
}

// An empty PATH entry, or a relative one, stands for the current folder: an
// xdg-open lying there (in the folder of the last file the user chose) is
// never run.
TEST_F(Shellexec, EmptyAndRelativePathEntriesAreNeverSearched) {
    installRecorder();
    std::ofstream(dir / "page.htm") << "<html></html>";
    // The stand-in lies in the current folder (or under it) only.
    for (const char* path : {":/nonexistent", "/nonexistent::/also/not", ".:/nonexistent", "bin"}) {
        SCOPED_TRACE(path);
        ::setenv("PATH", path, 1);
        fs::current_path(std::string(path) == "bin" ? dir : bin);
        call(field256((dir / "page.htm").string()));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(pagesNotShown(4).size(), 4u);
}

// The opener ran but could not show the page (a browser that refuses to
// run as root, say): its failure is told once, naming the page; an opener
// that succeeds tells nothing.
TEST_F(Shellexec, AnOpenerThatFailsIsToldOnceNamingThePage) {
    installOpener("exit 4");
    std::ofstream(dir / "failed page.htm") << "<html></html>";
    call(field256((dir / "failed page.htm").string()));
    EXPECT_EQ(pagesNotShown(1), std::vector<std::string>{(dir / "failed page.htm").string()});
    installRecorder();
    call(field256((dir / "failed page.htm").string()));
    ASSERT_TRUE(waitFor(out));
    EXPECT_EQ(pagesNotShown(2, std::chrono::milliseconds(200)).size(), 1u);
}

TEST_F(Shellexec, StartsWithoutTheCallersDescriptorsAndDoesNotWait) {
    // A descriptor without close-on-exec at a known number.
    const int fd = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::dup2(fd, 200), 200);
    // The opener lists its descriptors, then waits for a file that the test
    // creates only after SHELLEXEC has returned.
    installOpener(
        "ls /proc/$$/fd > \"$OUT.fds\"\n"
        "i=0; while [ ! -e \"$OUT.go\" ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done\n"
        "if [ -e \"$OUT.go\" ]; then echo go; else echo timeout; fi > \"$OUT.tmp\"\n"
        "mv \"$OUT.tmp\" \"$OUT\"");
    std::ofstream(dir / "page.htm") << "<html></html>";
    call(field256((dir / "page.htm").string()));
    std::ofstream(out.string() + ".go") << "";
    ASSERT_TRUE(waitFor(out));
    EXPECT_EQ(test_support::fileBytes(out), "go\n");
    std::istringstream fds(test_support::fileBytes(out.string() + ".fds"));
    for (std::string line; std::getline(fds, line);) EXPECT_NE(line, "200");
    ::close(200);
    ::close(fd);
}

}  // namespace
