// The plot window as a user meets it after several commands: clicks that
// open dialogs, selectors after earlier drawings, and cancelled reads.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/module_state.h"
#include "core/code_tables.h"
#include "core/state.h"
#include "dialogs/data_set_page.h"
#include "dialogs/display_data.h"
#include "dialogs/page_setup.h"
#include "platform/api/dialog.h"
#include "platform/api/mouse.h"
#include "support/program_driver.h"

namespace {

using platform::DialogAction;
using test_support::ProgramDriver;

constexpr int kPlotLabelsDialog = 112;
constexpr int kDisplayDataDialog = 145;

// The middle of the plot title, and of the composite's selector "C" above
// the parameter table at its start position.
constexpr double kTitleX = 5000.0, kTitleY = 300.0;
constexpr double kCompositeX = 10000.0, kCompositeY = 875.0;

TEST(PlotWindowSession, EveryClickOnTheTitleAfterADialogOpensItAgain) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    // Each click opens the plot labels; each time they are closed with Esc
    // (no script: cancelled) while the click's release waits in the queue.
    for (int click = 1; click <= 3; ++click) program.leftClick(kTitleX, kTitleY);
    EXPECT_EQ(program.dialogs().opened, std::vector<int>(3, kPlotLabelsDialog));
    EXPECT_FALSE(textio::isTrue(app::detail::moduleState().MOUSE_STATE.LEFT_DOWN_LATCH));

    // A press and release of one batch after a click in the plot area (whose
    // release the loop does not pass on): the title opens at the next click.
    program.leftClick(5000.0, 3000.0);
    program.leftClick(kTitleX, kTitleY);
    EXPECT_EQ(program.dialogs().opened.size(), 4u);
    EXPECT_TRUE(program.messages().empty());
}

// Tutorial 1's text box dragged so that its handle lies on the selectors'
// row (x from 8200 on, y 800 to 900); Tutorial 2 has no text box to draw.
TEST(PlotWindowSession, SelectorsAnswerWhereAnEarlierDrawingHadItsHotSpots) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    program.drag(2000.0, 750.0, 8600.0, 850.0);
    ASSERT_NEAR(app::detail::moduleState().PLOT_PLACEMENT.TEXT_BOX_ANCHOR_X, 8200, 20);  // as near as whole pixels come
    ASSERT_NEAR(app::detail::moduleState().PLOT_PLACEMENT.TEXT_BOX_ANCHOR_Y, 900, 20);
    program.savePlotPng("session_text_box_on_the_selectors");

    // Tutorial 2, set 2 merged into the composite, its selector "C".
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    program.dialogs().runs.push_back({kDisplayDataDialog,
                                      {DialogAction::selectTab(dialogs::display_dialog::kTabControl, 2),
                                       DialogAction::select(dialogs::data_page::kOverlay, 2), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Display-data parameters..."));
    ASSERT_EQ(core::DATASET_INFO.OVERLAY_MODE(2), core::OVERLAY_MERGED);
    program.savePlotPng("session_tutorial_2_merged");
    program.leftClick(kCompositeX, kCompositeY);
    EXPECT_EQ(core::DATASET_INFO.CURRENT_SET, core::kCompositeSet);
    program.savePlotPng("session_composite_selected");

    // Tutorial 1 again, its text box then hidden: the place of its handle
    // is the selector of set 4 again (absent: the no-entry sign).
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    namespace ps = dialogs::page_setup;
    program.dialogs().runs.push_back({ps::kDialog, {DialogAction::uncheck(ps::kShowFlag[4]), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot setup..."));
    program.moveMouse(9700.0, 875.0);
    EXPECT_EQ(program.cursor(), platform::CursorShape::No);
    EXPECT_TRUE(program.messages().empty());
}

// Cancelling "Read component data set 2..." in its file dialog or in the
// free-format dialog leaves set 1 shown: the next refresh draws it.
TEST(PlotWindowSession, ACancelledReadLeavesTheSetShown) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    const auto profile = program.folder() / "tutorial.pfl";
    program.answerFileDialog(profile);
    ASSERT_TRUE(program.chooseMenu("&File", "&Save conditioning/fitting parameters..."));

    program.answerFileDialog(std::nullopt);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 2..."));
    EXPECT_EQ(core::DATASET_INFO.CURRENT_SET, 1);
    std::ofstream(program.folder() / "table.txt") << "10 1.5\n20 2.5\n40\n";
    program.answerFileDialog(program.folder() / "table.txt");
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 2..."));  // free-format dialog cancelled
    EXPECT_EQ(program.dialogs().opened.size(), 1u);
    EXPECT_EQ(core::DATASET_INFO.CURRENT_SET, 1);
    EXPECT_EQ(core::DATASET_INFO.PRESENT(2), 0);

    program.clearDrawing();
    program.answerFileDialog(profile);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read conditioning/fitting parameters..."));
    bool drawn = false;
    for (const std::string& l : program.drawingLines())
        drawn = drawn || l.find("Tutorial 1 Distribution") != std::string::npos;
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(program.messages().empty());
}

}  // namespace
