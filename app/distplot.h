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
#include "reports/fit_report.h"

namespace app {

// Where a pass writes the fit report's tables (one per set that holds data).
enum class FitReportTarget {
    Page,         // the page "Fit_Report.htm" written anew (unit 5)
    BatchReport,  // appended to the batch fit's open report (unit 13)
    PlotList,     // the table of the pass's set appended to the multi-plot's
                  // open page (unit 5), headed by its file's name
    None,         // the report left as it is
};

// Which sets the pass's graph shows, and with them how the library fits a
// component set.
enum class PassKind {
    OneSet,  // the set alone: the library fits it alone
    // All sets shown (SHOW_ALL_SETS as the pass's caller has it): a
    // pending plot-area click is dropped, and a component pass has the
    // library fit sets 1 to its set together and build the composite.
    AllSets,
    // All sets shown, a component pass of the composite view before the
    // one that builds the composite: the library fits its set alone.
    AllSetsFitAlone,
};

// The kind of a pass of a component set: all sets shown or not.
constexpr PassKind passKindOf(bool allSetsShown) { return allSetsShown ? PassKind::AllSets : PassKind::OneSet; }

// The range the sets of one graph share (COMMON_RANGE): x from the
// smallest to the largest size of the sets, y up to the largest value
// plotted; each taken while its flag is set (USE_COMMON_RANGE).
struct CommonRange {
    bool x = false;
    bool y = false;
    core::Real xMin = 0.0f, xMax = 0.0f, yMin = 0.0f, yMax = 0.0f;
    // The range the shared state holds (PLOT_RANGE).
    static CommonRange ofState();
};

// A click in the plot area that a pass applies to the set it shows, at x, y
// in the plot window's units: the left button toggles the interval of a bar
// clicked or moves the lower fitting boundary, the right one moves the
// upper. Both only when a click that waited joins a new one. No button: no
// click.
struct PlotClick {
    bool left = false;
    bool right = false;
    double x = 0.0;
    double y = 0.0;
    bool any() const { return left || right; }
};

struct PassRequest {
    core::Int set = 1;  // the set of the pass (1..5), fitted and drawn; its end dips dropped
    bool refit = true;  // the library fits (whether or not fitted functions are drawn)
    bool draw = true;   // the set is drawn
    // Which set of the graph the pass draws, from 1: the first sets up the
    // graph, its axes and value scale; later ones draw over it in their own
    // styles (the pass number picks them, and the legend entry).
    core::Int pass = 1;
    // Several sets or files share the graph, each with a legend entry
    // (later component sets overlaid on the first, or MultiPlot): no
    // parameter table or fitting boundaries, the multi-plot labels.
    bool multiPlot = false;
    // The range the graph's sets share, for its axes and curves.
    CommonRange range{};
    // Which sets are shown, and whether a component pass fits the sets
    // together (PassKind).
    PassKind kind = PassKind::OneSet;
    // Whether all sets are shown: any kind but OneSet.
    bool allSets() const { return kind != PassKind::OneSet; }
    // The plot-area click applied to the set (dropped, and the pass ended,
    // while all sets are shown); what the pass cannot apply yet waits for
    // the next click in the plot area (WAITING_CLICK).
    PlotClick click{};
    // Where the tables go.
    FitReportTarget report = FitReportTarget::Page;
    // The pass first fits, undrawn, every present set it does not fit
    // itself whose fit no longer matches its data and settings, the
    // composite through the composite view's passes: a pass that writes the
    // tables of every set that holds data (Page, BatchReport) does, so that
    // the report shows no stale fit.
    bool refitOthers = true;
    // How the tables are headed: by set on the plot's own page, by the file
    // they were read from on a batch fit's report and a multi-plot's page.
    reports::TableHeading heading = reports::TableHeading::BySet;
};

void DISTPLOT(const PassRequest& request);

// The click a pass that shows a set applies: `click` (the one that started
// its refresh, if any) joined by the buttons of a click that waits, at
// `click`'s own position. A refresh that no click started drops the click
// that waits.
PlotClick withWaitingClick(PlotClick click);

// A click that no pass applied (no pass ran) waits for the next.
void leaveClickWaiting(const PlotClick& click);

// Before a report: fits again, undrawn and unreported, every present set
// whose fit no longer matches its data and settings (a settings file read,
// a dialog accepted with automatic refit off), the composite through the
// composite view's passes, as a pass that writes the report does for the
// sets it does not fit itself. Nothing while set 1 is absent or the
// library has no fitting entry. True when any set was fitted.
bool refitStaleSets();

// The plot's own fit report page written anew from the sets held: a table
// per present set, headed by set, as the plot's passes write it.
void writePlotFitReportPage();

}  // namespace app
