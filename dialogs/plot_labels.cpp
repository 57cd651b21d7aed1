// The plot-labels dialog on the tabbed data-set frame.
#include "dialogs/plot_labels.h"

#include <string>

#include "core/state.h"
#include "dialogs/module_state.h"
#include "dialogs/tabbed_frame.h"

namespace dialogs {

namespace {

using namespace labels_dialog;
using platform::DialogRecord;

constexpr TabbedDialogLayout kLayout{112, 1334, 155, core::kSets};
constexpr int kFontRows = 4;
constexpr int kSetLabels = 10;  // entries 11..15 of SET_LABEL are not shown
constexpr std::string_view kFontRowNames[kFontRows] = {"Axes numbers size", "Axes labels size", "Plot title size",
                                                       "Text box size"};

// The dialog's own records: it may be open while no data dialog is.
TabbedDialogRecords& records() { return detail::moduleState().records->plotLabels; }

// The page into the set shown, whole or not at all.
bool storeShownPage() {
    return storePage([](Refusals& refused) { READDIALOGLABELS(core::DATASET_INFO.PAGE_SET, refused); });
}

// OK: the page shown and the settings of the whole plot.
void storeAll(Refusals& refused) {
    auto& ps = core::PLOT_SETTINGS;
    DialogRecord& m = records().main;
    READDIALOGLABELS(core::DATASET_INFO.PAGE_SET, refused);
    ps.CUSTOM_FONTS = textio::toLogical(isChecked(m, kCustomFonts));
    // Sizes are read from their whole text.
    for (int i = 1; i <= kFontRows; ++i)
        readNumberInRange(refused, m, kFontSize[i - 1], ps.FONT_SIZE(i), {kFontRowNames[i - 1]},
                          core::ranges::kFontSize);
    for (int i = 1; i <= kFontRows; ++i) ps.FONT_CHOICE(i) = selectedItem(m, kFontCombo[i - 1]);
    for (int i = 1; i <= kSetLabels; ++i) {
        const std::string label = "MultiPlot label " + std::to_string(i);
        if (auto text = fieldText(refused, m, kSetLabel[i - 1], {label})) core::MULTIPLOT_LIST.SET_LABEL(i) = *text;
    }
}

}  // namespace

void WRITEDIALOGLABELS(int k) {
    auto& t = core::DATASET_TEXT;
    DialogRecord& p = records().page;
    setLeftAdjustedText(p, kPlotTitle, t.PLOT_TITLE(k).view());
    setLeftAdjustedText(p, kXCaption, t.X_CAPTION(k).view());
    setLeftAdjustedText(p, kYCaption, t.Y_CAPTION(k).view());
    core::DATASET_INFO.PAGE_SET = k;
}

void READDIALOGLABELS(int k, Refusals& refused) {
    auto& t = core::DATASET_TEXT;
    DialogRecord& p = records().page;
    if (auto text = fieldText(refused, p, kPlotTitle, {"Plot title", k})) t.PLOT_TITLE(k) = *text;
    if (auto text = fieldText(refused, p, kXCaption, {"X axis caption", k})) t.X_CAPTION(k) = *text;
    if (auto text = fieldText(refused, p, kYCaption, {"Y axis caption", k})) t.Y_CAPTION(k) = *text;
}

void SHOWLABELSSUB(DialogRecord& dlg, int, int callbackType) {
    showTabbedPage(dlg, callbackType, kLayout.tabControl, records().page);
}

void CHANGELABELSTABSUB(DialogRecord& dlg, int, int) {
    changeTabbedPage(dlg, kLayout.tabControl, storeShownPage, WRITEDIALOGLABELS);
}

DialogResult PLOT_LABELS_DIALOG() {
    TabbedDialogRecords& r = records();
    auto& ps = core::PLOT_SETTINGS;
    auto& labels = core::MULTIPLOT_LIST.SET_LABEL;
    if (!openTabbedDialog(r, kLayout, SHOWLABELSSUB, CHANGELABELSTABSUB)) return DialogResult::cancelled();
    const KeptState kept(core::DATASET_TEXT);
    WRITEDIALOGLABELS(1);
    DialogRecord& m = r.main;
    platform::DLGSETLOG(m, kCustomFonts, ps.CUSTOM_FONTS);
    for (int i = 1; i <= kFontRows; ++i) setNumberText(m, kFontSize[i - 1], ps.FONT_SIZE(i), kI3);
    for (int i = 1; i <= kFontRows; ++i) {
        // The item number is the index into FONT_NAMES, whose fifth entry
        // "NONE" is not offered.
        setComboItems(m, kFontCombo[i - 1], {"Arial", "Courier", "Palatino", "Roman"}, ps.FONT_CHOICE(i));
    }
    for (int i = 1; i <= kSetLabels; ++i) setLeftAdjustedText(m, kSetLabel[i - 1], labels(i).view());

    const bool accepted = runTabbedDialog(r, [] { return storePage(storeAll); });
    releaseTabbedDialog(r);
    if (!accepted) {
        kept.restore();
        return DialogResult::cancelled();
    }
    // Whatever "Automatically refit after exiting dialogs" says.
    return DialogResult::accepted({FollowUp::Refresh});
}

}  // namespace dialogs
