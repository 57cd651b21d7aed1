// The display-data parameters dialog, tabbed and on one page.
#include "dialogs/display_data.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/code_tables.h"
#include "core/convert_data.h"
#include "core/state.h"
#include "dialogs/data_editor.h"
#include "dialogs/data_set_lists.h"
#include "dialogs/data_set_page.h"
#include "dialogs/module_state.h"
#include "dialogs/tabbed_frame.h"

namespace dialogs {

using namespace display_dialog;
using core::Int;
using platform::DialogRecord;

namespace {

constexpr TabbedDialogLayout kLayout{145, kTabControl, 146, core::kSets};

constexpr int kOnePageDialog = 127;
constexpr TypeControls kOnePageControls{
    1158, 1157, 1136, {1119, 1120, 1121, 1122, 1123}, {1118, 1103, 1104, 1105, 1106}};

// "1:1" .. "10:1": item i is merge ratio i.
const CodeList& mergeRatioList() {
    static const CodeList list = [] {
        CodeList l;
        for (int i = 1; i <= 10; ++i) {
            l.items.push_back(std::to_string(i) + ":1");
            l.codes.push_back(i);
        }
        return l;
    }();
    return list;
}

bool inputKind() { return dialogs::detail::moduleState().DATA_DIALOGS.DATA_DIALOG_KIND == INPUT_DIALOG_KIND; }

}  // namespace

int& dataDialogShownSet() { return detail::moduleState().dataDialogShownSet; }

void SHOWDISPLAYDATASUB(DialogRecord& dlg, int, int callbackType) {
    showTabbedPage(dlg, callbackType, kTabControl, dataDialogRecords().page);
}

bool storeDataPage(const std::function<void(Refusals&)>& store) {
    // The page reader may change the points (a commit re-packs the sets
    // after it), the set's settings, units, texts and result slots, the
    // automatic data entry and the editor's buffers: a refusal puts back
    // whatever it wrote.
    return storePage(store);
}

void CHANGEDISPLAYDATATABSUB(DialogRecord& dlg, int id, int) {
    int& shown = dataDialogShownSet();
    auto& E = dialogs::detail::moduleState().EDITOR_BUFFERS;
    const bool input = inputKind();
    // 1. The chosen set: the tab's, or the same set again for the peg.
    const int chosen = id == kTabControl ? selectedTab(dlg, kTabControl) : shown;
    const bool stored = storeDataPage([&](Refusals& refused) {
        // 2. The peg as the check box shows it.
        if (!input) core::DATASET_INFO.PEG_DISPLAY = isChecked(dlg, kPeg) ? 1 : 0;
        // 3.-4. The page and the editor's rows into the set shown so far.
        E.EDITOR_SET = shown;
        if (input) READ_DATA_GROUP(refused);
        READDIALOGDISPLAYDATA(refused, shown);
    });
    if (!stored) {
        // The page stays on the set shown, at the refused field.
        if (id == kTabControl) platform::DLGSETINT(dlg, kTabControl, shown, platform::DLG_STATE);
        return;
    }
    // 5.-7. The chosen set on the page.
    E.EDITOR_SET = chosen;
    WRITEDIALOGDISPLAYDATA(chosen);
    if (input) WRITE_DATA_GROUP();
    shown = chosen;
    // 8.
    focusTabControl(dlg, kTabControl);
}

DialogResult DISPLAY_DATA_PARAMETERS_DIALOG2() {
    auto& I = core::DATASET_INFO;
    int& shown = dataDialogShownSet();
    shown = 1;
    TabbedDialogRecords& r = dataDialogRecords();
    if (!openTabbedDialog(r, kLayout, SHOWDISPLAYDATASUB, CHANGEDISPLAYDATATABSUB)) return DialogResult::cancelled();
    // Tab changes and the peg store display settings and convert the sets.
    const KeptState kept(core::DATASET_POINTS, core::DATASET_INFO, core::CONDITIONING, core::UNITS, core::UNIT_FACTORS);
    forgetChoices(r.page);
    platform::DLGSETLOG(r.main, kPeg, textio::toLogical(I.PEG_DISPLAY != 0));
    platform::DLGSETSUB(r.main, kPeg, CHANGEDISPLAYDATATABSUB);
    dialogs::detail::moduleState().DATA_DIALOGS.DATA_DIALOG_KIND = DISPLAY_DIALOG_KIND;
    WRITEDIALOGDISPLAYDATA(1);
    dialogs::detail::moduleState().EDITOR_BUFFERS.EDITOR_SET = 1;

    const bool accepted = runTabbedDialog(r, [] {
        return storeDataPage([](Refusals& refused) {
            const int k = dataDialogShownSet();
            READDIALOGDISPLAYDATA(refused, k);
            core::CONVERTDATA(k);
        });
    });
    releaseTabbedDialog(r);
    forgetChoices(r.page);
    if (!accepted) {
        kept.restore();
        return DialogResult::cancelled();
    }

    // The composite is present once a joint fit builds it, whatever form
    // the sets are shown in.
    if (core::APP_STATE.AUTO_REFIT != 1) return DialogResult::accepted();
    I.CURRENT_SET = 1;
    core::PLOT_RANGE.SHOW_ALL_SETS = core::kTrue;
    return DialogResult::accepted({FollowUp::Refresh});
}

DialogResult DISPLAY_DATA_PARAMETERS_DIALOG() {
    auto& I = core::DATASET_INFO;
    auto& U = core::UNITS;
    auto& byWeighting = core::UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING;
    const int k = std::clamp<Int>(I.CURRENT_SET, 1, core::kSets);
    DialogRecord dlg;
    if (!loadDialog(kOnePageDialog, dlg)) return DialogResult::cancelled();
    dialogs::detail::moduleState().DATA_DIALOGS.DATA_DIALOG_KIND = DISPLAY_DIALOG_KIND;
    showTypesAndUnits(dlg, kOnePageControls, k, false);
    showCode(dlg, kMergeRatio, mergeRatioList(), core::CONDITIONING.MIN_MERGE_RATIO(k));
    // Zeros are treated in the data-conditioning dialog; this box is not.
    platform::DLGSETLOG(dlg, kTreatZeros, textio::kFalse, platform::DLG_ENABLE);

    if (platform::DLGMODAL(dlg) != platform::DLG_IDOK) {
        releaseDialog(dlg);
        return DialogResult::cancelled();
    }
    const Int shownWeighting = I.WEIGHTING_DISP(k);
    readTypes(dlg, kOnePageControls, k, false);
    if (const int w = checkedWeighting(dlg, kOnePageControls)) {
        // The unit chosen for the weighting read; the conversion takes the
        // one remembered for the set's display weighting.
        Int unit = w == shownWeighting ? U.WEIGHT_UNITS_DISP(k) : byWeighting(w, k);
        readChoice(dlg, kOnePageControls.weightUnits[w - 1], weightUnitList(w), unit);
        I.WEIGHTING_DISP(k) = w;
        U.WEIGHT_UNITS_DISP(k) = unit;
        if (isWeightUnit(w, unit)) byWeighting(w, k) = unit;
    }
    readChoice(dlg, kMergeRatio, mergeRatioList(), core::CONDITIONING.MIN_MERGE_RATIO(k));
    core::CONVERTDATA(k);
    releaseDialog(dlg);
    if (core::APP_STATE.AUTO_REFIT == 1) return DialogResult::accepted({FollowUp::Refresh});
    return DialogResult::accepted();
}

}  // namespace dialogs
