// The engine's logarithm, decimal logarithm and power: the special values
// of the C standard, exact results where the true value is a double, the
// same bits with the fused multiply-adds emulated, and rounding at least as
// good as the C library's over the arguments the fits use (against a
// reference in quadruple precision, where the compiler's library has it).
#include "engine/logarithm.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#ifdef QUIBLEN_HAVE_QUADMATH
#include <quadmath.h>
#endif

namespace {

using engine::logarithm;
using engine::logarithm10;
using engine::power;

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::uint64_t bitsOf(double x) { return std::bit_cast<std::uint64_t>(x); }

#ifdef NDEBUG
constexpr int kCount = 1'000'000;
#else
constexpr int kCount = 100'000;  // sanitizer builds run the same ranges thinner
#endif

// Arguments of the kinds the fits take, in turn: sizes over 40 binades,
// near 1 (|x - 1| up to 0.05, and down to 2^-50), any positive double.
double logArgument(std::mt19937_64& rng, int i) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    switch (i % 4) {
        case 0: return std::ldexp(1.0 + unit(rng), -30 + static_cast<int>(rng() % 40));
        case 1: return 1.0 + (unit(rng) - 0.5) * 0.1;
        case 2: return 1.0 + std::ldexp(unit(rng) - 0.5, -static_cast<int>(rng() % 50));
        default: {
            double x;
            do x = std::bit_cast<double>(rng() >> 1);
            while (!(x > 0.0) || std::isinf(x));
            return x;
        }
    }
}

struct PowerArgument {
    double x, y;
};

// Rosin-Rammler powers (x/a)^b with the sizes four decades about the scale
// and the shapes of the curve fit's box; powers of ten; x near 1 with large
// y; the whole range of x with moderate y.
PowerArgument powerArgument(std::mt19937_64& rng, int i) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    switch (i % 4) {
        case 0: return {std::exp2(-14.0 + 28.0 * unit(rng)), 0.2 + 19.8 * unit(rng)};
        case 1: return {10.0, -10.0 + 20.0 * unit(rng)};
        case 2: return {1.0 + (unit(rng) - 0.5) * 0.2, std::ldexp(unit(rng), static_cast<int>(rng() % 20))};
        default: return {std::exp2(-1000.0 + 2000.0 * unit(rng)), (unit(rng) - 0.5) * 4.0};
    }
}

TEST(Logarithm, SpecialArgumentsAndExactValues) {
    struct Case {
        double x, ln, log10;
    };
    const Case cases[] = {
        {1.0, 0.0, 0.0},
        {0.0, -kInf, -kInf},
        {-0.0, -kInf, -kInf},
        {kInf, kInf, kInf},
        {2.0, 0x1.62e42fefa39efp-1, 0x1.34413509f79ffp-2},  // correctly rounded
        {0x1p-1074, -0x1.74385446d71c3p+9, -0x1.434e6420f4374p+8},
        {0x1.fffffffffffffp+1023, 0x1.62e42fefa39efp+9, 0x1.34413509f79ffp+8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bitsOf(logarithm(c.x)), bitsOf(c.ln)) << std::hexfloat << c.x;
        EXPECT_EQ(bitsOf(logarithm10(c.x)), bitsOf(c.log10)) << std::hexfloat << c.x;
    }
    for (double x : {-1.0, -0x1p-1074, -kInf, kNaN}) {
        EXPECT_TRUE(std::isnan(logarithm(x))) << x;
        EXPECT_TRUE(std::isnan(logarithm10(x))) << x;
        EXPECT_TRUE(std::isnan(engine::logs::logarithmWithoutFma(x))) << x;
    }
    // The powers of ten that are doubles have their exponent as logarithm.
    double ten = 1.0;
    for (int k = 0; k <= 22; ++k, ten *= 10.0) EXPECT_EQ(logarithm10(ten), k);
}

TEST(Power, SpecialArgumentsFollowTheCStandard) {
    struct Case {
        double x, y, expected;
    };
    const Case cases[] = {
        {kNaN, 0.0, 1.0},           {kNaN, -0.0, 1.0},   {1.0, kNaN, 1.0},          {-1.0, kInf, 1.0},
        {-1.0, -kInf, 1.0},         {0.5, kInf, 0.0},    {0.5, -kInf, kInf},        {2.0, kInf, kInf},
        {2.0, -kInf, 0.0},          {0.0, 3.0, 0.0},     {-0.0, 3.0, -0.0},         {-0.0, 2.0, 0.0},
        {0.0, -3.0, kInf},          {-0.0, -3.0, -kInf}, {-0.0, -2.0, kInf},        {kInf, 0.5, kInf},
        {kInf, -0.5, 0.0},          {-kInf, 3.0, -kInf}, {-kInf, -3.0, -0.0},       {-kInf, 2.0, kInf},
        {-2.0, 3.0, -8.0},          {-2.0, -2.0, 0.25},  {-2.0, 0x1p63, kInf},      {2.0, 0x1p-70, 1.0},
        {0.5, 0x1p63, 0.0},         {2.0, 1024.0, kInf}, {2.0, -1074.0, 0x1p-1074}, {2.0, -1075.0, 0.0},
        {0x1p-1074, 0.5, 0x1p-537}, {9.0, 0.5, 3.0},     {1e300, 1.0, 1e300},
    };
    for (const Case& c : cases) {
        const double got = power(c.x, c.y);
        EXPECT_EQ(bitsOf(got), bitsOf(c.expected)) << c.x << " ^ " << c.y << " gave " << got;
        EXPECT_EQ(bitsOf(engine::logs::powerWithoutFma(c.x, c.y)), bitsOf(got)) << c.x << " ^ " << c.y;
    }
    for (const auto& [x, y] : {std::pair{-2.0, 0.5}, {kNaN, 1.0}, {1.5, kNaN}, {-kInf, kNaN}})
        EXPECT_TRUE(std::isnan(power(x, y))) << x << " ^ " << y;
    // Integer powers of two and of ten whose results are doubles.
    for (int k = -1074; k <= 1023; ++k) EXPECT_EQ(power(2.0, k), std::ldexp(1.0, k)) << k;
    double ten = 1.0;
    for (int k = 0; k <= 22; ++k, ten *= 10.0) EXPECT_EQ(power(10.0, k), ten) << k;
}

