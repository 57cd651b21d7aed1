// The plot-labels dialog driven as a user would, through scripted dialogs.
#include "dialogs/plot_labels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/state.h"
#include "dialog_fixture.h"

namespace dialogs {
namespace {

using platform::DialogAction;
using namespace labels_dialog;
// kDialog is the id the scripted runs are queued under; kTabs is the tab control whose selected
// page, reached through pageIn, holds the per-set title and captions, and selecting tab 5 there
// makes set 5 the one shown and edited.
constexpr int kDialog = 112, kTabs = 1334;

// Fills sets 1 to 5 and MultiPlot labels 1 to 15 with texts that carry their own index, so every
// assertion can tell which index a shown or stored value came from. The accessors count from 1,
// while the kSetLabel, kFontSize and kFontCombo arrays count from 0: kSetLabel[9] edits
// SET_LABEL(10).
class PlotLabelsTest : public testing::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        for (int k = 1; k <= 5; ++k) {
            text_.PLOT_TITLE(k) = "Title " + std::to_string(k);
            text_.X_CAPTION(k) = "x " + std::to_string(k);
            text_.Y_CAPTION(k) = "y " + std::to_string(k);
        }
        for (int i = 1; i <= 15; ++i) core::MULTIPLOT_LIST.SET_LABEL(i) = "label " + std::to_string(i);
    }
    // References into the global blocks the dialog reads and writes, so values set here are what
    // it opens on, and checks after carryOut see what it stored.
    core::DATASET_TEXT_t& text_ = core::DATASET_TEXT;
    core::PLOT_SETTINGS_t& ps = core::PLOT_SETTINGS;
};

// CURRENT_SET is 3, yet the fields show set 1 ("x 1"); leaving on tab 5 sets PAGE_SET to 5 while
// CURRENT_SET stays 3. Leading blanks are dropped when a text is shown, so an untouched field
// stores its trimmed form. A typed text keeps its leading blanks but not its trailing ones: " ten
// " is stored as " ten".
TEST_F(PlotLabelsTest, OpensOnSetOneWithLeadingBlanksRemovedAndStoresTheShownTextsOnOk) {
    core::DATASET_INFO.CURRENT_SET = 3;
    text_.PLOT_TITLE(1) = "   Indented title";
    core::MULTIPLOT_LIST.SET_LABEL(4) = "  run 4";
    userDoes(kDialog, {DialogAction::look([](platform::DialogRecord& d) {
                           platform::DialogRecord& p = pageIn(d, kTabs);
                           EXPECT_EQ(text(p, kPlotTitle), "Indented title");
                           EXPECT_EQ(text(p, kXCaption), "x 1");
                           EXPECT_EQ(text(d, kSetLabel[3]), "run 4");
                           // kFontSize[2] shows FONT_SIZE(3) and kFontCombo[3] shows the font of
                           // FONT_CHOICE(4), both as the fixture's starting settings leave them
                           // rather than as SetUp sets them.
                           EXPECT_EQ(text(d, kFontSize[2]), "32");
                           EXPECT_EQ(text(d, kFontCombo[3]), "Courier");
                       }),
                       DialogAction::selectTab(kTabs, 5), DialogAction::type(kYCaption, "  dN/dlog Dp"),
                       DialogAction::type(kSetLabel[9], " ten "), DialogAction::press(1)});
    // carryOut returns true when the dialog ends with button 1, OK.
    ASSERT_TRUE(app::carryOut(dialogs::PLOT_LABELS_DIALOG()));
    EXPECT_EQ(text_.PLOT_TITLE(1).str(), "Indented title");  // stored as shown
    EXPECT_EQ(text_.Y_CAPTION(5).str(), "  dN/dlog Dp");     // stored as typed
    EXPECT_EQ(core::MULTIPLOT_LIST.SET_LABEL(4).str(), "run 4");
    EXPECT_EQ(core::MULTIPLOT_LIST.SET_LABEL(10).str(), " ten");
    EXPECT_EQ(core::MULTIPLOT_LIST.SET_LABEL(11).str(), "label 11");
    EXPECT_EQ(core::DATASET_INFO.PAGE_SET, 5);
    EXPECT_EQ(core::DATASET_INFO.CURRENT_SET, 3);
    EXPECT_FALSE(std::filesystem::exists(settingsFile));  // fonts reach the file at its next write
}

