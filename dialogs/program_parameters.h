#pragma once
// The dialogs of Edit "&Edit Quiblen parameters..." and Help "&About
// Quiblen", and a control callback of the dialog module.
#include "core/state.h"
#include "dialogs/dialog_result.h"
#include "platform/api/dialog.h"

namespace dialogs {

// Dialog 137: which groups of settings the settings file carries from one
// run to the next, and whether the data dialogs refit when they close. On
// OK stores the switches and asks for the settings file written (nothing is
// redrawn); Cancel changes nothing.
DialogResult QUIBLEN_PARAMETERS_DIALOG();

// The About box (dialog 115) with the program's name and version. Returns
// TRUE.
core::logical HELP_DIALOG();

// A control callback that closes the dialog it belongs to.
void DIALOG_EXIT(platform::DialogRecord& dlg, int controlId, int callbackType);

// Control ids of dialog 137.
namespace program_parameters {
inline constexpr int kDialog = 137;
inline constexpr int kAutoRefitYes = 1200;
inline constexpr int kAutoRefitNo = 1199;
inline constexpr int kRetainYes = 1192;
inline constexpr int kRetainNo = 1191;
inline constexpr int kPageSetup = 1193;            // SAVE_FLAGS(2)
inline constexpr int kColorScheme = 1194;          // SAVE_COLOR_SCHEME
inline constexpr int kPlotComponents = 1195;       // SAVE_PLOT_COMPONENTS
inline constexpr int kGraphicsParams = 1196;       // SAVE_GRAPHICS_PARAMS
inline constexpr int kFreeFormat = 1197;           // SAVE_FLAGS(3)
inline constexpr int kConditioningFitting = 1198;  // SAVE_FLAGS(4)
}  // namespace program_parameters

// The About box, dialog 115.
namespace about_box {
inline constexpr int kDialog = 115;
inline constexpr int kText = 1076;
}  // namespace about_box

}  // namespace dialogs
