/*
 * Checks the distribution functions: DISCPAR, which adds up the share of up to six modes over
 * consecutive intervals, and the density and helper functions beside it. Each mode has a code and
 * six parameter slots; only the first three slots (total, mean and spread) are used here. The
 * helpers build a parameter block holding one mode and run DISCPAR over a single interval.
 */
#include "core/distributions.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace {

using Params = std::array<float, 36>;
using Codes = std::array<std::int32_t, 6>;

// One mode in slot 1, the other slots empty.
Params oneMode(float total, float mean, float spread) {
    // Six slots of six values each, all zero except the first three of slot 1.
    Params p{};
    p[0] = total;
    p[1] = mean;
    p[2] = spread;
    return p;
}

float discparOne(std::int32_t code, const Params& p, float x1, float x2) {
    float edges[2] = {x1, x2};
    // Starting at -1 shows that a result of 0 was actually written by DISCPAR.
    float amount = -1.0f;
    const Codes codes{code, 0, 0, 0, 0, 0};
    core::DISCPAR(edges, p.data(), &amount, 1, codes.data());
    return amount;
}

TEST(Discpar, LognormalSharesOnOneAndBothSidesOfTheCentre) {
    const Params p = oneMode(100.0f, 1.0f, 2.0f);
    // With centre 1 and spread 2, the interval 1 to 2 is one geometric standard deviation, or
    // 34.13% of 100; the interval 0.5 to 2 covers one on each side, giving 68.27.
    EXPECT_NEAR(discparOne(2, p, 1.0f, 2.0f), 34.13f, 0.01f);
    EXPECT_NEAR(discparOne(2, p, 0.5f, 2.0f), 68.27f, 0.01f);
    // Order of the sizes does not matter, the share is never negative.
    EXPECT_NEAR(discparOne(2, p, 2.0f, 1.0f), 34.13f, 0.01f);
}

TEST(Discpar, NormalAndRosinRammler) {
    EXPECT_NEAR(discparOne(1, oneMode(1.0f, 5.0f, 1.0f), 5.0f, 6.0f), 0.34134f, 1e-4f);
    // Code 3 with 10 and 2 over 10 to 20 gives e^-1 − e^-4 = 0.36788 − 0.01832 = 0.34956.
    EXPECT_NEAR(discparOne(3, oneMode(1.0f, 10.0f, 2.0f), 10.0f, 20.0f), 0.34956f, 1e-5f);
}

TEST(Discpar, ZeroEdgeIsRaisedInPlaceAndTakesTheWholeLowerTail) {
    float edges[2] = {0.0f, 1.0f};
    float amount = 0.0f;
    const Params p = oneMode(10.0f, 1.0f, 2.0f);
    const Codes codes{2, 0, 0, 0, 0, 0};
    core::DISCPAR(edges, p.data(), &amount, 1, codes.data());
    EXPECT_EQ(edges[0], 1e-30f);
    // Below the centre 1 lies half of the lognormal, so a total of 10 gives 5.
    EXPECT_FLOAT_EQ(amount, 5.0f);
}

TEST(Discpar, TailsBeyondTheCutOffAreExact) {
    const Params p = oneMode(7.0f, 20.0f, 1.0f);
    // Both sizes beyond sqrt(174) standard deviations on one side: nothing.
    EXPECT_EQ(discparOne(1, p, 34.0f, 40.0f), 0.0f);
    // On either side: exactly the total.
    EXPECT_EQ(discparOne(1, p, 6.0f, 34.0f), 7.0f);
}

TEST(Discpar, ModesAddUpAndOtherCodesAddNothing) {
    Params p{};
    for (int m = 0; m < 6; ++m) {
        p[6 * m + 0] = 1.0f;
        p[6 * m + 1] = 1.0f;
        p[6 * m + 2] = 2.0f;
    }
    float edges[3] = {0.5f, 1.0f, 2.0f};
    float amounts[2] = {-1.0f, -1.0f};
    const Codes none{0, 0, 0, 0, 0, 0};
    // With every code 0, no slot contributes, even though all six hold parameters.
    core::DISCPAR(edges, p.data(), amounts, 2, none.data());
    EXPECT_EQ(amounts[0], 0.0f);
    EXPECT_EQ(amounts[1], 0.0f);

    const Codes mixed{2, 4, 2, 999, -1, 1002};
    // Only slots 1 and 3 (code 2) count; each interval is one geometric SD, so each gets
    // 2·0.34134. Codes 4, 999, -1 and 1002 add nothing.
    core::DISCPAR(edges, p.data(), amounts, 2, mixed.data());
    EXPECT_NEAR(amounts[0], 2 * 0.34134f, 1e-4f);
    EXPECT_NEAR(amounts[1], 2 * 0.34134f, 1e-4f);
}

TEST(Discpar, NoIntervalsTouchesOnlyTheUpperEdge) {
    float edges[2] = {0.0f, 0.0f};
    float amount = 42.0f;
    const Params p = oneMode(1.0f, 1.0f, 2.0f);
    const Codes codes{2, 0, 0, 0, 0, 0};
    // With zero intervals, edges[0] is still raised from 0 to 1e-30, while edges[1] and the amount
    // stay as they were.
    core::DISCPAR(edges, p.data(), &amount, 0, codes.data());
    EXPECT_EQ(edges[0], 1e-30f);
    EXPECT_EQ(edges[1], 0.0f);
    EXPECT_EQ(amount, 42.0f);
}

