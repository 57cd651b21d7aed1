// Edit "&Plot setup...", "&Edit Quiblen parameters..." and Help "&About
// Quiblen", driven through their dialogs by script.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/settings_file.h"
#include "core/state.h"
#include "dialog_fixture.h"
#include "dialogs/page_setup.h"
#include "dialogs/program_parameters.h"

namespace dialogs {
namespace {

using platform::DialogAction;
using platform::DialogRecord;
using textio::isTrue;
using textio::kFalse;
using textio::kTrue;

// Reads a check box or radio button through DLGGETLOG; v starts false, so a control that the call
// leaves unset reports unchecked.
bool checked(DialogRecord& dlg, int id) {
    textio::logical v = kFalse;
    platform::DLGGETLOG(dlg, id, v);
    return isTrue(v);
}

// Reads a combo's DLG_STATE, the index of its selected item, starting from 0.
int selection(DialogRecord& dlg, int id) {
    int v = 0;
    platform::DLGGETINT(dlg, id, v, platform::DLG_STATE);
    return v;
}

// Every test here counts plot passes, so passes and passRefits show whether OK redrew the plot and
// how.
class SettingsDialogs : public testing::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        countPlotPasses();
    }
};

// ---------------------------------------------------------------- plot setup

TEST_F(SettingsDialogs, PlotSetupShowsTheSettings) {
    using namespace page_setup;
    // With COLOR_PLOTS false, the asserts expect kColor checked and kBlackAndWhite unchecked. The
    // arrays count from 0 against settings that count from 1: SHOW_FLAGS(5) is kShowFlag[4],
    // AXIS_LIMIT(2) is kAxisLimit[1], and FONT_CHOICE(3) is kFontChoice[2], whose selection equals
    // the stored 4. 1234.5678 is shown to four significant digits as "1235." and 0 as "0.000". The
    // font combos hold 4 items and the number-type combos hold 2.
    auto& ps = core::PLOT_SETTINGS;
    ps.COLOR_PLOTS = kFalse;
    ps.SHOW_FLAGS(5) = kFalse;
    ps.AXIS_LIMIT(2) = 1234.5678f;
    ps.FONT_CHOICE(3) = 4;
    ps.FONT_SIZE(2) = 7;
    ps.NUMBER_TYPE(2) = 2;
    userDoes(kDialog, {DialogAction::look([](DialogRecord& d) {
                           EXPECT_TRUE(checked(d, kColor));
                           EXPECT_FALSE(checked(d, kBlackAndWhite));
                           EXPECT_TRUE(checked(d, kShowFlag[3]));
                           EXPECT_FALSE(checked(d, kShowFlag[4]));
                           EXPECT_EQ(text(d, kAxisLimit[1]), "1235.");
                           EXPECT_EQ(text(d, kAxisLimit[0]), "0.000");
                           EXPECT_EQ(text(d, kFontSize[1]), "7");
                           EXPECT_EQ(selection(d, kFontChoice[2]), 4);
                           EXPECT_EQ(selection(d, kNumberType[1]), 2);
                           int items = 0;
                           platform::DLGGETINT(d, kFontChoice[0], items, platform::DLG_NUMITEMS);
                           EXPECT_EQ(items, 4);
                           platform::DLGGETINT(d, kNumberType[0], items, platform::DLG_NUMITEMS);
                           EXPECT_EQ(items, 2);
                       }),
                       DialogAction::press(1)});
    ASSERT_TRUE(app::carryOut(dialogs::PAGE_SETUP_DIALOG()));
    // Untouched, the limit shown with four digits comes back exactly.
    EXPECT_EQ(ps.AXIS_LIMIT(2), 1234.5678f);
}

