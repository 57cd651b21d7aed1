// Engine driver: distinct-mode test, composite statistics and the driver's
// handling of the component sets and the composite.
#include "engine/driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/constants.h"
#include "engine/datafit.h"
#include "engine/exponential.h"
#include "engine/logarithm.h"
#include "engine/options.h"
#include "engine/workset.h"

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
    // Column-major layout with four rows per mode: mode j's mean sits at index 4*(j-1)+1. Only
    // column 1 is set, because the count argument of 1 limits the check to that column.
    accepted[1] = c.mean1;
    // Only the candidate's second entry, its mean, varies between cases. The other entries are
    // held fixed.
    const double candidate[4] = {5.0, c.mean2, 1.5, 0.0};
    // Worked case: means 100 and 122 differ by 22, and a tenth of their sum is 22.2, so they count
    // as one mode. With 123 the difference is 23 against 22.3, so the candidate is distinct. A
    // candidate of another type is expected to be distinct whatever its mean.
    EXPECT_EQ(engine::DISTINCT_MODE(c.type2, candidate, 1, 4, 6, acceptedTypes, accepted), c.distinct);
}

INSTANTIATE_TEST_SUITE_P(Means, DistinctModeTest,
                         ::testing::Values(DistinctCase{2, 1.0, 2, 1.2, false},  // d 0.2000000477 <= s 0.2200000080
                                           DistinctCase{2, 1.0, 2, 1.25, true},  // d 0.25 > s 0.2250000034
                                           DistinctCase{2, 100.0, 2, 122.0, false},
                                           DistinctCase{2, 100.0, 2, 123.0, true},
                                           DistinctCase{2, 1.0, 3, 1.0, true},  // other type never conflicts
                                           DistinctCase{3, 122.0, 3, 100.0, false}));

// There are three accepted modes: type 2 with mean 10, type 3 with mean 1, and type 2 with mean
// 1.05. The candidate is type 2 with mean 1. The count argument decides how many leading columns
// DISTINCT_MODE compares.
TEST(DistinctMode, EveryAcceptedModeIsCheckedAndNoneMeansDistinct) {
    const std::int32_t types[6] = {2, 3, 2, 0, 0, 0};
    double accepted[4 * 6] = {};
    accepted[0 * 4 + 1] = 10.0;
    accepted[1 * 4 + 1] = 1.0;
    accepted[2 * 4 + 1] = 1.05;
    const double candidate[4] = {1.0, 1.0, 1.2, 0.0};
    // Close to the third accepted mode only (the second is of another type).
    EXPECT_FALSE(engine::DISTINCT_MODE(2, candidate, 3, 4, 6, types, accepted));
    // With two checked, mode 1 is far away (9 > 1.1) and mode 2 is of another type, so the
    // candidate is distinct.
    EXPECT_TRUE(engine::DISTINCT_MODE(2, candidate, 2, 4, 6, types, accepted));
    // A count of zero compares nothing, and the candidate is reported distinct.
    EXPECT_TRUE(engine::DISTINCT_MODE(2, candidate, 0, 4, 6, types, accepted));
}

// Holds two interval amounts and the total, geometric mean, median and geometric SD that DATASTAT
// is expected to return for them.
struct StatCase {
    double a1, a2;
    double total, geoMean, median, geoSD;
};

class DatastatTest : public ::testing::TestWithParam<StatCase> {};

TEST_P(DatastatTest, TwoIntervalsOnEdges124) {
    const StatCase& c = GetParam();
    const double edges[3] = {1.0, 2.0, 4.0};
    // Each mid size is the geometric centre of its interval: sqrt(1*2) and sqrt(2*4).
    const double mids[2] = {std::sqrt(2.0), std::sqrt(8.0)};
    const double amounts[2] = {c.a1, c.a2};
    const textio::logical include[2] = {kTrue, kTrue};
    // The outputs start at -1, so an output DATASTAT leaves unwritten cannot match an expectation.
    double total = -1, gm = -1, median = -1, gsd = -1;
    engine::DATASTAT(edges, mids, amounts, include, 2, total, gm, median, gsd);
    EXPECT_NEAR(total, c.total, 1e-12);
    EXPECT_NEAR(gm, c.geoMean, 1e-4);
    EXPECT_NEAR(median, c.median, 1e-4);
    EXPECT_NEAR(gsd, c.geoSD, 1e-4);
}

