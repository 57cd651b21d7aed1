// The input-data parameters dialog with its data editor.
#include "dialogs/input_data.h"

#include "core/data_sets.h"
#include "core/messages.h"
#include "core/state.h"
#include "dialogs/data_editor.h"
#include "dialogs/data_generators.h"
#include "dialogs/data_set_lists.h"
#include "dialogs/data_set_page.h"
#include "dialogs/display_data.h"
#include "dialogs/module_state.h"
#include "dialogs/tabbed_frame.h"

namespace dialogs {

namespace {

constexpr int kTabControl = display_dialog::kTabControl;
constexpr TabbedDialogLayout kWithEditor{150, kTabControl, 171, core::kComponentSets};
constexpr TabbedDialogLayout kWithoutEditor{154, kTabControl, 147, core::kComponentSets};

// The page shown in the tab control, the keyboard on its first field.
void showInputDataPage(platform::DialogRecord& dlg, int id, int callbackType) {
    SHOWDISPLAYDATASUB(dlg, id, callbackType);
    if (callbackType == platform::DLG_INIT) focusFirstField(dataDialogRecords().page);
}

}  // namespace

DialogResult INPUT_DATA_PARAMETERS_DIALOG2() {
    auto& I = core::DATASET_INFO;
    auto& E = dialogs::detail::moduleState().EDITOR_BUFFERS;
    // What Cancel gives back, taken before the dialog changes anything:
    // the set shown (the dialog opens on set 1), the present flags, what
    // tab changes store (the points; a set of another length re-packs the
    // sets after it and takes the per-set defaults of conditioning, fit
    // range, texts and result slots), the automatic data entry (its
    // distribution generator sets the data form) and the editor's store.
    // Cancel leaves the program as it was: the plot, its hot spots and the
    // next save go on acting on the set shown.
    const KeptState kept(core::DATASET_POINTS, core::DATASET_INFO, core::CONDITIONING, core::UNITS, core::UNIT_FACTORS,
                         core::DATASET_TEXT, core::MULTIPLOT_LIST, core::FIT_RESULTS,
                         dialogs::detail::moduleState().DATA_GENERATION, E,
                         dialogs::detail::moduleState().DATA_DIALOGS);
    const core::EnteredSets entered = core::EnteredSets::now();
    const core::Int pageSet = I.PAGE_SET;
    const int shownSet = dataDialogShownSet();
    // 1.-2. The editor's view from the top of set 1.
    E.EDITOR_SET = 1;
    E.EDITOR_FIRST_ROW.fill(1);
    dataDialogShownSet() = 1;
    I.CURRENT_SET = 1;
    // 3.-4. Data set 1 decides the form.
    const bool set1 = I.PRESENT(1) != 0;
    if (set1 && I.N_INTERVALS(1) + 1 > 1000)
        core::POPUP_MESSAGE("Datapoint limit exceeded",
                            "There are too many data points for the data editor in this dialog. You can modify the "
                            "data parameters in this dialog, but to modify the data itself, use the data editor "
                            "available in Edit -> Input data.");
    const TabbedDialogLayout& layout = set1 && I.LAST(1) + 1 > 1000 ? kWithoutEditor : kWithEditor;

    // 5.-8. The frame, the buttons of the automatic data entry, set 1.
    TabbedDialogRecords& r = dataDialogRecords();
    if (!openTabbedDialog(r, layout, showInputDataPage, CHANGEDISPLAYDATATABSUB)) return DialogResult::cancelled();
    forgetChoices(r.page);
    using namespace generator_controls;
    platform::DLGSETSUB(r.page, kSizeButton, CALCULATESIZEDATA);
    platform::DLGSETSUB(r.page, kDistButton, CALCULATEDISTDATA);
    platform::DLGSETSUB(r.page, kSizeCorrButton, CALCULATECORRECTIONDP);
    platform::DLGSETSUB(r.page, kDataCorrButton, CALCULATECORRECTIONDATA);
    dialogs::detail::moduleState().DATA_DIALOGS.DATA_DIALOG_KIND = INPUT_DIALOG_KIND;
    WRITEDIALOGDISPLAYDATA(1);
    E.EDITOR_SET = 1;
    WRITE_DATA_GROUP();

    // 9.
    const bool accepted = runTabbedDialog(r, [] {
        return storeDataPage([](Refusals& refused) {
            auto& info = core::DATASET_INFO;
            READ_DATA_GROUP(refused);
            READDIALOGDISPLAYDATA(refused, dialogs::detail::moduleState().EDITOR_BUFFERS.EDITOR_SET);
            info.N_SETS = 0;
            for (int k = 1; k <= core::kComponentSets; ++k)
                if (info.PRESENT(k) > 0) ++info.N_SETS;
        });
    });
    releaseTabbedDialog(r);
    forgetChoices(r.page);
    if (!accepted) {
        kept.restore();
        I.PAGE_SET = pageSet;  // the page shown last too: nothing of the dialog stays
        dataDialogShownSet() = shownSet;
        return DialogResult::cancelled();
    }
    core::PLOT_RANGE.SHOW_ALL_SETS = core::kTrue;
    // The sets present now decide which menu items are open. Data the user
    // changed are the user's from now on: no MultiPlot view reads its files
    // over them.
    const bool refresh = core::APP_STATE.AUTO_REFIT == 1;
    if (core::EnteredSets::now() != entered)
        return refresh ? DialogResult::accepted({FollowUp::DataEntered, FollowUp::UpdateMenus, FollowUp::Refresh})
                       : DialogResult::accepted({FollowUp::DataEntered, FollowUp::UpdateMenus});
    return refresh ? DialogResult::accepted({FollowUp::UpdateMenus, FollowUp::Refresh})
                   : DialogResult::accepted({FollowUp::UpdateMenus});
}

}  // namespace dialogs
