// The frame's child windows as a user meets them: every window shown has a
// title and something to show; the run time's default window, which the
// program never writes into, is never one of them, however the others are
// minimised, restored or joined by the multi-fit window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <filesystem>
#include <string>

#include "files/data_file.h"
#include "platform/api/windows.h"
#include "platform/qt/frame_window.h"
#include "support/program_driver.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using test_support::ProgramDriver;
using test_support::ProgramOptions;

// Every child window of the frame that a user can see or restore: its
// title; an untitled one fails.
void expectOnlyTitledWindows(const platform::qt::FrameWindow& frame, const char* when) {
    SCOPED_TRACE(when);
    const auto* area = frame.findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (!sub->isVisible()) continue;
        EXPECT_FALSE(sub->windowTitle().trimmed().isEmpty())
            << "an untitled window" << (sub->isMinimized() ? " (minimised)" : "") << " at " << sub->geometry().x()
            << "," << sub->geometry().y();
    }
    EXPECT_EQ(frame.subWindowOf(platform::kDefaultUnit), nullptr);
}

ProgramOptions laptopScreen() {
    ProgramOptions o;
    o.screen = {1366, 768};
    return o;
}

TEST(FrameWindows, AMinimisedPlotWindowLeavesNoNamelessWindowBehind) {
    ProgramDriver program(laptopScreen());
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    expectOnlyTitledWindows(program.frame(), "after start-up");
    QMdiSubWindow* plot = program.frame().subWindowOf(platform::kPlotUnit);
    ASSERT_NE(plot, nullptr);
    plot->showMinimized();
    QApplication::processEvents();
    expectOnlyTitledWindows(program.frame(), "with the plot window minimised");
    program.saveFramePng("frame_plot_window_minimised");
    plot->showNormal();
    QApplication::processEvents();
    EXPECT_FALSE(plot->isMinimized());
}

TEST(FrameWindows, TheMultiFitWindowBringsNoNamelessWindow) {
    ProgramDriver program(laptopScreen());
    program.start();
    const fs::path data = program.folder() / "spectra";
    fs::create_directories(data);
    for (int i = 1; i <= 3; ++i) {
        ProgramDriver::loadLognormalSet(1, 30, 1000.0, 0.2 * i, 1.6, 0.01, 40.0);
        ASSERT_TRUE(files::WRITER((data / ("s" + std::to_string(i) + ".qbl")).string(), 1).ok());
    }
    program.answerFileDialog(data / "s1.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Plot and fit multiple data sets (MultiPlot and MultiFit)..."));
    QApplication::processEvents();
    expectOnlyTitledWindows(program.frame(), "with the multi-fit window open");
    program.saveFramePng("frame_multifit_window");
    // The plot window minimised beside it: still nothing nameless.
    program.frame().subWindowOf(platform::kPlotUnit)->showMinimized();
    QApplication::processEvents();
    expectOnlyTitledWindows(program.frame(), "multi-fit window, plot window minimised");
    program.saveFramePng("frame_multifit_plot_minimised");
}

}  // namespace
}  // namespace app
