// The multi-fit window on a laptop screen of 1366 x 768 with a desktop
// panel, as a user meets it: a multi-plot of 15 files keeps every legend
// box inside the plot, in the window and in the saved bitmap. Pictures in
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

#include "app/multifit_grid.h"
#include "app/plotdist.h"
#include "core/state.h"
#include "files/data_file.h"
#include "platform/api/graphics.h"
#include "platform/api/windows.h"
#include "platform/qt/frame_window.h"
#include "platform/qt/qt_platform.h"
#include "plot/mapping.h"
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
        const auto& b = core::MULTIFIT_GRID.GRID_BOX;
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

}  // namespace
}  // namespace app
