// Data-set fit: the order of the search over function combinations, the
// split-size trials, held-back modes, the put-back into mode slots, the
// well-fitted flags, and a full trimodal fit.
#include "engine/datafit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/constants.h"
#include "engine/model_functions.h"
#include "engine/module_state.h"
#include "engine/options.h"
#include "textio/array.h"

namespace {

using textio::kFalse;
using textio::kTrue;
using textio::logical;

// Float-rounded like the engine's own bounds, so the reset values of unused slots can be compared
// with EXPECT_EQ.
constexpr double kFloor = double(1e-30f);
constexpr double kNoBound = double(1e30f);

// One trial as the curve fit saw it.
struct Trial {
    std::string functions;  // slot functions, e.g. "RR,LN"
    // The mode count nm that the search passed for this trial.
    int slots;
    // The first split size passed; kNoBound means no split.
    double split1;
};

// Codes 1 to 3 are printed as N, LN and RR; any other code is printed as its number, so an
// unexpected code in a trial is visible in a failure message.
std::string functionName(std::int32_t t) {
    switch (t) {
        case 1: return "N";
        case 2: return "LN";
        case 3: return "RR";
        default: return std::to_string(t);
    }
}

// A data set with the caller's arrays of DATAFIT.
struct Fixture {
    std::vector<double> edges, mids, data, model;
    std::vector<logical> include, well;
    // R holds the requested codes; DATAFIT writes the function finally chosen back into each slot.
    // T receives the types of the fitted modes.
    textio::Vec<std::int32_t, 6> R, T;
    textio::Array<double, textio::Bounds{1, 4}, textio::Bounds{1, 6}> P;
    textio::Array<std::int32_t, textio::Bounds{1, 6}, textio::Bounds{1, 6}> F;
    textio::Array<double, textio::Bounds{1, 6}, textio::Bounds{1, 6}> V, L, U;
    // nModes, hasModel, model and well start at values DATAFIT would not produce (-1, 7, -5.0, 7),
    // so a test can tell whether they were written.
    std::int32_t nModes = -1;
    logical hasModel = 7;

    Fixture(double lo, double hi, int n) {
        for (int i = 0; i <= n; ++i) edges.push_back(lo * std::pow(hi / lo, double(i) / n));
        for (int i = 0; i < n; ++i) mids.push_back(std::sqrt(edges[i] * edges[i + 1]));
        data.assign(n, 1.0);
        model.assign(n, -5.0);
        include.assign(n, kTrue);
        well.assign(n, 7);
        R.fill(0);
        T.fill(0);
        P.fill(0.0);
        F.fill(0);
        V.fill(0.0);
        L.fill(kFloor);
        U.fill(kNoBound);
    }
    int n() const { return static_cast<int>(data.size()); }
    // Lower edge of the first interval; the three split trials lie at 3/4, 1/2 and 1/4 of the way
    // from EN() down to E1() on a log scale.
    double E1() const { return edges.front(); }
    double EN() const { return edges[edges.size() - 2]; }  // lower edge of the last interval

    // Codes as the tests use them: 0 leaves a slot empty, 1 to 3 name a function, 999 asks the
    // search to choose, 1000 plus a function code holds that mode back, 1999 holds back an
    // automatic mode, and 1000 or a code above 1000 naming no function is held back for good.
    // target is the criterion that ends the search and limit caps the number of modes.
    void fit(std::vector<std::int32_t> requested, double target, std::int32_t limit) {
        for (int m = 1; m <= 6; ++m) R(m) = m <= static_cast<int>(requested.size()) ? requested[m - 1] : 0;
        engine::DATAFIT(edges.data(), mids.data(), data.data(), include.data(), n(), R.data(), target, limit,
                        model.data(), nModes, T.data(), P.data(), hasModel, well.data(), F.data(), V.data(), L.data(),
                        U.data());
    }
};

// A stand-in for the curve fit that records each trial and answers with a
// criterion chosen by the test; it marks each slot's parameters with the
// trial number so that the test can see which trial was kept.
class SearchTest : public ::testing::Test {
protected:
    std::vector<Trial> trials;
    // By default every trial gets the same criterion, so ties decide which trial is kept.
    std::function<double(const Trial&, int index)> criterion = [](const Trial&, int) { return 0.5; };
    // The routine installed before the test, put back in TearDown so that later tests fit with it
    // again.
    engine::CurveFitRoutine previous;

