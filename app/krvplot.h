#pragma once
// The fitted curves of the set being drawn: the size range of the curves
// (the data's, the common range of overlaid sets or the user's axis limits,
// rounded out to tidy values), a logarithmic grid of 101 sizes over it, each
// fitted mode and their sum on that grid in the units the data are shown in
// (a density per ln of size, or per log10 of size with NORMALIZE_LOG10, for
// classified and frequency data; grid-step amounts summed into a cumulative
// curve for cumulative data), handed with everything else to the plot
// composition PLOTDIST.
#include <span>
#include <string>
#include <vector>

#include "app/distplot.h"
#include "app/pass_forms.h"
#include "app/plot_points.h"
#include "app/state_blocks.h"
#include "core/state.h"

namespace app {

inline constexpr int kCurvePoints = 101;  // CURVE_POINTS
inline constexpr int kCurves = 7;         // the sum, then modes 1 to 6

// CURVE_TABLE: for each of the 7 curves (1 the sum of the modes, m + 1 mode
// m) and each point a size and a value, 32-bit reals packed (size, value)
// per point and curve after curve, as the plotting library takes a series.
class CurveTable {
public:
    explicit CurveTable(int points = kCurvePoints)
        : points_(points), data_(static_cast<std::size_t>(2 * points * kCurves), 0.0f) {}
    int points() const { return points_; }
    float& size(int curve, int i) { return data_[index(curve, i)]; }
    float& value(int curve, int i) { return data_[index(curve, i) + 1]; }
    float size(int curve, int i) const { return data_[index(curve, i)]; }
    float value(int curve, int i) const { return data_[index(curve, i) + 1]; }
    // The packed (size, value) pairs of one curve.
    std::span<const float> curve(int c) const {
        return std::span<const float>(data_).subspan(index(c, 1), static_cast<std::size_t>(2 * points_));
    }

private:
    std::size_t index(int curve, int i) const {
        return static_cast<std::size_t>(2 * ((curve - 1) * points_ + (i - 1)));
    }
    int points_;
    std::vector<float> data_;
};

using PlotPointArray = textio::Array<double, textio::Bounds{1, 3}, textio::Bounds{1, core::kPlotPoints}>;

// What the pass hands the curve drawing and the composition for set k, in
// the order of their argument lists. The arrays are views of the shared
// state; textio::Span1 views are 1-based.
struct SetDrawing {
    core::Int k = 1;  // the set drawn
    core::Int componentSets = core::kComponentSets;
    textio::Span1<const core::Int> overlayMode{nullptr, core::kSets};   // OVERLAY_MODE of all sets
    textio::Span1<const core::Int> dataTypeDisp{nullptr, core::kSets};  // the form each set is shown in
    core::Int fitModeFlag = 0;                                          // FIT_MODE_FLAG(k)
    textio::Span1<const core::Int> present{nullptr, core::kSets};       // PRESENT of all sets
    core::Int usedMergeRatio = 1;
    core::Int maxIntPerDecade = 30;
    const PlotParams* plotParams = nullptr;
    core::Int modes = core::kModes;
    const core::Text255* title = nullptr;  // PLOT_LABELS of k
    const core::Text255* xCaption = nullptr;
    const core::Text255* yCaption = nullptr;
    const PlotPointArray* points = nullptr;                  // PLOT_POINTS
    textio::Span1<const core::logical> fitInclude{nullptr};  // FIT_INCLUDE from FIRST(k) on
    const core::Int* freeze = nullptr;                       // FREEZE(., ., k): (parameter, mode)
    core::Int pointDimension = core::kPlotPoints;
    core::Int pointCount = 0;                                          // points in PLOT_POINTS
    textio::Span1<const core::Int> modeResult{nullptr, core::kModes};  // MODE_RESULT(., k)
    core::Int modeLimit = 0;                                           // the last mode of k with a result
    core::Int intervalsInFit = 0;                                      // INTERVALS_IN_FIT(k)
    core::Int nModesFitted = 0;                                        // N_MODES_FITTED(k)
    core::Real target = 0.0f;                                          // TARGET_CRITERION(k)
    bool nothingToFit = false;  // not fitted: no interval in the fit holds a positive amount, or too few intervals
    std::string notFitted;      // what the table or legend says of it: "Nothing to fit", "Too few intervals to fit (2)"
    core::Int zerosFlag = 1;    // not used
    core::logical normalizeLog10 = core::kFalse;
    // Where the set stands in its graph (the pass's request): which set of
    // the graph it is, whether several share it, and their common range.
    core::Int pass = 1;
    bool multiPlot = false;
    CommonRange range{};
    // The plotted x of the fitting boundaries the pass used, marked for a
    // component set drawn alone and recorded for the clicks on the drawing.
    PlottedBoundaries fitBoundaries{};

    core::Int dataType() const { return dataTypeDisp(k); }
    core::Int frozen(int p, int m) const { return freeze[(p - 1) + core::kParams * (m - 1)]; }
    double point(int element, int j) const { return (*points)(element, j); }
};

// The drawing of set k as the pass hands it on, from the shared state and
// the forms the pass shows the sets in (which the drawing views: they
// outlive it), as the first set of its graph (the pass sets pass,
// multiPlot and range).
SetDrawing drawingOfSet(core::Int k, const PassForms& forms);

// The size range of the curves: XMIN and XMAX from the data (or the common
// range of overlaid component sets), the axis limits, rounded out to
// 10^t x 1.01, 0.101, 1.01 below and 10^t x 1.01, 1.0, 10.0 above; sizes at
// or below 1e-30 take 1e-30.
void curveRange(const SetDrawing& d, core::Real& xmin, core::Real& xmax);

// The grid of the curves: for every curve, size i = xmin (xmax / xmin)^((i - 1)
// / 101), i = 1 to 101, so that the last size stays one step below xmax.
void fillCurveGrid(CurveTable& table, core::Real xmin, core::Real xmax);

// MAKEDIST: the curves of set k's modes on a table whose sizes the caller
// filled for every curve; points() evaluation points for classified and
// frequency data, one fewer for cumulative data.
void MAKEDIST(core::Int k, std::span<const core::Int> dataTypes, const PlotParams& params, CurveTable& table,
              core::Int nModesFitted, std::span<const core::Int> modeResult, core::logical normalizeLog10);

// KRVPLOT: the curves of set k on the grid of its curve range, then
// PLOTDIST with them.
void KRVPLOT(const SetDrawing& d);

}  // namespace app
