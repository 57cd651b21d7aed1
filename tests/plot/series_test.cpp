// X-y series and labelled series drawn into a graph laid out by PLOTGRAPH,
// on the recording backend (plot window 1280 x 1024 pixels).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/api/message_box.h"
#include "plot/defaults.h"
#include "plot/draw.h"
#include "plot/graph.h"
#include "plot_fixture.h"

namespace plot {
namespace {

using Lines = std::vector<std::string>;

// Builds a graph at the fixture's scale of 8 window units per pixel, where the frame spans x 1600
// to 8640 (704 per X unit over 0..10) and y 6032 down to 800 (1046.4 per Y unit over 0..5), so a
// data point (x, y) lands at (1600 + 704x, 6032 - 1046.4y).
class SeriesTest : public test::PlotWindowTest {
protected:
    // A graph of the given type with an X axis 0 to 10 and a Y axis 0 to 5
    // (or the given functions and ranges), drawn with `announced` series.
    void drawGraph(std::int32_t type, std::int32_t announced = 1, std::int32_t xFunction = kLinear, double xlo = 0,
                   double xhi = 10, std::int32_t yFunction = kLinear, double ylo = 0, double yhi = 5) {
        GETGRAPHDEFAULTS(type, graph);
        // These fit the 1280 x 1024 pixel plot window that the fixture opens.
        graph.screenRight = 1279;
        graph.screenBottom = 1023;
        // The range record only carries the data limits that GETAXISDEFAULTS widens into axes; two
        // x-y points give it the smallest valid shape.
        DATA_SETTINGS range;
        range.points = 2;
        range.elementsPerPoint = 2;
        range.dataKind = 1;
        range.xMin = xlo;
        range.xMax = xhi;
        range.yMin = ylo;
        range.yMax = yhi;
        ASSERT_EQ(GETAXISDEFAULTS(graph, range, kAxisX, xFunction, x), kDone);
        ASSERT_EQ(GETAXISDEFAULTS(graph, range, kAxisY, yFunction, y), kDone);
        const AXIS_SETTINGS axes[2] = {x, y};
        ASSERT_EQ(PLOTGRAPH(graph, 2, axes, announced, 1.0), kDone);
        // Dropping the frame's calls leaves only what the series under test draws.
        rec->clear();
    }
    // An x-y series record over the data.
    DATA_SETTINGS seriesOf(std::int32_t points, std::int32_t elements) {
        DATA_SETTINGS d;
        d.points = points;
        d.elementsPerPoint = elements;
        d.dataKind = 1;
        d.fontKind = 3;
        // Every colour is 14, so a 4 in the recorded calls can only come from the rule that
        // recolours negative values.
        d.color = d.markerColor = d.lineColor = d.fillColor = d.errorBarColor = 14;
        d.markerKind = 1;
        d.lineKind = 1;
        d.fillKind = 3;
        d.errorBarStyle = 1;
        return d;
    }
    // Centres of the square markers drawn, with their colour.
    struct Marker {
        double x, y;
        int color;
    };
    // Takes a marker's centre as its polygon's first vertex plus 48 in both x and y; only
    // four-corner borders (8 arguments) count.
    std::vector<Marker> squares() const {
        std::vector<Marker> out;
        for (const auto& c : rec->calls)
            if (c.op == "polygon_border" && c.args.size() == 8)
                out.push_back({c.args[0] + 48, c.args[1] + 48, c.color});
        return out;
    }
    // Filled by drawGraph and read by each test's PLOTDATA call, so drawGraph must run first.
    GRAPH_SETTINGS graph;
    AXIS_SETTINGS x, y;
};

TEST_F(SeriesTest, CornersOfTheDataMapOnTheFrameCorners) {
    drawGraph(4);
    // The axes widened 0..10 and 0..5 as given.
    ASSERT_EQ(x.low, 0);
    ASSERT_EQ(x.high, 10);
    ASSERT_EQ(y.high, 5);
    // The corners (0, 0) and (10, 5) and the middle (5, 2.5), which lands at 1600 + 5 * 704 = 5120
    // and 6032 - 2.5 * 1046.4 = 3416.
    const std::vector<float> data{0, 0, 10, 5, 5, 2.5f};
    EXPECT_EQ(PLOTDATA(graph, data, seriesOf(3, 2), x, y), kDone);
    const auto m = squares();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].x, 1600);
    EXPECT_EQ(m[0].y, 6032);
    EXPECT_EQ(m[1].x, 8640);
    EXPECT_EQ(m[1].y, 800);
    EXPECT_EQ(m[2].x, 5120);
    EXPECT_EQ(m[2].y, 3416);
    EXPECT_EQ(graph.seriesDrawn, 1);
}

