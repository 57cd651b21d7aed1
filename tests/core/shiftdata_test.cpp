#include "core/data_sets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/api/message_box.h"
#include "support/set_layout.h"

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
        previous_ = platform::setMessageBoxHandler([this](std::string_view caption, std::string_view text) {
            messages_.push_back(std::string(caption) + "|" + std::string(text));
        });
    }
    void TearDown() override { platform::setMessageBoxHandler(previous_); }

    // Sets 1, 2, ... laid out with the given numbers of intervals (0:
    // absent), every column of every point tagged, each fitting range the
    // set's second to last point.
    void layOut(std::initializer_list<Int> intervals) {
        test_support::layOutSets(intervals);
        for (Int s = 1; s <= core::kComponentSets; ++s) {
            if (I.PRESENT(s) != 1) continue;
            I.FIT_FIRST(s) = I.FIRST(s) + 1;
            I.FIT_LAST(s) = I.LAST(s);
            for (Int j = 0; j <= I.N_INTERVALS(s); ++j) write(I.FIRST(s) + j, s, j);
        }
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
    layOut({10, 5});
    ASSERT_EQ(I.FIRST(2), 12);
    I.LAST(1) = 7;
    core::SHIFTDATA(1);
    expectSetAt(2, 9, 5);
    EXPECT_EQ(I.FIT_FIRST(2), 10);
    EXPECT_EQ(I.FIT_LAST(2), 13);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ShiftData, GrowingSetOneMovesTheLaterSetsUpHighestFirst) {
    layOut({10, 5, 4, 6});
    ASSERT_EQ(I.FIRST(4), 23);
    I.LAST(1) = 13;
    core::SHIFTDATA(1);
    expectSetAt(2, 15, 5);
    expectSetAt(3, 21, 4);
    expectSetAt(4, 26, 6);
    EXPECT_EQ(I.FIT_LAST(4), 31);
}

TEST_F(ShiftData, AbsentSetsNeitherMoveNorStopTheOthers) {
    // Set 3 absent with a stretch of its own (as a cancelled input-data
    // dialog leaves a set it had closed).
    layOut({10, 5, 4, 3});
    core::PresentFlags present = core::clearSets();
    present(3) = 0;
    core::restorePresent(present);
    I.LAST(1) = 8;
    core::SHIFTDATA(1);
    expectSetAt(2, 10, 5);
    expectSetAt(4, 21, 3);
    EXPECT_EQ(I.FIRST(3), 18);
    EXPECT_EQ(I.LAST(3), 21);

    // Set 2 absent: nothing moves, whatever follows.
    core::resetInitialState();
    layOut({10, 0, 5});
    const Int first3 = I.FIRST(3);
    I.LAST(1) = 7;
    core::SHIFTDATA(1);
    expectSetAt(3, first3, 5);

    // No set after set 4.
    core::resetInitialState();
    layOut({10, 0, 0, 2});
    const Int first4 = I.FIRST(4);
    core::SHIFTDATA(4);
    expectSetAt(4, first4, 2);
}

// SHIFTDATA shows nothing; the re-packing it runs says when later sets had
// to be cut to the component part of the store, and the caller tells the
// user.
TEST_F(ShiftData, SetsCarriedPastTheComponentAreaAreTruncated) {
    layOut({3000, 900, 50});
    ASSERT_EQ(I.FIRST(3), 3903);
    I.LAST(1) = 3080;  // grows by 80
    const core::Placement moved = core::shiftLaterSets(1);
    EXPECT_TRUE(moved.laterSetsCut);
    EXPECT_TRUE(messages_.empty());
    ASSERT_EQ(moved.said().messages().size(), 1u);
    EXPECT_EQ(moved.said().messages()[0],
              (core::Message{"Data limit exceeded", "Data limit of 4000 exceeded. Data will be truncated."}));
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

    // A set with no room left at all is dropped; SHIFTDATA shows nothing.
    core::resetInitialState();
    layOut({3900, 90, 5});
    ASSERT_EQ(I.FIRST(3), 3993);
    I.LAST(1) = 3995;
    core::SHIFTDATA(1);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(I.FIRST(2), 3997);
    EXPECT_EQ(I.LAST(2), 4000);
    EXPECT_EQ(I.PRESENT(3), 0);
    EXPECT_EQ(P.POINT_DATA(4002), 1e-30f);
    EXPECT_EQ(P.POINT_DATA(4003), 1e-30f);

    // Nothing cut: nothing to say.
    core::resetInitialState();
    layOut({10, 5});
    I.LAST(1) = 12;
    EXPECT_TRUE(core::shiftLaterSets(1).said().ok());
    EXPECT_TRUE(core::shiftLaterSets(1).said().messages().empty());
}

// Records no placing gives (a corrupted state) are left alone rather than
// moved outside the store.
TEST_F(ShiftData, RecordsOutsideTheStoreAreLeftAlone) {
    layOut({10, 5});
    I.LAST(1) = -40;
    core::SHIFTDATA(1);
    expectSetAt(2, 12, 5);

    // A later set recorded before the gap would move below index 1.
    I.LAST(1) = 7;
    core::markPresent(3);
    I.FIRST(3) = 2;
    I.LAST(3) = 2;
    core::SHIFTDATA(1);
    expectSetAt(2, 9, 5);
    EXPECT_EQ(I.FIRST(3), 2);
}

}  // namespace
