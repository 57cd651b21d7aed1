// Values that make no sense for their setting, typed into the dialogs of
// the running program: OK is refused with one message naming the field and
// the range the settings file reader also keeps (or what else is wrong),
// the dialog stays open at the field, and the sets, the settings and the
// settings file keep their bytes. Numbers are read from their whole text.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "core/state.h"
#include "dialogs/data_conditioning.h"
#include "dialogs/data_set_page.h"
#include "dialogs/fit_parameters_page.h"
#include "dialogs/page_setup.h"
#include "dialogs/plot_labels.h"
#include "support/program_driver.h"
#include "support/same_state.h"
#include "support/scoped_locale.h"
#include "textio/latin1.h"

namespace dialogs {
namespace {

using platform::DialogAction;
using test_support::Message;
using test_support::ProgramDriver;

// Control id of the particle density edit in the free-format parameters dialog, 113.
constexpr int kFreeFormatDensity = 1010;

// Each case names a menu item, its dialog id, the actions that make the field take part (such as
// checking a limit's use box), the field, the text typed and the exact refusal message. Messages
// from the data-set dialogs begin with "Data set 1"; those from plot setup, plot labels and
// free-format parameters do not.
TEST(ValueRangesInTheProgram, ValuesOutsideTheirSettingsRangeAreRefusedAndChangeNothing) {
    const std::string intervals = "Data set 1, Max number of intervals per decade: ";
    // 0, -5 and 100000000 fall outside 1 to 99999999; "1e9" is a whole number in exponent form
    // that the same range refuses, while "2.5" is refused as not whole. "3.4E+38" is a valid float
    // beyond density's 0.001 to 1000000, and "1e40", beyond any float, is still named with the
    // setting's own range. With its use box checked, XMin must be above 0, and so must YMax with a
    // log Y axis. A pair of limits in use needs min strictly below max, so 2 and 2 are refused,
    // and the message names both fields with their texts.
    const struct Case {
        const char* item;
        int dialog;
        std::vector<DialogAction> before;  // what makes the field count (a limit in use)
        int field;
        const char* text;
        std::string message;
    } cases[] = {
        {"&Data conditioning parameters...",
         157,
         {},
         conditioning_page::kMaxIntervalsPerDecade,
         "0",
         intervals + "\"0\" is refused: it must be from 1 to 99999999."},
        {"&Data conditioning parameters...",
         157,
         {},
         conditioning_page::kMaxIntervalsPerDecade,
         "-5",
         intervals + "\"-5\" is refused: it must be from 1 to 99999999."},
        {"&Data conditioning parameters...",
         157,
         {},
         conditioning_page::kMaxIntervalsPerDecade,
         "100000000",
         intervals + "\"100000000\" is refused: it must be from 1 to 99999999."},
        {"&Data conditioning parameters...",
         157,
         {},
         conditioning_page::kMaxIntervalsPerDecade,
         "1e9",
         intervals + "\"1e9\" is refused: it must be from 1 to 99999999."},
        {"&Data conditioning parameters...",
         157,
         {},
         conditioning_page::kMaxIntervalsPerDecade,
         "2.5",
         intervals + "\"2.5\" is not a whole number."},
        {"&Data conditioning parameters...",
         157,
         {},
         conditioning_page::kCutoffRatio,
         "-1",
         "Data set 1, Cutoff ratio (Ymax/Y): \"-1\" is refused: it must be 0 or more."},
        {"&Fitting parameters...",
         144,
         {},
         fit_page::kTarget,
         "-0.5",
         "Data set 1, Target fitting parameter: \"-0.5\" is refused: it must be 0 or more."},
        {"&Plot setup...",
         page_setup::kDialog,
         {},
         page_setup::kFontSize[0],
         "-3",
         "Axes numbers size: \"-3\" is refused: it must be from 1 to 999."},
        {"&Plot setup...",
         page_setup::kDialog,
         {},
         page_setup::kFontSize[2],
         "1000",
         "Plot title size: \"1000\" is refused: it must be from 1 to 999."},
        {"&Plot setup...",
         page_setup::kDialog,
         {},
         page_setup::kNumberDigits[0],
         "4000",
         "X axis decimal places: \"4000\" is refused: it must be from 0 to 9."},
        {"&Plot setup...",
         page_setup::kDialog,
         {},
         page_setup::kNumberDigits[1],
         "-1",
         "Y axis decimal places: \"-1\" is refused: it must be from 0 to 9."},
        {"&Plot labels...",
         112,
         {},
         labels_dialog::kFontSize[1],
         "12345",
         "Axes labels size: \"12345\" is refused: it must be from 1 to 999."},
        {"&Plot setup...",
         page_setup::kDialog,
         {DialogAction::check(page_setup::kLogYAxis), DialogAction::check(page_setup::kUseLimit[3])},
         page_setup::kAxisLimit[3],
         "-5",
         "YMax: \"-5\" is refused: it must be above 0."},
        {"&Plot setup...",
         page_setup::kDialog,
         {DialogAction::check(page_setup::kUseLimit[0])},
         page_setup::kAxisLimit[0],
         "0",
         "XMin: \"0\" is refused: it must be above 0."},
        {"&Plot setup...",
         page_setup::kDialog,
         {DialogAction::check(page_setup::kUseLimit[0]), DialogAction::check(page_setup::kUseLimit[1]),
          DialogAction::type(page_setup::kAxisLimit[1], "1")},
         page_setup::kAxisLimit[0],
         "5",
         "XMin: \"5\" and XMax: \"1\" are refused: XMin must lie below XMax."},
        {"&Plot setup...",
         page_setup::kDialog,
         {DialogAction::uncheck(page_setup::kLogYAxis), DialogAction::check(page_setup::kUseLimit[2]),
          DialogAction::check(page_setup::kUseLimit[3]), DialogAction::type(page_setup::kAxisLimit[3], "2")},
         page_setup::kAxisLimit[2],
         "2",
         "YMin: \"2\" and YMax: \"2\" are refused: YMin must lie below YMax."},
        {"&Plot setup...",
         page_setup::kDialog,
         {DialogAction::check(page_setup::kLogYAxis), DialogAction::check(page_setup::kUseLimit[2]),
          DialogAction::check(page_setup::kUseLimit[3]), DialogAction::type(page_setup::kAxisLimit[3], "1")},
         page_setup::kAxisLimit[2],
         "10",
         "YMin: \"10\" and YMax: \"1\" are refused: YMin must lie below YMax."},
        {"&Free-format file parameters...",
         113,
         {},
         kFreeFormatDensity,
         "-2",
         "Particle density: \"-2\" is refused: it must be from 0.001 to 1000000."},
        {"&Free-format file parameters...",
         113,
         {},
         kFreeFormatDensity,
         "1e40",
         "Particle density: \"1e40\" is refused: it must be from 0.001 to 1000000."},
        {"&Input-data parameters...",
         150,
         {},
         data_page::kDensity,
         "-1",
         "Data set 1, Particle density: \"-1\" is refused: it must be from 0.001 to 1000000."},
        {"&Input-data parameters...",
         150,
         {},
         data_page::kDensity,
         "3.4E+38",
         "Data set 1, Particle density: \"3.4E+38\" is refused: it must be from 0.001 to 1000000."},
        {"&Input-data parameters...",
         150,
         {},
         data_page::kDensity,
         "1e40",
         "Data set 1, Particle density: \"1e40\" is refused: it must be from 0.001 to 1000000."},
    };
    // Each case gets a fresh program, so no refusal or stored value leaks into the next, and
    // SCOPED_TRACE tags any failure with the item and the text.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " \"" + c.text + "\"");
        ProgramDriver program;
        program.start();
        // The Tutorial 1 data gives the data-set dialogs a set 1; messages from loading it are
        // then cleared, so the expected list holds only the refusal.
        ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
        program.clearMessages();
        const auto settings = program.folder() / "Quiblen.PRM";
        // Program state and the settings file are taken before the dialog opens, then compared
        // both while the refused dialog is still open and after it is cancelled.
        const test_support::StateSnapshot before(settings);
        std::vector<DialogAction> actions = c.before;
        actions.push_back(DialogAction::type(c.field, c.text));
        actions.push_back(DialogAction::press(1));
        // The look runs right after the refused OK, while the dialog is still open. Focus must be
        // on the field, exactly one "Value refused" message must have been shown, and nothing may
        // have been stored yet.
        actions.push_back(DialogAction::look([&](platform::DialogRecord& d) {
            EXPECT_EQ(d.focus().control, c.field);
            EXPECT_EQ(program.messages(), (std::vector<Message>{{"Value refused", c.message}}));
            test_support::expectSameState(before, test_support::StateSnapshot(settings),
                                          test_support::kDialogWorkingState);
        }));
        // Cancel ends the run; the comparison after chooseMenu returns shows that cancelling
        // stored nothing either.
        actions.push_back(DialogAction::cancel());
        // The run is queued under the dialog id before the menu is chosen, and it plays when that
        // dialog opens; opened then lists that one dialog.
        program.dialogs().runs.push_back({c.dialog, actions});
        ASSERT_TRUE(program.chooseMenu("&Edit", c.item));
        EXPECT_EQ(program.dialogs().opened, std::vector<int>{c.dialog});
        test_support::expectSameState(before, test_support::StateSnapshot(settings), test_support::kDialogWorkingState);
    }
}

// Font sizes and decimal places are read from their whole text, blanks
// around it included, as every other number field is: nothing is cut to
// its first three characters.
TEST(ValueRangesInTheProgram, SizesAndDecimalPlacesAreReadFromTheirWholeText) {
    // 999 for a size and 9 for decimal places are each the top of their range and are accepted.
    // Both runs share one program, so the second dialog opens on what the first stored.
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    program.clearMessages();
    auto& ps = core::PLOT_SETTINGS;
    program.dialogs().runs.push_back(
        {112,
         {DialogAction::type(labels_dialog::kFontSize[0], "  12"),
          DialogAction::type(labels_dialog::kFontSize[1], "999"), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot labels..."));
    EXPECT_EQ(ps.FONT_SIZE(1), 12);
    EXPECT_EQ(ps.FONT_SIZE(2), 999);
    program.dialogs().runs.push_back({page_setup::kDialog,
                                      {DialogAction::type(page_setup::kFontSize[2], "   40"),
                                       DialogAction::type(page_setup::kNumberDigits[0], "   7"),
                                       DialogAction::type(page_setup::kNumberDigits[1], "9"), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot setup..."));
    EXPECT_EQ(ps.FONT_SIZE(3), 40);
    EXPECT_EQ(ps.NUMBER_DIGITS(1), 7);
    EXPECT_EQ(ps.NUMBER_DIGITS(2), 9);
    EXPECT_TRUE(program.messages().empty());
}

// The numbers of a range message are written as the fields read them, with
// a point, whatever locale the user runs the program in: a comma locale
// (LANG, LC_ALL or LC_NUMERIC alone) changes neither the message nor what
// the field takes.
TEST(ValueRangesInTheProgram, RangeMessagesWriteAPointInEveryLocale) {
    // Three cases replace every category and one replaces only LC_NUMERIC. Each starts a fresh
    // program and switches the locale after start, so the locale is in force while the dialog
    // runs.
    const struct Case {
        const char* locale;
        int category;
    } locales[] = {
        {"de_DE.UTF-8", LC_ALL}, {"fr_FR.UTF-8", LC_ALL}, {"tr_TR.UTF-8", LC_ALL}, {"de_DE.UTF-8", LC_NUMERIC}};
    for (const Case& c : locales) {
        SCOPED_TRACE(c.locale);
        ProgramDriver program;
        program.start();
        test_support::ScopedLocale locale(c.locale, c.category);
        // A locale that the machine lacks fails the case and names that locale, rather than
        // letting the case pass unchecked.
        ASSERT_TRUE(locale.ok()) << locale.missing();
        const float density = core::FREEFORMAT.FF_DENSITY;
        std::vector<Message> refusals;
        // There are three OKs in one run. "0.0001" is below 0.001 and refused; "2,5" is refused as
        // no number, even where a comma is the decimal separator; and "2.5" is accepted and closes
        // the dialog.
        program.dialogs().runs.push_back(
            {113,
             {DialogAction::type(kFreeFormatDensity, "0.0001"), DialogAction::press(1),
              DialogAction::look([&](platform::DialogRecord&) { refusals = program.messages(); }),
              DialogAction::type(kFreeFormatDensity, "2,5"), DialogAction::press(1),
              DialogAction::type(kFreeFormatDensity, "2.5"), DialogAction::press(1)}});
        ASSERT_TRUE(program.chooseMenu("&Edit", "&Free-format file parameters..."));
        EXPECT_EQ(refusals, (std::vector<Message>{{"Value refused",
                                                   "Particle density: \"0.0001\" is refused: it must be from 0.001 to "
                                                   "1000000."}}));
        // Two messages in all, one for each of the first two OKs, the third adding none; the
        // second quotes "2,5" and does not write 0.001 as "0,001".
        ASSERT_EQ(program.messages().size(), 2u);
        EXPECT_NE(program.messages()[1].text.find("\"2,5\""), std::string::npos) << program.messages()[1].text;
        EXPECT_EQ(program.messages()[1].text.find("0,001"), std::string::npos) << program.messages()[1].text;
        // The density moved from its starting value to exactly 2.5, read with a point in every
        // locale.
        EXPECT_NE(core::FREEFORMAT.FF_DENSITY, density);
        EXPECT_EQ(core::FREEFORMAT.FF_DENSITY, 2.5f);
    }
}

// A text field keeps Latin-1 characters only: typed characters beyond them
// are refused with one message naming the field and the first of them, the
// dialog stays open at the field and nothing is stored; Latin-1 characters
// (µ, é, °) are kept as typed.
TEST(ValueRangesInTheProgram, TextFieldsRefuseCharactersBeyondLatin1) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    program.clearMessages();
    const auto settings = program.folder() / "Quiblen.PRM";
    const test_support::StateSnapshot before(settings);
    // What the user types, as the widgets hand it over (UTF-8).
    const auto typed = [](const char* utf8) { return textio::utf8ToText(utf8); };
    // Each case types a text whose first character beyond Latin-1 is named in the message with its
    // U+ code, after the field's name: "Data set 1" comes first for the title and caption but not
    // for the MultiPlot label, and kSetLabel[1] is label 2. starts_with checks only the start of
    // the message.
    const struct Case {
        int field;
        std::string text;
        std::string message;
    } cases[] = {
        {labels_dialog::kPlotTitle, typed("\xE7\xB2\x92\xE5\xAD\x90\xE5\x88\x86\xE5\xB8\x83 test"),
         "Data set 1, Plot title: the character \"" + typed("\xE7\xB2\x92") + "\" (U+7C92) cannot be kept"},
        {labels_dialog::kXCaption, typed("\xD8\xAD\xD8\xAC\xD9\x85 (\xC2\xB5m)"),
         "Data set 1, X axis caption: the character \"" + typed("\xD8\xAD") + "\" (U+062D) cannot be kept"},
        {labels_dialog::kSetLabel[1], typed("run \xE2\x80\x94 2"),
         "MultiPlot label 2: the character \"" + typed("\xE2\x80\x94") + "\" (U+2014) cannot be kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        program.clearMessages();
        program.dialogs().runs.push_back(
            {112,
             {DialogAction::type(c.field, c.text), DialogAction::press(1),
              DialogAction::look([&](platform::DialogRecord& d) {
                  EXPECT_EQ(d.focus().control, c.field);
                  ASSERT_EQ(program.messages().size(), 1u);
                  EXPECT_EQ(program.messages()[0].caption, "Text refused");
                  EXPECT_TRUE(program.messages()[0].text.starts_with(c.message)) << program.messages()[0].text;
                  test_support::expectSameState(before, test_support::StateSnapshot(settings),
                                                test_support::kDialogWorkingState);
              }),
              DialogAction::cancel()}});
        ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot labels..."));
        test_support::expectSameState(before, test_support::StateSnapshot(settings), test_support::kDialogWorkingState);
    }

    // Latin-1 is kept as typed.
    program.clearMessages();
    // These texts are given as bytes that are already Latin-1, without utf8ToText; they are stored
    // unchanged and raise no message.
    program.dialogs().runs.push_back(
        {112,
         {DialogAction::type(labels_dialog::kPlotTitle, "Caf\xE9 20\xB0"),
          DialogAction::type(labels_dialog::kXCaption, "Size (\xB5m)"), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot labels..."));
    EXPECT_TRUE(program.messages().empty());
    EXPECT_EQ(core::DATASET_TEXT.PLOT_TITLE(1).str(), "Caf\xE9 20\xB0");
    EXPECT_EQ(core::DATASET_TEXT.X_CAPTION(1).str(), "Size (\xB5m)");
}

}  // namespace
}  // namespace dialogs

namespace dialogs {
namespace {

// One OK, one message: a value refused at a change of tab and a text
// refused on the page since are named together, each once, with what its
// field takes, when OK is pressed; the dialog stays open on the page.
TEST(ValueRangesInTheProgram, OkRefusesWithOneMessageNamingEveryRefusedField) {
    namespace cp = conditioning_page;
    // Typing -1 and switching to tab 2 of tab control 1335 refuses the value at once with a single
    // "Value refused" message. On the new page "1.5.2" is no number. OK then adds one "Values
    // refused" message that repeats the first refusal and the new one on separate lines, the
    // cutoff ratio line adding its range, and focus goes to the intervals field.
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    program.clearMessages();
    std::vector<Message> atTab, atOk;
    program.dialogs().runs.push_back(
        {157,
         {DialogAction::type(cp::kMaxIntervalsPerDecade, "-1"), DialogAction::selectTab(1335, 2),
          DialogAction::look([&](platform::DialogRecord&) { atTab = program.messages(); }),
          DialogAction::type(cp::kCutoffRatio, "1.5.2"), DialogAction::press(1),
          DialogAction::look([&](platform::DialogRecord& d) {
              atOk = program.messages();
              EXPECT_EQ(d.focus().control, cp::kMaxIntervalsPerDecade);
          }),
          DialogAction::cancel()}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Data conditioning parameters..."));
    const std::string intervals =
        "Data set 1, Max number of intervals per decade: \"-1\" is refused: it must be from 1 to 99999999.";
    EXPECT_EQ(atTab, (std::vector<Message>{{"Value refused", intervals}}));
    EXPECT_EQ(
        atOk,
        (std::vector<Message>{
            {"Value refused", intervals},
            {"Values refused",
             intervals + "\nData set 1, Cutoff ratio (Ymax/Y): \"1.5.2\" is not a number: it must be 0 or more."}}));
}

}  // namespace
}  // namespace dialogs