TEST_F(SeriesTest, NegativeValuesAreDrawnAtTheirMagnitudeInColourFour) {
    drawGraph(4);
    // Y values of -3 and 3 share a height; only the colour tells them apart.
    const std::vector<float> data{5, -3, 6, 3};
    ASSERT_EQ(PLOTDATA(graph, data, seriesOf(2, 2), x, y), kDone);
    const auto m = squares();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].y, m[1].y);
    EXPECT_EQ(m[0].color, 4);
    EXPECT_EQ(m[1].color, 14);
}

TEST_F(SeriesTest, ANegativePointTurnsTheRestOfTheLineToColourFour) {
    drawGraph(2);
    const std::vector<float> data{1, 2, 2, -1, 3, 2};
    DATA_SETTINGS d = seriesOf(3, 2);
    d.markerKind = 0;
    ASSERT_EQ(PLOTDATA(graph, data, d, x, y), kDone);
    // With markers off, the only drawn lines are the two segments: the one into the negative point
    // and the one leaving it.
    const Lines l = rec->drawingLines();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_NE(l[0].find(" c=4 "), std::string::npos) << l[0];
    EXPECT_NE(l[1].find(" c=4 "), std::string::npos) << l[1];
    // A series without a negative value keeps its line colour.
    rec->clear();
    const std::vector<float> positive{1, 2, 2, 1, 3, 2};
    // Raising the announced count lets this second series be counted instead of refused with
    // kBadGraphType.
    graph.seriesAnnounced = 2;
    ASSERT_EQ(PLOTDATA(graph, positive, d, x, y), kDone);
    for (const auto& line : rec->drawingLines()) EXPECT_NE(line.find(" c=14 "), std::string::npos) << line;
}

TEST_F(SeriesTest, BarsBetweenSuccessiveX) {
    drawGraph(1);
    // Five points at x 0, 2, 4, 6 and 8 make four bars; the second spans x 2 to 4 with y -2.
    const std::vector<float> data{0, 1, 2, -2, 4, 3, 6, 1, 8, 4};
    DATA_SETTINGS d = seriesOf(5, 2);
    d.markerKind = 0;
    ASSERT_EQ(PLOTDATA(graph, data, d, x, y), kDone);
    const auto fills = calls("rect_fill");
    const auto borders = calls("rect_border");
    ASSERT_EQ(borders.size(), 4u);
    // The negative bar: solid in colour 4, the height of |y| from the axis.
    const auto* negative = borders[1];
    EXPECT_EQ(negative->color, 4);
    EXPECT_EQ(negative->args[0], 1600 + 2 * 704);
    EXPECT_EQ(negative->args[2], 1600 + 4 * 704);
    EXPECT_EQ(negative->args[1], 6032);
    // Height 2 gives 6032 - 2 * 1046.4 = 3939.2, to within float rounding.
    EXPECT_NEAR(negative->args[3], 6032 - 2 * 5232 / 5.0, 1e-3);
    // Hatched bars are erased first (two fills), the solid one is not.
    EXPECT_EQ(fills.size(), 2u * 3 + 1);
}

