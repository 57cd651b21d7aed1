#pragma once
// The refresh hub: the one way a change of data or settings reaches the
// plot. Converts the sets to be shown, works out their common range and runs
// the plot-and-fit pass once per set to be fitted or drawn, in the wait
// state (hourglass over the plot window).
#include <functional>

#include "app/distplot.h"
#include "core/state.h"

namespace app {

// What a refresh asks of its passes beyond what the view decides.
struct RefreshRequest {
    // false: the plot redrawn from the fits held, the library not called
    // (the plot setup outside MultiPlot).
    bool refit = true;
    // false: the fit report's page left as it is (the plot drawn again at
    // another width, nothing fitted anew, a batch fit's report kept).
    bool report = true;
    // The plot-area click the refresh was started by, given to its first
    // pass; what that pass cannot apply waits for the next (WAITING_CLICK).
    PlotClick click{};
};

// Refreshes the plot. Does nothing while data set 1 is absent.
//
//   shown set   condition                       passes              drawn
//   1 to 3      SHOW_ALL_SETS, overlay Base     it .. last present  all, overlaid
//   1 to 4      otherwise                       it                  it
//   5           set 1's overlay Base            1 .. last present,  the composite
//                                               then 5
//   5           otherwise                       1, then 5           the composite
// In multi-plot mode one pass per entry of the multi-plot list instead;
// while its list is empty (or every entry left it, unread) the sets held
// are plotted as above.
// Each pass is told its set, which set of the graph it draws, whether
// several sets share the graph (later sets overlaid on the first) and
// their common range; CURRENT_SET stays the set shown. The last pass
// writes the fit report's page. MULTIPLOT_COUNT counts the passes (while
// MultiPlot is off: on, it is the list's count, which stays) and
// COMMON_RANGE, USE_COMMON_RANGE, SHOW_ALL_SETS and N_SETS are left for
// the next refresh and the plot window's handlers. Every pass applies the
// click that waits, if any (withWaitingClick).
void PLOTREFRESH(const RefreshRequest& request);
void PLOTREFRESH();  // refitting

// Replots the multi-plot list: one pass per entry with CURRENT_SET 1, each
// entry's data file read first (readListedFileAgain: MULTIFIT's "doone",
// saying only what was not said of the file before) and drawn as the entry's
// set of the graph on the range its reading took; the fit report holds a
// table per entry, headed by its file. An entry whose file cannot be read
// (its reader says why) leaves the list, the later ones move up and the
// window's entry numbers follow; MULTIPLOT_COUNT is the number of entries
// kept. No wait state of its own.
void MULTIPLOTREFRESH(const RefreshRequest& request);
void MULTIPLOTREFRESH();  // refitting

// Draws entry `entry` of the multi-plot list, whose data file was just
// read into the sets, over the entries before it: one pass of CURRENT_SET
// as that entry's set of the graph, on the range its reading took. The fit
// report's page holds the tables of the entries before it as the list's
// last page held them, then this file's, headed by its name: a table per
// file shown, in list order. Nothing while set 1 is absent.
void plotMultiPlotEntry(core::Int entry);

// Set k converted, and the range a single refresh of it plots on taken as
// the common range (its sizes, 0 up to its largest value as plotted), for
// passes run on their own.
void takeCommonRangeOf(core::Int k);

// Sets (lowest bit of flag set) or ends the wait state: the plot window's
// mouse-move routine and cursor (hourglass or arrow).
void DOWAIT(core::logical flag);

// Mouse-move routine of the plot window during the wait state: the
// hourglass on every move.
void DOCURSORWAIT(core::Int unit, core::Int event, core::Int keystate, core::Int x, core::Int y);

// ---- seams for tests
// The pass the hub runs for each set, with its request; DISTPLOT unless
// replaced. Returns the previous routine; an empty one restores DISTPLOT.
using PlotPass = std::function<void(const PassRequest&)>;
PlotPass replacePlotPass(PlotPass pass);

// Reads the data file of the multi-plot entry in (column, row) of the
// multi-fit window's grid before its pass, true when its sets were taken;
// empty (the default): the batch fitting's readListedFileAgain(column, row).
// Returns the previous reader.
using MultiPlotEntryReader = std::function<bool(core::Int column, core::Int row)>;
MultiPlotEntryReader replaceMultiPlotEntryReader(MultiPlotEntryReader reader);

}  // namespace app
