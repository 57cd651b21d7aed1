#pragma once
// What the reports keep for the life of the process (the fit report's
// units and last page, the open file list and the last one written, the
// display settings the data report keeps aside), put back as the process
// starts. Each part is reset beside the state it keeps (detail below);
// resetReportsState() runs them all.
namespace reports {

void resetReportsState();

namespace detail {
void resetDataReportState();    // data_report.cpp: the settings kept aside
void resetReportFramesState();  // report_frames.cpp: the open and the last file list
}  // namespace detail

}  // namespace reports
