#include "core/data_sets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/api/message_box.h"

namespace {

using core::Int;
using core::Real;

// Every moved column of element i carries a value derived from the point's
// identity (set s, point j from 0, the extra element j = n), so that a move
// can be checked column by column.
Real tag(Int s, Int j, int column) { return static_cast<Real>(1000 * s + 10 * j + column); }

class ShiftData : public testing::Test {
protected:
    void SetUp() override {
        core::resetInitialState();
        previous_ = platform::setMessageBoxHandler(
            [this](std::string_view caption, std::string_view text) {
                messages_.push_back(std::string(caption) + "|" + std::string(text));
            });
    }
    void TearDown() override { platform::setMessageBoxHandler(previous_); }

    // Set s with n points at `first`, every column tagged, fitting range the
    // set's second to last point.
    void place(Int s, Int first, Int n) {
        I.PRESENT(s) = 1;
        I.FIRST(s) = first;
        I.LAST(s) = first + n - 1;
        I.N_INTERVALS(s) = n;
        I.FIT_FIRST(s) = first + 1;
        I.FIT_LAST(s) = first + n - 1;
        for (Int j = 0; j <= n; ++j) write(first + j, s, j);
    }
    void write(Int i, Int s, Int j) {
        P.POINT_SIZE(i) = tag(s, j, 1);
        P.POINT_SIZE2(i) = tag(s, j, 2);
        P.POINT_DATA(i) = tag(s, j, 3);
        P.SIZE_CORR(i) = tag(s, j, 4);
        P.DATA_CORR(i) = tag(s, j, 5);
        P.POINT_ERROR(i) = tag(s, j, 6);
        P.POINT_BLANK(i) = tag(s, j, 7);
        P.POINT_INCLUDE(i) = (j % 2) ? textio::kTrue : textio::kFalse;
        P.FIT_INCLUDE(i) = (j % 3) ? textio::kTrue : textio::kFalse;
    }
    // Set s holds points 0..n (the extra element included) from its FIRST.
    void expectSetAt(Int s, Int first, Int n) {
        EXPECT_EQ(I.FIRST(s), first);
        EXPECT_EQ(I.LAST(s), first + n - 1);
        for (Int j = 0; j <= n; ++j) {
            const Int i = first + j;
            SCOPED_TRACE(testing::Message() << "set " << s << " point " << j);
            EXPECT_EQ(P.POINT_SIZE(i), tag(s, j, 1));
            EXPECT_EQ(P.POINT_SIZE2(i), tag(s, j, 2));
            EXPECT_EQ(P.POINT_DATA(i), tag(s, j, 3));
            EXPECT_EQ(P.SIZE_CORR(i), tag(s, j, 4));
            EXPECT_EQ(P.DATA_CORR(i), tag(s, j, 5));
            EXPECT_EQ(P.POINT_ERROR(i), tag(s, j, 6));
            EXPECT_EQ(P.POINT_BLANK(i), tag(s, j, 7));
            EXPECT_EQ(P.POINT_INCLUDE(i), (j % 2) ? textio::kTrue : textio::kFalse);
            EXPECT_EQ(P.FIT_INCLUDE(i), (j % 3) ? textio::kTrue : textio::kFalse);
        }
    }

    core::DATASET_POINTS_t& P = core::DATASET_POINTS;
    core::DATASET_INFO_t& I = core::DATASET_INFO;
    std::vector<std::string> messages_;
    platform::MessageBoxHandler previous_;
};

TEST_F(ShiftData, ShrinkingSetOneMovesSetTwoDown) {
    place(1, 1, 10);
    place(2, 12, 5);
    I.LAST(1) = 7;
    core::SHIFTDATA(1);
    expectSetAt(2, 9, 5);
    EXPECT_EQ(I.FIT_FIRST(2), 10);
    EXPECT_EQ(I.FIT_LAST(2), 13);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ShiftData, GrowingSetOneMovesTheLaterSetsUpHighestFirst) {
    place(1, 1, 10);
    place(2, 12, 5);
    place(3, 18, 4);
    place(4, 23, 6);
    I.LAST(1) = 13;
    core::SHIFTDATA(1);
    expectSetAt(2, 15, 5);
    expectSetAt(3, 21, 4);
    expectSetAt(4, 26, 6);
    EXPECT_EQ(I.FIT_LAST(4), 31);
}

TEST_F(ShiftData, AbsentSetsNeitherMoveNorStopTheOthers) {
    place(1, 1, 10);
    place(2, 12, 5);
    place(4, 18, 3);
    I.FIRST(3) = 500;
    I.LAST(3) = 510;
    I.LAST(1) = 8;
    core::SHIFTDATA(1);
    expectSetAt(2, 10, 5);
    expectSetAt(4, 16, 3);
    EXPECT_EQ(I.FIRST(3), 500);
    EXPECT_EQ(I.LAST(3), 510);

    // Set 2 absent: nothing moves, whatever follows.
    core::resetInitialState();
    place(1, 1, 10);
    place(3, 12, 5);
    I.LAST(1) = 7;
    core::SHIFTDATA(1);
    expectSetAt(3, 12, 5);

    // No set after set 4.
    place(4, 30, 2);
    core::SHIFTDATA(4);
    expectSetAt(4, 30, 2);
}

TEST_F(ShiftData, SetsCarriedPastTheComponentAreaAreTruncated) {
    place(1, 1, 3000);
    place(2, 3002, 900);
    place(3, 3903, 50);
    I.LAST(1) = 3080;  // grows by 80
    core::SHIFTDATA(1);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0],
              "Data limit exceeded|Data limit of 4000 exceeded. Data will be truncated.");
    // Set 2 moves whole to 3082..3981; set 3 from 3983 keeps 18 points, its
    // extra boundary element at 4001.
    expectSetAt(2, 3082, 900);
    EXPECT_EQ(I.FIRST(3), 3983);
    EXPECT_EQ(I.LAST(3), 4000);
    EXPECT_EQ(I.N_INTERVALS(3), 18);
    EXPECT_LE(I.FIT_LAST(3), 4000);
    for (Int j = 0; j <= 18; ++j) EXPECT_EQ(P.POINT_DATA(3983 + j), tag(3, j, 3)) << j;
    // The composite's part of the store stays untouched.
    EXPECT_EQ(P.POINT_SIZE(4002), 1e-30f);
    EXPECT_EQ(P.POINT_DATA(4002), 1e-30f);
    EXPECT_EQ(P.POINT_DATA(4003), 1e-30f);

    // A set with no room left at all is dropped.
    core::resetInitialState();
    messages_.clear();
    place(1, 1, 3900);
    place(2, 3902, 90);
    place(3, 3993, 5);
    I.LAST(1) = 3995;
    core::SHIFTDATA(1);
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_EQ(I.FIRST(2), 3997);
    EXPECT_EQ(I.LAST(2), 4000);
    EXPECT_EQ(I.PRESENT(3), 0);
    EXPECT_EQ(P.POINT_DATA(4002), 1e-30f);
    EXPECT_EQ(P.POINT_DATA(4003), 1e-30f);
}

TEST_F(ShiftData, RecordsOutsideTheStoreAreLeftAlone) {
    place(1, 1, 10);
    place(2, 12, 5);
    I.LAST(1) = -40;  // never placed
    core::SHIFTDATA(1);
    expectSetAt(2, 12, 5);

    // A later set recorded before the gap would move below index 1.
    I.LAST(1) = 7;
    place(3, 2, 1);
    core::SHIFTDATA(1);
    expectSetAt(2, 9, 5);
    EXPECT_EQ(I.FIRST(3), 2);
}

}  // namespace
