#pragma once
// The report and help commands: File "&Show data report...", "&Show fit
// report..." and Help "&Quiblen HTML Help". Each writes its pages and hands
// the page to open to the fitting library's SHELLEXEC (bound anew by
// absolute path at every command), which opens it in the user's browser.
// A missing library or entry is reported ("cannot find ShellExec") and the
// pages are still written; pages that cannot be written are reported in one
// message and a frameset that was not written is not opened.
#include "core/state.h"

namespace app {

// The data report: its frameset, the statistics of every present data set,
// the data-set list and the report page; opens "DatReport_Frame.htm".
void SHOW_DATA_REPORT();

// The fit report: SHOW_REPORT(1).
void SHOW_FIT_REPORT();
// The same, as the multi-fit window calls it.
void SHOW_MULTIFIT_REPORT();

// kind 1: the fit report's frameset, its file list (one entry per present
// data set, unless a multi-fit run's list is in use) and the data report's
// list and page from the statistics of the last data report; opens
// "FitReport_Frame.htm". kind 2: opens "Fit_Report.htm" alone.
void SHOW_REPORT(core::Int kind);

// Opens "QuiblenHELP/Help_Viewer.htm" of the program folder.
void QUIBLENHTMLHELP();

}  // namespace app
