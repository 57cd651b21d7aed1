// AUTOFIT_SETUP: the program's fitting entry. It chooses the sets to fit
// from its selector, the last set and the combine flag, stages them and the
// composite's settings, runs the driver and writes the results back into
// the caller's arrays under the conditions below. What a call gives back
// depends on its arguments alone: the composite comes back from every call
// that combines sets 1 to the last set (a positive selector with the
// combine flag) once the builder joins two of them, as from the first such
// call after the library is loaded, whichever call came before.
//
// Caller's arrays (32-bit, 1-based, first index fastest): per set (NDS),
// per mode and set (NM, NDS), per parameter, mode and set (NP, NM, NDS), and
// the point-store columns edges, data and include.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "engine/autofit_setup.h"
#include "engine/constants.h"
#include "engine/datafit.h"
#include "engine/exports.h"
#include "engine/module_state.h"
#include "engine/options.h"

namespace engine {

StagedSets STAGED_SETS;
StagedComposite STAGED_COMPOSITE;
std::int32_t SELECTOR_SPAN = 0;
std::int32_t FIT_FIRST_SLOT = 0;
std::int32_t FIT_LAST_SLOT = 0;

namespace {

// Work arrays of one call, zero at the start of every call.
struct CallWork {
    AutofitArrays::ComponentParams STAGE_PARAMS;
    AutofitArrays::SetRowReals STAGE_FIXED;
    AutofitArrays::SetRowInts STAGE_FREEZE;
    AutofitArrays::SetRowReals STAGE_LOWER;
    AutofitArrays::SetRowReals STAGE_UPPER;
    AutofitArrays::RowReals COMP_FIXED;
    AutofitArrays::RowInts COMP_FREEZE;
    AutofitArrays::RowReals COMP_LOWER;
    AutofitArrays::RowReals COMP_UPPER;
    AutofitArrays::SetInts nFitted;                   // not read back
    AutofitArrays::Reals modelValues;                 // not read back
    double median = 0.0, geoMean = 0.0, geoSD = 0.0;  // not read back
};
CallWork WORK;

// The six values of an empty mode slot of a fitted component set.
constexpr double kEmptyMode[6] = {kTiny, 1.0, kPlaceholderSpread, 0.0, kTiny, kHuge};
// The four values of an empty slot of the caller's composite modes.
constexpr double kEmptyCompositeMode[4] = {0.0, 1.0, kHostPlaceholderSpread, 0.0};

// 1-based views of the caller's arrays.
struct Caller {
    int np, nm, nds;
    std::int32_t* present;
    const std::int32_t* overlay;
    const std::int32_t* rescale;
    const std::int32_t* first;
    std::int32_t* last;
    std::int32_t* points;
    float* edges;
    float* data;
    std::int32_t* include;
    const std::int32_t* function;
    std::int32_t* modeResult;
    std::int32_t* freeze;
    float* fixed;
    const float* lower;
    const float* upper;
    const std::int32_t* maxModes;
    const float* target;
    std::int32_t* modesFitted;
    float* params;

