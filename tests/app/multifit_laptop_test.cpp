// The multi-fit window on a laptop screen of 1366 x 768 with a desktop
// panel, as a user meets it: a multi-plot of 15 files keeps every legend
// box inside the plot, in the window and in the saved bitmap; the plot
// beside the window is drawn as wide as the plot window shows; and the
// window works by keyboard (real key events). Pictures in
// build/<config>/test_output/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/module_state.h"
#include "app/multifit_grid.h"
#include "app/plotdist.h"
#include "core/state.h"
#include "files/data_file.h"
#include "platform/api/graphics.h"
#include "platform/api/windows.h"
#include "platform/qt/frame_window.h"
#include "platform/qt/qt_platform.h"
#include "plot/mapping.h"
#include "support/file_bytes.h"
#include "support/program_driver.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using test_support::ProgramDriver;

constexpr std::string_view kOpen = "&Plot and fit multiple data sets (MultiPlot and MultiFit)...";

// A data file of a number spectrum of two lognormal modes (geometric means
// in µm), or of the first one alone.
void writeSpectrum(const fs::path& file, double mean1, double mean2 = 0.0) {
    ProgramDriver::loadLognormalSet(1, 40, 1000.0, mean1, 1.5, 0.01, 40.0);
    if (mean2 > 0.0) {
        auto& info = core::DATASET_INFO;
        auto& pts = core::DATASET_POINTS;
        const double lnSd = std::log(1.6);
        auto cumulative = [&](double d) { return 0.5 * std::erfc(-std::log(d / mean2) / (lnSd * std::sqrt(2.0))); };
        for (core::Int i = info.FIRST(1); i <= info.LAST(1); ++i)
            pts.POINT_DATA(i) +=
                static_cast<core::Real>(600.0 * (cumulative(pts.POINT_SIZE(i + 1)) - cumulative(pts.POINT_SIZE(i))));
    }
    ASSERT_TRUE(files::WRITER(file.string(), 1).ok());
}

std::string runName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "run%02d", i);
    return name;
}

class MultiFitOnALaptop : public ::testing::Test {
protected:
    MultiFitOnALaptop() : program(options()) {}
    static test_support::ProgramOptions options() {
        test_support::ProgramOptions o;
        o.screen = {1366, 768};
        return o;
    }
    void SetUp() override {
        platform::overrideAvailableArea({0, 0, 1366, 720});                   // a panel along the bottom
        platform::overrideFrameMargins(platform::FrameMargins{4, 37, 4, 4});  // borders and a title bar
        program.start();
        data = program.folder() / "spectra";
        fs::create_directories(data);
    }
    void open(const fs::path& first) {
        program.answerFileDialog(first);
        ASSERT_TRUE(program.chooseMenu("&File", kOpen));
        QApplication::processEvents();
    }
    void click(GridCell c) {
        const auto& b = app::detail::moduleState().MULTIFIT_GRID->GRID_BOX;
        program.clickWindow(platform::kMultiFitUnit, (b(1, c.column, c.row) + b(3, c.column, c.row)) / 2,
                            (b(2, c.column, c.row) + b(4, c.column, c.row)) / 2);
    }
    QScrollArea* scrollOf(int unit) const {
        QMdiSubWindow* sub = program.frame().subWindowOf(unit);
        return sub ? qobject_cast<QScrollArea*>(sub->widget()) : nullptr;
    }
    ProgramDriver program;
    fs::path data;
};

// ---------------------------------------------------------------- legend

// A box (window units) and where it lies in the plot's pixels.
struct PixelBox {
    platform::PixelPoint a, b;
};

