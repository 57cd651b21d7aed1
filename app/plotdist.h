#pragma once
// The plot composition: one data set drawn into the plot window through the
// plotting library: the graph frame with its axes (the first set of a graph
// only), the data as markers or as a histogram with error bars and excluded
// intervals in colour 4, the fitted modes and their sum, the fitting
// boundaries, then the text box, the parameter table with the data-set
// selectors, the multi-plot legend and the plot's hot spots.
//
// Several sets share one graph: each drawing says which set of the graph
// it is (SetDrawing::pass); only the first sets up graph, axes and value
// scale, later ones draw over it with their own styles (solid bars first, then hatched
// bars rising, falling and upright; curves in the pass's colour or line
// kind). Everything is in the plotting library's 10240 x 8000 window units.
#include <array>

#include "app/krvplot.h"
#include "platform/api/windows.h"
#include "plot/records.h"

namespace app {

// The plot window module's state, kept from one call to the next.
struct PlotModuleState {
    plot::GRAPH_SETTINGS graph;
    std::array<plot::AXIS_SETTINGS, 2> axes;  // X, Y
    plot::DATA_SETTINGS dataSeries;
    plot::DATA_SETTINGS curveSeries;
    plot::DATA_SETTINGS frameSeries;
    plot::DATA_SETTINGS boundarySeries;
    // PLOT_CURVES: the drawn copy of the curve table, (x, y) per point.
    std::array<float, 2 * kCurvePoints * kCurves> PLOT_CURVES{};
    // The graph's value range and scale, kept for the later sets drawn on
    // it: the smallest positive and the largest value of its first set in
    // plotted units, and the power of ten all plotted values are divided by.
    float Y_RANGE_MIN = 1e30f;
    float Y_RANGE_MAX = 0.0f;
    double SCALE_POWER = 1.0;
    // The plot window's size in pixels, read at every call.
    int windowWidth = 0;
    int windowHeight = 0;
    // Window units per pixel of the graph.
    float xscale = 8.0f;
    float yscale = 8.0f;
    // MultiPlot entries 1 to 15: the point of the entry's curve its legend
    // box points to, and the box (x1, y1, x2, y2).
    std::array<double, 16> MULTIPLOT_ANCHOR_X{};
    std::array<double, 16> MULTIPLOT_ANCHOR_Y{};
    std::array<std::array<double, 4>, 16> MULTIPLOT_BOX{};
    // How many of those boxes the graph on screen shows (entries 1 to n).
    int legendBoxesShown = 0;
};
// The module's state (app/module_state.h).
PlotModuleState& plotModule();

// The screen as the plot's layout counts it (SCREEN_METRICS): its size in
// the pixels the plot is drawn in, the device's own whatever the scale
// factor of the windows.
platform::ScreenSize plotScreen();

// Draws set d.k with its curves (KRVPLOT's table).
void PLOTDIST(const SetDrawing& d, const CurveTable& table);

// KRVPLOT's one-shot step: before the first drawing (the first set of a
// graph, pass 1) the plot window is set up once more; the plot window gets
// the focus in every case.
void prepareFirstDrawing(core::Int pass);

// The colour c of a colour plot, or 0 when black and white is chosen.
int colourOr0(int c);
// The line kind of the count-th set of a graph (6 to 10, repeating).
int passLineKind(core::Int count);

}  // namespace app