    std::size_t ms(int m, int s) const { return (m - 1) + std::size_t(nm) * (s - 1); }
    std::size_t pms(int p, int m, int s) const { return (p - 1) + std::size_t(np) * ms(m, s); }
};

// What a call may ask of the entry's storage: a call beyond it is refused
// before anything is read or written. Every index sum is formed in 64 bits,
// so that no value of the caller's can wrap around a test.
bool withinCapacities(const Caller& a, int k, int L, bool A) {
    using Wide = std::int64_t;
    if (a.np != kParamRows || a.nm < 1 || a.nm > kMaxModes) return false;
    if (a.nds < 2 || a.nds > kMaxSets + 1) return false;
    // The selector names a set: 1..NDS, or -1..-NDS for the composite alone.
    if (k == 0 || Wide(k) < -Wide(a.nds) || k > a.nds) return false;
    // Intervals lo..hi with the extra edge hi + 1 inside a work slot; an
    // empty range (hi below lo) stages nothing.
    const auto rangeFits = [](Wide lo, Wide hi) { return hi < lo || (lo >= 1 && hi + 1 <= kMaxEdges); };
    // A first index that the entry reads from or writes at, with room for a
    // whole composite after it.
    const auto storeIndex = [](Wide i) { return i >= 1 && i + kMaxIntervals <= kMaxStoreIndex; };
    // The composite's include flags are staged on every call, from its first
    // index, and the composite may be written back there.
    const Wide first5 = a.first[a.nds - 1], last5 = a.last[a.nds - 1];
    if (!storeIndex(first5) || last5 - first5 + 1 > kMaxIntervals) return false;
    for (int m = 1; m <= a.nm; ++m)
        if (!isRequestCode(a.function[a.ms(m, a.nds)])) return false;
    if (k < 0) {
        const Wide firstK = a.first[-Wide(k) - 1];
        if (!storeIndex(firstK)) return false;
        return rangeFits(first5 - (firstK - 1), last5 - (firstK - 1));
    }
    if (L < 1 || L >= a.nds || L > kMaxSets) return false;
    // The sets this call stages: 1..L, or L alone without combining.
    for (int s = A || k >= a.nds ? 1 : L; s <= L; ++s) {
        if (!rangeFits(a.first[s - 1], a.last[s - 1])) return false;
        for (int m = 1; m <= a.nm; ++m)
            if (!isRequestCode(a.function[a.ms(m, s)])) return false;
    }
    return true;
}

}  // namespace

void detail::resetAutofitSetupState() {
    restoreInitial(STAGED_SETS);
    restoreInitial(STAGED_COMPOSITE);
    SELECTOR_SPAN = 0;
    FIT_FIRST_SLOT = 0;
    FIT_LAST_SLOT = 0;
    restoreInitial(WORK);
}

}  // namespace engine

using namespace engine;

