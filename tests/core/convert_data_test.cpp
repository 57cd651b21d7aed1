#include "core/convert_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "core/code_tables.h"
#include "core/data_forms.h"
#include "core/data_sets.h"
#include "support/same_state.h"
#include "support/set_layout.h"

namespace {

using core::Int;
using core::Real;
using textio::logical;

class ConvertData : public testing::Test {
protected:
    void SetUp() override { core::resetInitialState(); }

    // Set k placed as a reader places it (a component set behind the sets
    // before it, the composite in its slot): classified input in micron and
    // "#/cc" unless a test changes it; sizes has N + 1 values. Returns the
    // set's first index.
    Int place(Int k, const std::vector<Real>& sizes, const std::vector<Real>& data) {
        const Int n = static_cast<Int>(sizes.size()) - 1;
        if (k == core::kCompositeSet)
            test_support::placeComposite(n);
        else
            test_support::placeComponentSet(k, n);
        const Int first = I.FIRST(k);
        for (Int j = 0; j <= n; ++j) P.POINT_SIZE(first + j) = sizes[j];
        for (Int j = 0; j < static_cast<Int>(data.size()); ++j) P.POINT_DATA(first + j) = data[j];
        return first;
    }

    template <typename T>
    std::vector<T> column(const core::PointColumn<T>& c, Int from, Int count) {
        std::vector<T> v;
        for (Int i = from; i < from + count; ++i) v.push_back(c(i));
        return v;
    }

