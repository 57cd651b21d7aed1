#pragma once
// The dialog "Free-format file parameters" (layout 113): edits the
// free-format template before a foreign table is imported.
#include "dialogs/dialog_result.h"

namespace dialogs {

// Runs the dialog modally on the calling thread. OK stores every control
// into the template (core::FREEFORMAT, the template's units and error type,
// FF_DIALOG_OPTION), rebuilds the column map and asks for the settings
// file saved; Cancel or the close box change nothing, as does a missing
// layout, after a message saying so. A count or density typed as something
// that is not a number is refused with a message naming the field: OK then
// stores nothing and the dialog stays open at that field.
// Leaves DATA_DIALOG_KIND at the free-format kind.
DialogResult FREEFORMAT_FILE_DIALOG();

}  // namespace dialogs