// Worked second case: ln gm = (1*0.5 + 3*1.5)/4 * ln2, so gm = 2^1.25. Half of 4 is 2, which is
// one unit into the second interval's 3. Interpolating in log size, that lands at 2*2^(1/3). The
// log deviations are -0.75 ln2 and 0.25 ln2, so the variance is (0.5625 + 3*0.0625)/4 * ln2², and
// exp(0.433*ln2) ≈ 1.350.
INSTANTIATE_TEST_SUITE_P(Amounts, DatastatTest,
                         ::testing::Values(
                             // Half the total reached exactly after the first interval is not
                             // enough: the median lies at the lower edge of the second.
                             StatCase{1.0, 1.0, 2.0, 2.0, 2.0, std::sqrt(2.0)},
                             StatCase{1.0, 3.0, 4.0, std::pow(2.0, 1.25), std::pow(2.0, 4.0 / 3.0), 1.3500}));

// The spread sums D (ln M - L)^2 with the square formed before the weight
// multiplies it; weighting first rounds differently on this spectrum.
TEST(Datastat, SpreadSquaresTheLogDeviationBeforeWeighting) {
    constexpr int n = 7;
    double edges[n + 1], mids[n], amounts[n];
    textio::logical include[n];
    // Edges sit half a ratio step either side of each mid, so mids[i] is the geometric centre of
    // edges i and i+1.
    for (int i = 0; i <= n; ++i) edges[i] = 0.013 * std::pow(3.7, i - 0.5);
    for (int i = 0; i < n; ++i) {
        mids[i] = 0.013 * std::pow(3.7, i);
        amounts[i] = 0.3 + 1.7 * i * i + 0.11 * i;
        include[i] = kTrue;
    }
    // The reference value repeats each guarded division with this term. It follows the same order
    // of operations because the final check is EXPECT_EQ, which compares bit for bit.
    const double tiny = double(1e-30f);
    double t = 0.0, s = 0.0;
    for (int i = 0; i < n; ++i) {
        t += amounts[i];
        s += amounts[i] * engine::logarithm(mids[i]);
    }
    // This is the log of the geometric mean, recomputed the way the spread expects it.
    const double l = engine::logarithm(tiny + engine::exponential(s / (tiny + t)));
    double v = 0.0;
    for (int i = 0; i < n; ++i) {
        const double dl = engine::logarithm(mids[i]) - l;
        // The square is formed first and the weight is applied after. This order is the one the
        // test pins down.
        v += amounts[i] * (dl * dl);
    }
    double total, gm, median, gsd;
    engine::DATASTAT(edges, mids, amounts, include, n, total, gm, median, gsd);
    EXPECT_EQ(gsd, engine::exponential(std::sqrt(v / (tiny + t))));
}

// The third interval carries 100 but is excluded, so the total is 2. Half of it is reached exactly
// at edge 2, which gives a median of 2.
TEST(Datastat, ExcludedIntervalsAreLeftOutAndNoPositiveAmountGivesMedianZero) {
    const double edges[4] = {1.0, 2.0, 4.0, 8.0};
    const double mids[3] = {std::sqrt(2.0), std::sqrt(8.0), std::sqrt(32.0)};
    const double amounts[3] = {1.0, 1.0, 100.0};
    const textio::logical include[3] = {kTrue, kTrue, kFalse};
    double total, gm, median, gsd;
    engine::DATASTAT(edges, mids, amounts, include, 3, total, gm, median, gsd);
    EXPECT_DOUBLE_EQ(total, 2.0);
    EXPECT_NEAR(median, 2.0, 1e-12);

    // With nothing to weigh, the guarded sums divide to 0, so the geometric mean and SD come out
    // as exp(0) = 1.
    const double zeros[3] = {0.0, 0.0, 0.0};
    // Reset so that a median of 0 must come from this call.
    median = -1;
    engine::DATASTAT(edges, mids, zeros, include, 3, total, gm, median, gsd);
    EXPECT_EQ(total, 0.0);
    EXPECT_EQ(median, 0.0);
    EXPECT_DOUBLE_EQ(gm, 1.0);
    EXPECT_DOUBLE_EQ(gsd, 1.0);
}

