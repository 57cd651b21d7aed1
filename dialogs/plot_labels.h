#pragma once
// The plot-labels dialog "Plot text": per data set (five tabs, the
// composite included) the plot title and the two axis captions on page 155;
// on the main dialog 112 the switch "Custom fonts", the font and size of
// the axis numbers, axis labels, plot title and text box, and the ten
// multi-plot labels.
#include "dialogs/dialog_result.h"
#include "platform/api/dialog.h"

namespace dialogs {

struct Refusals;

// Runs the dialog. On OK: the page into the set shown last, the fonts,
// sizes and multi-plot labels stored, and the plot to be refreshed (always;
// the settings file is not written, the fonts reach it at its next write).
DialogResult PLOT_LABELS_DIALOG();

// Page writer (texts left-adjusted, then PAGE_SET = k) and reader (texts as
// typed, cut or padded to 255 characters) for data set k (1..5). The reader
// refuses a text with characters beyond Latin-1 (fieldText), leaving that
// text of the set as it was.
void WRITEDIALOGLABELS(int k);
void READDIALOGLABELS(int k, Refusals& refused);

void SHOWLABELSSUB(platform::DialogRecord& dlg, int id, int callbackType);
void CHANGELABELSTABSUB(platform::DialogRecord& dlg, int id, int callbackType);

// Control ids of dialog 112 and page 155.
namespace labels_dialog {
inline constexpr int kCustomFonts = 1120;
// rows: axis numbers, axis labels, plot title, text box
inline constexpr int kFontCombo[4] = {1339, 1340, 1341, 1344};
inline constexpr int kFontSize[4] = {1188, 1189, 1190, 1193};  // I3
inline constexpr int kSetLabel[10] = {1073, 1083, 1084, 1085, 1086, 1087, 1088, 1089, 1090, 1091};
inline constexpr int kPlotTitle = 1069;
inline constexpr int kXCaption = 1070;
inline constexpr int kYCaption = 1071;
}  // namespace labels_dialog

}  // namespace dialogs
