#pragma once
// Two one-page dialogs that set up the generation of data for the main
// window's data set (CURRENT_SET); no command of the program opens them.
//
//   "Generate size data" (dialog 103): the set's number of intervals, its
//   smallest and largest size and the scale of its sizes, "Arithmetic" or
//   "Geometric". OK sets the set's x-axis mode ("LIN" or "LOG").
//   "Generate weighting data" (dialog 104): number of intervals, weighting
//   ("N", "S", "V", "M") and the functions of three modes; the column heads
//   follow the weighting. Nothing is stored.
#include "platform/api/dialog.h"

namespace dialogs {

// Both return true once the dialog has closed.
bool GENERATE_MOMENT_DATA_DIALOG();
bool GENERATE_WEIGHTING_DATA_DIALOG();
// Callback of the weighting list 1026 of dialog 104: the heads 1021, 1025,
// 1028 read "DgN" .. "DgM" and 1044, 1045 "N" .. "M" for items 1 to 4.
void CHANGE_MODE_WEIGHTING_PARAMETERS(platform::DialogRecord& dlg, int id, int callbackType);

namespace generator_dialogs {
inline constexpr int kMomentDialog = 103;
inline constexpr int kWeightingDialog = 104;
inline constexpr int kIntervals = 1009;
inline constexpr int kSmallestSize = 1011;
inline constexpr int kLargestSize = 1012;
inline constexpr int kScale = 1005;
inline constexpr int kWeighting = 1026;
inline constexpr int kModeFunction[3] = {1030, 1040, 1041};
inline constexpr int kNormalize = 1022;
inline constexpr int kMeanHeads[3] = {1021, 1025, 1028};
inline constexpr int kWeightingHeads[2] = {1044, 1045};
}  // namespace generator_dialogs

}  // namespace dialogs
