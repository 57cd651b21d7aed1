/*
 * Checks that GAUSCON fills GAUSS_TABLE with a 40-point rule, nodes in column 1 and weights in
 * column 2, and that GAUSINT1 integrates with it: x squared over 0 to 1 gives one third.
 */
#include "core/gauss_quadrature.h"

#include "core/code_tables.h"

#include <gtest/gtest.h>

namespace {

TEST(GaussQuadrature, TableHoldsTheSinglePrecisionRule) {
    core::resetCodeTables();
    const auto& g = core::CONVERSION_TABLES.GAUSS_TABLE;
    EXPECT_EQ(g(40, 2), 0.0);  // empty until the first set-up
    core::GAUSCON();
    struct {
        decltype(g) t;  // a reference to the table
        double node(int i) const { return t(i, 1); }
        double weight(int i) const { return t(i, 2); }
    } t{g};
    EXPECT_EQ(t.node(1), -0.9982377290725708);
    EXPECT_EQ(t.weight(1), 0.004521277267485857);
    EXPECT_EQ(t.node(2), -0.9907262325286865);
    EXPECT_EQ(t.weight(2), 0.010498284362256527);
    EXPECT_EQ(t.node(20), -0.03877241909503937);
    EXPECT_EQ(t.weight(20), 0.07750594615936279);
    double sum = 0.0;
    for (int i = 1; i <= 40; ++i) {
        // Row 41 - i mirrors row i; for i = 1 row 40 is compared with row 1, so the nodes lie
        // symmetric about 0 with equal weights.
        EXPECT_EQ(t.node(41 - i), -t.node(i));
        EXPECT_EQ(t.weight(41 - i), t.weight(i));
        if (i > 1) {
            EXPECT_LT(t.node(i - 1), t.node(i));
        }
        sum += t.weight(i);
    }
    // The weights of a rule on -1 to 1 add up to the interval's length, 2.
    EXPECT_NEAR(sum, 2.0, 1e-6);
}

TEST(GaussQuadrature, IntegratesAPolynomial) {
    const double v = core::GAUSINT1(0.0, 1.0, [](double x) { return x * x; });
    EXPECT_NEAR(v, 1.0 / 3.0, 1e-7);
}

}  // namespace
