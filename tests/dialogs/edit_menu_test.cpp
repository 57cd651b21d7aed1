// Both dialogs opened from the real program's Edit menu, on real widgets
// (offscreen), with pictures of what they show.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/distplot.h"
#include "app/refresh.h"
#include "core/state.h"
#include "dialog_fixture.h"
#include "dialogs/data_conditioning.h"
#include "dialogs/fit_parameters_dialog.h"
#include "dialogs/fit_parameters_page.h"
#include "dialogs/plot_labels.h"
#include "support/program_driver.h"

namespace dialogs {
namespace {

using platform::DialogAction;
using test_support::ProgramDriver;
using testing::picture;

// Compares whole lines exactly; a file that cannot be opened fails the first getline, so it gives
// false.
bool fileHasLine(const std::filesystem::path& file, const std::string& line) {
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);)
        if (l == line) return true;
    return false;
}

// A settings-file line: the key in 49 characters, ":", the value.
std::string settingsLine(const std::string& key, const std::string& value) {
    // The key must be at most 49 characters: "Target fitting criterion" (24) gets 25 spaces, then
    // ":" and the value.
    return key + std::string(49 - key.size(), ' ') + ":" + value;
}

TEST(EditMenu, DataConditioningFromTheMenu) {
    using namespace conditioning_page;
    ProgramDriver program;
    program.start();
    // The menu item is disabled until a set is loaded; two sets are loaded so that set 2 can be
    // made current and edited on tab 2.
    EXPECT_FALSE(program.menuEnabled("&Edit", "&Data conditioning parameters..."));
    ProgramDriver::loadLognormalSet(1);
    ProgramDriver::loadLognormalSet(2);
    ASSERT_TRUE(program.menuEnabled("&Edit", "&Data conditioning parameters..."));
    core::DATASET_INFO.CURRENT_SET = 2;
    program.dialogs().runs.push_back(
        {157,
         {DialogAction::selectTab(1335, 2), DialogAction::type(kMaxIntervalsPerDecade, "15"),
          DialogAction::select(kMergeRatio, 3), DialogAction::uncheck(kAutoTruncate),
          DialogAction::type(kCutoffValue, "2.5E-03"), picture("edit_menu_data_conditioning"),
          DialogAction::press(1)}});
    // The run queued for dialog 157 is played when the menu item opens it, and picture saves an
    // image of the page before OK.
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Data conditioning parameters..."));
    EXPECT_EQ(program.dialogs().opened, std::vector<int>{157});
    const auto& c = core::CONDITIONING;
    EXPECT_EQ(c.MAX_INT_PER_DECADE(2), 15);
    EXPECT_EQ(c.MIN_MERGE_RATIO(2), 3);
    EXPECT_EQ(c.AUTO_CONDITIONING(2), 0);
    EXPECT_EQ(c.MIN_FREQ_VALUE(2), 2.5e-3f);
    // After the dialog, set 1 is current again, not set 2.
    EXPECT_EQ(core::DATASET_INFO.CURRENT_SET, 1);
    // The settings file in the program folder holds the new values.
    EXPECT_TRUE(fileHasLine(program.folder() / "Quiblen.PRM",
                            std::string("Maximum intervals per decade") + std::string(21, ' ') + ":" + "      15"));
    EXPECT_TRUE(program.messages().empty());
}

