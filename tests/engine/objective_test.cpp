// The fit objective: the geometric mean of a symmetric chi-square and the
// root of the squared deviations, both relative to the total of the data.
#include "engine/objective.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/constants.h"
#include "engine/lanes.h"
#include "engine/logarithm.h"
#include "engine/model_functions.h"
#include "engine/stepit.h"

namespace {

using engine::FIT_MODEL;
using engine::STEPIT_CONTROL;
using textio::kFalse;
using textio::kTrue;

// A data set on 1-based arrays handed over from element 1, and the model in
// FIT_MODEL and the minimiser's variables.
struct Objective : ::testing::Test {
    std::vector<double> edges, data;
    std::vector<textio::logical> include;

    void setData(std::vector<double> e, std::vector<double> d) {
        edges = std::move(e);
        data = std::move(d);
        include.assign(data.size(), kTrue);
        FIT_MODEL = {};
        FIT_MODEL.FIRST = 1;
        FIT_MODEL.LAST = static_cast<int>(data.size());
        STEPIT_CONTROL.X.fill(0.0);
    }
    // Mode m of FIT_MODEL and X: type, mean (scale), spread (shape), total.
    void setMode(int m, std::int32_t type, double mean, double spread, double total) {
        FIT_MODEL.TYPES(m) = type;
        STEPIT_CONTROL.X(3 * m - 2) = mean;
        STEPIT_CONTROL.X(3 * m - 1) = spread;
        STEPIT_CONTROL.X(3 * m) = total;
    }
    void matchesThePlainDefinition();
    double chisq() {
        STEPIT_CONTROL.CHISQ = -1.0;
        engine::BIMODE(edges.data(), data.data(), include.data());
        return STEPIT_CONTROL.CHISQ;
    }
};

TEST_F(Objective, WithoutModesFollowsTheClosedForm) {
    setData({1, 2, 3, 4}, {1, 2, 3});
    // sqrt(sum 2D / sum D) * sqrt(sqrt(sum D^2) / sum D)
    const double expected = std::sqrt(12.0 / 6.0) * std::sqrt(std::sqrt(14.0) / 6.0);
    EXPECT_NEAR(chisq(), expected, 1e-15);
    EXPECT_NEAR(chisq(), 1.116790, 1e-6);
}

TEST_F(Objective, ModelsOnlyTheFirstNmModesOfAKnownType) {
    setData({1, 2, 3, 4}, {1, 2, 3});
    const double none = chisq();
    setMode(1, 0, 2.0, 1.0, 5.0);  // no type: adds nothing
    setMode(2, 9, 2.0, 1.0, 5.0);  // unknown type: adds nothing
    FIT_MODEL.NM = 2;
    EXPECT_EQ(chisq(), none);
    setMode(3, engine::NORMAL, 2.0, 1.0, 5.0);  // beyond NM: ignored
    EXPECT_EQ(chisq(), none);
}

TEST_F(Objective, IsZeroWhenTheModelMatchesTheFittedModelAmounts) {
    // Data made from the same three modes as the model, through ANALDATA:
    // every interval matches to the last bit, so CHISQ is exactly 0.
    std::vector<double> e;
    for (double x = 0.5; x < 40.0; x *= 1.3) e.push_back(x);
    double params[24] = {};
    std::int32_t codes[6] = {engine::LOGNORMAL, engine::NORMAL, engine::ROSIN_RAMMLER, 0, 0, 0};
    const double modes[3][3] = {{2.0, 1.6, 100.0}, {12.0, 3.0, 40.0}, {25.0, 4.0, 60.0}};
    for (int m = 0; m < 3; ++m) {
        params[4 * m] = modes[m][2];
        params[4 * m + 1] = modes[m][0];
        params[4 * m + 2] = modes[m][1];
    }
    std::vector<double> d;
    for (std::size_t i = 0; i + 1 < e.size(); ++i) d.push_back(engine::ANALDATA(e[i], e[i + 1], params, codes));
    setData(e, d);
    FIT_MODEL.NM = 3;
    for (int m = 1; m <= 3; ++m) setMode(m, codes[m - 1], modes[m - 1][0], modes[m - 1][1], modes[m - 1][2]);
    EXPECT_EQ(chisq(), 0.0);

    // The same model against data off by 10 % everywhere is not.
    for (double& v : data) v *= 1.1;
    EXPECT_GT(chisq(), 0.01);
}

TEST_F(Objective, ScaleInvariantAndBlindToExcludedIntervals) {
    setData({1, 1.5, 2, 3, 5, 8}, {3, 10, 14, 6, 1});
    FIT_MODEL.NM = 1;
    setMode(1, engine::LOGNORMAL, 2.0, 1.7, 30.0);
    const double base = chisq();
    EXPECT_GT(base, 0.0);

    for (double& v : data) v *= 1000.0;
    STEPIT_CONTROL.X(3) *= 1000.0;
    EXPECT_NEAR(chisq(), base, 1e-12 * base);
    for (double& v : data) v /= 1000.0;
    STEPIT_CONTROL.X(3) /= 1000.0;

    // An excluded interval changes nothing, however large its data.
    include[1] = kFalse;
    const double without = chisq();
    data[1] = 1e30;
    EXPECT_EQ(chisq(), without);
    include[1] = 2;  // lowest bit clear: still excluded
    EXPECT_EQ(chisq(), without);
    include[1] = 1;  // lowest bit set: included
    EXPECT_GT(chisq(), without);
}

TEST_F(Objective, NothingIncludedOrAnEmptyRangeGivesZero) {
    setData({1, 2, 3, 4}, {1, 2, 3});
    FIT_MODEL.NM = 1;
    setMode(1, engine::NORMAL, 2.0, 1.0, 5.0);
    include.assign(3, kFalse);
    EXPECT_EQ(chisq(), 0.0);
    include.assign(3, kTrue);
    FIT_MODEL.FIRST = 3;
    FIT_MODEL.LAST = 2;
    EXPECT_EQ(chisq(), 0.0);
}

TEST_F(Objective, UsesOnlyTheIntervalsOfTheFitRange) {
    setData({1, 2, 3, 4}, {1, 2, 3});
    FIT_MODEL.FIRST = 2;
    FIT_MODEL.LAST = 3;
    // Intervals 2 and 3 alone: D = (2, 3).
    const double expected = std::sqrt(10.0 / 5.0) * std::sqrt(std::sqrt(13.0) / 5.0);
    EXPECT_NEAR(chisq(), expected, 1e-15);
}

// The objective by its plain definition: SNORM and RSRM for every interval
// and mode, logarithms (the engine's own) taken afresh.
double plainChisq(const std::vector<double>& e, const std::vector<double>& d, const std::vector<textio::logical>& inc) {
    const auto& X = STEPIT_CONTROL.X;
    double sa = 0.0, sb = 0.0, sd = 0.0;
    for (int i = FIT_MODEL.FIRST; i <= FIT_MODEL.LAST; ++i) {
        if (!textio::isTrue(inc[i - 1])) continue;
        double model = 0.0;
        for (int m = 1; m <= FIT_MODEL.NM; ++m) {
            const double mean = X(3 * m - 2), spread = X(3 * m - 1), total = X(3 * m);
            switch (FIT_MODEL.TYPES(m)) {
                case engine::LOGNORMAL:
                    model = model + total * engine::SNORM(2, engine::logarithm(mean), engine::logarithm(spread),
                                                          e[i - 1], e[i]);
                    break;
                case engine::NORMAL: model = model + total * engine::SNORM(1, mean, spread, e[i - 1], e[i]); break;
                case engine::ROSIN_RAMMLER: model = model + total * engine::RSRM(e[i - 1], e[i], mean, spread); break;
            }
        }
        const double dev = model - d[i - 1];
        sa = sa + dev * dev / ((model + d[i - 1]) / 2.0 + engine::kTiny);
        sb = sb + dev * dev;
        sd = sd + d[i - 1];
    }
    return std::sqrt(sa / (sd + engine::kTiny)) * std::sqrt(std::sqrt(sb) / (sd + engine::kTiny));
}

// Two minimisations of the objective on the same arrays, a datum changed in
// place between them: the second gives what one on a copy of the changed
// arrays gives (the objective compares its arrays once a minimisation).
TEST_F(Objective, EachMinimisationTakesTheArraysAsTheyAre) {
    std::vector<double> e;
    for (double x = 0.1; x < 50.0; x *= 1.15) e.push_back(x);
    std::vector<double> d;
    for (std::size_t i = 0; i + 1 < e.size(); ++i)
        d.push_back(100.0 * engine::NORM(engine::LOGNORMAL, 2.0, 1.8, e[i], e[i + 1]));
    setData(e, d);
    FIT_MODEL.NM = 1;
    FIT_MODEL.TYPES(1) = engine::LOGNORMAL;
    const auto minimise = [](const std::vector<double>& edgesOf, const std::vector<double>& dataOf,
                             const std::vector<textio::logical>& includeOf) {
        auto& c = STEPIT_CONTROL;
        c.MASK.fill(1);
        const double start[3] = {1.5, 1.5, 80.0};
        for (int j = 1; j <= 3; ++j) {
            c.MASK(j) = 0;
            c.X(j) = start[j - 1];
            c.XMIN(j) = start[j - 1] / 10.0;
            c.XMAX(j) = start[j - 1] * 10.0;
            c.DELTAX(j) = start[j - 1] / 10.0;
            c.DELMIN(j) = start[j - 1] * 1e-6;
        }
        engine::STEPIT(engine::BIMODE, edgesOf.data(), dataOf.data(), includeOf.data());
        return std::vector<double>{c.X(1), c.X(2), c.X(3), c.CHISQ, static_cast<double>(c.NFCALLS)};
    };
    const std::vector<double> before = minimise(edges, data, include);
    data[4] *= 3.0;
    include[7] = kFalse;
    const std::vector<double> after = minimise(edges, data, include);
    EXPECT_NE(after, before);
    const std::vector<double> edgesCopy = edges, dataCopy = data;
    const std::vector<textio::logical> includeCopy = include;
    EXPECT_EQ(after, minimise(edgesCopy, dataCopy, includeCopy));
    EXPECT_EQ(after, minimise(edges, data, include));
}

// With every kernel the processor runs.
TEST_F(Objective, MatchesThePlainDefinitionBitForBit) {
    using engine::lanes::Kernel;
    const Kernel saved = engine::lanes::inUse();
    for (Kernel kernel : {Kernel::Scalar, Kernel::Avx2, Kernel::Avx512}) {
        if (!engine::lanes::supported(kernel)) continue;
        engine::lanes::use(kernel);
        SCOPED_TRACE(static_cast<int>(kernel));
        matchesThePlainDefinition();
    }
    engine::lanes::use(saved);
}

void Objective::matchesThePlainDefinition() {
    std::mt19937_64 rng(20261214);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int round = 0; round < 300; ++round) {
        // Edges around sizes of 0.01 to 100, some excluded intervals, one to
        // six modes of every type (and types that add nothing).
        const int n = 5 + static_cast<int>(u(rng) * 120);
        std::vector<double> e{0.01 * (1.0 + u(rng))};
        for (int i = 0; i < n; ++i) e.push_back(e.back() * (1.02 + 0.3 * u(rng)));
        std::vector<double> d;
        for (int i = 0; i < n; ++i) d.push_back(u(rng) < 0.1 ? 0.0 : 100.0 * u(rng));
        setData(e, d);
        for (auto& f : include) f = u(rng) < 0.8 ? kTrue : kFalse;
        FIT_MODEL.FIRST = 1 + static_cast<int>(u(rng) * 3);
        FIT_MODEL.LAST = n - static_cast<int>(u(rng) * 3);
        FIT_MODEL.NM = 1 + static_cast<int>(u(rng) * 6);
        for (int m = 1; m <= FIT_MODEL.NM; ++m) {
            const std::int32_t types[] = {1, 2, 2, 3, 3, 0, 7};
            const std::int32_t t = types[static_cast<int>(u(rng) * 7)];
            const double mean = e.front() * std::pow(e.back() / e.front(), u(rng));
            const double spread = t == 2 ? 1.05 + 2.0 * u(rng) : t == 3 ? 0.3 + 4 * u(rng) : mean * u(rng) + 1e-3;
            setMode(m, t, mean, spread, 1000.0 * u(rng));
        }
        // Now and then a mean on an edge, and edges out of order.
        if (round % 7 == 0) STEPIT_CONTROL.X(1) = e[n / 3];
        if (round % 11 == 0) std::swap(edges[n / 2], edges[n / 2 + 1]);
        const double fast = chisq();
        EXPECT_EQ(fast, plainChisq(edges, data, include)) << "round " << round;

        // Kept logarithms follow the edges: change one in place.
        edges[n / 2] *= 1.0001;
        EXPECT_EQ(chisq(), plainChisq(edges, data, include)) << "round " << round;
        // And the kept sum of the data follows the data and the flags.
        data[n / 3] += 7.0;
        EXPECT_EQ(chisq(), plainChisq(edges, data, include)) << "round " << round;
        include[n / 4] = include[n / 4] == kTrue ? kFalse : kTrue;
        EXPECT_EQ(chisq(), plainChisq(edges, data, include)) << "round " << round;
        // And new variables on the same edges.
        STEPIT_CONTROL.X(3) *= 1.5;
        STEPIT_CONTROL.X(1) *= 1.1;
        EXPECT_EQ(chisq(), plainChisq(edges, data, include)) << "round " << round;
    }
}

}  // namespace
