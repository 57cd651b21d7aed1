// The tests' snapshot sees every module's blocks, not only core's: a write
// into a block that lives in app, dialogs, reports, plot or the platform
// layer, or into any other value their module states keep, is named, and
// fails a comparison that does not let it change.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/module_state.h"
#include "dialogs/module_state.h"
#include "platform/api/detail/module_state.h"
#include "plot/module_state.h"
#include "reports/module_state.h"
#include "support/fresh_start.h"
#include "support/same_state.h"

namespace app {
namespace {

TEST(StateSnapshot, AWriteIntoAnyModulesBlockIsNamed) {
    struct Case {
        const char* block;
        std::function<void()> write;
    };
    const std::vector<Case> cases = {
        {"MOUSE_STATE", [] { detail::moduleState().MOUSE_STATE.DRAG_START_X = 3.5f; }},
        {"LAST_DRAWING", [] { detail::moduleState().LAST_DRAWING.FIT_LOW_X = 3.5; }},
        {"PLOT_PASS", [] { detail::moduleState().PLOT_PASS.PLOT_PARAMS(2, 3) = 4.0; }},
        {"PASS_MEMO", [] { detail::moduleState().PASS_MEMO.SAME_SET = kTrue; }},
        {"HOT_SPOTS", [] { detail::moduleState().HOT_SPOTS(2, 7) = 100.0; }},
        {"MENU_POSITIONS", [] { detail::moduleState().MENU_POSITIONS.COPY = 9; }},
        {"MULTIFIT_GRID", [] { detail::moduleState().MULTIFIT_GRID->GRID_LISTED(3, 40) = kTrue; }},
        {"PLOT_DRAWING", [] { detail::moduleState().plot.SCALE_POWER = 100.0; }},
        {"HIGHLIGHTED_CELLS",
         [] {
             detail::moduleState().highlightedCells.push_back({2, 7});
         }},
        {"MULTIPLOT_PAGE", [] { detail::moduleState().multiPlotPage.bodies.push_back("<tr>"); }},
        {"SHOWN_ITEMS",
         [] {
             dialogs::detail::moduleState().shownItems[{nullptr, 1002}] = {3, 3};
         }},
        {"LAST_FIT_REPORT_PAGE", [] { reports::detail::moduleState().lastFitReportPage.unit = 5; }},
        {"EDITOR_BUFFERS", [] { dialogs::detail::moduleState().EDITOR_BUFFERS.EDITOR_DATA(5) = 2.0f; }},
        {"DATA_GENERATION", [] { dialogs::detail::moduleState().DATA_GENERATION.GEN_SIZE_COUNT(2) = 4; }},
        {"SIZE_STATS", [] { reports::detail::moduleState().SIZE_STATS.DATA_MEDIAN = 1.5f; }},
        {"REPORT_STATS", [] { reports::detail::moduleState().REPORT_STATS(1, 2, 3, 1) = 7.0f; }},
        {"FONT_STATE", [] { plot::moduleState().font.BOLD_ON = 1; }},
        {"STATUS_TEXTS", [] { platform::detail::moduleState().windows.status[0] = "scribbled"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        test_support::freshStart();
        const test_support::StateSnapshot before;
        c.write();
        EXPECT_EQ(before.changedSince(), std::vector<std::string>{c.block});
        EXPECT_EQ(test_support::differingBlocks(*before.blocks, *test_support::StateSnapshot().blocks),
                  std::vector<std::string>{c.block});
        EXPECT_NONFATAL_FAILURE(test_support::expectUnchangedSince(before), c.block);
        test_support::expectUnchangedSince(before, {c.block});
    }
}

// A fresh start gives the grid a new place on the heap; the snapshot looks
// for it where it is now.
TEST(StateSnapshot, ABlockMovedOnTheHeapIsFollowed) {
    test_support::StateSnapshot before;
    test_support::freshStart();
    EXPECT_TRUE(before.unchanged());
    detail::moduleState().MULTIFIT_GRID->GRID_BOX(1, 2, 3) = 5;
    EXPECT_EQ(before.changedSince(), std::vector<std::string>{"MULTIFIT_GRID"});
    before.retake();
    EXPECT_TRUE(before.unchanged());
}

}  // namespace
}  // namespace app
