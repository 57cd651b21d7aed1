// Start values from the data (segments, moments, the Rosin-Rammler line)
// and the least-squares curves behind them.
#include "engine/estimates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/model_functions.h"
#include "engine/objective.h"
#include "engine/options.h"
#include "engine/stepit.h"

namespace {

using textio::kFalse;
using textio::kTrue;
using textio::logical;

// A data set of N intervals with 1-based views for the routines.
struct DataSet {
    std::vector<double> edges, mids, data;
    std::vector<logical> include;
    int n() const { return static_cast<int>(data.size()); }

    explicit DataSet(std::vector<double> e) : edges(std::move(e)) {
        const std::size_t n = edges.size() - 1;
        mids.resize(n);
        for (std::size_t i = 0; i < n; ++i) mids[i] = std::sqrt(edges[i] * edges[i + 1]);
        data.assign(n, 0.0);
        include.assign(n, kTrue);
    }
};

class LumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::USERFLAG();
        for (int k = 1; k <= 18; ++k) engine::STEPIT_CONTROL.X(k) = -7.0;
    }
    // Runs LUMP on the set for the given mode types and split sizes.
    void lump(const DataSet& s, std::vector<std::int32_t> types, std::vector<double> splits) {
        engine::FIT_MODEL.FIRST = 1;
        engine::FIT_MODEL.LAST = s.n();
        engine::FIT_MODEL.NM = static_cast<std::int32_t>(types.size());
        for (int m = 1; m <= 6; ++m)
            engine::FIT_MODEL.TYPES(m) = m <= static_cast<int>(types.size()) ? types[m - 1] : 0;
        splits.resize(6, 1e30);
        engine::LUMP(s.edges.data(), s.mids.data(), s.data.data(), splits.data(), s.include.data());
    }
    static double X(int k) { return engine::STEPIT_CONTROL.X(k); }
};

TEST_F(LumpTest, LeavesTheStartValuesAloneWithoutEstimates) {
    DataSet s({1, 2, 4, 8});
    s.data = {1, 5, 1};
    engine::ENGINE_OPTIONS.AUTO_ESTIMATE = kFalse;
    lump(s, {engine::LOGNORMAL}, {});
    for (int k = 1; k <= 18; ++k) EXPECT_EQ(X(k), -7.0) << k;
}

TEST_F(LumpTest, MomentsWeighNormalModesPerUnitSizeAndLognormalModesByAmount) {
    // Two intervals of equal amount but different widths (1 and 2).
    DataSet s({1, 2, 4});
    s.mids = {1.5, 3.0};
    s.data = {1, 1};
    lump(s, {engine::NORMAL}, {});
    // w = (1, 1/2): mean = (1.5 + 1.5) / 1.5 = 2; spread sqrt((0.25 + 0.5) / 1.5).
    EXPECT_DOUBLE_EQ(X(3), 2.0);
    EXPECT_DOUBLE_EQ(X(1), 2.0);
    EXPECT_DOUBLE_EQ(X(2), std::sqrt(0.75 / 1.5));

    lump(s, {engine::LOGNORMAL}, {});
    EXPECT_DOUBLE_EQ(X(3), 2.0);
    EXPECT_NEAR(X(1), std::sqrt(4.5), 1e-14);
    EXPECT_NEAR(X(2), std::exp(std::log(2.0) / 2.0), 1e-14);
}

TEST_F(LumpTest, AZeroMidSizeGivesFiniteLognormalStartValues) {
    // A caller's first edge of 0 makes the first mid size 0.
    DataSet s({1e-30, 2, 4, 8});
    s.mids[0] = 0.0;
    s.data = {1, 5, 1};
    lump(s, {engine::LOGNORMAL}, {});
    EXPECT_EQ(X(3), 7.0);
    EXPECT_TRUE(std::isfinite(X(1)) && X(1) > 0.0) << X(1);
    EXPECT_TRUE(std::isfinite(X(2)) && X(2) > 1.0) << X(2);
}