// 15 files of two modes each in a multi-plot: every legend box lies inside
// the graph's frame (so clear of the axes' numbers and captions, which
// stand outside it), apart from every other box, and is drawn in the plot
// window's picture and in the bitmap saved from the File menu.
TEST_F(MultiFitOnALaptop, FifteenLegendBoxesStayInsideThePlotInTheWindowAndTheBitmap) {
    for (int i = 1; i <= 15; ++i) writeSpectrum(data / (runName(i) + ".qbl"), 0.05 + 0.02 * i, 2.0 + 0.1 * i);
    open(data / "run01.qbl");
    click({2, 1});  // MultiPlot on
    for (core::Int row = 3; row <= 17; ++row) click({1, row});
    ASSERT_EQ(core::MULTIPLOT_LIST.MULTIPLOT_COUNT, 15);
    ASSERT_EQ(core::FIT_RESULTS.N_MODES_FITTED(1), 2);

    const auto& boxes = plotModule().MULTIPLOT_BOX;
    std::vector<PixelBox> pixels;
    for (int e = 1; e <= 15; ++e) {
        SCOPED_TRACE("legend box " + std::to_string(e));
        const auto& b = boxes[std::size_t(e)];
        EXPECT_GT(b[0], plot::kFrameLeft);
        EXPECT_GT(b[1], plot::kFrameTop);
        EXPECT_LT(b[2], plot::kFrameRight);
        EXPECT_LT(b[3], plot::kFrameBottom);
        for (int o = 1; o < e; ++o) {
            const auto& c = boxes[std::size_t(o)];
            EXPECT_TRUE(b[2] < c[0] || c[2] < b[0] || b[3] < c[1] || c[3] < b[1]) << "over box " << o;
        }
        pixels.push_back({program.toPixels(b[0], b[1]), program.toPixels(b[2], b[3])});
    }
    // Each box's border (black on the white plot) in the window's picture
    // and in the bitmap, which holds the same picture.
    const QImage window = program.plotImage();
    program.answerFileDialog(program.folder() / "fifteen.bmp");
    ASSERT_TRUE(program.chooseMenu("&File", "&Save plot as BMP file..."));
    const QImage bitmap(QString::fromStdString((program.folder() / "fifteen.bmp").string()));
    ASSERT_EQ(bitmap.size(), window.size());
    const QRgb black = qRgb(0, 0, 0);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        SCOPED_TRACE("legend box " + std::to_string(i + 1));
        const PixelBox& p = pixels[i];
        ASSERT_TRUE(window.rect().contains(QPoint(p.b.x, p.b.y)));
        const int midY = (p.a.y + p.b.y) / 2;
        for (const QImage* image : {&window, &bitmap}) {
            EXPECT_EQ(image->pixel(p.a.x, midY) & 0xFFFFFF, black & 0xFFFFFF);                 // left border
            EXPECT_EQ(image->pixel((p.a.x + p.b.x) / 2, p.b.y) & 0xFFFFFF, black & 0xFFFFFF);  // bottom border
        }
    }
    EXPECT_TRUE(program.messages().empty());
    program.savePlotPng("multiplot_fifteen_legend_boxes");
    bitmap.save(QString::fromStdString((test_support::testOutputFolder() / "multiplot_fifteen_bitmap.png").string()));
    program.saveFramePng("multiplot_fifteen_frame");
}

// ---------------------------------------------------------------- width

// Beside the multi-fit window the plot is drawn as wide as the plot window
// shows it: no horizontal scroll bar, the table's right edge and its "C"
// selector in view; closed, the plot is as wide as before and drawn anew.
TEST_F(MultiFitOnALaptop, ThePlotFitsTheWidthOfItsWindowBesideTheList) {
    writeSpectrum(data / "run01.qbl", 0.3, 3.0);
    writeSpectrum(data / "run02.qbl", 0.5);
    const int ownWidth = platform::getWindowConfig(platform::kPlotUnit).numxpixels;
    open(data / "run01.qbl");
    click({1, 4});
    QApplication::processEvents();

    QScrollArea* plot = scrollOf(platform::kPlotUnit);
    ASSERT_NE(plot, nullptr);
    const int width = platform::getWindowConfig(platform::kPlotUnit).numxpixels;
    EXPECT_LT(width, ownWidth);
    EXPECT_LE(plot->widget()->width(), plot->viewport()->width());
    EXPECT_FALSE(plot->horizontalScrollBar()->isVisible());
    EXPECT_EQ(plot->horizontalScrollBar()->maximum(), 0);
    // The selectors' row ends inside the picture, "C" last.
    const auto& hs = app::detail::moduleState().HOT_SPOTS;
    EXPECT_LT(program.toPixels(hs(2, 16), hs(4, 16)).x, width);
    EXPECT_EQ(program.plotImage().width(), width);
    program.saveFramePng("multifit_plot_fits_its_width");

    QMdiSubWindow* list = program.frame().subWindowOf(platform::kMultiFitUnit);
    ASSERT_NE(list, nullptr);
    list->close();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    ASSERT_FALSE(platform::isWindowUnitOpen(platform::kMultiFitUnit));
    EXPECT_EQ(platform::getWindowConfig(platform::kPlotUnit).numxpixels, ownWidth);
    // Drawn anew at that width: the strip the list had left holds the
    // table (white, with its black lines and texts), not the empty canvas.
    const QImage picture = program.plotImage();
    ASSERT_EQ(picture.width(), ownWidth);
    int white = 0, black = 0;
    for (int x = width + 2; x < ownWidth - 20; ++x)
        for (int y = 0; y < 200; ++y) {
            const QRgb p = picture.pixel(x, y) & 0xFFFFFF;
            white += p == 0xFFFFFF;
            black += p == 0;
        }
    EXPECT_GT(white, 100);
    EXPECT_GT(black, 100);
    EXPECT_TRUE(program.messages().empty());
    program.saveFramePng("multifit_closed_plot_own_width");
}

