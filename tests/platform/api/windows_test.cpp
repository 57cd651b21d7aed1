#include "platform/api/windows.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/api/graphics.h"
#include "platform/api/recording_graphics.h"

namespace platform {
namespace {

TEST(Windows, DefaultsFollowTheScreenAndFocusPicksTheGraphicsUnit) {
    resetWindows();
    installRecordingGraphics();
    overrideScreenSize({1600, 1200});
    WindowConfig c = getWindowConfig(kFrameWindow);
    EXPECT_EQ(c.numxpixels, 1600);
    EXPECT_EQ(c.numypixels, 1200);
    EXPECT_EQ(c.numcolors, 16);

    WindowConfig plot;
    plot.numxpixels = 1280;
    plot.numypixels = 1024;
    plot.fontsize = (6 << 16) | 9;
    plot.title = "Plot";
    ASSERT_TRUE(setWindowConfig(kPlotUnit, plot));
    WindowConfig back = getWindowConfig(kPlotUnit);
    EXPECT_EQ(back.numxpixels, 1280);
    EXPECT_EQ(back.numtextcols, 80);  // -1 took the default
    EXPECT_EQ(back.title, "Plot");
    WindowConfig empty;
    empty.numxpixels = 0;
    EXPECT_FALSE(setWindowConfig(kPlotUnit, empty));

    focusWindowUnit(kMultiFitUnit);
    EXPECT_EQ(activeGraphicsUnit(), kMultiFitUnit);
    focusWindowUnit(kPlotUnit);
    EXPECT_EQ(activeGraphicsUnit(), kPlotUnit);
    EXPECT_EQ(canvasOf(kPlotUnit).width, 1280);

    EXPECT_TRUE(placeWindow(kDefaultUnit, {kPlaceMinimize, 0, 0, 0, 0}));
    EXPECT_TRUE(isWindowMinimized(kDefaultUnit));
    EXPECT_TRUE(placeWindow(kDefaultUnit, {kPlaceRestore, 0, 0, 1024, 1280}));
    EXPECT_FALSE(isWindowMinimized(kDefaultUnit));
    EXPECT_EQ(windowPlacement(kDefaultUnit).width, 1280);
    EXPECT_FALSE(placeWindow(kDefaultUnit, {7, 0, 0, 1, 1}));

    openWindowUnit(kPlotUnit, "Plot");
    writeWindowLine(kPlotUnit, "");
    writeWindowLine(kPlotUnit, "   ");
    EXPECT_EQ(windowLines(kPlotUnit).size(), 2u);
    setStatusText(kStatusMouseWait, "");
    EXPECT_EQ(statusText(kStatusMouseWait), "");
    EXPECT_TRUE(closeWindowUnit(kPlotUnit));
    EXPECT_FALSE(isWindowUnitOpen(kPlotUnit));
    resetWindows();
}

// Blocks nest: the input host hears of the first one's beginning and the
// last one's end alone, and answers whether the frame is to close.
TEST(Windows, InputBlocksTellTheHostOfTheOutermostOne) {
    struct Host : InputHost {
        void inputBlocked(bool blocked) override { calls.push_back(blocked); }
        bool frameCloseRequested() override { return close; }
        std::vector<bool> calls;
        bool close = false;
    };
    EXPECT_FALSE(frameCloseRequested());  // no host
    { InputBlock alone; }
    auto host = std::make_shared<Host>();
    const std::shared_ptr<InputHost> before = setInputHost(host);
    {
        InputBlock outer;
        {
            InputBlock inner;
            host->close = true;
            EXPECT_TRUE(frameCloseRequested());
        }
        EXPECT_EQ(host->calls, std::vector<bool>{true});
    }
    EXPECT_EQ(host->calls, (std::vector<bool>{true, false}));
    setInputHost(before);
}

// A close box belongs to the unit as long as it is open: its routine runs
// on a click, and a unit opened anew offers none until it gets one again.
TEST(Windows, CloseBoxRoutineLivesAsLongAsTheUnitIsOpen) {
    resetWindows();
    int clicks = 0;
    setCloseBoxRoutine(kMultiFitUnit, [&] { ++clicks; });  // not open: nothing to offer it on
    EXPECT_FALSE(hasCloseBox(kMultiFitUnit));
    openWindowUnit(kMultiFitUnit, "MultiFit files");
    EXPECT_FALSE(hasCloseBox(kMultiFitUnit));
    closeBoxClicked(kMultiFitUnit);
    EXPECT_EQ(clicks, 0);

    setCloseBoxRoutine(kMultiFitUnit, [&] {
        ++clicks;
        closeWindowUnit(kMultiFitUnit);  // the routine closes its own unit
    });
    EXPECT_TRUE(hasCloseBox(kMultiFitUnit));
    EXPECT_FALSE(hasCloseBox(kPlotUnit));
    closeBoxClicked(kMultiFitUnit);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(isWindowUnitOpen(kMultiFitUnit));
    openWindowUnit(kMultiFitUnit, "MultiFit files");
    EXPECT_FALSE(hasCloseBox(kMultiFitUnit));
    resetWindows();
}

}  // namespace
}  // namespace platform
