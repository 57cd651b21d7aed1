// The data-conditioning dialog on the tabbed data-set frame.
#include "dialogs/data_conditioning.h"

#include <string>
#include <vector>

#include "core/state.h"
#include "dialogs/tabbed_frame.h"

namespace dialogs {

namespace {

using namespace conditioning_page;
using platform::DialogRecord;

constexpr TabbedDialogLayout kLayout{157, 1335, 158, core::kComponentSets};

DialogRecord& page() { return dataDialogRecords().page; }

// The page into the set shown, whole or not at all.
bool storeShownPage() {
    return storePage([](Refusals& refused) { READDIALOGDATACONDITIONING(refused, core::DATASET_INFO.PAGE_SET); });
}

// "Specify max ints/decade" for 1 (the maximum intervals per decade
// applies), then "2:1" .. "20:1".
const std::vector<std::string>& mergeItems() {
    static const std::vector<std::string> items = [] {
        std::vector<std::string> v{"Specify max ints/decade"};
        for (int n = 2; n <= kMergeItems; ++n) v.push_back(std::to_string(n) + ":1");
        return v;
    }();
    return items;
}

}  // namespace

void WRITEDIALOGDATACONDITIONING(int k) {
    auto& c = core::CONDITIONING;
    DialogRecord& p = page();
    setNumberText(p, kMaxIntervalsPerDecade, c.MAX_INT_PER_DECADE(k), kI11);
    // The items are set again on every call; a stored ratio outside 1..20
    // selects no item.
    setComboItems(p, kMergeRatio, mergeItems());
    platform::DLGSETINT(p, kMergeRatio, c.MIN_MERGE_RATIO(k), platform::DLG_STATE);
    // ZEROS_FLAG 1 leaves zeros out: "Treat 0's as real data" unchecked.
    platform::DLGSETLOG(p, kZerosAsRealData, textio::toLogical(c.ZEROS_FLAG(k) != 1));
    platform::DLGSETLOG(p, kAutoTruncate, textio::toLogical(c.AUTO_CONDITIONING(k) == 1));
    setNumberText(p, kCutoffValue, c.MIN_FREQ_VALUE(k), kPG15_4);
    setNumberText(p, kCutoffRatio, c.MAXMIN_FREQ_RATIO(k), kF11_0);
    core::DATASET_INFO.PAGE_SET = k;
}

void READDIALOGDATACONDITIONING(Refusals& refused, int k) {
    auto& c = core::CONDITIONING;
    DialogRecord& p = page();
    readNumberInRange(refused, p, kMaxIntervalsPerDecade, c.MAX_INT_PER_DECADE(k),
                      {"Max number of intervals per decade", k}, core::ranges::kIntervalsPerDecade);
    // A ratio outside the list (shown with no item selected) stays as it is.
    const int item = selectedItem(p, kMergeRatio);
    if (item >= 1 && item <= kMergeItems) c.MIN_MERGE_RATIO(k) = item;
    c.ZEROS_FLAG(k) = isChecked(p, kZerosAsRealData) ? 0 : 1;
    c.AUTO_CONDITIONING(k) = isChecked(p, kAutoTruncate) ? 1 : 0;
    readNumberText(refused, p, kCutoffValue, c.MIN_FREQ_VALUE(k), {"Cutoff value (Ymin)", k});
    // 0 keeps its meaning: no limit.
    readNumberInRange(refused, p, kCutoffRatio, c.MAXMIN_FREQ_RATIO(k), {"Cutoff ratio (Ymax/Y)", k},
                      core::ranges::kCutoffRatio);
}

void SHOWDATACONDITIONINGSUB(DialogRecord& dlg, int, int callbackType) {
    showTabbedPage(dlg, callbackType, kLayout.tabControl, page());
    if (callbackType == platform::DLG_INIT) focusFirstField(page());
}

void CHANGEDATACONDITIONINGTABSUB(DialogRecord& dlg, int, int) {
    changeTabbedPage(dlg, kLayout.tabControl, storeShownPage, WRITEDIALOGDATACONDITIONING);
}

DialogResult DISPLAY_DATA_CONDITIONING_DIALOG() {
    TabbedDialogRecords& r = dataDialogRecords();
    if (!openTabbedDialog(r, kLayout, SHOWDATACONDITIONINGSUB, CHANGEDATACONDITIONINGTABSUB))
        return DialogResult::cancelled();
    const KeptState kept(core::CONDITIONING);
    WRITEDIALOGDATACONDITIONING(1);
    const bool accepted = runTabbedDialog(r, storeShownPage);
    releaseTabbedDialog(r);
    if (!accepted) {
        kept.restore();
        return DialogResult::cancelled();
    }
    core::DATASET_INFO.CURRENT_SET = 1;
    if (core::APP_STATE.AUTO_REFIT == 1) return DialogResult::accepted({FollowUp::SaveSettings, FollowUp::Refresh});
    return DialogResult::accepted({FollowUp::SaveSettings});
}

}  // namespace dialogs
