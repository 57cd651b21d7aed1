#pragma once
// The plot-and-fit pass of one data set: binds the fitting library,
// applies a pending plot-area click, prepares the plot texts and points,
// conditions the include flags, has the library fit the set (or, for the
// composite, the composite), keeps the fitted modes and parameters, writes
// the HTML fit report, converts the data to the display form, draws data
// and curves (KRVPLOT) and updates the menus. The refresh hub runs it once
// per set to be fitted or shown; the multi-fit window calls it directly.
// What a pass does beyond its set is in its request: whoever runs it says
// so, and no flag set around the call steers it.
//
// A missing library or entry shows one box per missing entry
// ("cannot find autofit_setup" / "Cannot find autofit_setup", then
// fittingparam and ZAV_QSB_INTERFACE) at every pass; the plot and the
// report are still made from the results at hand. The library is bound by
// its absolute path in the program's folder (platform/api/library.h).
#include "core/state.h"

namespace app {

// Where a pass writes the fit report's tables (one per set that holds data).
enum class FitReportTarget {
    Page,         // the page "Fit_Report.htm" written anew (unit 5)
    BatchReport,  // appended to the batch fit's open report (unit 13)
    PlotList,     // the table of the pass's set appended to the multi-plot's
                  // open page (unit 5), headed by its file's name
    None,         // the report left as it is
};

struct PassRequest {
    core::Int set = 1;  // the set of the pass (1..5); CURRENT_SET for the time of the pass
    bool refit = true;  // the library fits, while superimposed or added functions are shown
    bool draw = true;   // the set is drawn
    // All sets shown (SHOW_ALL_SETS as the pass's caller has it): a
    // pending plot-area click is dropped, and a component pass has the
    // library fit sets 1 to set together and build the composite.
    bool allSets = false;
    // A component pass of the composite view before the one that builds
    // the composite: the library fits its set alone.
    bool fitAlone = false;
    // A pending plot-area click is applied to the set (or dropped while all
    // sets are shown); false: it is left for a pass that shows the set.
    bool clicks = true;
    // Where the tables go. A pass that writes the tables of every set that
    // holds data (Page, BatchReport) first fits, undrawn, every present set it does not fit itself whose
    // fit no longer matches its data and settings, the composite through
    // the composite view's passes, so that the report shows no stale fit.
    FitReportTarget report = FitReportTarget::Page;
};

void DISTPLOT(const PassRequest& request);

// The pass as the shared state asks for it: set CURRENT_SET, refit
// REFIT_FLAG, draw DRAW_FLAG, all sets SHOW_ALL_SETS, the tables appended
// to the batch fit's report while MULTIFIT_RUNNING is set and that report
// is open, else the page.
void DISTPLOT();

}  // namespace app
