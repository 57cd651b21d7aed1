#include "core/convert_data.h"

#include <algorithm>
#include <utility>

#include "core/code_tables.h"
#include "core/data_forms.h"
#include "core/data_sets.h"
#include "core/size_conversion.h"

namespace core {

namespace {

bool isCumulative(Int form) { return form >= DATA_CUM_LESS && form <= DATA_NORM_CUM_GREATER; }

// While the peg is on, component sets 2 to 4 show their data as set 1
// does, whichever set is being converted. The weighting unit in effect is
// the one remembered for the display weighting (weightUnitOf), so that one
// is carried over too: pegged sets are drawn on one scale. A conversion in
// a data form given for it (dataForms false) leaves every set's display
// form as it is.
void pegDisplayParameters(bool dataForms) {
    if (DATASET_INFO.PEG_DISPLAY != 1) return;
    const Int w = DATASET_INFO.WEIGHTING_DISP(1);
    for (Int s = 2; s <= kComponentSets; ++s) {
        if (dataForms) DATASET_INFO.DATA_TYPE_DISP(s) = DATASET_INFO.DATA_TYPE_DISP(1);
        DATASET_INFO.SIZE_TYPE_DISP(s) = DATASET_INFO.SIZE_TYPE_DISP(1);
        DATASET_INFO.WEIGHTING_DISP(s) = w;
        UNITS.SIZE_UNITS_DISP(s) = UNITS.SIZE_UNITS_DISP(1);
        UNITS.WEIGHT_UNITS_DISP(s) = UNITS.WEIGHT_UNITS_DISP(1);
        if (w >= 1 && w <= kWeightings)
            UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(w, s) = UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(w, 1);
    }
}

// The weight unit of weighting w for set k: the one remembered for it; a
// weighting without an entry falls back on WEIGHT_UNITS_DISP.
Int weightUnitOf(Int k, Int w) {
    if (w >= 1 && w <= kWeightings) return UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(w, k);
    return UNITS.WEIGHT_UNITS_DISP(k);
}

// The fitting boundaries are sizes in the size type and unit recorded with
// them. When the set is shown in another size type or unit, every boundary
// that is set is converted with it, as the set's sizes are (its particle
// density, no size correction); unset ones (at or below 1e-29) stay unset.
void carryFitBoundaries(ConvertedSet& s) {
    const Int typeWas = s.fitBoundsSizeType, unitWas = s.fitBoundsSizeUnit;
    const Int typeNow = s.sizeType, unitNow = s.sizeUnit;
    if (typeWas != 0 && (typeWas != typeNow || unitWas != unitNow)) {
        const Real one = 1.0f, density = DATASET_INFO.DENSITY_KGM3(s.k);
        for (Real* bound : {&s.fitStart, &s.fitEnd}) {
            if (!(*bound > 1e-29f)) continue;
            MOMCNVRT(bound, bound, typeWas, typeNow, 1, &density, CONVERSION_TABLES.GAS_MEAN_FREE_PATH, &one, unitWas,
                     unitNow);
        }
    }
    s.fitBoundsSizeType = typeNow;
    s.fitBoundsSizeUnit = unitNow;
}

// Whether set k is converted: present, with its stretch and its N_INTERVALS
// intervals inside the point store.
bool convertible(Int k) {
    if (k < 1 || k > kSets || DATASET_INFO.PRESENT(k) == 0) return false;
    if (!setStretchInStore(k)) return false;
    const Int n = DATASET_INFO.N_INTERVALS(k);
    return n >= 0 && DATASET_INFO.FIRST(k) + n <= kPointStoreSize;
}

template <typename T>
textio::Span1<T> viewOf(std::vector<T>& v, Int first) {
    return {v.data(), static_cast<int>(v.size()), first};
}

// Calls f(column of s, its point-store column) for every column a
// ConvertedSet holds, and f(value of s, its record) for every value of the
// set the conversion derives: the one list of what it takes and stores.
template <typename Set, typename Columns, typename Values>
void eachPart(Set& s, Columns&& columns, Values&& values) {
    auto& P = DATASET_POINTS;
    auto& I = DATASET_INFO;
    const Int k = s.k;
    columns(s.pointSize, P.POINT_SIZE);
    columns(s.pointSize2, P.POINT_SIZE2);
    columns(s.pointData, P.POINT_DATA);
    columns(s.pointError, P.POINT_ERROR);
    columns(s.pointBlank, P.POINT_BLANK);
    columns(s.dataCorr, P.DATA_CORR);
    columns(s.sizeCorr, P.SIZE_CORR);
    columns(s.pointDensity, P.POINT_DENSITY);
    columns(s.pointInclude, P.POINT_INCLUDE);
    columns(s.momentSize2, P.MOMENT_SIZE2);
    columns(s.convWork, P.CONV_WORK);
    columns(s.errorWork, P.ERROR_WORK);
    columns(s.convSize, P.CONV_SIZE);
    columns(s.convSize2, P.CONV_SIZE2);
    columns(s.convData, P.CONV_DATA);
    columns(s.fitData, P.FIT_DATA);
    columns(s.convError, P.CONV_ERROR);
    columns(s.intervalErrors, CONVERSION_MEMO.INTERVAL_ERRORS);
    columns(s.fitInclude, P.FIT_INCLUDE);
    columns(s.convIndex, P.CONV_INDEX);
    values(s.usedMergeRatio, CONDITIONING.USED_MERGE_RATIO(k));
    values(s.nConv, I.N_CONV(k));
    values(s.fitStart, I.FIT_START(k));
    values(s.fitEnd, I.FIT_END(k));
    values(s.fitBoundsSizeType, I.FIT_BOUNDS_SIZE_TYPE(k));
    values(s.fitBoundsSizeUnit, I.FIT_BOUNDS_SIZE_UNIT(k));
    values(s.fitFirst, I.FIT_FIRST(k));
    values(s.fitLast, I.FIT_LAST(k));
    values(s.fitRangeEmpty, I.FIT_RANGE_EMPTY(k));
}

// Set k's stretch of the columns and its values as the point store and its
// records hold them, to be converted under the display settings given.
ConvertedSet takeSet(Int k, Int dataType, Int sizeType, Int weighting) {
    const auto& I = DATASET_INFO;
    ConvertedSet s;
    s.k = k;
    s.first = I.FIRST(k);
    const Int first = s.first;
    const Int end = std::max(I.LAST(k) + 1, first + I.N_INTERVALS(k));
    s.dataType = dataType;
    s.sizeType = sizeType;
    s.weighting = weighting;
    s.sizeUnit = UNITS.SIZE_UNITS_DISP(k);
    s.weightUnit = weightUnitOf(k, weighting);
    eachPart(
        s, [&](auto& values, const auto& column) { values.assign(column.at(first), column.at(end) + 1); },
        [](auto& value, const auto& record) { value = record; });
    return s;
}

SetColumns columnsOf(ConvertedSet& s) {
    const Int f = s.first;
    return {viewOf(s.pointSize, f),    viewOf(s.pointSize2, f),  viewOf(s.pointData, f), viewOf(s.pointError, f),
            viewOf(s.pointBlank, f),   viewOf(s.dataCorr, f),    viewOf(s.sizeCorr, f),  viewOf(s.pointDensity, f),
            viewOf(s.pointInclude, f), viewOf(s.momentSize2, f), viewOf(s.convWork, f),  viewOf(s.errorWork, f),
            viewOf(s.convSize, f),     viewOf(s.convSize2, f),   viewOf(s.convData, f),  viewOf(s.fitData, f),
            viewOf(s.convError, f),    viewOf(s.fitInclude, f),  viewOf(s.convIndex, f), viewOf(s.intervalErrors, f)};
}

// The conversion of set s.k (convertible) on its own columns, under the
// display settings in s.
void convert(ConvertedSet& s) {
    const Int k = s.k;
    const auto& I = DATASET_INFO;
    const Int n = I.N_INTERVALS(k);
    const Int first = s.first;
    const SetColumns P = columnsOf(s);

    // 2. Sizes in ascending order.
    {
        const auto& sizes = I.DATA_TYPE_IN(k) == DATA_FREQUENCY ? P.POINT_SIZE2 : P.POINT_SIZE;
        if (I.LAST(k) > first && sizes(first) > sizes(I.LAST(k))) DATAINVERT(k, P);
    }
    // 3. (The peg of the display parameters is CONVERTDATA's.)
    // 4. Density of every point in kg/m3.
    for (Int i = first; i <= I.LAST(k) + 1; ++i) P.POINT_DENSITY(i) = I.DENSITY_KGM3(k);
    // 5. Mid sizes or frequency boundaries of the input.
    DPCONV(k, P);
    // 6. Input mid sizes as geometric diameters in metres.
    MOMCNVRT(&P.POINT_SIZE2(first), &P.MOMENT_SIZE2(first), I.SIZE_TYPE_IN(k), SIZE_DP, n, &P.POINT_DENSITY(first),
             CONVERSION_TABLES.GAS_MEAN_FREE_PATH, &P.SIZE_CORR(first), UNITS.SIZE_UNITS_IN(k), 5);
    // 7. Merge ratio in effect.
    s.usedMergeRatio = CONDITIONING.MIN_MERGE_RATIO(k);
    // 8. Amounts per input interval.
    DATCONV(k, Conversion::AmountsPerInterval, P, {});
    // 9. Fractional errors (the composite keeps what ERROR_WORK holds).
    if (k <= kComponentSets) ERRCONV(k, P);
    // 10. Size, weighting and unit conversion with merging, the fitting
    //     boundaries first carried into the display size type and unit.
    carryFitBoundaries(s);
    ConvdisArgs a;
    a.k = k;
    a.sizeIn = &P.POINT_SIZE(first);
    a.sizeOut = &P.CONV_SIZE(first);
    a.midOut = &P.CONV_SIZE2(first);
    a.midMetres = &P.MOMENT_SIZE2(first);
    a.amountIn = &P.CONV_WORK(first);
    a.amountOut = &P.FIT_DATA(first);
    a.errorIn = &P.ERROR_WORK(first);
    a.errorOut = &P.CONV_ERROR(first);
    a.weightingIn = I.WEIGHTING_IN(k);
    a.sizeTypeIn = I.SIZE_TYPE_IN(k);
    a.weightingOut = s.weighting;
    a.sizeTypeOut = s.sizeType;
    a.nIn = n;
    a.nOut = &s.nConv;
    a.density = &P.POINT_DENSITY(first);
    a.meanFreePath = CONVERSION_TABLES.GAS_MEAN_FREE_PATH;
    a.sizeCorr = &P.SIZE_CORR(first);
    a.dataCorr = &P.DATA_CORR(first);
    a.dataTypeIn = I.DATA_TYPE_IN(k);
    a.sizeUnitIn = UNITS.SIZE_UNITS_IN(k);
    a.sizeUnitOut = s.sizeUnit;
    a.weightUnitIn = UNITS.WEIGHT_UNITS_IN(k);
    a.weightUnitOut = s.weightUnit;
    a.mergeRatio = s.usedMergeRatio;
    a.maxPerDecade = CONDITIONING.MAX_INT_PER_DECADE(k);
    a.includeOut = &P.FIT_INCLUDE(first);
    a.includeIn = &P.POINT_INCLUDE(first);
    a.first = first;
    a.last = I.LAST(k);
    a.fitFirst = &s.fitFirst;
    a.fitLast = &s.fitLast;
    a.fitStart = &s.fitStart;
    a.fitEnd = &s.fitEnd;
    a.fitRangeEmpty = &s.fitRangeEmpty;
    a.zerosFlag = CONDITIONING.ZEROS_FLAG(k);
    a.convIndex = &P.CONV_INDEX(first);
    CONVDIS(a);
    keepIntervalErrors(k, P);
    // 11. Display form.
    DATCONV(k, Conversion::DisplayForm, P, {s.dataType, s.fitFirst, s.fitLast});
    // 12. The fitting boundaries stay the sizes they are: the range was
    //     rounded outward to the grid (CONVDIS), the boundaries not.
}

// Converted set s into the point store and the set's records.
void store(ConvertedSet& s) {
    eachPart(
        s, [&](const auto& values, auto& column) { std::copy(values.begin(), values.end(), column.at(s.first)); },
        [](const auto& value, auto& record) { record = value; });
}

ConvertedSet convertedIn(Int k, Int dataType, Int sizeType, Int weighting) {
    ConvertedSet s = takeSet(k, dataType, sizeType, weighting);
    convert(s);
    return s;
}

}  // namespace

std::optional<ConvertedSet> convertSet(Int k, Int sizeType, Int weighting) {
    if (!convertible(k)) return std::nullopt;
    return convertedIn(k, DATASET_INFO.DATA_TYPE_DISP(k), sizeType, weighting);
}

void CONVERTDATA(Int k, std::optional<Int> dataType) {
    // 1. Absent sets (and sets whose stretch lies outside the store) stay as
    //    they are.
    if (!convertible(k)) return;
    const OwnStretchOnly own(k);
    // 2. Peg of the display parameters (set k's own included).
    pegDisplayParameters(!dataType);
    // 3. The conversion under the set's own display settings (its data form
    //    the one given), stored.
    const auto& I = DATASET_INFO;
    ConvertedSet s = convertedIn(k, dataType.value_or(I.DATA_TYPE_DISP(k)), I.SIZE_TYPE_DISP(k), I.WEIGHTING_DISP(k));
    store(s);
}

void chooseFitBoundaries(Int k, Real start, Real end) {
    if (k < 1 || k > kSets) return;
    auto& I = DATASET_INFO;
    I.FIT_START(k) = start;
    I.FIT_END(k) = end;
    I.FIT_BOUNDS_SIZE_TYPE(k) = I.SIZE_TYPE_DISP(k);
    I.FIT_BOUNDS_SIZE_UNIT(k) = UNITS.SIZE_UNITS_DISP(k);
}

void locateFitRange(Int k) {
    if (k < 1 || k > kSets || DATASET_INFO.PRESENT(k) == 0 || !setStretchInStore(k)) return;
    auto& I = DATASET_INFO;
    const Int first = I.FIRST(k);
    const Int m = std::clamp<Int>(I.N_CONV(k), 0, kPointStoreSize - first);
    const bool composite = k == kCompositeSet;
    const FitRange r = composite ? FitRange{1, std::max<Int>(m, 1), false}
                                 : locateFitRange(DATASET_POINTS.CONV_SIZE.at(first), m, I.FIT_START(k), I.FIT_END(k));
    const Int lastConverted = first + std::max<Int>(m, 1) - 1;
    I.FIT_FIRST(k) = std::clamp(first + r.first - 1, first, lastConverted);
    I.FIT_LAST(k) = std::clamp(first + r.last - 1, first, lastConverted);
    I.FIT_RANGE_EMPTY(k) = textio::toLogical(r.empty);
}

void fitBoundariesFromIntervals(Int k, Int fitFirst, Int fitLast) {
    if (k < 1 || k > kComponentSets || DATASET_INFO.PRESENT(k) == 0 || !setStretchInStore(k)) return;
    auto& I = DATASET_INFO;
    const auto& P = DATASET_POINTS;
    const Int first = I.FIRST(k);
    const Int lastConverted = first + std::max<Int>(I.N_CONV(k), 1) - 1;
    if (lastConverted + 1 > kPointStoreSize) return;
    // A boundary that is set stays; an interval at or beyond the set's end,
    // or outside it, leaves that boundary unset.
    const bool low = !(I.FIT_START(k) > 1e-29f) && fitFirst > first && fitFirst <= lastConverted;
    const bool high = !(I.FIT_END(k) > 1e-29f) && fitLast >= first && fitLast < lastConverted;
    if (!low && !high) return;
    chooseFitBoundaries(k, low ? P.CONV_SIZE(fitFirst) : I.FIT_START(k),
                        high ? P.CONV_SIZE(fitLast + 1) : I.FIT_END(k));
    CONVERTDATA(k);
}

void COPYDATAPARAMS(Int from, Int to) {
    if (from < 1 || from > kSets || to < 1 || to > kSets) return;
    auto& I = DATASET_INFO;
    I.WEIGHTING_IN(to) = I.WEIGHTING_DISP(from);
    I.WEIGHTING_DISP(to) = I.WEIGHTING_DISP(from);
    I.SIZE_TYPE_IN(to) = I.SIZE_TYPE_DISP(from);
    I.SIZE_TYPE_DISP(to) = I.SIZE_TYPE_DISP(from);
    I.DATA_TYPE_IN(to) = to == kCompositeSet ? DATA_CLASSIFIED : I.DATA_TYPE_IN(from);
    UNITS.SIZE_UNITS_IN(to) = UNITS.SIZE_UNITS_DISP(from);
    UNITS.SIZE_UNITS_DISP(to) = UNITS.SIZE_UNITS_DISP(from);
    UNITS.WEIGHT_UNITS_IN(to) = UNITS.WEIGHT_UNITS_DISP(from);
    UNITS.WEIGHT_UNITS_DISP(to) = UNITS.WEIGHT_UNITS_DISP(from);
    I.DENSITY_KGM3(to) = I.DENSITY_KGM3(from);
}

bool hasAmountToFit(Int k) {
    if (k < 1 || k > kSets) return false;
    if (k <= kComponentSets && textio::isTrue(DATASET_INFO.FIT_RANGE_EMPTY(k))) return false;
    const auto& P = DATASET_POINTS;
    const Int first = std::max<Int>(DATASET_INFO.FIRST(k), 1);
    const Int last = std::min<Int>(DATASET_INFO.LAST(k), kPointStoreSize - 1);
    for (Int i = first; i <= last; ++i)
        if (textio::isTrue(P.FIT_INCLUDE(i)) && P.FIT_DATA(i) > kTiny) return true;
    return false;
}

Int intervalsToFit(Int k) {
    if (k < 1 || k > kSets) return 0;
    const Int first = std::max<Int>(DATASET_INFO.FIRST(k), 1);
    const Int last = std::min<Int>(DATASET_INFO.LAST(k), kPointStoreSize - 1);
    Int n = 0;
    for (Int i = first; i <= last; ++i)
        if (textio::isTrue(DATASET_POINTS.FIT_INCLUDE(i))) ++n;
    return n;
}

NoFit whyNotFitted(Int k) {
    if (!hasAmountToFit(k)) return NoFit::NothingToFit;
    if (intervalsToFit(k) < kFewestIntervalsToFit) return NoFit::TooFewIntervals;
    return NoFit::Fitted;
}

std::string tooFewIntervalsText(Int k) {
    return "Too few intervals to fit (" + std::to_string(intervalsToFit(k)) + ")";
}

void DATAINVERT(Int k) {
    if (k < 1 || k > kSets) return;
    const Int form = DATASET_INFO.DATA_TYPE_IN(k);
    const Int n0 = DATASET_INFO.N_INTERVALS(k);
    const Int first = DATASET_INFO.FIRST(k);
    // Classified input reverses its N + 1 boundaries as well; cumulative
    // input holds a value at each of them.
    const Int extent = form == DATA_CLASSIFIED || isCumulative(form) ? n0 + 1 : n0;
    if (n0 < 1 || first < 1 || first + extent - 1 > kPointStoreSize) return;
    DATAINVERT(k, storeColumns(k));
}

void DATAINVERT(Int k, const SetColumns& P) {
    const Int form = DATASET_INFO.DATA_TYPE_IN(k);
    const Int n0 = DATASET_INFO.N_INTERVALS(k);
    const Int first = DATASET_INFO.FIRST(k);
    // 1. Cumulative input holds a value at each of the N + 1 boundaries.
    const Int n = isCumulative(form) ? n0 + 1 : n0;
    if (n0 < 1) return;

    auto reverse = [first](const auto& column, Int count) { std::reverse(&column(first), &column(first) + count); };
    // 3. Classified boundaries.
    if (form == DATA_CLASSIFIED) reverse(P.POINT_SIZE, n0 + 1);
    // 4. The values of each point and its sizes.
    reverse(P.POINT_DATA, n);
    reverse(P.SIZE_CORR, n);
    reverse(P.DATA_CORR, n);
    reverse(P.POINT_ERROR, n);
    reverse(P.POINT_INCLUDE, n);
    reverse(P.POINT_BLANK, n);
    if (form == DATA_FREQUENCY)
        reverse(P.POINT_SIZE2, n);
    else if (form != DATA_CLASSIFIED)
        reverse(P.POINT_SIZE, n);
}

}  // namespace core
