// Distribution model functions: shares of the three distribution functions,
// the standard normal tail, the model amount of a mode table, and the
// single-precision incomplete gamma function.
#include "engine/model_functions.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "engine/constants.h"

namespace {

using engine::ANALDATA;
using engine::LOGNORMAL;
using engine::NORM;
using engine::NORMAL;
using engine::ROSIN_RAMMLER;
using engine::RSRM;
using engine::SNORM;

// Each expected value is the double that a single-precision literal becomes when widened; for
// example 0.01f gives 0.009999999776482582. The check is exact equality, so a constant written as
// the double literal 0.01 would fail.
TEST(EngineConstants, AreSinglePrecisionLiteralsWidened) {
    EXPECT_EQ(engine::kTiny, 1.0000000031710769e-30);
    EXPECT_EQ(engine::kHuge, 1.0000000150474662e30);
    EXPECT_EQ(engine::kBestCriterionStart, 1.0000000200408773e20);
    EXPECT_EQ(engine::kOutsideBox, 9.999999680285692e37);
    EXPECT_EQ(engine::kStepFactor, 0.009999999776482582);
    EXPECT_EQ(engine::kAcceptTolerance, 0.20000000298023224);
    EXPECT_EQ(engine::kPlaceholderSpread, 1.0010000467300415);
    EXPECT_EQ(engine::kHostPlaceholderSpread, 1.000100016593933);
    EXPECT_EQ(engine::kDistinctModeFraction, 0.10000000149011612);
    EXPECT_EQ(engine::kStepDown2, 0.029999999329447746);
    EXPECT_EQ(engine::kStepDown3, 0.02500000037252903);
    EXPECT_EQ(engine::kStepDown5, 0.03500000014901161);
}

// The loop checks 65 points from 0 to 8; the step 0.125 is exact in binary, so x reaches exactly
// 8. The bound is absolute, so near x = 8, where the tail is about 6e-16, the check is loose in
// relative terms.
TEST(NormalTail, FollowsTheComplementaryErrorFunctionToTheApproximationsAccuracy) {
    for (double x = 0.0; x <= 8.0; x += 0.125) {
        const double exact = 0.5 * std::erfc(x / std::sqrt(2.0));
        EXPECT_NEAR(engine::P(x), exact, 1e-7) << "x = " << x;
    }
}

// The cut-off applies to |x|: -12 gives zero too, since 12 squared is 144 and 144 > 140. The
// nextafter calls step one double below and one double above the root of 140.
TEST(NormalDensity, IsExactlyZeroBeyondRootOf140) {
    const double edge = std::sqrt(140.0);
    EXPECT_GT(engine::Z(std::nextafter(edge, 0.0)), 0.0);
    EXPECT_EQ(engine::Z(std::nextafter(edge, 100.0)), 0.0);
    EXPECT_EQ(engine::Z(-12.0), 0.0);
    EXPECT_NEAR(engine::Z(0.0), 1.0 / std::sqrt(2.0 * M_PI), 1e-8);
}

// One share case: function code, mean, spread as the function takes them,
// the two sizes and the expected share.
struct ShareCase {
    const char* what;
    // The flag picks which function the test calls. The function code passed to it decides the
    // distribution.
    bool logarithmic;  // SNORM (true) or NORM (false)
    std::int32_t code;
    double mean, spread, x1, x2;
    double expected;
    double tolerance;  // 0: exactly
};

// Without this, gtest would print the case as raw bytes; this prints only its label.
void PrintTo(const ShareCase& c, std::ostream* os) { *os << c.what; }

// gtest test names may hold only letters, digits and underscores, so every other character becomes
// '_'. For example, "beyond sqrt(140) above" gives "beyond_sqrt_140__above". The labels must stay
// distinct after this mapping. The cast to unsigned char keeps isalnum defined for negative chars.
std::string shareCaseName(const ::testing::TestParamInfo<ShareCase>& info) {
    std::string name;
    for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

class ShareTest : public ::testing::TestWithParam<ShareCase> {};

// The share is computed with the sizes in both orders, and the two results must match exactly.
// Rosin-Rammler below behaves differently: reversed sizes give the negated share.
TEST_P(ShareTest, Share) {
    const ShareCase& c = GetParam();
    const double share =
        c.logarithmic ? SNORM(c.code, c.mean, c.spread, c.x1, c.x2) : NORM(c.code, c.mean, c.spread, c.x1, c.x2);
    const double swapped =
        c.logarithmic ? SNORM(c.code, c.mean, c.spread, c.x2, c.x1) : NORM(c.code, c.mean, c.spread, c.x2, c.x1);
    if (c.tolerance == 0.0)
        EXPECT_EQ(share, c.expected) << c.what;
    else
        EXPECT_NEAR(share, c.expected, c.tolerance) << c.what;
    EXPECT_EQ(share, swapped) << c.what << ": the order of the sizes does not matter";
}

// kQ1 is about 0.1587, so 0.5 - kQ1 is about 0.3413 and 1 - 2 kQ1 about 0.6827, the expected
// shares of the cases below.
const double kQ1 = 0.5 * std::erfc(1.0 / std::sqrt(2.0));  // Q(1)

// NORM takes the lognormal mean and spread as they are, SNORM their logarithms. For [1, 2] with
// spread 2, ln 2 / ln 2 gives one deviation, hence 0.3413447. Code 7 on [0.5, 2] spans minus to
// plus one deviation, hence 0.6826895. For 1e-5 to 1e5 with spread 2, ln(1e5) / ln 2 is about
// 16.6, beyond the root of 140 on both sides, so the share is exactly 1.
INSTANTIATE_TEST_SUITE_P(
    Shares, ShareTest,
    ::testing::Values(ShareCase{"equal sizes", false, NORMAL, 5.0, 1.0, 6.0, 6.0, 0.0, 0.0},
                      ShareCase{"equal sizes, lognormal", true, LOGNORMAL, 0.0, 0.7, 3.0, 3.0, 0.0, 0.0},
                      ShareCase{"mean to one deviation above", false, NORMAL, 5.0, 2.0, 5.0, 7.0, 0.5 - kQ1, 2e-7},
                      ShareCase{"one deviation either side", true, NORMAL, 0.0, 1.0, -1.0, 1.0, 1.0 - 2 * kQ1, 4e-7},
                      ShareCase{"beyond sqrt(140) on both sides", false, NORMAL, 0.0, 1.0, -12.0, 12.0, 1.0, 0.0},
                      ShareCase{"beyond sqrt(140) above", false, NORMAL, 0.0, 1.0, 12.0, 50.0, 0.0, 0.0},
                      ShareCase{"beyond sqrt(140) below", true, NORMAL, 0.0, 1.0, -50.0, -12.0, 0.0, 0.0},
                      ShareCase{"lognormal beyond sqrt(140) both sides", false, LOGNORMAL, 1.0, 2.0, 1e-5, 1e5, 1.0,
                                0.0},
                      ShareCase{"lognormal [1, 2], GSD 2", false, LOGNORMAL, 1.0, 2.0, 1.0, 2.0, 0.3413447, 2e-7},
                      ShareCase{"any code but 1 is lognormal", false, 7, 1.0, 2.0, 0.5, 2.0, 0.6826895, 4e-7}),
    shareCaseName);

// Bit equality is required for these sizes. NORM's own conversion of mean and spread to logarithms
// must therefore give the same doubles that std::log gives here.
TEST(Share, LinearAndLogarithmicLognormalFormsAgreeExactly) {
    const double sizes[][2] = {{0.3, 0.5}, {0.9, 4.0}, {1.0, 1.7}, {20.0, 21.0}};
    for (const auto& s : sizes) {
        EXPECT_EQ(NORM(LOGNORMAL, 1.3, 1.8, s[0], s[1]), SNORM(LOGNORMAL, std::log(1.3), std::log(1.8), s[0], s[1]));
    }
}

// RSRM(10, 20, 10, 2) is exp(-(10/10)^2) - exp(-(20/10)^2), which is 0.36788 - 0.01832 = 0.34956.
// EXPECT_DOUBLE_EQ allows four units in the last place. The undersize check below is exact because
// the lower term is exp(-0) = 1.
TEST(RosinRammler, ShareAndUndersizeFraction) {
    EXPECT_NEAR(RSRM(10.0, 20.0, 10.0, 2.0), 0.34956, 1e-5);
    EXPECT_DOUBLE_EQ(RSRM(10.0, 20.0, 10.0, 2.0), std::exp(-1.0) - std::exp(-4.0));
    // From size 0 the share is the undersize fraction.
    EXPECT_EQ(RSRM(0.0, 7.0, 10.0, 2.0), 1.0 - std::exp(-std::pow(0.7, 2.0)));
    // Reversed sizes give the negative share.
    EXPECT_EQ(RSRM(20.0, 10.0, 10.0, 2.0), -RSRM(10.0, 20.0, 10.0, 2.0));
}

// A mode table: 4 rows per mode, mode 1 first.
struct ModeTable {
    // The array holds six modes of four rows each: total, mean, spread and criterion.
    double params[24] = {};
    std::int32_t codes[6] = {};
    // The mode number m is 1-based, from 1 to 6.
    void set(int m, std::int32_t code, double total, double mean, double spread) {
        codes[m - 1] = code;
        params[4 * (m - 1)] = total;
        params[4 * (m - 1) + 1] = mean;
        params[4 * (m - 1) + 2] = spread;
        params[4 * (m - 1) + 3] = 99.0;  // criterion row, not read
    }
};

// [1, 2] reaches one geometric deviation above the median, giving 34.13 % of the total 100. [0.5,
// 2] spans one deviation either side, giving 68.27 %.
TEST(ModelAmount, LognormalTotal100) {
    ModeTable t;
    t.set(1, LOGNORMAL, 100.0, 1.0, 2.0);
    EXPECT_NEAR(ANALDATA(1.0, 2.0, t.params, t.codes), 34.13, 0.005);
    EXPECT_NEAR(ANALDATA(0.5, 2.0, t.params, t.codes), 68.27, 0.005);
}

// With every code zero, the amount is exactly 0.
TEST(ModelAmount, SumsEveryModeWithACodeAndNothingElse) {
    ModeTable t;
    EXPECT_EQ(ANALDATA(0.1, 100.0, t.params, t.codes), 0.0);

    t.set(1, NORMAL, 10.0, 5.0, 1.0);
    t.set(2, 0, 1e6, 5.0, 1.0);  // no mode: ignored whatever it holds
    t.set(3, ROSIN_RAMMLER, 20.0, 10.0, 2.0);
    t.set(4, 1002, 1e6, 5.0, 2.0);  // held back: not a fitted code
    t.set(6, LOGNORMAL, 30.0, 8.0, 1.5);
    const double x1 = 4.0, x2 = 12.0;
    // The expected value is built in mode order from 0.0, with the same grouping. Exact equality
    // therefore requires ANALDATA to add modes 1, 3 and 6 in that order. Modes 2, 4 and 5 must
    // contribute nothing.
    const double expected = ((0.0 + 10.0 * NORM(NORMAL, 5.0, 1.0, x1, x2)) + 20.0 * RSRM(x1, x2, 10.0, 2.0)) +
                            30.0 * NORM(LOGNORMAL, 8.0, 1.5, x1, x2);
    EXPECT_EQ(ANALDATA(x1, x2, t.params, t.codes), expected);
}

// Each bound is relative (2e-6) plus an absolute 1e-7, so the small values of exp(-15) are still
// checked meaningfully.
TEST(IncompleteGamma, MatchesClosedFormsInSinglePrecision) {
    // Q(1, x) = exp(-x) by the series (x < 2) and by the continued fraction.
    for (float x : {0.1f, 0.5f, 1.5f, 2.5f, 6.0f, 15.0f})
        EXPECT_NEAR(engine::GAMMQ(1.0f, x), std::exp(-x), 2e-6f * std::exp(-x) + 1e-7f) << x;
    // Q(3, x) = exp(-x) (1 + x + x^2/2).
    for (float x : {1.0f, 4.0f}) {
        // The closed form is evaluated in double from the float argument.
        const double q = std::exp(-x) * (1.0 + x + x * x / 2.0);
        EXPECT_NEAR(engine::GAMMQ(3.0f, x), q, 2e-6 * q) << x;
    }
    // Q(a, 0) must be exactly 1.
    EXPECT_EQ(engine::GAMMQ(2.0f, 0.0f), 1.0f);
    // GAMMLN(5) is ln(4!) = ln 24; GAMMLN(0.5) is ln of the root of pi.
    EXPECT_NEAR(engine::GAMMLN(5.0f), std::log(24.0f), 1e-6f);
    EXPECT_NEAR(engine::GAMMLN(0.5f), std::log(std::sqrt(M_PI)), 1e-6f);
}

// A negative x and a non-positive a are rejected. With a = 1e6, an x within 10 of a makes the
// series or the continued fraction use up its iteration limit. Both 1e6f ± 10 are exact floats.
TEST(IncompleteGamma, InvalidArgumentsGiveNotANumberAndAMessageInsteadOfAPause) {
    struct Case {
        float a, x;
        const char* message;
    };
    const Case cases[] = {
        {1.0f, -1.0f, "GAMMQ"},
        {0.0f, 1.0f, "GAMMQ"},
        {-2.0f, 1.0f, "GAMMQ"},
        {1e6f, 1e6f - 10.0f, "A too large, ITMAX too small"},  // series runs out
        {1e6f, 1e6f + 10.0f, "A too large, ITMAX too small"},  // fraction runs out
    };
    // Standard error is captured around each single call, so every message is matched to its own
    // case. The message may appear anywhere in the captured text.
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        const float q = engine::GAMMQ(c.a, c.x);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(std::isnan(q)) << c.a << " " << c.x;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

}  // namespace
