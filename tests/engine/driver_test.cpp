// Engine driver: distinct-mode test, composite statistics and the driver's
// handling of the component sets and the composite.
#include "engine/driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

using textio::kFalse;
using textio::kTrue;

struct DistinctCase {
    std::int32_t type1;
    double mean1;
    std::int32_t type2;
    double mean2;
    bool distinct;
};

class DistinctModeTest : public ::testing::TestWithParam<DistinctCase> {};

TEST_P(DistinctModeTest, MeansWithinATenthOfTheirSumAreOneMode) {
    const DistinctCase& c = GetParam();
    // One accepted mode (rows 4, columns 6) and the candidate.
    const std::int32_t acceptedTypes[6] = {c.type1, 0, 0, 0, 0, 0};
    double accepted[4 * 6] = {};
    accepted[1] = c.mean1;
    const double candidate[4] = {5.0, c.mean2, 1.5, 0.0};
    EXPECT_EQ(engine::DISTINCT_MODE(c.type2, candidate, 1, 4, 6, acceptedTypes, accepted),
              c.distinct);
}

INSTANTIATE_TEST_SUITE_P(
    Means, DistinctModeTest,
    ::testing::Values(DistinctCase{2, 1.0, 2, 1.2, false},    // d 0.2000000477 <= s 0.2200000080
                      DistinctCase{2, 1.0, 2, 1.25, true},    // d 0.25 > s 0.2250000034
                      DistinctCase{2, 100.0, 2, 122.0, false},
                      DistinctCase{2, 100.0, 2, 123.0, true},
                      DistinctCase{2, 1.0, 3, 1.0, true},     // other type never conflicts
                      DistinctCase{3, 122.0, 3, 100.0, false}));

TEST(DistinctMode, EveryAcceptedModeIsCheckedAndNoneMeansDistinct) {
    const std::int32_t types[6] = {2, 3, 2, 0, 0, 0};
    double accepted[4 * 6] = {};
    accepted[0 * 4 + 1] = 10.0;
    accepted[1 * 4 + 1] = 1.0;
    accepted[2 * 4 + 1] = 1.05;
    const double candidate[4] = {1.0, 1.0, 1.2, 0.0};
    // Close to the third accepted mode only (the second is of another type).
    EXPECT_FALSE(engine::DISTINCT_MODE(2, candidate, 3, 4, 6, types, accepted));
    EXPECT_TRUE(engine::DISTINCT_MODE(2, candidate, 2, 4, 6, types, accepted));
    EXPECT_TRUE(engine::DISTINCT_MODE(2, candidate, 0, 4, 6, types, accepted));
}

struct StatCase {
    double a1, a2;
    double total, geoMean, median, geoSD;
};

class DatastatTest : public ::testing::TestWithParam<StatCase> {};

TEST_P(DatastatTest, TwoIntervalsOnEdges124) {
    const StatCase& c = GetParam();
    const double edges[3] = {1.0, 2.0, 4.0};
    const double mids[2] = {std::sqrt(2.0), std::sqrt(8.0)};
    const double amounts[2] = {c.a1, c.a2};
    const textio::logical include[2] = {kTrue, kTrue};
    double total = -1, gm = -1, median = -1, gsd = -1;
    engine::DATASTAT(edges, mids, amounts, include, 2, total, gm, median, gsd);
    EXPECT_NEAR(total, c.total, 1e-12);
    EXPECT_NEAR(gm, c.geoMean, 1e-4);
    EXPECT_NEAR(median, c.median, 1e-4);
    EXPECT_NEAR(gsd, c.geoSD, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, DatastatTest,
    ::testing::Values(
        // Half the total reached exactly after the first interval is not
        // enough: the median lies at the lower edge of the second.
        StatCase{1.0, 1.0, 2.0, 2.0, 2.0, std::sqrt(2.0)},
        StatCase{1.0, 3.0, 4.0, std::pow(2.0, 1.25), std::pow(2.0, 4.0 / 3.0), 1.3500}));

TEST(Datastat, ExcludedIntervalsAreLeftOutAndNoPositiveAmountGivesMedianZero) {
    const double edges[4] = {1.0, 2.0, 4.0, 8.0};
    const double mids[3] = {std::sqrt(2.0), std::sqrt(8.0), std::sqrt(32.0)};
    const double amounts[3] = {1.0, 1.0, 100.0};
    const textio::logical include[3] = {kTrue, kTrue, kFalse};
    double total, gm, median, gsd;
    engine::DATASTAT(edges, mids, amounts, include, 3, total, gm, median, gsd);
    EXPECT_DOUBLE_EQ(total, 2.0);
    EXPECT_NEAR(median, 2.0, 1e-12);

    const double zeros[3] = {0.0, 0.0, 0.0};
    median = -1;
    engine::DATASTAT(edges, mids, zeros, include, 3, total, gm, median, gsd);
    EXPECT_EQ(total, 0.0);
    EXPECT_EQ(median, 0.0);
    EXPECT_DOUBLE_EQ(gm, 1.0);
    EXPECT_DOUBLE_EQ(gsd, 1.0);
}

}  // namespace
