// A page the browser could not show, in the running program with the real
// fitting library: the desktop's opener is missing or fails, and the
// program says so once, naming the page, so that the user can open it by
// hand. The program does not wait for the opener meanwhile.
#include <gtest/gtest.h>

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/program_driver.h"
#include "tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProgramDriver;

// PATH for the test: a folder holding an xdg-open that runs `body`, or no
// xdg-open at all.
class OpenerPath {
public:
    explicit OpenerPath(const char* body) {
        dir_ = test_support::makeTempFolder("quiblen_opener_");
        if (body) {
            std::ofstream(dir_ / "xdg-open") << "#!/bin/sh\n" << body << "\n";
            fs::permissions(dir_ / "xdg-open", fs::perms::owner_all);
        }
        saved_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", body ? (dir_.string() + ":/usr/bin:/bin").c_str() : dir_.c_str(), 1);
    }
    ~OpenerPath() {
        ::setenv("PATH", saved_.c_str(), 1);
        fs::remove_all(dir_);
    }

private:
    fs::path dir_;
    std::string saved_;
};

// Lets the program handle what came in meanwhile, for up to ten seconds
// until it has shown `count` messages.
void waitForMessages(const ProgramDriver& program, std::size_t count) {
    for (int i = 0; i < 1000 && program.messages().size() < count; ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    QApplication::processEvents();
}

TEST(PageNotShown, AFailingOpenerIsSaidOnceNamingThePage) {
    OpenerPath opener("exit 4");
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    ASSERT_TRUE(program.chooseMenu("&File", "&Show data report..."));
    waitForMessages(program, 1);
    ASSERT_EQ(program.messages().size(), 1u);
    EXPECT_EQ(program.messages()[0].caption, "Page not shown");
    EXPECT_NE(program.messages()[0].text.find((program.folder() / "DatReport_Frame.htm").string()), std::string::npos)
        << program.messages()[0].text;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    QApplication::processEvents();
    EXPECT_EQ(program.messages().size(), 1u);
}

TEST(PageNotShown, AMissingOpenerIsSaidNamingTheHelpPage) {
    OpenerPath noOpener(nullptr);
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Quiblen HTML Help"));
    waitForMessages(program, 1);
    ASSERT_EQ(program.messages().size(), 1u);
    EXPECT_EQ(program.messages()[0].caption, "Page not shown");
    EXPECT_NE(program.messages()[0].text.find("QuiblenHELP/Help_Viewer.htm"), std::string::npos)
        << program.messages()[0].text;
}

// An opener that fails after its program has ended: the next program in
// the process says nothing of a page it did not hand over.
TEST(PageNotShown, ALateFailureOfAnEarlierProgramIsNotSaidInTheNext) {
    const fs::path marks = test_support::makeTempFolder("quiblen_opener_done_");
    const fs::path done = marks / "done";
    OpenerPath opener(("sleep 0.3; touch '" + done.string() + "'; exit 4").c_str());
    {
        ProgramDriver first;
        first.start();
        ASSERT_TRUE(first.chooseMenu("&Help", "&Load Tutorial 1 data"));
        ASSERT_TRUE(first.chooseMenu("&File", "&Show data report..."));
        EXPECT_TRUE(first.messages().empty());
    }
    ProgramDriver second;
    second.start();
    for (int i = 0; i < 1000 && !fs::exists(done); ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(fs::exists(done));
    for (int i = 0; i < 30; ++i) {  // the opener's end reaches the program
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(second.messages().empty());
    fs::remove_all(marks);
}

}  // namespace
