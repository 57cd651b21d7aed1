// The frame's child windows as a user meets them: every window shown has a
// title and something to show; the run time's default window, which the
// program never writes into, is never one of them, however the others are
// minimised, restored or joined by the multi-fit window. On a laptop screen
// with a desktop panel the whole frame, title bar and status bar included,
// stays on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>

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

// The frame's whole frame (its client area and the window system's borders
// and title bar around it) and its status bar inside the screen's
// available area; the plot window within the frame's area of child
// windows, scrolling a drawing larger than itself.
void expectFrameOnScreen(const platform::qt::FrameWindow& frame, const platform::ScreenArea& available,
                         const platform::FrameMargins& m, const char* when) {
    SCOPED_TRACE(when);
    const QRect room(available.x, available.y, available.width, available.height);
    const QRect outer = frame.geometry().adjusted(-m.left, -m.top, m.right, m.bottom);
    EXPECT_TRUE(room.contains(outer)) << "frame " << outer.x() << "," << outer.y() << " " << outer.width() << " x "
                                      << outer.height() << " in " << room.width() << " x " << room.height();
    const QStatusBar* status = frame.findChild<QStatusBar*>();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isVisible());
    const int statusBottom = frame.geometry().top() + status->geometry().bottom();
    EXPECT_LE(statusBottom, room.bottom()) << "the status bar ends below the available area";
    const auto* area = frame.findChild<QMdiArea*>();
    QMdiSubWindow* plot = frame.subWindowOf(platform::kPlotUnit);
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(area->viewport()->rect().contains(plot->geometry()));
    const auto* scroll = qobject_cast<QScrollArea*>(plot->widget());
    ASSERT_NE(scroll, nullptr);
    const bool larger = scroll->widget()->height() > scroll->viewport()->height();
    EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), larger);
}

struct LaptopScreen {
    platform::ScreenSize screen;
    platform::ScreenArea available;  // a panel along the bottom or the top
};

class FrameOnALaptop : public ::testing::TestWithParam<LaptopScreen> {};

TEST_P(FrameOnALaptop, TheWholeFrameAndItsStatusBarStayOnTheScreen) {
    const LaptopScreen s = GetParam();
    ProgramOptions o;
    o.screen = s.screen;
    ProgramDriver program(o);
    const platform::FrameMargins margins{4, 37, 4, 4};  // borders and a title bar
    platform::overrideAvailableArea(s.available);
    platform::overrideFrameMargins(margins);
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    QApplication::processEvents();
    const std::string name = std::to_string(s.screen.width) + "x" + std::to_string(s.screen.height);
    expectFrameOnScreen(program.frame(), s.available, margins, "Tutorial 1");
    program.saveFramePng("frame_on_" + name);

    // The multi-fit layout: the frame as wide as the screen allows.
    const fs::path data = program.folder() / "spectra";
    fs::create_directories(data);
    ProgramDriver::loadLognormalSet(1, 30, 1000.0, 0.5, 1.6, 0.01, 40.0);
    ASSERT_TRUE(files::WRITER((data / "s1.qbl").string(), 1).ok());
    program.answerFileDialog(data / "s1.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Plot and fit multiple data sets (MultiPlot and MultiFit)..."));
    QApplication::processEvents();
    expectFrameOnScreen(program.frame(), s.available, margins, "multi-fit window");
    program.saveFramePng("frame_multifit_on_" + name);
}

// A screen, what its desktop panels leave of it, and what the window
// system puts around the frame.
struct Desktop {
    platform::ScreenSize screen;
    platform::ScreenArea available;
    platform::FrameMargins margins;
};

std::string desktopName(const ::testing::TestParamInfo<Desktop>& info) {
    return std::to_string(info.param.screen.width) + "x" + std::to_string(info.param.screen.height);
}

class PlotWindowOnAScreen : public ::testing::TestWithParam<Desktop> {};

// The plot window shows its whole canvas, without a scroll bar.
void expectNoScrollBar(const ProgramDriver& program, const char* when) {
    SCOPED_TRACE(when);
    QApplication::processEvents();
    QMdiSubWindow* plot = program.frame().subWindowOf(platform::kPlotUnit);
    ASSERT_NE(plot, nullptr);
    const auto* scroll = qobject_cast<QScrollArea*>(plot->widget());
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible())
        << "canvas " << scroll->widget()->width() << " wide in " << scroll->viewport()->width();
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible())
        << "canvas " << scroll->widget()->height() << " high in " << scroll->viewport()->height();
}

// From a small screen (or the logical one a scale factor of 2 leaves of
// 1920 x 1080) to 1920 x 1080 with the frame at its largest, 1280 x 1024:
// the plot window opens, and shows the first plot, without a scroll bar.
TEST_P(PlotWindowOnAScreen, OpensWithoutAScrollBar) {
    const Desktop d = GetParam();
    ProgramOptions o;
    o.screen = d.screen;
    ProgramDriver program(o);
    platform::overrideAvailableArea(d.available);
    platform::overrideFrameMargins(d.margins);
    program.start();
    expectNoScrollBar(program, "at start");
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    expectNoScrollBar(program, "Tutorial 1");
    program.saveFramePng("frame_plot_window_" + desktopName({d, 0}));
}

INSTANTIATE_TEST_SUITE_P(Screens, PlotWindowOnAScreen,
                         ::testing::Values(Desktop{{960, 540}, {0, 0, 960, 540}, {1, 25, 1, 1}},
                                           Desktop{{1280, 720}, {0, 27, 1280, 693}, {4, 37, 4, 4}},
                                           Desktop{{1366, 768}, {0, 0, 1366, 720}, {4, 37, 4, 4}},
                                           Desktop{{1600, 900}, {0, 0, 1600, 900}, {1, 25, 1, 1}},
                                           // No panel; the frame 1278 x 999 inside its borders.
                                           Desktop{{1920, 1080}, {0, 0, 1920, 1080}, {1, 25, 1, 0}}),
                         desktopName);

INSTANTIATE_TEST_SUITE_P(PanelBelowAndAbove, FrameOnALaptop,
                         ::testing::Values(LaptopScreen{{1366, 768}, {0, 0, 1366, 720}},
                                           LaptopScreen{{1280, 720}, {0, 27, 1280, 693}}));

}  // namespace
}  // namespace app
