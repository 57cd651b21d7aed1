// The fitting-parameters page: one data set's fit settings on page 172.
#include "dialogs/fit_parameters_page.h"

#include <string>
#include <vector>

#include "dialogs/fit_parameters_dialog.h"

namespace dialogs {

using namespace fit_page;
using platform::DialogRecord;

namespace {

constexpr FunctionItem kMode1[] = {{"Full Auto", 999}, {"Lognormal", 2}, {"Rosin-Rammler", 3}};
constexpr FunctionItem kMode2[] = {
    {"None", 0}, {"Full Auto", 999}, {"Auto Lognormal", 1002}, {"Lognormal", 2}, {"Rosin-Rammler", 3}};
constexpr FunctionItem kMode3[] = {{"None", 0},           {"Full Auto", 999},         {"Auto Lognormal", 1002},
                                   {"Auto Rosin-Rammler", 1003}, {"Lognormal", 2}, {"Rosin-Rammler", 3}};
constexpr FunctionItem kModes4to6[] = {
    {"None", 0}, {"Auto Lognormal", 1002}, {"Auto Rosin-Rammler", 1003}, {"Lognormal", 2}, {"Rosin-Rammler", 3}};

constexpr const char* kParamNames[3] = {"Total", "Mean", "Spread"};

DialogRecord& page() { return fitDialogRecords().tabbed.page; }

std::string fieldLabel(int m, int p, const char* what = nullptr) {
    std::string s = "Mode " + std::to_string(m) + " " + kParamNames[p - 1];
    if (what) s += std::string(", ") + what;
    return s;
}

// Reads a value or bound; a text that is not a number keeps the value and
// the field shows it again.
void readValue(DialogRecord& dlg, int id, core::Real& value, const std::string& label, int k) {
    if (!readNumberText(dlg, id, value, {label, k})) setNumberText(dlg, id, value, kPG15_4);
}

}  // namespace

FitDialogRecords& fitDialogRecords() {
    static FitDialogRecords records;
    return records;
}

std::span<const FunctionItem> functionItems(int m) {
    switch (m) {
    case 1: return kMode1;
    case 2: return kMode2;
    case 3: return kMode3;
    default: return kModes4to6;
    }
}

int functionItem(int m, core::Int code) {
    const auto items = functionItems(m);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].code == code) return static_cast<int>(i) + 1;
    return 0;
}

void showFunction(DialogRecord& dlg, int combo, int m, core::Int code) {
    std::vector<std::string> texts;
    for (const FunctionItem& item : functionItems(m)) texts.emplace_back(item.text);
    setComboItems(dlg, combo, texts);
    platform::DLGSETINT(dlg, combo, functionItem(m, code), platform::DLG_STATE);
}

void readFunction(DialogRecord& dlg, int combo, int m, core::Int& code) {
    const int item = selectedItem(dlg, combo);
    const auto items = functionItems(m);
    if (item < 1 || item > static_cast<int>(items.size())) return;
    code = items[static_cast<std::size_t>(item - 1)].code;
}

const char* modeResultWord(core::Int result) {
    switch (result) {
    case 1: return "normal";
    case 2: return "lognormal";
    case 3: return "Rosin-Rammler";
    default: return "none";
    }
}

void enableModeControls(DialogRecord& p, bool enabled) {
    const textio::logical e = textio::toLogical(enabled);
    for (int m = 1; m <= core::kModes; ++m) {
        platform::DLGSETLOG(p, kFunction[m - 1], e, platform::DLG_ENABLE);
        for (int q = 1; q <= 3; ++q)
            for (int id : {kValue[m - 1][q - 1], kFreeze[m - 1][q - 1], kMin[m - 1][q - 1], kMax[m - 1][q - 1]})
                platform::DLGSETLOG(p, id, e, platform::DLG_ENABLE);
    }
}

bool modeControlsEnabled(int k) {
    return k != core::kCompositeSet || core::FIT_SETTINGS.COMPOSITE_MODE_SOURCE != 1;
}

