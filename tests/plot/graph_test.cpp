// The graph frame and axes on the recording backend with a reference plot
// window of 1280 x 1024 pixels (8 window units per pixel across, 7.8125
// down).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "plot/defaults.h"
#include "plot/graph.h"
#include "plot_fixture.h"
#include "support/scoped_locale.h"

namespace plot {
namespace {

class GraphTest : public test::PlotWindowTest {
protected:
    void SetUp() override {
        PlotWindowTest::SetUp();
        GETGRAPHDEFAULTS(4, graph);
        graph.screenRight = 1279;
        graph.screenBottom = 1023;
        graph.setWindowSize = textio::kFalse;
        x = axis(kAxisX, kBottom, kLinear, 0, 10, 2);
        y = axis(kAxisY, kLeft, kLinear, 0, 5000, 1000);
    }
    static AXIS_SETTINGS axis(std::int32_t type, std::int32_t position, std::int32_t function, double lo, double hi,
                              double step) {
        AXIS_SETTINGS a;
        a.caption = type == kAxisX ? "Size" : "Frequency";
        a.captionFontKind = 2;
        a.labelFontKind = 7;
        a.axisType = type;
        a.position = position;
        a.function = function;
        a.low = lo;
        a.high = hi;
        a.step = step;
        a.minorIntervals = function == kLinear ? 5 : 9;
        a.tickStyle = kTicksInside;
        a.axisColor = a.majorTickColor = a.gridColor = 15;
        a.minorTickColor = 7;
        a.gridStyle = kNoGrid;
        a.gridLineKind = 5;
        a.captionColor = 14;
        return a;
    }
    std::int32_t plot(double labelScale = 1.0) {
        const AXIS_SETTINGS axes[2] = {x, y};
        return PLOTGRAPH(graph, 2, axes, 1, labelScale);
    }
    // Texts drawn in the label font (kind 7, Small Fonts), with the x of
    // their middle and the y of their top.
    struct Label {
        std::string text;
        double xMid, y;
    };
    std::vector<Label> labels() const {
        std::vector<Label> out;
        for (const auto& c : rec->calls) {
            if (c.op != "text" || c.font.find("Small Fonts") == std::string::npos) continue;
            out.push_back({c.text, c.args[0] + c.text.size() * 5 * 8 / 2.0, c.args[1]});
        }
        return out;
    }
    std::vector<std::string> labelTexts() const {
        std::vector<std::string> out;
        for (const auto& l : labels()) out.push_back(l.text);
        return out;
    }
    // Vertical strokes (first of each thick line) between the given y values.
    std::vector<double> tickXs(double y1, double y2) const {
        std::vector<double> out;
        for (const auto& c : rec->calls) {
            if (c.op != "line") continue;
            const auto& a = c.args;
            if (a[0] == a[2] && a[1] == y1 && a[3] == y2) out.push_back(a[0]);
        }
        return out;
    }
    // x of the full-height dotted lines in a colour.
    std::vector<double> dottedVerticals(int color) const {
        std::vector<double> out;
        for (const auto& c : rec->calls)
            if (c.op == "line" && c.lineStyle == 0xAAAA && c.color == color && c.args[0] == c.args[2] &&
                c.args[1] == 800 && c.args[3] == 6032)
                out.push_back(c.args[0]);
        return out;
    }
    std::vector<double> zeroLines() const { return dottedVerticals(15); }
    std::vector<double> gridLines() const { return dottedVerticals(9); }
    GRAPH_SETTINGS graph;
    AXIS_SETTINGS x, y;
};

TEST_F(GraphTest, LogarithmicXAxisTicksAndLabels) {
    x = axis(kAxisX, kBottom, kLog10, 0.01, 1000, 1);
    ASSERT_EQ(plot(), kDone);
    std::vector<Label> xl;
    for (const auto& l : labels())
        if (l.y > 6032) xl.push_back(l);
    ASSERT_EQ(xl.size(), 6u);
    const char* want[] = {"0.01", "0.1", "1", "10", "100", "1000"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(xl[i].text, want[i]);
        EXPECT_NEAR(xl[i].xMid, 1600 + i * 7040 / 5.0, 1e-6) << want[i];
    }
    // 45 intervals: 46 ticks, inside, major 240 and minor 80 long.
    const auto major = tickXs(6032 - 240, 6032);
    const auto minor = tickXs(6032 - 80, 6032);
    EXPECT_EQ(major.size(), 6u * 3);
    EXPECT_EQ(minor.size(), 40u * 3);
    // The first minor tick stands at 0.02.
    EXPECT_NEAR(minor[0], 1600 + (std::log10(0.02) + 2) / 5 * 7040, 1e-6);
}

// In the axis' own number format the decimals are a minimum: a decade
// label that would read like a neighbour's, or as zero, gets more; the
// others keep the axis' decimals. Scientific labels never read alike.
TEST_F(GraphTest, DecadeLabelsInTheAxisFormatNeverReadAlike) {
    struct Case {
        std::int32_t function;
        double low, high;
        std::int32_t mode, decimals;
        double labelScale;
        std::vector<std::string> want;  // y labels, lowest first
    } const cases[] = {
        {kLog10, 0.001, 10, 1, 1, 1.0, {"0.001", "0.01", "0.1", "1.0", "10.0"}},
        {kLog10,
         1e-6,
         100,
         1,
         0,
         1.0,
         {"0.000001", "0.00001", "0.0001", "0.001", "0.01", "0.1", "1.", "10.0", "100.0"}},
        // Trailing zeros are dropped ("10." would read as "1.", like 1).
        {kLog10, 0.01, 100, 1, 3, 1.0, {"0.01", "0.1", "1.0", "10.0", "100.0"}},
        // The values shown are the scaled ones.
        {kLog10, 0.01, 10, 1, 1, 1e-3, {"0.00001", "0.0001", "0.001", "0.01"}},
        {kLog10, 0.001, 10, 2, 0, 1.0, {"1.E-03", "1.E-02", "1.E-01", "1.E+00", "1.E+01"}},
        // A linear axis keeps the decimals whatever its labels read.
        {kLinear, 0, 0.04, 1, 1, 1.0, {"0.0", "0.0", "0.0", "0.0", "0.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want.front() + " .. " + c.want.back());
        rec->calls.clear();
        y = axis(kAxisY, kLeft, c.function, c.low, c.high, c.function == kLinear ? 0.01 : 1);
        y.labelNumberMode = c.mode;
        y.decimals = c.decimals;
        ASSERT_EQ(plot(c.labelScale), kDone);
        std::vector<std::string> yl;
        for (const auto& l : labels())
            if (l.y < 6032 + 100 && l.xMid < 1600) yl.push_back(l.text);
        EXPECT_EQ(yl, c.want);
    }
}

TEST_F(GraphTest, LinearYAxisLabelsWithLabelScale) {
    ASSERT_EQ(plot(2.0), kDone);
    std::vector<std::string> yl;
    std::vector<double> ys;
    for (const auto& l : labels())
        if (l.xMid < 1600) {
            yl.push_back(l.text);
            ys.push_back(l.y);
        }
    EXPECT_EQ(yl, (std::vector<std::string>{"0", "2000", "4000", "6000", "8000", "10000"}));
    // Centred on the tick: top = tick y - half the 11 px height.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(ys[i], 6032 - i * 5232 / 5.0 - 11 * 7.8125 / 2, 1e-3);

    rec->clear();
    GETGRAPHDEFAULTS(4, graph);
    graph.screenRight = 1279;
    graph.screenBottom = 1023;
    ASSERT_EQ(plot(3.0), kDone);
    std::vector<std::string> y3;
    for (const auto& l : labels())
        if (l.xMid < 1600) y3.push_back(l.text);
    ASSERT_EQ(y3.size(), 6u);
    // The largest labels pass 10000 and need the exponent form: every
    // label of the axis takes it, but for zero.
    EXPECT_EQ(y3[3], "9.0E3");
    for (const std::string& label : y3) {
        if (label == "0") continue;
        EXPECT_NE(label.find('E'), std::string::npos) << label;
    }
}

// In the automatic number form a tick label shows the tick's value: a whole
// value as a whole number, any other with the decimals it needs, as many
// for every such label of the axis. On both axes, for whole and half steps
// from below 0.001 to 10000, linear and logarithmic, scaled or not.
TEST_F(GraphTest, TickLabelsShowTheTicksValues) {
    const test_support::ClassicNumbers classic;  // the labels are read back with stod
    struct Case {
        std::int32_t function;
        double low, high, step;
        double labelScale;  // of a y axis
    } const cases[] = {
        {kLinear, 0, 20, 2.5, 1.0},
        {kLinear, 0, 0.2, 0.025, 100.0},
        {kLinear, 0, 5, 0.5, 1.0},
        {kLinear, 1, 10, 1, 1.0},
        {kLinear, 0, 2, 0.25, 1.0},
        {kLinear, 0, 10000, 2500, 1.0},
        {kLinear, 0, 100, 12.5, 1.0},
        {kLinear, -5, 5, 2.5, 1.0},
        {kLinear, 5000, 10000, 500, 1.0},
        {kLog10, 1, 10000, 1, 1.0},
        {kLog10, 0.01, 100, 1, 1.0},
        {kLinear, 0, 7.5, 1.5, 1.0},
        // Steps finer than four decimals, and small decades.
        {kLinear, 0, 0.001, 0.00025, 1.0},
        {kLinear, 0, 0.002, 0.0005, 1.0},
        {kLog10, 0.001, 0.1, 1, 1.0},
        {kLog10, 0.0001, 0.1, 1, 1.0},
    };
    for (const Case& c : cases) {
        for (const bool yAxis : {false, true}) {
            SCOPED_TRACE(std::string(yAxis ? "y " : "x ") + std::to_string(c.low) + " .. " + std::to_string(c.high) +
                         " by " + std::to_string(c.step) + (c.function == kLog10 ? " log" : ""));
            rec->calls.clear();
            x = axis(kAxisX, kBottom, kLog10, 0.1, 1000, 1);
            y = axis(kAxisY, kLeft, kLinear, 0, 1, 0.5);
            AXIS_SETTINGS& a = yAxis ? y : x;
            a = axis(yAxis ? kAxisY : kAxisX, yAxis ? kLeft : kBottom, c.function, c.low, c.high, c.step);
            const double scale = yAxis ? c.labelScale : 1.0;
            ASSERT_EQ(plot(yAxis ? c.labelScale : 1.0), kDone);
            std::vector<std::string> shown;
            for (const auto& l : labels())
                if (yAxis ? l.xMid < 1600 : l.y > 6032) shown.push_back(l.text);
            std::vector<double> want;
            if (c.function == kLog10) {
                for (double p = std::log10(c.low); p <= std::log10(c.high) + 0.5; ++p) want.push_back(std::pow(10, p));
            } else {
                for (double v = c.low; v <= c.high + c.step / 2; v += c.step) want.push_back(v * scale);
            }
            ASSERT_EQ(shown.size(), want.size());
            std::size_t decimals = 0;
            for (std::size_t i = 0; i < shown.size(); ++i) {
                EXPECT_NEAR(std::stod(shown[i]), want[i], 1e-9 * std::max(1.0, std::abs(want[i]))) << shown[i];
                const auto dot = shown[i].find('.');
                if (want[i] == std::round(want[i])) {
                    EXPECT_EQ(dot, std::string::npos) << shown[i] << ": a whole value reads as a whole number";
                } else if (dot != std::string::npos && c.function == kLinear) {
                    // One count of decimals along a linear axis.
                    if (decimals == 0) decimals = shown[i].size() - dot - 1;
                    EXPECT_EQ(shown[i].size() - dot - 1, decimals) << shown[i];
                }
            }
        }
    }
}

// The first numbers of the two axes, at the origin's corner, keep at least
// a character's width apart (in the program's label font, 10 pixels wide,
// 20 high), across or down, whatever their lengths and the ticks' side.
TEST_F(GraphTest, CornerNumbersKeepACharactersWidthApart) {
    for (const std::int32_t ticks : {kTicksInside, kTicksOutside}) {
        SCOPED_TRACE(ticks);
        rec->calls.clear();
        x = axis(kAxisX, kBottom, kLog10, 10, 1e5, 1);
        y = axis(kAxisY, kLeft, kLog10, 1e-5, 1, 1);
        x.tickStyle = y.tickStyle = ticks;
        x.labelFontKind = y.labelFontKind = 2;
        ASSERT_EQ(plot(), kDone);
        // The numbers: texts that start with a digit, left x and top y.
        std::vector<Label> numbers;
        for (const auto& c : rec->calls)
            if (c.op == "text" && !c.text.empty() && c.text[0] >= '0' && c.text[0] <= '9')
                numbers.push_back({c.text, c.args[0], c.args[1]});
        const auto xFirst = std::find_if(numbers.begin(), numbers.end(), [](const Label& l) { return l.y > 6032; });
        const auto yFirst =
            std::find_if(numbers.begin(), numbers.end(), [](const Label& l) { return l.xMid < 1600 && l.y < 6032; });
        ASSERT_NE(xFirst, numbers.end());
        ASSERT_NE(yFirst, numbers.end());
        EXPECT_EQ(xFirst->text, "1.0E1");
        EXPECT_EQ(yFirst->text, "1.0E-5");
        const double yRight = yFirst->xMid + yFirst->text.size() * 10 * 8;
        const double yBottom = yFirst->y + 20 * 7.8125;
        const bool apart = xFirst->xMid - yRight >= 10 * 8 - 1e-6 || xFirst->y - yBottom >= 10 * 7.8125 - 1e-6;
        EXPECT_TRUE(apart) << "across " << xFirst->xMid - yRight << ", down " << xFirst->y - yBottom;
    }
}

TEST_F(GraphTest, TicksAndLabelLinesFollowTheTickStyle) {
    // The first major tick of the bottom axis, and the label line: 144
    // beyond inside ticks (and with no ticks), tick length + 144 beyond
    // outside and crossing ticks.
    struct Case {
        int style;
        std::vector<double> tick;  // empty: none
        double line;
    } cases[] = {{kTicksInside, {1600, 5792, 1600, 6032}, 6032 + 144},
                 {kTicksOutside, {1600, 6272, 1600, 6032}, 6032 + 384},
                 {kTicksCross, {1600, 5792, 1600, 6272}, 6032 + 384},
                 {kNoTicks, {}, 6032 + 144}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        rec->clear();
        GETGRAPHDEFAULTS(4, graph);
        graph.screenRight = 1279;
        graph.screenBottom = 1023;
        x.tickStyle = c.style;
        ASSERT_EQ(plot(), kDone);
        const auto l = labels();
        ASSERT_FALSE(l.empty());
        EXPECT_NEAR(l[0].y, c.line - 11 * 7.8125 / 2, 1e-3);  // centred on the line
        std::vector<double> first;
        for (const auto& call : rec->calls)
            // A vertical stroke at x 1600 near the bottom line that is not
            // the left frame line (which starts on it).
            if (call.op == "line" && call.args[0] == 1600 && call.args[2] == 1600 && call.args[1] != 6032 &&
                call.args[1] > 5000 && call.args[3] > 5000) {
                first = call.args;
                break;
            }
        EXPECT_EQ(first, c.tick);
    }
}

TEST_F(GraphTest, YCaptionBeyondTheLabels) {
    ASSERT_EQ(plot(), kDone);
    // Upright labels end at x 1536; the caption stands beyond the last
    // label ("5000", 4 characters of 5 px) by 384, its 20 px line centred there.
    const auto* caption = calls("text").back();
    EXPECT_EQ(caption->text, "Frequency");
    EXPECT_EQ(caption->directionY, 1);
    EXPECT_NEAR(caption->args[0], std::trunc(1536 - (160 + 384)) - 20 * 8 / 2.0, 1e-9);

    rec->clear();
    GETGRAPHDEFAULTS(4, graph);
    graph.screenRight = 1279;
    graph.screenBottom = 1023;
    y.rotateLabels = textio::kTrue;
    ASSERT_EQ(plot(), kDone);
    // Turned labels: their band of one character height ends at x 1536.
    std::size_t turned = 0;
    for (const auto* t : calls("text")) {
        if (t->directionY != 1 || t->font.find("Small Fonts") == std::string::npos) continue;
        ++turned;
        EXPECT_EQ(t->args[0], 1536 - 11 * 8);
    }
    EXPECT_EQ(turned, 6u);
    EXPECT_NEAR(calls("text").back()->args[0], 1536 - 352 - 20 * 8 / 2.0, 1e-9);
}

TEST_F(GraphTest, LogarithmicEndsRoundToTheNearestPower) {
    for (auto [low, first] : {std::pair{0.03, "0.01"}, std::pair{0.04, "0.1"}}) {
        rec->clear();
        GETGRAPHDEFAULTS(4, graph);
        graph.screenRight = 1279;
        graph.screenBottom = 1023;
        x = axis(kAxisX, kBottom, kLog10, low, 100, 1);
        ASSERT_EQ(plot(), kDone);
        EXPECT_EQ(labels()[0].text, first);
        EXPECT_NEAR(labels()[0].xMid, 1600, 1e-9);
    }
}

TEST_F(GraphTest, ZeroLineOnlyWhereZeroLiesOnTheAxis) {
    x = axis(kAxisX, kBottom, kLinear, -2, 8, 2);
    x.gridStyle = kGridMajorZero;
    x.gridColor = 9;
    ASSERT_EQ(plot(), kDone);
    // The zero line in the major tick colour, the grid in its own colour.
    EXPECT_EQ(zeroLines(), std::vector<double>{3008});
    EXPECT_EQ(gridLines(), (std::vector<double>{3008, 4416, 5824, 7232}));

    rec->clear();
    GETGRAPHDEFAULTS(4, graph);
    graph.screenRight = 1279;
    graph.screenBottom = 1023;
    x = axis(kAxisX, kBottom, kLinear, 1, 8, 1);
    x.gridStyle = kGridZero;
    ASSERT_EQ(plot(), kDone);
    EXPECT_TRUE(zeroLines().empty());
}

TEST_F(GraphTest, FrameClosesAndAxisChecksFail) {
    ASSERT_EQ(plot(), kDone);
    // Bottom, top, left and right frame lines, each three strokes.
    for (const auto& line : {std::array<double, 4>{1600, 6032, 8640, 6032},
                             {1600, 800, 8640, 800},
                             {1600, 6032, 1600, 800},
                             {8640, 800, 8640, 6032}}) {
        const std::vector<double> args(line.begin(), line.end());
        const bool found = std::any_of(rec->calls.begin(), rec->calls.end(), [&](const platform::GraphicsCall& c) {
            return c.op == "line" && c.args == args;
        });
        EXPECT_TRUE(found) << line[0] << "," << line[1] << "-" << line[2] << "," << line[3];
    }
    EXPECT_EQ(graph.graphDrawnCount, 1);
    EXPECT_EQ(graph.seriesAnnounced, 1);

    struct Bad {
        const char* what;
        AXIS_SETTINGS a, b;
        int count;
        int code;
    };
    AXIS_SETTINGS x2 = x;
    AXIS_SETTINGS yBottom = y;
    yBottom.position = kBottom;
    AXIS_SETTINGS zeroStep = y;
    zeroStep.step = 0;
    AXIS_SETTINGS flat = y;
    flat.high = flat.low;
    AXIS_SETTINGS logZero = axis(kAxisX, kBottom, kLog10, 0, 100, 1);
    AXIS_SETTINGS logFlat = axis(kAxisX, kBottom, kLog10, 2, 3, 1);
    AXIS_SETTINGS badFunction = x;
    badFunction.function = 9;
    AXIS_SETTINGS tinyStep = x;
    tinyStep.step = 1e-9;
    const Bad cases[] = {
        {"second X axis in position 1", x, x2, 2, kBadAxis},
        {"Y axis at the bottom", x, yBottom, 2, kBadAxis},
        {"step 0", x, zeroStep, 2, kBadAxis},
        {"high = low", x, flat, 2, kBadAxis},
        {"log axis through 0", logZero, y, 2, kBadAxis},
        {"log axis within one power", logFlat, y, 2, kBadAxis},
        {"unknown function", badFunction, y, 2, kBadAxis},
        {"ten billion ticks", tinyStep, y, 2, kBadAxis},
        {"one axis", x, y, 1, kBadAxis},
        {"no axis", x, y, 0, kBadCount},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        GRAPH_SETTINGS g = graph;
        const AXIS_SETTINGS axes[2] = {c.a, c.b};
        EXPECT_EQ(PLOTGRAPH(g, c.count, axes, 1, 1.0), c.code);
        EXPECT_EQ(g.graphDrawnCount, 1);  // not written back
    }
    GRAPH_SETTINGS g = graph;
    const AXIS_SETTINGS axes[2] = {x, y};
    EXPECT_EQ(PLOTGRAPH(g, 2, axes, 0, 1.0), kBadCount);
}

TEST_F(GraphTest, GraphicsAndFontFailures) {
    graph.screenRight = 1281;  // beyond the 1280-pixel window
    EXPECT_EQ(plot(), kNoGraphics);
    graph.screenRight = 1279;
    rec->refusedFaces = {"Courier New"};  // the title font, kind 2
    EXPECT_EQ(plot(), kBadFont);
    EXPECT_EQ(graph.graphDrawnCount, 0);
}

TEST_F(GraphTest, PolarGraph) {
    GETGRAPHDEFAULTS(6, graph);
    graph.screenRight = 1279;
    graph.screenBottom = 1023;
    AXIS_SETTINGS r = axis(kAxisR, kBottom, kLinear, 0, 5, 1);
    AXIS_SETTINGS t = axis(kAxisTheta, kRight, kLinear, 0, 360, 90);
    t.minorIntervals = 1;
    t.decimals = r.decimals = 1;
    r.gridStyle = kGridMajor;
    const AXIS_SETTINGS axes[2] = {t, r};
    ASSERT_EQ(PLOTGRAPH(graph, 2, axes, 1, 1.0), kDone);
    // Radius labels along the horizontal line, angle labels at four points.
    const auto l = labelTexts();
    EXPECT_EQ(std::count(l.begin(), l.end(), "0.0"), 2);  // radius 0 and angle 0
    EXPECT_EQ(std::count(l.begin(), l.end(), "5.0"), 1);
    // Angles count the other way round unless the direction flag is set:
    // 90 degrees stands at the top.
    const auto all = labels();
    const auto at90 = std::find_if(all.begin(), all.end(), [](const Label& a) { return a.text == "90.0"; });
    ASSERT_NE(at90, all.end());
    EXPECT_NEAR(at90->xMid, 5120, 1e-9);
    EXPECT_LT(at90->y, 800);
    // Grid circles at radii 1 to 4 (r = 512 ... 2048).
    EXPECT_EQ(calls("ellipse_border").size(), 2u /* frame circle */ + 4u);

    // A zero line on a polar graph is refused after the title is drawn.
    rec->clear();
    r.gridStyle = kGridAllZero;
    const AXIS_SETTINGS bad[2] = {r, t};
    EXPECT_EQ(PLOTGRAPH(graph, 2, bad, 1, 1.0), kBadAxis);
    EXPECT_FALSE(calls("text").empty());
    EXPECT_EQ(graph.graphDrawnCount, 1);
}

}  // namespace
}  // namespace plot