// ---------------------------------------------------------------------------
// AUTOFIT. The curve fit under DATAFIT is replaced by a script keyed by the
// set's lowest edge: with start values taken from the data it returns the
// scripted means (total 10, spread 1.5); started from given parameters (the
// composite from collected modes) it keeps them. Either way its criterion
// meets every target.

using A = engine::AutofitArrays;

// Bundles every AUTOFIT argument with test defaults. The -7 values mark outputs that some tests
// check were left untouched. The array types are indexed from 1, as (interval, set) or (row, mode,
// set). IndexesOutsideTheArraysAreKeptInside expects a stop beyond 4002 to end there.
struct AutofitArgs {
    textio::logical reportFlag = kFalse;
    std::int32_t dataDim = 4002;
    std::int32_t resultParams = 3;
    A::SetInts overlay, rescale, maxModes, start, stop, nFitted;
    A::SetReals target;
    A::ModeSetInts fitFunction;
    std::int32_t nModes = 6, nUsed = 0, firstSet = 1, lastSet = 2, combined = -7;
    A::EdgeColumns dp;
    A::DataColumns data;
    A::FlagColumns include;
    A::ComponentParams params;
    A::ModeInts compFunction;
    double compTarget = 0.01;
    std::int32_t compMaxModes = 6, compStart = -7, compStop = -7;
    A::Edges compDp;
    A::Reals compData;
    A::Flags compInclude;
    double median = -7, geoMean = -7, geoSD = -7;
    A::Reals model;
    A::RowReals compParams;
    double compCriterion = -7;
    std::int32_t compNFitted = -7;
    A::SetRowInts fixFlag;
    A::SetRowReals fixValue, lower, upper;
    A::RowInts compFixFlag;
    A::RowReals compFixValue, compLower, compUpper;
    // With 1, the composite starts from the modes collected from the set fits, and AUTO_ESTIMATE
    // is expected off afterwards. With 0, it uses the caller's compFunction slots, and
    // AUTO_ESTIMATE is expected on.
    std::int32_t modeSource = 1;

    // Set k: n log-even intervals from `low` by `ratio`, amounts 1, all
    // included, requested modes as given.
    void set(int k, int overlayCode, double low, int n, std::vector<std::int32_t> modes, double ratio = 1.5) {
        // In these tests set 1 uses code 1, code 4 sets are fitted and combined, code 2 sets are
        // fitted but not counted in `combined`, and code 0 sets are not fitted.
        overlay(k) = overlayCode;
        start(k) = 1;
        stop(k) = n;
        target(k) = 0.01;
        maxModes(k) = 6;
        // There are n+1 edges. For example, low 1 and ratio 1.5 give 1, 1.5, 2.25, …
        for (int i = 1; i <= n + 1; ++i) dp(i, k) = low * std::pow(ratio, i - 1);
        for (int i = 1; i <= n; ++i) {
            data(i, k) = 1.0;
            include(i, k) = kTrue;
        }
        // Slots past the given list are set to 0, which the tests read as "no fit function".
        for (int j = 1; j <= 6; ++j) fitFunction(j, k) = j <= int(modes.size()) ? modes[j - 1] : 0;
    }

    void run() {
        engine::AUTOFIT(reportFlag, dataDim, resultParams, overlay, rescale, target, maxModes, fitFunction, start, stop,
                        nModes, nUsed, firstSet, lastSet, combined, dp, data, include, params, nFitted, compFunction,
                        compTarget, compMaxModes, compStart, compStop, compDp, compData, compInclude, median, geoMean,
                        geoSD, model, compParams, compCriterion, compNFitted, fixFlag, fixValue, compFixFlag,
                        compFixValue, lower, upper, compLower, compUpper, modeSource);
    }
};

