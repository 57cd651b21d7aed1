#pragma once
// Graphs (the plot module): the graph frame with its axes, x-y data series,
// labelled series with their legend.
//
// The frame spans x 1600 to 8640 and y 800 to 6032 of the 10240 x 8000
// window. PLOTGRAPH must complete on a graph record before its series are
// drawn; each routine writes the graph record back only when it returns
// kDone (records.h has the codes).
//
// Series data are packed arrays of 32-bit reals (defaults.h). Values that
// an axis cannot map (0 or less on a logarithmic axis) are skipped; an axis
// that cannot be mapped at all (limits 0 or less on a logarithmic axis,
// high not above low) returns kBadAxis before anything of the series is
// drawn. Nothing is ever drawn at infinity.
#include <cstdint>
#include <span>
#include <string>

#include "plot/records.h"

namespace plot {

// The frame and the axes: background, title, frame lines, ticks, grid,
// tick labels and captions; cartesian graphs with 2 to 4 axes, polar
// graphs with one radius and one angle axis. seriesCount is added to the
// series the graph announces; Y-axis label values are multiplied by
// labelScale. Returns 0, 1, 2, 4 or 7.
std::int32_t PLOTGRAPH(GRAPH_SETTINGS& graph, std::int32_t axisCount, std::span<const AXIS_SETTINGS> axes,
                       std::int32_t seriesCount, double labelScale);

// One x-y series (series 1 of the array), or series 1 to seriesCount with
// their own records: lines (graph type 2), markers with error bars (types 3
// and 5), bars between successive x (type 1). A negative y is drawn at its
// magnitude in colour 4. Returns 0, 2, 3 (drawn, more series than
// announced), 4, 6 or 8.
std::int32_t PLOTDATA(GRAPH_SETTINGS& graph, std::span<const float> data, const DATA_SETTINGS& series,
                      const AXIS_SETTINGS& xAxis, const AXIS_SETTINGS& yAxis);
std::int32_t PLOTMULTIDATA(GRAPH_SETTINGS& graph, std::span<const float> data, std::int32_t seriesCount,
                           std::span<const DATA_SETTINGS> series, const AXIS_SETTINGS& xAxis,
                           const AXIS_SETTINGS& yAxis);

// The window coordinates of the points of series 1 of the array (|y|), one
// element per point, written only when the series' line kind is not 0.
// The series index is not used. A graph not drawn yet shows the message
// box "not"/"not". Elements of points that cannot be mapped are left as
// they are. Returns 0, 2, 4, 6 or 8 (the caller may ignore it).
std::int32_t DATATOWINDOW(GRAPH_SETTINGS& graph, std::span<const float> data, std::int32_t seriesIndex,
                          const DATA_SETTINGS& series, const AXIS_SETTINGS& xAxis, const AXIS_SETTINGS& yAxis,
                          std::span<double> windowX, std::span<double> windowY);

// Labelled values (graph types 1 to 3): grouped bars, or values joined by
// lines with markers and error bars, the slot labels under the X axis and
// a legend entry per series. The X axis must be linear from 0 to the point
// count of series 1 with step 1. Returns 0, 2, 3, 4, 6, 7 or 8.
std::int32_t PLOTLABELDATA(GRAPH_SETTINGS& graph, std::span<const std::string> labels, std::span<const float> data,
                           const DATA_SETTINGS& series, const AXIS_SETTINGS& xAxis, const AXIS_SETTINGS& yAxis);
std::int32_t PLOTLABELMULTIDATA(GRAPH_SETTINGS& graph, std::span<const std::string> labels, std::span<const float> data,
                                std::int32_t seriesCount, std::span<const DATA_SETTINGS> series,
                                const AXIS_SETTINGS& xAxis, const AXIS_SETTINGS& yAxis);

}  // namespace plot
