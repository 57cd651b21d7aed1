// The plot composition on the recording graphics backend: a plot window of
// 1280 x 1000 pixels, 8 window units per pixel both ways.
#include "app/plotdist.h"
#include "app/module_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/krvplot.h"
#include "app/plot_annotations.h"
#include "tests/app/plot_fixture.h"

namespace app::test {
namespace {

using core::DATASET_INFO;
app::PLOT_PASS_t& PLOT_PASS = app::detail::moduleState().PLOT_PASS;
using core::PLOT_SETTINGS;

class PlotdistTest : public PlotPassTest {
protected:
    // Set 1 as the pass hands it on: points (x, y) of the given display
    // type, all in the fit with the amounts y, no modes.
    void points(int type, const std::vector<std::pair<double, double>>& xy) {
        DATASET_INFO.DATA_TYPE_DISP(1) = type;
        const int n = int(xy.size()) - (type == core::DATA_CLASSIFIED ? 1 : 0);
        test_support::placeComponentSet(1, n);
        DATASET_INFO.N_CONV(1) = n;
        for (int j = 1; j <= int(xy.size()); ++j) {
            PLOT_PASS.PLOT_POINTS(1, j) = xy[std::size_t(j - 1)].first;
            PLOT_PASS.PLOT_POINTS(2, j) = xy[std::size_t(j - 1)].second;
            PLOT_PASS.PLOT_POINTS(3, j) = 0.0;
            if (j <= n) core::DATASET_POINTS.FIT_DATA(j) = static_cast<core::Real>(xy[std::size_t(j - 1)].second);
        }
        for (int m = 1; m <= 6; ++m) PLOT_PASS.PLOT_PARAMS(m, 1) = 1e-30;
    }
    void draw() { KRVPLOT(drawingOfSet(1, PassForms::now())); }