// The plot drawn again at its own width when the list closes is only a
// redraw: the report of a "Fit All" run just made stays as it was.
TEST_F(MultiFitOnALaptop, ClosingTheListAfterFitAllKeepsItsReport) {
    writeSpectrum(data / "run01.qbl", 0.3, 3.0);
    writeSpectrum(data / "run02.qbl", 0.5);
    const int ownWidth = platform::getWindowConfig(platform::kPlotUnit).numxpixels;
    open(data / "run01.qbl");
    click({1, 1});  // Fit All
    ASSERT_EQ(platform::statusText(platform::kStatusMouseWait), "Fit All finished: 2 of 2 files fitted.");
    const std::string report = test_support::fileBytes(data / "Fit_Report.htm");
    ASSERT_NE(report.find("run02.qbl"), std::string::npos);

    QMdiSubWindow* list = program.frame().subWindowOf(platform::kMultiFitUnit);
    ASSERT_NE(list, nullptr);
    list->close();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    ASSERT_FALSE(platform::isWindowUnitOpen(platform::kMultiFitUnit));
    EXPECT_EQ(platform::getWindowConfig(platform::kPlotUnit).numxpixels, ownWidth);
    EXPECT_EQ(test_support::fileBytes(data / "Fit_Report.htm"), report);
    EXPECT_TRUE(program.messages().empty());
}

// ---------------------------------------------------------------- keys

// The pixels of the dotted frame that marks the cell the keys stand on:
// along its top row (a file's name from the cell's top, a button's inside
// its border), every other pixel in the mark's colour (black, white on a
// highlighted name).
bool marked(GridCell c) {
    const QImage canvas = platform::qt::unitImage(platform::kMultiFitUnit);
    const auto& b = app::detail::moduleState().MULTIFIT_GRID->GRID_BOX;
    const int y = b(2, c.column, c.row) + (c.row == 1 ? 1 : 0);
    int changes = 0;
    for (int x = b(1, c.column, c.row) + 1; x <= b(3, c.column, c.row); ++x)
        if (canvas.pixel(x, y) != canvas.pixel(x - 1, y)) ++changes;
    return changes >= 8;
}

// A key as the user presses it, where the keyboard is.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
    QApplication::processEvents();
}

