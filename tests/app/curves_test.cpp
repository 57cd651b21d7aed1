/*
 * Tests for the curve helpers: curveRange widens a drawing's first and last sizes out to bounds,
 * fillCurveGrid lays out a geometric grid of sizes, and MAKEDIST fills a CurveTable with each
 * mode's curve and their sum. Drawing builds a SetDrawing that points into its own arrays. The
 * Curves fixture fills the grid in SetUp, and each test sets modes with mode() before make().
 * amount() gives the amount of the modes between two sizes by DISCPAR, which the cumulative curves
 * are checked against. Axis limits live in the global PLOT_SETTINGS, so tests that depend on them
 * call resetInitialState first.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "app/krvplot.h"
#include "core/code_tables.h"
#include "core/distributions.h"
#include "core/state.h"

namespace app {
namespace {

using core::Int;
using core::Real;

// The sizes the data span, as the pass hands them on.
struct Drawing {
    PlotPointArray points{};
    app::PlotParams params{};
    std::array<Int, 5> types{1, 1, 1, 1, 1};
    std::array<Int, 6> results{};
    core::Text255 text;
    SetDrawing d;
    // d holds pointers into this object's own members, so a copy of a Drawing would leave the
    // copy's d pointing into the original.
    Drawing(int k, double first, double last) {
        points(1, 1) = first;
        points(1, 2) = last;
        d.k = k;
        d.points = &points;
        d.pointCount = 2;
        d.plotParams = &params;
        d.dataTypeDisp = {types.data(), 5};
        d.modeResult = {results.data(), 6};
    }
};

TEST(CurveRange, RoundedOutToTidySizes) {
    struct Case {
        const char* what;
        double first, last;
        Real xmin, xmax;
    };
    core::resetInitialState();
    for (const Case& c : {
             // For example, 0.05 to 25 expects 0.0101 and 101, a decade below and above times
             // 1.01, while 1.5 to 5 expects 1.01 and a plain 10.
             Case{"0.05 to 25", 0.05, 25.0, 0.0101f, 101.0f},
             Case{"0.5 to 0.5", 0.5, 0.5, 0.101f, 1.0f},
             Case{"25 to 100", 25.0, 100.0, 10.1f, 1010.0f},
             Case{"0.01 to 0.05", 0.01, 0.05, 0.00101f, 0.101f},
             Case{"1.5 to 5", 1.5, 5.0, 1.01f, 10.0f},
         }) {
        Drawing g(1, c.first, c.last);
        Real xmin = 0, xmax = 0;
        curveRange(g.d, xmin, xmax);
        EXPECT_FLOAT_EQ(xmin, c.xmin) << c.what;
        EXPECT_FLOAT_EQ(xmax, c.xmax) << c.what;
    }
}

TEST(CurveRange, CommonRangeAndAxisLimits) {
    core::resetInitialState();
    // With the common range, the set drawing's xmin reaches below 0.01 to 0.00101, while xmax
    // stays 101 because 50 already lies inside it.
    const CommonRange common{.x = true, .xMin = 0.01f, .xMax = 50.0f};
    Real xmin = 0, xmax = 0;
    Drawing set1(1, 0.05, 25.0);
    set1.d.range = common;
    curveRange(set1.d, xmin, xmax);
    EXPECT_FLOAT_EQ(xmin, 0.00101f);
    EXPECT_FLOAT_EQ(xmax, 101.0f);
    // The composite keeps to its own data.
    Drawing composite(5, 0.05, 25.0);
    composite.d.range = common;
    curveRange(composite.d, xmin, xmax);
    EXPECT_FLOAT_EQ(xmin, 0.0101f);
    // An axis limit is taken as it stands; one of 0 takes the floor.
    auto& S = core::PLOT_SETTINGS;
    // Entries 1 and 2 bound xmin and xmax, as the expectations show, and they override both the
    // data and the common range still set on set1.
    S.USE_LIMIT(1) = core::kTrue;
    S.AXIS_LIMIT(1) = 3.0f;
    S.USE_LIMIT(2) = core::kTrue;
    S.AXIS_LIMIT(2) = 0.0f;
    curveRange(set1.d, xmin, xmax);
    EXPECT_EQ(xmin, 3.0f);
    EXPECT_EQ(xmax, core::kTiny);
}

TEST(CurveGrid, LastSizeOneStepBelowTheEnd) {
    CurveTable t;
    // The 101 sizes run geometrically by a ratio of 10000^(1/101), about 1.0955, so the last one
    // stops one step short of 101; every row shares the same sizes.
    fillCurveGrid(t, 0.0101f, 101.0f);
    EXPECT_FLOAT_EQ(t.size(1, 1), 0.0101f);
    EXPECT_FLOAT_EQ(t.size(7, 101), float(0.0101 * std::pow(10000.0, 100.0 / 101.0)));
    EXPECT_EQ(t.size(3, 50), t.size(1, 50));
}

// Curves of the modes on a grid from 0.01 to 100.
class Curves : public ::testing::Test {
protected:
    void SetUp() override { fillCurveGrid(table, 0.01f, 100.0f); }
    // Row m of params holds total, mean and spread, and results[m-1] holds the function code; a
    // code of 0 draws no curve.
    void mode(int m, Int result, double total, double mean, double spread) {
        params(m, 1) = total;
        params(m, 2) = mean;
        params(m, 3) = spread;
        results[std::size_t(m - 1)] = result;
    }
    void make(Int type, Int fitted, bool log10 = false) {
        std::array<Int, 5> types{type, type, type, type, type};
        // All five type entries take the same type, and the fitted count says how many modes are
        // drawn.
        MAKEDIST(1, types, params, table, fitted, results, textio::toLogical(log10));
    }
    // The amount of mode m between two sizes, by the program's own DISCPAR.
    float amount(float lo, float hi) const {
        // DISCPAR reads six floats per mode and uses only the first three, so slots 3 to 5 of each
        // mode stay 0.
        std::array<float, 36> p{};
        std::array<std::int32_t, 6> codes{};
        for (int m = 1; m <= 6; ++m) {
            for (int q = 1; q <= 3; ++q) p[std::size_t(q - 1 + 6 * (m - 1))] = float(params(m, q));
            codes[std::size_t(m - 1)] = results[std::size_t(m - 1)];
        }
        std::array<float, 2> edges{lo, hi};
        float a = 0;
        core::DISCPAR(edges.data(), p.data(), &a, 1, codes.data());
        return a;
    }
    CurveTable table;
    app::PlotParams params{};
    std::array<Int, 6> results{};
};

TEST_F(Curves, LognormalDensityPerLnOfSize) {
    mode(1, 2, 100.0, 1.0, 2.0);
    make(core::DATA_FREQUENCY, 1);
    for (int i : {1, 40, 51, 77, 101}) {
        const double x = table.size(1, i);
        // Mean 1 makes ln(mean) 0 and spread 2 makes ln(spread) ln 2, so the density is
        // 100/(ln2·√(2π))·exp(−z²/2), floored at 1e-20.
        const double z = std::log(x) / std::log(2.0);
        const double expected = std::max(100.0 / (std::log(2.0) * 2.5066282746) * std::exp(-0.5 * z * z), 1e-20);
        EXPECT_NEAR(table.value(1, i), expected, 1e-5 * expected) << i;
        // With a single mode, the sum in row 1 equals the mode's own row.
        EXPECT_EQ(table.value(2, i), table.value(1, i));
    }
    const float at51 = table.value(1, 51);
    make(core::DATA_FREQUENCY, 1, true);
    // Normalising to log10 scales a density per ln of size by ln 10.
    EXPECT_FLOAT_EQ(table.value(1, 51), at51 * 2.302585f);
}

TEST_F(Curves, SumOfModesAndModesOfOtherFunctions) {
    mode(1, 2, 100.0, 0.3, 1.6);
    mode(2, 3, 50.0, 5.0, 2.0);   // Rosin-Rammler
    mode(3, 1, 20.0, 20.0, 4.0);  // normal
    make(core::DATA_CLASSIFIED, 3);
    for (int i = 1; i <= 101; ++i) {
        const float sum = table.value(2, i) + table.value(3, i) + table.value(4, i);
        // Row 1 is the sum of the mode rows; the 3e-20 absorbs three floored modes where the sum
        // is tiny.
        EXPECT_NEAR(table.value(1, i), sum, 1e-5f * sum + 3e-20f) << i;
    }
    // Rosin-Rammler and normal modes by their densities per ln of size.
    const double x = table.size(1, 70);
    // With u = (x/mean)^spread, the Rosin-Rammler density per ln of size is
    // total·spread·u·exp(−u).
    const double u = std::pow(x / 5.0 + 1e-30, 2.0);
    EXPECT_NEAR(table.value(3, 70), 50.0 * 2.0 * u * std::exp(-u), 1e-5 * table.value(3, 70));
    EXPECT_FLOAT_EQ(table.value(4, 90), core::NORM4(20.0f, 20.0f, 4.0f, table.size(1, 90), "LOG"));
}

// A mode without a result draws nothing; nothing unmappable is made of a
// lognormal spread of 1 or less.
TEST_F(Curves, ModesWithoutResultOrOutsideTheirDomain) {
    mode(1, 2, 100.0, 1.0, 2.0);
    mode(2, 0, 80.0, 3.0, 1.5);
    // Two modes are fitted, but mode 2 has no result, so its row stays 0 and the sum equals mode 1
    // alone.
    make(core::DATA_FREQUENCY, 2);
    for (int i = 1; i <= 101; ++i) {
        EXPECT_EQ(table.value(3, i), 0.0f);
        EXPECT_EQ(table.value(1, i), table.value(2, i));
    }
    // A spread of 1 has a log of 0, so each point takes the floor.
    mode(1, 2, 100.0, 1.0, 1.0);
    make(core::DATA_FREQUENCY, 1);
    for (int i = 1; i <= 101; ++i) EXPECT_EQ(table.value(1, i), 1e-20f);
}

TEST_F(Curves, CumulativeCurvesRunFromTheirTails) {
    mode(1, 2, 100.0, 1.0, 2.0);
    mode(2, 2, 50.0, 10.0, 1.5);
    make(core::DATA_CUM_LESS, 2);
    // The less-than curve starts from kTiny, and its total nears 150, which is 100 plus 50.
    EXPECT_FLOAT_EQ(table.value(1, 1), amount(core::kTiny, table.size(1, 1)));
    for (int i = 2; i <= 101; ++i) EXPECT_GE(table.value(1, i), table.value(1, i - 1)) << i;
    EXPECT_NEAR(table.value(1, 101), 150.0f, 0.5f);

    make(core::DATA_CUM_GREATER, 2);
    // The greater-than curve runs down from kHuge, so its last point holds only the tail above the
    // last size.
    EXPECT_FLOAT_EQ(table.value(1, 101), amount(table.size(1, 101), core::kHuge));
    for (int i = 2; i <= 101; ++i) EXPECT_LE(table.value(1, i), table.value(1, i - 1)) << i;
    EXPECT_NEAR(table.value(1, 1), 150.0f, 0.5f);

    // Normalisation to log10 changes nothing of cumulative curves.
    const float at40 = table.value(1, 40);
    make(core::DATA_CUM_GREATER, 2, true);
    EXPECT_EQ(table.value(1, 40), at40);
}

TEST_F(Curves, XYDataKeepTheFloor) {
    mode(1, 2, 100.0, 1.0, 2.0);
    make(core::DATA_XY, 1);
    EXPECT_EQ(table.value(1, 1), 1e-20f);  // floored after its evaluation
    EXPECT_EQ(table.value(1, 101), 0.0f);  // not evaluated
    for (int i = 2; i <= 100; ++i) EXPECT_EQ(table.value(1, i), 1e-20f);
}

}  // namespace
}  // namespace app
