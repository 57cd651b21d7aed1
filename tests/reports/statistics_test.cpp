#include "reports/statistics.h"
#include "reports/module_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/distributions.h"
#include "report_fixture.h"
#include "support/lognormal_median.h"

namespace reports_test {
namespace {

using core::DATASET_INFO;
using core::DATASET_POINTS;

class Statistics : public ::testing::Test {
protected:
    void SetUp() override { core::resetInitialState(); }

    // Set 1 from its edges and amounts, converted and made current.
    static void load(const std::vector<Real>& edges, const std::vector<Real>& amounts) {
        placeSet(1, edges, amounts);
        DATASET_INFO.CURRENT_SET = 1;
        core::CONVERTDATA(1);
    }
};

// A classified number spectrum as plain values: intervals between the
// edges (micrometres) with their amounts, mid sizes the geometric means of
// the edges, every interval included and uncorrected, the whole set the
// range.
struct PlainSet {
    std::vector<Real> edges, mids, amounts, dataCorr, density, sizeCorr;
    std::vector<core::logical> include;
    reports::ConvertedSet set;

    PlainSet(std::vector<Real> e, std::vector<Real> a) : edges(std::move(e)), amounts(std::move(a)) {
        const std::size_t n = amounts.size();
        for (std::size_t j = 0; j < n; ++j) mids.push_back(std::sqrt(edges[j] * edges[j + 1]));
        dataCorr.assign(n, 1.0f);
        include.assign(n, core::kTrue);
        density.assign(n + 1, 1000.0f);
        sizeCorr.assign(n + 1, 1.0f);
        set.edges = edges;
        set.mids = mids;
        set.amounts = amounts;
        set.shown = amounts;
        set.dataCorr = dataCorr;
        set.include = include;
        set.density = density;
        set.sizeCorr = sizeCorr;
        set.first = 0;
        set.last = static_cast<Int>(n) - 1;
        set.meanFreePath = core::CONVERSION_TABLES.GAS_MEAN_FREE_PATH;
    }
    reports::DataStats data() const { return reports::dataStatistics(set, reports::FirstPass::Amounts); }
};

// The numerics take the set as plain values: no data set, current set or
// display setting of the program is read.
class PlainStatistics : public ::testing::Test {
protected:
    void SetUp() override { core::resetCodeTables(); }
};

// Edges 1, 2, 4, 8, 16 um with amounts 1, 3, 2, 1: half the total (3.5)
// lies 2.5 / 3 into [2, 4], and the parabola through the densities of the
// densest interval and its neighbours peaks at 5/3 of a doubling above 1.
TEST_F(PlainStatistics, MedianAndModeOfAHandCase) {
    const PlainSet plain({1, 2, 4, 8, 16}, {1, 3, 2, 1});
    std::vector<Real> reportSizes(5, 0.0f);
    const reports::DataStats d = reports::dataStatistics(plain.set, reports::FirstPass::Amounts, reportSizes);
    EXPECT_FLOAT_EQ(d.total, 7.0f);
    EXPECT_NEAR(d.median, 2.0 + 2.0 * 2.5 / 3.0, 1e-5);
    EXPECT_NEAR(d.mode, std::pow(2.0, 5.0 / 3.0), 1e-5);
    // mid sizes are the geometric means of the edges: ln gm = 13.5/7 ln 2
    EXPECT_NEAR(d.geoMean, std::pow(2.0, 13.5 / 7.0), 1e-5);
    EXPECT_FLOAT_EQ(d.below1um, 0.0f);
    EXPECT_FLOAT_EQ(d.above1um, 1.0f);
    // the boundaries come back as geometric diameters in the display unit
    EXPECT_EQ(reportSizes, plain.edges);
}

TEST_F(PlainStatistics, IntervalWithoutCorrectionFactorTakesPartInNothing) {
    // The densest interval (8 on [2, 4]) is switched off by its factor.
    PlainSet plain({0.5, 2, 4, 8, 16}, {3, 8, 2, 2});
    plain.dataCorr[1] = 0.0f;
    const reports::DataStats d = plain.data();
    EXPECT_FLOAT_EQ(d.total, 7.0f);
    // 0.5 of the 1.5 um of [0.5, 2] lies below 1 um: 3 x 1/3 of 7.
    EXPECT_NEAR(d.below1um, 1.0 / 7.0, 1e-6);
    EXPECT_NEAR(d.above1um, 6.0 / 7.0, 1e-6);
    // median: 3.5 of 7 reached a quarter into [4, 8], the gap skipped
    EXPECT_NEAR(d.median, 5.0, 1e-5);
    // densest: [4, 8] (2 / ln 2, the first of two); its lower neighbour
    // has no density, so the parabola peaks at the upper end
    EXPECT_NEAR(d.mode, 8.0, 1e-4);
}

TEST_F(PlainStatistics, CutAtOneMicrometreFollowsTheDisplayUnit) {
    PlainSet plain({500, 2000, 4000}, {3, 3});
    plain.set.sizeUnit = 1;  // nm: the cut is at 1000
    EXPECT_NEAR(plain.data().below1um, 0.5 / 1.5 * 3.0 / 6.0, 1e-6);
}

// The range is the set's fitting range: intervals outside it count in
// nothing, and the mode's parabola still takes its neighbours from the set.
TEST_F(PlainStatistics, OnlyTheRangeCounts) {
    PlainSet plain({1, 2, 4, 8, 16, 32}, {50, 1, 3, 2, 1});
    plain.set.first = 1;
    plain.set.last = 4;
    const reports::DataStats d = plain.data();
    EXPECT_FLOAT_EQ(d.total, 7.0f);
    EXPECT_NEAR(d.median, 4.0 + 4.0 * 2.5 / 3.0, 1e-5);
    // the densest interval of the range, [4, 8], with [2, 4] and [8, 16]
    EXPECT_NEAR(d.mode, std::pow(2.0, 1.0 + 5.0 / 3.0), 1e-4);
}

// The mode falls back on the densest interval's mid size where no parabola
// can be placed; without an amount above 0 the total is 0 and nothing else
// exists.
TEST_F(PlainStatistics, ModeAndMedianFallBacks) {
    struct Case {
        std::vector<Real> amounts;
        int modeInterval;  // 0: no mode
    };
    const Case cases[] = {
        {{5, 3, 2, 1}, 1},  // densest first: no lower neighbour
        {{1, 2, 3, 5}, 4},  // densest last: no upper neighbour
        {{2, 5, 5, 2}, 0},  // equal densest, the first wins: vertex at the middle
        {{0, 0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modeInterval);
        const PlainSet plain({1, 2, 4, 8, 16}, c.amounts);
        const reports::DataStats d = plain.data();
        if (c.modeInterval > 0) {
            EXPECT_FLOAT_EQ(d.mode, plain.mids[std::size_t(c.modeInterval - 1)]);
        } else if (c.modeInterval == 0) {
            EXPECT_NEAR(d.mode, 4.0, 1e-5);
        } else {
            EXPECT_EQ(d.total, 0.0f);
            for (Real v : {d.mode, d.median, d.geoMean, d.geoStd, d.below1um, d.above1um, d.acgihLn, d.acgihPol})
                EXPECT_TRUE(reports::isUndefined(v)) << v;
        }
    }
}

// One lognormal number mode, 100 #/cc, Dg 1 um, sigma 1.5, over a set
// shown in volume weighting (um3/cc): from 0 to infinity the Hatch-Choate
// relations; over data intervals that cut the mode at its median, half of
// its number.
TEST_F(PlainStatistics, FittedModeInTheSetsWeighting) {
    const PlainSet plain(logEdges(1.0, 100.0, 10), std::vector<Real>(20, 1.0f));
    reports::FittedModes modes;
    modes.modes[0] = {core::FUNCTION_LOGNORMAL, 100.0f, 1.0f, 1.5f, true};
    reports::ConvertedSet set = plain.set;
    const reports::FittedStats number =
        reports::fittedStatistics(set, modes, core::WEIGHT_NUMBER, reports::FitRange::DataIntervals);
    EXPECT_NEAR(number.total, 50.0, 1e-3);
    EXPECT_NEAR(number.below1um + number.above1um, 1.0, 1e-6);
    set.weighting = core::WEIGHT_VOLUME;
    const reports::FittedStats volume =
        reports::fittedStatistics(set, modes, core::WEIGHT_NUMBER, reports::FitRange::ZeroToInfinity);
    const double s2 = std::log(1.5) * std::log(1.5);
    EXPECT_NEAR(volume.total, 109.722, 1e-5 * 109.722);
    EXPECT_NEAR(volume.geoMean, std::exp(3.0 * s2), 1e-5);
    EXPECT_NEAR(volume.geoStd, 1.5, 1e-5);
    // the fractions are the model's in its own weighting
    EXPECT_NEAR(volume.below1um, 0.5, 1e-5);
    EXPECT_NEAR(volume.boundSizes[1], 1.0f, 1e-6f);
    // no mode shown: nothing
    for (reports::FittedMode& m : modes.modes) m.shown = false;
    const reports::FittedStats hidden =
        reports::fittedStatistics(set, modes, core::WEIGHT_NUMBER, reports::FitRange::ZeroToInfinity);
    EXPECT_EQ(hidden.total, 0.0f);
    EXPECT_FALSE(hidden.fractions);
}

// The size at which the lognormal number modes' sum per ln size, times
// d^q (q 0 number, 3 volume), is highest between lo and hi: a grid of steps
// of 2e-5 in ln size, in double precision.
double densestOnAGrid(const reports::FittedModes& modes, double q, double lo, double hi) {
    double best = lo, highest = -1.0;
    for (double u = std::log(lo); u <= std::log(hi); u += 2e-5) {
        double f = 0.0;
        for (const reports::FittedMode& m : modes.modes) {
            if (m.code != core::FUNCTION_LOGNORMAL) continue;
            const double s = std::log(double(m.spread)), z = (u - std::log(double(m.mean))) / s;
            f += m.total / s * std::exp(-0.5 * z * z);
        }
        f *= std::exp(q * u);
        if (f > highest) {
            highest = f;
            best = std::exp(u);
        }
    }
    return best;
}

// Modes 1 and 3 fitted with mode 2 empty between them (an automatic mode
// that came out empty): both count, and the fitted sum, whose modes overlap,
// has a mode of its own where its amount per ln size is highest, in the
// set's weighting and within the table's sizes.
TEST_F(PlainStatistics, EveryFittedModeCountsAndTheSumHasItsOwnMode) {
    PlainSet plain(logEdges(0.1, 100.0, 10), std::vector<Real>(30, 1.0f));
    reports::FittedModes modes;
    modes.modes[0] = {core::FUNCTION_LOGNORMAL, 3.0f, 1.0f, 1.5f, true};
    modes.modes[2] = {core::FUNCTION_LOGNORMAL, 6.0f, 2.0f, 1.6f, true};
    struct Case {
        Int weighting;
        double q;
        Int first;  // the first interval of the data range (3.16 um from interval 15)
    };
    for (const Case c :
         {Case{core::WEIGHT_NUMBER, 0.0, 0}, Case{core::WEIGHT_VOLUME, 3.0, 0}, Case{core::WEIGHT_NUMBER, 0.0, 15}}) {
        SCOPED_TRACE(testing::Message() << "weighting " << c.weighting << ", from interval " << c.first);
        reports::ConvertedSet set = plain.set;
        set.weighting = c.weighting;
        set.first = c.first;
        const reports::FittedStats inf =
            reports::fittedStatistics(set, modes, core::WEIGHT_NUMBER, reports::FitRange::ZeroToInfinity);
        const reports::FittedStats data =
            reports::fittedStatistics(set, modes, core::WEIGHT_NUMBER, reports::FitRange::DataIntervals);
        if (c.weighting == core::WEIGHT_NUMBER) {
            EXPECT_NEAR(inf.total, 9.0, 1e-4 * 9.0);
        }
        const double infMode = densestOnAGrid(modes, c.q, 1e-3, 1e3);
        const double dataMode = densestOnAGrid(modes, c.q, plain.edges[std::size_t(c.first)], 100.0);
        EXPECT_NEAR(inf.mode, infMode, 1e-4 * infMode);
        EXPECT_NEAR(data.mode, dataMode, 1e-4 * dataMode);
        // Cut at 3.16 um, the number sum is highest at the range's lower end.
        if (c.first == 15) {
            EXPECT_NEAR(data.mode, plain.edges[15], 1e-4 * plain.edges[15]);
        }
    }
}

// A mode in the data of the cumulative display form: the statistics read
// the amounts, not the displayed cumulative values.
TEST_F(Statistics, DataFormOfTheDisplayDoesNotChangeTheStatistics) {
    load({1, 2, 4, 8, 16}, {1, 3, 2, 1});
    reports::PARTSTATS(core::WEIGHT_NUMBER);
    const reports::SIZE_STATS_t classified = reports::detail::moduleState().SIZE_STATS;
    DATASET_INFO.DATA_TYPE_DISP(1) = core::DATA_CUM_LESS;
    core::CONVERTDATA(1);
    reports::PARTSTATS(core::WEIGHT_NUMBER);
    EXPECT_EQ(reports::detail::moduleState().SIZE_STATS.DATA_TOTAL, classified.DATA_TOTAL);
    EXPECT_EQ(reports::detail::moduleState().SIZE_STATS.DATA_MEDIAN, classified.DATA_MEDIAN);
    EXPECT_EQ(reports::detail::moduleState().SIZE_STATS.DATA_MODE, classified.DATA_MODE);
    EXPECT_EQ(reports::detail::moduleState().SIZE_STATS.DATA_GEO_STD, classified.DATA_GEO_STD);
}

// One lognormal number mode, 100 #/cc, Dg 1 um, sigma 1.5, reported in
// every weighting against the Hatch-Choate relations.
TEST_F(Statistics, LognormalModeInEveryWeightingFromZeroToInfinity) {
    const std::vector<Real> edges = logEdges(0.01, 100.0, 30);
    load(edges, modeAmounts(edges, core::FUNCTION_LOGNORMAL, 100.0f, 1.0f, 1.5f));
    setMode(1, 1, core::FUNCTION_LOGNORMAL, 100.0f, 1.0f, 1.5f);
    const double totals[] = {100.0, 108.567, 436.463, 109.722, 109.722};  // #/cc, um/cc, um2/cc, um3/cc, ug/m3
    const double means[] = {1.00000, 1.17869, 1.38931, 1.63756, 1.63756};
    for (Int w = 1; w <= 5; ++w) {
        SCOPED_TRACE(w);
        DATASET_INFO.WEIGHTING_DISP(1) = w;
        core::CONVERTDATA(1);
        reports::PARTSTATS(core::WEIGHT_NUMBER);
        EXPECT_NEAR(reports::detail::moduleState().SIZE_STATS.FITINF_TOTAL, totals[w - 1], 1e-5 * totals[w - 1]);
        EXPECT_NEAR(reports::detail::moduleState().SIZE_STATS.FITINF_GEO_MEAN, means[w - 1], 1e-5);
        // one lognormal mode: the median is its geometric mean
        EXPECT_NEAR(reports::detail::moduleState().SIZE_STATS.FITINF_MEDIAN,
                    reports::detail::moduleState().SIZE_STATS.FITINF_GEO_MEAN,
                    1e-6 * reports::detail::moduleState().SIZE_STATS.FITINF_GEO_MEAN);
        EXPECT_NEAR(reports::detail::moduleState().SIZE_STATS.FITINF_GEO_STD, 1.5, 1e-5);
        // the data range 0.01 .. 100 um holds the whole mode as well
        EXPECT_NEAR(reports::detail::moduleState().SIZE_STATS.FIT_TOTAL, totals[w - 1], 1e-4 * totals[w - 1]);
        // and so does its discretisation at 30 intervals per decade
        EXPECT_NEAR(reports::detail::moduleState().SIZE_STATS.DATA_TOTAL, totals[w - 1], 0.01 * totals[w - 1]);
        EXPECT_NEAR(reports::detail::moduleState().SIZE_STATS.DATA_GEO_MEAN, means[w - 1], 0.01 * means[w - 1]);
        EXPECT_NEAR(reports::detail::moduleState().SIZE_STATS.DATA_MEDIAN, means[w - 1], 0.01 * means[w - 1]);
        EXPECT_NEAR(reports::detail::moduleState().SIZE_STATS.DATA_MODE, means[w - 1], 0.01 * means[w - 1]);
        EXPECT_NEAR(reports::detail::moduleState().SIZE_STATS.DATA_GEO_STD, 1.5, 0.015);
        // the fractions are the model's in its own weighting
        const double below = 0.5;
        EXPECT_NEAR(reports::detail::moduleState().SIZE_STATS.FITINF_BELOW_1UM, below, 1e-5);
        EXPECT_NEAR(reports::detail::moduleState().SIZE_STATS.FITINF_BELOW_1UM +
                        reports::detail::moduleState().SIZE_STATS.FITINF_ABOVE_1UM,
                    1.0, 1e-6);
    }
}

// A broad volume mode (sigma 3): its number equivalent lies three ln^2
// sigma below it, far outside the span of the fitted mode itself.
TEST_F(Statistics, BroadVolumeModeKeepsItsWholeTotalInEveryWeighting) {
    load(logEdges(0.01, 100.0, 10), std::vector<Real>(40, 1.0f));
    const double V = 100.0, dg = 1.0, s = std::log(3.0);
    setMode(1, 1, core::FUNCTION_LOGNORMAL, static_cast<Real>(V), static_cast<Real>(dg), 3.0f);
    const double pi6 = 3.14159265358979 / 6.0;
    // number: V / (pi/6 Dg_N^3 exp(4.5 s^2)) with ln Dg_N = ln Dg - 3 s^2
    const double N = V / (pi6 * std::exp(3.0 * (std::log(dg) - 3.0 * s * s) + 4.5 * s * s));
    const double lnDgN = std::log(dg) - 3.0 * s * s;
    const double expected[] = {N, N * std::exp(lnDgN + 0.5 * s * s),
                               N * 3.14159265358979 * std::exp(2.0 * lnDgN + 2.0 * s * s), V, V};
    for (Int w = 1; w <= 5; ++w) {
        SCOPED_TRACE(w);
        DATASET_INFO.WEIGHTING_DISP(1) = w;
        core::CONVERTDATA(1);
        reports::PARTSTATS(core::WEIGHT_VOLUME);
        EXPECT_NEAR(reports::detail::moduleState().SIZE_STATS.FITINF_TOTAL, expected[w - 1], 1e-4 * expected[w - 1]);
        EXPECT_NEAR(std::log(reports::detail::moduleState().SIZE_STATS.FITINF_GEO_MEAN),
                    lnDgN + (w == 5 ? 3 : w - 1) * s * s, 1e-4);
        EXPECT_NEAR(reports::detail::moduleState().SIZE_STATS.FITINF_GEO_STD, 3.0, 3e-4);
    }
}

using test_support::Lognormal;
using test_support::lognormalSumMedian;

// Two number modes far apart, 3 #/cc at 1 um and 1 #/cc at 100 um, sigma
// 1.5: the median lies inside the larger mode, where the geometric mean
// (about 3.2 um) does not. In volume weighting each mode stays lognormal,
// its Dg moved by exp(3 ln^2 sigma) and its amount scaled by Dg^3 exp(4.5
// ln^2 sigma) (pi/6 and the unit cancel in the median).
TEST_F(Statistics, MedianOfTheFittedModesIsWhereTheirCumulativeReachesHalf) {
    load(logEdges(1.0, 1000.0, 10), std::vector<Real>(30, 1.0f));
    setMode(1, 1, core::FUNCTION_LOGNORMAL, 3.0f, 1.0f, 1.5f);
    setMode(1, 2, core::FUNCTION_LOGNORMAL, 1.0f, 100.0f, 1.5f);
    const double s2 = std::log(1.5) * std::log(1.5);
    auto inVolume = [&](Lognormal m) {
        return Lognormal{m.total * std::pow(m.dg, 3.0) * std::exp(4.5 * s2), m.dg * std::exp(3.0 * s2), m.sigma};
    };
    const std::vector<Lognormal> number = {{3.0, 1.0, 1.5}, {1.0, 100.0, 1.5}};
    const std::vector<Lognormal> volume = {inVolume(number[0]), inVolume(number[1])};
    struct Case {
        Int weighting;
        Int rangeFlag;  // 0 over the data, 1 from 0 to infinity
        double expected;
        bool apartFromGeoMean;
    };
    const double lo = DATASET_POINTS.CONV_SIZE(1), hi = DATASET_POINTS.CONV_SIZE(31);
    for (const Case& c : {
             Case{core::WEIGHT_NUMBER, 1, std::pow(1.5, 0.43072729929545733), true},  // Phi^-1(2/3)
             Case{core::WEIGHT_NUMBER, 0, lognormalSumMedian(number, lo, hi), true},  // half of mode 1 cut at 1 um
             // the coarse mode holds nearly all the volume
             Case{core::WEIGHT_VOLUME, 1, lognormalSumMedian(volume, 1e-3, 1e6), false},
             Case{core::WEIGHT_VOLUME, 0, lognormalSumMedian(volume, lo, hi), false},
         }) {
        SCOPED_TRACE(testing::Message() << "weighting " << c.weighting << ", range " << c.rangeFlag);
        DATASET_INFO.WEIGHTING_DISP(1) = c.weighting;
        core::CONVERTDATA(1);
        reports::detail::moduleState().STATS_RANGE_FLAG = c.rangeFlag;
        const reports::FittedStats f = reports::ANYLPARM(core::WEIGHT_NUMBER);
        EXPECT_NEAR(f.median, c.expected, 2e-6 * c.expected);
        if (c.apartFromGeoMean) {
            EXPECT_GT(std::fabs(f.geoMean - f.median), 0.1 * c.expected);
        }
    }
    const double cut = std::pow(1.5, 1.382994127100638);  // Phi^-1(11/12): 1.25 of 2.5 above 1 um
    EXPECT_NEAR(lognormalSumMedian(number, lo, hi), cut, 1e-7 * cut);
}

// A Rosin-Rammler mode fitted in volume weighting (13.23 um, shape 2.431):
// in number weighting its amount per ln size grows as d^(b - 3) towards
// size 0, so nothing of it from 0 to infinity exists there; in the other
// weightings it converges. A normal mode reaching size 0 diverges once the
// weighting's exponent is at least one below the fit's; one that stays
// clear of size 0, and a lognormal mode, never do. Over the data intervals
// every statistic is a number.
TEST_F(Statistics, DivergentIntegralsFromZeroAreMarkedNotComputed) {
    const std::vector<Real> edges = logEdges(0.1, 100.0, 20);
    struct Case {
        const char* name;
        Int code;
        Real mean, spread;
        std::vector<Int> divergent;  // weightings in which the integral from 0 diverges
    };
    for (const Case& c : {
             Case{"Rosin-Rammler", core::FUNCTION_ROSIN_RAMMLER, 13.23f, 2.431f, {core::WEIGHT_NUMBER}},
             Case{"steep Rosin-Rammler", core::FUNCTION_ROSIN_RAMMLER, 13.23f, 3.5f, {}},
             Case{"normal reaching 0",
                  core::FUNCTION_NORMAL,
                  10.0f,
                  3.0f,
                  {core::WEIGHT_NUMBER, core::WEIGHT_LENGTH, core::WEIGHT_SURFACE}},
             Case{"normal clear of 0", core::FUNCTION_NORMAL, 10.0f, 1.0f, {}},
             Case{"lognormal", core::FUNCTION_LOGNORMAL, 13.23f, 3.0f, {}},
         }) {
        core::resetInitialState();
        reports::detail::moduleState().CUMULATIVE_BOUNDS = {};
        reports::detail::moduleState().SIZE_STATS = {};
        reports::detail::moduleState().STATS_RANGE_FLAG = {};
        load(edges, modeAmounts(edges, c.code, 1000.0f, c.mean, c.spread));
        setMode(1, 1, c.code, 1000.0f, c.mean, c.spread);
        for (Int w = 1; w <= 5; ++w) {
            SCOPED_TRACE(testing::Message() << c.name << ", weighting " << w);
            DATASET_INFO.WEIGHTING_DISP(1) = w;
            core::CONVERTDATA(1);
            reports::PARTSTATS(core::WEIGHT_VOLUME);
            const auto& S = reports::detail::moduleState().SIZE_STATS;
            const bool diverges = std::find(c.divergent.begin(), c.divergent.end(), w) != c.divergent.end();
            for (Real v : {S.FITINF_TOTAL, S.FITINF_GEO_MEAN, S.FITINF_MEDIAN, S.FITINF_GEO_STD}) {
                EXPECT_EQ(reports::isDivergent(v), diverges) << v;
                if (!diverges) {
                    EXPECT_GT(v, 0.0f);
                }
            }
            for (Real v : {S.FIT_TOTAL, S.FIT_GEO_MEAN, S.FIT_MEDIAN, S.FIT_GEO_STD}) {
                EXPECT_TRUE(std::isfinite(v));
                EXPECT_GT(v, 0.0f);
            }
            // the shares below and above 1 um are the fit's own
            EXPECT_NEAR(S.FITINF_BELOW_1UM + S.FITINF_ABOVE_1UM, 1.0f, 1e-6f);
        }
    }
}

TEST_F(Statistics, FittedFunctionsOverTheDataIntervalsLoseTheTails) {
    load(logEdges(1.0, 10.0, 10), std::vector<Real>(10, 1.0f));
    setMode(1, 1, core::FUNCTION_LOGNORMAL, 100.0f, 1.0f, 1.5f);
    reports::PARTSTATS(core::WEIGHT_NUMBER);
    EXPECT_NEAR(reports::detail::moduleState().SIZE_STATS.FIT_TOTAL, 50.0, 1e-3);  // the upper half
    EXPECT_NEAR(reports::detail::moduleState().SIZE_STATS.FITINF_TOTAL, 100.0, 1e-3);
    // a mode with no fitted function, and a normal and a Rosin-Rammler mode
    // over 0 to infinity, each keeps its total
    setMode(1, 2, core::FUNCTION_NONE, 50.0f, 1.0f, 1.5f);
    setMode(1, 3, core::FUNCTION_NORMAL, 20.0f, 5.0f, 1.0f);
    setMode(1, 4, core::FUNCTION_ROSIN_RAMMLER, 30.0f, 2.0f, 2.5f);
    reports::PARTSTATS(core::WEIGHT_NUMBER);
    // the program's Rosin-Rammler density is cut where (x/a)^b reaches 10
    EXPECT_NEAR(reports::detail::moduleState().SIZE_STATS.FITINF_TOTAL, 150.0 - 30.0 * std::exp(-10.0), 1e-3);
}

TEST_F(Statistics, NoFittedModeGivesZeroFittedStatistics) {
    load({1, 2, 4}, {1, 1});
    reports::PARTSTATS(core::WEIGHT_NUMBER);
    EXPECT_EQ(reports::detail::moduleState().SIZE_STATS.FIT_TOTAL, 0.0f);
    EXPECT_EQ(reports::detail::moduleState().SIZE_STATS.FITINF_GEO_MEAN, 0.0f);
    EXPECT_EQ(reports::detail::moduleState().SIZE_STATS.FITINF_GEO_STD, 0.0f);
    setMode(1, 1, core::FUNCTION_LOGNORMAL, 100.0f, 1.0f, 1.5f);
    for (int m = 1; m <= 6; ++m) core::FIT_RESULTS.MODE_SHOWN(m, 1) = 0;
    reports::PARTSTATS(core::WEIGHT_NUMBER);
    EXPECT_EQ(reports::detail::moduleState().SIZE_STATS.FITINF_TOTAL, 0.0f);
}

TEST_F(Statistics, TextReportStatisticsReadTheDisplayData) {
    load({1, 2, 4, 8, 16}, {1, 3, 2, 1});
    reports::detail::moduleState().SIZE_STATS.STATS_FIRST = 1;
    reports::detail::moduleState().SIZE_STATS.STATS_LAST = 4;
    DATASET_INFO.SIZE_TYPE_IN(1) = core::SIZE_DP;
    reports::REPORT2("INPUT");
    const reports::SIZE_STATS_t input = reports::detail::moduleState().SIZE_STATS;
    DATASET_INFO.WEIGHTING_DISP(1) = core::WEIGHT_LENGTH;
    reports::REPORT2("DISPLAY");
    EXPECT_EQ(input.STATS_WEIGHTING, core::WEIGHT_NUMBER);
    EXPECT_EQ(reports::detail::moduleState().SIZE_STATS.STATS_WEIGHTING, core::WEIGHT_LENGTH);
    EXPECT_EQ(reports::detail::moduleState().SIZE_STATS.DATA_MEDIAN, input.DATA_MEDIAN);
    EXPECT_EQ(reports::detail::moduleState().SIZE_STATS.DATA_MODE, input.DATA_MODE);
    EXPECT_NEAR(input.DATA_MEDIAN, 2.0 + 2.0 * 2.5 / 3.0, 1e-5);
}

// The share of the modes below a size, from the lower size the last
// fraction computation left (1e-10 m).
TEST_F(Statistics, ShareOfTheModelBelowASize) {
    const std::vector<Real> edges = logEdges(0.01, 100.0, 20);
    load(edges, modeAmounts(edges, core::FUNCTION_LOGNORMAL, 100.0f, 1.0f, 1.5f));
    setMode(1, 1, core::FUNCTION_LOGNORMAL, 60.0f, 1.0f, 1.5f);
    setMode(1, 2, core::FUNCTION_LOGNORMAL, 40.0f, 3.0f, 1.5f);
    reports::detail::moduleState().STATS_RANGE_FLAG = 1;
    reports::ANYLPARM(core::WEIGHT_NUMBER);
    EXPECT_NEAR(reports::detail::moduleState().CUMULATIVE_BOUNDS.SIZE(1), 1e-4f, 1e-10f);
    EXPECT_NEAR(reports::FUN1(1e6f, 1.0f), 1.0f, 1e-6f);
    // half the first mode and the lower tail of the second
    const double below = 30.0 + 40.0 * 0.5 * std::erfc(std::log(3.0) / std::log(1.5) / std::sqrt(2.0));
    EXPECT_NEAR(reports::FUN1(1.0f, 1.0f), below / 100.0, 1e-6);
    EXPECT_EQ(reports::detail::moduleState().CUMULATIVE_BOUNDS.SIZE(2), 1.0f);
    EXPECT_NEAR(reports::detail::moduleState().CUMULATIVE_BOUNDS.AMOUNT(1), below, 1e-4);
    // Hidden modes leave the denominator; over the data intervals the
    // caller's total divides.
    core::FIT_RESULTS.MODE_SHOWN(2, 1) = 0;
    EXPECT_NEAR(reports::FUN1(1e6f, 1.0f), 100.0f / 60.0f, 1e-5f);
    reports::detail::moduleState().STATS_RANGE_FLAG = 0;
    EXPECT_NEAR(reports::FUN1(1e6f, -200.0f), 0.0f, 1e-6f);  // REPORT_PARAMS: no modes
    core::FIT_RESULTS.REPORT_PARAMS = core::FIT_RESULTS.FIT_PARAMS;
    EXPECT_NEAR(reports::FUN1(1e6f, -200.0f), 0.5f, 1e-6f);
}

TEST(ParabolTest, MeansOverTheThreeIntervalsAreMet) {
    const double x[4] = {0.0, 0.5, 2.0, 2.25};
    // p(s) = 1 + 2 s - 3 s^2: mean over [a, b] = 1 + (a + b) - (a^2 + ab + b^2)
    auto mean = [](double a, double b) { return 1.0 + (a + b) - (a * a + a * b + b * b); };
    const double y[3] = {mean(x[0], x[1]), mean(x[1], x[2]), mean(x[2], x[3])};
    double a = 0, b = 0, c = 0;
    reports::PARABOL(x, y, a, b, c);
    EXPECT_NEAR(a, 1.0, 1e-12);
    EXPECT_NEAR(b, 2.0, 1e-12);
    EXPECT_NEAR(c, -3.0, 1e-12);
}

TEST(EfficiencyCurves, PolynomialAndLognormalCurves) {
    struct Case {
        double size;
        double polynomial;
    };
    for (const Case c : {Case{1.0, 0.9}, Case{2.0, 0.9}, Case{2.0001, 0.9004}, Case{8.9, 0.0}, Case{20.0, 0.0}}) {
        SCOPED_TRACE(c.size);
        EXPECT_NEAR(reports::ACGIHPOL(std::log(c.size), 1), c.polynomial, 1e-4);
    }
    EXPECT_NEAR(reports::ACGIHLN(std::log(3.5), 1), 0.5, 1e-4);
    EXPECT_GT(reports::ACGIHLN(std::log(1.0), 1), 0.99);
}

TEST(EfficiencyCurves, DataOfTheHoldingIntervalUnlessSwitchedOff) {
    core::resetInitialState();
    reports::detail::moduleState().CUMULATIVE_BOUNDS = {};
    reports::detail::moduleState().SIZE_STATS = {};
    reports::detail::moduleState().STATS_RANGE_FLAG = {};
    placeSet(1, {1, 2, 4}, {3, 5});
    DATASET_INFO.CURRENT_SET = 1;
    core::CONVERTDATA(1);
    EXPECT_NEAR(reports::ACGIHPOL(std::log(3.0), 0), 5.0f * reports::ACGIHPOL(std::log(3.0), 1), 1e-6);
    DATASET_POINTS.DATA_CORR(2) = 0.0f;
    EXPECT_EQ(reports::ACGIHPOL(std::log(3.0), 0), 0.0f);
    EXPECT_EQ(reports::ACGIHLN(std::log(3.0), 0), 0.0f);
}

TEST(Rhopinterp, EndsBetweenAndDefault) {
    const Real x[] = {1.0f, 2.0f, 4.0f};
    const Real rho[] = {1000.0f, 2000.0f, 0.0f};
    EXPECT_EQ(reports::RHOPINTERP(0.5f, x, rho, 7.0f), 1000.0f);
    EXPECT_EQ(reports::RHOPINTERP(1.5f, x, rho, 7.0f), 1500.0f);
    EXPECT_EQ(reports::RHOPINTERP(2.0f, x, rho, 7.0f), 2000.0f);
    EXPECT_EQ(reports::RHOPINTERP(3.0f, x, rho, 7.0f), 1000.0f);
    EXPECT_EQ(reports::RHOPINTERP(5.0f, x, rho, 7.0f), 7.0f);  // 0 density: the default
}

}  // namespace
}  // namespace reports_test
