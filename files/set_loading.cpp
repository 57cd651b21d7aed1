#include "files/set_loading.h"

#include <algorithm>

#include "core/code_tables.h"
#include "core/convert_data.h"
#include "files/file_text.h"

namespace files {

using core::Int;

void convertLoadedSet(Int k) {
    auto& I = core::DATASET_INFO;
    core::markPresent(k);
    // The fit range is kept as interval indices (the whole set for a set
    // entered anew or resized): the conversion takes the boundaries from
    // them, leaves those at the set's ends unset and records the others,
    // the edges of their intervals, as converted, so that a change of the
    // display size unit converts them as it converts any boundary.
    I.FIT_START(k) = 0.0f;
    I.FIT_END(k) = 0.0f;
    core::CONVERTDATA(k);
    core::PLOT_RANGE.SHOW_ALL_SETS = core::kTrue;
    I.N_SETS = 0;
    for (Int s = 1; s <= core::kComponentSets; ++s)
        if (I.PRESENT(s) == 1) I.N_SETS = s;
}

std::string text255(std::string_view name) { return std::string(name.substr(0, std::min<std::size_t>(name.size(), 255))); }

// ---------------------------------------------------------------- data files

using namespace core;

Outcome readDataFileText(std::string_view name, std::string& text) {
    const std::string file = fileNameOf(name);
    TextFileContents contents = readTextFile(file, kDataFileLimits);
    if (!contents.ok()) return Outcome::failed(notReadMessage(file, contents));
    text = std::move(contents.text);
    return {};
}

namespace {

// One input row as the file gives it.
struct InputRow {
    Real size = 0, sizeCorr = 1, data = 0, dataCorr = 1, blank = 0, error = 0, density = 0;
    logical include = kTrue;
};

bool readRow(LineInput& in, RowLayout layout, InputRow& r) {
    switch (layout) {
        case RowLayout::Current:
            return readFreeRow(in, {realValue(r.size), realValue(r.sizeCorr), realValue(r.data),
                                    realValue(r.dataCorr), realValue(r.blank), realValue(r.error),
                                    realValue(r.density), flagValue(r.include)});
        case RowLayout::WithInclude:
            return readFreeRow(in, {realValue(r.size), realValue(r.data), realValue(r.sizeCorr),
                                    realValue(r.dataCorr), realValue(r.blank), realValue(r.error),
                                    flagValue(r.include)});
        case RowLayout::Plain:
            return readFreeRow(in, {realValue(r.size), realValue(r.data), realValue(r.sizeCorr),
                                    realValue(r.dataCorr), realValue(r.blank), realValue(r.error)});
    }
    return false;
}

bool readBoundaryRow(LineInput& in, RowLayout layout, Int dataType, InputRow& r) {
    const bool current = layout == RowLayout::Current;
    if (dataType == DATA_CLASSIFIED)
        return current ? readFreeRow(in, {realValue(r.size), realValue(r.sizeCorr)})
                       : readFreeRow(in, {realValue(r.size)});
    return current ? readFreeRow(in, {realValue(r.size), realValue(r.sizeCorr), realValue(r.data)})
                   : readFreeRow(in, {realValue(r.size), realValue(r.data)});
}

// The row of point i as the store holds it, and back.
InputRow storedRow(Int i, Int dataType) {
    const auto& P = DATASET_POINTS;
    InputRow r;
    r.size = dataType == DATA_FREQUENCY ? P.POINT_SIZE2(i) : P.POINT_SIZE(i);
    r.sizeCorr = P.SIZE_CORR(i);
    r.data = P.POINT_DATA(i);
    r.dataCorr = P.DATA_CORR(i);
    r.blank = P.POINT_BLANK(i);
    r.error = P.POINT_ERROR(i);
    r.density = P.POINT_DENSITY(i);
    return r;
}

void storeRow(Int i, Int dataType, const InputRow& r) {
    auto& P = DATASET_POINTS;
    (dataType == DATA_FREQUENCY ? P.POINT_SIZE2 : P.POINT_SIZE)(i) = r.size;
    P.SIZE_CORR(i) = r.sizeCorr;
    P.POINT_DATA(i) = r.data;
    P.DATA_CORR(i) = r.dataCorr;
    P.POINT_BLANK(i) = r.blank;
    P.POINT_ERROR(i) = r.error;
    P.POINT_DENSITY(i) = r.density;
    P.POINT_INCLUDE(i) = r.include;
}

void storeBoundary(Int i, Int dataType, const InputRow& r) {
    auto& P = DATASET_POINTS;
    P.POINT_SIZE(i) = r.size;
    P.SIZE_CORR(i) = r.sizeCorr;
    if (dataType != DATA_CLASSIFIED) P.POINT_DATA(i) = r.data;
}

}  // namespace

Int readSetPoints(LineInput& in, Int k, Int pointsInFile, RowLayout layout) {
    const Int type = DATASET_INFO.DATA_TYPE_IN(k);
    const Int first = DATASET_INFO.FIRST(k);
    const Int kept = DATASET_INFO.LAST(k) - first + 1;
    const bool bounded = type != DATA_XY && type != DATA_FREQUENCY;
    for (Int j = 0; j < kept; ++j) {
        InputRow r = storedRow(first + j, type);
        if (!readRow(in, layout, r)) return j;
        storeRow(first + j, type, r);
    }
    Int usable = kept;
    for (Int j = kept; j < pointsInFile; ++j) {
        InputRow r;
        if (!readRow(in, layout, r)) return usable;
        if (bounded && j == kept) {
            storeBoundary(first + kept, type, r);
            ++usable;
        }
    }
    if (!bounded) return -1;
    InputRow r = storedRow(first + kept, type);
    if (!readBoundaryRow(in, layout, type, r)) return usable;
    if (kept == pointsInFile) storeBoundary(first + kept, type, r);
    return -1;
}

Int placeReadSet(Int k, Int n, Outcome& outcome) {
    const Placement placed = placeSet(k, n, SetStart::Behind, SetEntry::Blank);
    outcome.note(placed.said());
    if (placed.placed()) markPresent(k);
    return placed.intervals;
}

void resetReadSetFitState(Int k) {
    auto& I = DATASET_INFO;
    I.DISPLAY_DATA(k) = 0;
    // The fit range is the file's: its fitting boundaries, or in files that
    // keep none its interval range, or else the whole set; nothing of the
    // set read before.
    I.FIT_START(k) = 0.0f;
    I.FIT_END(k) = 0.0f;
    I.FIT_FIRST(k) = 0;
    I.FIT_LAST(k) = 0;
    for (int m = 1; m <= 3; ++m) FIT_RESULTS.MODE_SHOWN(m, k) = 0;
    I.SIZE_TYPE_DISP(k) = I.SIZE_TYPE_IN(k);
    I.WEIGHTING_DISP(k) = I.WEIGHTING_IN(k);
    resetFitResultSlots(k);
}

void cutReadSet(Int k, Int rowsRead) {
    const Int dataType = DATASET_INFO.DATA_TYPE_IN(k);
    cutSet(k, dataType == DATA_XY || dataType == DATA_FREQUENCY ? rowsRead : rowsRead - 1);
}

void finishReadSet(Int k) {
    auto& I = DATASET_INFO;
    if (I.PRESENT(k) == 1) {
        const Int unit = UNITS.DENSITY_UNITS_IN(k);
        if (isDensityUnit(unit)) I.DENSITY_KGM3(k) = I.DENSITY(k) * CONVERSION_TABLES.DENSITY_FACTOR(unit);
        CONVERTDATA(k);
    }
    for (Int s = kComponentSets; s >= 1; --s) {
        if (I.PRESENT(s) == 1) {
            I.N_SETS = s;
            break;
        }
    }
}

void rememberDisplayWeightUnit(Int k) {
    const Int w = DATASET_INFO.WEIGHTING_DISP(k);
    if (isWeighting(w)) UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(w, k) = UNITS.WEIGHT_UNITS_DISP(k);
}

}  // namespace files
