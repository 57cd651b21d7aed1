#pragma once
// What the stand-in fitting library records of each AUTOFIT_SETUP call and
// what it writes back (tests reach both through the library's own symbols
// fakeAutofitCalls and fakeAutofitResult).
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

struct FakeAutofitCall {
    int np = 0, nm = 0, nds = 0, selector = 0, lastSet = 0;
    // What the library received, per set 1..5 (arguments 6 to 11, 21 and 22).
    std::array<std::int32_t, 5> present{}, overlay{}, rescale{}, first{}, last{}, points{}, modeLimits{};
    std::array<float, 5> targets{};
    // Of the selected set (the composite for -5): its interval edges, data
    // and include flags from its first index to its last + 1 (arguments 12
    // to 14), and its functions, mode results, freeze flags, start values,
    // bounds and fitted parameters (arguments 15 to 20 and 24, 6 per mode).
    std::vector<float> edges, data;
    std::vector<std::int32_t> include;
    std::vector<std::int32_t> functions, modeResults, freeze;
    std::vector<float> fixed, lower, upper, params;
    std::int32_t combineAll = 0;
    std::int32_t compositeSource = 0;
    int modeLimit = 0;                   // argument 21 of the selected set
    std::vector<int> included;           // indices of the selected set with their include flag set
    std::array<int, 5> includedCount{};  // per set 1..5: intervals first..last with their include flag set
};

struct FakeAutofitResult {
    bool write = false;
    std::array<std::int32_t, 6> modeResult{};
    std::array<std::array<float, 6>, 6> params{};  // (mode, parameter)
    std::int32_t modesFitted = 0;
    // Run at every call, before the result is written: what the program's
    // state holds while the library fits.
    std::function<void()> during;
};
