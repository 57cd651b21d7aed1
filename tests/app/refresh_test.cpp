// The refresh hub: which passes run for which view, in which order, with
// which flags, in the wait state; the common range; the multi-plot branch.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/module_state.h"
#include "app/refresh.h"
#include "core/convert_data.h"
#include "core/state.h"
#include "platform/api/mouse.h"
#include "platform/api/windows.h"
#include "support/program_driver.h"

namespace {

using core::DATASET_INFO;
using core::MULTIPLOT_LIST;
using core::PLOT_RANGE;
using test_support::ProgramDriver;
using textio::isTrue;
using textio::kFalse;
using textio::kTrue;

// One pass as the hub asked for it: "<set><+ drawn|- not drawn>", with "a"
// for all sets shown, "o" for a graph of several sets, "#" and the set's
// place in its graph, "r" with the common range. MULTIPLOT_COUNT, which
// the refresh leaves for others, counts the passes as they run, unless
// MultiPlot is on: then it is the list's count.
std::string describePass(const app::PassRequest& r) {
    std::string s = std::to_string(r.set) + (r.draw ? "+" : "-");
    if (r.allSets()) s += "a";
    if (r.multiPlot) s += "o";
    s += "#" + std::to_string(r.pass);
    if (r.range.x && r.range.y) s += "r";
    if (MULTIPLOT_LIST.MULTIPLOT_MODE == 0) {
        EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_COUNT, r.set == 5 ? 1 : r.pass) << s;
    }
    return s;
}

class Refresh : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetInitialState();
        app::detail::moduleState().CURSOR_STATE = {};
        platform::resetMouse();
        previous_ = app::replacePlotPass([this](const app::PassRequest& r) {
            passes.push_back(describePass(r));
            inWait = inWait && isTrue(app::detail::moduleState().CURSOR_STATE.WAIT_FLAG) &&
                     platform::currentMouseCursor() == platform::CursorShape::Wait;
            // A mouse move over the plot window during the pass shows the hourglass.
            platform::setMouseCursor(platform::CursorShape::Arrow);
            platform::dispatchMouseEvent({platform::kPlotUnit, platform::kMouseMove, 0, 10, 10});
            inWait = inWait && platform::currentMouseCursor() == platform::CursorShape::Wait;
        });
    }
    void TearDown() override {
        app::replacePlotPass(std::move(previous_));
        core::resetInitialState();
        app::detail::moduleState().CURSOR_STATE = {};
    }
    std::string run() {
        passes.clear();
        inWait = true;
        app::PLOTREFRESH();
        std::string all;
        for (const auto& p : passes) all += (all.empty() ? "" : " ") + p;
        return all;
    }
    std::vector<std::string> passes;
    bool inWait = true;
    app::PlotPass previous_;
};

struct ViewCase {
    const char* name;
    std::vector<int> present;
    int shown;
    core::logical showAll;
    std::vector<std::pair<int, int>> overlay;  // (set, mode)
    const char* passes;
    core::logical showAllAfter;
};

TEST_F(Refresh, RunsThePassesOfTheView) {
    const ViewCase cases[] = {
        // Composite: sets 1 to the last present one fitted undrawn (absent 3
        // included), then the composite drawn.
        {"composite, 1 Base", {1, 2, 4}, 5, kFalse, {}, "1-ao#1r 2-ao#2r 3-ao#3r 4-ao#4r 5+#1", kFalse},
        {"composite, 1 not Base", {1, 2, 4}, 5, kTrue, {{1, 2}}, "1-a#1r 5+#1", kFalse},
        {"set 1 alone", {1}, 1, kTrue, {}, "1+#1r", kFalse},
        {"set 1 with all sets", {1, 2, 3}, 1, kTrue, {}, "1+ao#1r 2+ao#2r 3+ao#3r", kTrue},
        {"set 1 without all sets", {1, 2, 3}, 1, kFalse, {}, "1+#1r", kFalse},
        {"set 2 overlaid", {1, 2, 3}, 2, kTrue, {{2, 1}}, "2+o#1r 3+o#2r", kFalse},
        {"set 2 not Base", {1, 2, 3}, 2, kTrue, {}, "2+#1r", kFalse},
        {"set 4 shown", {1, 2, 3, 4}, 4, kTrue, {{4, 1}}, "4+#1r", kFalse},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        core::resetInitialState();
        app::detail::moduleState().CURSOR_STATE = {};
        for (int k : c.present) ProgramDriver::loadLognormalSet(k, 20);
        for (auto [k, mode] : c.overlay) DATASET_INFO.OVERLAY_MODE(k) = mode;
        DATASET_INFO.CURRENT_SET = c.shown;
        PLOT_RANGE.SHOW_ALL_SETS = c.showAll;
        EXPECT_EQ(run(), c.passes);
        EXPECT_TRUE(inWait);
        EXPECT_EQ(DATASET_INFO.CURRENT_SET, c.shown);
        EXPECT_EQ(DATASET_INFO.PAGE_SET, c.shown);
        EXPECT_EQ(PLOT_RANGE.SHOW_ALL_SETS, c.showAllAfter);
        EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_MODE, 0);
        EXPECT_EQ(DATASET_INFO.N_SETS, core::Int(c.present.size()));
        EXPECT_FALSE(isTrue(app::detail::moduleState().CURSOR_STATE.WAIT_FLAG));
        EXPECT_EQ(platform::currentMouseCursor(), platform::CursorShape::Arrow);
        EXPECT_EQ(platform::focusedWindowUnit(), platform::kPlotUnit);
        const bool composite = c.shown == 5;
        EXPECT_EQ(isTrue(PLOT_RANGE.USE_COMMON_RANGE(1)), !composite);
        EXPECT_EQ(isTrue(PLOT_RANGE.USE_COMMON_RANGE(2)), !composite);
    }
}