// Records one curve-fit call: the interval count, then per mode the type, the mean after start
// values are applied, and the freeze flag of parameter row 1.
struct CurveFitCall {
    int n;
    std::vector<std::int32_t> types;
    std::vector<double> means;
    std::vector<std::int32_t> freezeRow1;
};

class AutofitTest : public ::testing::Test {
protected:
    // Fresh working storage, options and arguments; the scripted curve fit
    // stays installed.
    void reset() {
        // These globals persist between AUTOFIT calls, so each case starts from their defaults to
        // keep one case's fits from leaking into the next.
        engine::FIT_WORKSET = engine::FitWorkset{};
        engine::COMPOSITE_SET = engine::CompositeSet{};
        engine::USERFLAG();
        args = std::make_unique<AutofitArgs>();
        calls.clear();
    }
    void SetUp() override {
        reset();
        // Parameters come in blocks of 4 per mode and freeze flags in blocks of 6 per mode.
        // Looking up an unscripted lowest edge through the map's operator[] gives an empty list,
        // so every mean there defaults to 1.0. When AUTO_ESTIMATE is off, the incoming parameters
        // pass through unchanged.
        previous = engine::setDatafitCurveFit([this](const double* edges, const double*, const double*, std::int32_t n,
                                                     std::int32_t nm, const double*, const std::int32_t* types,
                                                     double* params, const textio::logical*, const std::int32_t* freeze,
                                                     const double*, const double*, const double*) {
            const bool fromData = textio::isTrue(engine::ENGINE_OPTIONS.AUTO_ESTIMATE);
            const std::vector<double>& means = script[edges[0]];
            CurveFitCall call{n, {}, {}, {}};
            for (int m = 1; m <= nm; ++m) {
                double* p = params + 4 * (m - 1);
                if (fromData) {
                    p[0] = 10.0;
                    p[1] = m <= int(means.size()) ? means[m - 1] : 1.0;
                    p[2] = 1.5;
                }
                call.types.push_back(types[m - 1]);
                call.means.push_back(p[1]);
                call.freezeRow1.push_back(freeze[6 * (m - 1)]);
            }
            // The fourth entry of mode 1 takes 0.001, which lies below every 0.01 target.
            // CompositeComesBackWithEmptyIntervalsExcluded reads it back as compCriterion.
            params[3] = 0.001;
            calls.push_back(call);
        });
    }
    void TearDown() override { engine::setDatafitCurveFit(previous); }

    std::unique_ptr<AutofitArgs> args;
    std::map<double, std::vector<double>> script;
    std::vector<CurveFitCall> calls;
    engine::CurveFitRoutine previous;
};

// The expected fitted flags show that an overlay code alone is not enough without three included
// intervals. With code 0, even ten included intervals do not lead to a fit. `combined` counts set
// 1 plus a fitted set 2.
TEST_F(AutofitTest, FitsSetsWithThreeIncludedIntervalsAndAnOverlay) {
    struct Case {
        int overlay;
        int included;
        bool fitted;
    };
    for (const Case c : {Case{4, 3, true}, Case{4, 2, false}, Case{0, 10, false}}) {
        reset();
        args->set(1, 1, 1.0, 10, {2});
        args->set(2, c.overlay, 100.0, 10, {2});
        // The set keeps only its first `included` intervals.
        for (int i = c.included + 1; i <= 10; ++i) args->include(i, 2) = kFalse;
        args->run();
        EXPECT_EQ(textio::isTrue(engine::FIT_WORKSET.SET_FITTED(2)), c.fitted) << c.overlay << " " << c.included;
        EXPECT_EQ(args->fitFunction(1, 2), c.fitted ? 2 : 0);
        EXPECT_EQ(args->combined, c.fitted ? 2 : 1);
    }
}