extern "C" QUIBLEN_EXPORT void AUTOFIT_SETUP(
    const std::int32_t* NP, const std::int32_t* NM, const std::int32_t* NDS, const std::int32_t* selector,
    const std::int32_t* last_set, std::int32_t* present, const std::int32_t* overlay, const std::int32_t* rescale,
    const std::int32_t* first, std::int32_t* last, std::int32_t* points, float* edges, float* data,
    std::int32_t* include, const std::int32_t* function, std::int32_t* mode_result, std::int32_t* freeze, float* fixed,
    const float* lower, const float* upper, const std::int32_t* max_modes, const float* target,
    std::int32_t* modes_fitted, float* params, const std::int32_t* combine_all, const std::int32_t* composite_source) {
    std::lock_guard lock(engineMutex());
    const Caller a{*NP,    *NM,   *NDS,      present, overlay,      rescale,     first,  last,
                   points, edges, data,      include, function,     mode_result, freeze, fixed,
                   lower,  upper, max_modes, target,  modes_fitted, params};
    const int k = *selector;
    const int L = *last_set;
    const bool A = textio::isTrue(*combine_all);
    const int nds = a.nds;
    const int nm = a.nm;
    if (!withinCapacities(a, k, L, A)) {
        std::fprintf(stderr,
                     "AUTOFIT_SETUP: call beyond the library's capacities (NP %d, NM %d, NDS %d, "
                     "selector %d, last set %d, or a set's first and last index or a "
                     "function code); nothing fitted\n",
                     a.np, nm, nds, k, L);
        return;
    }
    StagedSets& st = STAGED_SETS;
    StagedComposite& sc = STAGED_COMPOSITE;
    CallWork& w = WORK;
    w = CallWork{};

    // 1. The span of the sets combined: L + 1 for a combining call, as it
    // is for the first call after loading (no previous selector is kept);
    // 1 without combining, and for a composite-only call (step 3).
    SELECTOR_SPAN = A && k > 0 ? L + 1 : 1;

    // 2. Engine options.
    USERFLAG();

    // 3. The chosen sets: 1..L, L alone, or the composite alone in slot 1.
    int firstSet = 1, lastSet = L, offset = 0;
    if (!A && k < nds) firstSet = L;
    if (k < 0) {
        firstSet = lastSet = nds;
        SELECTOR_SPAN = 1;
        offset = a.first[-k - 1] - 1;
        FIT_FIRST_SLOT = FIT_LAST_SLOT = 1;
    } else {
        FIT_FIRST_SLOT = firstSet;
        FIT_LAST_SLOT = lastSet;
    }
    const auto slotOf = [&](int s) { return k < 0 ? 1 : s; };

    // 4. (No selector is remembered for the next call.)

    // 5. Stage each chosen set, trimmed to its first and last included
    // interval (a set without any is left empty, last = first - 1).
    for (int s = firstSet; s <= lastSet; ++s) {
        const int q = slotOf(s);
        st.STAGE_TARGET(q) = a.target[s - 1];
        st.STAGE_MAX_MODES(q) = a.maxModes[s - 1];
        // An empty range may hold any pair of indexes: it is told in 64 bits.
        const std::int64_t wideLo = std::int64_t(a.first[s - 1]) - offset;
        const std::int64_t wideHi = std::int64_t(a.last[s - 1]) - offset;
        st.STAGE_OVERLAY(q) = a.overlay[s - 1];
        st.STAGE_RESCALE(q) = a.rescale[s - 1];
        if (wideHi < wideLo) {
            st.STAGE_FIRST(q) = 1;
            st.STAGE_LAST(q) = 0;
            continue;
        }
        const int lo = static_cast<int>(wideLo), hi = static_cast<int>(wideHi);
        for (int i = lo; i <= hi; ++i) {
            st.STAGE_EDGES(i, q) = a.edges[i + offset - 1];
            st.STAGE_DATA(i, q) = a.data[i + offset - 1];
            st.STAGE_INCLUDE(i, q) = a.include[i + offset - 1];
        }
        st.STAGE_EDGES(hi + 1, q) = a.edges[hi + 1 + offset - 1];
        int f = lo, l = hi;
        while (f <= hi && !textio::isTrue(st.STAGE_INCLUDE(f, q))) ++f;
        while (l >= f && !textio::isTrue(st.STAGE_INCLUDE(l, q))) --l;
        st.STAGE_FIRST(q) = f;
        st.STAGE_LAST(q) = l;
    }

    // 6. Requested functions, placeholders and constraints of the component
    // sets (not for the composite-only call). The caller's params of the
    // component sets are not read.
    if (lastSet < nds) {
        for (int s = firstSet; s <= lastSet; ++s) {
            for (int m = 1; m <= kMaxModes; ++m) {
                for (int p = 1; p <= kParamRows; ++p) w.STAGE_PARAMS(p, m, s) = kEmptyMode[p - 1];
                if (m > nm) {
                    st.STAGE_TYPES(m, s) = 0;  // slots beyond the caller's modes stay empty
                    continue;
                }
                st.STAGE_TYPES(m, s) = a.function[a.ms(m, s)];
                if (k > 0) a.modeResult[a.ms(m, s)] = 0;
                for (int p = 1; p <= kParamRows; ++p) {
                    w.STAGE_FIXED(p, m, s) = a.fixed[a.pms(p, m, s)];
                    w.STAGE_FREEZE(p, m, s) = a.freeze[a.pms(p, m, s)];
                    w.STAGE_LOWER(p, m, s) = a.lower[a.pms(p, m, s)];
                    w.STAGE_UPPER(p, m, s) = a.upper[a.pms(p, m, s)];
                    w.COMP_FIXED(p, m) = a.fixed[a.pms(p, m, nds)];
                    w.COMP_FREEZE(p, m) = a.freeze[a.pms(p, m, nds)];
                    w.COMP_LOWER(p, m) = a.lower[a.pms(p, m, nds)];
                    w.COMP_UPPER(p, m) = a.upper[a.pms(p, m, nds)];
                }
            }
        }
    }

    // 7. The caller's composite modes, closed up towards slot 1.
    int j = 0;
    for (int m = 1; m <= nm; ++m) {
        if (a.function[a.ms(m, nds)] == 0) continue;
        ++j;
        sc.COMP_TYPES(j) = a.function[a.ms(m, nds)];
        for (int p = 1; p <= 4; ++p) sc.COMP_PARAMS(p, j) = a.params[a.pms(p, m, nds)];
    }
    for (++j; j <= kMaxModes; ++j) {
        sc.COMP_TYPES(j) = 0;
        for (int p = 1; p <= 4; ++p) sc.COMP_PARAMS(p, j) = kEmptyCompositeMode[p - 1];
    }

    // 8. The composite's include flags re-based to 1, target and mode limit.
    {
        const int f5 = a.first[nds - 1];
        for (int i = f5; i <= a.last[nds - 1]; ++i) sc.COMP_INCLUDE(i - f5 + 1) = a.include[i - 1];
        sc.COMP_TARGET = a.target[nds - 1];
        sc.COMP_MAX_MODES = a.maxModes[nds - 1];
    }

    // 9. The driver. A composite-only call (negative selector) writes
    // nothing back whatever the driver does, so it is not run.
    if (k >= 0) {
        const textio::logical reportFlag = textio::kFalse;
        const std::int32_t dataDim = kMaxIntervals, resultRows = 3, nModes = kMaxModes;
        AUTOFIT(reportFlag, dataDim, resultRows, st.STAGE_OVERLAY, st.STAGE_RESCALE, st.STAGE_TARGET,
                st.STAGE_MAX_MODES, st.STAGE_TYPES, st.STAGE_FIRST, st.STAGE_LAST, nModes, SELECTOR_SPAN,
                FIT_FIRST_SLOT, FIT_LAST_SLOT, sc.N_COMBINED, st.STAGE_EDGES, st.STAGE_DATA, st.STAGE_INCLUDE,
                w.STAGE_PARAMS, w.nFitted, sc.COMP_TYPES, sc.COMP_TARGET, sc.COMP_MAX_MODES, sc.COMP_FIRST,
                sc.COMP_LAST, sc.COMP_EDGES, sc.COMP_DATA, sc.COMP_INCLUDE, w.median, w.geoMean, w.geoSD, w.modelValues,
                sc.COMP_PARAMS, sc.COMP_CRITERION, sc.COMP_MODES, w.STAGE_FREEZE, w.STAGE_FIXED, w.COMP_FREEZE,
                w.COMP_FIXED, w.STAGE_LOWER, w.STAGE_UPPER, w.COMP_LOWER, w.COMP_UPPER, *composite_source);
    }

    // 10. Fitted functions of the component sets.
    if (k > 0)
        for (int s = firstSet; s <= lastSet; ++s)
            for (int m = 1; m <= nm; ++m) a.modeResult[a.ms(m, s)] = st.STAGE_TYPES(m, s);

    // 11. The composite, when this call combines the sets and the builder
    // joined at least two of them.
    if (SELECTOR_SPAN >= 2 && sc.N_COMBINED >= 2) {
        for (int m = 1; m <= nm; ++m) a.modeResult[a.ms(m, nds)] = sc.COMP_TYPES(m);
        a.present[nds - 1] = 1;
        const int f5 = a.first[nds - 1];
        a.last[nds - 1] = f5 + sc.COMP_LAST - sc.COMP_FIRST;
        a.points[nds - 1] = a.last[nds - 1] - f5 + 1;
        for (int i = sc.COMP_FIRST; i <= sc.COMP_LAST; ++i) {
            const int at = f5 + i - sc.COMP_FIRST;
            a.edges[at - 1] = static_cast<float>(sc.COMP_EDGES(i));
            a.data[at - 1] = static_cast<float>(sc.COMP_DATA(i));
            a.include[at - 1] = sc.COMP_INCLUDE(i);
        }
        a.edges[a.last[nds - 1]] = static_cast<float>(sc.COMP_EDGES(sc.COMP_LAST + 1));
        int fittedModes = 0;
        for (int m = 1; m <= nm; ++m) {
            if (a.modeResult[a.ms(m, nds)] == 0) continue;
            ++fittedModes;
            for (int p = 1; p <= 3; ++p) {
                a.params[a.pms(p, m, nds)] = static_cast<float>(sc.COMP_PARAMS(p, m));
                a.fixed[a.pms(p, m, nds)] = static_cast<float>(w.COMP_FIXED(p, m));
                a.freeze[a.pms(p, m, nds)] = w.COMP_FREEZE(p, m);
            }
            a.params[a.pms(4, m, nds)] = static_cast<float>(sc.COMP_CRITERION);
            a.params[a.pms(5, m, nds)] = static_cast<float>(sc.COMP_PARAMS(5, m));
            a.params[a.pms(6, m, nds)] = static_cast<float>(sc.COMP_PARAMS(6, m));
        }
        a.modesFitted[nds - 1] = fittedModes;
    } else if (std::abs(k) == nds) {
        // 12. A composite-only call writes nothing.
        return;
    }

    // 13. The component sets' results.
    if (lastSet < nds) {
        for (int s = firstSet; s <= lastSet; ++s) {
            int fittedModes = 0;
            for (int m = 1; m <= nm; ++m) {
                const bool fittedMode = a.modeResult[a.ms(m, s)] != 0;
                if (fittedMode) ++fittedModes;
                for (int p = 1; p <= kParamRows; ++p)
                    a.params[a.pms(p, m, s)] =
                        static_cast<float>(fittedMode ? w.STAGE_PARAMS(p, m, s) : kEmptyMode[p - 1]);
            }
            a.modesFitted[s - 1] = fittedModes;
        }
    }
}