// One point (x 5, y 2, error 1) whose error reaches to y 3 and y 1.
TEST_F(SeriesTest, ErrorBarsOnTypeFive) {
    drawGraph(5);
    const std::vector<float> data{5, 2, 1};
    ASSERT_EQ(PLOTDATA(graph, data, seriesOf(1, 3), x, y), kDone);
    const Lines l = rec->drawingLines();
    // Lines at index 0 and 2 are the stems up and down; the printed values show the float rounding
    // of the recorded coordinates.
    ASSERT_EQ(l.size(), 4u + 1u);
    // From y 2 to 3 and to 1: window 3939.2 .. 2892.8 and 4985.6.
    EXPECT_EQ(l[0], "line 5120 3939.199951 5120 2892.800049 c=14 ls=FFFF");
    EXPECT_EQ(l[2], "line 5120 3939.199951 5120 4985.600098 c=14 ls=FFFF");
}

TEST_F(SeriesTest, SeriesCountsAndRefusals) {
    const std::vector<float> data{1, 1, 2, 2};
    DATA_SETTINGS d = seriesOf(2, 2);
    // Before the graph: refused, nothing drawn.
    GETGRAPHDEFAULTS(4, graph);
    AXIS_SETTINGS xa, ya;
    // Before PLOTGRAPH has run the graph counts as not drawn, whatever axes are passed.
    EXPECT_EQ(PLOTDATA(graph, data, d, xa, ya), kGraphNotDrawn);
    EXPECT_TRUE(rec->drawingLines().empty());

    drawGraph(4, 1);
    EXPECT_EQ(PLOTDATA(graph, data, d, x, y), kDone);
    rec->clear();
    // A second series in a graph announced with one: drawn, then code 3,
    // and not counted.
    EXPECT_EQ(PLOTDATA(graph, data, d, x, y), kBadGraphType);
    EXPECT_EQ(squares().size(), 2u);
    EXPECT_EQ(graph.seriesDrawn, 1);

    DATA_SETTINGS bad = d;
    bad.elementsPerPoint = 4;
    EXPECT_EQ(PLOTDATA(graph, data, bad, x, y), kBadSeriesShape);
    bad = d;
    bad.points = 0;
    const DATA_SETTINGS two[2] = {d, bad};
    rec->clear();
    // The second record's zero points refuse the call before the valid first series is drawn, so
    // nothing is recorded.
    EXPECT_EQ(PLOTMULTIDATA(graph, data, 2, two, x, y), kBadSeriesShape);
    EXPECT_TRUE(rec->drawingLines().empty());
}

TEST_F(SeriesTest, MultiDataDrawsEachSeriesWithItsRecord) {
    drawGraph(4, 2);
    const std::vector<float> data{1, 1, 2, 2, /* series 2 */ 3, 3, 4, 4};
    DATA_SETTINGS s[2] = {seriesOf(2, 2), seriesOf(2, 2)};
    s[1].markerColor = 9;
    ASSERT_EQ(PLOTMULTIDATA(graph, data, 2, s, x, y), kDone);
    const auto m = squares();
    ASSERT_EQ(m.size(), 4u);
    // The second series starts at data index 4, so its first point x 3 lands at 1600 + 3 * 704 =
    // 3712 in its own marker colour.
    EXPECT_EQ(m[2].x, 1600 + 3 * 704);
    EXPECT_EQ(m[2].color, 9);
    EXPECT_EQ(graph.seriesDrawn, 2);
}