TEST_F(AutofitTest, SetNotFittedReturnsNoneOfItsSlotsLastFit) {
    script[100.0] = {7.0};
    args->set(1, 1, 1.0, 10, {2});
    args->set(2, 4, 100.0, 10, {2});
    args->run();
    ASSERT_EQ(args->fitFunction(1, 2), 2);
    ASSERT_EQ(args->nFitted(2), 1);

    // Next call: set 2 now has two included intervals and is not fitted. Its
    // slot must not hand back the earlier fit, nor feed it to the composite.
    args->set(2, 4, 100.0, 10, {2});
    for (int i = 3; i <= 10; ++i) args->include(i, 2) = kFalse;
    args->set(3, 4, 1000.0, 10, {2});
    args->lastSet = 3;
    // The -1 markers show which slots the second run writes: the criterion slot 4 is expected to
    // become 0, while the mean slot 2 keeps -1.
    for (int p = 1; p <= 7; ++p) args->params(p, 1, 2) = -1.0;
    // Only the second run's calls are examined. Set 3 is fitted and combined, which gives combined
    // 2.
    calls.clear();
    args->run();
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(args->fitFunction(j, 2), 0) << j;
    EXPECT_EQ(args->nFitted(2), 0);
    EXPECT_EQ(args->params(4, 1, 2), 0.0);   // no criterion
    EXPECT_EQ(args->params(2, 1, 2), -1.0);  // the caller's values stay
    EXPECT_EQ(args->combined, 2);
    // No call sees the earlier mean 7, neither set 2's own fit nor the composite.
    for (const CurveFitCall& call : calls)
        for (double mean : call.means) EXPECT_NE(mean, 7.0);
}

// Set 1's modes are both kept even though they are close. Set 2's 1.02 is dropped (0.02 <= 0.202).
// Set 3 is not counted in `combined`, yet its type-3 mode still joins the composite.
TEST_F(AutofitTest, CollectsDistinctModesFirstSetWholeAtMostSix) {
    script[1.0] = {1.0, 1.05};    // close, but both of the first set
    script[100.0] = {1.02, 5.0};  // 1.02 is close to 1.0: left out
    script[1000.0] = {1.0};       // superimposed, Rosin-Rammler: other type
    args->set(1, 1, 1.0, 10, {2, 2});
    args->set(2, 4, 100.0, 10, {2, 2});
    args->set(3, 2, 1000.0, 10, {3});
    args->lastSet = 3;
    // Row 1, mode 2, set 2. Because 1.02 is dropped, mode 5.0 is the third collected, so its
    // freeze flag and value move to composite slot 3.
    args->fixFlag(1, 2, 2) = 1;  // set 2's mode 2 arrives in composite slot 3
    args->fixValue(1, 2, 2) = 42.0;
    args->run();
    ASSERT_EQ(args->combined, 2);
    const CurveFitCall& composite = calls.back();
    EXPECT_EQ(composite.types, (std::vector<std::int32_t>{2, 2, 2, 3}));
    EXPECT_EQ(composite.means, (std::vector<double>{1.0, 1.05, 5.0, 1.0}));
    EXPECT_EQ(composite.freezeRow1, (std::vector<std::int32_t>{0, 0, 1, 0}));
    EXPECT_EQ(args->compFixValue(1, 3), 42.0);
    // Start values come from the collected modes, so the composite call sees the collected means
    // unchanged.
    EXPECT_FALSE(textio::isTrue(engine::ENGINE_OPTIONS.AUTO_ESTIMATE));
    const std::int32_t expectedTypes[6] = {2, 2, 2, 3, 0, 0};
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(args->compFunction(j), expectedTypes[j - 1]) << j;
    EXPECT_EQ(args->compParams(2, 3), 5.0);

    // Eight distinct modes: the first six in collection order.
    reset();
    // The two sets have eight distinct means, so collection stops at six.
    script[1.0] = {1, 10, 100, 1000};
    script[100.0] = {3, 30, 300, 3000};
    args->set(1, 1, 1.0, 10, {2, 2, 2, 2});
    args->set(2, 4, 100.0, 10, {2, 2, 2, 2});
    args->run();
    ASSERT_EQ(args->combined, 2);
    EXPECT_EQ(calls.back().means, (std::vector<double>{1, 10, 100, 1000, 3, 30}));
    EXPECT_EQ(engine::COMPOSITE_SET.COLLECTED_COUNT, 6);
}

