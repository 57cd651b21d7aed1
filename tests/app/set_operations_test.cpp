// Rebuilding a set's size grid, and splitting set 1 into set 2.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/set_operations.h"
#include "command_fixture.h"
#include "core/code_tables.h"
#include "core/convert_data.h"
#include "core/data_sets.h"
#include "core/state.h"
#include "files/data_file.h"
#include "support/set_layout.h"

namespace {

using core::DATASET_INFO;
using core::DATASET_POINTS;
using core::Real;

class SizeGrid : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting in both SetUp and TearDown keeps any test from seeing the sets or settings
        // another left behind.
        core::resetInitialState();
        auto& I = DATASET_INFO;
        test_support::layOutSets({9, 4});  // set 2 at 11..14
        I.CURRENT_SET = 2;
        // CONV_SETTING_X of 2 is the setting under which MOMENT_DISCRETIZE rebuilds the grid; with
        // 1 it leaves the points alone.
        I.CONV_SETTING_X(2) = 2;
    }
    void TearDown() override { core::resetInitialState(); }
    // Copies the entries from index from to index to, both included, so whole columns compare in
    // one EXPECT_EQ.
    static std::vector<Real> column(const core::PointColumn<Real>& c, int from, int to) {
        std::vector<Real> v;
        for (int i = from; i <= to; ++i) v.push_back(c(i));
        return v;
    }
};

// The lower boundary 0.5 stays and the step is (16/1)^(1/4) = 2, giving 0.5, 1, 2, 4, 8; each mid
// is the geometric mean, sqrt(0.5 * 1) = 0.7071 and sqrt(4 * 8) = 5.657.
TEST_F(SizeGrid, LogarithmicBoundariesWithGeometricMids) {
    DATASET_POINTS.POINT_SIZE(11) = 0.5f;
    app::MOMENT_DISCRETIZE(1.0f, 16.0f, 4);  // a factor of 2
    EXPECT_EQ(column(DATASET_POINTS.POINT_SIZE, 11, 15), (std::vector<Real>{0.5f, 1, 2, 4, 8}));
    EXPECT_FLOAT_EQ(DATASET_POINTS.POINT_SIZE2(11), 0.70710678f);
    EXPECT_FLOAT_EQ(DATASET_POINTS.POINT_SIZE2(14), 5.6568542f);
}

// For frequency data the points themselves step by 10000^(1/4) = 10 from 2, and each boundary lies
// half a step, a factor sqrt(10) = 3.162, below its point.
TEST_F(SizeGrid, FrequencyPointsWithBoundariesHalfAStepAround) {
    DATASET_INFO.DATA_TYPE_IN(2) = core::DATA_FREQUENCY;
    DATASET_POINTS.POINT_SIZE2(11) = 2.0f;
    app::MOMENT_DISCRETIZE(1.0f, 10000.0f, 4);  // a factor of 10
    EXPECT_EQ(column(DATASET_POINTS.POINT_SIZE2, 11, 14), (std::vector<Real>{2, 20, 200, 2000}));
    EXPECT_FLOAT_EQ(DATASET_POINTS.POINT_SIZE(11), 2.0f / 3.1622777f);
    EXPECT_FLOAT_EQ(DATASET_POINTS.POINT_SIZE(15), 20000.0f / 3.1622777f);
}

// A linear axis steps by (2 - 0) / 4 = 0.5 from 1, and point 12's mid is the plain mean (1.5 + 2)
// / 2 = 1.75.
TEST_F(SizeGrid, LinearAxisTakesEqualDifferences) {
    core::DATASET_TEXT.X_AXIS_MODE(2) = "LIN";
    DATASET_POINTS.POINT_SIZE(11) = 1.0f;
    app::MOMENT_DISCRETIZE(0.0f, 2.0f, 4);
    EXPECT_EQ(column(DATASET_POINTS.POINT_SIZE, 11, 15), (std::vector<Real>{1, 1.5f, 2, 2.5f, 3}));
    EXPECT_EQ(DATASET_POINTS.POINT_SIZE2(12), 1.75f);
}

