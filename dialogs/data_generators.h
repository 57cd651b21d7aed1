#pragma once
// The automatic data entry beside the data editor (page 171, group
// "AUTOMATIC DATA ENTRY METHODS"): four buttons that fill whole columns of
// the editor's buffers for the editor's set t = EDITOR_SET, with their
// inputs kept per set in DATA_GENERATION (dialogs/state_blocks.h):
//   - log-spaced size boundaries from a size range, by intervals per decade
//     or in total (CALCULATESIZEDATA);
//   - classified data from up to three lognormal or Rosin-Rammler modes,
//     over a size range of their own or over the sizes in the editor
//     (CALCULATEDISTDATA), which makes the set's input data form classified;
//   - constant size and data correction values (CALCULATECORRECTIONDP,
//     CALCULATECORRECTIONDATA).
// Each button first takes the rows the grid shows into the buffers (so what
// the user typed counts), fills its columns and shows the grid again.
// Nothing reaches the data set until the page is stored (tab change, OK).
// Impossible inputs (a minimum size of 0 or less, a maximum not above the
// minimum, a number of intervals outside 1 to 1000, a mode whose mean or
// spread its function cannot take, no mode at all) change nothing and are
// reported in a message.
#include "core/state.h"
#include "platform/api/dialog.h"

namespace dialogs {

struct Refusals;  // tabbed_frame.h: where a reader's refused texts go

// Button callbacks (record of the page, control id, callback type).
void CALCULATESIZEDATA(platform::DialogRecord& dlg, int id, int callbackType);
void CALCULATEDISTDATA(platform::DialogRecord& dlg, int id, int callbackType);
void CALCULATECORRECTIONDP(platform::DialogRecord& dlg, int id, int callbackType);
void CALCULATECORRECTIONDATA(platform::DialogRecord& dlg, int id, int callbackType);

// Controls of the automatic data entry on page 171.
namespace generator_controls {
inline constexpr int kSizeMin = 1032, kSizeMax = 1033, kSizeCount = 1034, kSizeCountKind = 1003;
inline constexpr int kSizeButton = 1358;
inline constexpr int kUseExistingSizes = 1370, kGenerateSizes = 1356;
inline constexpr int kDistCount = 1035, kDistCountKind = 1004, kDistButton = 1362;
// modes 1 to 3
inline constexpr int kModeFunction[3] = {1359, 1360, 1361};
inline constexpr int kModeTotal[3] = {1368, 1079, 1080};
inline constexpr int kModeMean[3] = {1081, 1082, 1083};
inline constexpr int kModeSpread[3] = {1369, 1085, 1086};
inline constexpr int kSizeCorrValue = 1088, kSizeCorrButton = 1431;
inline constexpr int kDataCorrValue = 1087, kDataCorrButton = 1357;
}  // namespace generator_controls

// Count kinds of the size generators, and the mode functions' list items.
inline constexpr core::Int kPerDecade = 1;
inline constexpr core::Int kInTotal = 2;
inline constexpr core::Int kModeNone = 1;
inline constexpr core::Int kModeLognormal = 2;
inline constexpr core::Int kModeRosinRammler = 3;

// Log-spaced sizes from a to b into EDITOR_SIZE rows 1 to n + 1, zero
// sizes behind them up to row 1001: n = count (kind in total) or
// count x log10(b / a) truncated (kind per decade), ratio (b / a)^(1/n),
// in 32-bit reals. Returns n; 0 (with a message, nothing changed) when the
// range or the count is impossible.
int generateLogSizes(core::Real a, core::Real b, core::Int count, core::Int kind);

// The page writer's and reader's part: the automatic data entry of set k
// shown on the page, and read back from it (all but the size correction
// value, which only its button stores). Pages without it are left alone.
void writeDataGeneration(platform::DialogRecord& page, int k);
void readDataGeneration(Refusals& refused, platform::DialogRecord& page, int k);

}  // namespace dialogs