TEST(EditMenu, PlotLabelsFromTheMenu) {
    using namespace labels_dialog;
    ProgramDriver program;
    program.start();
    EXPECT_FALSE(program.menuEnabled("&Edit", "&Plot labels..."));
    ProgramDriver::loadLognormalSet(1);
    core::DATASET_TEXT.PLOT_TITLE(1) = "  Lognormal test spectrum";
    core::DATASET_TEXT.X_CAPTION(1) = "Geometric diameter (\xB5m)";
    core::DATASET_TEXT.Y_CAPTION(1) = "dN/dlogDp (#/cc)";
    program.dialogs().runs.push_back(
        {112,
         {DialogAction::type(kXCaption, "Dp (\xB5m)"), DialogAction::check(kCustomFonts),
          DialogAction::select(kFontCombo[2], 3), DialogAction::type(kFontSize[2], "36"),
          DialogAction::type(kSetLabel[0], "Site A"), picture("edit_menu_plot_labels"), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot labels..."));
    // OK stores the title without its leading spaces.
    EXPECT_EQ(core::DATASET_TEXT.PLOT_TITLE(1).str(), "Lognormal test spectrum");
    EXPECT_EQ(core::DATASET_TEXT.X_CAPTION(1).str(), "Dp (\xB5m)");
    EXPECT_TRUE(textio::isTrue(core::PLOT_SETTINGS.CUSTOM_FONTS));
    // The font controls are indexed from 0 and the stored settings from 1, so kFontCombo[2] and
    // kFontSize[2] land in FONT_CHOICE(3) and FONT_SIZE(3).
    EXPECT_EQ(core::PLOT_SETTINGS.FONT_CHOICE(3), 3);
    EXPECT_EQ(core::PLOT_SETTINGS.FONT_SIZE(3), 36);
    EXPECT_EQ(core::MULTIPLOT_LIST.SET_LABEL(1).str(), "Site A");
    EXPECT_TRUE(program.messages().empty());
}

TEST(EditMenu, FittingParametersFromTheMenuRefitOnceAndSave) {
    using namespace fit_page;
    ProgramDriver program;
    program.start();
    EXPECT_FALSE(program.menuEnabled("&Edit", "&Fitting parameters..."));
    ProgramDriver::loadLognormalSet(1);
    ASSERT_TRUE(program.menuEnabled("&Edit", "&Fitting parameters..."));
    int passes = 0;
    // Each plot pass is counted and still drawn by DISTPLOT, so the refit runs as usual.
    app::replacePlotPass([&](const app::PassRequest& r) {
        ++passes;
        app::DISTPLOT(r);
    });
    program.dialogs().runs.push_back({144,
                                      {DialogAction::select(kFunction[1], 4), DialogAction::type(kValue[1][1], "0.3"),
                                       DialogAction::check(kFreeze[1][1]), DialogAction::type(kTarget, "0.05"),
                                       picture("edit_menu_fitting_parameters"), DialogAction::press(1)}});
    const bool chosen = program.chooseMenu("&Edit", "&Fitting parameters...");
    // The counting pass is removed before ASSERT_TRUE, so a failed assertion cannot leave it
    // installed for later tests.
    app::replacePlotPass({});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(program.dialogs().opened, std::vector<int>{144});
    // Exactly one pass: OK refits once.
    EXPECT_EQ(passes, 1);
    const auto& fs = core::FIT_SETTINGS;
    // Item 4 of mode 2's function list is stored as function code 2, and kValue[1][1] with
    // kFreeze[1][1] reaches parameter 2 of mode 2 for set 1.
    EXPECT_EQ(fs.FIT_FUNCTION(2, 1), 2);
    EXPECT_EQ(fs.PARAM(2, 2, 1), 0.3f);
    EXPECT_EQ(fs.FREEZE(2, 2, 1), 1);
    // The settings file in the program folder holds the new values.
    const auto file = program.folder() / "Quiblen.PRM";
    // Each setting is also written to the settings file in the padded key:value form.
    EXPECT_TRUE(fileHasLine(file, settingsLine("Data set   1, mode 2 fitting function", "       2")));
    EXPECT_TRUE(
        fileHasLine(file, settingsLine("Data set   1, mode 2, parameter 2 freeze flag", "   1     0.3000    ")));
    EXPECT_TRUE(fileHasLine(file, settingsLine("Target fitting criterion", "     5.0000E-02")));
    EXPECT_TRUE(program.messages().empty());
}

}  // namespace
}  // namespace dialogs
