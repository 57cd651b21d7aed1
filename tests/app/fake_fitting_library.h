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
    // Arguments 6 to 26 in order, as addresses.
    std::array<const void*, 21> addresses{};
    std::int32_t combineAll = 0;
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