    // Texts drawn whose text is one of the given, with the x of their
    // middle (the recording backend's characters are h / 2 pixels wide).
    std::vector<std::pair<std::string, double>> labels(const std::vector<std::string>& wanted) const {
        std::vector<std::pair<std::string, double>> out;
        for (const auto* c : calls("text")) {
            if (std::find(wanted.begin(), wanted.end(), c->text) == wanted.end()) continue;
            const double charWidth = 8.0 * fontHeight(c->font) / 2.0;
            out.push_back({c->text, c->args[0] + charWidth * double(c->text.size()) / 2.0});
        }
        return out;
    }
    static double fontHeight(const std::string& font) {
        const auto h = font.find('h');
        return h == std::string::npos ? 16.0 : std::stod(font.substr(h + 1));
    }
    std::array<double, 4> spot(int entry) const {
        return {app::detail::moduleState().HOT_SPOTS(1, entry), app::detail::moduleState().HOT_SPOTS(2, entry),
                app::detail::moduleState().HOT_SPOTS(3, entry), app::detail::moduleState().HOT_SPOTS(4, entry)};
    }
};

// Frequency data up to 250, curves off: plotted in hundreds, labelled in
// the data's own units; a log axis over 0.05 to 25 runs from 0.01 to 100.
TEST_F(PlotdistTest, AxisLabelsAndValueScale) {
    PLOT_SETTINGS.SHOW_FLAGS(2) = core::kFalse;
    PLOT_SETTINGS.SHOW_FLAGS(3) = core::kFalse;
    points(core::DATA_FREQUENCY, {{0.05, 10}, {0.2, 100}, {1.0, 250}, {5.0, 80}, {25.0, 5}});
    draw();
    EXPECT_DOUBLE_EQ(plotModule().SCALE_POWER, 100.0);
    std::vector<std::string> y;
    for (const auto& [text, at] : labels({"0", "50", "100", "150", "200", "250", "300"}))
        if (at < 1600) y.push_back(text);
    EXPECT_EQ(y, (std::vector<std::string>{"0", "50", "100", "150", "200", "250", "300"}));
    std::vector<std::pair<std::string, double>> x;
    for (const auto& label : labels({"0.01", "0.1", "1", "10", "100"}))
        if (label.second >= 1500 && label.second <= 8700) x.push_back(label);  // not the selectors
    ASSERT_EQ(x.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(x[std::size_t(i)].second, 1600.0 + 1760.0 * i, 8.0) << x[std::size_t(i)].first;
}

// Black and white: background 15, frame 0, bars outlined in 0; colour:
// background 0, frame 15. An interval left out of the fit in colour 4.
TEST_F(PlotdistTest, ColoursAndExcludedIntervals) {
    for (bool bw : {true, false}) {
        rec->clear();
        PLOT_SETTINGS.COLOR_PLOTS = textio::toLogical(bw);
        points(core::DATA_CLASSIFIED, {{0.1, 50}, {0.3, 200}, {1.0, 120}, {3.0, 30}, {10.0, 0}});
        core::DATASET_POINTS.FIT_INCLUDE(3) = core::kFalse;
        draw();
        core::DATASET_POINTS.FIT_INCLUDE(3) = core::kTrue;
        const auto background = calls("rect_v_fill");
        ASSERT_FALSE(background.empty());
        EXPECT_EQ(background[0]->color, bw ? 15 : 0);
        bool frame = false, excluded = false;
        for (const auto* c : calls("rect_border"))
            frame = frame || (c->args == std::vector<double>{1600, 800, 8640, 6032} && c->color == (bw ? 0 : 15));
        for (const auto* c : calls("rect_fill"))
            excluded = excluded || (c->color == 4 && std::abs(c->args[0] - 5120.0) < 1.0);  // the bar from 1 to 3
        EXPECT_TRUE(frame) << bw;
        EXPECT_TRUE(excluded) << bw;
    }
}

// Cumulative data: a 0 to 100 axis, fitting boundaries up to 90.
TEST_F(PlotdistTest, CumulativeDataInPerCent) {
    points(core::DATA_CUM_LESS, {{0.1, 0}, {0.3, 20}, {1.0, 70}, {3.0, 95}, {10.0, 100}});
    PLOT_PASS.PLOT_PARAMS(1, 1) = 100.0;
    PLOT_PASS.PLOT_PARAMS(1, 2) = 0.8;
    PLOT_PASS.PLOT_PARAMS(1, 3) = 2.0;
    core::FIT_RESULTS.MODE_RESULT(1, 1) = 2;
    const PassForms forms = PassForms::now();
    SetDrawing d = drawingOfSet(1, forms);
    d.fitBoundaries = {0.3, 3.0};
    KRVPLOT(d);
    EXPECT_EQ(plotModule().axes[1].low, 0.0);
    EXPECT_EQ(plotModule().axes[1].high, 100.0);
    const double top = 6032.0 - 0.9 * 5232.0;  // 90 on the axis
    int marks = 0;
    for (const auto* c : calls("line"))
        if (std::abs(c->args[1] - 6032.0) < 1.0 && std::abs(c->args[3] - top) < 1.0) ++marks;
    EXPECT_EQ(marks, 2 * 3);  // two thick lines of three strokes
}

// Two fitted lognormal modes with automatic modes: the table's lines and
// the hot spots over them; a frozen spread is marked.
TEST_F(PlotdistTest, ParameterTable) {
    points(core::DATA_CLASSIFIED, {{0.1, 50}, {0.3, 200}, {1.0, 120}, {3.0, 30}, {10.0, 0}});
    for (int m = 1; m <= 2; ++m) {
        core::FIT_RESULTS.MODE_RESULT(m, 1) = 2;
        PLOT_PASS.PLOT_PARAMS(m, 1) = 100.0 * m;
        PLOT_PASS.PLOT_PARAMS(m, 2) = 0.4 * m;
        PLOT_PASS.PLOT_PARAMS(m, 3) = 1.5;
    }
    PLOT_PASS.PLOT_PARAMS(1, 4) = 0.0123;
    core::FIT_RESULTS.N_MODES_FITTED(1) = 2;
    core::FIT_SETTINGS.FIT_MODE_FLAG(1) = 1;
    core::FIT_SETTINGS.FREEZE(3, 2, 1) = 1;
    core::CONDITIONING.USED_MERGE_RATIO(1) = 3;
    PLOT_SETTINGS.SHOW_FLAGS(2) = core::kTrue;
    draw();
    const double AY = 800;
    EXPECT_EQ(spot(5)[2], AY + 240);
    EXPECT_EQ(spot(5)[3], AY + 480);
    EXPECT_EQ(spot(4)[2], AY + 480);
    EXPECT_EQ(spot(4)[3], AY + 2280);
    EXPECT_EQ(spot(1)[2], AY + 1080);  // mode blocks, header to spread
    EXPECT_EQ(spot(1)[3], AY + 1560);
    EXPECT_EQ(spot(2)[2], AY + 1800);
    EXPECT_EQ(spot(9)[3], AY);  // the handle above the table
    const auto t = texts();
    auto shown = [&](const std::string& s) { return std::find(t.begin(), t.end(), s) != t.end(); };
    EXPECT_TRUE(shown("Merge ratio:3:1"));
    // (the label writer drops a line's leading blanks)
    EXPECT_TRUE(shown("Target  :0.0200"));
    EXPECT_TRUE(shown("From fit:0.0123"));
    EXPECT_TRUE(shown("Tot :200."));
    // The frozen spread of mode 2: ">" in place of the line's first blank.
    EXPECT_EQ(std::count(t.begin(), t.end(), ">"), 1);
    for (const char* s : {"1", "2", "3", "4", "C"}) EXPECT_TRUE(shown(s)) << s;
}

// The table's lines end inside its border and stand in cells that leave
// them and the bars over their letters apart, in the plot window of each start-up screen, also with its
// longest lines (a Rosin-Rammler mode, the criterion in exponent form);
// where the font kind for the window fits, it is the one drawn.
TEST_F(PlotdistTest, ParameterTableFitsItsBorder) {
    struct Case {
        int screenWidth, screenHeight, width, height;
        bool longLines;
        std::string keptFont;  // the font of the lines, when it is the window's kind
    };
    for (const Case& c : {Case{1024, 768, 814, 648, true, ""}, Case{1280, 1024, 980, 904, true, ""},
                          Case{1600, 1200, 1280, 1024, true, ""}, Case{1280, 1024, 980, 904, false, ""},
                          Case{1400, 1050, 1100, 975, false, "t'Courier New'h16w9"}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        app::detail::moduleState().SCREEN_METRICS.SCREEN_WIDTH = c.screenWidth;
        app::detail::moduleState().SCREEN_METRICS.SCREEN_HEIGHT = c.screenHeight;
        platform::WindowConfig w;
        w.numxpixels = c.width;
        w.numypixels = c.height;
        platform::setWindowConfig(platform::kPlotUnit, w);
        points(core::DATA_CLASSIFIED, {{0.1, 50}, {0.3, 200}, {1.0, 120}, {3.0, 30}, {10.0, 0}});
        for (int m = 1; m <= 2; ++m) {
            core::FIT_RESULTS.MODE_RESULT(m, 1) = c.longLines && m == 2 ? core::FUNCTION_ROSIN_RAMMLER : 2;
            PLOT_PASS.PLOT_PARAMS(m, 1) = 1234.5;
            PLOT_PASS.PLOT_PARAMS(m, 2) = 0.4 * m;
            PLOT_PASS.PLOT_PARAMS(m, 3) = 1.5;
        }
        PLOT_PASS.PLOT_PARAMS(1, 4) = c.longLines ? 2.04e-9 : 0.0164;
        core::FIT_RESULTS.N_MODES_FITTED(1) = 2;
        rec->clear();
        draw();

        const double xscale = 10240.0 / c.width, yscale = 8000.0 / c.height;
        int lines = 0;
        for (const auto* t : calls("text")) {
            if (t->args[0] < 8640.0 + 50.0 || t->args[1] < 800.0 + 150.0) continue;  // not in the table
            // Character cells of the recording backend: the option string's
            // height, and its width or half the height.
            const auto at = [&](char key) {
                const auto p = t->font.find(key, t->font.find('\'', t->font.find('\'') + 1));
                return p == std::string::npos ? 0.0 : std::stod(t->font.substr(p + 1));
            };
            const double h = at('h');
            const double cw = at('w') > 0 ? at('w') : std::floor(h / 2.0);
            EXPECT_LE(t->args[0] + double(t->text.size()) * cw * xscale, 8640.0 + 1500.0) << t->text;
            if (t->font.find("Symbol") != std::string::npos) continue;  // Greek letters keep their own size
            // The bar over a mean's "D", raised 0.85 of the cell from just
            // below the base line, a pixel clear of the line above.
            EXPECT_LE(h * yscale, (120.0 - yscale) / 0.85) << t->text << " " << t->font;
            if (t->text == "Func:Lognormal") {
                ++lines;
                if (!c.keptFont.empty()) {
                    EXPECT_NE(t->font.find(c.keptFont), std::string::npos) << t->font;
                }
            }
        }
        EXPECT_GE(lines, 1);
    }
}

// A text box of two lines: its box reaches one line step below the second
// line's middle and at least 20 pixels past 1000 units right of its anchor.
TEST_F(PlotdistTest, TextBoxOfTwoLines) {
    points(core::DATA_CLASSIFIED, {{0.1, 50}, {0.3, 200}, {1.0, 120}});
    core::APP_STATE.TEXT_BOX_DEFAULTS_LOADED = core::kTrue;
    core::DATASET_TEXT.TEXT_BOX = "First line{\\n}Second";
    draw();
    const double step = 1.6 * 10.0 * 8.0;  // "A" of a 20-pixel font, 10 pixels wide
    const double secondLine = 800.0 + 20.0 * 8.0 + step;
    EXPECT_EQ(spot(10), (std::array<double, 4>{1600.0, 1600.0 + 1000.0 + 160.0, 800.0, secondLine + step}));
    EXPECT_EQ(spot(11), (std::array<double, 4>{1600.0, 2760.0, 700.0, 800.0}));
    const auto t = texts();
    EXPECT_NE(std::find(t.begin(), t.end(), "Second"), t.end());
    // Hidden: not drawn, its place still takes clicks.
    rec->clear();
    PLOT_SETTINGS.SHOW_FLAGS(5) = core::kFalse;
    draw();
    EXPECT_EQ(spot(10), (std::array<double, 4>{1600.0, 2600.0, 600.0, 800.0}));
    const auto hidden = texts();
    EXPECT_EQ(std::find(hidden.begin(), hidden.end(), "Second"), hidden.end());
}

// No plot window: nothing is drawn and the user is told; the program goes on.
TEST_F(PlotdistTest, NoWindowNoDrawing) {
    points(core::DATA_CLASSIFIED, {{0.1, 50}, {0.3, 200}, {1.0, 120}});
    platform::closeWindowUnit(platform::kPlotUnit);
    rec->clear();
    draw();
    EXPECT_TRUE(calls("line").empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Window Not Open");
}

}  // namespace
}  // namespace app::test
