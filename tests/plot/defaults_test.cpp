// Defaults of the plotting records: series tables, counters, write-back only
// on success, and the widening of axis ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plot/defaults.h"

namespace plot {
namespace {

// Builds a graph record through GETGRAPHDEFAULTS without checking its return code. Its series and
// axis counters start at zero, and the counter assertions in later tests rely on that.
GRAPH_SETTINGS graphOfType(std::int32_t type) {
    GRAPH_SETTINGS g;
    GETGRAPHDEFAULTS(type, g);
    return g;
}

// A series record that spans the given range on both axes.
DATA_SETTINGS seriesOver(double lo, double hi) {
    // Only the stored ranges are set, on a kind-1 series of two (x, y) points. No data array is
    // attached, so the axis functions below work from these ranges.
    DATA_SETTINGS d;
    d.dataKind = 1;
    d.points = 2;
    d.elementsPerPoint = 2;
    d.xMin = d.yMin = lo;
    d.xMax = d.yMax = hi;
    return d;
}

TEST(GraphDefaults, TemplateWithTypeAndZeroCounters) {
    GRAPH_SETTINGS g;
    // The counters are preset to nonzero values so that the reset to zero done by GETGRAPHDEFAULTS
    // can be seen.
    g.dataSetCount = 7;
    g.graphDrawnCount = 3;
    EXPECT_EQ(GETGRAPHDEFAULTS(5, g), kDone);
    EXPECT_EQ(g.title, "Graph");
    EXPECT_EQ(g.graphType, 5);
    EXPECT_EQ(g.titleFontKind, 2);
    EXPECT_EQ(g.titleColor, 14);
    EXPECT_EQ(g.secondTitleFontKind, 3);
    EXPECT_EQ(g.secondTitleColor, 7);
    EXPECT_EQ(g.axisColor, 15);
    EXPECT_EQ(g.backgroundColor, 1);
    EXPECT_EQ(g.screenRight, 639);
    EXPECT_EQ(g.screenBottom, 479);
    EXPECT_TRUE(textio::isTrue(g.setWindowSize));
    EXPECT_EQ(g.dataSetCount, 0);
    EXPECT_EQ(g.graphDrawnCount, 0);
}

// Seventeen series pass both cycles. Colours repeat every 16 series (s[16] is back to s[0]'s 15)
// and marker kinds every 10 (s[10] is back to 1). Line and marker colours follow the series
// colour.
TEST(SeriesDefaults, TitlesColoursAndMarkersCycleWithTheSeriesCount) {
    GRAPH_SETTINGS g = graphOfType(4);
    const std::vector<float> data{1, 2, 3, 4};
    std::vector<DATA_SETTINGS> s(17);
    // Each successful call raises g.dataSetCount, and that counter picks the number, colour and
    // marker. The order of the calls therefore fixes which series gets which defaults.
    for (auto& d : s) ASSERT_EQ(GETDATADEFAULTS(g, 2, data, d), kDone);
    EXPECT_EQ(g.dataSetCount, 17);
    // The title is fixed width: "Data Range" then the number right-aligned in two characters,
    // padded after with blanks. Series 1 reads "Data Range 1 " (12 characters once trimmed) and
    // series 10 fills all twelve as "Data Range10".
    EXPECT_EQ(s[0].title.view().substr(0, 13), "Data Range 1 ");
    EXPECT_EQ(s[0].title.trimmed().size(), 12u);
    EXPECT_EQ(s[9].title, "Data Range10");
    EXPECT_EQ(s[0].color, 15);
    EXPECT_EQ(s[1].color, 14);
    EXPECT_EQ(s[15].color, 1);
    EXPECT_EQ(s[16].color, 15);
    EXPECT_EQ(s[0].markerKind, 1);
    EXPECT_EQ(s[9].markerKind, 10);
    EXPECT_EQ(s[10].markerKind, 1);
    EXPECT_EQ(s[1].lineColor, 14);
    EXPECT_EQ(s[1].markerColor, 14);
    EXPECT_EQ(s[0].lineKind, 1);
    EXPECT_EQ(s[0].errorBarStyle, 0);
    EXPECT_EQ(s[0].fontKind, 3);
}

// Graph type 5 adds a third element per point, used as the error on y. The x range uses x alone (1
// to 3). The y range spans y minus and plus the error: lows 9, 3 and 16 give 3, and highs 11, 7
// and 24 give 24.
TEST(SeriesDefaults, XYRangesIncludeErrorBars) {
    GRAPH_SETTINGS g = graphOfType(5);
    // (x, y, error) for three points.
    const std::vector<float> data{2, 10, 1, 1, 5, 2, 3, 20, 4};
    DATA_SETTINGS d;
    ASSERT_EQ(GETDATADEFAULTS(g, 3, data, d), kDone);
    EXPECT_EQ(d.elementsPerPoint, 3);
    EXPECT_EQ(d.errorBarStyle, 1);
    EXPECT_EQ(d.errorBarColor, d.color);
    EXPECT_EQ(d.xMin, 1.0);
    EXPECT_EQ(d.xMax, 3.0);
    EXPECT_EQ(d.yMin, 3.0);
    EXPECT_EQ(d.yMax, 24.0);
}

// Each series starts after the previous one's points times elements. Here that is 2 × 2 = 4, so
// the second series is (5, -7) and (6, 8). Its colour is 14, the second in the cycle.
TEST(SeriesDefaults, MultiSeriesReadTheirOwnStretchOfTheArray) {
    GRAPH_SETTINGS g = graphOfType(4);
    const std::vector<float> data{0, 1, 1, 2, /* series 2 */ 5, -7, 6, 8};
    std::vector<DATA_SETTINGS> s(2);
    ASSERT_EQ(GETMULTIDATADEFAULTS(g, 2, data, 2, s), kDone);
    EXPECT_EQ(s[1].xMin, 5.0);
    EXPECT_EQ(s[1].yMin, -7.0);
    EXPECT_EQ(s[1].yMax, 8.0);
    EXPECT_EQ(s[1].color, 14);
}

// Graph type 1 gives bar series with one value per point and fill kinds that step with the series
// (3, then 4). They have no line or marker. Graph type 3 gives (value, error) points with a line
// and marker and no fill.
TEST(SeriesDefaults, LabelledSeriesByGraphType) {
    const std::vector<float> data{4, 1, 6, 2, 5, 1};
    {
        GRAPH_SETTINGS g = graphOfType(1);
        std::vector<DATA_SETTINGS> s(2);
        // The six values split into two series of three single values. The second series starts at
        // index 3.
        ASSERT_EQ(GETLABELMULTIDATADEFAULTS(g, 3, data, 2, s), kDone);
        EXPECT_EQ(s[0].dataKind, 2);
        EXPECT_EQ(s[0].elementsPerPoint, 1);
        EXPECT_EQ(s[0].fillKind, 3);
        EXPECT_EQ(s[1].fillKind, 4);
        EXPECT_EQ(s[1].fillColor, 14);
        EXPECT_EQ(s[0].lineKind, 0);
        EXPECT_EQ(s[0].markerKind, 0);
        // The x range of a bar series is 0 to the point count, not anything read from the data.
        EXPECT_EQ(s[0].xMin, 0.0);
        EXPECT_EQ(s[0].xMax, 3.0);
        EXPECT_EQ(s[0].yMin, 1.0);  // values 4, 1, 6
        EXPECT_EQ(s[0].yMax, 6.0);
        EXPECT_EQ(s[1].yMax, 5.0);  // values 2, 5, 1
    }
    {
        GRAPH_SETTINGS g = graphOfType(3);
        DATA_SETTINGS d;
        const std::vector<std::string> labels{"a", "b", "c"};
        // With two elements per point the six values form three (value, error) pairs. One label is
        // given for each pair.
        ASSERT_EQ(GETLABELDATADEFAULTS(g, 3, labels, data, d), kDone);
        EXPECT_EQ(d.elementsPerPoint, 2);
        EXPECT_EQ(d.errorBarStyle, 1);
        EXPECT_EQ(d.lineKind, 1);
        EXPECT_EQ(d.markerKind, 1);
        EXPECT_EQ(d.fillKind, 0);
        EXPECT_EQ(d.yMin, 3.0);  // (4, 1), (6, 2), (5, 1): 4 - 1
        EXPECT_EQ(d.yMax, 8.0);  // 6 + 2
    }
}

// With graph type 2 and a zero count the result is kBadCount, so the count is checked before the
// graph type. Failing calls neither raise the series counter nor change the record passed in.
TEST(SeriesDefaults, FailuresWriteNothingBack) {
    const std::vector<float> data{1, 2};
    GRAPH_SETTINGS g = graphOfType(2);
    DATA_SETTINGS d;
    d.title = "kept";
    EXPECT_EQ(GETDATADEFAULTS(g, 1, data, d), kBadGraphType);
    EXPECT_EQ(GETDATADEFAULTS(g, 0, data, d), kBadCount);
    std::vector<DATA_SETTINGS> s(1);
    EXPECT_EQ(GETMULTIDATADEFAULTS(g, 1, data, 0, s), kBadCount);
    g = graphOfType(4);
    EXPECT_EQ(GETLABELMULTIDATADEFAULTS(g, 1, data, 1, s), kBadGraphType);
    // g was rebuilt at type 4 and only a failing call followed, so the counter stays at zero.
    EXPECT_EQ(g.dataSetCount, 0);
    EXPECT_EQ(d.title, "kept");
}

// One widening case: the axis function, the series range, then the expected low, high, step, minor
// intervals and decimals.
struct AxisCase {
    int function;
    double lo, hi;
    double wantLow, wantHigh, wantStep;
    int minor, decimals;
};

TEST(AxisDefaults, RangesWidenToRoundValues) {
    const AxisCase cases[] = {
        {kLinear, 0.2, 0.7, 0, 1, 0.1, 5, 3},      {kLinear, 0, 4.5, 0, 5, 0.5, 5, 3},
        {kLinear, 3, 97, 0, 100, 10, 5, 3},        {kLinear, 0, 17, 0, 20, 2.5, 5, 3},
        {kLinear, -3, 7, -10, 10, 2.5, 5, 3},      {kLinear, -3, 6, -3, 6, 1, 5, 3},
        {kLinear, 0.01, 0.06, 0, 0.1, 0.01, 5, 3}, {kLog10, 0.03, 250, 0.01, 1000, 1, 9, 2},
        {kLog10, 0.0004, 0.5, 0.0001, 1, 1, 9, 4}, {kLog10, 0.01, 1000, 0.01, 1000, 1, 9, 2},
        {kLog10, 2, 300, 1, 1000, 1, 9, 2},        {kLog2, 3, 9, 2, 16, 1, 8, 2},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.function << ": " << c.lo << " - " << c.hi);
        GRAPH_SETTINGS g = graphOfType(4);
        AXIS_SETTINGS a;
        ASSERT_EQ(GETAXISDEFAULTS(g, seriesOver(c.lo, c.hi), kAxisX, c.function, a), kDone);
        // The tolerance scales with the expected high end, so small ranges such as 0 to 0.1 are
        // compared just as tightly in relative terms.
        EXPECT_NEAR(a.low, c.wantLow, 1e-12 * std::abs(c.wantHigh));
        EXPECT_NEAR(a.high, c.wantHigh, 1e-12 * std::abs(c.wantHigh));
        EXPECT_NEAR(a.step, c.wantStep, 1e-12 * std::abs(c.wantHigh));
        EXPECT_EQ(a.minorIntervals, c.minor);
        EXPECT_EQ(a.decimals, c.decimals);
    }
}

// Repeated calls on one graph raise its axis counters. The first X axis goes to the bottom and the
// second to the top; the first Y axis goes left and the second right. The axis, major tick and
// grid colours copy the graph's axis colour, and the caption takes the title font and colour.
// Minor tick colour 3 and label font 7 do not come from the graph.
TEST(AxisDefaults, FixedFieldsAndPositionsFromTheCounters) {
    GRAPH_SETTINGS g = graphOfType(4);
    g.axisColor = 11;
    g.titleFontKind = 4;
    g.titleColor = 9;
    const DATA_SETTINGS d = seriesOver(1, 2);
    AXIS_SETTINGS x1, x2, y1, y2;
    ASSERT_EQ(GETAXISDEFAULTS(g, d, kAxisX, kLinear, x1), kDone);
    ASSERT_EQ(GETAXISDEFAULTS(g, d, kAxisX, kLinear, x2), kDone);
    ASSERT_EQ(GETAXISDEFAULTS(g, d, kAxisY, kLinear, y1), kDone);
    ASSERT_EQ(GETAXISDEFAULTS(g, d, kAxisY, kLinear, y2), kDone);
    EXPECT_EQ(x1.position, kBottom);
    EXPECT_EQ(x2.position, kTop);
    EXPECT_EQ(y1.position, kLeft);
    EXPECT_EQ(y2.position, kRight);
    EXPECT_EQ(g.horizontalAxisCount, 2);
    EXPECT_EQ(g.verticalAxisCount, 2);
    EXPECT_EQ(x1.caption, "X Axis");
    EXPECT_EQ(y1.caption, "Y Axis");
    EXPECT_EQ(x1.captionFontKind, 4);
    EXPECT_EQ(x1.captionColor, 9);
    EXPECT_EQ(x1.labelFontKind, 7);
    EXPECT_EQ(x1.axisColor, 11);
    EXPECT_EQ(x1.majorTickColor, 11);
    EXPECT_EQ(x1.gridColor, 11);
    EXPECT_EQ(x1.minorTickColor, 3);
    EXPECT_EQ(x1.tickStyle, kTicksCross);
    EXPECT_EQ(x1.gridStyle, kGridMajor);
    EXPECT_EQ(x1.gridLineKind, 5);
    EXPECT_EQ(x1.labelNumberMode, 0);
}

// Several series widen the union of their ranges: -1 to 30 becomes -10 to 30, and a zero count is
// refused. A bar series' X axis spans 0 to its point count (6) by 1, ignoring its stored 0 to 9.
TEST(AxisDefaults, MultiSeriesRangeAndBarAxis) {
    GRAPH_SETTINGS g = graphOfType(4);
    const DATA_SETTINGS s[2] = {seriesOver(2, 30), seriesOver(-1, 12)};
    AXIS_SETTINGS a;
    ASSERT_EQ(GETAXISMULTIDEFAULTS(g, 2, s, kAxisY, kLinear, a), kDone);
    EXPECT_EQ(a.low, -10.0);
    EXPECT_EQ(a.high, 30.0);
    EXPECT_EQ(GETAXISMULTIDEFAULTS(g, 0, s, kAxisY, kLinear, a), kBadCount);

    GRAPH_SETTINGS lg = graphOfType(1);
    DATA_SETTINGS bars = seriesOver(0, 9);
    bars.dataKind = 2;
    bars.points = 6;
    ASSERT_EQ(GETAXISDEFAULTS(lg, bars, kAxisX, kLinear, a), kDone);
    EXPECT_EQ(a.low, 0.0);
    EXPECT_EQ(a.high, 6.0);
    EXPECT_EQ(a.step, 1.0);
    EXPECT_EQ(a.minorIntervals, 1);
    EXPECT_EQ(a.decimals, 0);
}

// Polar graph type 6 takes R and Theta axes. A theta range of 0 to 360 is read as degrees. A range
// of 0 to 6 gives a full turn in radians (0 to 2π), split into quarter turns with 3 decimals.
TEST(AxisDefaults, PolarAxes) {
    GRAPH_SETTINGS g = graphOfType(6);
    AXIS_SETTINGS r, t;
    ASSERT_EQ(GETAXISDEFAULTS(g, seriesOver(-5, 3), kAxisR, kLinear, r), kDone);
    // -5 to 3 becomes 0 to 5 before widening, then the step is doubled.
    EXPECT_EQ(r.low, 0.0);
    EXPECT_EQ(r.high, 5.0);
    EXPECT_DOUBLE_EQ(r.step, 1.0);
    ASSERT_EQ(GETAXISDEFAULTS(g, seriesOver(0, 360), kAxisTheta, kLinear, t), kDone);
    EXPECT_EQ(t.position, kRight);
    EXPECT_EQ(t.caption, "Theta Axis");
    EXPECT_EQ(t.low, 0.0);
    EXPECT_EQ(t.high, 360.0);
    EXPECT_EQ(t.step, 90.0);  // 4 units of 90 degrees give 4 intervals
    EXPECT_EQ(t.decimals, 2);
    ASSERT_EQ(GETAXISDEFAULTS(g, seriesOver(0, 6), kAxisTheta, kLinear, t), kDone);
    EXPECT_DOUBLE_EQ(t.high, 2 * 3.14159265358979323846);
    EXPECT_DOUBLE_EQ(t.step, 3.14159265358979323846 / 2);  // 4 quarter turns
    EXPECT_EQ(t.decimals, 3);
}

// The cases, in order: unknown axis type 7; an R axis on a non-polar graph; an X axis on a polar
// graph; unknown function 4; equal ends; log ranges through zero or below it; infinite and NaN
// ends.
TEST(AxisDefaults, ErrorsLeaveGraphAndAxisUntouched) {
    struct Bad {
        int graphType, axisType, function;
        double lo, hi;
        int code;
    } cases[] = {
        {4, 7, kLinear, 1, 2, kBadAxis},         {4, kAxisR, kLinear, 1, 2, kBadAxis},
        {6, kAxisX, kLinear, 1, 2, kBadAxis},    {4, kAxisX, 4, 1, 2, kBadAxis},
        {4, kAxisX, kLinear, 3, 3, kBadRange},   {4, kAxisY, kLog10, 0, 3, kBadRange},
        {4, kAxisY, kLog10, -1, 3, kBadRange},   {4, kAxisY, kLinear, -INFINITY, INFINITY, kBadRange},
        {4, kAxisY, kLinear, NAN, 1, kBadRange},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(testing::Message() << c.axisType << "/" << c.function << " " << c.lo << "-" << c.hi);
        GRAPH_SETTINGS g = graphOfType(c.graphType);
        AXIS_SETTINGS a;
        a.caption = "untouched";
        EXPECT_EQ(GETAXISDEFAULTS(g, seriesOver(c.lo, c.hi), c.axisType, c.function, a), c.code);
        // Both counters still being zero shows that no failing call took an axis position.
        EXPECT_EQ(g.horizontalAxisCount + g.verticalAxisCount, 0);
        EXPECT_EQ(a.caption, "untouched");
    }
}

// Series, point and element are counted from 1. The offset is (series−1)·points·elements +
// (point−1)·elements + element: for example (2, 1, 2) is 12 + 0 + 2 = 14. Any index out of range
// gives -1.
TEST(PackedData, OffsetsAndReversedElements) {
    DATA_SETTINGS d;
    d.points = 4;
    d.elementsPerPoint = 3;
    EXPECT_EQ(SCIGETDATAOFFSET(d, 1, 1, 1), 1);
    EXPECT_EQ(SCIGETDATAOFFSET(d, 1, 2, 3), 6);
    EXPECT_EQ(SCIGETDATAOFFSET(d, 2, 1, 2), 14);
    EXPECT_EQ(SCIGETDATAOFFSET(d, 1, 0, 1), -1);
    EXPECT_EQ(SCIGETDATAOFFSET(d, 1, 5, 1), -1);
    EXPECT_EQ(SCIGETDATAOFFSET(d, 1, 1, 0), -1);
    EXPECT_EQ(SCIGETDATAOFFSET(d, 1, 1, 4), -1);
    // With elementOrder false the elements of a point are reversed, so element e maps to elements
    // + 1 − e. Element 1 therefore reads position 3.
    d.elementOrder = textio::kFalse;
    EXPECT_EQ(SCIGETDATAOFFSET(d, 1, 1, 1), 3);
    EXPECT_EQ(SCIGETDATAOFFSET(d, 1, 1, 3), 1);
    // Reads outside the array give 0 instead of running past it.
    const std::vector<float> short_data{1, 2, 3};
    // With the reversed order, point 2 element 1 lies at offset 3 + 3 = 6, beyond the three stored
    // values.
    EXPECT_EQ(readPackedElement(short_data, d, 1, 2, 1), 0.0f);
}

}  // namespace
}  // namespace plot
