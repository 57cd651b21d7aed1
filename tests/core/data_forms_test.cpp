/*
 * Checks the data-form conversions through the shared dataset tables. Each test resets global
 * state, lays out component sets with test helpers, and writes boundaries, amounts and errors into
 * the point columns. It then calls DATCONV, ERRCONV, DPCONV or SORT and reads the columns back.
 * Steps within one test share the same globals, so settings made earlier, such as the axis mode or
 * data type, still apply to later calls in that test.
 */
#include "core/data_forms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/code_tables.h"
#include "core/distributions.h"
#include "support/set_layout.h"

namespace {

using core::Int;
using core::Real;

class DataForms : public testing::Test {
protected:
    // Every test writes into the same global DATASET_POINTS and DATASET_INFO tables, so they are
    // reset before each one.
    void SetUp() override { core::resetInitialState(); }

    // Component set k placed as a reader places it, with converted
    // boundaries and amounts as a conversion leaves them; returns its first
    // index.
    Int placeConverted(Int k, const std::vector<Real>& bounds, const std::vector<Real>& amounts,
                       const std::vector<Real>& errors = {}) {
        // n intervals need n+1 entries in bounds; bounds is indexed without checks, so a shorter
        // vector reads past its end.
        const Int n = static_cast<Int>(amounts.size());
        test_support::placeComponentSet(k, n);
        // After a reset, set 1 starts at index 1, which the tests that read CONV_DATA(1) directly
        // rely on.
        const Int first = I.FIRST(k);
        I.N_CONV(k) = n;
        // By default the fitting range spans the whole set; tests narrow it afterwards by moving
        // FIT_FIRST or FIT_LAST.
        I.FIT_FIRST(k) = first;
        I.FIT_LAST(k) = first + n - 1;
        for (Int j = 0; j <= n; ++j) P.CONV_SIZE(first + j) = bounds[j];
        for (Int j = 0; j < n; ++j) P.FIT_DATA(first + j) = amounts[j];
        // Boundaries with no given error get 0, so omitting errors leaves the whole error column
        // at zero.
        for (Int j = 0; j <= n; ++j) P.CONV_ERROR(first + j) = j < static_cast<Int>(errors.size()) ? errors[j] : 0.0f;
        // This runs only after all three columns are filled, so it acts on the values just
        // written.
        core::keepIntervalErrors(k, core::storeColumns(k));
        return first;
    }

    // Copies count consecutive entries from index from, so one EXPECT_EQ can compare a whole
    // stretch of a column.
    std::vector<Real> column(const core::PointColumn<Real>& c, Int from, Int count) {
        std::vector<Real> v;
        for (Int i = from; i < from + count; ++i) v.push_back(c(i));
        return v;
    }

