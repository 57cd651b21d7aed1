#include "core/scoped_value.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/state.h"

namespace {

// The value is changed for the scope and comes back on each way out of it:
// the end, an early return, an exception; nested changes unwind in turn.
TEST(ScopedValue, PutsTheValueBackOnEveryWayOut) {
    core::Int place = 7;
    {
        const core::ScopedValue outer(place, 1);
        EXPECT_EQ(place, 1);
        {
            const core::ScopedValue inner(place, 2);
            EXPECT_EQ(place, 2);
        }
        EXPECT_EQ(place, 1);
    }
    EXPECT_EQ(place, 7);

    auto returnsEarly = [&](bool early) {
        const core::ScopedValue changed(place, 3);
        if (early) return place;
        place = 4;  // a change made meanwhile is not kept either
        return place;
    };
    EXPECT_EQ(returnsEarly(true), 3);
    EXPECT_EQ(place, 7);
    EXPECT_EQ(returnsEarly(false), 4);
    EXPECT_EQ(place, 7);

    EXPECT_THROW(
        [&] {
            const core::ScopedValue changed(place, 5);
            throw std::runtime_error("fails");
        }(),
        std::runtime_error);
    EXPECT_EQ(place, 7);

    // Kept as it is: what the scope sets is undone.
    {
        const core::ScopedValue kept(place);
        place = 6;
    }
    EXPECT_EQ(place, 7);
}

// A change kept once a step succeeded stays; one whose step failed (an
// early return before keep) does not.
TEST(ScopedValue, AChangeKeptStays) {
    core::Int place = 7;
    auto step = [&](bool succeeds) {
        core::ScopedValue changed(place, 2);
        if (!succeeds) return;
        changed.keep();
    };
    step(false);
    EXPECT_EQ(place, 7);
    step(true);
    EXPECT_EQ(place, 2);
}

}  // namespace