void enableTarget(DialogRecord& p, int k) {
    bool automatic = false;
    for (int m = 1; m <= core::kModes; ++m) automatic = automatic || core::FIT_SETTINGS.FIT_FUNCTION(m, k) >= 999;
    platform::DLGSETLOG(p, kTarget, textio::toLogical(automatic), platform::DLG_ENABLE);
}

void WRITEDIALOGFITPARAMS(int k) {
    auto& fs = core::FIT_SETTINGS;
    auto& fr = core::FIT_RESULTS;
    DialogRecord& p = page();

    // Composite choice, shared by all sets.
    platform::DLGSETLOG(p, fs.COMPOSITE_MODE_SOURCE == 1 ? kFromComponents : kFromComposite, core::kTrue,
                        platform::DLG_STATE);
    const textio::logical severalSets = textio::toLogical(core::DATASET_INFO.N_SETS > 1);
    for (int id : {kFromComponents, kFromComposite}) {
        platform::DLGSETLOG(p, id, severalSets, platform::DLG_ENABLE);
        platform::DLGSETSUB(p, id, CHANGETABSUB2);
    }

    setNumberText(p, kTarget, core::CONDITIONING.TARGET_CRITERION(k), kPG15_4);
    enableTarget(p, k);

    for (int m = 1; m <= core::kModes; ++m) {
        showFunction(p, kFunction[m - 1], m, fs.FIT_FUNCTION(m, k));
        platform::DLGSETSUB(p, kFunction[m - 1], CHANGETABSUB2);
        platform::DLGSETCHAR(p, kResult[m - 1], modeResultWord(fr.MODE_RESULT(m, k)));
    }
    for (int m = 1; m <= core::kModes; ++m) {
        for (int q = 1; q <= 3; ++q) {
            platform::DLGSETLOG(p, kFreeze[m - 1][q - 1], textio::toLogical(fs.FREEZE(q, m, k) != 0));
            setNumberText(p, kValue[m - 1][q - 1], fr.FIT_PARAMS(q, m, k), kPG15_4);
            setNumberText(p, kMin[m - 1][q - 1], fs.PARAM_MIN(q, m, k), kPG15_4);
            setNumberText(p, kMax[m - 1][q - 1], fs.PARAM_MAX(q, m, k), kPG15_4);
        }
    }
    enableModeControls(p, modeControlsEnabled(k));
    core::DATASET_INFO.PAGE_SET = k;
}

void READDIALOGFITPARAMS(int k) {
    auto& fs = core::FIT_SETTINGS;
    auto& fr = core::FIT_RESULTS;
    DialogRecord& p = page();

    fs.COMPOSITE_MODE_SOURCE = isChecked(p, kFromComponents) ? 1 : 0;
    for (int m = 1; m <= core::kModes; ++m) {
        for (int q = 1; q <= 3; ++q) {
            fs.FREEZE(q, m, k) = isChecked(p, kFreeze[m - 1][q - 1]) ? 1 : 0;
            // The value shown is the last fit's; what the user leaves or
            // types becomes the start (or fixed) value as well.
            core::Real value = fr.FIT_PARAMS(q, m, k);
            readValue(p, kValue[m - 1][q - 1], value, fieldLabel(m, q), k);
            fs.PARAM(q, m, k) = value;
            fr.FIT_PARAMS(q, m, k) = value;
            readValue(p, kMin[m - 1][q - 1], fs.PARAM_MIN(q, m, k), fieldLabel(m, q, "Min Value"), k);
            readValue(p, kMax[m - 1][q - 1], fs.PARAM_MAX(q, m, k), fieldLabel(m, q, "Max Value"), k);
        }
    }
    readValue(p, kTarget, core::CONDITIONING.TARGET_CRITERION(k), "Target fitting parameter", k);
    for (int m = 1; m <= core::kModes; ++m) readFunction(p, kFunction[m - 1], m, fs.FIT_FUNCTION(m, k));
}

}  // namespace dialogs
