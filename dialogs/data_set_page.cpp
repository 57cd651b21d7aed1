// The data-set page of the input-data and display-data dialogs.
#include "dialogs/data_set_page.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/code_tables.h"
#include "core/convert_data.h"
#include "core/data_sets.h"
#include "core/messages.h"
#include "core/state.h"
#include "dialogs/data_editor.h"
#include "dialogs/data_generators.h"
#include "dialogs/data_set_lists.h"
#include "dialogs/module_state.h"
#include "dialogs/tabbed_frame.h"

namespace dialogs {

using namespace data_page;
using core::Int;
using core::Real;
using platform::DialogRecord;

namespace {

DialogRecord& page() { return dataDialogRecords().page; }

bool inputKind() { return dialogs::detail::moduleState().DATA_DIALOGS.DATA_DIALOG_KIND == INPUT_DIALOG_KIND; }

bool componentSet(int k) { return k >= 1 && k <= core::kComponentSets; }

// The parameters a page of the kind edits.
struct KindFields {
    Int& dataType;
    Int& sizeType;
    Int& weighting;
    Int& sizeUnits;
    Int& weightUnits;
};
KindFields fieldsOf(int k, bool input) {
    auto& I = core::DATASET_INFO;
    auto& U = core::UNITS;
    if (input)
        return {I.DATA_TYPE_IN(k), I.SIZE_TYPE_IN(k), I.WEIGHTING_IN(k), U.SIZE_UNITS_IN(k), U.WEIGHT_UNITS_IN(k)};
    return {I.DATA_TYPE_DISP(k), I.SIZE_TYPE_DISP(k), I.WEIGHTING_DISP(k), U.SIZE_UNITS_DISP(k),
            U.WEIGHT_UNITS_DISP(k)};
}

// The item showing a data form: its own item, normalised cumulative less
// than data (4) under "Cumulative less than", none for the forms the list
// does not offer (0 and 6). A list left on that item keeps the code.
int dataFormItem(Int code) {
    return itemOfCode(dataFormList(), code == core::DATA_NORM_CUM_LESS ? core::DATA_CUM_LESS : code);
}

// The item showing an overlay of sets 2 to 4: "None" for superimposed and
// stacked sets, none for Base and no overlay.
int overlayItem(Int code) { return code == core::OVERLAY_STACKED ? 1 : itemOfCode(overlayList(), code); }

// The per-set settings of a set entered anew.
void newSetDefaults(int k) {
    core::conditionTypedSet(k);
    core::fitWholeSet(k);
    core::showSetAsRead(k);  // displayed as entered
    const std::string title = "Data Set " + std::to_string(k);
    core::DATASET_TEXT.PLOT_TITLE(k) = title;
    core::MULTIPLOT_LIST.SET_LABEL(k) = title;
    core::clearAxisCaptions(k);
    core::resetFitResultSlots(k);
}

// The editor's rows into set k's points. False when nothing is committed:
// a set the editor cannot hold, or an editor without an interval.
bool commitEditorRows(Refusals& refused, int k) {
    auto& I = core::DATASET_INFO;
    auto& P = core::DATASET_POINTS;
    const auto& E = dialogs::detail::moduleState().EDITOR_BUFFERS;
    if (!componentSet(k) || !editorHoldsSet(k)) return false;

    // 1.-2. The rows up to the last with a size, 1000 at most, checked (a
    // row that breaks the rules is refused and nothing is committed); the
    // last is the closing boundary of classified data without a value there
    // and of the cumulative forms.
    int n = checkedEditorRows(refused, k);
    if (n == 0) return false;
    const Int form = I.DATA_TYPE_IN(k);
    const bool cumulative = form >= core::DATA_CUM_LESS;
    if ((form == core::DATA_CLASSIFIED && E.EDITOR_DATA(n) <= core::kTiny) || cumulative) --n;
    if (n < 1) return false;

    // 3.-7. Place (the extra boundary before the composite's slot; the
    // later sets make room), defaults of a changed set; its points as
    // entered anew.
    const bool changed = n != I.N_INTERVALS(k) || I.PRESENT(k) == 0;
    const core::Placement placed =
        core::placeSet(k, n, core::SetStart::Behind, changed ? core::SetEntry::Anew : core::SetEntry::Kept);
    core::tell(placed.said());
    if (!placed.placed()) return false;
    if (changed) newSetDefaults(k);
    I.N_CONV(k) = I.N_INTERVALS(k);

    // 8. The points.
    auto& size = form == core::DATA_FREQUENCY ? P.POINT_SIZE2 : P.POINT_SIZE;
    const Int first = I.FIRST(k);
    const Int rows = I.LAST(k) - first + 1;
    for (Int r = 1; r <= rows; ++r) {
        const Int i = first + r - 1;
        size(i) = E.EDITOR_SIZE(r);
        P.POINT_DATA(i) = E.EDITOR_DATA(r);
        P.SIZE_CORR(i) = E.EDITOR_SIZE_CORR(r);
        P.DATA_CORR(i) = E.EDITOR_DATA_CORR(r);
        P.POINT_ERROR(i) = E.EDITOR_ERROR(r);
    }
    // 9. The extra boundary; the cumulative forms keep a value there.
    const Int r = rows + 1;
    const Int i = first + rows;
    P.SIZE_CORR(i) = E.EDITOR_SIZE_CORR(r);
    size(i) = E.EDITOR_SIZE(r);
    if (cumulative) {
        P.POINT_DATA(i) = E.EDITOR_DATA(r);
        P.DATA_CORR(i) = E.EDITOR_DATA_CORR(r);
        P.POINT_ERROR(i) = E.EDITOR_ERROR(r);
    }
    return true;
}

// Classified data without a closing boundary get one that continues the
// set's geometric spacing by one interval. Needs two intervals.
void closeClassifiedSet(int k) {
    const auto& I = core::DATASET_INFO;
    auto& S = core::DATASET_POINTS.POINT_SIZE;
    const Int f = I.FIRST(k), l = I.LAST(k);
    const Int n = l - f + 1;
    if (I.DATA_TYPE_IN(k) != core::DATA_CLASSIFIED || n < 2 || f < 1 || l + 1 > core::kPointStoreSize) return;
    if (S(l + 1) > core::kTiny) return;
    const Real exponent = 1.0f / static_cast<Real>(n - 1);
    if (S(f) <= S(l)) {
        S(l + 1) = std::pow(S(l) / S(f), exponent) * S(l);
    } else {
        // Descending: the sizes move up one place and the new boundary goes
        // in front; the set is turned around afterwards.
        for (Int i = l; i >= f; --i) S(i + 1) = S(i);
        S(f) = std::pow(S(f + 1) / S(l + 1), exponent) * S(f + 1);
    }
}

// A set entered with descending sizes is turned around.
void ascendingOrder(int k) {
    const auto& I = core::DATASET_INFO;
    const auto& P = core::DATASET_POINTS;
    const Int f = I.FIRST(k), l = I.LAST(k);
    if (f < 1 || l < f || l > core::kPointStoreSize) return;
    const auto& size = I.DATA_TYPE_IN(k) == core::DATA_FREQUENCY ? P.POINT_SIZE2 : P.POINT_SIZE;
    if (size(f) > size(l)) core::DATAINVERT(k);
}

// While the peg is on, sets 2 to 4 are shown as set 1 is: its display form,
// size type, weighting and units, the concentration unit the conversion
// uses included.
void pegDisplayParameters() {
    auto& I = core::DATASET_INFO;
    auto& U = core::UNITS;
    auto& byWeighting = core::UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING;
    if (I.PEG_DISPLAY != 1) return;
    const Int w = I.WEIGHTING_DISP(1);
    for (int s = 2; s <= core::kComponentSets; ++s) {
        I.DATA_TYPE_DISP(s) = I.DATA_TYPE_DISP(1);
        I.SIZE_TYPE_DISP(s) = I.SIZE_TYPE_DISP(1);
        I.WEIGHTING_DISP(s) = w;
        U.SIZE_UNITS_DISP(s) = U.SIZE_UNITS_DISP(1);
        U.WEIGHT_UNITS_DISP(s) = U.WEIGHT_UNITS_DISP(1);
        if (w >= 1 && w <= core::kWeightings) byWeighting(w, s) = byWeighting(w, 1);
    }
}

// The controls that follow set 1 while the peg is on.
void enableTypeControls(DialogRecord& p, bool enabled) {
    const textio::logical on = textio::toLogical(enabled);
    const TypeControls& c = kPageTypeControls;
    for (int id : {c.dataForm, c.sizeType, c.sizeUnits}) platform::DLGSETLOG(p, id, on, platform::DLG_ENABLE);
    for (int w = 0; w < core::kWeightings; ++w) {
        platform::DLGSETLOG(p, c.weighting[w], on, platform::DLG_ENABLE);
        platform::DLGSETLOG(p, c.weightUnits[w], on, platform::DLG_ENABLE);
    }
}

}  // namespace

// ================================================================ shared parts
bool isWeightUnit(int w, int u) {
    return w >= 1 && w <= core::kWeightings && u >= 1 && u <= static_cast<int>(weightUnitList(w).codes.size());
}

bool showTypesAndUnits(DialogRecord& dlg, const TypeControls& c, int k, bool input) {
    const KindFields f = fieldsOf(k, input);
    showChoice(dlg, c.dataForm, dataFormList(), dataFormItem(f.dataType), f.dataType);
    showCode(dlg, c.sizeType, sizeTypeList(), f.sizeType);
    showCode(dlg, c.sizeUnits, sizeUnitList(), f.sizeUnits);
    for (int w = 1; w <= core::kWeightings; ++w)
        platform::DLGSETLOG(dlg, c.weighting[w - 1], textio::toLogical(w == f.weighting));
    for (int w = 1; w <= core::kWeightings; ++w) {
        const Int unit = w == f.weighting ? f.weightUnits : core::UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(w, k);
        showCode(dlg, c.weightUnits[w - 1], weightUnitList(w), unit);
    }
    return checkedWeighting(dlg, c) != 0;
}

void readTypes(DialogRecord& dlg, const TypeControls& c, int k, bool input) {
    const KindFields f = fieldsOf(k, input);
    readChoice(dlg, c.dataForm, dataFormList(), f.dataType);
    readChoice(dlg, c.sizeType, sizeTypeList(), f.sizeType);
    readChoice(dlg, c.sizeUnits, sizeUnitList(), f.sizeUnits);
}

int checkedWeighting(DialogRecord& dlg, const TypeControls& c) {
    for (int w = 1; w <= core::kWeightings; ++w)
        if (isChecked(dlg, c.weighting[w - 1])) return w;
    return 0;
}

// ================================================================ page
void WRITEDIALOGDISPLAYDATA(int k) {
    DialogRecord& p = page();
    const bool input = inputKind();
    const auto& I = core::DATASET_INFO;

    // 1. Overlay and rescale: only "Base" and "No Rescale" for set 1 and
    // the composite.
    if (!input) {
        if (componentSet(k) && k != 1) {
            showChoice(p, kOverlay, overlayList(), overlayItem(I.OVERLAY_MODE(k)), I.OVERLAY_MODE(k));
            showCode(p, kRescale, rescaleList(), I.RESCALE_MODE(k));
        } else {
            showChoice(p, kOverlay, baseOverlayList(), 1);
            showChoice(p, kRescale, baseRescaleList(), 1);
        }
    }
    // 2. Particle density.
    if (input && hasControl(p, kDensity)) {
        setNumberText(p, kDensity, I.DENSITY(k), kF15_5);
        showCode(p, kDensityUnits, densityUnitList(), core::UNITS.DENSITY_UNITS_IN(k));
    }
    // 3.-7. Data form, size type and unit, weighting, concentration units.
    if (!showTypesAndUnits(p, kPageTypeControls, k, input))
        core::POPUP_MESSAGE("Problem with weighting", "Weighting flag not set.");
    // 8. Error bars.
    if (!input) platform::DLGSETLOG(p, kErrorBars, textio::toLogical(I.SHOW_ERROR_BARS(k) == 1));
    // 9. Error type, with the header of the editor's error column.
    if (input && hasControl(p, kErrorType)) {
        showCode(p, kErrorType, errorTypeList(), I.ERROR_TYPE(k));
        platform::DLGSETSUB(p, kErrorType, CHANGEERRTEXT);
        CHANGEERRTEXT(p, kErrorType, platform::DLG_SELCHANGE);
    }
    // 10. Sets 2 to 4 follow set 1 while the peg is on.
    enableTypeControls(p, !(!input && k >= 2 && k <= core::kComponentSets && I.PEG_DISPLAY == 1));
    // 11. The editor and the automatic data entry.
    if (input && componentSet(k)) {
        loadEditorRows(k);
        writeDataGeneration(p, k);
        setUpEditorGrid(p, k);
    }
    // 12.
    core::DATASET_INFO.PAGE_SET = k;
}

void READDIALOGDISPLAYDATA(Refusals& refused, int k) {
    DialogRecord& p = page();
    const bool input = inputKind();
    auto& I = core::DATASET_INFO;
    auto& U = core::UNITS;
    auto& byWeighting = core::UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING;
    const KindFields f = fieldsOf(k, input);

    // 1. Overlay and rescale of sets 2 to 4.
    if (!input && k >= 2 && k <= core::kComponentSets) {
        readChoice(p, kOverlay, overlayList(), I.OVERLAY_MODE(k));
        readChoice(p, kRescale, rescaleList(), I.RESCALE_MODE(k));
    }
    // 2. Particle density.
    if (input && hasControl(p, kDensity)) {
        readNumberInRange(refused, p, kDensity, I.DENSITY(k), {"Particle density", k}, core::ranges::kDensity);
        readChoice(p, kDensityUnits, densityUnitList(), U.DENSITY_UNITS_IN(k));
        const Int unit = U.DENSITY_UNITS_IN(k) == 2 ? 2 : 1;
        I.DENSITY_KGM3(k) = I.DENSITY(k) * core::CONVERSION_TABLES.DENSITY_FACTOR(unit);
    }
    // 13. (read here, with the other numbers of the page) The automatic
    // data entry. A number refused so far stores nothing of the page: the
    // store gives back what was read, so nothing further is done with it.
    if (input && componentSet(k)) readDataGeneration(refused, p, k);
    if (refused.any()) return;
    // 3.-5. Data form, size type, size unit (remembered for both size types
    // the page offers).
    readTypes(p, kPageTypeControls, k, input);
    if (f.sizeUnits >= 1 && f.sizeUnits <= core::kSizeUnits) {
        core::UNIT_FACTORS.SIZE_UNITS_BY_TYPE(core::SIZE_DP, k) = f.sizeUnits;
        core::UNIT_FACTORS.SIZE_UNITS_BY_TYPE(core::SIZE_AERO, k) = f.sizeUnits;
    }
    // 6.-7. The weighting (kept when none is checked) and the concentration
    // unit of every weighting; the set's own weighting was shown with its
    // own unit, the others with the units remembered for them.
    const Int shownWeighting = f.weighting;
    const int w = checkedWeighting(p, kPageTypeControls);
    Int chosen[core::kWeightings + 1] = {};
    for (int v = 1; v <= core::kWeightings; ++v) {
        Int unit = v == shownWeighting ? f.weightUnits : byWeighting(v, k);
        readChoice(p, kPageTypeControls.weightUnits[v - 1], weightUnitList(v), unit);
        chosen[v] = unit;
        if (isWeightUnit(v, unit)) byWeighting(v, k) = unit;
    }
    if (w != 0) {
        f.weighting = w;
        f.weightUnits = chosen[w];
    }
    // 8. Error type or error bars.
    if (input)
        readChoice(p, kErrorType, errorTypeList(), I.ERROR_TYPE(k));
    else
        I.SHOW_ERROR_BARS(k) = isChecked(p, kErrorBars) ? 1 : 0;
    // 9. The peg.
    pegDisplayParameters();
    // 10. The editor's rows; a set that has points now and more than two
    // intervals is present.
    bool committed = false;
    if (input) {
        committed = commitEditorRows(refused, k);
        if (refused.any()) return;
        if (committed && I.N_INTERVALS(k) > 2) core::markPresent(k);
    }
    // 11.-12. Closing boundary, ascending order, conversion, for a set
    // whose points are in place.
    if (committed || I.PRESENT(k) != 0) {
        closeClassifiedSet(k);
        ascendingOrder(k);
        core::CONVERTDATA(k);
    }
}

void CHANGEERRTEXT(DialogRecord& dlg, int id, int) {
    const bool absolute = selectedItem(dlg, id) == 1;
    platform::DLGSETCHAR(dlg, kErrorHeader, absolute ? "Data abs error" : "Data frac error");
}

}  // namespace dialogs
