// Composite builder: grid, apportioning, rescaling and overlay arithmetic
// on component sets placed straight into the engine's working storage.
#include "engine/combine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "engine/model_functions.h"
#include "engine/options.h"
#include "engine/workset.h"

namespace {

using engine::COMPOSITE_SET;
using engine::FIT_WORKSET;
using textio::isTrue;
using textio::kFalse;
using textio::kTrue;

struct SetSpec {
    std::vector<double> edges;
    std::vector<double> data;
    int overlay = 4;
    int rescale = 0;
    std::vector<bool> include = {};  // empty: every interval included
    bool hasModel = false;
    int first = 1;  // index of the first interval in the slot
};

class CombineTest : public ::testing::Test {
protected:
    void SetUp() override {
        FIT_WORKSET = engine::FitWorkset{};
        COMPOSITE_SET = engine::CompositeSet{};
        engine::ENGINE_OPTIONS.TRIM_TO_INCLUDED = kTrue;
        engine::ENGINE_OPTIONS.COMBINE_STRATEGY = 2;
    }

    // Stages a set as AUTOFIT leaves it after a fit without a model: fitted,
    // no interval well fitted.
    static void stage(int k, const SetSpec& s) {
        auto& w = FIT_WORKSET;
        const int n = static_cast<int>(s.data.size());
        w.SET_FIRST(k) = s.first;
        w.SET_LAST(k) = s.first + n - 1;
        w.SET_COUNT(k) = n;
        w.SET_OVERLAY(k) = s.overlay;
        w.SET_RESCALE(k) = s.rescale;
        w.SET_FITTED(k) = kTrue;
        w.SET_HAS_MODEL(k) = textio::toLogical(s.hasModel);
        for (int i = 0; i < n; ++i) {
            const int at = s.first + i;
            w.SET_EDGES(at, k) = s.edges[i];
            w.SET_DATA(at, k) = s.data[i];
            w.SET_INCLUDE(at, k) = textio::toLogical(s.include.empty() || s.include[i]);
            w.SET_WELL_FITTED(at, k) = kFalse;
        }
        w.SET_EDGES(s.first + n, k) = s.edges[n];
    }

    static std::vector<double> compositeEdges() {
        std::vector<double> v;
        for (int i = 1; i <= COMPOSITE_SET.COMPOSITE_COUNT + 1; ++i) v.push_back(COMPOSITE_SET.COMPOSITE_EDGES(i));
        return v;
    }
    static std::vector<double> compositeData() {
        std::vector<double> v;
        for (int i = 1; i <= COMPOSITE_SET.COMPOSITE_COUNT; ++i) v.push_back(COMPOSITE_SET.COMPOSITE_DATA(i));
        return v;
    }
};

void expectNear(const std::vector<double>& got, const std::vector<double>& want, double tol) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "index " << i + 1;
}

// Base set on 10..80 and merged set on 30..240, neither with a model.
const SetSpec kWorkedBase{{10, 20, 40, 80}, {1, 2, 4}, 1};
const SetSpec kWorkedMerged{{30, 60, 120, 240}, {8, 16, 32}, 4};

TEST_F(CombineTest, WorkedExampleGridAndValues) {
    stage(1, kWorkedBase);
    stage(2, kWorkedMerged);
    engine::COMBINE(1, 2);
    EXPECT_EQ(COMPOSITE_SET.SETS_COMBINED, 2);
    EXPECT_EQ(COMPOSITE_SET.COMPOSITE_FIRST, 1);
    EXPECT_EQ(COMPOSITE_SET.COMPOSITE_LAST, 5);
    EXPECT_EQ(COMPOSITE_SET.COMPOSITE_COUNT, 5);
    // Breakpoints 10, 30, 80, 240; 1.585, 1.415 and 1.585 intervals per
    // segment round to 2, 1 and 2.
    expectNear(compositeEdges(), {10, 17.3205, 30, 80, 138.5641, 240}, 1e-4);
    expectNear(compositeData(), {0.7925, 1.3774, 9.7353, 16.0000, 25.3594}, 1e-4);
    for (int j = 1; j <= 5; ++j) EXPECT_TRUE(isTrue(COMPOSITE_SET.COMPOSITE_INCLUDE(j)));
}

