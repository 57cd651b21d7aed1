// Closing the frame window ends the process cleanly, whatever the program
// waits for: the mouse, a modal dialog, the text editor. Each case runs the
// real program (the platform's runProgram) in a process of its own; the
// settings file stays as start-up wrote it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/main_program.h"
#include "app/module_state.h"
#include "core/startup.h"
#include "core/state.h"
#include "files/data_file.h"
#include "platform/api/dialog.h"
#include "platform/api/editor.h"
#include "platform/api/file_dialog.h"
#include "platform/api/library.h"
#include "platform/api/menus.h"
#include "platform/api/windows.h"
#include "platform/qt/frame_window.h"
#include "platform/qt/qt_platform.h"
#include "support/file_bytes.h"
#include "support/program_driver.h"
#include "support/status_recorder.h"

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
        if (app::detail::moduleState().PLOT_WINDOW_OPENED != 1) return;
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
        folder = test_support::testOutputFolder() /
                 (std::string("close_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
        app::detail::moduleState().MULTIFIT_GRID = std::make_unique<app::MULTIFIT_GRID_t>();
        app::detail::moduleState().PLOT_WINDOW_OPENED = {};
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
                          << "mv \"" << (folder / "editor.pid.tmp").string() << "\" \""
                          << (folder / "editor.pid").string() << "\"\n"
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

// The frame window closed while "Fit All" runs, as the second of four
// files is fitted: the run stops after that file, its report and file list
// hold the two files fitted, and the process ends.
TEST_F(CloseFrame, WhileFitAllRuns) {
    const fs::path data = folder / "spectra";
    fs::create_directories(data);
    for (const char* name : {"run1.qbl", "run2.qbl", "run3.qbl", "run4.qbl"}) {
        test_support::ProgramDriver::loadLognormalSet(1, 30, 1000.0, 0.5, 1.6, 0.01, 40.0);
        ASSERT_TRUE(files::WRITER((data / name).string(), 1).ok());
    }
    core::resetInitialState();
    app::detail::moduleState().MULTIFIT_GRID = std::make_unique<app::MULTIFIT_GRID_t>();
    app::detail::moduleState().PLOT_WINDOW_OPENED = {};
    EXPECT_EXIT(runAndClose(folder,
                            [&](platform::qt::FrameWindow& frame) {
                                auto answers = std::make_shared<platform::ScriptedFileDialogs>();
                                answers->answers.push_back((data / "run1.qbl").string());
                                platform::installScriptedFileDialogs(answers);
                                const auto& bar = platform::menuBar();
                                for (std::size_t m = 0; m < bar.size(); ++m)
                                    for (std::size_t i = 0; i < bar[m].items.size(); ++i)
                                        if (bar[m].items[i].text ==
                                            "&Plot and fit multiple data sets (MultiPlot and MultiFit)...")
                                            platform::chooseMenuItem(int(m) + 1, int(i) + 1);
                                if (!platform::isWindowUnitOpen(platform::kMultiFitUnit)) std::exit(3);
                                test_support::RecordedStatus status;
                                status.recorder->onText = [&frame](const std::string& text) {
                                    if (text.find("file 2 of 4") != std::string::npos) frame.close();
                                };
                                // A click in the middle of "Fit All".
                                const auto& box = app::detail::moduleState().MULTIFIT_GRID->GRID_BOX;
                                const QPointF at((box(1, 1, 1) + box(3, 1, 1)) / 2, (box(2, 1, 1) + box(4, 1, 1)) / 2);
                                auto* view = reinterpret_cast<QWidget*>(frame.viewOf(platform::kMultiFitUnit));
                                QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton,
                                                  Qt::LeftButton, Qt::NoModifier);
                                QApplication::sendEvent(view, &press);
                                if (!frame.closing()) std::exit(4);
                            }),
                ::testing::ExitedWithCode(0), "");
    const std::string report = test_support::fileBytes(data / "Fit_Report.htm");
    EXPECT_NE(report.find("Fitting parameters for run2.qbl, set 1<"), std::string::npos);
    EXPECT_EQ(report.find("Fitting parameters for run3.qbl, set 1<"), std::string::npos);
    EXPECT_NE(report.find("</body>"), std::string::npos);
    const std::string list = test_support::fileBytes(data / "Fit_Files.htm");
    EXPECT_NE(list.find(">run2.qbl</a>"), std::string::npos);
    EXPECT_EQ(list.find("run3"), std::string::npos);
}

}  // namespace
