#pragma once
// What the main window's modules keep for the life of the process (the
// refresh's range and scale, the plot module, the multi-fit window's
// highlighted cells, whether the status text tells of a report page that
// could not be written, the pages handed to the browser, and the test
// seams of the plot pass, the multi-plot reader and the mouse handlers),
// put back as the process starts. Each part is reset beside the state it
// keeps (detail below); resetAppState() runs them all.
namespace app {

void resetAppState();

namespace detail {
void resetRefreshState();         // refresh.cpp: range, scale, composite built once, pass and reader seams
void resetMainProgramState();     // main_program.cpp: the mouse handlers' seam
void resetMultiFitState();        // multifit.cpp: highlighted cells
void resetReportCommandsState();  // report_commands.cpp: the status text of a page not written
void resetPagesShownState();      // page_not_shown.cpp: the pages handed to the browser
}  // namespace detail

}  // namespace app
