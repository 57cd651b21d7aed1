// The plot window as a user meets it after several commands: clicks that
// open dialogs, selectors after earlier drawings, and cancelled reads.
#include <gtest/gtest.h>

#include <vector>

#include "core/state.h"
#include "platform/api/dialog.h"
#include "platform/api/mouse.h"
#include "support/program_driver.h"

namespace {

using platform::DialogAction;
using test_support::ProgramDriver;

constexpr int kPlotLabelsDialog = 112;

// The middle of the plot title.
constexpr double kTitleX = 5000.0, kTitleY = 300.0;

TEST(PlotWindowSession, EveryClickOnTheTitleAfterADialogOpensItAgain) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    // Each click opens the plot labels; each time they are closed with Esc
    // (no script: cancelled) while the click's release waits in the queue.
    for (int click = 1; click <= 3; ++click) program.leftClick(kTitleX, kTitleY);
    EXPECT_EQ(program.dialogs().opened, std::vector<int>(3, kPlotLabelsDialog));
    EXPECT_FALSE(textio::isTrue(core::MOUSE_STATE.LEFT_DOWN_LATCH));

    // A press and release of one batch after a click in the plot area (whose
    // release the loop does not pass on): the title opens at the next click.
    program.leftClick(5000.0, 3000.0);
    program.leftClick(kTitleX, kTitleY);
    EXPECT_EQ(program.dialogs().opened.size(), 4u);
    EXPECT_TRUE(program.messages().empty());
}

}  // namespace
