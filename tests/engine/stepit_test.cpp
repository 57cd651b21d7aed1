// The simplex minimiser: hand-traced runs that pin down the tie rules, the
// expansion, contraction and shrink steps, the preparation of steps and
// bounds, and the evaluation budget with its report.
#include "engine/stepit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/constants.h"

namespace {

using engine::STEPIT_CONTROL;

// The objective under test: a function of X, and a log of every point at
// which it was evaluated (the first two coordinates).
std::function<double()> gFunction;
std::vector<std::vector<double>> gEvaluated;

void recordingObjective(const double*, const double*, const textio::logical*) {
    gEvaluated.push_back({STEPIT_CONTROL.X(1), STEPIT_CONTROL.X(2)});
    STEPIT_CONTROL.CHISQ = gFunction();
}

class Stepit : public ::testing::Test {
protected:
    void SetUp() override {
        // Every variable held at 0, boxes open, as a caller leaves them.
        auto& c = STEPIT_CONTROL;
        c.MASK.fill(1);
        c.X.fill(0.0);
        c.XMAX.fill(1e30);
        c.XMIN.fill(-1e30);
        c.DELTAX.fill(0.0);
        c.DELMIN.fill(0.0);
        gEvaluated.clear();
    }
    void TearDown() override { STEPIT_CONTROL.NFMAX = 100000; }