    void SetUp() override {
        engine::USERFLAG();
        previous = engine::setDatafitCurveFit([this](const double*, const double*, const double*, std::int32_t,
                                                     std::int32_t nm, const double* splits, const std::int32_t* types,
                                                     double* params, const logical*, const std::int32_t*, const double*,
                                                     const double*, const double*) {
            // Only the first split size is recorded; it is the one that varies across the three
            // trials of a two-mode fit.
            Trial t{"", nm, splits[0]};
            for (int s = 0; s < nm; ++s) {
                if (s > 0) t.functions += ',';
                t.functions += functionName(types[s]);
            }
            // Trial numbers start at 1, so trial 2, slot 1 reports a total of 201.
            const int index = static_cast<int>(trials.size()) + 1;
            trials.push_back(t);
            const double c = criterion(t, index);
            for (int s = 0; s < nm; ++s) {
                // Each slot takes four values (total, mean, spread, criterion), matching the four
                // rows of a column of P.
                params[4 * s + 0] = 100.0 * index + s;  // total
                params[4 * s + 1] = 2.0 + s;            // mean
                params[4 * s + 2] = 1.5;                // spread
                params[4 * s + 3] = c;
            }
        });
    }
    void TearDown() override { engine::setDatafitCurveFit(previous); }

    std::vector<std::string> order() const {
        std::vector<std::string> out;
        for (const Trial& t : trials) out.push_back(t.functions);
        return out;
    }
};

// With only one mode given there is nothing to split, so one trial runs with the open split. The
// five empty slots are reset to total kFloor, mean 1.0 and spread 1.001f.
TEST_F(SearchTest, OneGivenModeIsOnePassWithTheOpenSplit) {
    Fixture f(0.1, 100.0, 30);
    f.fit({2}, 0.01, 6);
    ASSERT_EQ(trials.size(), 1u);
    EXPECT_EQ(trials[0].split1, kNoBound);
    EXPECT_EQ(f.nModes, 1);
    EXPECT_EQ(f.T(1), 2);
    for (int m = 2; m <= 6; ++m) {
        EXPECT_EQ(f.T(m), 0);
        EXPECT_EQ(f.P(1, m), kFloor);
        EXPECT_EQ(f.P(2, m), 1.0);
        EXPECT_EQ(f.P(3, m), double(1.001f));
    }
}

// Only a strictly lower criterion replaces the trial kept so far: {0.5, 0.3, 0.3} keeps trial 2,
// three equal values keep trial 1, and a number is preferred over NaN wherever it falls.
TEST_F(SearchTest, TwoModesTryThreeSplitsAndKeepTheFirstOfEqualBest) {
    Fixture f(0.1, 100.0, 30);
    const double expected[3] = {std::pow(f.E1(), 0.25) * std::pow(f.EN(), 0.75), std::sqrt(f.E1() * f.EN()),
                                std::pow(f.E1(), 0.75) * std::pow(f.EN(), 0.25)};
    struct Case {
        double c[3];
        int kept;
    };
    for (const Case& k :
         {Case{{0.5, 0.3, 0.3}, 2}, Case{{0.4, 0.4, 0.4}, 1}, Case{{0.9, 0.8, 0.1}, 3}, Case{{NAN, 0.8, NAN}, 2}}) {
        trials.clear();
        criterion = [&](const Trial&, int i) { return k.c[i - 1]; };
        f.fit({2, 3}, 0.01, 6);
        ASSERT_EQ(trials.size(), 3u);
        for (int t = 0; t < 3; ++t) {
            EXPECT_EQ(trials[t].functions, "LN,RR");
            EXPECT_NEAR(trials[t].split1, expected[t], 1e-12 * expected[t]);
        }
        EXPECT_EQ(f.P(1, 1), 100.0 * k.kept);
        EXPECT_EQ(f.P(1, 2), 100.0 * k.kept + 1);
        EXPECT_EQ(f.P(4, 1), k.c[k.kept - 1]);
        EXPECT_EQ(f.nModes, 2);
    }
}

// The zero in slot 2 is skipped: the two-mode fit runs on slots 1 and 3, its second mode returns
// to slot 3 (total 101, from trial 1, slot index 1), and slot 2 is reset even though it held 55.
TEST_F(SearchTest, ModesReturnToTheirRequestedSlots) {
    Fixture f(0.1, 100.0, 30);
    f.P(1, 2) = f.P(2, 2) = f.P(3, 2) = 55.0;
    f.fit({2, 0, 3}, 0.01, 6);
    EXPECT_EQ(order(), (std::vector<std::string>{"LN,RR", "LN,RR", "LN,RR"}));
    EXPECT_EQ(f.T(1), 2);
    EXPECT_EQ(f.T(2), 0);
    EXPECT_EQ(f.T(3), 3);
    EXPECT_EQ(f.P(1, 3), 101.0);  // slot 2 of trial 1
    EXPECT_EQ(f.P(2, 3), 3.0);
    EXPECT_EQ(f.P(1, 2), kFloor);
    EXPECT_EQ(f.P(2, 2), 1.0);
    EXPECT_EQ(f.P(3, 2), double(1.001f));
}

// Three automatic slots give 2 + 4 + 8 = 14 combinations, listed in this order with RR before LN
// and the first slot changing fastest; counting the three split trials of each two-mode
// combination, that is 22 trials.
TEST_F(SearchTest, ThreeAutomaticModesAreSearchedFewestModesFirst) {
    const std::vector<std::string> all = {"RR",       "LN",       "RR,RR",    "LN,RR",    "RR,LN",
                                          "LN,LN",    "RR,RR,RR", "LN,RR,RR", "RR,LN,RR", "LN,LN,RR",
                                          "RR,RR,LN", "LN,RR,LN", "RR,LN,LN", "LN,LN,LN"};
    Fixture f(0.1, 100.0, 30);

    // Never at the target: all 14 combinations, then the best refitted.
    // Criteria fall with the trial count but for one three-mode fit.
    criterion = [](const Trial& t, int i) { return t.functions == "RR,LN,RR" ? 1e-3 : 1.0 / i; };
    f.fit({999, 999, 999}, 1e-6, 6);
    // Two-mode combinations run three trials each.
    std::vector<std::string> expected;
    for (const std::string& c : all) {
        const int reps = std::count(c.begin(), c.end(), ',') == 1 ? 3 : 1;
        for (int r = 0; r < reps; ++r) expected.push_back(c);
    }
    // The best combination, RR,LN,RR at 1e-3 (below trial 22's 1/22), is fitted once more at the
    // end, and its functions are written back into R.
    expected.push_back("RR,LN,RR");
    EXPECT_EQ(order(), expected);
    EXPECT_EQ(f.R(1), 3);
    EXPECT_EQ(f.R(2), 2);
    EXPECT_EQ(f.R(3), 3);
    EXPECT_EQ(f.nModes, 3);

    // The better one-mode fit meets the target: only combinations 14 and 13.
    trials.clear();
    criterion = [](const Trial& t, int) { return t.functions == "LN" ? 1e-3 : 0.5; };
    f.fit({999, 999, 999}, 0.01, 6);
    EXPECT_EQ(order(), (std::vector<std::string>{"RR", "LN", "LN"}));
    EXPECT_EQ(f.R(1), 2);
    EXPECT_EQ(f.R(2), 0);
    EXPECT_EQ(f.R(3), 0);
    EXPECT_EQ(f.nModes, 1);
    EXPECT_EQ(f.T(2), 0);
    EXPECT_EQ(f.P(1, 2), kFloor);

    // A two-mode fit meets it: the search ends before the three-mode group.
    trials.clear();
    // The two-mode group is finished (LN,LN is still tried) before the search stops; the repeat
    // fit of RR,LN runs its three split trials again.
    criterion = [](const Trial& t, int) { return t.functions == "RR,LN" ? 1e-3 : 0.5; };
    f.fit({999, 999, 999}, 0.01, 6);
    expected.assign({"RR", "LN"});
    for (const char* c : {"RR,RR", "LN,RR", "RR,LN", "LN,LN"})
        for (int r = 0; r < 3; ++r) expected.push_back(c);
    for (int r = 0; r < 3; ++r) expected.push_back("RR,LN");
    EXPECT_EQ(order(), expected);
    EXPECT_EQ(f.R(3), 0);
}

// A target of 0 can never be met, so every combination runs. Equal criteria keep the first
// one-mode fit, so "N" is fitted again at the end and mode 2 ends empty.
TEST_F(SearchTest, OneAutomaticModeBesideAGivenOne) {
    Fixture f(0.1, 100.0, 30);
    f.fit({1, 999}, 0.0, 6);
    // Combinations 4 and 3 leave mode 2 out; ties go to the first fitted.
    EXPECT_EQ(order(), (std::vector<std::string>{"N", "N", "N,RR", "N,RR", "N,RR", "N,LN", "N,LN", "N,LN", "N"}));
    EXPECT_EQ(f.R(1), 1);
    EXPECT_EQ(f.R(2), 0);
}

// The tie between RR and LN keeps RR, which is fitted again and written back as code 3.
TEST_F(SearchTest, EqualCriteriaChooseTheRosinRammlerFitTriedFirst) {
    Fixture f(0.1, 100.0, 30);
    f.fit({999}, 0.0, 6);
    EXPECT_EQ(order(), (std::vector<std::string>{"RR", "LN", "RR"}));
    EXPECT_EQ(f.R(1), 3);
    EXPECT_EQ(f.T(1), 3);
}

TEST_F(SearchTest, CriteriaThatAreNotNumbersStillEndTheSearch) {
    Fixture f(0.1, 100.0, 30);
    // Nothing is ever chosen on merit: the first combination fitted stands.
    criterion = [](const Trial&, int) { return NAN; };
    f.fit({999, 999}, 0.01, 6);
    // Two one-mode trials, three trials each for the four two-mode combinations, and the repeat
    // fit of the first combination make 15.
    EXPECT_EQ(trials.size(), 2u + 4u * 3u + 1u);
    EXPECT_EQ(trials.back().functions, "RR");
    EXPECT_EQ(f.R(1), 3);
    EXPECT_EQ(f.R(2), 0);
    EXPECT_EQ(f.T(1), 3);

    // A number wins over NaN whatever the order.
    trials.clear();
    // Only LN,RR returns a number, so it is kept even though NaN trials come both before and after
    // it.
    criterion = [](const Trial& t, int) { return t.functions == "LN,RR" ? 5.0 : NAN; };
    f.fit({999, 999}, 0.01, 6);
    EXPECT_EQ(trials.back().functions, "LN,RR");
    EXPECT_EQ(f.R(1), 2);
    EXPECT_EQ(f.R(2), 3);
}

// A slot beyond mode 3 that asks for automatic gets lognormal only, so there is one combination
// and the search has no RR alternative.
TEST_F(SearchTest, AutomaticBeyondModeThreeIsLognormal) {
    Fixture f(0.1, 100.0, 30);
    f.fit({2, 0, 0, 999}, 0.01, 6);
    EXPECT_EQ(order(), (std::vector<std::string>{"LN,LN", "LN,LN", "LN,LN"}));
    EXPECT_EQ(f.R(4), 2);
    EXPECT_EQ(f.T(4), 2);
}

TEST_F(SearchTest, HeldBackModesJoinWhileTheTargetIsMissedAndTheLimitAllows) {
    Fixture f(0.1, 100.0, 30);
    criterion = [](const Trial& t, int) { return t.slots == 1 ? 0.5 : 0.2; };

    // The one-mode fit scores 0.5, above the target, and the limit of 2 leaves room, so held-back
    // mode 2 joins as LN through three split trials; the lower criterion 0.2 keeps it.
    f.fit({2, 1002}, 0.01, 2);
    EXPECT_EQ(order(), (std::vector<std::string>{"LN", "LN,LN", "LN,LN", "LN,LN"}));
    EXPECT_EQ(f.R(2), 2);
    EXPECT_EQ(f.T(2), 2);
    EXPECT_EQ(f.nModes, 2);

    trials.clear();
    // With a limit of one mode, the held-back mode is never tried and its slot is reset.
    f.fit({2, 1002}, 0.01, 1);
    EXPECT_EQ(order(), (std::vector<std::string>{"LN"}));
    EXPECT_EQ(f.R(2), 1002);
    EXPECT_EQ(f.T(2), 0);
    EXPECT_EQ(f.P(1, 2), kFloor);

    trials.clear();
    // A criterion equal to the target counts as meeting it, so no held-back mode is tried.
    f.fit({2, 1002}, 0.5, 6);  // at the target
    EXPECT_EQ(order(), (std::vector<std::string>{"LN"}));
    EXPECT_EQ(f.R(2), 1002);

    // A held-back automatic mode comes in as lognormal.
    trials.clear();
    f.fit({2, 1999}, 0.01, 2);
    EXPECT_EQ(order(), (std::vector<std::string>{"LN", "LN,LN", "LN,LN", "LN,LN"}));
    EXPECT_EQ(f.R(2), 2);

    // A code above 1000 that names no function is held back for good, as
    // 1000 is: one pass, however large the code.
    trials.clear();
    f.fit({2, 10001002, 1004, 1000}, 0.01, 6);
    EXPECT_EQ(order(), (std::vector<std::string>{"LN"}));
    EXPECT_EQ(f.R(2), 10001002);
    EXPECT_EQ(f.R(3), 1004);

    // Several held back: lowest first, one per pass, after the automatic search.
    trials.clear();
    // Each added mode halves the criterion, so every activation is kept until the limit of 3 is
    // reached.
    criterion = [](const Trial& t, int) { return 0.5 / t.slots; };
    f.fit({999, 1003, 1000, 1002}, 0.01, 3);
    // The automatic slot keeps RR from the tie; slot 2's 1003 then joins (three split trials),
    // then slot 4's 1002 as a single three-mode trial. Slot 3's 1000 never joins.
    EXPECT_EQ(order(), (std::vector<std::string>{"RR", "LN", "RR", "RR,RR", "RR,RR", "RR,RR", "RR,RR,LN"}));
    EXPECT_EQ(f.R(2), 3);
    EXPECT_EQ(f.R(3), 1000);
    EXPECT_EQ(f.R(4), 2);
    EXPECT_EQ(f.T(4), 2);
    EXPECT_EQ(f.T(3), 0);
}

// An activation whose fit does not lower the criterion (higher, equal, or
// not a number) is taken back: the fit before it stands, the mode returns
// held back, and no later held-back mode is tried.
TEST_F(SearchTest, AnActivationThatDoesNotLowerTheCriterionIsTakenBack) {
    const double kNaN = std::nan("");
    const struct {
        const char* what;
        std::vector<std::int32_t> requested;
        double twoModes;  // the criterion of the two-mode trials
    } cases[] = {
        {"worse", {2, 1002, 1003}, 0.6},
        {"equal", {2, 1002, 1003}, 0.5},
        {"not a number", {2, 1002, 1003}, kNaN},
        {"a held-back automatic mode", {2, 1999, 1003}, 0.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(0.1, 100.0, 30);
        trials.clear();
        // The criterion depends only on the mode count: 0.5 for one mode, the case's value for
        // two, and 0.1 for three, a value that would only appear if the third mode were tried.
        criterion = [&](const Trial& t, int) { return t.slots == 1 ? 0.5 : t.slots == 2 ? c.twoModes : 0.1; };
        f.fit(c.requested, 0.01, 6);
        EXPECT_EQ(order(), (std::vector<std::string>{"LN", "LN,LN", "LN,LN", "LN,LN"}));
        EXPECT_EQ(f.R(2), c.requested[1]);
        EXPECT_EQ(f.R(3), 1003);
        EXPECT_EQ(f.nModes, 1);
        EXPECT_EQ(f.T(1), 2);
        EXPECT_EQ(f.T(2), 0);
        // The one-mode trial's parameters are put back from trial 1 without a new fit.
        EXPECT_EQ(f.P(1, 1), 100.0);  // the one-mode trial's
        EXPECT_EQ(f.P(4, 1), 0.5);
        EXPECT_EQ(f.P(1, 2), kFloor);
        EXPECT_EQ(f.hasModel, kTrue);
    }
    // A lower criterion keeps the mode, and the next one is tried.
    trials.clear();
    Fixture f(0.1, 100.0, 30);
    criterion = [](const Trial& t, int) { return 0.5 / t.slots; };
    // Criteria 0.5, 0.25 and 0.1667 fall with each mode, so both held-back modes are kept.
    f.fit({2, 1002, 1003}, 0.01, 6);
    EXPECT_EQ(order(), (std::vector<std::string>{"LN", "LN,LN", "LN,LN", "LN,LN", "LN,LN,RR"}));
    EXPECT_EQ(f.nModes, 3);
    EXPECT_EQ(f.R(2), 2);
    EXPECT_EQ(f.R(3), 3);
}

// Nothing in the request is fitted, yet one trial with one slot still runs; hasModel is false, and
// model and well are written only for well and left at their markers for model.
TEST_F(SearchTest, EmptyRequestFitsNothingAndHasNoModel) {
    Fixture f(0.1, 100.0, 10);
    f.fit({0, 0, 1000}, 0.01, 6);
    ASSERT_EQ(trials.size(), 1u);
    EXPECT_EQ(trials[0].slots, 1);
    EXPECT_EQ(f.nModes, 1);
    EXPECT_EQ(f.hasModel, kFalse);
    for (int i = 0; i < f.n(); ++i) {
        EXPECT_EQ(f.well[i], kFalse);
        EXPECT_EQ(f.model[i], -5.0);
    }
}

TEST(DatafitAcceptance, IntervalsWithinToleranceOfTheModel) {
    engine::USERFLAG();
    Fixture f(1.0, 64.0, 6);
    // The curve fit returns a fixed lognormal; the data are that model
    // scaled per interval.
    const double mode[3] = {1000.0, 8.0, 2.0};
    auto previous = engine::setDatafitCurveFit(
        [&](const double*, const double*, const double*, std::int32_t, std::int32_t, const double*, const std::int32_t*,
            double* params, const logical*, const std::int32_t*, const double*, const double*,
            const double*) { params[0] = mode[0], params[1] = mode[1], params[2] = mode[2], params[3] = 0.1; });
    textio::Array<double, textio::Bounds{1, 4}, textio::Bounds{1, 6}> table;
    textio::Vec<std::int32_t, 6> codes;
    table.fill(0.0);
    codes.fill(0);
    table(1, 1) = mode[0], table(2, 1) = mode[1], table(3, 1) = mode[2];
    codes(1) = 2;
    // Ratios of data to model: 1.19 and 1/1.19 are accepted as well fitted, 1.21 and 0.8 are not.
    const double scale[6] = {1.0, 1.19, 1.0 / 1.19, 1.21, 0.8, 1.0};
    double exact[6];
    for (int i = 0; i < 6; ++i) {
        exact[i] = engine::ANALDATA(f.edges[i], f.edges[i + 1], table.data(), codes.data());
        f.data[i] = scale[i] * exact[i];
    }
    // The last interval matches the model exactly but is excluded, and its well-fitted flag is
    // still false.
    f.include[5] = kFalse;
    f.fit({2}, 0.01, 6);
    engine::setDatafitCurveFit(previous);

    EXPECT_EQ(f.hasModel, kTrue);
    const logical expected[6] = {kTrue, kTrue, kTrue, kFalse, kFalse, kFalse};
    for (int i = 0; i < 6; ++i) {
        // model receives the exact interval amounts of the returned lognormal, whatever the data
        // were.
        EXPECT_EQ(f.model[i], exact[i]) << i;
        EXPECT_EQ(f.well[i], expected[i]) << i;
    }
}

TEST(DatafitAutomatic, ChoosesRosinRammlerForRosinRammlerData) {
    engine::USERFLAG();
    Fixture f(0.5, 200.0, 60);
    textio::Array<double, textio::Bounds{1, 4}, textio::Bounds{1, 6}> table;
    textio::Vec<std::int32_t, 6> codes;
    table.fill(0.0);
    codes.fill(0);
    codes(1) = engine::ROSIN_RAMMLER;
    table(1, 1) = 800.0, table(2, 1) = 30.0, table(3, 1) = 2.2;
    for (int i = 0; i < f.n(); ++i)
        f.data[i] = engine::ANALDATA(f.edges[i], f.edges[i + 1], table.data(), codes.data());

    // Two automatic slots are allowed, but the exact one-mode data already meet the 0.01 target,
    // so the search stops after the one-mode group.
    f.fit({999, 999}, 0.01, 6);
    EXPECT_EQ(f.R(1), engine::ROSIN_RAMMLER);
    EXPECT_EQ(f.R(2), 0);  // one mode meets the target
    EXPECT_EQ(f.nModes, 1);
    EXPECT_EQ(f.T(1), engine::ROSIN_RAMMLER);
    EXPECT_NEAR(f.P(1, 1), 800.0, 800.0 * 1e-3);
    EXPECT_NEAR(f.P(2, 1), 30.0, 30.0 * 1e-3);
    EXPECT_NEAR(f.P(3, 1), 2.2, 2.2 * 1e-3);
}

// Spectra of a sieve table's shape where the third mode, activated because
// two modes miss the target, ends worse than the two modes did (lognormal
// 0.0220 against 0.0951, Rosin-Rammler 0.0597 against 0.0695): the fit is
// the two-mode fit, bit for bit, and mode 3 stays held back.
TEST(DatafitHeldBack, AThirdModeThatMakesTheFitWorseIsNotKept) {
    const struct {
        const char* what;
        std::int32_t function;
        std::vector<double> edges, data;
    } cases[] = {
        {"lognormal",
         engine::LOGNORMAL,
         {1, 1.914, 3.662, 7.009, 13.41, 25.67, 49.12, 94.01, 179.9, 344.3, 658.9, 1261, 2413},
         {0.02266, 0.0003013, 0.002359, 0.04845, 0.03474, 0.1795, 1.124, 4.077, 27.89, 113.1, 55.36, 28.19}},
        {"Rosin-Rammler",
         engine::ROSIN_RAMMLER,
         {1, 1.903, 3.622, 6.893, 13.12, 24.97, 47.52, 90.44, 172.1, 327.6, 623.4},
         {8.965, 22.99, 24.56, 39.27, 22.67, 0.06135, 0.04894, 0.002737, 0.04212, 0.03114}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto fitted = [&](std::int32_t limit) {
            // Resets engine state before each run, so that the two runs with different limits can
            // be compared bit for bit.
            engine::resetEngineState();
            engine::USERFLAG();
            const int n = static_cast<int>(c.data.size());
            // The constructor's edges only size the arrays; they are replaced by the table's
            // edges, and the mids are recomputed from them.
            Fixture f(1.0, 2.0, n);
            f.edges = c.edges;
            for (int i = 0; i < n; ++i) f.mids[i] = std::sqrt(f.edges[i] * f.edges[i + 1]);
            f.data = c.data;
            // The given function plus two held-back modes of the same function, with a target of
            // 0.02; a limit of 2 never reaches mode 3, a limit of 3 tries it and takes it back.
            f.fit({c.function, 1000 + c.function, 1000 + c.function}, 0.02, limit);
            return f;
        };
        const Fixture two = fitted(2);
        ASSERT_EQ(two.nModes, 2);
        // The two-mode fit misses the target, which is the condition for mode 3 to be tried at
        // all.
        ASSERT_GT(two.P(4, 1), 0.02);
        const Fixture three = fitted(3);
        EXPECT_EQ(three.nModes, 2);
        EXPECT_EQ(three.R(2), c.function);
        EXPECT_EQ(three.R(3), 1000 + c.function);
        EXPECT_EQ(three.T(3), 0);
        EXPECT_EQ(three.P(1, 3), kFloor);
        for (int m = 1; m <= 2; ++m) {
            EXPECT_EQ(three.T(m), c.function);
            for (int r = 1; r <= 3; ++r) EXPECT_EQ(three.P(r, m), two.P(r, m)) << "mode " << m << " row " << r;
        }
        EXPECT_EQ(three.P(4, 1), two.P(4, 1));
        EXPECT_EQ(three.model, two.model);
        EXPECT_EQ(three.well, two.well);
    }
}

TEST(DatafitTrimodal, RecoversThreeLognormalModes) {
    engine::USERFLAG();
    // 120 log-even intervals over four decades, each 10^(1/30) wide, so each of the three narrow
    // modes covers many intervals.
    Fixture f(0.01, 100.0, 120);
    const double truth[3][3] = {{200.0, 0.05, 1.5}, {600.0, 1.0, 1.6}, {400.0, 20.0, 1.5}};
    textio::Array<double, textio::Bounds{1, 4}, textio::Bounds{1, 6}> table;
    textio::Vec<std::int32_t, 6> codes;
    table.fill(0.0);
    codes.fill(0);
    for (int m = 1; m <= 3; ++m) {
        codes(m) = 2;
        for (int r = 1; r <= 3; ++r) table(r, m) = truth[m - 1][r - 1];
    }
    for (int i = 0; i < f.n(); ++i)
        f.data[i] = engine::ANALDATA(f.edges[i], f.edges[i + 1], table.data(), codes.data());

    // All three modes are given as lognormal, so no search over functions takes place; the fit
    // must separate modes centred at 0.05, 1 and 20.
    f.fit({2, 2, 2}, 0.01, 6);
    EXPECT_EQ(f.nModes, 3);
    EXPECT_EQ(f.hasModel, kTrue);
    for (int m = 1; m <= 3; ++m) {
        EXPECT_EQ(f.T(m), 2);
        for (int r = 1; r <= 3; ++r)
            EXPECT_NEAR(f.P(r, m), truth[m - 1][r - 1], 1e-3 * truth[m - 1][r - 1]) << "mode " << m << " row " << r;
    }
    EXPECT_LT(f.P(4, 1), 1e-3);
    // The data are exact, so every interval lies within tolerance of the fitted model.
    for (int i = 0; i < f.n(); ++i) EXPECT_EQ(f.well[i], kTrue) << i;
}

}  // namespace