TEST_F(SeriesTest, LogarithmicAxesSkipWhatTheyCannotMap) {
    // Log axes from 0.01 to 1000 and 0.1 to 100 put the low corner at (1600, 6032) and the high
    // one at (8640, 800).
    drawGraph(2, 1, kLog10, 0.01, 1000, kLog10, 0.1, 100);
    ASSERT_EQ(x.low, 0.01);
    ASSERT_EQ(y.low, 0.1);
    // The middle points have a zero x or zero y, which a log axis cannot take.
    const std::vector<float> data{0.01f, 0.1f, 0, 1, 1, 0, 1000, 100};
    DATA_SETTINGS d = seriesOf(4, 2);
    ASSERT_EQ(PLOTDATA(graph, data, d, x, y), kDone);
    // Only the first and the last point can be mapped; no segment joins a
    // skipped point.
    const auto m = squares();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_NEAR(m[0].x, 1600, 1e-3);
    EXPECT_NEAR(m[0].y, 6032, 1e-3);
    EXPECT_NEAR(m[1].x, 8640, 1e-3);
    EXPECT_NEAR(m[1].y, 800, 1e-3);
    // Each of the three segments touches a skipped point, so none is drawn.
    EXPECT_TRUE(calls("line").empty());
    for (const auto& c : rec->calls)
        for (double a : c.args) EXPECT_TRUE(std::isfinite(a)) << c.toString();

    // An axis that cannot be mapped refuses the series.
    AXIS_SETTINGS broken = y;
    // A zero low end leaves the log axis without a finite mapping.
    broken.low = 0;
    rec->clear();
    EXPECT_EQ(PLOTDATA(graph, data, d, x, broken), kBadAxis);
    EXPECT_TRUE(rec->drawingLines().empty());
}

TEST_F(SeriesTest, DataToWindow) {
    std::vector<std::pair<std::string, std::string>> boxes;
    // Captures message boxes instead of showing them; the old handler is restored at the end.
    auto previous = platform::setMessageBoxHandler(
        [&](std::string_view c, std::string_view t) { boxes.emplace_back(std::string(c), std::string(t)); });
    const std::vector<float> data{0, -5, 10, 0, 5, 2.5f};
    std::vector<double> wx(3, -1), wy(3, -1);
    GRAPH_SETTINGS fresh;
    GETGRAPHDEFAULTS(4, fresh);
    // The refusal writes one box, with caption and text both recorded, and leaves the outputs
    // untouched at -1.
    EXPECT_EQ(DATATOWINDOW(fresh, data, 1, seriesOf(3, 2), x, y, wx, wy), kGraphNotDrawn);
    EXPECT_EQ(boxes, (std::vector<std::pair<std::string, std::string>>{{"not", "not"}}));
    EXPECT_EQ(wx[0], -1);

    drawGraph(4);
    DATA_SETTINGS d = seriesOf(3, 2);
    // With line kind 0 the call succeeds yet writes no coordinates.
    d.lineKind = 0;
    EXPECT_EQ(DATATOWINDOW(graph, data, 1, d, x, y, wx, wy), kDone);
    EXPECT_EQ(wx, std::vector<double>(3, -1));
    d.lineKind = 1;
    EXPECT_EQ(DATATOWINDOW(graph, data, 1, d, x, y, wx, wy), kDone);
    EXPECT_EQ(wx, (std::vector<double>{1600, 8640, 5120}));
    // Y -5 maps as its magnitude 5 to 800, y 0 to 6032, and y 2.5 to 3416; nothing is drawn.
    EXPECT_EQ(wy, (std::vector<double>{800, 6032, 3416}));  // |y|
    EXPECT_EQ(rec->drawingLines().size(), 0u);
    platform::setMessageBoxHandler(previous);
}

// Polar graph type 6 with a radius axis 0..5 and a theta axis over 0..360 degrees.
TEST_F(SeriesTest, PolarMapping) {
    GETGRAPHDEFAULTS(6, graph);
    graph.screenRight = 1279;
    graph.screenBottom = 1023;
    DATA_SETTINGS range = seriesOf(2, 2);
    range.xMin = 0;
    range.xMax = 5;
    range.yMin = 0;
    range.yMax = 360;
    ASSERT_EQ(GETAXISDEFAULTS(graph, range, kAxisR, kLinear, x), kDone);
    ASSERT_EQ(GETAXISDEFAULTS(graph, range, kAxisTheta, kLinear, y), kDone);
    y.angleDirection = textio::kTrue;
    const AXIS_SETTINGS axes[2] = {x, y};
    ASSERT_EQ(PLOTGRAPH(graph, 2, axes, 1, 1.0), kDone);
    rec->clear();
    // Radius 5 at 90 degrees; the theta axis starts at angle 0 (position 4).
    const std::vector<float> data{5, 90};
    ASSERT_EQ(PLOTDATA(graph, data, seriesOf(1, 2), x, y), kDone);
    const auto m = squares();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NEAR(m[0].x, 5120, 1e-3);
    // The frame centre is (5120, 3416) and radius 5 spans 2560 units; at 90 degrees with this
    // angle direction the point lies straight below the centre.
    EXPECT_NEAR(m[0].y, 3416 + 2560, 1e-3);
}

