#pragma once
// The data-conditioning dialog: per component data set (tabs "Data set 1"
// to "Data set 4", no composite) the data smoothing (maximum intervals per
// decade of size, or a merge ratio of n points to 1) and the data exclusion
// (zeros as real data, automatic truncation, the cut-off value Ymin and
// ratio Ymax/Y of Y = dW/dln(dp)), all in CONDITIONING. Main dialog 157,
// tab control 1335, page 158; it uses the records of dataDialogRecords().
#include "dialogs/dialog_result.h"
#include "platform/api/dialog.h"

namespace dialogs {

struct Refusals;  // tabbed_frame.h: where a reader's refused texts go

// Runs the dialog. On OK: the page into the set shown last, CURRENT_SET = 1;
// then the settings file is to be saved and, when "Automatically refit
// after exiting dialogs" is on (AUTO_REFIT 1), the plot refreshed.
DialogResult DISPLAY_DATA_CONDITIONING_DIALOG();

// Page writer and reader for data set k (1..5; the dialog passes 1..4).
// The writer ends with PAGE_SET = k; the reader changes only set k's
// conditioning values.
void WRITEDIALOGDATACONDITIONING(int k);
void READDIALOGDATACONDITIONING(Refusals& refused, int k);

// The frame's initialisation and tab-change callbacks.
void SHOWDATACONDITIONINGSUB(platform::DialogRecord& dlg, int id, int callbackType);
void CHANGEDATACONDITIONINGTABSUB(platform::DialogRecord& dlg, int id, int callbackType);

// Control ids of page 158 and the merge-ratio items.
namespace conditioning_page {
inline constexpr int kMaxIntervalsPerDecade = 1339;  // edit, I11
inline constexpr int kMergeRatio = 1159;             // combo: item n is ratio n (1 = by ints/decade)
inline constexpr int kZerosAsRealData = 1163;        // check: checked is ZEROS_FLAG 0
inline constexpr int kAutoTruncate = 1388;           // check: checked is AUTO_CONDITIONING 1
inline constexpr int kCutoffValue = 1336;            // edit, 1PG15.4
inline constexpr int kCutoffRatio = 1337;            // edit, F11.0
inline constexpr int kMergeItems = 20;
}  // namespace conditioning_page

}  // namespace dialogs