// The list by keyboard: the arrows move a marked current file, Enter plots
// it as its click does, Tab reaches "Fit All", "MultiPlot" and "Refresh",
// and Enter presses them; after a click the keys go on from the file
// clicked.
TEST_F(MultiFitOnALaptop, TheListWorksByKeyboard) {
    const double means[] = {0.2, 0.4, 0.7, 1.2, 2.5};
    for (int i = 1; i <= 5; ++i) writeSpectrum(data / (runName(i) + ".qbl"), means[i - 1]);
    open(data / "run01.qbl");
    QScrollArea* list = scrollOf(platform::kMultiFitUnit);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), list);  // the keyboard is the list's on opening
    EXPECT_TRUE(marked({1, 3}));                   // on the file read

    auto mean = [] { return core::FIT_RESULTS.FIT_PARAMS(2, 1, 1); };
    press(Qt::Key_Down);
    EXPECT_TRUE(marked({1, 4}));
    EXPECT_FALSE(marked({1, 3}));
    EXPECT_NEAR(mean(), 0.2, 0.01);  // moving plots nothing
    press(Qt::Key_Return);
    EXPECT_NEAR(mean(), 0.4, 0.01);
    EXPECT_EQ(QApplication::focusWidget(), list);  // the keyboard stays
    press(Qt::Key_End);
    press(Qt::Key_Up);
    press(Qt::Key_Enter);
    EXPECT_NEAR(mean(), 1.2, 0.02);
    press(Qt::Key_Home);
    EXPECT_TRUE(marked({1, 3}));
    program.saveUnitPng(platform::kMultiFitUnit, "multifit_keys_first_file");

    // Tab: "Fit All", then "MultiPlot"; Enter switches MultiPlot on, and
    // Shift+Tab twice back to the file list, where Enter adds to the list.
    press(Qt::Key_Tab);
    EXPECT_TRUE(marked({1, 1}));
    EXPECT_FALSE(marked({1, 3}));
    press(Qt::Key_Tab);
    EXPECT_TRUE(marked({2, 1}));
    press(Qt::Key_Return);
    EXPECT_EQ(core::MULTIPLOT_LIST.MULTIPLOT_MODE, 1);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(marked({1, 3}));  // the file the keys last stood on
    press(Qt::Key_Space);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_EQ(core::MULTIPLOT_LIST.MULTIPLOT_COUNT, 2);
    EXPECT_EQ(core::MULTIPLOT_LIST.MULTIPLOT_FILE(1), "run01");
    EXPECT_EQ(core::MULTIPLOT_LIST.MULTIPLOT_FILE(2), "run03");
    // "Refresh", three Tabs on: the list plotted again, the last file last.
    press(Qt::Key_Tab);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    EXPECT_TRUE(marked({3, 1}));
    program.clearDrawing();
    press(Qt::Key_Return);
    bool replotted = false;
    for (const std::string& l : program.drawingLines()) replotted = replotted || l.find("run01") != std::string::npos;
    EXPECT_TRUE(replotted);
    EXPECT_NEAR(mean(), 0.7, 0.01);
    program.saveUnitPng(platform::kMultiFitUnit, "multifit_keys_refresh");

    // "Fit All" by Tab and Enter.
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    EXPECT_TRUE(marked({1, 1}));
    press(Qt::Key_Return);
    EXPECT_EQ(platform::statusText(platform::kStatusMouseWait), "Fit All finished: 5 of 5 files fitted.");
    EXPECT_EQ(core::MULTIPLOT_LIST.MULTIPLOT_MODE, 0);

    // A click, then the keys from there.
    click({1, 5});
    EXPECT_TRUE(marked({1, 5}));
    EXPECT_EQ(QApplication::focusWidget(), list);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_NEAR(mean(), 1.2, 0.02);
    EXPECT_TRUE(program.messages().empty());
    program.saveFramePng("multifit_by_keyboard");
}

// A file beyond the part of the list shown is brought into view when the
// keys reach it.
TEST_F(MultiFitOnALaptop, TheKeysBringTheirFileIntoView) {
    for (int i = 1; i <= 60; ++i) writeSpectrum(data / (runName(i) + ".qbl"), 0.2 + 0.01 * i);
    open(data / "run01.qbl");
    QScrollArea* list = scrollOf(platform::kMultiFitUnit);
    ASSERT_NE(list, nullptr);
    QMdiSubWindow* window = program.frame().subWindowOf(platform::kMultiFitUnit);
    window->resize(window->width(), 300);  // shorter than the list of names
    QApplication::processEvents();
    press(Qt::Key_End);
    const GridCell last{1, 62};
    EXPECT_TRUE(marked(last));
    const auto& b = app::detail::moduleState().MULTIFIT_GRID->GRID_BOX;
    const QRect shown(list->horizontalScrollBar()->value(), list->verticalScrollBar()->value(),
                      list->viewport()->width(), list->viewport()->height());
    EXPECT_GT(list->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(shown.contains(QPoint(b(1, 1, 62), b(4, 1, 62) - 1)));
    press(Qt::Key_Return);
    EXPECT_NEAR(core::FIT_RESULTS.FIT_PARAMS(2, 1, 1), 0.8, 0.01);
    program.saveFramePng("multifit_keys_last_of_sixty");
}

}  // namespace
}  // namespace app