    static void freeVariable(int j, double x, double step, double delmin) {
        auto& c = STEPIT_CONTROL;
        c.MASK(j) = 0;
        c.X(j) = x;
        c.DELTAX(j) = step;
        c.DELMIN(j) = delmin;
    }
    static std::vector<double> firstCoordinates() {
        std::vector<double> xs;
        for (const auto& p : gEvaluated) xs.push_back(p[0]);
        return xs;
    }
    static int run() {
        static const double a1 = 0, a2 = 0;
        static const textio::logical a3 = 0;
        return engine::STEPIT(recordingObjective, &a1, &a2, &a3);
    }
};

// f(x) = x^2 from x = 1 with step 1: the start points 2 and 1; reflection
// to 0 beats the best, the expansion to -1 does not, so the reflected point
// stays; then the reflection to -1 only ties the worst point (1), which is
// therefore not replaced, and the contraction halfway between the worst
// point and the centroid gives 0.5. The spread 0.5 is within 0.6.
// A convergence size of -0.6 acts as 0.6: the same run.
TEST_F(Stepit, OneVariableExpansionRejectedAndContraction) {
    gFunction = [] { return STEPIT_CONTROL.X(1) * STEPIT_CONTROL.X(1); };
    for (const double delmin : {0.6, -0.6}) {
        SetUp();
        freeVariable(1, 1.0, 1.0, delmin);
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(firstCoordinates(), (std::vector<double>{2, 1, 0, -1, -1, 0.5, 0})) << delmin;
        EXPECT_EQ(STEPIT_CONTROL.X(1), 0.0) << delmin;
        EXPECT_EQ(STEPIT_CONTROL.CHISQ, 0.0) << delmin;
        EXPECT_EQ(STEPIT_CONTROL.NFCALLS, 7) << delmin;
    }
}

// A tabulated function where reflection and contraction both fail: the
// simplex shrinks towards its best point.
TEST_F(Stepit, OneVariableShrinkTowardsTheBestPoint) {
    const std::map<double, double> table{{0.0, 1.0}, {1.0, 2.0}, {-1.0, 3.0}, {0.5, 5.0}};
    gFunction = [&table] {
        auto it = table.find(STEPIT_CONTROL.X(1));
        return it == table.end() ? 100.0 : it->second;
    };
    freeVariable(1, 0.0, 1.0, 0.6);
    run();
    EXPECT_EQ(firstCoordinates(), (std::vector<double>{1, 0, -1, 0.5, 0.5, 0}));
    EXPECT_EQ(STEPIT_CONTROL.X(1), 0.0);
    EXPECT_EQ(STEPIT_CONTROL.CHISQ, 1.0);
}

// With all values equal the worst point is point 1: the simplex reflects
// point 1 through point 2 (to -1, not point 2 through point 1, to 2), then
// contracts, fails, shrinks, and again, until it is within 0.3.
TEST_F(Stepit, FlatObjectiveTakesPointOneAsTheWorst) {
    gFunction = [] { return 7.0; };
    freeVariable(1, 0.0, 1.0, 0.3);
    run();
    EXPECT_EQ(firstCoordinates(), (std::vector<double>{1, 0, -1, 0.5, 0.5, -0.5, 0.25, 0.25, 0}));
    EXPECT_EQ(STEPIT_CONTROL.X(1), 0.0);
}

// Two variables, f = (x - 1)^2 + (y - 2)^2, traced by hand from (0, 0) with
// steps 1: start points (1,0) f 4, (0,1) f 2, (0,0) f 5. Worst (0,0), best
// (0,1); centroid (0.5,0.5); reflection (1,1) f 1 beats the best; expansion
// (1.5,1.5) f 0.5 is better still and replaces the worst point.
TEST_F(Stepit, TwoVariablesFirstStepsAndMinimum) {
    gFunction = [] {
        const double dx = STEPIT_CONTROL.X(1) - 1.0, dy = STEPIT_CONTROL.X(2) - 2.0;
        return dx * dx + dy * dy;
    };
    freeVariable(1, 0.0, 1.0, 1e-6);
    freeVariable(2, 0.0, 1.0, 1e-6);
    run();
    ASSERT_GE(gEvaluated.size(), 5u);
    const std::vector<std::vector<double>> start{{1, 0}, {0, 1}, {0, 0}, {1, 1}, {1.5, 1.5}};
    EXPECT_EQ(std::vector<std::vector<double>>(gEvaluated.begin(), gEvaluated.begin() + 5), start);
    EXPECT_NEAR(STEPIT_CONTROL.X(1), 1.0, 1e-5);
    EXPECT_NEAR(STEPIT_CONTROL.X(2), 2.0, 1e-5);
    EXPECT_EQ(STEPIT_CONTROL.NFCALLS, static_cast<int>(gEvaluated.size()));
    // The returned value belongs to the returned point.
    EXPECT_EQ(STEPIT_CONTROL.CHISQ, gFunction());
}

TEST_F(Stepit, ZeroOrNegligibleStepsBecomeOnePercent) {
    gFunction = [] { return 0.0; };
    freeVariable(1, 0.0, 0.0, 1e30);
    freeVariable(2, 250.0, 0.0, 1e30);
    freeVariable(3, 1.0, 1e-20, 1e30);  // too small to change 1.0
    freeVariable(4, -4.0, 0.5, 1e30);   // kept
    STEPIT_CONTROL.MASK(5) = 1;         // held: left alone
    run();
    EXPECT_EQ(STEPIT_CONTROL.DELTAX(1), engine::kStepFactor);
    EXPECT_EQ(STEPIT_CONTROL.DELTAX(2), engine::kStepFactor * 250.0);
    EXPECT_EQ(STEPIT_CONTROL.DELTAX(3), engine::kStepFactor);
    EXPECT_EQ(STEPIT_CONTROL.DELTAX(4), 0.5);
    EXPECT_EQ(STEPIT_CONTROL.DELTAX(5), 0.0);
    EXPECT_EQ(STEPIT_CONTROL.DELTAX(1), 0.009999999776482582);
}

TEST_F(Stepit, EqualBoundsMeanNoBoundsAndAStartOutsideIsMovedIn) {
    gFunction = [] { return std::fabs(STEPIT_CONTROL.X(1) + 3.0) + std::fabs(STEPIT_CONTROL.X(2)); };
    freeVariable(1, 5.0, 1.0, 1e-3);
    STEPIT_CONTROL.XMAX(1) = 2.0;
    STEPIT_CONTROL.XMIN(1) = 2.0;  // empty box: opened, the variable stays free
    freeVariable(2, 5.0, 1.0, 1e-3);
    STEPIT_CONTROL.XMAX(2) = 2.0;
    STEPIT_CONTROL.XMIN(2) = 0.0;
    run();
    EXPECT_EQ(STEPIT_CONTROL.XMAX(1), engine::kOutsideBox);
    EXPECT_EQ(STEPIT_CONTROL.XMIN(1), -engine::kOutsideBox);
    EXPECT_NEAR(STEPIT_CONTROL.X(1), -3.0, 1e-2);
    EXPECT_NEAR(STEPIT_CONTROL.X(2), 0.0, 1e-2);
    // The start (5, 5) was moved onto the bound of y: the first start point
    // (6, 2) is evaluated, the second (5, 3) lies outside and is not.
    ASSERT_GE(gEvaluated.size(), 2u);
    EXPECT_EQ(gEvaluated[0], (std::vector<double>{6.0, 2.0}));
    EXPECT_EQ(gEvaluated[1], (std::vector<double>{5.0, 2.0}));
    for (const auto& p : gEvaluated) EXPECT_LE(p[1], 2.0);
}

TEST_F(Stepit, NoFreeVariableFreesThemAll) {
    gFunction = [] {
        double s = 0.0;
        for (int j = 1; j <= 18; ++j) s += std::fabs(STEPIT_CONTROL.X(j) - j);
        return s;
    };
    for (int j = 1; j <= 18; ++j) {
        STEPIT_CONTROL.X(j) = j + 0.5;
        STEPIT_CONTROL.DELMIN(j) = 1e-4;
    }
    run();
    for (int j = 1; j <= 18; ++j) EXPECT_EQ(STEPIT_CONTROL.MASK(j), 0) << j;
    EXPECT_LT(STEPIT_CONTROL.CHISQ, 18 * 0.5);
}

TEST_F(Stepit, HeldVariablesAreNeitherMovedNorBoxed) {
    gFunction = [] { return std::fabs(STEPIT_CONTROL.X(1) - 3.0); };
    freeVariable(1, 0.0, 1.0, 1e-6);
    STEPIT_CONTROL.X(2) = 50.0;  // held, far outside its box
    STEPIT_CONTROL.XMAX(2) = 1.0;
    STEPIT_CONTROL.XMIN(2) = 0.0;
    run();
    EXPECT_EQ(STEPIT_CONTROL.X(2), 50.0);
    EXPECT_NEAR(STEPIT_CONTROL.X(1), 3.0, 1e-5);
    EXPECT_LT(STEPIT_CONTROL.CHISQ, 1e-5);
}

// The budget ends a run that cannot converge: every trial point counts,
// evaluated or not. A start that is not a number lies outside the box, so
// the objective is never called, and the report is written.
TEST_F(Stepit, NotANumberStartEndsAtTheBudget) {
    gFunction = [] { return 1.0; };
    freeVariable(1, std::numeric_limits<double>::quiet_NaN(), 1.0, 1.0);
    testing::internal::CaptureStderr();
    run();
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(gEvaluated.empty());
    EXPECT_EQ(STEPIT_CONTROL.NFCALLS, 0);
    EXPECT_EQ(STEPIT_CONTROL.CHISQ, engine::kOutsideBox);
    EXPECT_EQ(report.rfind("\n\n\n\n ABNORMAL TERMINATION....  MORE THAN NFMAX=     100000 CALLS "
                           "TO THE CHISQ SUBROUTINE.\n",
                           0),
              0u)
        << report.substr(0, 200);
}

// The report, exactly: x^2 from 1.5 with step 1.5 and a budget of 2; held
// variables 2..18 hold their index. After the first step (start points 3
// and 1.5, reflection 0 and expansion -1.5, 4 trial points) the simplex is
// point 1 at 0 and point 2 at 1.5.
TEST_F(Stepit, BudgetReportLayout) {
    gFunction = [] { return STEPIT_CONTROL.X(1) * STEPIT_CONTROL.X(1); };
    for (int j = 2; j <= 18; ++j) STEPIT_CONTROL.X(j) = j;
    freeVariable(1, 1.5, 1.5, 0.0);
    STEPIT_CONTROL.NFMAX = 2;
    testing::internal::CaptureStderr();
    run();
    const std::string report = testing::internal::GetCapturedStderr();
    const std::string held2to7 =
        "  0.2000000000E+01  0.3000000000E+01  0.4000000000E+01  0.5000000000E+01"
        "  0.6000000000E+01  0.7000000000E+01\n";
    const std::string held8to18 =
        "  0.8000000000E+01  0.9000000000E+01  0.1000000000E+02  0.1100000000E+02"
        "  0.1200000000E+02  0.1300000000E+02  0.1400000000E+02\n"
        "  0.1500000000E+02  0.1600000000E+02  0.1700000000E+02  0.1800000000E+02\n";
    const std::string expected =
        "\n\n\n\n"
        " ABNORMAL TERMINATION....  MORE THAN NFMAX=          2 CALLS TO THE CHISQ SUBROUTINE.\n"
        "\n"
        "          SIMPLEX POINT  1 ....  CHISQ =  0.0000000000E+00\n"
        "     X(I)....\n"
        "  0.0000000000E+00" +
        held2to7 + held8to18 +
        "\n"
        "          SIMPLEX POINT  2 ....  CHISQ =  0.2250000000E+01\n"
        "     X(I)....\n"
        "  0.1500000000E+01" +
        held2to7 + held8to18;
    EXPECT_EQ(report, expected);
    EXPECT_EQ(STEPIT_CONTROL.X(1), 0.0);
    EXPECT_EQ(STEPIT_CONTROL.CHISQ, 0.0);
}

}  // namespace
