// A stand-in for the fitting library in tests of the plot-and-fit pass: its
// AUTOFIT_SETUP records every call (the values it received) and writes back a fixed result, so that the pass's
// side of the boundary is seen exactly. Built twice: whole, and (with
// FAKE_WITHOUT_FITTINGPARAM) without the FITTINGPARAM entry.
#include <cstdint>
#include <vector>

#include "tests/app/fake_fitting_library.h"

namespace {
// One record per call, kept for the whole process and never cleared here; tests reach it through
// fakeAutofitCalls.
std::vector<FakeAutofitCall>& calls() {
    static std::vector<FakeAutofitCall> c;
    return c;
}
// Until a test sets write, the default result leaves the program's arrays untouched.
FakeAutofitResult& result() {
    static FakeAutofitResult r;
    return r;
}
}  // namespace

extern "C" {

// Every argument comes by pointer. The per-set arrays are read as five entries each, and the data
// arrays as 1-based point indices.
__attribute__((visibility("default"))) void AUTOFIT_SETUP(
    const std::int32_t* NP, const std::int32_t* NM, const std::int32_t* NDS, const std::int32_t* selector,
    const std::int32_t* last_set, std::int32_t* present, const std::int32_t* overlay, const std::int32_t* rescale,
    const std::int32_t* first, std::int32_t* last, std::int32_t* points, float* edges, float* data,
    std::int32_t* include, const std::int32_t* function, std::int32_t* mode_result, std::int32_t* freeze, float* fixed,
    const float* lower, const float* upper, const std::int32_t* max_modes, const float* target,
    std::int32_t* modes_fitted, float* params, const std::int32_t* combine_all, const std::int32_t* composite_source) {
    FakeAutofitCall c;
    c.np = *NP;
    c.nm = *NM;
    c.nds = *NDS;
    c.selector = *selector;
    c.lastSet = *last_set;
    // All five sets are copied whatever NDS says, so unused sets show their entries as the program
    // left them.
    for (std::size_t s = 0; s < 5; ++s) {
        c.present[s] = present[s];
        c.overlay[s] = overlay[s];
        c.rescale[s] = rescale[s];
        c.first[s] = first[s];
        c.last[s] = last[s];
        c.points[s] = points[s];
        c.modeLimits[s] = max_modes[s];
        c.targets[s] = target[s];
    }
    c.combineAll = *combine_all;
    c.compositeSource = *composite_source;
    // A negative selector names a set by its magnitude: -5 gives k = 5.
    const int k = *selector > 0 ? *selector : -*selector;
    c.modeLimit = max_modes[k - 1];
    // The slice runs from the first index to one past the last, taking in the extra boundary. With
    // first 3 and last 10 it is 0-based 2 up to 11, nine values.
    if (k >= 1 && k <= 5 && first[k - 1] >= 1 && last[k - 1] + 1 <= 8004) {
        const int from = first[k - 1] - 1, to = last[k - 1] + 1;  // 0-based, to past the extra boundary
        c.edges.assign(edges + from, edges + to);
        c.data.assign(data + from, data + to);
        c.include.assign(include + from, include + to);
    }
    // Per set there are NM entries for each mode and NP*NM for each parameter. With NP 6 and NM 3,
    // set k's parameters start at 18*(k-1).
    const int perSet = *NP * *NM, modes = *NM;
    if (k >= 1 && k <= 5) {
        c.functions.assign(function + modes * (k - 1), function + modes * k);
        c.modeResults.assign(mode_result + modes * (k - 1), mode_result + modes * k);
        c.freeze.assign(freeze + perSet * (k - 1), freeze + perSet * k);
        c.fixed.assign(fixed + perSet * (k - 1), fixed + perSet * k);
        c.lower.assign(lower + perSet * (k - 1), lower + perSet * k);
        c.upper.assign(upper + perSet * (k - 1), upper + perSet * k);
        c.params.assign(params + perSet * (k - 1), params + perSet * k);
    }
    // Bit 0 of an include flag marks a point as included; the list stays empty when k lies outside
    // 1..NDS.
    for (int i = k >= 1 && k <= *NDS ? first[k - 1] : 1; k >= 1 && k <= *NDS && i <= last[k - 1]; ++i)
        if (include[i - 1] & 1) c.included.push_back(i);
    for (int s = 1; s <= *NDS && s <= 5; ++s)
        for (int i = first[s - 1]; i >= 1 && i <= last[s - 1] && i <= 8004; ++i)
            if (include[i - 1] & 1) ++c.includedCount[static_cast<std::size_t>(s - 1)];
    calls().push_back(c);

    // The result: the modes of `result()` for the selected component set.
    const FakeAutofitResult& r = result();
    // during runs on every call, including calls that write nothing back.
    if (r.during) r.during();
    if (*selector <= 0 || !r.write) return;
    for (int m = 1; m <= *NM; ++m) {
        // Parameters are laid out parameter-fastest, then mode, then set. With NP 6, NM 3, k 2, m
        // 1, p 1 the index is 0 + 6*(0 + 3*1) = 18.
        mode_result[(m - 1) + *NM * (k - 1)] = r.modeResult[m - 1];
        for (int p = 1; p <= *NP; ++p) params[(p - 1) + *NP * ((m - 1) + *NM * (k - 1))] = r.params[m - 1][p - 1];
    }
    modes_fitted[k - 1] = r.modesFitted;
}

#ifndef FAKE_WITHOUT_FITTINGPARAM
// Built with FAKE_WITHOUT_FITTINGPARAM, the library lacks this symbol.
__attribute__((visibility("default"))) void FITTINGPARAM() {}
#endif
__attribute__((visibility("default"))) void ZAV_QSB_INTERFACE() {}

// Both return the addresses of the statics themselves, so a test sees later calls and changes made
// through them.
__attribute__((visibility("default"))) std::vector<FakeAutofitCall>* fakeAutofitCalls() { return &calls(); }
__attribute__((visibility("default"))) FakeAutofitResult* fakeAutofitResult() { return &result(); }
}