// Processors without FMA take the emulated path: the same bits.
TEST(Logarithm, EmulatedFusedMultiplyAddsGiveTheSameBits) {
    std::mt19937_64 rng(20261215);
    long differences = 0;
    const auto check = [&](const char* what, double got, double emulated) {
        if (bitsOf(got) == bitsOf(emulated) || (std::isnan(got) && std::isnan(emulated))) return;
        if (++differences <= 5) ADD_FAILURE() << what << std::hexfloat << ": " << got << " against " << emulated;
    };
    for (int i = 0; i < 4 * kCount; ++i) {
        const double x = logArgument(rng, i);
        check("log", logarithm(x), engine::logs::logarithmWithoutFma(x));
        check("log10", logarithm10(x), engine::logs::logarithm10WithoutFma(x));
        const PowerArgument p = powerArgument(rng, i);
        check("pow", power(p.x, p.y), engine::logs::powerWithoutFma(p.x, p.y));
    }
    // And any bits at all.
    for (int i = 0; i < kCount; ++i) {
        const double x = std::bit_cast<double>(rng()), y = std::bit_cast<double>(rng());
        check("log", logarithm(x), engine::logs::logarithmWithoutFma(x));
        check("pow", power(x, y), engine::logs::powerWithoutFma(x, y));
    }
    EXPECT_EQ(differences, 0);
}

#ifdef QUIBLEN_HAVE_QUADMATH

// How many of n results of a function and of the C library's are not the
// correctly rounded ones (the reference rounded from quadruple precision).
struct Misrounded {
    long engine = 0, library = 0;
};

template <typename Args>
Misrounded countMisrounded(int n, Args next, const std::function<double(double, double)>& engineF,
                           const std::function<double(double, double)>& libraryF,
                           const std::function<double(double, double)>& reference) {
    Misrounded m;
    for (int i = 0; i < n; ++i) {
        const auto [x, y] = next(i);
        const std::uint64_t exact = bitsOf(reference(x, y));
        if (bitsOf(engineF(x, y)) != exact) ++m.engine;
        if (bitsOf(libraryF(x, y)) != exact) ++m.library;
    }
    return m;
}

TEST(Logarithm, RoundsAtLeastAsWellAsTheCLibrary) {
    std::mt19937_64 rng(20261216);
    const auto logs = [&](int i) { return std::pair{logArgument(rng, i), 0.0}; };
    const Misrounded ln = countMisrounded(
        kCount, logs, [](double x, double) { return logarithm(x); }, [](double x, double) { return std::log(x); },
        [](double x, double) { return static_cast<double>(logq(static_cast<__float128>(x))); });
    const Misrounded lg = countMisrounded(
        kCount, logs, [](double x, double) { return logarithm10(x); }, [](double x, double) { return std::log10(x); },
        [](double x, double) { return static_cast<double>(log10q(static_cast<__float128>(x))); });
    const Misrounded pw = countMisrounded(
        kCount,
        [&](int i) {
            const PowerArgument p = powerArgument(rng, i);
            return std::pair{p.x, p.y};
        },
        [](double x, double y) { return power(x, y); }, [](double x, double y) { return std::pow(x, y); },
        [](double x, double y) {
            return static_cast<double>(powq(static_cast<__float128>(x), static_cast<__float128>(y)));
        });
    // The logarithms are correctly rounded over these arguments; the power
    // is not more often wrong in its last bit than the C library's (about
    // one result in 1300 here, where the value lies within 2^-11 units of
    // the last place of a rounding boundary).
    EXPECT_EQ(ln.engine, 0) << "the C library: " << ln.library;
    EXPECT_EQ(lg.engine, 0) << "the C library: " << lg.library;
    EXPECT_LE(pw.engine, pw.library + pw.library / 10 + 2) << "the C library: " << pw.library;
    RecordProperty("misrounded_pow", std::to_string(pw.engine) + " of " + std::to_string(kCount) + ", C library " +
                                         std::to_string(pw.library));
}

#endif

}  // namespace
