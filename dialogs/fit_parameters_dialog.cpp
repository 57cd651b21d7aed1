// The fitting-parameters dialogs: the tabbed one over all five data sets
// and the single-page one for the main window's data set.
#include "dialogs/fit_parameters_dialog.h"

#include <string>
#include <vector>

#include "core/messages.h"
#include "core/state.h"
#include "dialogs/fit_parameters_page.h"
#include "dialogs/module_state.h"
#include "dialogs/tabbed_frame.h"

namespace dialogs {

using namespace fit_page;
using platform::DialogRecord;

namespace {

constexpr TabbedDialogLayout kLayout{144, 1184, 172, core::kSets};
constexpr int kTargetPageDialog = 168;

// What OK leads to in both dialogs.
DialogResult refitAndSave() { return DialogResult::accepted({FollowUp::Refresh, FollowUp::SaveSettings}); }

// OK of the single-set dialog: set k's functions of modes 1 to 3, freeze
// flags, frozen values and target. Every value text is read, so that one
// that is not a number is refused; the dialog stores no start value, so a
// value typed for a parameter left free is not taken, and its field is
// added to notTaken.
void storeSingleSet(Refusals& refused, DialogRecord& dlg, int k, std::vector<std::string>& notTaken) {
    static constexpr const char* kParamNames[3] = {"Total", "Mean", "Spread"};
    auto& fs = core::FIT_SETTINGS;
    notTaken.clear();
    for (int m = 1; m <= core::kModes; ++m) {
        // Modes 4 to 6 have no list here: their function stays.
        core::Int function = fs.FIT_FUNCTION(m, k);
        if (m <= 3) readFunction(dlg, single_fit_dialog::kModeFunction[m - 1], m, function);
        for (int q = 1; q <= 3; ++q) {
            const bool frozen = isChecked(dlg, kFreeze[m - 1][q - 1]);
            fs.FREEZE(q, m, k) = frozen ? 1 : 0;
            // A frozen parameter is held at the value shown (checked
            // against the function and the stored bounds); a free one
            // keeps its start value.
            const int id = kValue[m - 1][q - 1];
            if (frozen) {
                readParameter(refused, dlg, k, m, q, function, {id, 0, 0}, fs.PARAM(q, m, k), fs.PARAM_MIN(q, m, k),
                              fs.PARAM_MAX(q, m, k));
                continue;
            }
            const std::string label = "Mode " + std::to_string(m) + " " + kParamNames[q - 1];
            core::Real typed = 0.0f;
            if (readNumberText(refused, dlg, id, typed, {label, k}) && numberTextEdited(dlg, id))
                notTaken.push_back(label);
        }
    }
    readNumberInRange(refused, dlg, kTarget, core::CONDITIONING.TARGET_CRITERION(k), {"Target fitting parameter", k},
                      core::ranges::kTargetCriterion);
    for (int m = 1; m <= 3; ++m) readFunction(dlg, single_fit_dialog::kModeFunction[m - 1], m, fs.FIT_FUNCTION(m, k));
}

// The single-set dialog's record.
DialogRecord& singleSetRecord() { return detail::moduleState().records->singleSetFit; }

}  // namespace

// ================================================================ tabbed dialog
void SHOWFITSUB(DialogRecord& dlg, int, int callbackType) {
    if (callbackType != platform::DLG_INIT) return;
    FitDialogRecords& r = fitDialogRecords();
    showTabbedPage(dlg, callbackType, kLayout.tabControl, r.tabbed.page);
    platform::DLGMODELESS(r.targetPage, platform::DLG_HIDE, platform::GetDlgItem(dlg.hwnd(), kLayout.tabControl));
}

void CHANGETABSUB(DialogRecord& dlg, int, int) {
    changeTabbedPage(dlg, kLayout.tabControl, storeFitPage, WRITEDIALOGFITPARAMS);
}

void CHANGETABSUB2(DialogRecord&, int, int) {
    const int k = core::DATASET_INFO.PAGE_SET;
    DialogRecord& p = fitDialogRecords().tabbed.page;
    // A refused value leaves the list or radio button as the user set it,
    // stored at the next store that passes.
    if (!storeFitPage()) return;
    if (k == core::kCompositeSet) enableModeControls(p, modeControlsEnabled(k));
    enableTarget(p, k);
}

DialogResult FIT_PARAMETERS_DIALOG2() {
    FitDialogRecords& r = fitDialogRecords();
    if (!openTabbedDialog(r.tabbed, kLayout, SHOWFITSUB, CHANGETABSUB)) return DialogResult::cancelled();
    // The page stores at every tab change, change of function and click on
    // the composite choice: the values, bounds, freeze flags, functions,
    // targets and the fitted parameters shown.
    const KeptState kept(core::FIT_SETTINGS, core::FIT_RESULTS, core::CONDITIONING);
    forgetNumberTexts(r.targetPage);
    if (!platform::DLGINIT(kTargetPageDialog, r.targetPage)) reportMissingLayout(kTargetPageDialog);
    WRITEDIALOGFITPARAMS(1);
    const bool accepted = runTabbedDialog(r.tabbed, storeFitPage);
    releaseTabbedDialog(r.tabbed);
    platform::DLGUNINIT(r.targetPage);
    forgetNumberTexts(r.targetPage);
    if (!accepted) {
        kept.restore();
        return DialogResult::cancelled();
    }
    return refitAndSave();
}

// ================================================================ single-set dialog
DialogResult FIT_PARAMETERS_DIALOG() {
    using namespace single_fit_dialog;
    DialogRecord& dlg = singleSetRecord();
    auto& fs = core::FIT_SETTINGS;
    const int k = core::DATASET_INFO.CURRENT_SET;

    forgetNumberTexts(dlg);
    if (!platform::DLGINIT(kDialog, dlg)) {
        reportMissingLayout(kDialog);
        return DialogResult::cancelled();
    }
    platform::DLGSETCHAR(dlg, kSetName, tabLabel(k));
    setNumberText(dlg, kTarget, core::CONDITIONING.TARGET_CRITERION(k), kPG15_4);
    for (int m = 1; m <= 3; ++m) showFunction(dlg, kModeFunction[m - 1], m, fs.FIT_FUNCTION(m, k));
    for (int m = 1; m <= core::kModes; ++m) {
        for (int q = 1; q <= 3; ++q) {
            platform::DLGSETLOG(dlg, kFreeze[m - 1][q - 1], textio::toLogical(fs.FREEZE(q, m, k) != 0));
            setNumberText(dlg, kValue[m - 1][q - 1], core::FIT_RESULTS.FIT_PARAMS(q, m, k), kPG15_4);
        }
    }

    std::vector<std::string> notTaken;
    const bool accepted = runStoringDialog(dlg, [&dlg, k, &notTaken] {
        return storePage([&dlg, k, &notTaken](Refusals& refused) { storeSingleSet(refused, dlg, k, notTaken); });
    });
    platform::DLGUNINIT(dlg);
    forgetNumberTexts(dlg);
    if (!accepted) return DialogResult::cancelled();
    if (!notTaken.empty()) {
        std::string fields;
        for (std::size_t i = 0; i < notTaken.size(); ++i)
            fields += (i == 0 ? "" : i + 1 == notTaken.size() ? " and " : ", ") + notTaken[i];
        const bool one = notTaken.size() == 1;
        core::POPUP_MESSAGE("Value not taken",
                            tabLabel(k) + ", " + fields + ": " + (one ? "the value typed is" : "the values typed are") +
                                " not taken: this dialog holds a parameter at a value only when it is frozen "
                                "(its freeze box checked).");
    }
    return refitAndSave();
}

}  // namespace dialogs
