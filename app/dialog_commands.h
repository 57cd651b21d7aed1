#pragma once
// What a dialog asks for once the user accepted it, carried out by the
// command that opened it (a menu item, command<> in menus.h, or a hot spot),
// and Edit "&Restore default Quiblen parameters...", the settings command
// of the Edit menu that opens no dialog.
#include "core/state.h"
#include "dialogs/dialog_result.h"

namespace app {

// Carries out the follow-ups of an accepted dialog in their order: a
// MultiPlot view ended for the data the user entered
// (endMultiPlotForDataEntered; the plot drawn from the fits held when no
// refresh follows), the settings file saved (core::saveSettingsFile), the
// plot refreshed (PLOTREFRESH, refitting or from the fits held), the menus'
// enabled state recomputed (SETMENUOPTIONS). Nothing for a cancelled one.
// Returns whether the dialog was accepted.
bool carryOut(const dialogs::DialogResult& result);

// The built-in defaults of the settings (core::RESTORE_DEFAULTS), then the
// refresh; asks nothing and writes no file. Returns TRUE.
core::logical QUIBLEN_DEFAULT_PARAMETERS();

}  // namespace app