// Each check box reaches its own setting and nothing else.
TEST_F(SettingsDialogs, PlotSetupCheckBoxesAreWiredToTheirSettings) {
    using namespace page_setup;
    using Settings = core::PLOT_SETTINGS_t;
    // Pairs a control id with an accessor on the settings struct, so one accessor reaches the same
    // field in the expected copy and in the global settings.
    struct Box {
        int id;
        textio::logical& (*setting)(Settings&);
    };
    const Box boxes[] = {
        {kShowFlag[0], [](Settings& s) -> textio::logical& { return s.SHOW_FLAGS(1); }},
        {kShowFlag[1], [](Settings& s) -> textio::logical& { return s.SHOW_FLAGS(2); }},
        {kShowFlag[2], [](Settings& s) -> textio::logical& { return s.SHOW_FLAGS(3); }},
        {kShowFlag[3], [](Settings& s) -> textio::logical& { return s.SHOW_FLAGS(4); }},
        {kShowFlag[4], [](Settings& s) -> textio::logical& { return s.SHOW_FLAGS(5); }},
        {kShowFlag[5], [](Settings& s) -> textio::logical& { return s.SHOW_FLAGS(6); }},
        {kNormalizeLog10, [](Settings& s) -> textio::logical& { return s.NORMALIZE_LOG10; }},
        {kUseLimit[0], [](Settings& s) -> textio::logical& { return s.USE_LIMIT(1); }},
        {kUseLimit[1], [](Settings& s) -> textio::logical& { return s.USE_LIMIT(2); }},
        {kUseLimit[2], [](Settings& s) -> textio::logical& { return s.USE_LIMIT(3); }},
        {kUseLimit[3], [](Settings& s) -> textio::logical& { return s.USE_LIMIT(4); }},
        {kLogYAxis, [](Settings& s) -> textio::logical& { return s.PAGE_OPTION_A; }},
        {kGrid, [](Settings& s) -> textio::logical& { return s.GRID; }},
        {kTicksInside, [](Settings& s) -> textio::logical& { return s.TICKS_INSIDE; }},
        {kCustomFonts, [](Settings& s) -> textio::logical& { return s.CUSTOM_FONTS; }},
        {kCustomNumberFormat, [](Settings& s) -> textio::logical& { return s.CUSTOM_NUMBER_FORMAT; }},
        {kColor, [](Settings& s) -> textio::logical& { return s.COLOR_PLOTS; }},
    };
    // Limits that each axis may take together.
    for (int i = 1; i <= 4; ++i) core::PLOT_SETTINGS.AXIS_LIMIT(i) = i % 2 == 1 ? 1.0f : 10.0f;
    // For each box the expected struct starts from the current global settings, so flips made by
    // earlier boxes carry over. Only one field is flipped in the copy and the dialog is driven to
    // flip the same one; a byte comparison of the whole struct then catches any other field the
    // control also changed.
    for (const Box& box : boxes) {
        Settings expected = core::PLOT_SETTINGS;
        const bool was = isTrue(box.setting(expected));
        box.setting(expected) = textio::toLogical(!was);
        DialogAction action = was ? DialogAction::uncheck(box.id) : DialogAction::check(box.id);
        // The radio pair is set by checking one of its two buttons. Checking kColor turns a true
        // COLOR_PLOTS false, and checking kBlackAndWhite turns a false one true, matching the
        // display in the test above.
        if (box.id == kColor) action = DialogAction::check(was ? kColor : kBlackAndWhite);
        userDoes(kDialog, {action, DialogAction::press(1)});
        ASSERT_TRUE(app::carryOut(dialogs::PAGE_SETUP_DIALOG())) << box.id;
        EXPECT_EQ(std::memcmp(&expected, &core::PLOT_SETTINGS, sizeof expected), 0) << box.id;
    }
}

// "100", "  12" and " 2 " with blanks around, "1.5E3" (1500) and "7000" are valid; "big" and "1,5"
// are not, since a comma is no decimal point. The first OK stores nothing, not even the valid
// fields. It puts focus on YMin, kAxisLimit[2], the first refused field in reading order, even
// though "big" was typed earlier. After both are corrected, the second OK stores every typed value
// and each combo's item index as the setting.
TEST_F(SettingsDialogs, PlotSetupReadsNumbersAsTheirFieldsDo) {
    using namespace page_setup;
    auto& ps = core::PLOT_SETTINGS;
    ps.FONT_SIZE(4) = 20;
    ps.AXIS_LIMIT(3) = 0.5f;
    const float xMin = ps.AXIS_LIMIT(1);
    userDoes(kDialog,
             {DialogAction::type(kFontSize[0], "100"), DialogAction::type(kFontSize[1], "  12"),
              DialogAction::type(kNumberDigits[0], " 2 "), DialogAction::type(kAxisLimit[0], "1.5E3"),
              DialogAction::type(kAxisLimit[1], "7000"), DialogAction::type(kFontSize[3], "big"),
              DialogAction::type(kAxisLimit[2], "1,5"), DialogAction::select(kFontChoice[1], 3),
              DialogAction::select(kNumberType[0], 2), DialogAction::press(1),
              // Refused: nothing is stored, the dialog stays at the first field refused.
              DialogAction::look([&](platform::DialogRecord& d) {
                  EXPECT_EQ(ps.FONT_SIZE(4), 20);
                  EXPECT_EQ(ps.AXIS_LIMIT(1), xMin);
                  EXPECT_EQ(d.focus().control, kAxisLimit[2]);
              }),
              DialogAction::type(kFontSize[3], "9"), DialogAction::type(kAxisLimit[2], "0.5"), DialogAction::press(1)});
    ASSERT_TRUE(app::carryOut(dialogs::PAGE_SETUP_DIALOG()));
    EXPECT_EQ(ps.FONT_SIZE(1), 100);
    EXPECT_EQ(ps.FONT_SIZE(2), 12);
    EXPECT_EQ(ps.NUMBER_DIGITS(1), 2);
    EXPECT_EQ(ps.AXIS_LIMIT(1), 1500.0f);
    EXPECT_EQ(ps.AXIS_LIMIT(2), 7000.0f);
    EXPECT_EQ(ps.FONT_CHOICE(2), 3);
    EXPECT_EQ(ps.NUMBER_TYPE(1), 2);
    EXPECT_EQ(ps.FONT_SIZE(4), 9);
    EXPECT_EQ(ps.AXIS_LIMIT(3), 0.5f);
    // Text that is no number is refused, one message naming the fields in
    // their order.
    ASSERT_EQ(messages.size(), 1u);
    // The caption is "Not a number"; each refused field fills one line, and only the size line
    // adds its range, 1 to 999.
    EXPECT_EQ(messages[0].first, "Not a number");
    EXPECT_EQ(messages[0].second,
              "YMin: \"1,5\" is not a number.\nText box size: \"big\" is not a number: it must be from 1 to 999.");
}