TEST_F(LumpTest, EmptySegmentsGiveNeutralStartValues) {
    DataSet s({1, 2, 4, 8});
    s.data = {3, 5, 2};
    s.include = {kFalse, kFalse, kFalse};
    lump(s, {engine::LOGNORMAL, engine::NORMAL}, {3.0});
    EXPECT_EQ(X(3), 0.0);  // lognormal: total 0, mean 1, spread 1
    EXPECT_EQ(X(1), 1.0);
    EXPECT_EQ(X(2), 1.0);
    EXPECT_EQ(X(6), 0.0);  // normal: 0, 0, 0
    EXPECT_EQ(X(4), 0.0);
    EXPECT_EQ(X(5), 0.0);
}

TEST_F(LumpTest, AnIntervalHoldingTheSplitBelongsToBothSegments) {
    DataSet s({1, 2, 4, 8, 16});
    s.data = {1, 10, 100, 1000};
    // The split equals the upper edge of interval 2.
    lump(s, {engine::LOGNORMAL, engine::LOGNORMAL}, {4.0});
    EXPECT_EQ(X(3), 11.0);
    EXPECT_EQ(X(6), 1110.0);
    // Just above it, interval 3 is the shared one.
    lump(s, {engine::LOGNORMAL, engine::LOGNORMAL}, {4.5});
    EXPECT_EQ(X(3), 111.0);
    EXPECT_EQ(X(6), 1100.0);
}

TEST_F(LumpTest, SplitsBeyondTheSetKeepTheModesInside) {
    DataSet s({1, 2, 4, 8});
    s.data = {1, 10, 100};
    // Both splits above the last edge: modes 1 and 2 find no bound and keep
    // their start values; mode 3 starts at the last interval, not at 0.
    lump(s, {engine::LOGNORMAL, engine::LOGNORMAL, engine::LOGNORMAL}, {50.0, 60.0});
    EXPECT_EQ(X(3), 0.0);
    EXPECT_EQ(X(1), -7.0);
    EXPECT_EQ(X(6), 0.0);
    EXPECT_EQ(X(9), 100.0);
    EXPECT_NEAR(X(7), std::sqrt(32.0), 1e-12);
}

// The Rosin-Rammler undersize fraction.
double rrUndersize(double x, double a, double b) { return 1.0 - std::exp(-std::pow(x / a, b)); }

TEST_F(LumpTest, ExactRosinRammlerCumulativeGivesBackScaleAndShape) {
    const double a = 12.0, b = 1.7;
    std::vector<double> edges;
    for (int i = 0; i <= 30; ++i) edges.push_back(2.0 * std::pow(1.1, i));
    DataSet s(edges);
    // Interval i holds the mass between the lower edges of intervals i-1
    // and i, so the running sum reaches F(E(i)) at each lower edge. The last
    // interval holds the rest and is excluded: it still counts in the total
    // (1) but gives no point, which keeps every fraction inside the clamp.
    double previous = 0.0;
    for (int i = 0; i < s.n(); ++i) {
        const double f = rrUndersize(edges[i], a, b);
        s.data[i] = f - previous;
        previous = f;
    }
    s.data.back() = 1.0 - rrUndersize(edges[s.n() - 2], a, b);
    s.include.back() = kFalse;

    lump(s, {engine::ROSIN_RAMMLER}, {});
    EXPECT_NEAR(X(3), 1.0, 1e-12);
    EXPECT_NEAR(X(2), b, 1e-6);
    EXPECT_NEAR(X(1), a, 1e-5 * a);
}

TEST_F(LumpTest, RosinRammlerWithoutALineStartsAtTheSegmentMiddle) {
    DataSet s({1, 2, 4, 8});
    s.data = {3, 5, 2};
    s.include = {kFalse, kTrue, kFalse};  // one point: no line
    lump(s, {engine::ROSIN_RAMMLER}, {});
    EXPECT_EQ(X(3), 10.0);
    EXPECT_DOUBLE_EQ(X(1), std::sqrt(8.0));
    EXPECT_EQ(X(2), 2.0);
}

// --- MULTFIT3 ---------------------------------------------------------------