// The overlay is the passes' own (in their requests), and the set shown
// is never changed for them: a pass that ends the refresh early (an
// exception) leaves the multi-plot mode and the set shown as they were.
TEST_F(Refresh, AFailingPassLeavesTheModeAndTheSetShown) {
    for (int k : {1, 2, 3}) ProgramDriver::loadLognormalSet(k, 20);
    for (const int shown : {1, 5}) {
        SCOPED_TRACE(shown);
        DATASET_INFO.CURRENT_SET = shown;
        PLOT_RANGE.SHOW_ALL_SETS = kTrue;
        std::vector<bool> overlaid;
        app::replacePlotPass([&](const app::PassRequest& r) {
            overlaid.push_back(r.multiPlot);
            EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_MODE, 0);
            EXPECT_EQ(DATASET_INFO.CURRENT_SET, shown);
            if (r.set == 2) throw std::runtime_error("pass failed");
        });
        EXPECT_THROW(app::PLOTREFRESH(), std::runtime_error);
        EXPECT_EQ(overlaid, (std::vector<bool>{true, true}));
        EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_MODE, 0);
        EXPECT_EQ(DATASET_INFO.CURRENT_SET, shown);
    }
}

TEST_F(Refresh, DoesNothingWithoutSetOne) {
    ProgramDriver::loadLognormalSet(2, 20);
    ASSERT_EQ(DATASET_INFO.PRESENT(1), 0);
    DATASET_INFO.CURRENT_SET = 2;
    platform::setMouseCursor(platform::CursorShape::IBeam);
    EXPECT_EQ(run(), "");
    EXPECT_EQ(platform::currentMouseCursor(), platform::CursorShape::IBeam);
    EXPECT_EQ(DATASET_INFO.N_CONV(2), 0);  // nothing converted
}

TEST_F(Refresh, CommonRangeCoversTheOverlaidSets) {
    ProgramDriver::loadLognormalSet(1, 20, 1000.0, 0.2, 1.6, 0.01, 5.0);
    ProgramDriver::loadLognormalSet(2, 30, 500.0, 2.0, 1.8, 0.1, 40.0);
    core::PLOT_SETTINGS.NORMALIZE_LOG10 = kTrue;
    run();
    const auto& pts = core::DATASET_POINTS;
    float ymax = -1.0f;
    for (int k = 1; k <= 2; ++k) {
        ASSERT_EQ(DATASET_INFO.DATA_TYPE_DISP(k), 1);  // classified: per ln width
        for (int i = DATASET_INFO.FIRST(k); i < DATASET_INFO.FIRST(k) + DATASET_INFO.N_CONV(k); ++i)
            ymax = std::max(
                ymax, pts.CONV_DATA(i) / (std::log(pts.CONV_SIZE(i + 1)) - std::log(pts.CONV_SIZE(i))) * 2.302585f);
    }
    EXPECT_FLOAT_EQ(PLOT_RANGE.COMMON_RANGE(1), 0.01f);
    EXPECT_FLOAT_EQ(PLOT_RANGE.COMMON_RANGE(2), 40.0f);
    EXPECT_EQ(PLOT_RANGE.COMMON_RANGE(3), 0.0f);
    EXPECT_EQ(PLOT_RANGE.COMMON_RANGE(4), ymax);
    // Without log10 normalisation the factor is 1.
    core::PLOT_SETTINGS.NORMALIZE_LOG10 = kFalse;
    run();
    EXPECT_FLOAT_EQ(PLOT_RANGE.COMMON_RANGE(4) * 2.302585f, ymax);
}

TEST_F(Refresh, MultiPlotRunsOnePassPerEntry) {
    ProgramDriver::loadLognormalSet(1, 20);
    std::vector<std::pair<int, int>> read;
    std::pair<int, int> unreadable{0, 0};
    auto previous = app::replaceMultiPlotEntryReader([&](core::Int column, core::Int row) {
        read.emplace_back(column, row);
        return std::pair<int, int>(column, row) != unreadable;
    });
    MULTIPLOT_LIST.MULTIPLOT_MODE = 1;
    MULTIPLOT_LIST.MULTIPLOT_COUNT = 3;
    MULTIPLOT_LIST.MULTIPLOT_ENTRY(1) = 1;    // column 1, row 1
    MULTIPLOT_LIST.MULTIPLOT_ENTRY(2) = 510;  // column 1, row 510
    MULTIPLOT_LIST.MULTIPLOT_ENTRY(3) = 511;  // column 2, row 1
    DATASET_INFO.CURRENT_SET = 3;
    EXPECT_EQ(run(), "1+ao#1 1+ao#2 1+ao#3");
    EXPECT_EQ(read, (std::vector<std::pair<int, int>>{{1, 1}, {1, 510}, {2, 1}}));
    EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_COUNT, 3);
    EXPECT_TRUE(inWait);
    EXPECT_EQ(platform::currentMouseCursor(), platform::CursorShape::Arrow);

    // An entry whose file cannot be read leaves the list; the later ones
    // move up.
    unreadable = {1, 510};
    read.clear();
    EXPECT_EQ(run(), "1+ao#1 1+ao#2");
    EXPECT_EQ(read, (std::vector<std::pair<int, int>>{{1, 1}, {1, 510}, {2, 1}}));
    EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_COUNT, 2);
    EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_ENTRY(2), 511);

    // An empty list stays empty; the sets held are plotted.
    MULTIPLOT_LIST.MULTIPLOT_COUNT = 0;
    read.clear();
    EXPECT_EQ(run(), "1+#1r");
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_COUNT, 0);
    app::replaceMultiPlotEntryReader(std::move(previous));
}

}  // namespace
