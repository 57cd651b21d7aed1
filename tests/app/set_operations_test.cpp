// Rebuilding a set's size grid.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/set_operations.h"
#include "core/code_tables.h"
#include "core/state.h"

namespace {

using core::DATASET_INFO;
using core::DATASET_POINTS;
using core::Real;

class SizeGrid : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetInitialState();
        auto& I = DATASET_INFO;
        I.CURRENT_SET = 2;
        I.FIRST(2) = 11;
        I.LAST(2) = 14;  // 4 intervals
        I.CONV_SETTING_X(2) = 2;
    }
    void TearDown() override { core::resetInitialState(); }
    static std::vector<Real> column(const core::PointColumn<Real>& c, int from, int to) {
        std::vector<Real> v;
        for (int i = from; i <= to; ++i) v.push_back(c(i));
        return v;
    }
};

TEST_F(SizeGrid, LogarithmicBoundariesWithGeometricMids) {
    DATASET_POINTS.POINT_SIZE(11) = 0.5f;
    app::MOMENT_DISCRETIZE(1.0f, 16.0f, 4);  // a factor of 2
    EXPECT_EQ(column(DATASET_POINTS.POINT_SIZE, 11, 15), (std::vector<Real>{0.5f, 1, 2, 4, 8}));
    EXPECT_FLOAT_EQ(DATASET_POINTS.POINT_SIZE2(11), 0.70710678f);
    EXPECT_FLOAT_EQ(DATASET_POINTS.POINT_SIZE2(14), 5.6568542f);
}

TEST_F(SizeGrid, FrequencyPointsWithBoundariesHalfAStepAround) {
    DATASET_INFO.DATA_TYPE_IN(2) = core::DATA_FREQUENCY;
    DATASET_POINTS.POINT_SIZE2(11) = 2.0f;
    app::MOMENT_DISCRETIZE(1.0f, 10000.0f, 4);  // a factor of 10
    EXPECT_EQ(column(DATASET_POINTS.POINT_SIZE2, 11, 14), (std::vector<Real>{2, 20, 200, 2000}));
    EXPECT_FLOAT_EQ(DATASET_POINTS.POINT_SIZE(11), 2.0f / 3.1622777f);
    EXPECT_FLOAT_EQ(DATASET_POINTS.POINT_SIZE(15), 20000.0f / 3.1622777f);
}

TEST_F(SizeGrid, LinearAxisTakesEqualDifferences) {
    core::DATASET_TEXT.X_AXIS_MODE(2) = "LIN";
    DATASET_POINTS.POINT_SIZE(11) = 1.0f;
    app::MOMENT_DISCRETIZE(0.0f, 2.0f, 4);
    EXPECT_EQ(column(DATASET_POINTS.POINT_SIZE, 11, 15), (std::vector<Real>{1, 1.5f, 2, 2.5f, 3}));
    EXPECT_EQ(DATASET_POINTS.POINT_SIZE2(12), 1.75f);
}

TEST_F(SizeGrid, NothingChangesWithoutTheGridSettingOrAStep) {
    const auto before = DATASET_POINTS;
    DATASET_INFO.CONV_SETTING_X(2) = 1;
    app::MOMENT_DISCRETIZE(1.0f, 16.0f, 4);
    DATASET_INFO.CONV_SETTING_X(2) = 2;
    app::MOMENT_DISCRETIZE(1.0f, 16.0f, 0);
    app::MOMENT_DISCRETIZE(0.0f, 16.0f, 4);
    EXPECT_EQ(std::memcmp(&before, &DATASET_POINTS, sizeof before), 0);
}

}  // namespace
