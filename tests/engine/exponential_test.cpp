// The engine's exponential: the bits of the C library's FMA variant of exp
// over the arguments the tails use, on every processor.
#include "engine/exponential.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using engine::exponential;

std::uint64_t bitsOf(double x) { return std::bit_cast<std::uint64_t>(x); }

#ifdef NDEBUG
constexpr int kPerRange = 4'000'000;
#else
constexpr int kPerRange = 400'000;  // sanitizer builds run the same ranges thinner
#endif

// Arguments over the ranges the tails use: h = z^2/2 up to the density's
// cutoff of 70 (uniform, and logarithmic towards 0), the Rosin-Rammler
// -(x/a)^b down to and through the subnormal results and the underflow to
// 0, and any bit pattern at all.
std::vector<double> tailArguments() {
    std::mt19937_64 rng(20261214);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> x;
    x.reserve(6 * kPerRange);
    for (int i = 0; i < kPerRange; ++i) {
        x.push_back(70.0 * unit(rng));
        x.push_back(std::ldexp(1.0 + unit(rng), -60 + static_cast<int>(rng() % 67)));
        x.push_back(-800.0 * unit(rng));
        x.push_back(-std::ldexp(1.0 + unit(rng), -60 + static_cast<int>(rng() % 70)));
        x.push_back(-708.0 - 38.0 * unit(rng));
        x.push_back(std::bit_cast<double>(rng()));
    }
    return x;
}

TEST(Exponential, SpecialArgumentsAndKnownValues) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x, expected;
    };
    const Case cases[] = {
        {0.0, 1.0},
        {-0.0, 1.0},
        {0x1p-60, 1.0},
        {-0x1p-60, 1.0},
        {1.0, 0x1.5bf0a8b145769p+1},  // e, correctly rounded
        {-1.0, 0x1.78b56362cef38p-2},
        {70.0, 0x1.fbfd219c43b04p+100},  // the density's cutoff
        {-inf, 0.0},
        {inf, inf},
        {-746.0, 0.0},                      // below the smallest subnormal
        {-745.1332191019411, 0x1p-1074},    // the smallest subnormal
        {-740.0, 0x0.0000000000055p-1022},  // subnormal results
        {-708.5, 0x0.e6cf6d08897acp-1022},
        {709.7827128933840, 0x1.fffffffffff2ap+1023},
        {709.7827128933841, inf},
        {1000.0, inf},
        {-1000.0, 0.0},
    };
    for (const Case& c : cases) EXPECT_EQ(bitsOf(exponential(c.x)), bitsOf(c.expected)) << c.x;
    EXPECT_TRUE(std::isnan(exponential(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(engine::expo::exponentialWithoutFma(std::nan(""))));
}

// The C library takes its FMA variant where the processor has FMA and AVX2
// (and no tunable turns it off).
bool libraryRunsItsFmaVariant() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma") && __builtin_cpu_supports("avx2");
}

TEST(Exponential, GivesTheBitsOfTheCLibraryFmaVariant) {
    if (!libraryRunsItsFmaVariant()) GTEST_SKIP() << "the C library runs another variant here";
    long differences = 0;
    for (double x : tailArguments()) {
        if (bitsOf(exponential(x)) == bitsOf(std::exp(x))) continue;
        if (++differences <= 5)
            ADD_FAILURE() << std::hexfloat << x << ": " << exponential(x) << " against " << std::exp(x);
    }
    EXPECT_EQ(differences, 0);
}

// Processors without FMA take the emulated path: the same bits.
TEST(Exponential, EmulatedFusedMultiplyAddsGiveTheSameBits) {
    long differences = 0;
    for (double x : tailArguments()) {
        const double emulated = engine::expo::exponentialWithoutFma(x);
        if (bitsOf(emulated) == bitsOf(exponential(x))) continue;
        if (std::isnan(emulated) && std::isnan(x)) continue;
        if (++differences <= 5)
            ADD_FAILURE() << std::hexfloat << x << ": " << emulated << " against " << exponential(x);
    }
    EXPECT_EQ(differences, 0);
}

// The emulation rounds a b + c once, as std::fma does (in hardware or in the
// C library's exact software), also where c cancels a b nearly or wholly,
// where c is a power of two and where a b is exact.
TEST(Exponential, EmulatedFmaRoundsOnce) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> unit(1.0, 2.0);
    const auto random = [&](int lo, int span) {
        const double m = std::ldexp(unit(rng), lo + static_cast<int>(rng() % span));
        return rng() & 1 ? -m : m;
    };
    long differences = 0;
    for (int i = 0; i < 4 * kPerRange; ++i) {
        double a = random(-60, 120), b = random(-60, 120), c = random(-120, 240);
        switch (rng() % 6) {
            case 0: c = -(a * b); break;
            case 1: c = -(a * b) + std::ldexp(c, -60); break;
            case 2: c = std::ldexp(1.0, std::ilogb(c)); break;
            case 3: a = std::ldexp(1.0, static_cast<int>(rng() % 40) - 20); break;
            default: break;
        }
        const double emulated = engine::expo::emulatedFma(a, b, c);
        if (bitsOf(emulated) == bitsOf(std::fma(a, b, c))) continue;
        if (++differences <= 5) ADD_FAILURE() << std::hexfloat << a << " " << b << " " << c << ": " << emulated;
    }
    EXPECT_EQ(differences, 0);
}

}  // namespace
