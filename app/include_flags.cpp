// Include-flag conditioning of the plot-and-fit pass.
#include "app/include_flags.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/code_tables.h"
#include "core/messages.h"

namespace app {

namespace {

using core::DATASET_INFO;
using core::DATASET_POINTS;
using core::Int;
using core::kTiny;
using core::Real;
using textio::isTrue;

constexpr Real kZeroData = 1e-29f;
constexpr int kTrimRounds = 10;
constexpr Real kLn10 = 2.302585f;

// Width of converted interval i in ln of size.
Real width(Int i) { return std::log(DATASET_POINTS.CONV_SIZE(i + 1) / DATASET_POINTS.CONV_SIZE(i)); }
// Amount per ln of size of converted interval i.
Real density(Int i) { return DATASET_POINTS.FIT_DATA(i) / (width(i) + kTiny); }
bool isZero(Int i) { return DATASET_POINTS.FIT_DATA(i) < kZeroData; }
bool included(Int i) { return isTrue(DATASET_POINTS.FIT_INCLUDE(i)); }

// Brings a fit range that lies outside its set's stretch (a set never
// shown, or moved in the point store) inside it, so that no index below
// the set or past its extra boundary is read.
void keepRangeInSet(int s, Int& F, Int& L) {
    const Int first = DATASET_INFO.FIRST(s);
    const Int last = DATASET_INFO.LAST(s);
    F = std::clamp(F, first, std::max(first, last));
    L = std::clamp(L, first, std::max(first, last));
}

// Steps 2 to 5 for one present component set.
void flagsAndLimits(int s, Int F, Int L) {
    auto& P = DATASET_POINTS;
    const Int first = DATASET_INFO.FIRST(s);

    // The user's flags; the last point of a merged interval decides.
    for (Int i = first; i <= DATASET_INFO.LAST(s); ++i) {
        const Int c = P.CONV_INDEX(i);
        if (c >= 1 && c <= core::kComponentLastIndex && first + c - 1 <= core::kPointStoreSize)
            P.FIT_INCLUDE(first + c - 1) = P.POINT_INCLUDE(i);
    }

    Real dmax = 0.0f;
    for (Int i = F; i <= L; ++i) dmax = std::max(dmax, density(i));
    if (L < F) return;
    // The cutoff this conditioning applies: the user's, or a tenth of the
    // largest density where that is lower. The user's value stays as typed.
    const Real ymin = std::min(dmax / 10.0f, core::CONDITIONING.MIN_FREQ_VALUE(s));

    const Int zeros = core::CONDITIONING.ZEROS_FLAG(s);
    for (Int i = F; i <= L; ++i) {
        if (isZero(i)) {
            if (zeros == 1) P.FIT_INCLUDE(i) = core::kFalse;
            if (zeros == 0) P.FIT_INCLUDE(i) = core::kTrue;
        }
        if (zeros == 1 && density(i) < ymin) P.FIT_INCLUDE(i) = core::kFalse;
    }
    // A ratio of 0 or less sets no limit.
    const Real ratio = core::CONDITIONING.MAXMIN_FREQ_RATIO(s);
    if (ratio > 0.0f) {
        const Real floor = dmax / ratio;
        for (Int i = F; i <= L; ++i)
            if (!isZero(i) && density(i) < floor) P.FIT_INCLUDE(i) = core::kFalse;
    }
}

// Step 6: an interval at either end of the current set's fit range that
// lies above a dip (the next interval inward lower than both its
// neighbours) is left out. Ranges shorter than three intervals have no dip.
void dropEndDips(int s, Int& F, Int& L) {
    auto& P = DATASET_POINTS;
    const bool zeros = core::CONDITIONING.ZEROS_FLAG(s) == 1;
    if (L - F < 2) return;
    if (density(F + 1) < density(F) && density(F + 1) < density(F + 2) && (!zeros || !isZero(F + 1))) {
        P.FIT_INCLUDE(F) = core::kFalse;
        F = F + 1;
    }
    if (L - F < 2) return;
    if (density(L - 1) < density(L) && density(L - 1) < density(L - 2) && (!zeros || !isZero(L - 1))) {
        P.FIT_INCLUDE(L) = core::kFalse;
        L = L - 1;
    }
}

// Step 7: one round of trimming; true when it moved F or L.
bool trimOnce(Int& F, Int& L) {
    auto& P = DATASET_POINTS;
    const Int F0 = F;
    const Int L0 = L;
    while (!included(F) && F < L) ++F;
    while (!included(L) && L > F) --L;
    const Int L2 = L;

    // A first interval beyond a gap of more than five times its width.
    for (Int i = F + 1; i <= L2; ++i) {
        if (!included(i)) continue;
        if (std::log(P.CONV_SIZE(i + 1) / P.CONV_SIZE(F + 1)) / (width(F) + kTiny) > 5.0f) {
            P.FIT_INCLUDE(F) = core::kFalse;
            F = i;
        }
        break;
    }
    // A last interval beyond such a gap.
    for (Int i = L2 - 1; i >= F; --i) {
        if (!included(i)) continue;
        if (std::log(P.CONV_SIZE(L2) / P.CONV_SIZE(i)) / (width(L2) + kTiny) > 5.0f) {
            P.FIT_INCLUDE(L2) = core::kFalse;
            L = i;
        }
        break;
    }
    return F != F0 || L != L0;
}

}  // namespace

FitRanges FitRanges::ofSets() {
    FitRanges ranges;
    for (Int s = 1; s <= core::kComponentSets; ++s)
        ranges.set(s, {DATASET_INFO.FIT_FIRST(s), DATASET_INFO.FIT_LAST(s)});
    return ranges;
}

IntervalRange FitRanges::of(Int s) const {
    const auto i = static_cast<std::size_t>(s);
    return {first[i], last[i]};
}

void FitRanges::set(Int s, IntervalRange range) {
    const auto i = static_cast<std::size_t>(s);
    first[i] = range.first;
    last[i] = range.last;
}

void CONDITION_DATA() {
    FitRanges ranges = FitRanges::ofSets();
    conditionIncludeFlags(DATASET_INFO.CURRENT_SET, ranges);
    for (Int s = 1; s <= core::kComponentSets; ++s) {
        DATASET_INFO.FIT_FIRST(s) = ranges.of(s).first;
        DATASET_INFO.FIT_LAST(s) = ranges.of(s).last;
    }
}

void conditionIncludeFlags(Int current, FitRanges& ranges) {
    auto F = [&](int s) -> Int& { return ranges.first[static_cast<std::size_t>(s)]; };
    auto L = [&](int s) -> Int& { return ranges.last[static_cast<std::size_t>(s)]; };
    for (int s = 1; s <= core::kComponentSets; ++s) {
        if (DATASET_INFO.PRESENT(s) <= 0) continue;
        keepRangeInSet(s, F(s), L(s));
        flagsAndLimits(s, F(s), L(s));
    }

    if (current >= 1 && current < core::kCompositeSet && DATASET_INFO.PRESENT(current) > 0 &&
        core::CONDITIONING.AUTO_CONDITIONING(current) == 1)
        dropEndDips(current, F(current), L(current));

    for (int s = 1; s <= core::kComponentSets; ++s) {
        if (DATASET_INFO.PRESENT(s) <= 0) continue;
        for (int round = 0; round < kTrimRounds; ++round)
            if (!trimOnce(F(s), L(s))) break;
        excludeOutsideFitRange(s, F(s), L(s));
    }
}

void excludeOutsideFitRange(Int s, Int first, Int last) {
    auto& P = DATASET_POINTS;
    // Boundaries that hold no interval leave the whole set out.
    if (isTrue(DATASET_INFO.FIT_RANGE_EMPTY(s))) {
        for (Int i = DATASET_INFO.FIRST(s); i <= DATASET_INFO.LAST(s) + 1; ++i) P.FIT_INCLUDE(i) = core::kFalse;
        return;
    }
    for (Int i = DATASET_INFO.FIRST(s); i < first; ++i) P.FIT_INCLUDE(i) = core::kFalse;
    for (Int i = last + 1; i <= DATASET_INFO.LAST(s) + 1; ++i) P.FIT_INCLUDE(i) = core::kFalse;
}

bool NEWBOUNDSNEEDED() {
    const Int k = DATASET_INFO.CURRENT_SET;
    const auto& P = DATASET_POINTS;
    const Int F = DATASET_INFO.FIT_FIRST(k);
    const Int L = DATASET_INFO.FIT_LAST(k);
    const bool frequency = DATASET_INFO.DATA_TYPE_DISP(k) == core::DATA_FREQUENCY;
    auto matches = [&](Real boundary) {
        auto near = [&](Real size) { return boundary >= 0.999f * size && boundary <= 1.001f * size; };
        for (Int i = std::max(F, Int{1}); i <= L; ++i)
            if (near(frequency ? P.CONV_SIZE2(i) : P.CONV_SIZE(i))) return true;
        return !frequency && L + 1 >= 1 && L + 1 <= core::kPointStoreSize && near(P.CONV_SIZE(L + 1));
    };
    return !matches(DATASET_INFO.FIT_START(k)) || !matches(DATASET_INFO.FIT_END(k));
}

void PRINTINCLUDE(std::string_view caption) {
    std::string marks;
    for (int i = 1; i <= 22; ++i) marks += included(i) ? "1 " : "0 ";
    core::POPUP_MESSAGE(caption, marks);
}

void PLOTMINMAX() {
    const auto& P = DATASET_POINTS;
    auto& R = core::PLOT_RANGE;
    R.USE_COMMON_RANGE(1) = core::kTrue;
    R.USE_COMMON_RANGE(2) = core::kTrue;
    const Int k = DATASET_INFO.CURRENT_SET;
    const Real f = isTrue(core::PLOT_SETTINGS.NORMALIZE_LOG10) ? kLn10 : 1.0f;

    R.COMMON_RANGE(1) = P.CONV_SIZE(DATASET_INFO.FIT_FIRST(k));
    R.COMMON_RANGE(2) = P.CONV_SIZE(DATASET_INFO.FIT_LAST(k) + 1);
    R.COMMON_RANGE(3) = 0.0f;
    R.COMMON_RANGE(4) = -1.0f;
    const bool multi = core::MULTIPLOT_LIST.MULTIPLOT_MODE != 0;
    const int from = multi ? 1 : k;
    const int to = multi ? DATASET_INFO.N_SETS : k;
    for (int s = from; s <= to; ++s) {
        const Int F = DATASET_INFO.FIT_FIRST(s);
        const Int L = DATASET_INFO.FIT_LAST(s);
        const bool frequency = DATASET_INFO.DATA_TYPE_DISP(s) == core::DATA_FREQUENCY;
        R.COMMON_RANGE(1) = std::min(R.COMMON_RANGE(1), P.CONV_SIZE(F));
        R.COMMON_RANGE(2) = std::max(R.COMMON_RANGE(2), P.CONV_SIZE(L + 1));
        if (frequency) {
            R.COMMON_RANGE(1) = std::min(R.COMMON_RANGE(1), P.CONV_SIZE2(F));
            R.COMMON_RANGE(2) = std::max(R.COMMON_RANGE(2), P.CONV_SIZE2(L));
        }
        const bool classified = DATASET_INFO.DATA_TYPE_DISP(s) == core::DATA_CLASSIFIED;
        const Int first = DATASET_INFO.FIRST(s);
        for (Int i = first; i < first + DATASET_INFO.N_CONV(s); ++i) {
            const Real y = classified ? P.CONV_DATA(i) / (width(i) + kTiny) * f : P.CONV_DATA(i);
            R.COMMON_RANGE(3) = std::min(R.COMMON_RANGE(3), y);
            R.COMMON_RANGE(4) = std::max(R.COMMON_RANGE(4), y);
        }
    }
}

}  // namespace app
