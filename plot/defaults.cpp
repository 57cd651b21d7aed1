// Defaults of the plotting records (the administration module): graph
// template, series defaults with their colour, marker and fill tables, axis
// defaults with the widening of the data range to round values.
#include "plot/defaults.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "plot/axis_math.h"
#include "plot/module_state.h"
#include "textio/format.h"

namespace plot {

GRAPH_SETTINGS builtInGraphTemplate() {
    GRAPH_SETTINGS g;
    g.title = "Graph";
    g.titleFontKind = 2;
    g.titleFontFace = 0;
    g.titleFontSize = 0;
    g.titleColor = 14;
    g.secondTitle = "";
    g.secondTitleFontKind = 3;
    g.secondTitleColor = 7;
    g.axisColor = 15;
    g.backgroundColor = 1;
    g.screenLeft = 0;
    g.screenTop = 0;
    g.screenRight = 639;
    g.screenBottom = 479;
    g.setWindowSize = textio::kTrue;
    return g;
}

namespace {

// The built-in graph template; GETGRAPHDEFAULTS stores the graph type in it.
GRAPH_SETTINGS& graphTemplate() { return moduleState().graphTemplate; }

// Series tables, indexed by the graph's data-set count before the series
// is added (n modulo the table's length).
constexpr std::int32_t kSeriesColors[16] = {15, 14, 13, 11, 7, 10, 12, 9, 6, 5, 3, 8, 2, 4, 0, 1};
constexpr std::int32_t kSeriesFills[6] = {3, 4, 5, 6, 2, 1};

std::int32_t seriesColor(std::int32_t n) { return kSeriesColors[((n % 16) + 16) % 16]; }
std::int32_t seriesMarker(std::int32_t n) { return ((n % 10) + 10) % 10 + 1; }
std::int32_t seriesFill(std::int32_t n) { return kSeriesFills[((n % 6) + 6) % 6]; }

// Title, font and colour shared by the x-y and labelled defaults; adds the
// series to the graph's data-set count. Returns the old count.
std::int32_t startSeries(GRAPH_SETTINGS& g, std::int32_t points, DATA_SETTINGS& d) {
    const std::int32_t n = g.dataSetCount;
    g.dataSetCount = n + 1;
    d = DATA_SETTINGS{};
    d.title = "Data Range" + textio::formatI(g.dataSetCount, 2);
    d.fontKind = 3;
    d.fontFace = 0;
    d.fontSize = 0;
    d.color = seriesColor(n);
    d.elementOrder = textio::kTrue;
    d.points = points;
    return n;
}

// Ranges over the points: the first point sets both ends, a later value
// replaces an end only when it lies strictly beyond it. The y range takes
// the error bars in (errorElement 0: no error element).
void takeIntoRange(bool first, double lo, double hi, double& min, double& max) {
    if (first) {
        min = lo;
        max = hi;
    } else {
        if (lo < min) min = lo;
        if (hi > max) max = hi;
    }
}

void seriesRanges(std::span<const float> data, std::int32_t s, bool labelled, std::int32_t errorElement,
                  DATA_SETTINGS& d) {
    const std::int32_t valueElement = labelled ? 1 : 2;
    for (std::int32_t p = 1; p <= d.points; ++p) {
        const double y = readPackedElement(data, d, s, p, valueElement);
        const double e = errorElement > 0 ? readPackedElement(data, d, s, p, errorElement) : 0.0;
        takeIntoRange(p == 1, y - e, y + e, d.yMin, d.yMax);
        if (!labelled) {
            const double x = readPackedElement(data, d, s, p, 1);
            takeIntoRange(p == 1, x, x, d.xMin, d.xMax);
        }
    }
    if (labelled) {
        d.xMin = 0.0;
        d.xMax = d.points;
    }
}

// Series drawn as a line with markers (x-y series, labelled values of
// graph types 2 and 3): line kind 1 and the marker of the table, both in
// the series' colour, no fill; thin error bars in the colour when the
// graph type carries errors. n is the graph's data-set count before the
// series was added.
void lineAndMarkerStyle(std::int32_t n, bool errors, DATA_SETTINGS& d) {
    d.markerKind = seriesMarker(n);
    d.markerColor = d.color;
    d.lineColor = d.color;
    d.lineKind = 1;
    d.fillKind = 0;
    d.fillColor = 0;
    d.errorBarStyle = errors ? 1 : 0;
    d.errorBarColor = errors ? d.color : 0;
}

bool isLabelGraph(std::int32_t type) { return type >= 1 && type <= 3; }

std::int32_t xyDefaults(GRAPH_SETTINGS& graph, std::int32_t points, std::span<const float> data,
                        std::int32_t seriesCount, std::span<DATA_SETTINGS> series) {
    if (points < 1 || seriesCount < 1) return kBadCount;
    GRAPH_SETTINGS g = graph;
    if (isLabelGraph(g.graphType)) return kBadGraphType;
    const bool errors = g.graphType == kXYErrors;
    for (std::int32_t s = 1; s <= seriesCount && s <= static_cast<std::int32_t>(series.size()); ++s) {
        DATA_SETTINGS d;
        const std::int32_t n = startSeries(g, points, d);
        d.dataKind = 1;
        d.elementsPerPoint = errors ? 3 : 2;
        lineAndMarkerStyle(n, errors, d);
        seriesRanges(data, s, false, errors ? 3 : 0, d);
        series[static_cast<std::size_t>(s - 1)] = d;
    }
    graph = g;
    return kDone;
}

// Widens a linear range to whole units p: the low end down and the high end
// up to the next multiple unless it already lies on one (within the
// tolerance below). Returns the number of units from the new low to the new
// high.
double widenToUnits(double& low, double& high, double p) {
    constexpr double kTolerance = 1.1920928955078138e-7;
    const double lq = low / p;
    double lw = std::trunc(lq);
    if (lq < 0.0 && lw - lq >= kTolerance) lw -= 1.0;
    const double hq = high / p;
    double hw = std::trunc(hq);
    if (hq > 0.0 && hq - hw >= kTolerance) hw += 1.0;
    low = p * lw;
    high = p * hw;
    return std::nearbyint(hw - lw);
}

}  // namespace

std::int32_t GETGRAPHDEFAULTS(std::int32_t graphType, GRAPH_SETTINGS& graph) {
    GRAPH_SETTINGS& t = graphTemplate();
    t.graphType = graphType;
    graph = t;
    return kDone;
}

std::int32_t GETDATADEFAULTS(GRAPH_SETTINGS& graph, std::int32_t points, std::span<const float> data,
                             DATA_SETTINGS& series) {
    return xyDefaults(graph, points, data, 1, std::span<DATA_SETTINGS>(&series, 1));
}

std::int32_t GETMULTIDATADEFAULTS(GRAPH_SETTINGS& graph, std::int32_t points, std::span<const float> data,
                                  std::int32_t seriesCount, std::span<DATA_SETTINGS> series) {
    return xyDefaults(graph, points, data, seriesCount, series);
}

std::int32_t GETLABELMULTIDATADEFAULTS(GRAPH_SETTINGS& graph, std::int32_t points, std::span<const float> data,
                                       std::int32_t seriesCount, std::span<DATA_SETTINGS> series) {
    if (points < 1 || seriesCount < 1) return kBadCount;
    GRAPH_SETTINGS g = graph;
    if (!isLabelGraph(g.graphType)) return kBadGraphType;
    const bool errors = g.graphType == kLabelErrors;
    for (std::int32_t s = 1; s <= seriesCount && s <= static_cast<std::int32_t>(series.size()); ++s) {
        DATA_SETTINGS d;
        const std::int32_t n = startSeries(g, points, d);
        d.dataKind = 2;
        d.elementsPerPoint = errors ? 2 : 1;
        if (g.graphType == kLabelBars) {
            d.markerKind = 0;
            d.markerColor = 0;
            d.lineKind = 0;
            d.lineColor = 0;
            d.fillKind = seriesFill(n);
            d.fillColor = d.color;
            d.errorBarStyle = 0;
            d.errorBarColor = 0;
        } else {
            lineAndMarkerStyle(n, errors, d);
        }
        seriesRanges(data, s, true, errors ? 2 : 0, d);
        series[static_cast<std::size_t>(s - 1)] = d;
    }
    graph = g;
    return kDone;
}

std::int32_t GETAXISDEFAULTS(GRAPH_SETTINGS& graph, const DATA_SETTINGS& series, std::int32_t axisType,
                             std::int32_t function, AXIS_SETTINGS& axis) {
    return GETAXISMULTIDEFAULTS(graph, 1, std::span<const DATA_SETTINGS>(&series, 1), axisType, function, axis);
}

std::int32_t GETAXISMULTIDEFAULTS(GRAPH_SETTINGS& graph, std::int32_t seriesCount,
                                  std::span<const DATA_SETTINGS> series, std::int32_t axisType, std::int32_t function,
                                  AXIS_SETTINGS& axis) {
    if (seriesCount < 1 || series.empty()) return kBadCount;
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(seriesCount), series.size());
    GRAPH_SETTINGS g = graph;
    AXIS_SETTINGS a;