// Each case removes the settings file first, so finding it afterwards proves that this OK wrote
// it; the first recorded plot pass refits only when MULTIPLOT_MODE is 1.
TEST_F(SettingsDialogs, PlotSetupRedrawsWithoutRefittingAndSavesTheSettings) {
    struct Case {
        core::Int multiPlot;
        bool refit;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        passRefits.clear();
        std::filesystem::remove(settingsFile);
        core::MULTIPLOT_LIST.MULTIPLOT_MODE = c.multiPlot;
        userDoes(page_setup::kDialog, {DialogAction::press(1)});
        ASSERT_TRUE(app::carryOut(dialogs::PAGE_SETUP_DIALOG()));
        ASSERT_FALSE(passRefits.empty());
        EXPECT_EQ(passRefits[0], c.refit) << c.multiPlot;
        EXPECT_TRUE(std::filesystem::exists(settingsFile));
    }
}

// Cancel, after changing a radio button, two numbers and a check box, leaves the settings byte for
// byte as before, draws nothing and writes no settings file.
TEST_F(SettingsDialogs, PlotSetupCancelChangesNothing) {
    using namespace page_setup;
    const auto before = core::PLOT_SETTINGS;
    userDoes(kDialog, {DialogAction::check(kColor), DialogAction::type(kFontSize[0], "50"),
                       DialogAction::type(kAxisLimit[0], "3"), DialogAction::uncheck(kGrid), DialogAction::press(2)});
    EXPECT_FALSE(app::carryOut(dialogs::PAGE_SETUP_DIALOG()));
    EXPECT_EQ(std::memcmp(&before, &core::PLOT_SETTINGS, sizeof before), 0);
    EXPECT_EQ(passes, 0);
    EXPECT_FALSE(std::filesystem::exists(settingsFile));
}

// ---------------------------------------------------------------- program parameters

