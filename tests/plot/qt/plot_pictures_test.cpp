// Pictures drawn by the plotting library through the Qt graphics backend
// (offscreen) and saved under test_output/ for inspection: a page of label
// mark-up samples and a complete graph. The checks here are coarse (ink
// where the texts and series must be); the pictures are for the eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/api/graphics.h"
#include "platform/api/windows.h"
#include "platform/qt/qt_graphics.h"
#include "platform/qt/qt_platform.h"
#include "plot/defaults.h"
#include "plot/draw.h"
#include "plot/graph.h"
#include "plot/lowlevel.h"
#include "plot/module_state.h"

namespace plot {
namespace {

QApplication& app() {
    static int argc = 1;
    static char name[] = "plot_qt_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

class PlotPictures : public ::testing::Test {
protected:
    void SetUp() override {
        app();
        platform::resetWindows();
        platform::setGraphicsBackend(std::make_shared<platform::qt::QtGraphicsBackend>());
        platform::resetGraphics();
        platform::WindowConfig c;
        c.numxpixels = 1280;
        c.numypixels = 1024;
        platform::setWindowConfig(platform::kPlotUnit, c);
        platform::focusWindowUnit(platform::kPlotUnit);
        platform::setBackgroundColor({255, 255, 255});
        resetPlotModuleState();
    }
    void TearDown() override {
        platform::setGraphicsBackend(nullptr);
        platform::resetWindows();
        resetPlotModuleState();
    }
    static QImage save(const char* name) {
        QImage img = platform::qt::unitImage(platform::kPlotUnit);
        QDir().mkpath(QUIBLEN_BINARY_DIR "/test_output");
        EXPECT_TRUE(img.save(QString(QUIBLEN_BINARY_DIR "/test_output/") + name));
        return img;
    }
    // Pixels of a palette colour inside a rectangle of window units.
    static int ink(const QImage& img, int color, double x1, double y1, double x2, double y2) {
        const QRgb want = platform::paletteColor(color).argb();
        int n = 0;
        for (int y = int(y1 / 7.8125); y <= int(y2 / 7.8125) && y < img.height(); ++y)
            for (int x = int(x1 / 8); x <= int(x2 / 8) && x < img.width(); ++x)
                if (img.pixel(x, y) == want) ++n;
        return n;
    }
    static GRAPH_SETTINGS whiteGraph(std::int32_t type) {
        GRAPH_SETTINGS g;
        GETGRAPHDEFAULTS(type, g);
        g.screenRight = 1279;
        g.screenBottom = 1023;
        g.backgroundColor = 15;
        g.titleColor = 0;
        g.axisColor = 0;
        g.setWindowSize = textio::kFalse;
        return g;
    }
};

TEST_F(PlotPictures, MarkupSamples) {
    GRAPH_SETTINGS g = whiteGraph(4);
    ASSERT_TRUE(SCIGRAPHICSMODE(g));
    platform::rectangle(platform::Shape::Border, 0, 0, kWindowWidth, kWindowHeight);
    const float xs = 8.0f, ys = 7.8125f;
    const char* samples[] = {
        "Geometric standard deviation <sigma><sub>g</sub> = 1.85",
        "Mean diameter <i>d</i><overbar><sub>p</sub><sup>2</sup> and <i>d</i><overdot>, <i>x</i><overcaret>",
        "<integral><sub><sub>0<//sub><sup>D</sup> n(<i>D</i>) d<i>D</i> = N<sub>tot</sub>",
        "<b>bold</b>, <i>italic</i>, <u>underlined</u> and <b><i>both</i></b>",
        "<chi><sup>2</sup> Parameters: <alpha> <beta> <gamma> <delta> <epsilon> <lambda> <mu> <pi> <rho> <tau> <omega>",
        "<Delta> <Gamma> <Lambda> <Sigma> <Omega> <Phi> <Psi> <Theta> <Xi> <Pi>",
        ("<plusMinus> <times> <approx> <notequal> <infinity> <partial> <degree> <rightarrow> <leftarrow> <uparrow> "
         "<downarrow>"),
        "dN/dlogD<sub>p</sub> (cm<sup>-3</sup>), size in <mu>m, <rho><sub>p</sub> = 1.5 g/cm<sup>3</sup>",
        "Hostile: <unknown>gone, </sub>closed at base, x<sub>2</sup></sup>, unterminated <b",
    };
    double y = 300;
    for (int kind : {2, 4}) {
        for (const char* s : samples) {
            SCISETFONT(kind, 0, 0);
            platform::setColor(kind == 2 ? 0 : 1);
            double xa = 0, ya = 0, w = 0;
            SCIENDCENTER(xs, ys, 400, false, y, y + 330, xa, ya, true, s, w);
            y += 370;
        }
        y += 150;
    }
    // Custom font, centred and turned texts.
    SCISETFONT(11, 1, 24);
    platform::setColor(12);
    SCICENTER(xs, ys, 0, 10240, y, y + 400, "Custom Arial 24: <sigma><sub>g</sub> and m<sup>2</sup>");
    SCISETFONT(4, 0, 0);
    platform::setColor(9);
    SCIROTCENTER(xs, ys, 9400, 10000, 500, 7500, "Turned: dN/dlogD<sub>p</sub> (cm<sup>-3</sup>)");
    const QImage img = save("plot_markup_samples.png");
    EXPECT_GT(ink(img, 0, 400, 300, 9000, 3600), 2000);
    EXPECT_GT(ink(img, 12, 0, 7000, 10240, 8000), 300);
    EXPECT_GT(ink(img, 9, 9400, 500, 10000, 7500), 300);
}

// A named character stands in the size of its text and on its base line:
// "x<sigma>x" in the table's and the text box's Courier New, the bottom of
// the sigma's ink on the bottom row of the x's (neither has a descender),
// its top no higher than a capital's.
TEST_F(PlotPictures, NamedCharactersStandOnTheBaseLineOfTheirText) {
    GRAPH_SETTINGS g = whiteGraph(4);
    ASSERT_TRUE(SCIGRAPHICSMODE(g));
    const float xs = 8.0f, ys = 7.8125f;
    for (int kind : {2, 3, 10}) {
        SCOPED_TRACE("font kind " + std::to_string(kind));
        platform::setColor(15);
        platform::rectangle(platform::Shape::FillInterior, 0, 0, kWindowWidth, kWindowHeight);
        SCISETFONT(kind, 0, 0);
        const int wx = platform::textExtent("x"), cell = SCIGETTEXTHEIGHT();
        platform::setFont(symbolOptionText(cell));
        const int ws = platform::textExtent("s");
        SCISETFONT(kind, 0, 0);
        platform::setColor(0);
        double xa = 0, ya = 0, w = 0;
        SCIENDCENTER(xs, ys, 800, false, 800, 800, xa, ya, true, "x<sigma>x", w);
        SCIENDCENTER(xs, ys, 2400, false, 800, 800, xa, ya, true, "H", w);
        const QImage img = platform::qt::unitImage(platform::kPlotUnit);
        // Top and bottom rows of ink in a band of columns.
        auto rows = [&](int x1, int x2) {
            int top = img.height(), bottom = -1;
            for (int y = 0; y < 200; ++y)
                for (int x = x1; x < x2; ++x)
                    if (img.pixel(x, y) == platform::paletteColor(0).argb()) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            return std::pair{top, bottom};
        };
        const auto [xTop, xBottom] = rows(100, 100 + wx);
        const auto [sTop, sBottom] = rows(100 + wx, 100 + wx + ws);
        const auto [hTop, hBottom] = rows(300, 300 + wx);
        ASSERT_GE(xBottom, 0);
        ASSERT_GE(sBottom, 0);
        EXPECT_NEAR(sBottom, xBottom, 1);
        EXPECT_GE(sTop, hTop);
        EXPECT_EQ(hBottom, xBottom);
    }
    save("plot_named_character_base_line.png");
}

TEST_F(PlotPictures, CompleteGraph) {
    // Defaults of the (x, y, error) data on an error-bar graph; the graph
    // type changes for each way the data are drawn.
    GRAPH_SETTINGS g = whiteGraph(5);
    g.title = "Particle size distribution <sigma><sub>g</sub> = 1.6";
    // Classified data: 12 intervals from 0.2 to 200 (x, y, error).
    std::vector<float> bars;
    const int n = 13;
    for (int i = 0; i < n; ++i) {
        const double d = 0.2 * std::pow(10.0, 3.0 * i / (n - 1));
        const double v = 3000 * std::exp(-std::pow(std::log(d / 8.0), 2) / (2 * std::pow(std::log(2.2), 2)));
        bars.insert(bars.end(), {float(d), float(i == 3 ? -v : v), float(0.12 * v + 40)});
    }
    DATA_SETTINGS barSeries, curve;
    ASSERT_EQ(GETDATADEFAULTS(g, n, bars, barSeries), kDone);
    std::vector<float> line;
    for (int i = 0; i <= 100; ++i) {
        const double d = 0.1 * std::pow(10.0, 4.0 * i / 100);
        line.insert(
            line.end(),
            {float(d), float(3000 * std::exp(-std::pow(std::log(d / 8.0), 2) / (2 * std::pow(std::log(2.2), 2))))});
    }
    g.graphType = kXYMarkers;
    ASSERT_EQ(GETDATADEFAULTS(g, 101, line, curve), kDone);
    AXIS_SETTINGS x, y;
    ASSERT_EQ(GETAXISDEFAULTS(g, barSeries, kAxisX, kLog10, x), kDone);
    barSeries.yMin = 0;
    ASSERT_EQ(GETAXISDEFAULTS(g, barSeries, kAxisY, kLinear, y), kDone);
    x.caption = "Particle diameter <i>D</i><sub>p</sub> (<mu>m)";
    y.caption = "dN/dlog<i>D</i><sub>p</sub> (cm<sup>-3</sup>)";
    x.tickStyle = y.tickStyle = kTicksInside;
    x.gridStyle = y.gridStyle = kGridMajor;
    x.gridColor = y.gridColor = 7;
    x.labelFontKind = y.labelFontKind = 3;
    y.axisColor = 0;
    y.majorTickColor = 0;
    y.minorTickColor = 8;
    x.majorTickColor = 0;
    x.minorTickColor = 8;
    x.captionColor = y.captionColor = 0;
    const AXIS_SETTINGS axes[2] = {x, y};
    ASSERT_EQ(PLOTGRAPH(g, 2, axes, 3, 1.0), kDone);

    // Bars, hatched, with the negative interval solid in colour 4.
    g.graphType = kLabelBars;
    barSeries.fillKind = 3;
    barSeries.fillColor = 9;
    barSeries.markerKind = 0;
    EXPECT_EQ(PLOTDATA(g, bars, barSeries, x, y), kDone);
    // Markers with error bars at the interval edges.
    g.graphType = kXYErrors;
    DATA_SETTINGS markers = barSeries;
    markers.markerKind = 10;
    markers.markerColor = 0;
    markers.errorBarStyle = 1;
    markers.errorBarColor = 8;
    EXPECT_EQ(PLOTDATA(g, bars, markers, x, y), kDone);
    // A thick curve.
    g.graphType = kLabelLines;
    curve.lineKind = 6;
    curve.lineColor = 12;
    curve.markerKind = 0;
    EXPECT_EQ(PLOTDATA(g, line, curve, x, y), kDone);
    const QImage img = save("plot_complete_graph.png");
    EXPECT_GT(ink(img, 12, 1600, 800, 8640, 6032), 500);  // the curve
    EXPECT_GT(ink(img, 9, 1600, 800, 8640, 6032), 500);   // hatched bars
    EXPECT_GT(ink(img, 4, 1600, 800, 8640, 6032), 100);   // the negative bar
    EXPECT_GT(ink(img, 0, 0, 6032, 10240, 8000), 500);    // labels and caption
}

}  // namespace
}  // namespace plot
