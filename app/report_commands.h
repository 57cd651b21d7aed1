#pragma once
// The report and help commands: File "&Show data report...", "&Show fit
// report..." and Help "&Quiblen HTML Help". Each writes its pages and hands
// the page to open to the fitting library's SHELLEXEC (bound anew by
// absolute path at every command), which opens it in the user's browser.
// A missing library or entry is reported ("cannot find ShellExec") and the
// pages are still written. A report's frameset is opened only when every
// page it shows is the user's (in a folder of the user's or root's,
// reached through no link of another user) and was written now, the fixed
// pages of the report folder at the program's start; otherwise the report
// is not opened and one message says why, page by page ("Report not
// shown"). The help and the reports' images are found beside the program,
// wherever it was started; what is missing of them is said in a message
// (the report is shown without them).
#include <optional>

#include "core/outcome.h"
#include "core/state.h"

namespace app {

// Every report command first fits again the sets whose fit no longer
// matches their data and settings (refitStaleSets, app/distplot.h); when
// it did, the plot's own fit report page is written anew from them.
void fitStaleSetsForReport();

// The data report: its frameset, the statistics of every present data set,
// the data-set list and the report page; opens "DatReport_Frame.htm".
void SHOW_DATA_REPORT();

// The fit report: SHOW_REPORT(1).
void SHOW_FIT_REPORT();
// The same under the multi-fit window's name; nothing in the program calls
// it (after "Fit All", "Show fit report..." shows the batch's report).
void SHOW_MULTIFIT_REPORT();

// The fit report as the plot shows it: its frameset, and beside it the
// page "Fit_Report.htm" that the last plot wrote (or, right after "Fit
// All", the batch fit's) with its file list (one entry per table, or the
// batch's list of files); an empty page while no data set is present.
// kind 1 opens "FitReport_Frame.htm", kind 2 "Fit_Report.htm" alone.
void SHOW_REPORT(core::Int kind);

// Opens "QuiblenHELP/Help_Viewer.htm" beside the program; says so when it
// is not there.
void QUIBLENHTMLHELP();

// What the fit report page that a plot (or a batch fit) closed came to,
// shown in the frame's status text, as every plot rewrites the page: a page
// that could not be written says so there, once until a page is written
// again, which clears the text; a refusal's message that follows (a link
// of another user, a write-protected page) is told in a box. Nothing
// happens when no page was written (reports::FIT_REPORT's calls that do not
// close an open page).
void showFitReportWritten(const std::optional<core::Outcome>& written);

}  // namespace app