TEST_F(CombineTest, WorkedExampleRescaledByOverlappingData) {
    stage(1, kWorkedBase);
    SetSpec merged = kWorkedMerged;
    merged.rescale = 1;
    stage(2, merged);
    engine::COMBINE(1, 2);
    // S1 = 4.8301 and S2 = 14.6406 over 30..80: set 2 scaled by 0.32991
    // everywhere, so its sum over the overlap equals set 1's there.
    expectNear(compositeData(), {0.7925, 1.3774, 4.8301, 5.2786, 8.3663}, 1e-4);
    EXPECT_NEAR(COMPOSITE_SET.COMPOSITE_DATA(4) / 16.0, 0.32991, 1e-5);
}

struct OverlayCase {
    const char* name;
    std::vector<int> overlay;
    std::vector<double> value;
    double expected;
    friend void PrintTo(const OverlayCase& c, std::ostream* os) { *os << c.name; }
};

class OverlayTest : public CombineTest, public ::testing::WithParamInterface<OverlayCase> {};

// All sets on the same grid 1, 2, 4 with one value throughout: with n
// joining sets the composite has n - 1 zero-width intervals at 1 (one per
// repeated breakpoint), the two intervals of the sets, and n - 1 zero-width
// intervals at 4.
TEST_P(OverlayTest, CombinesByOverlayCode) {
    const OverlayCase& c = GetParam();
    int n = static_cast<int>(c.overlay.size());
    for (int k = 1; k <= n; ++k) stage(k, SetSpec{{1, 2, 4}, {c.value[k - 1], c.value[k - 1]}, c.overlay[k - 1]});
    engine::COMBINE(1, n);
    int joining = 0;
    for (int k = 1; k <= n; ++k) joining += k == 1 || c.overlay[k - 1] >= 4;
    ASSERT_EQ(COMPOSITE_SET.SETS_COMBINED, joining);
    n = joining;
    ASSERT_EQ(COMPOSITE_SET.COMPOSITE_COUNT, 2 * n);
    EXPECT_EQ(COMPOSITE_SET.COMPOSITE_EDGES(n), 1.0);
    EXPECT_EQ(COMPOSITE_SET.COMPOSITE_EDGES(n + 2), 4.0);
    EXPECT_NEAR(COMPOSITE_SET.COMPOSITE_DATA(n), c.expected, 1e-12);
    EXPECT_NEAR(COMPOSITE_SET.COMPOSITE_DATA(n + 1), c.expected, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Codes, OverlayTest,
                         ::testing::Values(OverlayCase{"BasePlusAdded", {1, 5}, {4, 2}, 6.0},
                                           OverlayCase{"BasePlusMerged", {1, 4}, {4, 2}, 3.0},
                                           OverlayCase{"BasePlusAveraged", {1, 6}, {4, 2}, 3.0},
                                           OverlayCase{"MergedPlusAdded", {1, 4, 5}, {4, 2, 2}, 4.0},
                                           OverlayCase{"MergedPlusAveraged", {1, 4, 6}, {4, 2, 3}, 3.0},
                                           // 5 - 8 floors at 0, then 4 is added with a divisor of 2.
                                           OverlayCase{"SubtractedThenMerged", {1, 7, 4}, {5, 8, 4}, 2.0},
                                           // A superimposed or stacked set adds nothing and does not divide.
                                           OverlayCase{"SuperimposedAddsNothing", {1, 4, 2}, {4, 2, 100}, 3.0},
                                           OverlayCase{"StackedAddsNothing", {1, 3, 4}, {4, 100, 2}, 3.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CombineTest, IdenticalSetsGiveZeroWidthEndsAndTheAverage) {
    stage(1, SetSpec{{1, 2, 4, 8, 16}, {3, 5, 7, 9}, 1});
    stage(2, SetSpec{{1, 2, 4, 8, 16}, {1, 1, 1, 1}, 4});
    engine::COMBINE(1, 2);
    expectNear(compositeEdges(), {1, 1, 2, 4, 8, 16, 16}, 1e-12);
    expectNear(compositeData(), {0, 2, 3, 4, 5, 0}, 1e-12);
    // The zero-width ends lie inside (or on) an included interval.
    EXPECT_TRUE(isTrue(COMPOSITE_SET.COMPOSITE_INCLUDE(1)));
    EXPECT_TRUE(isTrue(COMPOSITE_SET.COMPOSITE_INCLUDE(6)));
}

TEST_F(CombineTest, SetsThatDoNotJoinLeaveThePreviousComposite) {
    stage(1, kWorkedBase);
    stage(2, kWorkedMerged);
    engine::COMBINE(1, 2);
    const std::vector<double> before = compositeData();

    FIT_WORKSET.SET_OVERLAY(2) = 2;  // superimposed: does not join
    engine::COMBINE(1, 2);
    EXPECT_EQ(COMPOSITE_SET.SETS_COMBINED, 1);
    EXPECT_EQ(compositeData(), before);

    FIT_WORKSET.SET_OVERLAY(2) = 4;
    FIT_WORKSET.SET_FITTED(1) = kFalse;  // a first set that was not fitted
    engine::COMBINE(1, 2);
    EXPECT_EQ(COMPOSITE_SET.SETS_COMBINED, 1);
    FIT_WORKSET.SET_FITTED(1) = kTrue;
    FIT_WORKSET.SET_OVERLAY(1) = 0;  // the first set joins whatever its code
    engine::COMBINE(1, 2);
    EXPECT_EQ(COMPOSITE_SET.SETS_COMBINED, 2);
}

struct RoundingCase {
    bool firstHasModel;
    int expected;
    friend void PrintTo(const RoundingCase& c, std::ostream* os) {
        *os << (c.firstHasModel ? "modelled" : "no model") << " -> " << c.expected;
    }
};

class SegmentCountTest : public CombineTest, public ::testing::WithParamInterface<RoundingCase> {};

// Set 1 spans 2.5 of its intervals between the breakpoints 2 and 16 (half
// of 1..4 on log size, then 4..8 and 8..16); set 2 has a model and a much
// finer grid there (20 log-even intervals from 2 to 100).
TEST_P(SegmentCountTest, SetsWithoutModelSetTheResolution) {
    stage(1, SetSpec{{1, 4, 8, 16}, {1, 1, 1}, 1, 0, {}, GetParam().firstHasModel});
    SetSpec fine;
    fine.hasModel = true;
    for (int i = 0; i <= 20; ++i) fine.edges.push_back(2.0 * std::pow(50.0, i / 20.0));
    fine.data.assign(20, 1.0);
    stage(2, fine);
    engine::COMBINE(1, 2);
    // Segments 1..2, 2..16, 16..100; count the edges inside 2..16.
    int inSegment = 0;
    for (double e : compositeEdges())
        if (e >= 2.0 && e < 16.0 * (1 - 1e-12)) ++inSegment;
    EXPECT_EQ(inSegment, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rounding, SegmentCountTest,
                         ::testing::Values(RoundingCase{false, 3},    // 2.5 rounds away from 0
                                           RoundingCase{true, 11}));  // finest: 20 ln 8 / ln 50 = 10.6

TEST_F(CombineTest, ManyExcludedRunsAndDisjointSetsKeepEveryAmount) {
    // 100 intervals with every fourth one excluded: 25 runs of excluded
    // intervals, 52 breakpoints for this set alone.
    SetSpec gappy;
    gappy.overlay = 1;
    for (int i = 0; i <= 100; ++i) gappy.edges.push_back(std::pow(1.05, i));
    for (int i = 1; i <= 100; ++i) {
        gappy.data.push_back(i);
        gappy.include.push_back(i % 4 != 2);
    }
    stage(1, gappy);
    stage(2, SetSpec{{1000, 2000, 4000, 8000}, {7, 7, 7}, 5});
    engine::COMBINE(1, 2);
    ASSERT_EQ(COMPOSITE_SET.SETS_COMBINED, 2);

    double included = 0;
    for (int i = 1; i <= 100; ++i)
        if (i % 4 != 2) included += i;
    const std::vector<double> data = compositeData();
    EXPECT_NEAR(std::accumulate(data.begin(), data.end(), 0.0), included + 21.0, 1e-9);
    // Composite intervals inside an excluded interval of set 1 (and outside
    // set 2) hold nothing and are left out.
    for (int j = 1; j <= COMPOSITE_SET.COMPOSITE_COUNT; ++j) {
        const double mid = std::sqrt(COMPOSITE_SET.COMPOSITE_EDGES(j) * COMPOSITE_SET.COMPOSITE_EDGES(j + 1));
        const int i = static_cast<int>(std::floor(std::log(mid) / std::log(1.05))) + 1;
        if (i >= 1 && i <= 100 && i % 4 == 2 &&
            COMPOSITE_SET.COMPOSITE_EDGES(j + 1) > COMPOSITE_SET.COMPOSITE_EDGES(j)) {
            EXPECT_FALSE(isTrue(COMPOSITE_SET.COMPOSITE_INCLUDE(j))) << "composite interval " << j;
            EXPECT_EQ(COMPOSITE_SET.COMPOSITE_DATA(j), 0.0);
        }
    }
}

TEST_F(CombineTest, CompositeBeyondItsCapacityIsNotBuilt) {
    stage(1, kWorkedBase);
    stage(2, kWorkedMerged);
    engine::COMBINE(1, 2);
    const std::vector<double> before = compositeData();

    // Two disjoint sets of 3000 fine intervals each need 6000 composite
    // intervals.
    SetSpec low;
    SetSpec high;
    low.overlay = 1;
    for (int i = 0; i <= 3000; ++i) {
        low.edges.push_back(std::pow(10.0, i / 3000.0));
        high.edges.push_back(100.0 * std::pow(10.0, i / 3000.0));
    }
    low.data.assign(3000, 1.0);
    high.data.assign(3000, 1.0);
    stage(1, low);
    stage(2, high);
    engine::COMBINE(1, 2);
    EXPECT_EQ(COMPOSITE_SET.SETS_COMBINED, 0);
    EXPECT_EQ(COMPOSITE_SET.COMPOSITE_COUNT, 5);
    EXPECT_EQ(compositeData(), before);
}

// A lognormal mode in slot k: total, geometric mean, geometric SD.
void giveModel(int k, double total, double mean, double gsd) {
    FIT_WORKSET.SET_HAS_MODEL(k) = kTrue;
    FIT_WORKSET.SET_TYPES(1, k) = 2;
    FIT_WORKSET.SET_PARAMS(1, 1, k) = total;
    FIT_WORKSET.SET_PARAMS(2, 1, k) = mean;
    FIT_WORKSET.SET_PARAMS(3, 1, k) = gsd;
}

double modelAmount(double lo, double hi, int k) {
    return engine::ANALDATA(lo, hi, FIT_WORKSET.SET_PARAMS.at(1, 1, k), FIT_WORKSET.SET_TYPES.at(1, k));
}

TEST_F(CombineTest, WellFittedIntervalIsSplitByItsModel) {
    // Set 2 (added, no model) puts a breakpoint at 2 inside set 1's first
    // interval 1..4, so composite interval 1..2 holds a share of it alone.
    for (bool wellFitted : {false, true}) {
        SetUp();
        stage(1, SetSpec{{1, 4, 16}, {8, 8}, 1});
        stage(2, SetSpec{{2, 3, 4, 5}, {1, 1, 1}, 5});
        giveModel(1, 100.0, 1.5, 1.8);
        FIT_WORKSET.SET_WELL_FITTED(1, 1) = textio::toLogical(wellFitted);
        engine::COMBINE(1, 2);
        ASSERT_EQ(COMPOSITE_SET.COMPOSITE_EDGES(2), 2.0);
        const double share = wellFitted ? modelAmount(1, 2, 1) / modelAmount(1, 4, 1) : 0.5;
        EXPECT_NEAR(COMPOSITE_SET.COMPOSITE_DATA(1), 8.0 * share, 1e-12) << wellFitted;
        if (wellFitted) {
            EXPECT_GT(std::fabs(share - 0.5), 0.01);
        }
    }
}

TEST_F(CombineTest, DisjointSetsRescaleByTheirModelsAcrossTheGap) {
    for (bool bothModelled : {false, true}) {
        SetUp();
        stage(1, SetSpec{{1, 2, 4, 8}, {1, 1, 1}, 1});
        stage(2, SetSpec{{16, 32, 64, 128}, {5, 5, 5}, 4, /*rescale=*/1});
        giveModel(1, 10.0, 3.0, 2.0);
        if (bothModelled) giveModel(2, 20.0, 50.0, 2.0);
        engine::COMBINE(1, 2);
        double upper = 0;
        for (int j = 1; j <= COMPOSITE_SET.COMPOSITE_COUNT; ++j)
            if (COMPOSITE_SET.COMPOSITE_EDGES(j) >= 16.0) upper += COMPOSITE_SET.COMPOSITE_DATA(j);
        // The gap runs from set 2's lower edge 16 down to set 1's upper edge 8.
        const double factor = bothModelled ? modelAmount(16, 8, 1) / modelAmount(16, 8, 2) : 1.0;
        EXPECT_NEAR(upper, 15.0 * factor, 1e-9 * factor) << bothModelled;
    }
}

TEST_F(CombineTest, OverlappingSetsRescaleByTheirModelsWithCodeTwo) {
    stage(1, SetSpec{{1, 2, 4, 8}, {1, 1, 1}, 1});
    stage(2, SetSpec{{4, 8, 16, 32}, {5, 5, 5}, 4, /*rescale=*/2});
    giveModel(1, 10.0, 3.0, 2.0);
    giveModel(2, 20.0, 12.0, 2.0);
    engine::COMBINE(1, 2);
    // Above 8 only set 2 contributes; its factor is the ratio of the two
    // models' amounts over the overlap 4..8, not of the data there.
    double upper = 0;
    for (int j = 1; j <= COMPOSITE_SET.COMPOSITE_COUNT; ++j)
        if (COMPOSITE_SET.COMPOSITE_EDGES(j) >= 8.0) upper += COMPOSITE_SET.COMPOSITE_DATA(j);
    const double factor = modelAmount(4, 8, 1) / modelAmount(4, 8, 2);
    EXPECT_NEAR(upper, 10.0 * factor, 1e-9 * factor);
    EXPECT_GT(std::fabs(factor - 0.2), 0.01);  // the data ratio over 4..8 would be 1/5
}

TEST_F(CombineTest, SuperimposedSetMarksIncludedButAddsNothing) {
    // Set 1 excludes 2..4; set 3 (superimposed) covers it. The composite
    // interval 2..4 is then included with value 0, and set 3 adds no
    // breakpoints (the grid ends at 32 whatever set 3's range).
    stage(1, SetSpec{{1, 2, 4, 8}, {1, 9, 1}, 1, 0, {true, false, true}});
    stage(2, SetSpec{{16, 32}, {1}, 4});
    stage(3, SetSpec{{1, 2, 4, 8, 64}, {5, 5, 5, 5}, 2});
    engine::COMBINE(1, 3);
    ASSERT_EQ(COMPOSITE_SET.SETS_COMBINED, 2);
    expectNear(compositeEdges(), {1, 2, 4, 8, 16, 32}, 1e-12);
    expectNear(compositeData(), {1, 0, 1, 0, 1}, 1e-12);
    // Every interval lies under set 3, the gaps 2..4 and 8..16 included.
    for (int j = 1; j <= 5; ++j) EXPECT_TRUE(isTrue(COMPOSITE_SET.COMPOSITE_INCLUDE(j))) << j;
}

}  // namespace