struct CurveCase {
    std::int32_t code;
    double (*f)(double);
    double intercept, slope, second;
};

std::ostream& operator<<(std::ostream& os, const CurveCase& c) { return os << "code " << c.code; }

class Multfit3Curves : public ::testing::TestWithParam<CurveCase> {};

TEST_P(Multfit3Curves, ExactDataGiveTheCoefficients) {
    const CurveCase& c = GetParam();
    std::vector<double> x, y;
    for (int k = 1; k <= 12; ++k) {
        x.push_back(0.5 * k);
        y.push_back(c.f(0.5 * k));
    }
    std::int32_t n = 12;
    double a = 0, b = 0, b2 = 0, dev = 1;
    double coef[10] = {};
    engine::MULTFIT3(n, x.data(), y.data(), a, b, b2, dev, c.code, coef);
    EXPECT_EQ(n, 12);
    EXPECT_NEAR(a, c.intercept, 1e-6 * std::abs(c.intercept) + 1e-6);
    EXPECT_NEAR(b, c.slope, 1e-6 * std::abs(c.slope));
    EXPECT_NEAR(b2, c.second, 1e-6);
    EXPECT_NEAR(dev, 0.0, 1e-7);
    // Rounded to single precision, while the coefficient array is not.
    EXPECT_EQ(b, double(float(b)));
    EXPECT_NEAR(coef[0], c.slope, 1e-9 * std::abs(c.slope));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, Multfit3Curves,
    ::testing::Values(
        CurveCase{engine::LOGNORMAL, [](double x) { return 1.5 - 2.0 * x + 0.25 * x * x; }, 1.5, -2.0, 0.25},
        CurveCase{engine::ROSIN_RAMMLER, [](double x) { return 3.0 + 0.5 * x; }, 3.0, 0.5, 0.0},
        CurveCase{engine::LINEAR, [](double x) { return -1.0 + 2.0 * x; }, -1.0, 2.0, 0.0},
        CurveCase{engine::LOGARITHMIC, [](double x) { return 2.0 + 3.0 * std::log(x); }, 2.0, 3.0, 0.0},
        CurveCase{engine::POWER, [](double x) { return 2.0 * std::pow(x, 1.5); }, 2.0, 1.5, 0.0},
        CurveCase{engine::EXPONENTIAL, [](double x) { return 4.0 * std::exp(-0.3 * x); }, 4.0, -0.3, 0.0}),
    [](const auto& info) { return "code" + std::to_string(info.param.code); });

TEST(Multfit3, FitsAtMost99PointsAndWritesTheCountBack) {
    std::vector<double> x, y;
    for (int k = 1; k <= 150; ++k) {
        x.push_back(k);
        y.push_back(k <= 99 ? 1.0 + 2.0 * k : -1e6);  // points past 99 would spoil the line
    }
    std::int32_t n = 150;
    double a, b, b2, dev, coef[10];
    engine::MULTFIT3(n, x.data(), y.data(), a, b, b2, dev, engine::ROSIN_RAMMLER, coef);
    EXPECT_EQ(n, 99);
    EXPECT_FLOAT_EQ(a, 1.0);
    EXPECT_FLOAT_EQ(b, 2.0);
}

TEST(Multfit3, PowerCurveDropsPointsAtZero) {
    // y = 2 x^3; the points with x = 0 and with y = 0 cannot enter ln x or
    // ln y and are dropped instead of spoiling the fit.
    std::vector<double> x{0.0, 1.0, 2.0, 3.0, 4.0, 5.0};
    std::vector<double> y{7.0, 2.0, 16.0, 0.0, 128.0, 250.0};
    std::int32_t n = 6;
    double a, b, b2, dev, coef[10];
    engine::MULTFIT3(n, x.data(), y.data(), a, b, b2, dev, engine::POWER, coef);
    EXPECT_NEAR(a, 2.0, 1e-6);
    EXPECT_NEAR(b, 3.0, 1e-6);
    EXPECT_NEAR(dev, 0.0, 1e-7);
}

}  // namespace