// ---------------------------------------------------------------- labelled series

class LabelledTest : public SeriesTest {
protected:
    // Data kind 2 makes the X axis one slot per label over `points` slots; kind 1 then gives a Y
    // axis from 0 to 10.
    void drawLabelGraph(std::int32_t type, std::int32_t points, std::int32_t announced) {
        GETGRAPHDEFAULTS(type, graph);
        graph.screenRight = 1279;
        graph.screenBottom = 1023;
        DATA_SETTINGS range;
        range.dataKind = 2;
        range.points = points;
        range.elementsPerPoint = 1;
        range.yMin = 0;
        range.yMax = 10;
        ASSERT_EQ(GETAXISDEFAULTS(graph, range, kAxisX, kLinear, x), kDone);
        range.dataKind = 1;
        ASSERT_EQ(GETAXISDEFAULTS(graph, range, kAxisY, kLinear, y), kDone);
        const AXIS_SETTINGS axes[2] = {x, y};
        ASSERT_EQ(PLOTGRAPH(graph, 2, axes, announced, 1.0), kDone);
        rec->clear();
    }
};

TEST_F(LabelledTest, GroupedBars) {
    drawLabelGraph(1, 5, 3);
    std::vector<float> data(15);
    for (int i = 0; i < 15; ++i) data[i] = 1.0f + i % 7;
    std::vector<DATA_SETTINGS> s(3);
    ASSERT_EQ(GETLABELMULTIDATADEFAULTS(graph, 5, data, 3, s), kDone);
    const std::vector<std::string> labels{"a", "b", "c", "d", "e"};
    ASSERT_EQ(PLOTLABELMULTIDATA(graph, labels, data, 3, s, x, y), kDone);
    // 15 bars (and 3 legend squares), each 1/3.5 of a 1408-unit slot less 16.
    const auto borders = calls("rect_border");
    ASSERT_GE(borders.size(), 15u);
    // Three bars fill 3 / 3.5 of a slot, leaving a quarter share at each side; for bar 4 (slot 1,
    // series 1) the left edge is 1600 + (1 + 0.0714 + 0.2857) * 1408, about 3510.9.
    const double share = 1 / 3.5;
    for (int i = 0; i < 15; ++i) {
        const int p = i / 3, k = i % 3;
        // The cast to float matches the precision of the recorded arguments.
        EXPECT_NEAR(borders[i]->args[0], static_cast<float>(1600 + (p + 0.25 * share + k * share) * 1408), 1e-3);
        EXPECT_NEAR(borders[i]->args[2] - borders[i]->args[0], 1408 * share - 16, 1e-3);
    }
    // Slot labels under the axis, centred on the slots.
    std::vector<std::string> texts;
    for (const auto* c : calls("text")) texts.push_back(c->text);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 5), labels);
    EXPECT_EQ(graph.seriesDrawn, 3);
}

