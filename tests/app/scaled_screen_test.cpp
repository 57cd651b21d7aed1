// The program on a display of 1920 x 1080 whose windows Qt scales by 1, 1.5
// or 2 (QT_SCALE_FACTOR; a process takes its scale when it starts, so each
// scale runs in a process of its own). The program counts the display's
// own pixels whatever the scale: the plot is the same drawing at every
// scale, drawn at the device's resolution and shown pixel for pixel, so its
// texts keep their size on the screen while menus and dialogs grow with
// the scale, and the plot window opens without a scroll bar. Pictures of
// the plot and the frame at each scale in build/<config>/test_output/.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/module_state.h"
#include "platform/api/windows.h"
#include "platform/qt/frame_window.h"
#include "platform/qt/qt_platform.h"
#include "support/file_bytes.h"
#include "support/program_driver.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using test_support::ProgramDriver;

// What a process at one scale saw of Tutorial 1's plot.
struct Seen {
    double scale = 0.0;
    int screenWidth = 0, screenHeight = 0;  // SCREEN_METRICS
    int canvasWidth = 0, canvasHeight = 0;
    bool pixelForPixel = false;  // the screen shows the canvas as it is
    bool scrollBar = true;
    bool clicksFound = false;  // clicks on the screen open the dialogs of the table's lines under them
    // Character heights (pixels) of the fonts of a table line and of an
    // x-axis number, as drawn.
    int tableFont = 0, axisFont = 0;
};

constexpr const char* kReportVariable = "QUIBLEN_SCALE_REPORT";

// The character height of the font a text was drawn in, from the recorded
// drawing ("... font=t'Courier New'h16w9"); 0 when it was not drawn.
int fontHeightOf(const ProgramDriver& program, const std::string& text) {
    for (const std::string& l : program.drawingLines()) {
        if (l.find(" \"" + text + "\" ") == std::string::npos) continue;
        const auto f = l.find(" font=");
        const auto h = f == std::string::npos ? std::string::npos : l.find("'h", f);
        if (h != std::string::npos) return std::atoi(l.c_str() + h + 2);
    }
    return 0;
}

// Whether the frame, as the screen shows it (device pixels), shows the
// view's image pixel for pixel from the first whole device pixel of the
// view: a canvas drawn from between two device pixels (a view an odd number
// of Qt's pixels from the corner at a scale of 1.5) would show every canvas
// pixel smeared over two of them.
bool frameShowsPixelForPixel(QWidget* frame, QWidget* view, const QImage& canvas) {
    const QImage shown = frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double r = platform::qt::devicePixelsPerPixel();
    const QPoint at = view->mapTo(frame, QPoint(0, 0));
    // The first whole device pixel of the view.
    const int x0 = int(std::ceil(at.x() * r - 1e-6)), y0 = int(std::ceil(at.y() * r - 1e-6));
    // The part of the canvas the frame shows.
    const int width = std::min(canvas.width(), shown.width() - x0),
              height = std::min(canvas.height(), shown.height() - y0);
    if (width < canvas.width() / 2 || height < canvas.height() / 2) return false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (shown.pixel(x0 + x, y0 + y) != canvas.pixel(x, y)) return false;
    return true;
}

