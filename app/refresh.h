#pragma once
// The refresh hub: the one way a change of data or settings reaches the
// plot. Converts the sets to be shown, works out their common range and runs
// the plot-and-fit pass once per set to be fitted or drawn, in the wait
// state (hourglass over the plot window).
#include <functional>

#include "core/state.h"

namespace app {

// Refreshes the plot. Does nothing while data set 1 is absent.
//
//   shown set   condition                       passes              drawn
//   1 to 3      SHOW_ALL_SETS, overlay Base     it .. last present  all, overlaid
//   1 to 4      otherwise                       it                  it
//   5           set 1's overlay Base            1 .. last present,  the composite
//                                               then 5
//   5           otherwise                       1, then 5           the composite
// In multi-plot mode one pass per entry of the multi-plot list instead.
void PLOTREFRESH();

// Replots the multi-plot list: one pass per entry with CURRENT_SET 1, each
// entry's data file read first (MULTIFIT "doone"); MULTIPLOT_COUNT counts
// the passes and is left at least 1. No wait state of its own.
void MULTIPLOTREFRESH();

// Set k converted, and the range a single refresh of it plots on taken as
// the common range (its sizes, 0 up to its largest value as plotted), for
// passes run on their own.
void takeCommonRangeOf(core::Int k);

// Sets (lowest bit of flag set) or ends the wait state: the plot window's
// mouse-move routine and cursor (hourglass or arrow).
void DOWAIT(core::logical flag);

// The set whose pass, in the running refresh of the composite view, fits
// the component sets together and builds the composite: the last present
// component set. The passes before it draw nothing and fit their own set
// alone; a call that fitted sets 1 to k together at each pass k would fit
// every set again at every later pass and build composites of the first
// sets that the last pass replaces. 0 outside such a refresh, and while
// every pass combines (setCompositeBuiltOnce(false)).
core::Int combiningPass();

// Mouse-move routine of the plot window during the wait state: the
// hourglass on every move.
void DOCURSORWAIT(core::Int unit, core::Int event, core::Int keystate, core::Int x, core::Int y);

// ---- seams for tests
// The pass the hub runs for each set (CURRENT_SET); DISTPLOT unless
// replaced. Returns the previous routine; an empty one restores DISTPLOT.
using PlotPass = std::function<void()>;
PlotPass replacePlotPass(PlotPass pass);

// Reads the data file of the multi-plot entry in (column, row) of the
// multi-fit window's grid before its pass; empty (the default): the batch
// fitting's MULTIFIT(column, row, "doone"). Returns the previous reader.
using MultiPlotEntryReader = std::function<void(core::Int column, core::Int row)>;
MultiPlotEntryReader replaceMultiPlotEntryReader(MultiPlotEntryReader reader);

// Whether the composite view builds the composite once, at the pass of the
// last present component set (true, the program's way), or at every pass
// from set 2 on, each pass fitting the sets up to its own together (tests
// compare the two). Returns the previous setting.
bool setCompositeBuiltOnce(bool once);

}  // namespace app
