#pragma once
// The plotting library's three records, owned by the caller and passed by
// reference to every routine: GRAPH_SETTINGS for one graph, DATA_SETTINGS for
// one data series, AXIS_SETTINGS for one axis; with the code values and the
// return codes shared by the whole library.
//
// Integers are 32-bit, ranges and steps 64-bit reals, logicals 32-bit words
// (textio::logical: -1 true, tested on bit 0), texts fixed-length and
// blank-padded. Colours are indices 0 to 15 of the 16-colour palette.
// Geometry is in window units of the 10240 x 8000 window, y downward.
#include <cstdint>

#include "textio/logical.h"
#include "textio/text.h"

namespace plot {

using textio::logical;

// Graph types (GRAPH_SETTINGS::graphType).
enum GraphType : std::int32_t {
    kLabelBars = 1,    // bars of labelled values, filled with patterns
    kLabelLines = 2,   // labelled values joined by lines, with markers
    kLabelErrors = 3,  // labelled values with markers and error bars
    kXYMarkers = 4,    // x-y graph
    kXYErrors = 5,     // x-y graph with error bars (x, y, error)
    kPolar = 6,        // radius and angle
};

// Axis types (AXIS_SETTINGS::axisType).
enum AxisType : std::int32_t { kAxisX = 0, kAxisY = 1, kAxisR = 2, kAxisTheta = 3 };

// Axis functions: linear, base-10, natural (base 2.7182817, the 32-bit e)
// and base-2 logarithms.
enum AxisFunction : std::int32_t { kLinear = 0, kLog10 = 1, kLogE = 2, kLog2 = 3 };

// Axis positions: the frame side the axis lies on (in a polar graph the
// angle at which the theta scale starts).
enum AxisPosition : std::int32_t { kBottom = 1, kTop = 2, kLeft = 3, kRight = 4 };

// Tick styles: none, inside the frame, outside, across the axis line.
enum TickStyle : std::int32_t { kNoTicks = 0, kTicksInside = 1, kTicksOutside = 2, kTicksCross = 3 };

// Grid styles: none; lines at major ticks; at major and minor ticks; only a
// line at zero; major and zero; major, minor and zero.
enum GridStyle : std::int32_t {
    kNoGrid = 0,
    kGridMajor = 1,
    kGridMajorMinor = 2,
    kGridZero = 3,
    kGridMajorZero = 4,
    kGridAllZero = 5,
};

// Return codes of the library's routines.
enum PlotCode : std::int32_t {
    kDone = 0,
    kNoGraphics = 1,      // the graphics cannot be set up
    kBadFont = 2,         // a font cannot be selected
    kBadGraphType = 3,    // graph type not allowed; in the series routines: more series than announced
    kBadAxis = 4,         // axis type, function, position, step or range not allowed
    kBadRange = 5,        // axis defaults: high not above low, or a log range not above 0
    kBadSeriesShape = 6,  // no points, or elements per point out of range
    kBadCount = 7,        // a count below 1
    kGraphNotDrawn = 8,   // PLOTGRAPH has not completed on this graph yet
};

struct GRAPH_SETTINGS {
    textio::FixedString<160> title;
    std::int32_t titleFontKind = 0;
    std::int32_t titleFontFace = 0;  // also used for the second title
    std::int32_t titleFontSize = 0;  // also used for the second title
    std::int32_t titleColor = 0;
    textio::FixedString<160> secondTitle;  // carried, not drawn
    std::int32_t secondTitleFontKind = 0;
    std::int32_t secondTitleColor = 0;
    std::int32_t graphType = 0;
    std::int32_t axisColor = 0;
    std::int32_t backgroundColor = 0;
    // The graph's rectangle in pixels of the plot window.
    std::int32_t screenLeft = 0;
    std::int32_t screenTop = 0;
    std::int32_t screenRight = 0;
    std::int32_t screenBottom = 0;
    // TRUE: the first drawing sets the plot window to its largest size first.
    logical setWindowSize = textio::kFalse;
    // Counters that tie the library's calls together.
    std::int32_t dataSetCount = 0;         // series that received defaults
    std::int32_t horizontalAxisCount = 0;  // X and R axes that received defaults
    std::int32_t verticalAxisCount = 0;    // Y and theta axes that received defaults
    std::int32_t graphDrawnCount = 0;      // completed PLOTGRAPH calls
    std::int32_t seriesAnnounced = 0;      // sum of PLOTGRAPH's series counts
    std::int32_t seriesDrawn = 0;          // series drawn by the series routines
};

struct DATA_SETTINGS {
    textio::FixedString<120> title;  // the series' name in legends
    std::int32_t fontKind = 0;       // font of the legend text
    std::int32_t fontFace = 0;
    std::int32_t fontSize = 0;
    std::int32_t color = 0;
    std::int32_t markerKind = 0;  // 0 none, 1 to 10
    std::int32_t markerColor = 0;
    std::int32_t lineKind = 0;  // 0 none, 1 to 10
    std::int32_t lineColor = 0;
    std::int32_t fillKind = 0;  // bar fill, 0 to 6
    std::int32_t fillColor = 0;
    std::int32_t errorBarStyle = 0;  // 0 none, 1 thin, 2 thick
    std::int32_t errorBarColor = 0;
    std::int32_t dataKind = 0;  // 1 x-y data, 2 labelled values
    // TRUE: the elements of a point are stored in order; FALSE: reversed.
    logical elementOrder = textio::kTrue;
    std::int32_t points = 0;
    std::int32_t elementsPerPoint = 0;  // 2 or 3 for x-y data, 1 or 2 for labelled values
    double xMin = 0.0;
    double xMax = 0.0;
    double yMin = 0.0;  // error bars included
    double yMax = 0.0;
};

struct AXIS_SETTINGS {
    textio::FixedString<160> caption;
    std::int32_t captionFontKind = 0;
    std::int32_t captionFontFace = 0;
    std::int32_t captionFontSize = 0;
    std::int32_t captionColor = 0;
    std::int32_t labelFontKind = 0;  // font of the tick labels
    std::int32_t labelFontFace = 0;
    std::int32_t labelFontSize = 0;
    // Vertical axes: tick labels drawn turned (the caption is turned anyway).
    logical rotateLabels = textio::kFalse;
    std::int32_t position = 0;   // AxisPosition
    std::int32_t axisType = 0;   // AxisType
    std::int32_t axisColor = 0;  // colour of the axis' frame line
    std::int32_t function = 0;   // AxisFunction
    // Theta axes: TRUE counts angles one way round, FALSE the other.
    logical angleDirection = textio::kFalse;
    double low = 0.0;
    double high = 0.0;
    double step = 0.0;  // major tick distance (one power of the base on log axes)
    // 0: labels in the automatic form; above 0: the LOADCHR mode used with
    // the decimals below.
    std::int32_t labelNumberMode = 0;
    std::int32_t decimals = 0;
    std::int32_t tickStyle = 0;       // TickStyle
    std::int32_t majorTickColor = 0;  // also labels and the zero line
    std::int32_t minorTickColor = 0;
    std::int32_t minorIntervals = 0;  // minor intervals in one major interval
    std::int32_t gridStyle = 0;       // GridStyle
    std::int32_t gridLineKind = 0;    // line kind of grid and zero lines
    std::int32_t gridColor = 0;
};

}  // namespace plot
