// The fitting-parameters page: one data set's fit settings on page 172.
#include "dialogs/fit_parameters_page.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/code_tables.h"
#include "core/strings.h"

#include "dialogs/fit_parameters_dialog.h"
#include "dialogs/module_state.h"

namespace dialogs {

using namespace fit_page;
using platform::DialogRecord;

namespace {

constexpr FunctionItem kMode1[] = {{"Full Auto", 999}, {"Lognormal", 2}, {"Rosin-Rammler", 3}};
constexpr FunctionItem kMode2[] = {
    {"None", 0}, {"Full Auto", 999}, {"Auto Lognormal", 1002}, {"Lognormal", 2}, {"Rosin-Rammler", 3}};
constexpr FunctionItem kMode3[] = {
    {"None", 0},      {"Full Auto", 999},  {"Auto Lognormal", 1002}, {"Auto Rosin-Rammler", 1003},
    {"Lognormal", 2}, {"Rosin-Rammler", 3}};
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
// is refused.
void readValue(Refusals& refused, DialogRecord& dlg, int id, core::Real& value, const std::string& label, int k) {
    readNumberText(refused, dlg, id, value, {label, k});
}

// One number field of a parameter as read: the value it held and the value
// it gives now, and whether the user typed it.
struct Field {
    int id = 0;  // 0: the dialog has no such edit
    std::string label;
    core::Real old = 0.0f, now = 0.0f;
    bool edited = false;
};

Field readField(Refusals& refused, DialogRecord& dlg, int id, core::Real stored, std::string label, int k) {
    Field f{id, std::move(label), stored, stored, false};
    if (id == 0) return f;
    readValue(refused, dlg, id, f.now, f.label, k);
    f.edited = numberTextEdited(dlg, id);
    return f;
}

// A number as a message shows it: "0.65", "1.0000E-30".
std::string shortNumber(core::Real v) { return core::numberText(v, 0, 15, 4); }

// Functions whose parameters the fit uses; "None" and codes no list
// offers are not checked.
bool checkedFunction(core::Int f) {
    return (f >= core::FUNCTION_NORMAL && f <= core::FUNCTION_ROSIN_RAMMLER) || f == core::FUNCTION_FULL_AUTO ||
           (f >= core::FUNCTION_NORMAL + 1000 && f <= core::FUNCTION_ROSIN_RAMMLER + 1000);
}

// Why a mode of the function cannot take v as parameter q (1 total, 2 mean,
// 3 spread); empty when it can. A held-back mode (code + 1000) is its
// function; "Full Auto" may become lognormal, so it takes what lognormal
// takes.
std::string impossibleValue(core::Int function, int q, core::Real v) {
    if (!std::isfinite(v)) return "it must be a finite number.";
    const core::Int f = function > 1000 ? function - 1000 : function;
    if (q == 1) return v < 0.0f ? "the total of a mode must not be below 0." : "";
    switch (f) {
        case core::FUNCTION_NORMAL:
            return q == 3 && !(v > 0.0f) ? "the standard deviation of a normal mode must be above 0." : "";
        case core::FUNCTION_LOGNORMAL:
            if (q == 2) return v > 0.0f ? "" : "the mean of a lognormal mode must be above 0.";
            return v > 1.0f ? "" : "the spread of a lognormal mode (its geometric standard deviation) must be above 1.";
        case core::FUNCTION_ROSIN_RAMMLER:
            if (q == 2) return v > 0.0f ? "" : "the scale size of a Rosin-Rammler mode must be above 0.";
            return v > 0.0f ? "" : "the shape of a Rosin-Rammler mode must be above 0.";
        default:  // Full Auto
            if (q == 2) return v > 0.0f ? "" : "the mean of an automatic mode must be above 0.";
            return v > 1.0f ? ""
                            : "the spread of an automatic mode must be above 1 (the fit may choose a lognormal mode).";
    }
}

// Refuses what the user typed into a field; the checks that follow take
// the field's old value.
void refuse(Refusals& refused, DialogRecord& dlg, Field& f, int k, const std::string& why) {
    reportRefusedNumber(refused, dlg, f.id, {f.label, k}, editText(dlg, f.id), why);
    f.now = f.old;
    f.edited = false;
}

// Checks what the user typed for parameter q of a mode of the function:
// a value the function cannot take, bounds that cross, bounds that shut
// out the start value (a bound of 1e-30 or 1e30 is no bound; a start value
// the function cannot take, one never fitted, shuts out nothing). Where a
// typed bound and a typed value disagree, the bound is refused.
void checkParameter(Refusals& refused, DialogRecord& dlg, int k, core::Int function, int q, Field& v, Field& lo,
                    Field& hi) {
    if (!checkedFunction(function)) return;
    if (v.edited)
        if (const std::string why = impossibleValue(function, q, v.now); !why.empty()) refuse(refused, dlg, v, k, why);
    if (!(lo.now <= hi.now) && hi.edited)
        refuse(refused, dlg, hi, k, "the upper bound must not be below the lower bound " + shortNumber(lo.now) + ".");
    if (!(lo.now <= hi.now) && lo.edited)
        refuse(refused, dlg, lo, k, "the lower bound must not be above the upper bound " + shortNumber(hi.now) + ".");
    const auto below = [&] {
        return lo.now > core::kTiny && v.now < lo.now && impossibleValue(function, q, v.now).empty();
    };
    const auto above = [&] {
        return hi.now < core::kHuge && v.now > hi.now && impossibleValue(function, q, v.now).empty();
    };
    if (below() && lo.edited)
        refuse(refused, dlg, lo, k, "the lower bound must not be above the start value " + shortNumber(v.now) + ".");
    if (below() && v.edited)
        refuse(refused, dlg, v, k, "the value must not be below the lower bound " + shortNumber(lo.now) + ".");
    if (above() && hi.edited)
        refuse(refused, dlg, hi, k, "the upper bound must not be below the start value " + shortNumber(v.now) + ".");
    if (above() && v.edited)
        refuse(refused, dlg, v, k, "the value must not be above the upper bound " + shortNumber(hi.now) + ".");
}

}  // namespace

void readParameter(Refusals& refused, DialogRecord& dlg, int k, int m, int q, core::Int function, ParameterFields ids,
                   core::Real& value, core::Real& lower, core::Real& upper) {
    Field v = readField(refused, dlg, ids.value, value, fieldLabel(m, q), k);
    Field lo = readField(refused, dlg, ids.lower, lower, fieldLabel(m, q, "Min Value"), k);
    Field hi = readField(refused, dlg, ids.upper, upper, fieldLabel(m, q, "Max Value"), k);
    checkParameter(refused, dlg, k, function, q, v, lo, hi);
    value = v.now;
    lower = lo.now;
    upper = hi.now;
}

FitDialogRecords& fitDialogRecords() { return detail::moduleState().records->fit; }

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

bool modeControlsEnabled(int k) { return k != core::kCompositeSet || core::FIT_SETTINGS.COMPOSITE_MODE_SOURCE != 1; }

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

void READDIALOGFITPARAMS(Refusals& refused, int k) {
    auto& fs = core::FIT_SETTINGS;
    auto& fr = core::FIT_RESULTS;
    DialogRecord& p = page();

    fs.COMPOSITE_MODE_SOURCE = isChecked(p, kFromComponents) ? 1 : 0;
    for (int m = 1; m <= core::kModes; ++m) {
        // The function chosen now decides what the mode's values may be.
        core::Int function = fs.FIT_FUNCTION(m, k);
        readFunction(p, kFunction[m - 1], m, function);
        for (int q = 1; q <= 3; ++q) {
            fs.FREEZE(q, m, k) = isChecked(p, kFreeze[m - 1][q - 1]) ? 1 : 0;
            // The value shown is the last fit's; what the user leaves or
            // types becomes the start (or fixed) value as well.
            core::Real value = fr.FIT_PARAMS(q, m, k);
            readParameter(refused, p, k, m, q, function, {kValue[m - 1][q - 1], kMin[m - 1][q - 1], kMax[m - 1][q - 1]},
                          value, fs.PARAM_MIN(q, m, k), fs.PARAM_MAX(q, m, k));
            fs.PARAM(q, m, k) = value;
            fr.FIT_PARAMS(q, m, k) = value;
        }
    }
    readNumberInRange(refused, p, kTarget, core::CONDITIONING.TARGET_CRITERION(k), {"Target fitting parameter", k},
                      core::ranges::kTargetCriterion);
    for (int m = 1; m <= core::kModes; ++m) readFunction(p, kFunction[m - 1], m, fs.FIT_FUNCTION(m, k));
}

bool storeFitPage() {
    return storePage([](Refusals& refused) { READDIALOGFITPARAMS(refused, core::DATASET_INFO.PAGE_SET); });
}

}  // namespace dialogs
