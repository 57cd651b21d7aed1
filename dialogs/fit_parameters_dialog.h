#pragma once
// The fitting-parameters dialogs.
//
// FIT_PARAMETERS_DIALOG2, "Fitting parameters" (dialog 144, tab control
// 1184): the fit settings of all five data sets, one tab each ("Data set 1"
// .. "Data set 4", "Composite data"), on page 172 (fit_parameters_page.h).
// Besides the tab changes, every change of a mode's function and every
// click on a composite radio button stores the page into the set shown at
// once. On the composite tab the mode controls are usable only while the
// composite is fitted from its own settings. OK stores the page and asks
// for a refit (PLOTREFRESH) and then the settings file saved, whatever
// "Automatically refit after exiting dialogs" says; Cancel asks for neither
// and gives back every value stored while the dialog was open.
//
// FIT_PARAMETERS_DIALOG (dialog 106): the same settings of the main
// window's data set (CURRENT_SET) on one page without bounds: functions of
// modes 1 to 3, freeze flags and values of all six modes, the target. On
// OK a checked freeze box fixes its parameter at the value shown (PARAM);
// free parameters keep their start values; then refit and save as above.
#include "dialogs/dialog_result.h"
#include "platform/api/dialog.h"

namespace dialogs {

DialogResult FIT_PARAMETERS_DIALOG2();
DialogResult FIT_PARAMETERS_DIALOG();

// The frame's initialisation and tab-change callbacks of dialog 144, and
// the callback of the page's function combos and radio buttons.
void SHOWFITSUB(platform::DialogRecord& dlg, int id, int callbackType);
void CHANGETABSUB(platform::DialogRecord& dlg, int id, int callbackType);
void CHANGETABSUB2(platform::DialogRecord& dlg, int id, int callbackType);

// Control ids of dialog 106 beyond those it shares with page 172 (value
// edits, freeze checks and the target edit 1046).
namespace single_fit_dialog {
inline constexpr int kDialog = 106;
inline constexpr int kSetName = 1047;                        // static: "Data set k" / "Composite data"
inline constexpr int kModeFunction[3] = {1064, 1065, 1066};  // modes 1 to 3
}  // namespace single_fit_dialog

}  // namespace dialogs
