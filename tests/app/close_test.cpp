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
#include "support/file_bytes.h"
#include "support/program_driver.h"

namespace {

namespace fs = std::filesystem;

// Runs the program in `folder`; once it waits for the mouse, `inWait` runs
// there (as a menu command would) and closes the frame window in its own
// time. Exits the process with the program's exit code.
[[noreturn]] void runAndClose(const fs::path& folder, std::function<void(platform::qt::FrameWindow&)> inWait) {
    fs::current_path(folder);
    platform::overrideProgramFolder(folder.string());
    static int argc = 1;
    static char name[] = "quiblen";
    static char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    platform::qt::FrameWindow& frame = platform::qt::installQtPlatform();
    platform::overrideScreenSize({1280, 1024});
    // Once the banner is written the only event loop left is the mouse wait's.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (core::PLOT_WINDOW_OPENED != 1) return;
        poll.stop();
        inWait(frame);
    });
    poll.start(20);
    std::exit(platform::qt::runProgram(app::QUIBLEN2));
}

// Closes the frame window as soon as `ready` holds.
void closeWhen(platform::qt::FrameWindow& frame, std::function<bool()> ready) {
    auto* timer = new QTimer(&frame);
    QObject::connect(timer, &QTimer::timeout, [&frame, timer, ready] {
        if (!ready()) return;
        timer->stop();
        frame.close();
    });
    timer->start(20);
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
        core::tell(core::LOADCHARS());
        fs::current_path(here);
        return test_support::fileBytes(reference / "Quiblen.PRM");
    }
    fs::path folder;
};

TEST_F(CloseFrame, WhileTheMouseWaitIsPending) {
    EXPECT_EXIT(runAndClose(folder, [](platform::qt::FrameWindow& frame) { frame.close(); }),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(test_support::fileBytes(folder / "Quiblen.PRM"), startUpSettings());
}

TEST_F(CloseFrame, WhileAModalDialogIsOpen) {
    EXPECT_EXIT(runAndClose(folder,
                            [](platform::qt::FrameWindow& frame) {
                                platform::DialogRecord dlg;
                                if (!platform::DLGINIT(103, dlg)) std::exit(3);
                                closeWhen(frame, [&dlg] { return dlg.isOpen(); });
                                platform::DLGMODAL(dlg);  // returns when the frame closes
                                platform::DLGUNINIT(dlg);
                            }),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(test_support::fileBytes(folder / "Quiblen.PRM"), startUpSettings());
}

TEST_F(CloseFrame, WhileTheEditorRuns) {
    // An editor that keeps running: it notes its process id and sleeps,
    // holding none of the test's descriptors (the test waits for those).
    const fs::path editor = folder / "editor.sh";
    std::ofstream(editor) << "#!/bin/sh\necho $$ > \"" << (folder / "editor.pid.tmp").string() << "\"\n"
                          << "mv \"" << (folder / "editor.pid.tmp").string() << "\" \"" << (folder / "editor.pid").string()
                          << "\"\n"
                          << "exec perl -e 'use POSIX (); POSIX::close($_) for 0 .. 1023; sleep 60'\n";
    fs::permissions(editor, fs::perms::owner_all);
    ::setenv("VISUAL", editor.c_str(), 1);
    const fs::path pidFile = folder / "editor.pid";
    EXPECT_EXIT(runAndClose(folder,
                            [&](platform::qt::FrameWindow& frame) {
                                closeWhen(frame, [&] { return fs::exists(pidFile); });
                                platform::runTextEditor((folder / "TextBoxInfo.edt").string());
                            }),
                ::testing::ExitedWithCode(0), "");
    ::unsetenv("VISUAL");
    EXPECT_EQ(test_support::fileBytes(folder / "Quiblen.PRM"), startUpSettings());
    // The process did not wait for the editor, which goes on by itself.
    std::ifstream pidIn(pidFile);
    long pid = 0;
    ASSERT_TRUE(pidIn >> pid);
    EXPECT_EQ(::kill(pid_t(pid), 0), 0);
    ::kill(pid_t(pid), SIGTERM);
}

}  // namespace