// A click as the user makes it on the screen, on the device pixel of the
// frame that shows the middle of a table's hot spot (a mode's block, the
// conditioning line), opens that line's dialog.
bool clicksFindTheirLines(ProgramDriver& program, QWidget* view) {
    const double r = platform::qt::devicePixelsPerPixel();
    QWidget* frame = &program.frame();
    const QPoint at = view->mapTo(frame, QPoint(0, 0));
    const QPoint canvasAt(int(std::ceil(at.x() * r - 1e-6)), int(std::ceil(at.y() * r - 1e-6)));
    const auto& hs = app::detail::moduleState().HOT_SPOTS;
    bool all = true;
    for (const auto& [entry, dialog] : {std::pair{3, 106}, std::pair{5, 157}}) {
        const platform::PixelPoint p =
            program.toPixels((hs(1, entry) + hs(2, entry)) / 2, (hs(3, entry) + hs(4, entry)) / 2);
        const QPointF onFrame((canvasAt.x() + p.x + 0.5) / r, (canvasAt.y() + p.y + 0.5) / r);
        const QPointF local = view->mapFrom(frame, onFrame);
        program.dialogs().opened.clear();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                view,
                new QMouseEvent(type, local, view->mapToGlobal(local), Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
        program.runLoop();
        all = all && program.dialogs().opened == std::vector<int>{dialog};
    }
    return all;
}

// Tutorial 1 at the scale this process was started with, written to the
// report file that the test below reads.
TEST(ChildProcess, DrawsTutorial1AtItsScale) {
    const char* report = std::getenv(kReportVariable);
    if (report == nullptr) GTEST_SKIP() << "run by ScaledScreens.ThePlotIsTheSameDrawingAtEveryScale";
    test_support::ProgramOptions o;
    o.screen = {0, 0};  // the display's, as Qt tells it
    ProgramDriver program(o);
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    QApplication::processEvents();
    Seen seen;
    seen.scale = qApp->devicePixelRatio();
    seen.screenWidth = app::detail::moduleState().SCREEN_METRICS.SCREEN_WIDTH;
    seen.screenHeight = app::detail::moduleState().SCREEN_METRICS.SCREEN_HEIGHT;
    const QImage canvas = program.plotImage();
    seen.canvasWidth = canvas.width();
    seen.canvasHeight = canvas.height();
    QMdiSubWindow* sub = program.frame().subWindowOf(platform::kPlotUnit);
    ASSERT_NE(sub, nullptr);
    auto* scroll = qobject_cast<QScrollArea*>(sub->widget());
    ASSERT_NE(scroll, nullptr);
    seen.pixelForPixel = frameShowsPixelForPixel(&program.frame(), scroll->widget(), canvas);
    seen.scrollBar = scroll->horizontalScrollBar()->isVisible() || scroll->verticalScrollBar()->isVisible();
    seen.tableFont = fontHeightOf(program, "Func:Lognormal");
    seen.axisFont = fontHeightOf(program, "0.1");
    seen.clicksFound = clicksFindTheirLines(program, scroll->widget());
    const std::string name = "scaled_" + std::to_string(int(seen.scale * 10));
    program.savePlotPng(name + "_plot");
    program.saveFramePng(name + "_frame");
    std::ofstream(report) << seen.scale << ' ' << seen.screenWidth << ' ' << seen.screenHeight << ' '
                          << seen.canvasWidth << ' ' << seen.canvasHeight << ' ' << seen.pixelForPixel << ' '
                          << seen.clicksFound << ' ' << seen.scrollBar << ' ' << seen.tableFont << ' ' << seen.axisFont
                          << '\n';
}

// Runs the test above in a process of the test program started with the
// scale factor; its report, or nothing when the process failed (its output
// is printed).
std::optional<Seen> seenAtScale(const std::string& factor) {
    const fs::path out = test_support::testOutputFolder();
    const fs::path report = out / ("scale_" + factor + ".report"), log = out / ("scale_" + factor + ".log");
    fs::remove(report);
    // The display: one screen of 1920 x 1080 pixels.
    const fs::path display = out / "display_1920x1080.json";
    std::ofstream(display) << R"({"screens": [{"name": "display", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                           << R"( "logicalDpi": 96, "logicalBpi": 96, "dpr": 1}]})" << '\n';
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=ChildProcess.DrawsTutorial1AtItsScale";
    std::vector<std::string> environment{"QT_SCALE_FACTOR=" + factor,
                                         "QT_QPA_PLATFORM=offscreen:configfile=" + display.string(),
                                         std::string(kReportVariable) + "=" + report.string()};
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view v(*e);
        if (v.rfind("QT_SCALE_FACTOR=", 0) != 0 && v.rfind("QT_QPA_PLATFORM=", 0) != 0) environment.emplace_back(v);
    }
    std::vector<char*> argv{const_cast<char*>(self.c_str()), filter.data(), nullptr};
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t output;
    posix_spawn_file_actions_init(&output);
    posix_spawn_file_actions_addopen(&output, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&output, 1, 2);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, self.c_str(), &output, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&output);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    ::waitpid(child, &status, 0);
    std::ifstream in(report);
    Seen s;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        !(in >> s.scale >> s.screenWidth >> s.screenHeight >> s.canvasWidth >> s.canvasHeight >> s.pixelForPixel >>
          s.clicksFound >> s.scrollBar >> s.tableFont >> s.axisFont)) {
        ADD_FAILURE() << "at scale " << factor << ":\n" << test_support::fileBytes(log);
        return std::nullopt;
    }
    return s;
}

// At every scale the program sees the display's 1920 x 1080 pixels and
// draws the same plot in the same fonts, as large (less what the larger
// title bars, borders and menus take), shown pixel for pixel without a
// scroll bar.
TEST(ScaledScreens, ThePlotIsTheSameDrawingAtEveryScale) {
    std::map<std::string, Seen> seen;
    for (const std::string factor : {"1", "1.5", "2"}) {
        const std::optional<Seen> s = seenAtScale(factor);
        ASSERT_TRUE(s) << "at scale " << factor;
        seen[factor] = *s;
    }
    const Seen& one = seen["1"];
    ASSERT_GT(one.tableFont, 0);
    ASSERT_GT(one.axisFont, 0);
    for (const auto& [factor, s] : seen) {
        SCOPED_TRACE("scale " + factor);
        EXPECT_DOUBLE_EQ(s.scale, std::stod(factor));
        EXPECT_EQ(s.screenWidth, 1920);
        EXPECT_EQ(s.screenHeight, 1080);
        EXPECT_TRUE(s.pixelForPixel) << "the screen shows the canvas scaled, or between device pixels";
        EXPECT_FALSE(s.scrollBar);
        EXPECT_TRUE(s.clicksFound) << "a click on a line of the table opened no dialog, or another one";
        EXPECT_NEAR(s.canvasWidth, one.canvasWidth, 0.02 * one.canvasWidth);
        EXPECT_NEAR(s.canvasHeight, one.canvasHeight, 0.1 * one.canvasHeight);
        EXPECT_EQ(s.axisFont, one.axisFont);
        // The table's lines stand in cells of the plot's height.
        EXPECT_NEAR(s.tableFont, double(one.tableFont) * s.canvasHeight / one.canvasHeight, 1.0);
    }
}

}  // namespace
}  // namespace app