    // 1. Caption and position by axis type; the axis counters of the graph.
    switch (axisType) {
        case kAxisX:
        case kAxisR:
            a.caption = axisType == kAxisX ? "X Axis" : "R Axis";
            a.position = g.horizontalAxisCount == 0 ? kBottom : kTop;
            ++g.horizontalAxisCount;
            break;
        case kAxisY:
            a.caption = "Y Axis";
            a.position = g.verticalAxisCount == 0 ? kLeft : kRight;
            ++g.verticalAxisCount;
            break;
        case kAxisTheta:
            a.caption = "Theta Axis";
            a.position = kRight;
            ++g.verticalAxisCount;
            break;
        default: return kBadAxis;
    }
    a.axisType = axisType;

    // 2. Cartesian axes belong to graph types 1 to 5, polar ones to type 6.
    const bool polar = g.graphType == kPolar;
    const bool polarAxis = axisType == kAxisR || axisType == kAxisTheta;
    if (polar != polarAxis) return kBadAxis;
    if (function < kLinear || function > kLog2) return kBadAxis;

    // 3. Fields taken from the graph.
    a.captionFontKind = g.titleFontKind;
    a.captionFontFace = 0;
    a.captionFontSize = 0;
    a.captionColor = g.titleColor;
    a.labelFontKind = 7;
    a.labelFontFace = 0;
    a.labelFontSize = 0;
    a.rotateLabels = textio::kFalse;
    a.axisColor = g.axisColor;

