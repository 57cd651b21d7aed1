#pragma once
// The dialog "Free-format file parameters" (layout 113): edits the
// free-format template before a foreign table is imported.
#include "core/state.h"
#include "dialogs/dialog_result.h"

namespace dialogs {

// Runs the dialog modally on the calling thread. OK stores every control
// into the template (core::FREEFORMAT, the template's units and error type,
// FF_DIALOG_OPTION), rebuilds the column map and asks for the settings
// file saved; Cancel or the close box change nothing, as does a missing
// layout, after a message saying so. A count or density typed as something
// that is not a number is refused with a message naming the field: OK then
// stores nothing and the dialog stays open at that field.
// Leaves DATA_DIALOG_KIND at the free-format kind. The weight unit lists
// show the units of the current set.
DialogResult FREEFORMAT_FILE_DIALOG();

// How the dialog is opened before a foreign table is read into a set: the
// set whose weight units the lists show, and whether the dialog opens
// although the user turned it off. It then shows "Don't show this dialog
// again" unticked, and the option stays on whatever is ticked there.
struct FreeFormatAsk {
    core::Int set = 1;
    bool turnedOff = false;
};
DialogResult freeFormatDialogFor(const FreeFormatAsk& ask);

}  // namespace dialogs
