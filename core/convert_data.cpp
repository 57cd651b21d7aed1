#include "core/convert_data.h"

#include <algorithm>
#include <utility>

#include "core/code_tables.h"
#include "core/data_forms.h"
#include "core/size_conversion.h"

namespace core {

namespace {

bool isCumulative(Int form) { return form >= DATA_CUM_LESS && form <= DATA_NORM_CUM_GREATER; }

// Step 3: while the peg is on, component sets 2 to 4 show their data as set
// 1 does, whichever set is being converted. The weighting unit in effect is
// the one remembered for the display weighting (displayWeightUnit), so that
// one is carried over too: pegged sets are drawn on one scale.
void pegDisplayParameters() {
    if (DATASET_INFO.PEG_DISPLAY != 1) return;
    const Int w = DATASET_INFO.WEIGHTING_DISP(1);
    for (Int s = 2; s <= kComponentSets; ++s) {
        DATASET_INFO.DATA_TYPE_DISP(s) = DATASET_INFO.DATA_TYPE_DISP(1);
        DATASET_INFO.SIZE_TYPE_DISP(s) = DATASET_INFO.SIZE_TYPE_DISP(1);
        DATASET_INFO.WEIGHTING_DISP(s) = w;
        UNITS.SIZE_UNITS_DISP(s) = UNITS.SIZE_UNITS_DISP(1);
        UNITS.WEIGHT_UNITS_DISP(s) = UNITS.WEIGHT_UNITS_DISP(1);
        if (w >= 1 && w <= kWeightings)
            UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(w, s) = UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(w, 1);
    }
}

// The display weighting unit is the one remembered for the set's display
// weighting; a weighting without an entry falls back on WEIGHT_UNITS_DISP.
Int displayWeightUnit(Int k) {
    const Int w = DATASET_INFO.WEIGHTING_DISP(k);
    if (w >= 1 && w <= kWeightings) return UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(w, k);
    return UNITS.WEIGHT_UNITS_DISP(k);
}

// The fitting boundaries are sizes in the size type and unit recorded with
// them. When the set is shown in another size type or unit, every boundary
// that is set is converted with it, as the set's sizes are (its particle
// density, no size correction); unset ones (at or below 1e-29) stay unset.
void carryFitBoundaries(Int k) {
    auto& I = DATASET_INFO;
    const Int typeWas = I.FIT_BOUNDS_SIZE_TYPE(k), unitWas = I.FIT_BOUNDS_SIZE_UNIT(k);
    const Int typeNow = I.SIZE_TYPE_DISP(k), unitNow = UNITS.SIZE_UNITS_DISP(k);
    if (typeWas != 0 && (typeWas != typeNow || unitWas != unitNow)) {
        const Real one = 1.0f, density = I.DENSITY_KGM3(k);
        for (Real* bound : {&I.FIT_START(k), &I.FIT_END(k)}) {
            if (!(*bound > 1e-29f)) continue;
            MOMCNVRT(bound, bound, typeWas, typeNow, 1, &density, CONVERSION_TABLES.GAS_MEAN_FREE_PATH, &one, unitWas,
                     unitNow);
        }
    }
    I.FIT_BOUNDS_SIZE_TYPE(k) = typeNow;
    I.FIT_BOUNDS_SIZE_UNIT(k) = unitNow;
}

}  // namespace

void CONVERTDATA(Int k) {
    // 1. Absent sets (and sets whose stretch lies outside the store) stay as
    //    they are.
    if (k < 1 || k > kSets || DATASET_INFO.PRESENT(k) == 0) return;
    if (!setStretchInStore(k)) return;
    const Int n = DATASET_INFO.N_INTERVALS(k);
    const Int first = DATASET_INFO.FIRST(k);
    if (n < 0 || first + n > kPointStoreSize) return;
    auto& P = DATASET_POINTS;
    auto& I = DATASET_INFO;

    // 2. Sizes in ascending order.
    {
        const auto& sizes = I.DATA_TYPE_IN(k) == DATA_FREQUENCY ? P.POINT_SIZE2 : P.POINT_SIZE;
        if (I.LAST(k) > first && sizes(first) > sizes(I.LAST(k))) DATAINVERT(k);
    }
    // 3. Peg of the display parameters.
    pegDisplayParameters();
    // 4. Density of every point in kg/m3.
    for (Int i = first; i <= I.LAST(k) + 1; ++i) P.POINT_DENSITY(i) = I.DENSITY_KGM3(k);
    // 5. Mid sizes or frequency boundaries of the input.
    DPCONV(k);
    // 6. Input mid sizes as geometric diameters in metres.
    MOMCNVRT(P.POINT_SIZE2.at(first), P.MOMENT_SIZE2.at(first), I.SIZE_TYPE_IN(k), SIZE_DP, n,
             P.POINT_DENSITY.at(first), CONVERSION_TABLES.GAS_MEAN_FREE_PATH, P.SIZE_CORR.at(first),
             UNITS.SIZE_UNITS_IN(k), 5);
    // 7. Merge ratio in effect.
    CONDITIONING.USED_MERGE_RATIO(k) = CONDITIONING.MIN_MERGE_RATIO(k);
    // 8. Amounts per input interval.
    DATCONV(k, 1);
    // 9. Fractional errors (the composite keeps what ERROR_WORK holds).
    if (k <= kComponentSets) ERRCONV(k);
    // 10. Size, weighting and unit conversion with merging, the fitting
    //     boundaries first carried into the display size type and unit.
    carryFitBoundaries(k);
    ConvdisArgs a;
    a.k = k;
    a.sizeIn = P.POINT_SIZE.at(first);
    a.sizeOut = P.CONV_SIZE.at(first);
    a.midOut = P.CONV_SIZE2.at(first);
    a.midMetres = P.MOMENT_SIZE2.at(first);
    a.amountIn = P.CONV_WORK.at(first);
    a.amountOut = P.FIT_DATA.at(first);
    a.errorIn = P.ERROR_WORK.at(first);
    a.errorOut = P.CONV_ERROR.at(first);
    a.weightingIn = I.WEIGHTING_IN(k);
    a.sizeTypeIn = I.SIZE_TYPE_IN(k);
    a.weightingOut = I.WEIGHTING_DISP(k);
    a.sizeTypeOut = I.SIZE_TYPE_DISP(k);
    a.nIn = n;
    a.nOut = I.N_CONV.at(k);
    a.density = P.POINT_DENSITY.at(first);
    a.meanFreePath = CONVERSION_TABLES.GAS_MEAN_FREE_PATH;
    a.sizeCorr = P.SIZE_CORR.at(first);
    a.dataCorr = P.DATA_CORR.at(first);
    a.dataTypeIn = I.DATA_TYPE_IN(k);
    a.sizeUnitIn = UNITS.SIZE_UNITS_IN(k);
    a.sizeUnitOut = UNITS.SIZE_UNITS_DISP(k);
    a.weightUnitIn = UNITS.WEIGHT_UNITS_IN(k);
    a.weightUnitOut = displayWeightUnit(k);
    a.mergeRatio = CONDITIONING.USED_MERGE_RATIO(k);
    a.maxPerDecade = CONDITIONING.MAX_INT_PER_DECADE(k);
    a.includeOut = P.FIT_INCLUDE.at(first);
    a.includeIn = P.POINT_INCLUDE.at(first);
    a.first = first;
    a.last = I.LAST(k);
    a.fitFirst = I.FIT_FIRST.at(k);
    a.fitLast = I.FIT_LAST.at(k);
    a.fitStart = I.FIT_START.at(k);
    a.fitEnd = I.FIT_END.at(k);
    a.fitRangeEmpty = I.FIT_RANGE_EMPTY.at(k);
    a.zerosFlag = CONDITIONING.ZEROS_FLAG(k);
    a.convIndex = P.CONV_INDEX.at(first);
    CONVDIS(a);
    keepIntervalErrors(k);
    // 11. Display form.
    DATCONV(k, 2);
    // 12. The fitting boundaries stay the sizes they are: the range was
    //     rounded outward to the grid (CONVDIS), the boundaries not.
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

void DATAINVERT(Int k) {
    if (k < 1 || k > kSets) return;
    auto& P = DATASET_POINTS;
    const Int form = DATASET_INFO.DATA_TYPE_IN(k);
    const Int n0 = DATASET_INFO.N_INTERVALS(k);
    const Int first = DATASET_INFO.FIRST(k);
    // 1. Cumulative input holds a value at each of the N + 1 boundaries.
    const Int n = isCumulative(form) ? n0 + 1 : n0;
    // Classified input reverses its N + 1 boundaries as well.
    const Int extent = form == DATA_CLASSIFIED ? n0 + 1 : n;
    if (n0 < 1 || first < 1 || first + extent - 1 > kPointStoreSize) return;

    auto reverse = [first](auto& column, Int count) { std::reverse(column.at(first), column.at(first) + count); };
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