// Typing on tab 2 and then switching to tab 3 already stores "New title 2" into the global text,
// as the look shows. Cancel must still put that back along with every later change (title 3, the
// custom-fonts box, size, font and label), so the dialog returns the state it opened with, not
// only the edits it had not yet stored.
TEST_F(PlotLabelsTest, CancelGivesBackWhatATabChangeStored) {
    ps.CUSTOM_FONTS = textio::kTrue;
    userDoes(kDialog, {DialogAction::selectTab(kTabs, 2), DialogAction::type(kPlotTitle, "New title 2"),
                       DialogAction::selectTab(kTabs, 3), DialogAction::look([this](platform::DialogRecord&) {
                           EXPECT_EQ(text_.PLOT_TITLE(2).str(), "New title 2");
                       }),
                       DialogAction::type(kPlotTitle, "New title 3"), DialogAction::uncheck(kCustomFonts),
                       DialogAction::type(kFontSize[0], "9"), DialogAction::select(kFontCombo[0], 4),
                       DialogAction::type(kSetLabel[0], "changed"), DialogAction::cancel()});
    EXPECT_FALSE(app::carryOut(dialogs::PLOT_LABELS_DIALOG()));
    EXPECT_EQ(text_.PLOT_TITLE(2).str(), "Title 2");
    EXPECT_EQ(text_.PLOT_TITLE(3).str(), "Title 3");
    EXPECT_TRUE(textio::isTrue(ps.CUSTOM_FONTS));
    // 28 and 1 are the starting values that the cancelled run had changed to 9 and item 4.
    EXPECT_EQ(ps.FONT_SIZE(1), 28);
    EXPECT_EQ(ps.FONT_CHOICE(1), 1);
    EXPECT_EQ(core::MULTIPLOT_LIST.SET_LABEL(1).str(), "label 1");
}

// The first OK is refused because "x" in kFontSize[2], the plot title size, is no number. Nothing
// is stored, not even the valid "  12" and "999", and focus goes to that field. After "32" is
// typed, the second OK stores everything: "  12" is read whole as 12, 999 is the top of the 1 to
// 999 range, and combo item 3 becomes FONT_CHOICE(2) = 3. Untouched fields keep values the dialog
// cannot offer, size 1000 and font choice 5.
TEST_F(PlotLabelsTest, FontsAndSizesAreStoredWithCustomFontsOffAndSizesReadWhole) {
    ps.CUSTOM_FONTS = textio::kTrue;
    ps.FONT_SIZE(4) = 1000;  // more than three characters: shown whole, kept untouched
    ps.FONT_CHOICE(3) = 5;   // "NONE" is not offered: no item, kept
    const core::Int size1 = ps.FONT_SIZE(1);
    userDoes(kDialog, {DialogAction::uncheck(kCustomFonts), DialogAction::select(kFontCombo[1], 3),
                       DialogAction::type(kFontSize[0], "  12"), DialogAction::type(kFontSize[1], "999"),
                       DialogAction::type(kFontSize[2], "x"), DialogAction::press(1),
                       // Refused: nothing is stored, the dialog stays at the size.
                       DialogAction::look([this, size1](platform::DialogRecord& d) {
                           EXPECT_TRUE(textio::isTrue(ps.CUSTOM_FONTS));
                           EXPECT_EQ(ps.FONT_SIZE(1), size1);
                           EXPECT_EQ(d.focus().control, kFontSize[2]);
                       }),
                       DialogAction::type(kFontSize[2], "32"), DialogAction::press(1)});
    ASSERT_TRUE(app::carryOut(dialogs::PLOT_LABELS_DIALOG()));
    EXPECT_FALSE(textio::isTrue(ps.CUSTOM_FONTS));
    EXPECT_EQ(ps.FONT_CHOICE(1), 1);
    EXPECT_EQ(ps.FONT_CHOICE(2), 3);
    EXPECT_EQ(ps.FONT_CHOICE(3), 5);
    EXPECT_EQ(ps.FONT_SIZE(1), 12);
    EXPECT_EQ(ps.FONT_SIZE(2), 999);
    EXPECT_EQ(ps.FONT_SIZE(3), 32);
    EXPECT_EQ(ps.FONT_SIZE(4), 1000);
    // Only the refused OK adds a message; the accepted one adds none.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].second, "Plot title size: \"x\" is not a number: it must be from 1 to 999.");
}

// Auto refit is switched off, so the single pass counted comes from the OK itself; press(2) is
// Cancel and adds no pass.
TEST_F(PlotLabelsTest, OkAlwaysRefreshesThePlotAndCancelNever) {
    countPlotPasses();
    core::APP_STATE.AUTO_REFIT = 0;
    userDoes(kDialog, {DialogAction::type(kPlotTitle, "t"), DialogAction::press(1)});
    ASSERT_TRUE(app::carryOut(dialogs::PLOT_LABELS_DIALOG()));
    EXPECT_EQ(passes, 1);
    userDoes(kDialog, {DialogAction::type(kPlotTitle, "u"), DialogAction::press(2)});
    EXPECT_FALSE(app::carryOut(dialogs::PLOT_LABELS_DIALOG()));
    EXPECT_EQ(passes, 1);
}

// A 300-character title typed in is stored as its first 255 characters.
TEST_F(PlotLabelsTest, TextsAreCutTo255Characters) {
    const std::string longTitle(300, 'a');
    userDoes(kDialog, {DialogAction::type(kPlotTitle, longTitle), DialogAction::press(1)});
    ASSERT_TRUE(app::carryOut(dialogs::PLOT_LABELS_DIALOG()));
    EXPECT_EQ(text_.PLOT_TITLE(1).str(), std::string(255, 'a'));
}

}  // namespace
}  // namespace dialogs
