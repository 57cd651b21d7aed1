// Closing the frame window ends the process cleanly, whatever the program
// waits for: the mouse, a modal dialog, the text editor. Each case runs the
// real program (the platform's runProgram) in a process of its own; the
// settings file stays as start-up wrote it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/main_program.h"
#include "core/startup.h"
#include "core/state.h"
#include "platform/api/dialog.h"
#include "platform/api/editor.h"
#include "platform/api/library.h"
#include "platform/api/windows.h"
#include "platform/qt/frame_window.h"
#include "platform/qt/qt_platform.h"
#include "support/program_driver.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the program in `folder` and, once it waits for the mouse, `whileWaiting`;
// the frame window is closed `closeAfterMs` after start. Exits the process
// with the program's exit code.
[[noreturn]] void runAndClose(const fs::path& folder, std::function<void()> whileWaiting, int closeAfterMs) {
    fs::current_path(folder);
    platform::overrideProgramFolder(folder.string());
    static int argc = 1;
    static char name[] = "quiblen";
    static char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    platform::qt::FrameWindow& frame = platform::qt::installQtPlatform();
    platform::overrideScreenSize({1280, 1024});
    // Start-up pauses twice for 500 ms; the wait follows.
    QTimer::singleShot(1200, [whileWaiting] {
        if (whileWaiting) whileWaiting();
    });
    QTimer::singleShot(closeAfterMs, [&frame] { frame.close(); });
    std::exit(platform::qt::runProgram(app::QUIBLEN2));
}

class CloseFrame : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        folder = test_support::testOutputFolder() / (std::string("close_") +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        test_support::installProgram(folder, true);
    }
    // The settings file as start-up writes it in an empty folder.
    std::string startUpSettings() {
        const fs::path reference = folder / "reference";
        fs::create_directories(reference);
        const fs::path here = fs::current_path();
        fs::current_path(reference);
        core::resetInitialState();
        core::LOADCHARS();
        fs::current_path(here);
        return contents(reference / "Quiblen.PRM");
    }
    fs::path folder;
};

TEST_F(CloseFrame, WhileTheMouseWaitIsPending) {
    EXPECT_EXIT(runAndClose(folder, {}, 1500), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(contents(folder / "Quiblen.PRM"), startUpSettings());
}

TEST_F(CloseFrame, WhileAModalDialogIsOpen) {
    EXPECT_EXIT(runAndClose(
                    folder,
                    [] {
                        platform::DialogRecord dlg;
                        if (!platform::DLGINIT(103, dlg)) std::exit(3);
                        platform::DLGMODAL(dlg);  // returns when the frame closes
                        platform::DLGUNINIT(dlg);
                    },
                    1800),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(contents(folder / "Quiblen.PRM"), startUpSettings());
}

TEST_F(CloseFrame, WhileTheEditorRuns) {
    // An editor that keeps running: it notes its process id and sleeps,
    // holding none of the test's descriptors (the test waits for those).
    const fs::path editor = folder / "editor.sh";
    std::ofstream(editor) << "#!/bin/sh\necho $$ > \"" << (folder / "editor.pid").string() << "\"\n"
                          << "exec perl -e 'use POSIX (); POSIX::close($_) for 0 .. 1023; sleep 60'\n";
    fs::permissions(editor, fs::perms::owner_all);
    ::setenv("VISUAL", editor.c_str(), 1);
    EXPECT_EXIT(runAndClose(
                    folder, [this] { platform::runTextEditor((folder / "TextBoxInfo.edt").string()); }, 2000),
                ::testing::ExitedWithCode(0), "");
    ::unsetenv("VISUAL");
    EXPECT_EQ(contents(folder / "Quiblen.PRM"), startUpSettings());
    // The process did not wait for the editor, which goes on by itself.
    std::ifstream pidFile(folder / "editor.pid");
    long pid = 0;
    ASSERT_TRUE(pidFile >> pid);
    EXPECT_EQ(::kill(pid_t(pid), 0), 0);
    ::kill(pid_t(pid), SIGTERM);
}

}  // namespace
