// SHELLEXEC: the path is cut from the caller's text field and handed, made
// absolute, as one argument to xdg-open, which is started without a shell,
// without the caller's descriptors and without waiting for it. A stand-in
// xdg-open on PATH records what it receives.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/exports.h"
#include "tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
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
    void installRecorder() {
        installOpener("printf '%s\\n' \"$#\" \"$1\" > \"$OUT.tmp\"; mv \"$OUT.tmp\" \"$OUT\"");
    }
    static void call(const std::string& field) {
        SHELLEXEC(field.data(), static_cast<std::int32_t>(field.size()));
    }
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
    EXPECT_EQ(readFile(out), "1\n" + target.string() + "\n");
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
    EXPECT_EQ(readFile(out), "1\n" + (dir / "page.htm").string() + "\n");
}

TEST_F(Shellexec, MissingFileEmptyTextOrNoOpenerReturnQuietly) {
    installRecorder();
    call(field256((dir / "no such file.htm").string()));
    call(field256(""));
    call(std::string(256, ' '));
    SHELLEXEC(nullptr, 10);
    std::ofstream(dir / "page.htm") << "<html></html>";
    ::setenv("PATH", (dir / "empty").string().c_str(), 1);  // no xdg-open anywhere
    call(field256((dir / "page.htm").string()));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(Shellexec, StartsWithoutTheCallersDescriptorsAndDoesNotWait) {
    // A descriptor without close-on-exec at a known number.
    const int fd = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::dup2(fd, 200), 200);
    // The opener lists its descriptors, then waits for a file that the test
    // creates only after SHELLEXEC has returned.
    installOpener("ls /proc/$$/fd > \"$OUT.fds\"\n"
                  "i=0; while [ ! -e \"$OUT.go\" ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done\n"
                  "if [ -e \"$OUT.go\" ]; then echo go; else echo timeout; fi > \"$OUT.tmp\"\n"
                  "mv \"$OUT.tmp\" \"$OUT\"");
    std::ofstream(dir / "page.htm") << "<html></html>";
    call(field256((dir / "page.htm").string()));
    std::ofstream(out.string() + ".go") << "";
    ASSERT_TRUE(waitFor(out));
    EXPECT_EQ(readFile(out), "go\n");
    std::istringstream fds(readFile(out.string() + ".fds"));
    for (std::string line; std::getline(fds, line);) EXPECT_NE(line, "200");
    ::close(200);
    ::close(fd);
}

}  // namespace
