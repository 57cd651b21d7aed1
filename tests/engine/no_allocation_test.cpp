// The minimiser and the fit objective allocate nothing: a full minimisation
// of a three-mode fit runs without one call of operator new. The test
// binary's operator new counts its calls while a flag is set.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/model_functions.h"
#include "engine/objective.h"
#include "engine/stepit.h"
#include "spectra.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

// This replaces the global operator new for the whole test binary. A zero-byte request asks malloc
// for 1 byte. Failure throws std::bad_alloc.
void* operator new(std::size_t n) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Array allocations go through the scalar form, so they are counted too.
void* operator new[](std::size_t n) { return ::operator new(n); }
// Every delete form pairs with malloc. The sized forms ignore the size.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(NoAllocation, MinimisingTheFitObjective) {
    const spectra::Spectrum s = spectra::binned(spectra::trimodal(), 0.005, 30.0, 100, 0.03);
    // A value of -1 has its lowest bit set, so every interval is included.
    std::vector<textio::logical> include(s.data.size(), -1);
    auto& fm = engine::FIT_MODEL;
    fm = {};
    fm.FIRST = 1;
    fm.LAST = static_cast<int>(s.data.size());
    fm.NM = 3;
    auto& c = engine::STEPIT_CONTROL;
    const double start[3][3] = {{0.04, 1.5, 3.0}, {0.25, 1.7, 25.0}, {4.0, 2.0, 35.0}};
    // The first nine variables, three per mode, vary (mask 0); the other nine stay fixed.
    for (int j = 1; j <= 18; ++j) {
        c.MASK(j) = j <= 9 ? 0 : 1;
        c.X(j) = 0.0;
        c.DELTAX(j) = 0.0;
        c.XMIN(j) = 1e-30;
        c.XMAX(j) = 1e30;
    }
    for (int m = 1; m <= 3; ++m) {
        fm.TYPES(m) = m == 3 ? engine::ROSIN_RAMMLER : engine::LOGNORMAL;
        // Each row of start is mean, spread and total, stored as X(3m-2) to X(3m). The spread gets
        // a lower bound of 1.05.
        for (int k = 0; k < 3; ++k) c.X(3 * m - 2 + k) = start[m - 1][k];
        c.XMIN(3 * m - 1) = 1.05;
    }
    // The minimum steps are relative to the start values; variables starting at zero get an
    // absolute 1e-6.
    for (int j = 1; j <= 18; ++j) c.DELMIN(j) = 1e-6 * (c.X(j) == 0.0 ? 1.0 : c.X(j));

    gAllocations = 0;
    gCounting = true;
    // The direct call before STEPIT also counts anything allocated on the first evaluation.
    engine::BIMODE(s.edges.data(), s.data.data(), include.data());
    engine::STEPIT(engine::BIMODE, s.edges.data(), s.data.data(), include.data());
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    // More than 100 evaluations show that a full minimisation ran, so a zero count does not come
    // from an early exit.
    EXPECT_GT(c.NFCALLS, 100);
}

}  // namespace