    core::DATASET_POINTS_t& P = core::DATASET_POINTS;
    core::DATASET_INFO_t& I = core::DATASET_INFO;
};

TEST_F(ConvertData, AbsentSetChangesNothing) {
    place(2, {1, 2, 4}, {1, 1});
    core::clearSets();
    I.DATA_TYPE_DISP(1) = core::DATA_FREQUENCY;
    const auto before = P;
    const auto infoBefore = I;
    core::CONVERTDATA(2);
    EXPECT_TRUE(P.CONV_SIZE == before.CONV_SIZE && P.FIT_DATA == before.FIT_DATA &&
                P.POINT_DENSITY == before.POINT_DENSITY);
    EXPECT_EQ(I.DATA_TYPE_DISP, infoBefore.DATA_TYPE_DISP);  // not even the peg
    EXPECT_EQ(I.N_CONV, infoBefore.N_CONV);
}

TEST_F(ConvertData, DescendingClassifiedSetIsReversedWithEveryColumn) {
    place(1, {10, 5, 2, 1}, {1, 2, 3});
    const Real err[] = {0.1f, 0.2f, 0.3f};
    const Real dc[] = {1.5f, 2.5f, 3.5f};
    const Real sc[] = {1.1f, 1.2f, 1.3f};
    const Real blank[] = {7, 8, 9};
    for (Int i = 0; i < 3; ++i) {
        P.POINT_ERROR(i + 1) = err[i];
        P.DATA_CORR(i + 1) = dc[i];
        P.SIZE_CORR(i + 1) = sc[i];
        P.POINT_BLANK(i + 1) = blank[i];
    }
    P.POINT_INCLUDE(1) = textio::kFalse;
    core::CONVERTDATA(1);
    EXPECT_EQ(column(P.POINT_SIZE, 1, 4), (std::vector<Real>{1, 2, 5, 10}));
    EXPECT_EQ(column(P.POINT_DATA, 1, 3), (std::vector<Real>{3, 2, 1}));
    EXPECT_EQ(column(P.POINT_ERROR, 1, 3), (std::vector<Real>{0.3f, 0.2f, 0.1f}));
    EXPECT_EQ(column(P.DATA_CORR, 1, 3), (std::vector<Real>{3.5f, 2.5f, 1.5f}));
    EXPECT_EQ(column(P.SIZE_CORR, 1, 3), (std::vector<Real>{1.3f, 1.2f, 1.1f}));
    EXPECT_EQ(column(P.POINT_BLANK, 1, 3), (std::vector<Real>{9, 8, 7}));
    EXPECT_EQ(column(P.POINT_INCLUDE, 1, 3), (std::vector<logical>{textio::kTrue, textio::kTrue, textio::kFalse}));
}

TEST_F(ConvertData, DescendingFrequencySetIsReversedByItsPointSizes) {
    place(1, {99, 98, 97, 96}, {5, 6, 7});
    I.DATA_TYPE_IN(1) = core::DATA_FREQUENCY;
    P.POINT_SIZE2(1) = 16.0f;
    P.POINT_SIZE2(2) = 4.0f;
    P.POINT_SIZE2(3) = 1.0f;
    core::CONVERTDATA(1);
    EXPECT_EQ(column(P.POINT_SIZE2, 1, 3), (std::vector<Real>{1, 4, 16}));
    EXPECT_EQ(column(P.POINT_DATA, 1, 3), (std::vector<Real>{7, 6, 5}));
    EXPECT_EQ(column(P.POINT_SIZE, 1, 4), (std::vector<Real>{0.5f, 2, 8, 32}));
}

TEST_F(ConvertData, EqualEndSizesAreNotReversed) {
    place(1, {3, 1, 3, 9}, {1, 2, 3});
    core::CONVERTDATA(1);
    EXPECT_EQ(column(P.POINT_DATA, 1, 3), (std::vector<Real>{1, 2, 3}));
}

TEST_F(ConvertData, ReversesSetsLongerThanTheWorkSet) {
    const Int n = 2500;
    std::vector<Real> sizes, data;
    for (Int i = 0; i <= n; ++i) sizes.push_back(static_cast<Real>(n + 1 - i));
    for (Int i = 0; i < n; ++i) data.push_back(static_cast<Real>(i));
    place(1, sizes, data);
    core::DATAINVERT(1);
    EXPECT_EQ(P.POINT_SIZE(1), 1.0f);
    EXPECT_EQ(P.POINT_SIZE(n + 1), static_cast<Real>(n + 1));
    EXPECT_EQ(P.POINT_DATA(1), static_cast<Real>(n - 1));
    EXPECT_EQ(P.POINT_DATA(n), 0.0f);
}

TEST_F(ConvertData, PegReachesTheOtherComponentSets) {
    I.DATA_TYPE_DISP(1) = core::DATA_CUM_LESS;
    I.WEIGHTING_DISP(1) = core::WEIGHT_VOLUME;
    core::UNITS.SIZE_UNITS_DISP(1) = 1;
    core::UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(core::WEIGHT_VOLUME, 1) = 2;  // a unit of set 1 only
    const Int first = place(3, {1, 2, 4}, {1, 1});
    core::CONVERTDATA(3);
    for (Int s : {2, 3, 4}) {
        EXPECT_EQ(I.DATA_TYPE_DISP(s), core::DATA_CUM_LESS) << s;
        EXPECT_EQ(I.WEIGHTING_DISP(s), core::WEIGHT_VOLUME) << s;
        EXPECT_EQ(core::UNITS.SIZE_UNITS_DISP(s), 1) << s;
        EXPECT_EQ(core::UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(core::WEIGHT_VOLUME, s), 2) << s;
    }
    EXPECT_EQ(I.DATA_TYPE_DISP(5), core::DATA_CLASSIFIED);
    EXPECT_FLOAT_EQ(P.CONV_SIZE(first + 1), 2000.0f);  // set 3 itself shown in nm

    core::resetInitialState();
    I.PEG_DISPLAY = 0;
    I.DATA_TYPE_DISP(1) = core::DATA_CUM_LESS;
    place(3, {1, 2, 4}, {1, 1});
    core::CONVERTDATA(3);
    EXPECT_EQ(I.DATA_TYPE_DISP(2), core::DATA_CLASSIFIED);
}

// A set converted in a data form given for it (as a plot pass shows it) is
// stored as the same set shown in that form, and every set keeps its own
// display form: the peg hands on set 1's other display parameters only.
TEST_F(ConvertData, AFormGivenLeavesEveryDisplayFormAsItIs) {
    I.DATA_TYPE_DISP(1) = core::DATA_CUM_LESS;
    I.WEIGHTING_DISP(1) = core::WEIGHT_VOLUME;
    const Int first = place(3, {1, 2, 4, 8}, {1, 3, 2});
    I.DATA_TYPE_DISP(3) = core::DATA_CLASSIFIED;
    core::CONVERTDATA(3, core::DATA_FREQUENCY);
    const std::vector<Real> given = column(P.CONV_DATA, first, 3);
    EXPECT_NE(given, column(P.FIT_DATA, first, 3));  // per unit of size
    for (Int s : {2, 4}) EXPECT_EQ(I.DATA_TYPE_DISP(s), core::DATA_CLASSIFIED) << s;
    EXPECT_EQ(I.DATA_TYPE_DISP(3), core::DATA_CLASSIFIED);
    for (Int s : {2, 3, 4}) EXPECT_EQ(I.WEIGHTING_DISP(s), core::WEIGHT_VOLUME) << s;

    I.PEG_DISPLAY = 0;
    for (Int s : {1, 3}) I.DATA_TYPE_DISP(s) = core::DATA_FREQUENCY;
    core::CONVERTDATA(3);
    EXPECT_EQ(column(P.CONV_DATA, first, 3), given);
    I.DATA_TYPE_DISP(3) = core::DATA_CLASSIFIED;
    core::DATCONV(3, core::Conversion::DisplayForm, core::DATA_FREQUENCY);
    EXPECT_EQ(column(P.CONV_DATA, first, 3), given);
}

// The fitting boundaries are sizes; the range is every interval they reach,
// rounded outward, and the sizes themselves stay as they are.
TEST_F(ConvertData, FittingBoundariesAreSizesRoundedOutwardToTheGrid) {
    const Int f = place(2, {1, 2, 4, 8, 16}, {1, 1, 1, 1});
    core::CONDITIONING.MIN_MERGE_RATIO(2) = 0;  // keep the input intervals
    core::CONVERTDATA(2);
    EXPECT_EQ(I.N_CONV(2), 4);
    EXPECT_EQ(I.FIT_FIRST(2), f);  // unset: the outer intervals, and still unset
    EXPECT_EQ(I.FIT_LAST(2), f + 3);
    EXPECT_EQ(I.FIT_START(2), 0.0f);
    EXPECT_EQ(I.FIT_END(2), 0.0f);
    EXPECT_EQ(core::CONDITIONING.USED_MERGE_RATIO(2), 0);

    struct Case {
        Real start, end;
        Int first, last;  // from the set's first index
        bool empty = false;
    } const cases[] = {
        {2.0f, 8.0f, 1, 2},                      // on edges: the intervals between them
        {3.0f, 7.0f, 1, 2},                      // inside intervals: the whole intervals
        {2.0f * 1.0009f, 8.0f * 0.9991f, 1, 2},  // within 0.1 % of an edge counts as on it
        {2.0f * 1.002f, 8.0f * 1.002f, 1, 3},
        {0.5f, 100.0f, 0, 3},  // reaching beyond the set: its ends
        // Holding no interval: given as the whole set, and empty.
        {16.0f, 40.0f, 0, 3, true},
        {0.2f, 1.0f, 0, 3, true},
        {8.0f, 2.0f, 0, 3, true},  // crossed
    };
    for (const Case& c : cases) {
        I.FIT_START(2) = c.start;
        I.FIT_END(2) = c.end;
        core::CONVERTDATA(2);
        EXPECT_EQ(I.FIT_FIRST(2), f + c.first) << c.start;
        EXPECT_EQ(I.FIT_LAST(2), f + c.last) << c.end;
        EXPECT_EQ(textio::isTrue(I.FIT_RANGE_EMPTY(2)), c.empty) << c.start;
        EXPECT_EQ(core::hasAmountToFit(2), !c.empty) << c.start;
        EXPECT_EQ(I.FIT_START(2), c.start);
        EXPECT_EQ(I.FIT_END(2), c.end);
    }

    // Unset boundaries give the whole set, whatever range the set held on
    // its grid of before.
    I.FIT_START(2) = 0.0f;
    I.FIT_END(2) = 1e-30f;
    I.FIT_FIRST(2) = f + 1;
    I.FIT_LAST(2) = f + 2;
    core::CONVERTDATA(2);
    EXPECT_EQ(I.FIT_FIRST(2), f);
    EXPECT_EQ(I.FIT_LAST(2), f + 3);
    EXPECT_EQ(I.FIT_END(2), 1e-30f);

    // A range a file keeps as interval numbers becomes the edges of those
    // intervals, once; where it reaches the set's end the boundary stays
    // unset, and a boundary already set stays.
    struct IndexCase {
        Int first, last;
        Real start, end;
    } const indexCases[] = {{f + 1, f + 2, 2.0f, 8.0f}, {f, f + 2, 0.0f, 8.0f}, {f + 1, f + 3, 2.0f, 0.0f}};
    for (const IndexCase& c : indexCases) {
        core::chooseFitBoundaries(2, 0.0f, 0.0f);
        core::CONVERTDATA(2);
        core::fitBoundariesFromIntervals(2, c.first, c.last);
        EXPECT_EQ(I.FIT_FIRST(2), c.first);
        EXPECT_EQ(I.FIT_LAST(2), c.last);
        EXPECT_EQ(I.FIT_START(2), c.start) << c.first;
        EXPECT_EQ(I.FIT_END(2), c.end) << c.last;
    }
    core::chooseFitBoundaries(2, 3.0f, 0.0f);
    core::CONVERTDATA(2);
    core::fitBoundariesFromIntervals(2, f + 2, f + 2);
    EXPECT_EQ(I.FIT_START(2), 3.0f);
    EXPECT_EQ(I.FIT_END(2), 8.0f);
    EXPECT_EQ(I.FIT_FIRST(2), f + 1);
    EXPECT_EQ(I.FIT_LAST(2), f + 2);
}

// Size corrections can leave the converted edges out of order (1, 2, 40,
// 32): a set whose boundaries nobody set keeps its whole range however
// often it is converted.
TEST_F(ConvertData, ConvertedAgainASetKeepsItsRange) {
    const Int f = place(1, {1, 2, 4, 8}, {1, 1, 1});
    P.SIZE_CORR(f + 2) = 10.0f;
    P.SIZE_CORR(f + 3) = 4.0f;
    for (int pass = 1; pass <= 3; ++pass) {
        core::CONVERTDATA(1);
        EXPECT_EQ(column(P.CONV_SIZE, f, 4), (std::vector<Real>{1, 2, 40, 32})) << pass;
        EXPECT_EQ(I.FIT_FIRST(1), f) << pass;
        EXPECT_EQ(I.FIT_LAST(1), f + 2) << pass;
        EXPECT_EQ(I.FIT_START(1), 0.0f) << pass;
        EXPECT_EQ(I.FIT_END(1), 0.0f) << pass;
    }
}

TEST_F(ConvertData, FittingBoundariesFollowTheDisplaySizeUnit) {
    place(1, {1, 2, 4, 8, 16}, {1, 1, 1, 1});
    core::CONDITIONING.MIN_MERGE_RATIO(1) = 0;
    I.FIT_START(1) = 3.0f;
    I.FIT_END(1) = 8.0f;
    core::CONVERTDATA(1);
    ASSERT_EQ(I.FIT_FIRST(1), 2);
    ASSERT_EQ(I.FIT_LAST(1), 3);

    // Shown in nm: the boundaries come along, the intervals stay.
    core::UNITS.SIZE_UNITS_DISP(1) = 1;
    core::CONVERTDATA(1);
    EXPECT_FLOAT_EQ(I.FIT_START(1), 3000.0f);
    EXPECT_FLOAT_EQ(I.FIT_END(1), 8000.0f);
    EXPECT_EQ(I.FIT_FIRST(1), 2);
    EXPECT_EQ(I.FIT_LAST(1), 3);

    // A boundary chosen after the conversion (a click on the plot) is
    // converted with the other one.
    core::chooseFitBoundaries(1, 1500.0f, I.FIT_END(1));
    core::UNITS.SIZE_UNITS_DISP(1) = 2;
    core::CONVERTDATA(1);
    EXPECT_FLOAT_EQ(I.FIT_START(1), 1.5f);
    EXPECT_FLOAT_EQ(I.FIT_END(1), 8.0f);
    EXPECT_EQ(I.FIT_FIRST(1), 1);
    EXPECT_EQ(I.FIT_LAST(1), 3);
}

TEST_F(ConvertData, CompositeKeepsItsErrorWork) {
    place(5, {1, 2, 4}, {1, 1});
    P.POINT_ERROR(4002) = 0.5f;
    P.ERROR_WORK(4002) = 0.25f;
    P.ERROR_WORK(4003) = 0.5f;
    core::CONDITIONING.MIN_MERGE_RATIO(5) = 0;
    core::CONVERTDATA(5);
    EXPECT_EQ(P.ERROR_WORK(4002), 0.25f);
    EXPECT_FLOAT_EQ(P.CONV_ERROR(4003), 0.5f);
}

TEST_F(ConvertData, CopyDataParams) {
    I.DATA_TYPE_IN(1) = core::DATA_CUM_LESS;
    I.WEIGHTING_DISP(1) = core::WEIGHT_MASS;
    I.SIZE_TYPE_DISP(1) = core::SIZE_AERO;
    core::UNITS.SIZE_UNITS_DISP(1) = 3;
    core::UNITS.WEIGHT_UNITS_DISP(1) = 6;
    I.DENSITY_KGM3(1) = 2500.0f;
    I.DATA_TYPE_DISP(5) = core::DATA_FREQUENCY;
    core::COPYDATAPARAMS(1, 5);
    EXPECT_EQ(I.DATA_TYPE_IN(5), core::DATA_CLASSIFIED);
    EXPECT_EQ(I.DATA_TYPE_DISP(5), core::DATA_FREQUENCY);
    EXPECT_EQ(I.WEIGHTING_IN(5), core::WEIGHT_MASS);
    EXPECT_EQ(I.WEIGHTING_DISP(5), core::WEIGHT_MASS);
    EXPECT_EQ(I.SIZE_TYPE_IN(5), core::SIZE_AERO);
    EXPECT_EQ(core::UNITS.SIZE_UNITS_IN(5), 3);
    EXPECT_EQ(core::UNITS.WEIGHT_UNITS_IN(5), 6);
    EXPECT_EQ(I.DENSITY_KGM3(5), 2500.0f);
    core::COPYDATAPARAMS(1, 2);
    EXPECT_EQ(I.DATA_TYPE_IN(2), core::DATA_CUM_LESS);
}

// A set converted apart from the point store: the shared state stays as it
// was, to the byte, and under the set's own display settings the set holds
// what CONVERTDATA then stores, bit for bit: the input reversed, with its
// derived sizes and floored correction factors, the converted columns, the
// fitting boundaries carried into the display size type and the range.
TEST_F(ConvertData, ConvertedSetIsWhatConvertDataStores) {
    struct Case {
        const char* what;
        Int k, dataIn, dataDisp, sizeTypeDisp, weightingDisp, mergeRatio;
    };
    const Case cases[] = {
        {"classified, cumulative above, aerodynamic, mass", 1, core::DATA_CLASSIFIED, core::DATA_CUM_GREATER,
         core::SIZE_AERO, core::WEIGHT_MASS, 1},
        {"frequency, cumulative below, merged 2:1", 2, core::DATA_FREQUENCY, core::DATA_CUM_LESS, core::SIZE_DP,
         core::WEIGHT_VOLUME, 2},
        {"composite, frequency shown", 5, core::DATA_CLASSIFIED, core::DATA_FREQUENCY, core::SIZE_DP,
         core::WEIGHT_NUMBER, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::resetInitialState();
        I.PEG_DISPLAY = 0;
        const Int f = place(c.k, {64, 32, 16, 8, 4, 2, 1}, {1, 5, 0, 9, 4, 2});  // descending
        if (c.dataIn == core::DATA_FREQUENCY)
            for (Int j = 0; j < 6; ++j) P.POINT_SIZE2(f + j) = static_cast<Real>(48 >> j);
        I.DATA_TYPE_IN(c.k) = c.dataIn;
        I.DATA_TYPE_DISP(c.k) = c.dataDisp;
        I.SIZE_TYPE_DISP(c.k) = c.sizeTypeDisp;
        I.WEIGHTING_DISP(c.k) = c.weightingDisp;
        I.DENSITY_KGM3(c.k) = 1800.0f;
        I.ERROR_TYPE(c.k) = 2;
        for (Int j = 0; j < 6; ++j) P.POINT_ERROR(f + j) = 0.05f * static_cast<Real>(j + 1);
        P.DATA_CORR(f + 1) = 0.0f;
        core::CONDITIONING.MIN_MERGE_RATIO(c.k) = c.mergeRatio;
        core::chooseFitBoundaries(c.k, 3.0f, 40.0f);
        core::UNITS.SIZE_UNITS_DISP(c.k) = 1;  // the boundaries carried into nm
        const test_support::StateSnapshot before;

        const std::optional<core::ConvertedSet> set = core::convertSet(c.k, c.sizeTypeDisp, c.weightingDisp);
        ASSERT_TRUE(set.has_value());
        const std::optional<core::ConvertedSet> other = core::convertSet(c.k, core::SIZE_DP, core::WEIGHT_SURFACE);
        ASSERT_TRUE(other.has_value());
        test_support::expectSameState(before, test_support::StateSnapshot());
        EXPECT_NE(set->fitData, other->fitData);

        core::CONVERTDATA(c.k);
        auto same = [&](const auto& values, const auto& column, const char* name) {
            const std::size_t bytes = values.size() * sizeof(values[0]);
            EXPECT_TRUE(std::memcmp(values.data(), column.at(set->first), bytes) == 0) << name;
        };
        EXPECT_EQ(set->first, f);
        EXPECT_EQ(set->pointSize.size(), 7u);
        same(set->pointSize, P.POINT_SIZE, "POINT_SIZE");
        same(set->pointSize2, P.POINT_SIZE2, "POINT_SIZE2");
        same(set->pointData, P.POINT_DATA, "POINT_DATA");
        same(set->pointError, P.POINT_ERROR, "POINT_ERROR");
        same(set->dataCorr, P.DATA_CORR, "DATA_CORR");
        same(set->pointDensity, P.POINT_DENSITY, "POINT_DENSITY");
        same(set->convSize, P.CONV_SIZE, "CONV_SIZE");
        same(set->convSize2, P.CONV_SIZE2, "CONV_SIZE2");
        same(set->convData, P.CONV_DATA, "CONV_DATA");
        same(set->fitData, P.FIT_DATA, "FIT_DATA");
        same(set->convError, P.CONV_ERROR, "CONV_ERROR");
        same(set->fitInclude, P.FIT_INCLUDE, "FIT_INCLUDE");
        same(set->convIndex, P.CONV_INDEX, "CONV_INDEX");
        EXPECT_EQ(P.POINT_DATA(f), 2.0f);  // reversed
        EXPECT_EQ(P.DATA_CORR(f + 4), 1e-30f);
        EXPECT_EQ(set->nConv, I.N_CONV(c.k));
        EXPECT_EQ(set->fitFirst, I.FIT_FIRST(c.k));
        EXPECT_EQ(set->fitLast, I.FIT_LAST(c.k));
        EXPECT_EQ(set->fitRangeEmpty, I.FIT_RANGE_EMPTY(c.k));
        EXPECT_EQ(std::memcmp(&set->fitStart, &I.FIT_START(c.k), sizeof(Real)), 0);
        EXPECT_EQ(std::memcmp(&set->fitEnd, &I.FIT_END(c.k), sizeof(Real)), 0);
        EXPECT_EQ(set->fitBoundsSizeType, I.FIT_BOUNDS_SIZE_TYPE(c.k));
        EXPECT_EQ(set->fitBoundsSizeUnit, 1);
        EXPECT_EQ(I.FIT_BOUNDS_SIZE_UNIT(c.k), 1);
        EXPECT_EQ(core::CONDITIONING.USED_MERGE_RATIO(c.k), c.mergeRatio);
        // The plot's numbers: converted again, the same.
        const std::optional<core::ConvertedSet> again = core::convertSet(c.k, c.sizeTypeDisp, c.weightingDisp);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->fitData, set->fitData);
    }
    EXPECT_FALSE(core::convertSet(3, core::SIZE_DP, core::WEIGHT_NUMBER).has_value());  // absent
}

// Cumulative display of errors e1, e2, e3: the running sums, the same after
// the plot pass converts the display form once more.
TEST_F(ConvertData, CumulativeErrorBarsAreSummedOnce) {
    place(1, {1, 2, 4, 8}, {10, 20, 40});
    I.ERROR_TYPE(1) = 2;  // fractional 0.1, 0.2, 0.3
    P.POINT_ERROR(1) = 0.1f;
    P.POINT_ERROR(2) = 0.2f;
    P.POINT_ERROR(3) = 0.3f;
    I.DATA_TYPE_DISP(1) = core::DATA_CUM_LESS;
    core::CONDITIONING.MIN_MERGE_RATIO(1) = 0;
    core::CONVERTDATA(1);
    const std::vector<Real> errors = column(P.CONV_ERROR, 1, 3);
    EXPECT_FLOAT_EQ(errors[0], 1.0f);
    EXPECT_FLOAT_EQ(errors[1], 1.0f + 4.0f);
    EXPECT_FLOAT_EQ(errors[2], 1.0f + 4.0f + 12.0f);
    EXPECT_EQ(column(P.CONV_DATA, 1, 4), (std::vector<Real>{0, 10, 30, 70}));
    core::DATCONV(1, core::Conversion::DisplayForm);
    EXPECT_EQ(column(P.CONV_ERROR, 1, 3), errors);
    EXPECT_EQ(column(P.CONV_DATA, 1, 4), (std::vector<Real>{0, 10, 30, 70}));
}

TEST_F(ConvertData, NonFiniteInputNeverReachesTheConvertedColumns) {
    const Real inf = std::numeric_limits<Real>::infinity();
    place(1, {0, 2, 4, 8}, {inf, std::nanf(""), 1});
    I.WEIGHTING_DISP(1) = core::WEIGHT_MASS;
    I.DENSITY_KGM3(1) = 0.0f;
    I.DATA_TYPE_DISP(1) = core::DATA_FREQUENCY;
    core::CONDITIONING.ZEROS_FLAG(1) = 0;
    core::CONDITIONING.MIN_MERGE_RATIO(1) = 0;
    core::CONVERTDATA(1);
    for (Int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(std::isfinite(P.CONV_SIZE(i))) << i;
        EXPECT_TRUE(std::isfinite(P.CONV_DATA(i))) << i;
        EXPECT_TRUE(std::isfinite(P.CONV_ERROR(i))) << i;
        EXPECT_TRUE(std::isfinite(P.FIT_DATA(i))) << i;
    }
    EXPECT_EQ(P.FIT_DATA(1), 1e-30f);
}

// Records and codes as a hand-edited file may leave them: the conversion
// neither reaches outside the point store nor writes undefined values. The
// records are written by hand on purpose: no placing gives them.
TEST_F(ConvertData, HostileRecordsAreHandledQuietly) {
    struct Case {
        const char* what;
        Int first, last, n, dataIn, dataDisp, sizeType, sizeUnit, weighting, weightUnit;
    };
    const Case cases[] = {
        {"empty set", 1, 0, 0, 1, 3, 1, 2, 1, 1},       {"past the store", 8004, 8004, 1, 1, 1, 1, 2, 1, 1},
        {"negative first", -3, 2, 5, 1, 1, 1, 2, 1, 1}, {"too many intervals", 1, 10, 9000, 1, 1, 1, 2, 1, 1},
        {"unknown codes", 1, 3, 3, 9, 9, 4, 9, 7, 0},   {"no unit factors", 1, 3, 3, 1, 2, 3, 2, 0, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::resetInitialState();
        for (Int i = 1; i <= 5; ++i) {
            P.POINT_SIZE(i) = static_cast<Real>(i);
            P.POINT_DATA(i) = 1.0f;
        }
        I.PRESENT(1) = 1;
        I.FIRST(1) = c.first;
        I.LAST(1) = c.last;
        I.N_INTERVALS(1) = c.n;
        I.DATA_TYPE_IN(1) = c.dataIn;
        I.DATA_TYPE_DISP(1) = c.dataDisp;
        I.SIZE_TYPE_DISP(1) = c.sizeType;
        core::UNITS.SIZE_UNITS_IN(1) = c.sizeUnit;
        I.WEIGHTING_DISP(1) = c.weighting;
        core::UNITS.WEIGHT_UNITS_IN(1) = c.weightUnit;
        I.FIT_FIRST(1) = -7;
        I.FIT_LAST(1) = 9999;
        core::CONVERTDATA(1);
        for (Int i = 1; i <= 5; ++i) {
            EXPECT_TRUE(std::isfinite(P.FIT_DATA(i))) << i;
            EXPECT_TRUE(std::isfinite(P.CONV_DATA(i))) << i;
            EXPECT_TRUE(std::isfinite(P.CONV_SIZE(i))) << i;
        }
        EXPECT_TRUE(std::isfinite(I.FIT_START(1)));
        EXPECT_TRUE(std::isfinite(I.FIT_END(1)));
    }
}

}  // namespace
