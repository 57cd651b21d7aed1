#include "app/include_flags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/api/message_box.h"
#include "support/set_layout.h"

namespace app {
namespace {

using core::DATASET_INFO;
using core::DATASET_POINTS;
using core::kFalse;
using core::kTrue;

// Set 1 of n converted intervals of equal width in ln of size (edges
// 0.1 x 1.2^(i-1)), each input point its own interval unless it has more
// input points, amounts given per interval (so the densities are the
// amounts / ln 1.2).
void convertedSet(const std::vector<float>& amounts, int inputPoints = 0) {
    core::resetInitialState();
    const int n = int(amounts.size());
    test_support::placeComponentSet(1, std::max(n, inputPoints));
    DATASET_INFO.N_CONV(1) = n;
    DATASET_INFO.FIT_FIRST(1) = 1;
    DATASET_INFO.FIT_LAST(1) = n;
    DATASET_INFO.CURRENT_SET = 1;
    for (int i = 1; i <= n + 1; ++i) DATASET_POINTS.CONV_SIZE(i) = 0.1f * std::pow(1.2f, float(i - 1));
    for (int i = 1; i <= n; ++i) {
        DATASET_POINTS.FIT_DATA(i) = amounts[std::size_t(i - 1)];
        DATASET_POINTS.CONV_INDEX(i) = i;
        DATASET_POINTS.POINT_INCLUDE(i) = kTrue;
    }
}

// "1" for each interval of set 1 in the fit, "0" for each left out, and
// the extra boundary element.
std::string flags(int n) {
    std::string s;
    for (int i = 1; i <= n + 1; ++i) s += textio::isTrue(DATASET_POINTS.FIT_INCLUDE(i)) ? '1' : '0';
    return s;
}

struct Case {
    const char* what;
    std::vector<float> amounts;
    int zeros = 1;  // ZEROS_FLAG
    int autoConditioning = 0;
    std::vector<int> userExcluded;
    const char* flags;  // expected, extra element last
    int fitFirst, fitLast;
};

TEST(ConditionData, Cases) {
    const std::vector<Case> cases = {
        {"zeros left out (flag 1)", {5, 6, 0, 7, 6, 5}, 1, 0, {}, "1101110", 1, 6},
        {"zeros kept, even against the user's flag (flag 0)", {5, 6, 0, 7, 6, 5}, 0, 0, {3}, "1111110", 1, 6},
        {"the user's flag", {5, 6, 4, 7, 6, 5}, 1, 0, {3}, "1101110", 1, 6},
        {"far below the largest density", {5, 6, 0.001f, 7, 6, 5}, 1, 0, {}, "1101110", 1, 6},
        {"empty intervals at the ends trim the range", {0, 0, 4, 7, 6, 0}, 1, 0, {}, "0011100", 3, 5},
        {"a first interval beyond a gap of six widths",
         {5, 0, 0, 0, 0, 0, 0, 4, 7, 6, 5},
         1,
         0,
         {},
         "000000011110",
         8,
         11},
        {"a gap of three widths keeps it", {5, 0, 0, 0, 4, 7, 6, 5}, 1, 0, {}, "100011110", 1, 8},
        {"a last interval beyond a wide gap", {4, 7, 6, 5, 0, 0, 0, 0, 0, 0, 5}, 1, 0, {}, "111100000000", 1, 4},
        {"end dips dropped", {5, 1, 4, 7, 6, 2, 3}, 1, 1, {}, "01111100", 2, 6},
        {"no dip test without automatic conditioning", {5, 1, 4, 7, 6, 2, 3}, 1, 0, {}, "11111110", 1, 7},
        {"a range too short for a dip", {5, 1}, 1, 1, {}, "110", 1, 2},
    };
    for (const Case& c : cases) {
        convertedSet(c.amounts);
        core::CONDITIONING.ZEROS_FLAG(1) = c.zeros;
        core::CONDITIONING.AUTO_CONDITIONING(1) = c.autoConditioning;
        for (int i : c.userExcluded) DATASET_POINTS.POINT_INCLUDE(i) = kFalse;
        CONDITION_DATA();
        const int n = int(c.amounts.size());
        EXPECT_EQ(flags(n), c.flags) << c.what;
        EXPECT_EQ(DATASET_INFO.FIT_FIRST(1), c.fitFirst) << c.what;
        EXPECT_EQ(DATASET_INFO.FIT_LAST(1), c.fitLast) << c.what;
    }
}

// The cutoff applied is the user's, or a tenth of the largest density where
// that is lower; the user's value stays as it was set. An empty range leaves
// everything outside it (here the whole set) out.
TEST(ConditionData, CutoffAppliedLeavesTheUsersValue) {
    const core::Real w = std::log(1.2f);  // the intervals' width in ln of size
    struct Cutoff {
        core::Real user;
        const char* flags;
    };
    for (const Cutoff& c : {Cutoff{1000.0f, "1101110"}, Cutoff{0.4f / w, "1111110"}}) {
        convertedSet({5, 6, 0.5f, 7, 6, 5});
        core::CONDITIONING.MIN_FREQ_VALUE(1) = c.user;
        CONDITION_DATA();
        EXPECT_EQ(flags(6), c.flags) << c.user;
        EXPECT_EQ(core::CONDITIONING.MIN_FREQ_VALUE(1), c.user);
    }

    convertedSet({5, 6, 7, 6, 5});
    core::CONDITIONING.MIN_FREQ_VALUE(1) = 3.0f;
    DATASET_INFO.FIT_FIRST(1) = 4;
    DATASET_INFO.FIT_LAST(1) = 3;
    CONDITION_DATA();
    EXPECT_EQ(core::CONDITIONING.MIN_FREQ_VALUE(1), 3.0f);
    EXPECT_EQ(flags(5), "000000");
    EXPECT_EQ(DATASET_INFO.FIT_FIRST(1), 4);
    EXPECT_EQ(DATASET_INFO.FIT_LAST(1), 3);
}

// Several input points in one converted interval: the last one decides.
TEST(ConditionData, MergedPointsLastDecides) {
    convertedSet({5, 6, 7, 6, 5}, 6);  // six input points on five intervals
    DATASET_POINTS.CONV_INDEX(5) = 4;
    DATASET_POINTS.CONV_INDEX(6) = 5;
    DATASET_POINTS.POINT_INCLUDE(4) = kFalse;
    DATASET_POINTS.POINT_INCLUDE(5) = kTrue;
    CONDITION_DATA();
    EXPECT_TRUE(textio::isTrue(DATASET_POINTS.FIT_INCLUDE(4)));
}

// A range that would still move after ten rounds is used as it stands.
TEST(ConditionData, AtMostTenTrimmingRounds) {
    // Each round drops one isolated interval at the low end.
    std::vector<float> amounts;
    for (int r = 0; r < 12; ++r) {
        amounts.push_back(5.0f);
        for (int z = 0; z < 6; ++z) amounts.push_back(0.0f);
    }
    for (int i = 0; i < 7; ++i) amounts.push_back(5.0f);
    convertedSet(amounts);
    CONDITION_DATA();
    EXPECT_EQ(DATASET_INFO.FIT_FIRST(1), 1 + 10 * 7);
}

TEST(NewBoundsNeeded, MatchesWithinATenthOfAPercent) {
    convertedSet({5, 6, 7, 6, 5});
    DATASET_INFO.FIT_START(1) = DATASET_POINTS.CONV_SIZE(2) * 1.0009f;
    DATASET_INFO.FIT_END(1) = DATASET_POINTS.CONV_SIZE(6);
    EXPECT_FALSE(NEWBOUNDSNEEDED());
    DATASET_INFO.FIT_START(1) = DATASET_POINTS.CONV_SIZE(2) * 1.002f;
    EXPECT_TRUE(NEWBOUNDSNEEDED());
}

TEST(PrintInclude, MarksOfTheFirst22Flags) {
    convertedSet({5, 6, 7});
    DATASET_POINTS.FIT_INCLUDE(2) = kFalse;
    std::string shown;
    auto previous = platform::setMessageBoxHandler([&](std::string_view caption, std::string_view text) {
        shown = std::string(caption) + "|" + std::string(text);
    });
    PRINTINCLUDE("flags");
    platform::setMessageBoxHandler(std::move(previous));
    EXPECT_EQ(shown, "flags|1 0 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1");
}

TEST(PlotMinMax, CommonRangeOfTheCurrentSet) {
    convertedSet({5, 6, 7, 6, 5});
    DATASET_INFO.FIT_FIRST(1) = 2;
    DATASET_INFO.FIT_LAST(1) = 4;
    DATASET_INFO.DATA_TYPE_DISP(1) = 3;  // amounts as they stand
    for (int i = 1; i <= 5; ++i) DATASET_POINTS.CONV_DATA(i) = float(i);
    PLOTMINMAX();
    const auto& R = core::PLOT_RANGE;
    EXPECT_TRUE(textio::isTrue(R.USE_COMMON_RANGE(1)) && textio::isTrue(R.USE_COMMON_RANGE(2)));
    EXPECT_EQ(R.COMMON_RANGE(1), DATASET_POINTS.CONV_SIZE(2));
    EXPECT_EQ(R.COMMON_RANGE(2), DATASET_POINTS.CONV_SIZE(5));
    EXPECT_EQ(R.COMMON_RANGE(3), 0.0f);
    EXPECT_EQ(R.COMMON_RANGE(4), 5.0f);
}

}  // namespace
}  // namespace app
