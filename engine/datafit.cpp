#include "engine/datafit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/constants.h"
#include "engine/curvefit.h"
#include "engine/logarithm.h"
#include "engine/model_functions.h"
#include "engine/module_state.h"
#include "engine/options.h"
#include "textio/array.h"

namespace engine {

namespace {

// The placeholder of a mode slot without a fitted mode: total kTiny,
// mean 1, spread kPlaceholderSpread.
constexpr double kPlaceholderTotal = kTiny;
constexpr double kPlaceholderMean = 1.0;

constexpr int kCombinations = 16;

// Working storage of DATAFIT (static like the rest of the engine's).
// TYPE_COMBINATIONS(m, c): function of automatic mode m in combination c
// (2, 3, or 0 when left out), -1 where the requested code stands; column 0
// holds the best combination found.
textio::Array<std::int32_t, textio::Bounds{1, 6}, textio::Bounds{0, kCombinations}> TYPE_COMBINATIONS;
std::int32_t COMBINATION_COUNT = 0;
ModeLimitRange LIMIT_RANGE;
textio::Vec<std::int32_t, 6> MODE_SLOT;
textio::Array<std::int32_t, textio::Bounds{1, 6}, textio::Bounds{1, 6}> slotFreeze;
textio::Array<double, textio::Bounds{1, 6}, textio::Bounds{1, 6}> slotFixed;
textio::Array<double, textio::Bounds{1, 6}, textio::Bounds{1, 6}> slotLower;
textio::Array<double, textio::Bounds{1, 6}, textio::Bounds{1, 6}> slotUpper;
textio::Vec<double, 6> SPLIT_SIZES;

CurveFitRoutine& curveFitSeam() {
    static CurveFitRoutine routine;
    return routine;
}

// A criterion that is not a number is worse than any number.
bool better(double candidate, double best) { return !std::isnan(candidate) && (std::isnan(best) || candidate < best); }

int modeCount(int combination) {
    int count = 0;
    for (int m = 1; m <= 6; ++m) {
        const std::int32_t e = TYPE_COMBINATIONS(m, combination);
        if (e != 0 && e != -1) ++count;
    }
    return count;
}

// Steps 1 and 2: automatic modes alternate lognormal and Rosin-Rammler over
// the combinations (the first mode fastest); combinations that leave mode 3,
// or modes 2 and 3, out follow.
int buildCombinations(const textio::Span1<std::int32_t>& R) {
    TYPE_COMBINATIONS.fill(-1);
    int k = 0;
    for (int m = 1; m <= 6; ++m) {
        if (R(m) != AUTO_TYPE) continue;
        k = 2 * std::max(k, 1);
        for (int c = 1; c <= kCombinations; c += k) {
            for (int j = c; j <= std::min(c + k / 2 - 1, kCombinations); ++j) TYPE_COMBINATIONS(m, j) = LOGNORMAL;
            for (int j = c + k / 2; j <= std::min(c + k - 1, kCombinations); ++j)
                TYPE_COMBINATIONS(m, j) = ROSIN_RAMMLER;
        }
    }
    const bool auto2 = R(2) == AUTO_TYPE;
    const bool auto3 = R(3) == AUTO_TYPE;
    if (auto2 && auto3) {
        for (int c = k + 1; c <= k + 6; ++c) TYPE_COMBINATIONS(3, c) = 0;
        TYPE_COMBINATIONS(2, k + 5) = 0;
        TYPE_COMBINATIONS(2, k + 6) = 0;
        // Entries of mode 1 in the added combinations: those of step 1.
        k += 6;
    } else if (auto2 || auto3) {
        const int m = auto2 ? 2 : 3;
        TYPE_COMBINATIONS(m, k + 1) = 0;
        TYPE_COMBINATIONS(m, k + 2) = 0;
        k += 2;
    }
    return k;
}

}  // namespace

CurveFitRoutine setDatafitCurveFit(CurveFitRoutine routine) {
    CurveFitRoutine previous = std::move(curveFitSeam());
    curveFitSeam() = std::move(routine);
    return previous;
}

bool datafitCurveFitReplaced() { return static_cast<bool>(curveFitSeam()); }

ModeLimitRange datafitModeLimitRange() { return LIMIT_RANGE; }

void DATAFIT(const double* edges, const double* mids, const double* data, const textio::logical* include,
             std::int32_t n, std::int32_t* requested, double target, std::int32_t modeLimit, double* model,
             std::int32_t& nModes, std::int32_t* types, double* params, textio::logical& hasModel,
             textio::logical* wellFitted, const std::int32_t* freeze, const double* fixed, const double* lower,
             const double* upper) {
    const textio::Span1<const double> E(edges);
    const textio::Span1<const double> D(data);
    const textio::Span1<const textio::logical> I(include);
    const textio::Span1<std::int32_t> R(requested, 6);
    const textio::Span1<std::int32_t> T(types, 6);
    const textio::Span1<double> M(model);
    const textio::Span1<textio::logical> W(wellFitted);
    auto P = [params](int row, int mode) -> double& { return params[(row - 1) + 4 * (mode - 1)]; };
    auto constraint = [](auto* base, int row, int mode) -> auto& { return base[(row - 1) + 6 * (mode - 1)]; };
    const CurveFitRoutine& seam = curveFitSeam();
    auto curveFit = [&](int slots) {
        if (seam)
            seam(edges, mids, data, n, slots, SPLIT_SIZES.data(), types, params, include, slotFreeze.data(),
                 slotFixed.data(), slotLower.data(), slotUpper.data());
        else
            CURVEFIT(edges, mids, data, n, slots, SPLIT_SIZES.data(), types, params, include, slotFreeze.data(),
                     slotFixed.data(), slotLower.data(), slotUpper.data());
    };

    // The table holds the automatic modes 1 to 3: an automatic request on
    // a later mode (which a data file can carry) is taken as lognormal.
    for (int m = 4; m <= 6; ++m)
        if (R(m) == AUTO_TYPE) R(m) = LOGNORMAL;

    LIMIT_RANGE = {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};

    // 1. to 3. The combinations, fitted from the highest number down.
    COMBINATION_COUNT = buildCombinations(R);
    int group = modeCount(COMBINATION_COUNT);
    double bestOverCombinations = kBestCriterionStart;
    bool combinationChosen = false;

    // Best trial of a pass, slots 1..6.
    double bestTotal[7], bestMean[7], bestSpread[7];
    int slots = 1;

    // The fit before the latest activation of a held-back mode, to be put
    // back when the activation does not lower the criterion.
    struct FitBefore {
        int mode = 0;  // the mode activated, 0 for none
        std::int32_t code = 0;
        int slots = 0;
        double params[24];
        std::int32_t types[6];
        std::int32_t modeSlot[6];
    } before;

    for (;;) {
        // 4.1 Compacted list of the modes that take part in this pass.
        const int K = COMBINATION_COUNT;
        bool automaticPass = false;
        slots = 0;
        for (int m = 1; m <= 6; ++m) {
            MODE_SLOT(m) = 0;
            const std::int32_t code = R(m);
            if (code >= DEFERRED_TYPE_OFFSET || code == 0) continue;
            std::int32_t function = code;
            if (code == AUTO_TYPE) {
                automaticPass = true;
                const std::int32_t entry = TYPE_COMBINATIONS(m, K);
                if (entry != LOGNORMAL && entry != ROSIN_RAMMLER) continue;
                function = entry;
            }
            ++slots;
            T(slots) = function;
            MODE_SLOT(m) = slots;
            for (int row = 1; row <= 6; ++row) {
                slotFreeze(row, slots) = constraint(freeze, row, m);
                slotFixed(row, slots) = constraint(fixed, row, m);
                slotLower(row, slots) = constraint(lower, row, m);
                slotUpper(row, slots) = constraint(upper, row, m);
            }
        }
        for (int s = slots + 1; s <= 6; ++s) T(s) = 0;
        slots = std::max(slots, 1);

        // 4.2 Split sizes evenly spaced in log size over the set (E(N) is
        //     the lower edge of the last interval).
        if (slots != 2) {
            const double r = power(E(n) / E(1), 1.0 / slots);
            for (int k = 1; k <= slots; ++k) SPLIT_SIZES(k) = E(1) * power(r, k);
        }
        SPLIT_SIZES(slots) = kHuge;

        // 4.3 Trials: three divisions for two modes (near the upper end, the
        //     geometric middle, near the lower end), one otherwise. Equal
        //     criteria keep the earlier trial; when no trial gives a usable
        //     criterion the first one stands.
        const int trials = slots == 2 ? 3 : 1;
        double bestTrial = kHuge;
        bool trialChosen = false;
        double chosenCriterion = 0.0;
        for (int t = 1; t <= trials; ++t) {
            if (slots == 2) SPLIT_SIZES(1) = power(E(1), t / 4.0) * power(E(n), (4 - t) / 4.0);
            curveFit(slots);
            const double criterion = P(4, 1);
            const bool isBetter = better(criterion, bestTrial);
            if (isBetter || !trialChosen) {
                if (isBetter) bestTrial = criterion;
                trialChosen = true;
                chosenCriterion = criterion;
                for (int s = 1; s <= slots; ++s) {
                    bestTotal[s] = P(1, s);
                    bestMean[s] = P(2, s);
                    bestSpread[s] = P(3, s);
                }
            }
        }
        for (int s = 1; s <= slots; ++s) {
            P(1, s) = bestTotal[s];
            P(2, s) = bestMean[s];
            P(3, s) = bestSpread[s];
        }
        P(4, 1) = chosenCriterion;

        if (automaticPass) {
            // 4.4 Keep the best combination; stop before a group with more
            //     modes once the best so far meets the target. When no
            //     combination gives a usable criterion the first one fitted
            //     stands, so that the search always ends with a choice.
            const bool isBetter = better(P(4, 1), bestOverCombinations);
            if (isBetter || !combinationChosen) {
                if (isBetter) bestOverCombinations = P(4, 1);
                combinationChosen = true;
                for (int m = 1; m <= 6; ++m)
                    if (TYPE_COMBINATIONS(m, K) != -1) TYPE_COMBINATIONS(m, 0) = TYPE_COMBINATIONS(m, K);
            }
            COMBINATION_COUNT = K - 1;
            const int count = modeCount(COMBINATION_COUNT);
            if (count != group) {
                if (bestOverCombinations <= target)
                    COMBINATION_COUNT = 0;
                else
                    group = count;
            }
            if (COMBINATION_COUNT == 0) {
                for (int m = 1; m <= 6; ++m)
                    if (TYPE_COMBINATIONS(m, 0) != -1) R(m) = TYPE_COMBINATIONS(m, 0);
            }
            continue;
        }

        // An activation exists to lower the criterion: one whose fit is not
        // better than the fit before it (higher, equal, or not a number) is
        // taken back, the fit before it kept, its mode held back again, and
        // no further mode is activated.
        if (before.mode != 0) {
            if (!better(P(4, 1), before.params[3])) {
                R(before.mode) = before.code;
                slots = before.slots;
                std::copy_n(before.params, 24, params);
                std::copy_n(before.types, 6, types);
                for (int m = 1; m <= 6; ++m) MODE_SLOT(m) = before.modeSlot[m - 1];
                break;
            }
            before.mode = 0;
        }

        // 4.5 Held-back modes, lowest first, one per pass, while the
        //     criterion misses the target and the mode limit allows. A
        //     criterion that is not a number misses every target. Each
        //     activation gives its mode a slot in the next pass, so there
        //     are at most six such passes: a code above 1000 that names no
        //     function is held back for good, as 1000 is.
        int candidate = 0;  // the lowest mode that can be activated
        for (int m = 1; m <= 6 && candidate == 0; ++m) {
            if (R(m) <= DEFERRED_TYPE_OFFSET) continue;
            const std::int32_t function = R(m) - DEFERRED_TYPE_OFFSET;
            if (function <= ROSIN_RAMMLER || function == AUTO_TYPE) candidate = m;
        }
        // Only here does the mode limit count, and any limit on the same
        // side of the number of modes would decide alike.
        if (candidate != 0 && !(P(4, 1) <= target)) {
            if (slots < modeLimit) {
                LIMIT_RANGE.low = std::max(LIMIT_RANGE.low, slots + 1);
                before.mode = candidate;
                before.code = R(candidate);
                before.slots = slots;
                std::copy_n(params, 24, before.params);
                std::copy_n(types, 6, before.types);
                for (int m = 1; m <= 6; ++m) before.modeSlot[m - 1] = MODE_SLOT(m);
                // The search is over: a held-back automatic mode (1999) can
                // no longer be chosen and is fitted as lognormal.
                const std::int32_t function = R(candidate) - DEFERRED_TYPE_OFFSET;
                R(candidate) = function == AUTO_TYPE ? LOGNORMAL : function;
                continue;
            }
            LIMIT_RANGE.high = std::min(LIMIT_RANGE.high, slots);
        }
        break;
    }
    nModes = slots;

    // 5. Modes back at the positions requested; downwards, so each slot is
    //    read before its own position is overwritten.
    for (int m = 6; m >= 1; --m) {
        const int s = MODE_SLOT(m);
        if (s != 0) {
            T(m) = T(s);
            P(1, m) = P(1, s);
            P(2, m) = P(2, s);
            P(3, m) = P(3, s);
        } else {
            T(m) = 0;
            P(1, m) = kPlaceholderTotal;
            P(2, m) = kPlaceholderMean;
            P(3, m) = kPlaceholderSpread;
        }
    }

    // 6. Has the fit a model at all?
    bool any = false;
    for (int m = 1; m <= 6; ++m)
        if (T(m) != 0 && P(1, m) > kTiny) any = true;
    hasModel = textio::toLogical(any);
    for (int i = 1; i <= n; ++i) W(i) = textio::kFalse;
    if (!any) return;

    // 7. Model per interval and the acceptance of each interval on its own
    //    deviation: the larger of M/D and D/M must exceed 1 by less than the
    //    tolerance; an excluded interval is never accepted.
    const double tolerance = ENGINE_OPTIONS.ACCEPT_TOLERANCE;
    for (int i = 1; i <= n; ++i) {
        M(i) = ANALDATA(E(i), E(i + 1), params, types);
        double q = M(i) / (D(i) + kTiny);
        q = std::max(q, 1.0 / (q + kTiny));
        const double deviation = textio::isTrue(I(i)) ? std::abs(1.0 - q) : kHuge;
        W(i) = textio::toLogical(deviation < tolerance);
    }
}

void detail::resetDatafitState() {
    restoreInitial(TYPE_COMBINATIONS);
    COMBINATION_COUNT = 0;
    restoreInitial(LIMIT_RANGE);
    restoreInitial(MODE_SLOT);
    restoreInitial(slotFreeze);
    restoreInitial(slotFixed);
    restoreInitial(slotLower);
    restoreInitial(slotUpper);
    restoreInitial(SPLIT_SIZES);
    curveFitSeam() = nullptr;
}

}  // namespace engine