    const bool horizontal = axisType == kAxisX || axisType == kAxisR;
    if (horizontal && series[0].dataKind == 2) {
        // 4. Bar axis: one slot per point of the first series.
        a.low = 0.0;
        a.high = series[0].points;
        a.step = 1.0;
        a.minorIntervals = 1;
        a.decimals = 0;
    } else {
        // 5. Range over all series.
        double low = horizontal ? series[0].xMin : series[0].yMin;
        double high = horizontal ? series[0].xMax : series[0].yMax;
        for (std::size_t s = 1; s < count; ++s) {
            low = std::min(low, horizontal ? series[s].xMin : series[s].yMin);
            high = std::max(high, horizontal ? series[s].xMax : series[s].yMax);
        }
        if (axisType == kAxisR && low < 0.0) {
            high = std::max(high, -low);
            low = 0.0;
        }
        if (!(low < high)) return kBadRange;
        if (!std::isfinite(low) || !std::isfinite(high)) return kBadRange;

        if (function != kLinear) {
            // 6. Logarithmic: whole powers of the base around the range.
            if (!(low > 0.0)) return kBadRange;
            const double b = logBase(function);
            const std::int32_t k = floorPower(low, b);
            a.decimals = k < 0 ? -k : 2;
            a.low = std::pow(b, k);
            a.high = std::pow(b, ceilPower(high, b));
            a.step = 1.0;
            a.minorIntervals = function == kLog2 ? 8 : 9;
        } else if (axisType == kAxisTheta) {
            // 7. Theta axis: quarter turns in degrees or in radians.
            constexpr double kPi = 3.14159265358979323846;
            const bool degrees = high - low > 4.0 * kPi;
            const double unit = degrees ? 90.0 : kPi / 2.0;
            const double n = widenToUnits(low, high, unit);
            static constexpr double kSmallCounts[5] = {4, 4, 4, 6, 4};  // by n = 0 to 4
            const double intervals = n >= 5.0 ? n : kSmallCounts[static_cast<int>(std::max(n, 0.0))];
            a.low = low;
            a.high = high;
            a.step = (high - low) / intervals;
            a.minorIntervals = 5;
            a.decimals = degrees ? 2 : 3;
        } else {
            // 7. Linear: whole units of the span's decade.
            const double p = std::pow(10.0, std::trunc(std::log10(high - low)));
            const double n = widenToUnits(low, high, p);
            if (!std::isfinite(n)) return kBadRange;
            static constexpr double kSmallCounts[6] = {10, 10, 8, 6, 8, 10};  // by n = 0 to 5
            const double intervals = n > 5.0 ? n : kSmallCounts[static_cast<int>(std::max(n, 0.0))];
            a.low = low;
            a.high = high;
            a.step = (high - low) / intervals;
            a.minorIntervals = 5;
            a.decimals = 3;
            if (polar) a.step *= 2.0;
        }
    }

    // 8. Tail.
    a.function = function;
    a.angleDirection = textio::kFalse;
    a.tickStyle = kTicksCross;
    a.majorTickColor = a.axisColor;
    a.gridColor = a.axisColor;
    a.minorTickColor = a.axisColor % 8;
    a.gridStyle = kGridMajor;
    a.gridLineKind = 5;
    a.labelNumberMode = 0;
    graph = g;
    axis = a;
    return kDone;
}

std::int32_t SCIGETDATAOFFSET(const DATA_SETTINGS& series, std::int32_t seriesIndex, std::int32_t point,
                              std::int32_t element) {
    const std::int32_t p = series.points;
    const std::int32_t e = series.elementsPerPoint;
    if (point < 1 || point > p || element < 1 || element > e) return -1;
    const std::int32_t el = textio::isTrue(series.elementOrder) ? element : e - element + 1;
    const std::int64_t index =
        el + (static_cast<std::int64_t>(seriesIndex - 1) * p + point - 1) * static_cast<std::int64_t>(e);
    if (index < INT32_MIN || index > INT32_MAX) return -1;
    return static_cast<std::int32_t>(index);
}

float readPackedElement(std::span<const float> data, const DATA_SETTINGS& series, std::int32_t seriesIndex,
                        std::int32_t point, std::int32_t element) {
    const std::int32_t i = SCIGETDATAOFFSET(series, seriesIndex, point, element);
    if (i < 1 || static_cast<std::size_t>(i) > data.size()) return 0.0f;
    return data[static_cast<std::size_t>(i - 1)];
}

}  // namespace plot
