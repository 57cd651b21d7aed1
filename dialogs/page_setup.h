#pragma once
// Edit "&Plot setup...": the page settings of the plot (colour scheme, the
// parts shown, log10 normalisation, axis limits, log y axis, grid, ticks,
// custom fonts and number formats) in dialog 114.
#include "dialogs/dialog_result.h"

namespace dialogs {

// Runs the dialog. On OK stores the settings and asks for the plot redrawn
// (from the fit already held, unless MultiPlot is on, which refits every
// plot of its list) and then the settings file written; Cancel changes
// nothing. Text that does not read as a number is refused with a message
// naming the field: OK then stores nothing and the dialog stays open at
// that field.
DialogResult PAGE_SETUP_DIALOG();

// Control ids of dialog 114.
namespace page_setup {
inline constexpr int kDialog = 114;
inline constexpr int kColor = 1074;
inline constexpr int kBlackAndWhite = 1075;
// SHOW_FLAGS(1..6): data, superimposed, added, legend, text box, boundaries
inline constexpr int kShowFlag[6] = {1106, 1107, 1108, 1109, 1110, 1111};
inline constexpr int kNormalizeLog10 = 1116;
inline constexpr int kUseLimit[4] = {1112, 1113, 1114, 1115};  // x min, x max, y min, y max
inline constexpr int kAxisLimit[4] = {1183, 1184, 1185, 1186};
inline constexpr int kLogYAxis = 1117;
inline constexpr int kGrid = 1118;
inline constexpr int kTicksInside = 1119;
inline constexpr int kCustomFonts = 1120;
// axis numbers, axis labels, plot title, text box
inline constexpr int kFontChoice[4] = {1339, 1340, 1341, 1344};
inline constexpr int kFontSize[4] = {1188, 1189, 1190, 1193};
inline constexpr int kCustomNumberFormat = 1121;
inline constexpr int kNumberType[2] = {1342, 1343};  // x axis, y axis
inline constexpr int kNumberDigits[2] = {1191, 1192};
}  // namespace page_setup

}  // namespace dialogs
