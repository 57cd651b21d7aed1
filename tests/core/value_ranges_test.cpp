// The ranges that messages give: each bound in the shortest text that reads
// back to it, with a point whatever the C library's locale.
#include "core/value_ranges.h"

#include <gtest/gtest.h>

#include "support/scoped_locale.h"

namespace core {
namespace {

TEST(ValueRangeText, BoundsAreWrittenWithAPointInEveryLocale) {
    for (const char* name : {"C", "de_DE.UTF-8", "fr_FR.UTF-8", "tr_TR.UTF-8"}) {
        SCOPED_TRACE(name);
        test_support::ScopedLocale locale(name);
        ASSERT_TRUE(locale.ok()) << locale.missing();
        EXPECT_EQ(ranges::kDensity.text(), "from 0.001 to 1000000");
        EXPECT_EQ(ranges::kCutoffRatio.text(), "0 or more");
        EXPECT_EQ((ValueRange{0.25, 2.5}).text(), "from 0.25 to 2.5");
        EXPECT_EQ((ValueRange{1e-30, 0.1f}).text(), "from 1E-30 to 0.1");
    }
}

}  // namespace
}  // namespace core
