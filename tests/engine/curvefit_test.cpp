// Curve fit of one data set: the parameter boxes, frozen parameters, the
// caller's start values, and fits that recover known modes.
#include "engine/curvefit.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/constants.h"
#include "engine/model_functions.h"
#include "engine/objective.h"
#include "engine/options.h"
#include "engine/stepit.h"
#include "textio/array.h"

namespace {

using textio::kFalse;
using textio::kTrue;
using textio::logical;

// Written as a float literal widened to double so that exact EXPECT_EQ comparisons agree with
// bounds the engine holds at float precision; it serves as the open lower bound of every
// parameter.
constexpr double kFloor = double(1e-30f);
// The open upper bound of parameters and the value of a split size that sets no split;
// float-rounded for the same exact comparisons as kFloor.
constexpr double kNoBound = double(1e30f);

// --- FITINIT -----------------------------------------------------------------

struct BoxCase {
    // Test name, printed by operator<< and turned into the parameter name below.
    const char* what;
    // Function code of mode 2, the only mode given a non-zero type.
    std::int32_t type;
    // Start values of variables 4, 5 and 6; the test expects mean and total to come back unmoved.
    double mean, spread, total;
    double spreadLo, spreadHi;  // the caller's bounds of the spread
    // The spread after FITINIT has moved it into its box: 1.0 rises to the lognormal floor 1.05f
    // and 7.5 falls to 6.0.
    double expSpread;
    double expSpreadLo, expSpreadHi;
    // Mean box, derived from the spread after it is moved: lognormal 100 / 2^8 = 0.390625 to 100 *
    // 2^8 = 25600, Rosin-Rammler 10 / 100 to 10 * 100, normal kFloor to 5 + 8 * spread (13 for
    // spread 1, 325 for spread 40).
    double expMeanLo, expMeanHi;
    // Total box, kFloor to six times the start total: 1000 gives 6000 and 2 gives 12.
    double expTotalLo, expTotalHi;
};

std::ostream& operator<<(std::ostream& os, const BoxCase& c) { return os << c.what; }

class FitinitBoxes : public ::testing::TestWithParam<BoxCase> {};

// The caller's spread bounds narrow the function's box (an upper bound of 3 replaces 6), and the
// spread is placed inside before the mean box is worked out from it.
TEST_P(FitinitBoxes, SpreadMovedIntoItsBoxAndMeanAndTotalBoxed) {
    const BoxCase& c = GetParam();
    auto& s = engine::STEPIT_CONTROL;
    // With every type zeroed except mode 2, any slot still unmasked afterwards could only come
    // from mode 2; mode m owns variables 3m-2 (mean), 3m-1 (spread) and 3m (total).
    for (int m = 1; m <= 6; ++m) engine::FIT_MODEL.TYPES(m) = 0;
    engine::FIT_MODEL.TYPES(2) = c.type;  // mode 2: variables 4 mean, 5 spread, 6 total
    s.X(4) = c.mean;
    s.X(5) = c.spread;
    s.X(6) = c.total;
    s.XMIN(4) = kFloor, s.XMAX(4) = kNoBound;
    s.XMIN(5) = c.spreadLo, s.XMAX(5) = c.spreadHi;
    s.XMIN(6) = kFloor, s.XMAX(6) = kNoBound;
    // Reads the types from FIT_MODEL and the start values and bounds from STEPIT_CONTROL, and
    // writes boxes, masks and step sizes back into STEPIT_CONTROL.
    engine::FITINIT();

    EXPECT_EQ(s.X(5), c.expSpread);
    EXPECT_EQ(s.XMIN(5), c.expSpreadLo);
    EXPECT_EQ(s.XMAX(5), c.expSpreadHi);
    EXPECT_EQ(s.XMIN(4), c.expMeanLo);
    EXPECT_EQ(s.XMAX(4), c.expMeanHi);
    EXPECT_EQ(s.XMIN(6), c.expTotalLo);
    EXPECT_EQ(s.XMAX(6), c.expTotalHi);
    EXPECT_EQ(s.X(4), c.mean);  // mean and total are not moved
    EXPECT_EQ(s.X(6), c.total);
    // Every variable of the typed mode is left free, with no preset step and a minimum step of 1%
    // (the float 0.01f) of its start value; a start mean of 100 gives 1.0.
    for (int k = 4; k <= 6; ++k) {
        EXPECT_EQ(s.MASK(k), 0);
        EXPECT_EQ(s.DELTAX(k), 0.0);
        EXPECT_EQ(s.DELMIN(k), double(0.01f) * s.X(k));
    }
    for (int k : {1, 2, 3, 7, 18}) EXPECT_EQ(s.MASK(k), 1) << "type-0 slots are held";
}

// Float-rounded lower limits of the spread box, lognormal 1.05 and Rosin-Rammler 0.2, compared
// exactly like kFloor.
const double k105 = double(1.05f);
const double k02 = double(0.2f);

INSTANTIATE_TEST_SUITE_P(
    Ranges, FitinitBoxes,
    ::testing::Values(BoxCase{"lognormal 1.0", engine::LOGNORMAL, 100, 1.0, 1000, kFloor, kNoBound, k105, k105, 6.0,
                              100 / std::pow(k105, 8), 100 * std::pow(k105, 8), kFloor, 6000},
                      BoxCase{"lognormal 7.5", engine::LOGNORMAL, 100, 7.5, 1000, kFloor, kNoBound, 6.0, k105, 6.0,
                              100 / std::pow(6.0, 8), 100 * std::pow(6.0, 8), kFloor, 6000},
                      BoxCase{"lognormal 2", engine::LOGNORMAL, 100, 2.0, 1000, kFloor, kNoBound, 2.0, k105, 6.0,
                              0.390625, 25600, kFloor, 6000},
                      BoxCase{"lognormal, caller's upper 3", engine::LOGNORMAL, 100, 2.0, 1, kFloor, 3.0, 2.0, k105,
                              3.0, 0.390625, 25600, kFloor, 6},
                      BoxCase{"lognormal, caller's lower 10", engine::LOGNORMAL, 100, 2.0, 1, 10.0, kNoBound, 6.0, 10.0,
                              6.0, 100 / std::pow(6.0, 8), 100 * std::pow(6.0, 8), kFloor, 6},
                      BoxCase{"Rosin-Rammler 0.1", engine::ROSIN_RAMMLER, 10, 0.1, 2, kFloor, kNoBound, k02, k02, 20.0,
                              0.1, 1000, kFloor, 12},
                      BoxCase{"Rosin-Rammler 25", engine::ROSIN_RAMMLER, 10, 25, 2, kFloor, kNoBound, 20.0, k02, 20.0,
                              0.1, 1000, kFloor, 12},
                      BoxCase{"normal", engine::NORMAL, 5, 1.0, 3, kFloor, kNoBound, 1.0, kFloor, 6.0, kFloor, 13,
                              kFloor, 18},
                      BoxCase{"normal, wide", engine::NORMAL, 5, 40.0, 3, kFloor, kNoBound, 40.0, kFloor, 240, kFloor,
                              325, kFloor, 18}),
    [](const auto& info) {
        // Google Test parameter names may hold only letters, digits and underscores, so spaces,
        // commas, dashes and apostrophes become '_'.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// --- CURVEFIT ----------------------------------------------------------------

// A data set on log-spaced edges with 1-based views, and the caller's
// constraint arrays at their defaults (nothing frozen, open bounds).
struct Fixture {
    std::vector<double> edges, mids, data;
    std::vector<logical> include;
    // Output table: rows total, mean, spread and criterion, one column per mode slot, both indexed
    // from 1.
    textio::Array<double, textio::Bounds{1, 4}, textio::Bounds{1, 6}> P;
    // Freeze codes per parameter row and mode; as the tests show, only the value 1 holds a
    // parameter, at the matching entry of V.
    textio::Array<std::int32_t, textio::Bounds{1, 6}, textio::Bounds{1, 6}> F;
    textio::Array<double, textio::Bounds{1, 6}, textio::Bounds{1, 6}> V, L, U;
    // Every split left at kNoBound, so no split size is imposed.
    textio::Vec<double, 6> splits;
    textio::Vec<std::int32_t, 6> types;

    // Log-even edges lo * (hi / lo)^(i / n); for 0.1..100 with n = 60 each edge is 10^0.05 times
    // the one before, and each mid is the geometric mean of its two edges.
    Fixture(double lo, double hi, int n) {
        for (int i = 0; i <= n; ++i) edges.push_back(lo * std::pow(hi / lo, double(i) / n));
        for (int i = 0; i < n; ++i) mids.push_back(std::sqrt(edges[i] * edges[i + 1]));
        data.assign(n, 0.0);
        include.assign(n, kTrue);
        F.fill(0);
        V.fill(0.0);
        L.fill(kFloor);
        U.fill(kNoBound);
        splits.fill(kNoBound);
        types.fill(0);
        P.fill(0.0);
    }
    int n() const { return static_cast<int>(data.size()); }

    // Data = the exact amounts of the given modes (rows total, mean, spread).
    void makeData(const std::vector<std::int32_t>& codes, const std::vector<double>& rows) {
        textio::Array<double, textio::Bounds{1, 4}, textio::Bounds{1, 6}> table;
        textio::Vec<std::int32_t, 6> c;
        table.fill(0.0);
        c.fill(0);
        for (std::size_t m = 0; m < codes.size(); ++m) {
            c(int(m) + 1) = codes[m];
            for (int r = 1; r <= 3; ++r) table(r, int(m) + 1) = rows[3 * m + r - 1];
        }
        for (int i = 0; i < n(); ++i) data[i] = engine::ANALDATA(edges[i], edges[i + 1], table.data(), c.data());
    }

    // Passes the raw storage of the 1-based arrays; nm is the requested mode count, which the fit
    // may replace by its count of typed slots.
    void fit(std::int32_t nm) {
        engine::CURVEFIT(edges.data(), mids.data(), data.data(), n(), nm, splits.data(), types.data(), P.data(),
                         include.data(), F.data(), V.data(), L.data(), U.data());
    }
};

class CurvefitTest : public ::testing::Test {
protected:
    void SetUp() override { engine::USERFLAG(); }
};

TEST_F(CurvefitTest, RecoversOneLognormalModeFromTheData) {
    Fixture f(0.1, 100.0, 60);
    f.makeData({engine::LOGNORMAL}, {500.0, 2.0, 1.6});
    f.types(1) = engine::LOGNORMAL;
    f.P(4, 2) = 77.0;  // later modes are left alone
    f.fit(1);
    // Exact data fitted to within 0.01% on each parameter, with a criterion (row 4) below 1e-4.
    EXPECT_NEAR(f.P(1, 1), 500.0, 500.0 * 1e-4);
    EXPECT_NEAR(f.P(2, 1), 2.0, 2.0 * 1e-4);
    EXPECT_NEAR(f.P(3, 1), 1.6, 1.6 * 1e-4);
    EXPECT_LT(f.P(4, 1), 1e-4);
    // Slot 2 lies beyond nm = 1 and keeps the value written before the fit.
    EXPECT_EQ(f.P(4, 2), 77.0);
}

// Parameter rows (total, mean, spread) map to variables in a different order (total 3, mean 1,
// spread 2), so freezing row 1 shows up as MASK(3).
TEST_F(CurvefitTest, OnlyTheFreezeValueOneHoldsAParameter) {
    Fixture f(0.1, 100.0, 40);
    f.makeData({engine::LOGNORMAL}, {500.0, 2.0, 1.6});
    f.types(1) = engine::LOGNORMAL;
    // The held value is returned as given even though it is below the function's lower bound
    // kFloor.
    f.F(1, 1) = 1;  // total held, at a value outside its function's box
    f.V(1, 1) = -3.0;
    f.F(2, 1) = -1;  // a logical TRUE is not a freeze
    f.V(2, 1) = 99.0;
    f.F(3, 1) = 2;
    f.V(3, 1) = 99.0;
    f.fit(1);
    const auto& s = engine::STEPIT_CONTROL;
    EXPECT_EQ(s.MASK(3), 1);
    EXPECT_EQ(s.MASK(1), 0);
    EXPECT_EQ(s.MASK(2), 0);
    EXPECT_EQ(f.P(1, 1), -3.0);
    EXPECT_NE(f.P(2, 1), 99.0);
    EXPECT_NE(f.P(3, 1), 99.0);
}

// With all six parameters held, the fit returns V unchanged and fills row 4 of every mode with the
// objective at those values.
TEST_F(CurvefitTest, EverythingFrozenReturnsTheFixedValuesWithTheirCriterion) {
    Fixture f(0.1, 100.0, 40);
    f.makeData({engine::LOGNORMAL, engine::NORMAL}, {500.0, 2.0, 1.6, 100.0, 30.0, 5.0});
    f.types(1) = engine::LOGNORMAL;
    f.types(2) = engine::NORMAL;
    const double fixedValues[2][3] = {{450.0, 2.5, 1.4}, {120.0, 28.0, 6.0}};
    for (int m = 1; m <= 2; ++m)
        for (int r = 1; r <= 3; ++r) {
            f.F(r, m) = 1;
            f.V(r, m) = fixedValues[m - 1][r - 1];
        }
    f.fit(2);
    for (int m = 1; m <= 2; ++m)
        for (int r = 1; r <= 3; ++r) EXPECT_EQ(f.P(r, m), fixedValues[m - 1][r - 1]);

    // The criterion is the objective at the fixed values.
    auto& s = engine::STEPIT_CONTROL;
    // Loads the held values in variable order (mean, spread, total per mode) so that BIMODE
    // computes the same objective the fit reported.
    s.X(1) = 2.5, s.X(2) = 1.4, s.X(3) = 450.0;
    s.X(4) = 28.0, s.X(5) = 6.0, s.X(6) = 120.0;
    engine::BIMODE(f.edges.data(), f.data.data(), f.include.data());
    EXPECT_EQ(f.P(4, 1), s.CHISQ);
    EXPECT_EQ(f.P(4, 2), s.CHISQ);
    EXPECT_GT(s.CHISQ, 0.0);
}

// With AUTO_ESTIMATE off, the caller's P values are used as start values instead of estimates from
// the data.
TEST_F(CurvefitTest, CallersStartValuesWithoutEstimates) {
    Fixture f(0.1, 100.0, 60);
    f.makeData({engine::LOGNORMAL, engine::ROSIN_RAMMLER}, {500.0, 0.8, 1.5, 300.0, 20.0, 3.0});
    engine::ENGINE_OPTIONS.AUTO_ESTIMATE = kFalse;
    f.types(1) = engine::LOGNORMAL;
    f.types(2) = engine::ROSIN_RAMMLER;
    f.P(1, 1) = 450, f.P(2, 1) = 0.85, f.P(3, 1) = 1.45;
    f.P(1, 2) = 320, f.P(2, 2) = 19.0, f.P(3, 2) = 2.8;
    // Slots 3 to 6 have type 0 and hold the marker 10m + r, which must survive the fit unchanged.
    for (int m = 3; m <= 6; ++m)
        for (int r = 1; r <= 4; ++r) f.P(r, m) = 10.0 * m + r;
    f.fit(5);  // the count of typed slots stands, not the argument
    EXPECT_EQ(engine::FIT_MODEL.NM, 2);
    EXPECT_NEAR(f.P(2, 1), 0.8, 0.8 * 1e-3);
    EXPECT_NEAR(f.P(3, 2), 3.0, 3.0 * 1e-3);
    // Both fitted modes carry the same criterion in row 4.
    EXPECT_EQ(f.P(4, 1), f.P(4, 2));
    for (int m = 3; m <= 6; ++m)
        for (int r = 1; r <= 4; ++r) EXPECT_EQ(f.P(r, m), 10.0 * m + r);
}

// No slot is typed, so NM becomes 0 and no parameter is written, even though nm = 1 was passed.
TEST_F(CurvefitTest, NoTypedModeWithoutEstimatesLeavesTheParameters) {
    Fixture f(0.1, 100.0, 20);
    f.makeData({engine::LOGNORMAL}, {500.0, 2.0, 1.6});
    engine::ENGINE_OPTIONS.AUTO_ESTIMATE = kFalse;
    for (int m = 1; m <= 6; ++m)
        for (int r = 1; r <= 4; ++r) f.P(r, m) = 10.0 * m + r;
    f.fit(1);
    EXPECT_EQ(engine::FIT_MODEL.NM, 0);
    for (int m = 1; m <= 6; ++m)
        for (int r = 1; r <= 4; ++r) EXPECT_EQ(f.P(r, m), 10.0 * m + r);
}

}  // namespace
