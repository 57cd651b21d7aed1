#pragma once
// The display-data parameters dialog "Display data parameters" (main
// dialog 145, tab control 1312, five tabs with page 146 in its display
// kind) and its one-page form "Display Data Parameters" (dialog 127).
//
// The tabbed dialog edits, for the four component sets and the composite,
// the display data form, size type and unit, weighting and concentration
// unit, the error bars, and how a component set joins the composite. Check
// box 1338 "Peg all Component Data Set display parameters to Data Set 1"
// (PEG_DISPLAY) makes sets 2 to 4 follow set 1: toggling it stores the page
// at once, copies set 1's display parameters to sets 2 to 4, and shows the
// set again with its controls disabled or enabled.
//
// The initialisation and tab-change callbacks serve the input-data dialog
// (input_data.h) as well; a tab change stores the page (and the editor's
// rows) into the set shown so far and shows the chosen set.
#include <functional>

#include "dialogs/dialog_result.h"
#include "platform/api/dialog.h"

namespace dialogs {

struct Refusals;  // tabbed_frame.h: where a reader's refused texts go

// Runs the tabbed dialog (Edit menu "&Display-data parameters..."). On OK:
// the page into the set shown last, converted; the composite present when a
// component set is shown in a cumulative form; with automatic refitting
// on, the plot shows all sets from set 1 and is to be refreshed.
DialogResult DISPLAY_DATA_PARAMETERS_DIALOG2();

// Callbacks shared by the display-data and input-data dialogs: the page
// shown inside tab control 1312 when the main dialog is created, and a tab
// change (or a toggle of the peg check box, which shows the same set again).
void SHOWDISPLAYDATASUB(platform::DialogRecord& dlg, int id, int callbackType);
void CHANGEDISPLAYDATATABSUB(platform::DialogRecord& dlg, int id, int callbackType);

// The set the page of the display-data or input-data dialog shows; both
// openings set it to 1.
int& dataDialogShownSet();

// Stores the page of the display-data or input-data dialog through store
// (the peg, the editor's rows, the page reader) whole or not at all
// (storePage); false when a value was refused.
bool storeDataPage(const std::function<void(Refusals&)>& store);

// The one-page form for the main window's set (CURRENT_SET): display data
// form, size type and unit, weighting and its concentration unit, and the
// merge ratio "1:1" to "10:1". On OK the set is converted and, with
// automatic refitting on, the plot is to be refreshed. No command of the
// program opens it.
DialogResult DISPLAY_DATA_PARAMETERS_DIALOG();

namespace display_dialog {
inline constexpr int kTabControl = 1312;
inline constexpr int kPeg = 1338;
// dialog 127
inline constexpr int kMergeRatio = 1159;
inline constexpr int kTreatZeros = 1163;
}  // namespace display_dialog

}  // namespace dialogs
