#pragma once
// The input-data parameters dialog: for component sets 1 to 4 (four tabs)
// how the input data are to be read (data form, size type and unit,
// weighting and concentration unit, particle density, error type) and, in
// its larger form "Input Data" (main dialog 150, page 171), the points
// themselves in the data editor with its automatic data entry. When data
// set 1 holds more points than the editor takes, the smaller form "Input
// data parameters" (154, page 147) opens instead, after the message
// "Datapoint limit exceeded".
//
// Each tab change stores the page and the editor's rows into the set shown
// so far (display_data.h). OK stores the last set shown, counts the present
// component sets, switches the plot to all sets and asks for the menus
// recomputed and, when automatic refitting is on, the plot refreshed; when
// the sets' data changed (core::EnteredSets), first that a MultiPlot view
// give way to them (FollowUp::DataEntered). Cancel leaves everything as it
// was when the dialog opened: the set shown, and what tab changes and the
// automatic data entry stored (points, present flags, re-packing, per-set
// defaults, data forms, the generators' inputs, the editor's store).
#include "dialogs/dialog_result.h"

namespace dialogs {

// Runs the dialog (Edit menu "&Input-data parameters..."). It opens on
// data set 1, which OK leaves the main window's set.
DialogResult INPUT_DATA_PARAMETERS_DIALOG2();

}  // namespace dialogs