// Caller slots 2 and 5 move up to 1 and 2. The fix flag, fix value and bounds of slot 5 travel
// with it to slot 2.
TEST_F(AutofitTest, CallersCompositeModesCloseUpTowardsSlotOne) {
    args->set(1, 1, 1.0, 10, {2});
    args->set(2, 4, 100.0, 10, {2});
    args->modeSource = 0;
    args->compFunction(2) = 2;
    args->compFunction(5) = 3;
    args->compFixFlag(1, 5) = 1;
    args->compFixValue(1, 5) = 9.0;
    args->compLower(2, 5) = 0.5;
    args->compUpper(3, 5) = 7.0;
    args->run();
    ASSERT_EQ(args->combined, 2);
    EXPECT_EQ(calls.back().types, (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(calls.back().freezeRow1, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(args->compFixFlag(1, 2), 1);
    EXPECT_EQ(args->compFixValue(1, 2), 9.0);
    EXPECT_EQ(args->compLower(2, 2), 0.5);
    EXPECT_EQ(args->compUpper(3, 2), 7.0);
    EXPECT_TRUE(textio::isTrue(engine::ENGINE_OPTIONS.AUTO_ESTIMATE));
    const std::int32_t expectedTypes[6] = {2, 3, 0, 0, 0, 0};
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(args->compFunction(j), expectedTypes[j - 1]) << j;
    EXPECT_EQ(args->compNFitted, 2);
}

// With one set combined, every composite output keeps its -7 marker, and compDp stays at its
// default.
TEST_F(AutofitTest, OneCombinedSetWritesNoComposite) {
    args->set(1, 1, 1.0, 10, {2});
    args->set(2, 2, 1.0, 10, {2});  // superimposed
    args->run();
    EXPECT_EQ(args->combined, 1);
    EXPECT_EQ(args->fitFunction(1, 2), 2);  // still fitted
    EXPECT_EQ(args->compStart, -7);
    EXPECT_EQ(args->compStop, -7);
    EXPECT_EQ(args->compCriterion, -7);
    EXPECT_EQ(args->compNFitted, -7);
    EXPECT_EQ(args->compDp(1), 0.0);
    EXPECT_EQ(args->median, -7);
}

TEST_F(AutofitTest, CompositeComesBackWithEmptyIntervalsExcluded) {
    // Identical base and merged sets: zero-width composite intervals at
    // both ends, value 0, returned excluded.
    args->set(1, 1, 1.0, 4, {2}, 2.0);
    // Both sets have edges 1, 2, 4, 8, 16. The composite gains a zero-width interval at each end,
    // giving six intervals and seven edges.
    args->set(2, 4, 1.0, 4, {2}, 2.0);
    args->run();
    ASSERT_EQ(args->combined, 2);
    EXPECT_EQ(args->compStart, 1);
    ASSERT_EQ(args->compStop, 6);
    EXPECT_FALSE(textio::isTrue(args->compInclude(1)));
    EXPECT_FALSE(textio::isTrue(args->compInclude(6)));
    for (int i = 2; i <= 5; ++i) {
        EXPECT_TRUE(textio::isTrue(args->compInclude(i)));
        EXPECT_NEAR(args->compData(i), 1.0, 1e-12);
    }
    EXPECT_NEAR(args->compDp(7), 16.0, 1e-12);
    EXPECT_EQ(args->compCriterion, 0.001);
    // Statistics over the four unit intervals 1..16.
    EXPECT_NEAR(args->median, 4.0, 1e-9);
    EXPECT_NEAR(args->geoMean, 4.0, 1e-9);
}

TEST_F(AutofitTest, ZeroEdgeIsFlooredAndItsMidSizeStaysPositive) {
    args->set(1, 1, 1.0, 10, {2});
    args->set(2, 4, 100.0, 10, {2});
    args->dp(1, 1) = 0.0;
    // The negative amount is expected to be raised to kTiny in the working set.
    args->data(2, 1) = -3.0;
    args->run();
    const engine::FitWorkset& w = engine::FIT_WORKSET;
    EXPECT_EQ(w.SET_EDGES(1, 1), engine::kTiny);
    // The mid is the geometric mean of the raised edge kTiny and the next edge 1.5.
    EXPECT_EQ(w.SET_MIDS(1, 1), std::sqrt(engine::kTiny * 1.5));
    EXPECT_GT(w.SET_MIDS(1, 1), 0.0);
    EXPECT_EQ(w.SET_DATA(2, 1), engine::kTiny);
}

// Every start, stop, set range and mode or parameter count here lies outside the arrays. The
// expectations show a clamped start of 1, a stop of 4002, and zero intervals for set 3, which
// leaves it unfitted.
TEST_F(AutofitTest, IndexesOutsideTheArraysAreKeptInside) {
    args->set(1, 1, 1.0, 10, {2});
    args->set(2, 4, 100.0, 10, {2});
    args->stop(2) = 9000;
    args->start(1) = -5;
    args->set(3, 5, 10.0, 10, {2});
    args->start(3) = 99999;
    args->firstSet = 0;
    args->lastSet = 9;
    args->nModes = 40;
    args->resultParams = 12;
    args->run();  // the bounds-checked build aborts on any stray index
    EXPECT_EQ(engine::FIT_WORKSET.SET_FIRST(1), 1);
    EXPECT_EQ(engine::FIT_WORKSET.SET_LAST(2), 4002);
    EXPECT_EQ(engine::FIT_WORKSET.SET_COUNT(3), 0);
    EXPECT_EQ(args->fitFunction(1, 3), 0);
}

TEST(AutofitRealFit, TwoLognormalHalvesGiveOneCompositeMode) {
    // One lognormal distribution (geometric mean 2, GSD 1.6) measured as
    // two overlapping sets; with the real curve fit both component fits
    // find it, the composite starts from one collected mode and finds it
    // again.
    engine::FIT_WORKSET = engine::FitWorkset{};
    engine::COMPOSITE_SET = engine::CompositeSet{};
    engine::USERFLAG();
    auto args = std::make_unique<AutofitArgs>();
    const double lnMean = std::log(2.0);
    const double lnSd = std::log(1.6);
    // Returns the lognormal mass between a and b, scaled to a total of 100.
    auto mass = [&](double a, double b) {
        auto cdf = [&](double x) { return 0.5 * std::erfc(-(std::log(x) - lnMean) / (lnSd * std::sqrt(2.0))); };
        return 100.0 * (cdf(b) - cdf(a));
    };
    // Set 1 spans 0.3 to about 2.89 and set 2 spans 1 to about 16.4, so they overlap between 1 and
    // 2.89.
    args->set(1, 1, 0.3, 20, {2}, 1.12);
    args->set(2, 4, 1.0, 20, {2}, 1.15);
    for (int k = 1; k <= 2; ++k)
        for (int i = 1; i <= 20; ++i) args->data(i, k) = mass(args->dp(i, k), args->dp(i + 1, k));
    args->run();
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(args->fitFunction(1, k), 2);
        EXPECT_NEAR(args->params(2, 1, k), 2.0, 0.02) << k;
        // The spread is compared through |ln|, so either a value or its reciprocal passes.
        EXPECT_NEAR(std::fabs(std::log(args->params(3, 1, k))), lnSd, 0.02) << k;
    }
    ASSERT_EQ(args->combined, 2);
    // Both set fits give means near 2, which lie within a tenth of their sum, so only one mode is
    // collected.
    EXPECT_EQ(engine::COMPOSITE_SET.COLLECTED_COUNT, 1);
    EXPECT_EQ(args->compFunction(1), 2);
    EXPECT_EQ(args->compNFitted, 1);
    EXPECT_NEAR(args->compParams(2, 1), 2.0, 0.05);
    EXPECT_NEAR(args->geoMean, 2.0, 0.1);
    EXPECT_LT(args->compCriterion, 0.05);
}

}  // namespace