TEST_F(SettingsDialogs, ProgramParametersStoreEachSwitch) {
    using namespace program_parameters;
    // Each entry moves one switch from its default 1 to 0, either by checking a "No" radio button
    // or by unchecking a save box, and names the value it must reach.
    auto& app = core::APP_STATE;
    struct Control {
        DialogAction action;
        core::Int* value;
        core::Int expected;
    };
    const Control controls[] = {
        {DialogAction::check(kAutoRefitNo), &app.AUTO_REFIT, 0},
        {DialogAction::check(kRetainNo), &app.SAVE_FLAGS(1), 0},
        {DialogAction::uncheck(kPageSetup), &app.SAVE_FLAGS(2), 0},
        {DialogAction::uncheck(kColorScheme), &app.SAVE_COLOR_SCHEME, 0},
        {DialogAction::uncheck(kPlotComponents), &app.SAVE_PLOT_COMPONENTS, 0},
        {DialogAction::uncheck(kGraphicsParams), &app.SAVE_GRAPHICS_PARAMS, 0},
        {DialogAction::uncheck(kFreeFormat), &app.SAVE_FLAGS(3), 0},
        {DialogAction::uncheck(kConditioningFitting), &app.SAVE_FLAGS(4), 0},
    };
    for (const Control& c : controls) {
        // The reset brings every switch back to 1 before each case; SETTINGS_PATH is set again
        // after it so that the file the OK writes is the fixture's settingsFile.
        core::resetInitialState();
        core::APP_STATE.SETTINGS_PATH = settingsFile.string();
        userDoes(kDialog, {c.action, DialogAction::press(1)});
        ASSERT_TRUE(app::carryOut(dialogs::QUIBLEN_PARAMETERS_DIALOG()));
        EXPECT_EQ(*c.value, c.expected);
        // The others as they were (all 1 by default).
        core::Int ones = 0;
        // With each switch at 0 or 1, a sum of 7 over the eight values means that only the
        // targeted switch went to 0.
        for (core::Int v : {app.AUTO_REFIT, app.SAVE_FLAGS(1), app.SAVE_FLAGS(2), app.SAVE_COLOR_SCHEME,
                            app.SAVE_PLOT_COMPONENTS, app.SAVE_GRAPHICS_PARAMS, app.SAVE_FLAGS(3), app.SAVE_FLAGS(4)})
            ones += v;
        EXPECT_EQ(ones, 7);
    }
    // And back again: "Yes" and checked give 1.
    app.AUTO_REFIT = 0;
    app.SAVE_FLAGS(1) = 0;
    userDoes(kDialog, {DialogAction::check(kAutoRefitYes), DialogAction::check(kRetainYes),
                       DialogAction::check(kConditioningFitting), DialogAction::press(1)});
    ASSERT_TRUE(app::carryOut(dialogs::QUIBLEN_PARAMETERS_DIALOG()));
    EXPECT_EQ(app.AUTO_REFIT, 1);
    EXPECT_EQ(app.SAVE_FLAGS(1), 1);
    EXPECT_EQ(app.SAVE_FLAGS(4), 1);
    EXPECT_EQ(passes, 0);  // nothing is redrawn
}

TEST_F(SettingsDialogs, ProgramParametersOkRewritesTheSettingsFileAndCancelDoesNothing) {
    using namespace program_parameters;
    auto& app = core::APP_STATE;
    app.SAVE_FLAGS(2) = 0;  // "Page Setup" off, its three parts on: not tied together
    userDoes(kDialog, {DialogAction::look([](DialogRecord& d) {
                           EXPECT_TRUE(checked(d, kAutoRefitYes));
                           EXPECT_FALSE(checked(d, kAutoRefitNo));
                           EXPECT_FALSE(checked(d, kPageSetup));
                           EXPECT_TRUE(checked(d, kColorScheme));
                       }),
                       DialogAction::press(1)});
    ASSERT_TRUE(app::carryOut(dialogs::QUIBLEN_PARAMETERS_DIALOG()));
    EXPECT_EQ(app.SAVE_FLAGS(2), 0);
    EXPECT_EQ(app.SAVE_COLOR_SCHEME, 1);
    ASSERT_TRUE(std::filesystem::exists(settingsFile));
    // Page Setup shown unchecked while kColorScheme stays checked shows that the box and its parts
    // are read and stored apart. The written file's size equals the lengths of settingsFileLines
    // plus one byte for each, so each line ends with a one-byte terminator and nothing else is
    // written.
    EXPECT_EQ(std::filesystem::file_size(settingsFile), [] {
        std::size_t n = 0;
        for (const auto& l : core::settingsFileLines()) n += l.size() + 1;
        return n;
    }());

    std::filesystem::remove(settingsFile);
    // The app state is copied before a cancelled run, whose radio and box changes must leave every
    // byte of it unchanged and no settings file behind.
    const auto before = app;
    userDoes(kDialog, {DialogAction::check(kAutoRefitNo), DialogAction::uncheck(kFreeFormat), DialogAction::press(2)});
    EXPECT_FALSE(app::carryOut(dialogs::QUIBLEN_PARAMETERS_DIALOG()));
    EXPECT_EQ(std::memcmp(&before, &app, sizeof before), 0);
    EXPECT_FALSE(std::filesystem::exists(settingsFile));
}

// The about text must start with "Quiblen, version " and be longer than that prefix; the script
// must have opened only the about box and moved past its one queued run.
TEST_F(SettingsDialogs, AboutNamesTheProgramAndItsVersion) {
    std::string shown;
    userDoes(about_box::kDialog, {DialogAction::look([&shown](DialogRecord& d) { shown = text(d, about_box::kText); }),
                                  DialogAction::press(1)});
    EXPECT_TRUE(isTrue(HELP_DIALOG()));
    ASSERT_GT(shown.size(), std::string("Quiblen, version ").size());
    EXPECT_EQ(shown.rfind("Quiblen, version ", 0), 0u);
    EXPECT_EQ(script->opened, std::vector<int>{about_box::kDialog});
    EXPECT_EQ(script->next, 1u);
}

}  // namespace
}  // namespace dialogs