    core::DATASET_POINTS_t& P = core::DATASET_POINTS;
    core::DATASET_INFO_t& I = core::DATASET_INFO;
};

TEST_F(DataForms, ClassifiedCopiesTheAmountsAndLeavesErrors) {
    // Placing set 1 first moves set 2 away from the start of the columns, so the test also checks
    // that DATCONV uses set 2's own first index.
    test_support::placeComponentSet(1, 2);
    const Int f = placeConverted(2, {1, 2, 4}, {3, 4}, {0.5f, 0.25f, 9.0f});
    I.DATA_TYPE_DISP(2) = core::DATA_CLASSIFIED;
    core::DATCONV(2, core::Conversion::DisplayForm);
    EXPECT_EQ(column(P.CONV_DATA, f, 2), (std::vector<Real>{3, 4}));
    // All three error entries come through as given, including 9.0 at the last boundary.
    EXPECT_EQ(column(P.CONV_ERROR, f, 3), (std::vector<Real>{0.5f, 0.25f, 9.0f}));
}

TEST_F(DataForms, FrequencyPerUnitOfAxis) {
    // With boundaries 1, e and e², each interval spans one unit of ln(size), so the per-unit
    // values equal the amounts 2 and 4.
    const Real e = std::exp(1.0f);
    placeConverted(1, {1, e, e * e}, {2, 4});
    I.DATA_TYPE_DISP(1) = core::DATA_FREQUENCY;
    core::DATCONV(1, core::Conversion::DisplayForm);
    EXPECT_NEAR(P.CONV_DATA(1), 2.0f, 1e-5f);
    EXPECT_NEAR(P.CONV_DATA(2), 4.0f, 1e-5f);

    placeConverted(1, {1, 2, 4}, {2, 4});
    // DATA_FREQUENCY is still set from above. On the linear axis the widths are 1 and 2, so 2/1 =
    // 2 and 4/2 = 2.
    core::DATASET_TEXT.X_AXIS_MODE(1) = "LIN";
    core::DATCONV(1, core::Conversion::DisplayForm);
    EXPECT_EQ(column(P.CONV_DATA, 1, 2), (std::vector<Real>{2, 2}));

    // Two equal boundaries: from that interval on the values stay amounts.
    placeConverted(1, {1, 2, 2, 4}, {2, 4, 6});
    // The widths are 1, 0 and 2 on the linear axis still in force; an expected 6 rather than 6/2 =
    // 3 shows the interval after the zero-width one is also left undivided.
    core::DATCONV(1, core::Conversion::DisplayForm);
    EXPECT_EQ(column(P.CONV_DATA, 1, 3), (std::vector<Real>{2, 4, 6}));
}

TEST_F(DataForms, CumulativeWithoutModelTails) {
    for (Int form : {core::DATA_CUM_LESS, core::DATA_NORM_CUM_LESS}) {
        placeConverted(1, {1, 2, 4, 8}, {1, 2, 3}, {0.1f, 0.2f, 0.3f, 0.4f});
        I.DATA_TYPE_DISP(1) = form;
        core::DATCONV(1, core::Conversion::DisplayForm);
        // Running sums from the lowest boundary are 0, 1, 1+2 = 3 and 3+3 = 6. The error at the
        // top boundary becomes 1 regardless of the 0.4 given.
        EXPECT_EQ(column(P.CONV_DATA, 1, 4), (std::vector<Real>{0, 1, 3, 6})) << form;
        EXPECT_FLOAT_EQ(P.CONV_ERROR(4), 1.0f) << form;
    }
    for (Int form : {core::DATA_CUM_GREATER, core::DATA_NORM_CUM_GREATER}) {
        placeConverted(1, {1, 2, 4, 8}, {1, 2, 3}, {0.1f, 0.2f, 0.3f, 0.4f});
        I.DATA_TYPE_DISP(1) = form;
        core::DATCONV(1, core::Conversion::DisplayForm);
        // Sums taken from the top are 6, 2+3 = 5, 3 and 0, and here it is the error at the first
        // boundary that becomes 1.
        EXPECT_EQ(column(P.CONV_DATA, 1, 4), (std::vector<Real>{6, 5, 3, 0})) << form;
        EXPECT_FLOAT_EQ(P.CONV_ERROR(1), 1.0f) << form;
    }
}

// With the fitting range inside the set, the running sums start from the
// fitted model's share beyond it; repeated calls give the same columns.
TEST_F(DataForms, CumulativeFromTheModelTailAndRepeatable) {
    auto& R = core::FIT_RESULTS;
    // Mode slot 1 of set 3 uses code 2 with parameters 100, 3 and 2; share scales the TNORM
    // fraction by 100 to give the model amount between lo and hi.
    R.MODE_RESULT(1, 3) = 2;
    R.FIT_PARAMS(1, 1, 3) = 100.0f;
    R.FIT_PARAMS(2, 1, 3) = 3.0f;
    R.FIT_PARAMS(3, 1, 3) = 2.0f;
    const std::vector<Real> bounds{1, 2, 4, 8, 16};
    const std::vector<Real> errors{0.5f, 0.1f, 0.2f, 0.3f, 0.7f};
    auto share = [](Real lo, Real hi) { return core::TNORM(2, 3.0f, 2.0f, lo, hi) * 100.0f; };

    // Laying out earlier sets puts set 3 past index 1, so f is not 1.
    test_support::layOutSets({10, 5});
    const Int f = placeConverted(3, bounds, {5, 6, 7, 8}, errors);
    // The first interval's amount 5 is replaced by the model share below size 2. The amounts after
    // it then add on: less[2] = less[1] + 6 and less[4] = less[1] + 6 + 7 + 8 = less[1] + 21.
    I.FIT_FIRST(3) = f + 1;  // the fitting range starts at boundary 2
    I.DATA_TYPE_DISP(3) = core::DATA_CUM_LESS;
    core::DATCONV(3, core::Conversion::DisplayForm);
    const std::vector<Real> less = column(P.CONV_DATA, f, 5);
    EXPECT_EQ(less[0], 0.0f);
    EXPECT_NEAR(less[1], share(1e-30f, 2.0f), 1e-3f);
    EXPECT_FLOAT_EQ(less[2], less[1] + 6.0f);
    EXPECT_FLOAT_EQ(less[4], less[1] + 21.0f);
    // Boundaries 0 and 1 keep 0.5 and 0.1; from there the errors accumulate, giving 0.1+0.2, then
    // +0.3, then +0.7.
    const std::vector<Real> expectedErrors{0.5f, 0.1f, 0.1f + 0.2f, 0.1f + 0.2f + 0.3f, 0.1f + 0.2f + 0.3f + 0.7f};
    for (int j = 0; j < 5; ++j) EXPECT_FLOAT_EQ(P.CONV_ERROR(f + j), expectedErrors[j]) << j;
    // A second call must give identical data and errors, so nothing accumulates across calls.
    core::DATCONV(3, core::Conversion::DisplayForm);
    EXPECT_EQ(column(P.CONV_DATA, f, 5), less);
    for (int j = 0; j < 5; ++j) EXPECT_FLOAT_EQ(P.CONV_ERROR(f + j), expectedErrors[j]) << j;
    // DISCPAR raises a zero edge in place, yet the first boundary still reads 1 afterwards.
    EXPECT_EQ(P.CONV_SIZE(f), 1.0f);  // DISCPAR worked on copies

    // This resets FIT_FIRST and FIT_LAST to the full set before FIT_LAST is narrowed.
    placeConverted(3, bounds, {5, 6, 7, 8}, errors);
    I.FIT_LAST(3) = f + 1;  // the fitting range ends at boundary 3
    I.DATA_TYPE_DISP(3) = core::DATA_CUM_GREATER;
    core::DATCONV(3, core::Conversion::DisplayForm);
    const std::vector<Real> greater = column(P.CONV_DATA, f, 5);
    // Above size 4 the model tail replaces the amounts 7 and 8. Below it, the amounts add on:
    // greater[1] adds 6, and greater[0] adds 6 + 5 = 11.
    EXPECT_NEAR(greater[2], share(4.0f, 1e30f), 1e-3f);
    EXPECT_EQ(greater[3], 0.0f);
    EXPECT_FLOAT_EQ(greater[1], greater[2] + 6.0f);
    EXPECT_FLOAT_EQ(greater[0], greater[2] + 11.0f);
    core::DATCONV(3, core::Conversion::DisplayForm);
    EXPECT_EQ(column(P.CONV_DATA, f, 5), greater);
    // The errors accumulate downwards to the first boundary (0.5+0.1+0.2), while boundaries f+2
    // and f+3 keep 0.2 and 0.3.
    EXPECT_FLOAT_EQ(P.CONV_ERROR(f), 0.5f + 0.1f + 0.2f);
    EXPECT_FLOAT_EQ(P.CONV_ERROR(f + 2), 0.2f);
    EXPECT_FLOAT_EQ(P.CONV_ERROR(f + 3), 0.3f);
}

TEST_F(DataForms, AmountsPerInputInterval) {
    test_support::placeComponentSet(1, 3);
    // Four cumulative values at four sizes describe three input intervals.
    const Real sizes[] = {1, 2, 4, 8};
    const Real cum[] = {10, 20, 20, 50};
    for (Int i = 0; i < 4; ++i) {
        P.POINT_SIZE(i + 1) = sizes[i];
        P.POINT_DATA(i + 1) = cum[i];
    }
    I.DATA_TYPE_IN(1) = core::DATA_CUM_LESS;
    core::DATCONV(1, core::Conversion::AmountsPerInterval);
    // The differences of 10, 20, 20 and 50 are 10, 0 and 30. The zero becomes 1e-30, as does any
    // non-positive difference, such as all three in the greater-than case (-10, 0 and -30).
    EXPECT_EQ(column(P.CONV_WORK, 1, 3), (std::vector<Real>{10, 1e-30f, 30}));
    I.DATA_TYPE_IN(1) = core::DATA_CUM_GREATER;
    core::DATCONV(1, core::Conversion::AmountsPerInterval);
    EXPECT_EQ(column(P.CONV_WORK, 1, 3), (std::vector<Real>{1e-30f, 1e-30f, 1e-30f}));
    I.DATA_TYPE_IN(1) = core::DATA_FREQUENCY;
    core::DATASET_TEXT.X_AXIS_MODE(1) = "LIN";
    core::DATCONV(1, core::Conversion::AmountsPerInterval);
    // On the linear axis each value is multiplied by its interval width: 10·1, 20·2 and 20·4.
    EXPECT_EQ(column(P.CONV_WORK, 1, 3), (std::vector<Real>{10, 40, 80}));
    I.DATA_TYPE_IN(1) = core::DATA_CLASSIFIED;
    core::DATCONV(1, core::Conversion::AmountsPerInterval);
    // For classified input the first three values are copied unchanged.
    EXPECT_EQ(column(P.CONV_WORK, 1, 3), (std::vector<Real>{10, 20, 20}));
}

TEST_F(DataForms, FractionalErrors) {
    test_support::placeComponentSet(1, 2);
    P.POINT_DATA(1) = 4.0f;
    P.POINT_DATA(2) = 0.0f;
    P.POINT_ERROR(1) = 1.0f;
    P.POINT_ERROR(2) = 0.5f;
    core::ERRCONV(1);
    // Error 1 on amount 4 becomes the fraction 0.25. A zero amount must still give a finite
    // result.
    EXPECT_FLOAT_EQ(P.ERROR_WORK(1), 0.25f);
    EXPECT_TRUE(std::isfinite(P.ERROR_WORK(2)));
    I.ERROR_TYPE(1) = 2;
    // With ERROR_TYPE 2 the error 1 is kept as given.
    core::ERRCONV(1);
    EXPECT_EQ(P.ERROR_WORK(1), 1.0f);

    test_support::placeComposite(1);
    // After placeComposite, the entry set to 7 must survive ERRCONV(5) unchanged.
    P.ERROR_WORK(4002) = 7.0f;
    core::ERRCONV(5);
    EXPECT_EQ(P.ERROR_WORK(4002), 7.0f);
}

TEST_F(DataForms, DerivedSizes) {
    test_support::placeComponentSet(1, 1);
    P.POINT_SIZE(1) = 1.0f;
    P.POINT_SIZE(2) = 4.0f;
    core::DPCONV(1);
    // The boundaries 1 and 4 give a centre of 2 on the log axis (geometric mean) and 2.5 on the
    // linear axis.
    EXPECT_EQ(P.POINT_SIZE2(1), 2.0f);
    core::DATASET_TEXT.X_AXIS_MODE(1) = "LIN";
    core::DPCONV(1);
    EXPECT_EQ(P.POINT_SIZE2(1), 2.5f);

    I.DATA_TYPE_IN(1) = core::DATA_FREQUENCY;
    // The data type set above survives this call, and so does the linear axis mode.
    test_support::placeComponentSet(1, 3);
    P.POINT_SIZE2(1) = 1.0f;
    P.POINT_SIZE2(2) = 4.0f;
    P.POINT_SIZE2(3) = 16.0f;
    core::DPCONV(1);
    // The inner boundaries are geometric means of neighbouring centres (√(1·4) = 2 and √(4·16) =
    // 8). The outer ones extend by the same factor of 2 (1/2 = 0.5 and 16·2 = 32), even on the
    // linear axis.
    EXPECT_EQ(column(P.POINT_SIZE, 1, 4), (std::vector<Real>{0.5f, 2, 8, 32}));

    // A single frequency point is the geometric centre of its interval.
    test_support::placeComponentSet(1, 1);
    P.POINT_SIZE2(1) = 10.0f;
    core::DPCONV(1);
    EXPECT_NEAR(P.POINT_SIZE(1) * P.POINT_SIZE(2), 100.0f, 1e-4f);
    EXPECT_LT(P.POINT_SIZE(1), 10.0f);
}

TEST_F(DataForms, SortCarriesCompanions) {
    Real a[] = {3, 1, 2, 1};
    Real b[] = {30, 10, 20, 11};
    // Sorting on a also moves b. The tied 1s keep b in its input order, 10 then 11.
    core::SORT(a, b, 4, 1);
    EXPECT_EQ(std::vector<Real>(a, a + 4), (std::vector<Real>{1, 1, 2, 3}));
    EXPECT_EQ(std::vector<Real>(b, b + 4), (std::vector<Real>{10, 11, 20, 30}));

    Real a2[] = {3, 1, 2};
    Real b2[] = {30, 10, 20};
    // With last argument 0, a stays as it is and b is sorted on its own.
    core::SORT(a2, b2, 3, 0);
    EXPECT_EQ(std::vector<Real>(a2, a2 + 3), (std::vector<Real>{3, 1, 2}));
    EXPECT_EQ(std::vector<Real>(b2, b2 + 3), (std::vector<Real>{10, 20, 30}));

    Real a3[] = {4, 1, 2};
    Real b3[] = {40, 10, 20};
    // With a count of -2 the expectation pins the exact output: all of a3 sorted, and b3 as 20,
    // 40, 20.
    core::SORT(a3, b3, -2, 1);
    EXPECT_EQ(std::vector<Real>(a3, a3 + 3), (std::vector<Real>{1, 2, 4}));
    EXPECT_EQ(std::vector<Real>(b3, b3 + 3), (std::vector<Real>{20, 40, 20}));
}

}  // namespace
