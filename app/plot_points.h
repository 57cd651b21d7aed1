#pragma once
// What the plot-and-fit pass prepares for the drawing of set k, and the
// plot-area clicks it applies: the plot texts (title and axis captions, with
// captions made from the set's types and units when the user gave none), the
// plot points (x, y and error of each converted interval in the display
// form, the pass state's PLOT_POINTS), the clicks that toggle an interval's
// include flag or move a fitting boundary, and the plotted x of the fitting
// boundaries.
//
// Clicks are tested against the record of the last drawing (LAST_DRAWING):
// the positions it drew (bar edges and bar centres for classified data, the
// plotted points and the midpoints between them otherwise) and the fitting
// boundaries it was given. Positions of another set, or of a drawing that
// made none, are not tested.
//
// What reads a data form takes the one the pass shows set k in
// (app/pass_forms.h), not the set's own DATA_TYPE_DISP.
#include "app/distplot.h"
#include "app/include_flags.h"
#include "app/state_blocks.h"
#include "core/state.h"

namespace app {

// The plotted x (a size) of the lower and upper fitting boundaries of a
// set, where the drawing marks them.
struct PlottedBoundaries {
    double low = 0.0;
    double high = 0.0;
};

// Title, x caption and y caption of set k into the pass state's PLOT_LABELS(., k);
// for a graph of several sets (multiPlot) the multi-plot labels
// (DISTPLOT_LABELS) over them where given.
void makePlotTexts(core::Int k, core::Int form, bool multiPlot = false);

// The plot points before the fit; also updates the same-set memo.
void buildPlotPoints(core::Int k, core::Int form);
// The plot points after the data were converted to their display form
// (the errors of the first build kept).
void rebuildPlotPoints(core::Int k, core::Int form);
// Points the drawing receives: N_CONV(k), one more for classified data.
core::Int plotPointCount(core::Int k, core::Int form);

// A left click on a bar of classified data toggles the include flag of its
// point (of every input point of a merged interval, after which the set is
// converted again); the left button is then used up. Returns true when the
// pass must start again from its text-box step (merged data).
bool applyBarClick(core::Int k, core::Int form, PlotClick& click, const LAST_DRAWING_t& drawing);
// The boundary clicks: a left click beside the bars moves the lower fitting
// boundary to the interval clicked, a right click the upper one (to the
// interval's lower or upper edge, whatever form the points are drawn in),
// and the range follows from them as the conversion derives it; the
// buttons are used up. A set new to the pass without a range yet takes the
// one its boundaries give and leaves the click unused, for the next pass.
// Without a click no boundary moves.
void applyBoundaryClicks(core::Int k, core::Int form, PlotClick& click, const LAST_DRAWING_t& drawing);

// The plotted boundaries of set k's fit range `range`, from its plot
// points: the lower edge of its first interval and the upper edge of its
// last, or for frequency points the first and last point.
PlottedBoundaries setFitBoundaries(core::Int k, core::Int form, IntervalRange range);

// Records a drawing of set k (LAST_DRAWING): the fitting boundaries it was
// given, the window positions x and y of each drawn point (for classified
// data the bar edges and tops, one more edge than bars), and the midpoints
// derived from them. count 0: the drawing made none.
void recordPlotPositions(core::Int k, PlottedBoundaries boundaries, bool classified, core::Int count, const double* x,
                         const double* y);

}  // namespace app