// Parameters outside a function's domain, typed by the user or read from a
// file, make the mode add nothing rather than NaN or infinity.
TEST(Discpar, OutOfDomainModesAddNothing) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::int32_t code;
        float total, mean, spread;
    };
    // The cases cover a normal spread of zero or below, a lognormal spread of 1 or below, a mean
    // of zero or below, and an infinite or NaN total or spread.
    const Case cases[] = {
        {1, 1.0f, 5.0f, 0.0f}, {1, 1.0f, 5.0f, -1.0f}, {1, nan, 5.0f, 1.0f},   {2, 1.0f, 1.0f, 1.0f},
        {2, 1.0f, 1.0f, 0.5f}, {2, 1.0f, 0.0f, 2.0f},  {2, 1.0f, -1.0f, 2.0f}, {2, inf, 1.0f, 2.0f},
        {2, 1.0f, 1.0f, nan},  {3, 1.0f, 0.0f, 2.0f},  {3, 1.0f, 10.0f, 0.0f}, {3, 1.0f, -10.0f, 2.0f},
    };
    for (const Case& c : cases) {
        // Labels each failure with the case that caused it.
        SCOPED_TRACE(testing::Message() << c.code << ": " << c.total << ", " << c.mean << ", " << c.spread);
        EXPECT_EQ(discparOne(c.code, oneMode(c.total, c.mean, c.spread), 0.5f, 2.0f), 0.0f);
    }
}

TEST(Distributions, Densities) {
    // At x = 1 the log-axis density is 1/(√(2π)·ln 2) = 0.39894/0.69315 = 0.57555; the linear form
    // here is that divided by ln 10, 0.24996.
    EXPECT_NEAR(core::LNDF(1, 1, 2, 1, "LOG"), 0.57555f, 1e-5f);
    EXPECT_NEAR(core::LNDF(1, 1, 2, 1, "LIN"), 0.24996f, 1e-5f);
    EXPECT_EQ(core::LNDF(1, 1, 1.0000005f, 1, "LOG"), 0.0f);
    EXPECT_EQ(core::LNDF(1, 1, 2, 1e-21f, "LOG"), 0.0f);
    EXPECT_EQ(core::LNDF(1, 1e-21f, 2, 1, "LOG"), 0.0f);
    // ln 2000/ln 2 = 10.97 standard deviations out, the result is the floor 1e-30 rather than 0.
    EXPECT_EQ(core::LNDF(1, 1, 2, 2000.0f, "LOG"), 1e-30f);  // z = 10.97

    // On the log axis the density at the mean is multiplied by x: 0.398942·5 = 1.99471.
    EXPECT_NEAR(core::NORM4(1, 5, 1, 5, "LOG"), 1.99471f, 1e-5f);
    EXPECT_NEAR(core::NORM4(1, 5, 1, 5, "LIN"), 0.17326f, 1e-5f);
    EXPECT_EQ(core::NORM4(1, 5, 1, 15, "LOG"), 1e-30f);
    EXPECT_EQ(core::NORM4(1, 5, 0, 5, "LOG"), 0.0f);

    // At x = 10 with spread 2, 2·1·e^-1 = 0.73576; at x = 40, u = (40/10)² = 16 and the result
    // falls to the floor.
    EXPECT_NEAR(core::RSRM4(1, 10, 2, 10, "LOG"), 0.73576f, 1e-5f);
    EXPECT_EQ(core::RSRM4(1, 10, 2, 40, "LOG"), 1e-30f);  // u = 16
    EXPECT_EQ(core::RSRM4(1, 0, 2, 10, "LOG"), 0.0f);
    // Only the first three characters of the axis text count.
    EXPECT_EQ(core::RSRM4(1, 10, 2, 10, "LINEAR"), core::RSRM4(1, 10, 2, 10, "LIN"));
    // Lowercase "lin" gives the log result, so the comparison is case-sensitive.
    EXPECT_EQ(core::RSRM4(1, 10, 2, 10, "lin"), core::RSRM4(1, 10, 2, 10, "LOG"));
}

TEST(Distributions, SmallFunctions) {
    EXPECT_NEAR(core::P4(1.0f), 0.15866f, 1e-5f);
    EXPECT_NEAR(core::P4(0.0f), 0.5f, 1e-6f);  // the polynomial, no shortcut
    EXPECT_NEAR(core::Z4(0.0f), 0.398942f, 1e-6f);
    // Z4(0) is 1/√(2π); beyond √174 it returns exactly 0.
    EXPECT_EQ(core::Z4(std::sqrt(174.0f) + 0.01f), 0.0f);
    EXPECT_NEAR(core::TNORM(2, 1, 2, 1, 2), 0.34134f, 1e-4f);
    EXPECT_NEAR(core::TNORM(0, 5, 1, 4, 6), 0.68269f, 1e-4f);
    EXPECT_NEAR(core::APPROX4("LNDF", 0.0, 1.0 / std::log(2.0), 0.5f, 2.0f), 0.6827f, 1e-4f);
    EXPECT_NEAR(core::APPROX4("NORM", 5.0, 1.0, 5.0f, 6.0f), 0.34134f, 1e-4f);
    EXPECT_NEAR(core::EXACT4(10, 20, 10, 2), 0.34956f, 1e-5f);
    // Swapped arguments give the EXACT4 share, e^-1 − e^-4, with its sign reversed.
    EXPECT_NEAR(core::TRSRM(20, 10, 10, 2), -0.34956f, 1e-5f);
    EXPECT_FLOAT_EQ(core::BEXP(80.0f), std::exp(80.0f));
    // BEXP matches exp up to 80; at 80.5 it returns the cap 1e30.
    EXPECT_EQ(core::BEXP(80.5f), 1e30f);
}

}  // namespace