TEST_F(LabelledTest, AxisMustFitTheSlots) {
    drawLabelGraph(2, 5, 1);
    const std::vector<float> data(6, 1.0f);
    DATA_SETTINGS d;
    GETLABELDATADEFAULTS(graph, 6, std::vector<std::string>{}, data, d);
    // Six values do not fit an axis laid out for five slots.
    EXPECT_EQ(PLOTLABELDATA(graph, {}, data, d, x, y), kBadAxis);
    GRAPH_SETTINGS fresh;
    GETGRAPHDEFAULTS(2, fresh);
    EXPECT_EQ(PLOTLABELDATA(fresh, {}, data, d, x, y), kGraphNotDrawn);
    // A series count of 0 is refused even when a record is passed.
    EXPECT_EQ(PLOTLABELMULTIDATA(graph, {}, data, 0, std::span<const DATA_SETTINGS>(&d, 1), x, y), kBadCount);
}

TEST_F(LabelledTest, LinesMarkersAndErrorBars) {
    drawLabelGraph(3, 3, 1);
    const std::vector<float> data{2, 1, 4, 0.5f, 3, 1};
    DATA_SETTINGS d;
    ASSERT_EQ(GETLABELDATADEFAULTS(graph, 3, std::vector<std::string>{}, data, d), kDone);
    ASSERT_EQ(PLOTLABELDATA(graph, {}, data, d, x, y), kDone);
    // Two joining segments between the slot centres, then error bars and
    // markers (kind 1: squares) at the centres.
    const auto m = squares();
    ASSERT_EQ(m.size(), 3u + 1u /* legend */);
    // Slot 0's centre is half of one 7040 / 3 slot from the frame's left edge, about 2773.3.
    EXPECT_NEAR(m[0].x, 1600 + 0.5 * 7040 / 3, 1e-3);
    // The second value 4 on the 0..10 axis gives 6032 - 4 * 523.2 = 3939.2.
    EXPECT_NEAR(m[1].y, 6032 - 4 * 5232 / 10.0, 1e-3);
}

TEST(Legend, LayoutAndLimits) {
    platform::resetWindows();
    auto rec = platform::installRecordingGraphics();
    platform::focusWindowUnit(platform::kPlotUnit);
    // No window config or viewport is set here, unlike the fixture; only the window units matter
    // to the legend layout.
    platform::setWindow(false, 0, 0, kWindowWidth, kWindowHeight);
    SCISETFONT(3, 0, 0);
    rec->clear();
    // Entry 4 of 5: 2 rows of 3 columns; row 2, column 0.
    SCIDRAWLEGEND(8, 8, 4, 5, 1, 2, 0, 0, 0, 0, 3, "A long series title beyond twenty", 15);
    const auto& calls = rec->calls;
    const auto box = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.op == "rect_border"; });
    ASSERT_NE(box, calls.end());
    // Works out to a box from (2120, 6800), 6000 wide and 640 high.
    const double left = (6040 - 6000) / 2.0 + 2100;
    const double top = 6032 + 640 + 16 * 8;
    EXPECT_EQ(box->args, (std::vector<double>{left, top, left + 6000, top + 640}));
    const auto text = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.op == "text"; });
    ASSERT_NE(text, calls.end());
    EXPECT_EQ(text->text, "A long series title");  // 20 characters, trailing blank dropped
    // That is 2120 + 432 = 2552, with the text baseline at 6800 + 480 - 64 = 7216.
    EXPECT_EQ(text->args[0], left + 160 + 272);
    EXPECT_EQ(text->args[1], top + 1.5 * 320 - 16 * 8 / 2.0);
    // Nine entries, or an entry outside the total: nothing.
    rec->clear();
    // A total of 9, an entry number above its total, and entry 0 each draw nothing.
    SCIDRAWLEGEND(8, 8, 1, 9, 1, 2, 1, 2, 0, 0, 3, "x", 15);
    SCIDRAWLEGEND(8, 8, 3, 2, 1, 2, 1, 2, 0, 0, 3, "x", 15);
    SCIDRAWLEGEND(8, 8, 0, 2, 1, 2, 1, 2, 0, 0, 3, "x", 15);
    EXPECT_TRUE(rec->drawingLines().empty());
    // Resets so that later tests do not inherit this recording backend.
    platform::resetWindows();
    platform::resetGraphics();
}

}  // namespace
}  // namespace plot
