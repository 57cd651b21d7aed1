// Each set's own stretch of the point store, and the debug builds' check
// that a scope working on one set writes nothing into another's.
#include <gtest/gtest.h>

#include <string>

#include "core/data_sets.h"
#include "core/state.h"
#include "support/set_layout.h"

namespace {

using core::Int;

TEST(OwnStretch, ExtraBoundaryIncludedCompositeToTheEndOfTheStore) {
    test_support::layOutSets({10, 0, 5});
    const auto& I = core::DATASET_INFO;
    const core::Stretch one = core::ownStretch(1);
    EXPECT_EQ(one.first, 1);
    EXPECT_EQ(one.last, 11);
    const core::Stretch three = core::ownStretch(3);
    EXPECT_EQ(three.first, I.FIRST(3));
    EXPECT_EQ(three.last, I.LAST(3) + 1);
    const core::Stretch composite = core::ownStretch(core::kCompositeSet);
    EXPECT_EQ(composite.first, core::kCompositeFirst);
    EXPECT_EQ(composite.last, core::kPointStoreSize);
}

// The composite the display-data dialog marks present before any pass
// built it: its record says FIRST 4002, LAST 1, no interval.
TEST(OwnStretch, ACompositeNeverBuiltIsNotTaken) {
    test_support::layOutSets({10});
    auto& I = core::DATASET_INFO;
    I.PRESENT(core::kCompositeSet) = 1;
    ASSERT_EQ(I.LAST(core::kCompositeSet), 1);
    EXPECT_FALSE(core::compositeBuilt());
    EXPECT_FALSE(core::takeCompositeAsBuilt());
    ASSERT_EQ(test_support::placeComposite(20), 20);
    I.N_CONV(core::kCompositeSet) = 20;
    EXPECT_TRUE(core::takeCompositeAsBuilt());
    EXPECT_EQ(I.N_INTERVALS(core::kCompositeSet), 20);
}

// The guard checked in every build: writes inside the set's own stretch
// (its extra boundary, the end of the composite's part) pass, one element
// beyond it is told, and a checked scope left with it stops the program.
TEST(OwnStretch, WritesInsideTheSetsOwnStretchPass) {
    test_support::layOutSets({10, 5});
    auto& P = core::DATASET_POINTS;
    {
        const core::OwnStretchOnly own(2, true);
        P.POINT_SIZE(core::DATASET_INFO.FIRST(2)) = 1.0f;
        P.FIT_INCLUDE(core::DATASET_INFO.LAST(2) + 1) = core::kFalse;  // its extra boundary
        EXPECT_EQ(own.strayWrite(), "");
    }
    {
        const core::OwnStretchOnly own(core::kCompositeSet, true);
        P.CONV_SIZE(core::kPointStoreSize) = 2.0f;
        EXPECT_EQ(own.strayWrite(), "");
    }
    const core::OwnStretchOnly own(2, true);
    const core::Stretch two = core::ownStretch(2);
    const Int beyond = two.last + 1;
    const float kept = P.CONV_DATA(beyond);
    P.CONV_DATA(beyond) = 3.0f;
    EXPECT_EQ(own.strayWrite(), "point store: CONV_DATA(" + std::to_string(beyond) +
                                    ") changed while only set 2's stretch " + std::to_string(two.first) + ".." +
                                    std::to_string(two.last) +
                                    " may change; it lies in the stretch of set 0 (0: of none)");
    P.CONV_DATA(beyond) = kept;
}

TEST(OwnStretchDeathTest, AWriteIntoAnotherSetsStretchStopsTheProgram) {
    test_support::layOutSets({10, 5});
    auto& P = core::DATASET_POINTS;
    EXPECT_DEATH(
        {
            const core::OwnStretchOnly own(core::kCompositeSet, true);
            P.POINT_SIZE(2) = 0.01433f;
        },
        "POINT_SIZE\\(2\\) changed while only set 5's stretch 4002\\.\\.8004 may change; it lies in the stretch of set "
        "1");
    EXPECT_DEATH(
        {
            const core::OwnStretchOnly own(1, true);
            P.FIT_INCLUDE(core::DATASET_INFO.FIRST(2) + 1) = core::kFalse;
        },
        "FIT_INCLUDE\\(13\\) changed .* stretch of set 2");
}

}  // namespace
