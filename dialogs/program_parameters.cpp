/*
 * Shows the program's switches in dialog 137 and, on OK, reads them back and asks for the settings
 * file written; it also runs the About box, whose one callback closes it. The auto-refit and
 * retain radio pairs are each set from a single value. The six check boxes go through
 * CheckedSwitch entries that hold references into APP_STATE, so one table both fills the controls
 * and stores them.
 */
#include "dialogs/program_parameters.h"

#include <string>

#include "dialogs/module_state.h"
#include "dialogs/tabbed_frame.h"
#include "textio/logical.h"

namespace dialogs {

namespace {

using namespace program_parameters;
using platform::DialogRecord;

DialogRecord& record() { return detail::moduleState().records->programParameters; }

// A switch as a check box or a pair of radio buttons shows it (1 on).
void setSwitch(DialogRecord& dlg, int id, core::Int value) {
    // Only 1 shows as on; 0, 2 or any other value clears the control.
    platform::DLGSETLOG(dlg, id, textio::toLogical(value == 1));
}
core::Int switchOf(DialogRecord& dlg, int id) { return isChecked(dlg, id) ? 1 : 0; }

// Each switch with its check box.
struct CheckedSwitch {
    int id;
    core::Int& value;
};

}  // namespace

DialogResult QUIBLEN_PARAMETERS_DIALOG() {
    auto& app = core::APP_STATE;
    DialogRecord& dlg = record();
    if (!platform::DLGINIT(kDialog, dlg)) {
        reportMissingLayout(kDialog);
        return DialogResult::cancelled();
    }
    // Each entry binds a reference into APP_STATE, so the store loop below writes straight into
    // the settings.
    const CheckedSwitch boxes[] = {
        {kPageSetup, app.SAVE_FLAGS(2)},
        {kColorScheme, app.SAVE_COLOR_SCHEME},
        {kPlotComponents, app.SAVE_PLOT_COMPONENTS},
        {kGraphicsParams, app.SAVE_GRAPHICS_PARAMS},
        {kFreeFormat, app.SAVE_FLAGS(3)},
        {kConditioningFitting, app.SAVE_FLAGS(4)},
    };
    // Each radio group has one button selected: "Yes" for 1, "No" else.
    setSwitch(dlg, kAutoRefitNo, app.AUTO_REFIT == 1 ? 0 : 1);
    setSwitch(dlg, kAutoRefitYes, app.AUTO_REFIT);
    setSwitch(dlg, kRetainNo, app.SAVE_FLAGS(1) == 1 ? 0 : 1);
    setSwitch(dlg, kRetainYes, app.SAVE_FLAGS(1));
    for (const CheckedSwitch& b : boxes) setSwitch(dlg, b.id, b.value);

    const bool accepted = platform::DLGMODAL(dlg) == platform::DLG_IDOK;
    if (accepted) {
        // Only the Yes buttons are read, so a checked No stores 0.
        app.AUTO_REFIT = switchOf(dlg, kAutoRefitYes);
        app.SAVE_FLAGS(1) = switchOf(dlg, kRetainYes);
        for (const CheckedSwitch& b : boxes) b.value = switchOf(dlg, b.id);
    }
    platform::DLGUNINIT(dlg);
    if (!accepted) return DialogResult::cancelled();
    return DialogResult::accepted({FollowUp::SaveSettings});
}

core::logical HELP_DIALOG() {
    // A local record, kept out of DialogRecords::all(), so resetDialogsState never releases it.
    DialogRecord dlg;
    if (!platform::DLGINIT(about_box::kDialog, dlg)) {
        reportMissingLayout(about_box::kDialog);
        // A missing layout returns TRUE as well, the same as a box that was shown.
        return core::kTrue;
    }
    platform::DLGSETCHAR(dlg, about_box::kText, "Quiblen, version " QUIBLEN_VERSION);
    platform::DLGSETSUB(dlg, 1, DIALOG_EXIT);
    platform::DLGMODAL(dlg);
    platform::DLGUNINIT(dlg);
    return core::kTrue;
}

void DIALOG_EXIT(DialogRecord& dlg, int, int) { platform::DLGEXIT(dlg); }

}  // namespace dialogs