// Three calls that must change nothing: grid setting 1, zero steps, and a lower bound of zero; the
// whole point table is compared byte for byte.
TEST_F(SizeGrid, NothingChangesWithoutTheGridSettingOrAStep) {
    const auto before = DATASET_POINTS;
    DATASET_INFO.CONV_SETTING_X(2) = 1;
    app::MOMENT_DISCRETIZE(1.0f, 16.0f, 4);
    DATASET_INFO.CONV_SETTING_X(2) = 2;
    app::MOMENT_DISCRETIZE(1.0f, 16.0f, 0);
    app::MOMENT_DISCRETIZE(0.0f, 16.0f, 4);
    EXPECT_EQ(std::memcmp(&before, &DATASET_POINTS, sizeof before), 0);
}

class RandomPartition : public app::testing::CommandFixture {};

TEST_F(RandomPartition, SplitsEveryIntervalByTheFittedModesAndWritesSetTwoAlone) {
    auto& I = DATASET_INFO;
    auto& P = DATASET_POINTS;
    auto& R = core::FIT_RESULTS.FIT_PARAMS;
    // Set 1: ten classified intervals from 0.1 to 102.4 micron; one fitted
    // lognormal mode (the second slot empty).
    test_support::placeComponentSet(1, 10);
    for (int i = 1; i <= 11; ++i) P.POINT_SIZE(i) = 0.1f * Real(1 << (i - 1));
    for (int i = 1; i <= 10; ++i) P.POINT_DATA(i) = Real(10 * i);
    test_support::placeComposite(10);
    core::CONVERTDATA(1);
    ASSERT_EQ(I.N_CONV(1), 10);
    R(1, 1, 1) = 1000.0f;
    R(2, 1, 1) = 2.0f;
    R(3, 1, 1) = 1.8f;
    // Mode 2 carries an amount of 1e-30, so the split follows mode 1, lognormal with median 2 and
    // spread 1.8.
    R(1, 2, 1) = 1e-30f;
    R(2, 2, 1) = 1.0f;
    R(3, 2, 1) = 1.001f;

    ASSERT_TRUE(app::RANDOMPARTITION());

    // Each of the ten converted intervals becomes two in set 2, hence 20 intervals starting at 12.
    EXPECT_EQ(I.FIRST(2), 12);
    EXPECT_EQ(I.N_INTERVALS(2), 20);
    EXPECT_EQ(I.PRESENT(1), 1);
    EXPECT_EQ(I.PRESENT(2), 1);
    EXPECT_EQ(I.PRESENT(5), 1);
    auto lognormalShare = [](double a, double b) {
        auto cdf = [](double x) { return 0.5 * std::erfc(-std::log(x / 2.0) / (std::log(1.8) * std::sqrt(2.0))); };
        return cdf(b) - cdf(a);
    };
    for (int j = 0; j < 10; ++j) {
        const int i = 12 + 2 * j;
        const Real lo = P.CONV_SIZE(1 + j), hi = P.CONV_SIZE(2 + j);
        EXPECT_EQ(P.POINT_SIZE(i), lo) << j;
        EXPECT_GT(P.POINT_SIZE(i + 1), lo) << j;
        EXPECT_LT(P.POINT_SIZE(i + 1), hi) << j;
        EXPECT_NEAR(P.POINT_DATA(i) + P.POINT_DATA(i + 1), P.CONV_DATA(1 + j), 1e-4 * P.CONV_DATA(1 + j)) << j;
        // The lower part's share of an interval must equal the lognormal mass below the new
        // boundary divided by the interval's whole mass.
        const double share = lognormalShare(lo, P.POINT_SIZE(i + 1)) / lognormalShare(lo, hi);
        EXPECT_NEAR(P.POINT_DATA(i) / P.CONV_DATA(1 + j), share, 1e-3) << j;
    }
    EXPECT_EQ(P.POINT_SIZE(32), P.CONV_SIZE(11));

    // The file holds set 2 alone.
    const Real first = P.POINT_DATA(12);
    // Read into set 3: set 3 filled and set 4 left empty show the file holds one set.
    core::tell(files::READER(app::kRandomPartitionFile, 3));
    EXPECT_EQ(I.PRESENT(3), 1);
    EXPECT_EQ(I.PRESENT(4), 0);
    EXPECT_EQ(I.N_INTERVALS(3), 20);
    EXPECT_NEAR(P.POINT_DATA(I.FIRST(3)), first, 1e-4 * first);  // as many digits as the file keeps
}

}  // namespace
