// The data-conditioning dialog driven as a user would, through scripted
// dialogs.
#include "dialogs/data_conditioning.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/state.h"
#include "dialog_fixture.h"
#include "dialogs/tabbed_frame.h"

namespace dialogs {
namespace {

using platform::DialogAction;
using namespace conditioning_page;
// Dialog 157 and its tab control 1335, whose tab k shows data set k.
constexpr int kDialog = 157, kTabs = 1335;

class DataConditioningTest : public testing::DialogFixture {
protected:
    // A reference to the global block, so the test sets and checks the live values the dialog
    // works on.
    core::CONDITIONING_t& c = core::CONDITIONING;
};

// What the user does, and what the state holds afterwards.
struct Scenario {
    const char* name;
    std::vector<DialogAction> actions;
    // The result app::carryOut must return: true only when the dialog is closed with OK.
    bool accepted;
    std::function<void()> check;
};

TEST_F(DataConditioningTest, TabChangesStoreTheShownSetAndOkAlsoTheLastOne) {
    // A snapshot taken once; resetInitialState before each scenario brings back the same initial
    // values, so it stays comparable.
    const core::CONDITIONING_t before = core::CONDITIONING;
    auto maxInts = [](std::vector<core::Int> expected) {
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(core::CONDITIONING.MAX_INT_PER_DECADE(k), expected[k - 1]) << k;
    };
    const std::vector<Scenario> scenarios = {
        {"cancel right after opening",
         {DialogAction::cancel()},
         false,
         [&] {
             // Cancel before any change keeps every set at its initial 30 intervals per decade.
             maxInts({30, 30, 30, 30});
             EXPECT_EQ(core::CONDITIONING.MIN_FREQ_VALUE(1), before.MIN_FREQ_VALUE(1));
         }},
        {"edit set 1, tab 2 (stores set 1), edit, cancel (gives back everything)",
         {DialogAction::type(kMaxIntervalsPerDecade, "11"), DialogAction::check(kZerosAsRealData),
          DialogAction::selectTab(kTabs, 2), DialogAction::look([](platform::DialogRecord&) {
              // A tab change stores the page it leaves at once: set 1 already holds 11, and
              // checking "zeros as real data" has stored a zeros flag of 0.
              EXPECT_EQ(core::CONDITIONING.MAX_INT_PER_DECADE(1), 11);
              EXPECT_EQ(core::CONDITIONING.ZEROS_FLAG(1), 0);
          }),
          DialogAction::type(kMaxIntervalsPerDecade, "22"), DialogAction::cancel()},
         false,
         [&] {
             // Cancel gives back even what the tab change stored; the flags of sets 1 and 2 are
             // back at 1.
             maxInts({30, 30, 30, 30});
             EXPECT_EQ(core::CONDITIONING.ZEROS_FLAG(1), 1);
             EXPECT_EQ(core::CONDITIONING.ZEROS_FLAG(2), 1);
         }},
        {"edit set 2, tab 3, edit, OK",
         {DialogAction::selectTab(kTabs, 2), DialogAction::type(kMaxIntervalsPerDecade, "22"),
          DialogAction::selectTab(kTabs, 3), DialogAction::type(kMaxIntervalsPerDecade, "33"),
          DialogAction::select(kMergeRatio, 5), DialogAction::press(1)},
         true,
         [&] {
             // OK stores the shown page as well: set 2 from the tab change, set 3 from OK, and
             // merge item 5 stores ratio 5 on set 3 only.
             maxInts({30, 22, 33, 30});
             EXPECT_EQ(core::CONDITIONING.MIN_MERGE_RATIO(3), 5);
             EXPECT_EQ(core::CONDITIONING.MIN_MERGE_RATIO(2), 1);
         }},
        {"back to a tab shows what was stored",
         {DialogAction::type(kCutoffRatio, "500"), DialogAction::selectTab(kTabs, 4), DialogAction::selectTab(kTabs, 1),
          DialogAction::look(
              [](platform::DialogRecord& d) { EXPECT_EQ(text(pageIn(d, kTabs), kCutoffRatio), "500."); }),
          DialogAction::press(1)},
         true,
         [&] { EXPECT_EQ(core::CONDITIONING.MAXMIN_FREQ_RATIO(1), 500.0f); }},
        {"an emptied edit reads 0 (a cutoff ratio of 0 is no limit)",
         {DialogAction::type(kCutoffRatio, ""), DialogAction::press(1)},
         true,
         [&] { EXPECT_EQ(core::CONDITIONING.MAXMIN_FREQ_RATIO(1), 0.0f); }},
        {"whole texts",
         {DialogAction::type(kCutoffValue, "1000000000000"), DialogAction::type(kCutoffRatio, "2.50000E-05"),
          DialogAction::press(1)},
         true,
         [&] {
             EXPECT_EQ(core::CONDITIONING.MIN_FREQ_VALUE(1), 1e12f);
             EXPECT_EQ(core::CONDITIONING.MAXMIN_FREQ_RATIO(1), 2.5e-5f);
         }},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        core::resetInitialState();
        // OK writes the settings file at this path; removing it first lets existence show whether
        // this scenario wrote it.
        core::APP_STATE.SETTINGS_PATH = settingsFile.string();
        // Set 3 as the current set, so the switch to set 1 that OK makes can be seen.
        core::DATASET_INFO.CURRENT_SET = 3;
        std::filesystem::remove(settingsFile);
        userDoes(kDialog, s.actions);
        EXPECT_EQ(app::carryOut(dialogs::DISPLAY_DATA_CONDITIONING_DIALOG()), s.accepted);
        s.check();
        // OK: the main window shows set 1 and the settings file is written;
        // Cancel changes neither.
        EXPECT_EQ(core::DATASET_INFO.CURRENT_SET, s.accepted ? 1 : 3);
        EXPECT_EQ(std::filesystem::exists(settingsFile), s.accepted);
    }
    EXPECT_TRUE(messages.empty());
}

// Shown texts are formatted: 1.5 shows as "2.", 3.0e10 in E form, 1e-30 as "1.0000E-30"; yet OK on
// pages left untouched stores the original bits, not a re-reading of those texts.
TEST_F(DataConditioningTest, PageShowsEachValueAndAnUntouchedPageStoresItBackToTheBit) {
    c.MAX_INT_PER_DECADE(2) = 45;
    c.MIN_FREQ_VALUE(2) = 1.23456789e-7f;
    c.MAXMIN_FREQ_RATIO(2) = 1.5f;
    c.MIN_FREQ_VALUE(1) = 1e-30f;
    c.MAXMIN_FREQ_RATIO(1) = 300.0f;
    c.MAXMIN_FREQ_RATIO(3) = 3.0e10f;  // more than F11.0 holds
    const core::CONDITIONING_t before = core::CONDITIONING;
    std::vector<std::vector<std::string>> shown;
    auto look = DialogAction::look([&](platform::DialogRecord& d) {
        platform::DialogRecord& p = pageIn(d, kTabs);
        shown.push_back(
            {text(p, kMaxIntervalsPerDecade), text(p, kMergeRatio), text(p, kCutoffValue), text(p, kCutoffRatio)});
    });
    userDoes(kDialog, {look, DialogAction::selectTab(kTabs, 2), look, DialogAction::selectTab(kTabs, 3), look,
                       DialogAction::selectTab(kTabs, 2), DialogAction::press(1)});
    ASSERT_TRUE(app::carryOut(dialogs::DISPLAY_DATA_CONDITIONING_DIALOG()));
    const std::vector<std::vector<std::string>> expected = {
        {"30", "Specify max ints/decade", "1.0000E-30", "300."},
        {"45", "Specify max ints/decade", "1.2346E-07", "2."},
        {"30", "Specify max ints/decade", "0.000", "3.0000E+10"},
    };
    EXPECT_EQ(shown, expected);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(c.MAX_INT_PER_DECADE(k), before.MAX_INT_PER_DECADE(k)) << k;
        // Compared as bits, so a value read back from its rounded text, such as 2 for 1.5, would
        // fail even where a float comparison might not.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(c.MIN_FREQ_VALUE(k)),
                  std::bit_cast<std::uint32_t>(before.MIN_FREQ_VALUE(k)))
            << k;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(c.MAXMIN_FREQ_RATIO(k)),
                  std::bit_cast<std::uint32_t>(before.MAXMIN_FREQ_RATIO(k)))
            << k;
    }
    // The page set after closing is that of the last tab shown.
    EXPECT_EQ(core::DATASET_INFO.PAGE_SET, 2);
}

TEST_F(DataConditioningTest, MergeRatioAndTheTwoSwitchesMapBothWays) {
    struct Case {
        // For the zeros flag only 1 leaves the box unchecked; 0, 5 and -1 check it and store 0.
        // For the auto switch only 1 checks it; 0, 7 and 2 leave it unchecked and store 0.
        core::Int ratio, zeros, autoTruncate;
        const char* item;
        bool zerosChecked, autoChecked;
        core::Int ratioBack, zerosBack, autoBack;
    } const cases[] = {
        {1, 1, 1, "Specify max ints/decade", false, true, 1, 1, 1},
        {7, 0, 0, "7:1", true, false, 7, 0, 0},
        {20, 5, 7, "20:1", true, false, 20, 0, 0},
        {25, -1, 2, "", true, false, 25, 0, 0},  // outside the list: no item, stays
    };
    for (const Case& t : cases) {
        c.MIN_MERGE_RATIO(2) = t.ratio;
        c.ZEROS_FLAG(2) = t.zeros;
        c.AUTO_CONDITIONING(2) = t.autoTruncate;
        userDoes(kDialog, {DialogAction::selectTab(kTabs, 2), DialogAction::look([&](platform::DialogRecord& d) {
                               platform::DialogRecord& p = pageIn(d, kTabs);
                               EXPECT_EQ(text(p, kMergeRatio), t.item);
                               EXPECT_EQ(isChecked(p, kZerosAsRealData), t.zerosChecked);
                               EXPECT_EQ(isChecked(p, kAutoTruncate), t.autoChecked);
                           }),
                           DialogAction::press(1)});
        // OK on the untouched page stores the mapped-back values, so the odd flags come back as 0
        // while a ratio of 25, with no item in the list, stays 25.
        ASSERT_TRUE(app::carryOut(dialogs::DISPLAY_DATA_CONDITIONING_DIALOG()));
        EXPECT_EQ(c.MIN_MERGE_RATIO(2), t.ratioBack) << t.ratio;
        EXPECT_EQ(c.ZEROS_FLAG(2), t.zerosBack) << t.zeros;
        EXPECT_EQ(c.AUTO_CONDITIONING(2), t.autoBack) << t.autoTruncate;
    }
    // Choosing an item stores its ratio; the list always has its 20 items.
    userDoes(kDialog, {DialogAction::select(kMergeRatio, 20), DialogAction::look([](platform::DialogRecord& d) {
                           int n = 0;
                           platform::DLGGETINT(pageIn(d, kTabs), kMergeRatio, n, platform::DLG_NUMITEMS);
                           EXPECT_EQ(n, 20);
                       }),
                       DialogAction::press(1)});
    ASSERT_TRUE(app::carryOut(dialogs::DISPLAY_DATA_CONDITIONING_DIALOG()));
    EXPECT_EQ(c.MIN_MERGE_RATIO(1), 20);
}

// A text that is not a number is refused wherever the page is stored (OK,
// a change of tab): one message names the fields in their order, the dialog stays on
// the page and at the first refused field, and nothing of the page is
// stored until every value passes; the other values stay as typed.
TEST_F(DataConditioningTest, ARefusedValueKeepsTheDialogOnItsPageAndStoresNothingOfIt) {
    const core::CONDITIONING_t before = c;
    // Runs after each refusal: set 2 has nothing stored, the dialog is still on tab 2 with focus
    // on the interval field, the first field in the message though typed last, and every text as
    // typed.
    const auto nothingStored = DialogAction::look([&](platform::DialogRecord& d) {
        platform::DialogRecord& page = pageIn(d, kTabs);
        EXPECT_EQ(c.MAX_INT_PER_DECADE(2), before.MAX_INT_PER_DECADE(2));
        EXPECT_EQ(c.MIN_FREQ_VALUE(2), before.MIN_FREQ_VALUE(2));
        EXPECT_EQ(c.AUTO_CONDITIONING(2), before.AUTO_CONDITIONING(2));
        EXPECT_EQ(selectedItem(d, kTabs), 2);
        EXPECT_EQ(core::DATASET_INFO.PAGE_SET, 2);
        EXPECT_EQ(d.focus().record, &page);
        EXPECT_EQ(d.focus().control, kMaxIntervalsPerDecade);
        EXPECT_EQ(text(page, kMaxIntervalsPerDecade), "1.5");
        EXPECT_EQ(text(page, kCutoffValue), "5");
        EXPECT_EQ(text(page, kCutoffRatio), "many");
        EXPECT_TRUE(isChecked(page, kAutoTruncate));
    });
    // Refused twice, once by OK and once by the change to tab 3; after the two fields are fixed,
    // OK stores the whole page, the 5 and the check box included.
    userDoes(kDialog,
             {DialogAction::selectTab(kTabs, 2), DialogAction::type(kCutoffRatio, "many"),
              DialogAction::type(kCutoffValue, "5"), DialogAction::type(kMaxIntervalsPerDecade, "1.5"),
              DialogAction::check(kAutoTruncate), DialogAction::press(1), nothingStored,
              DialogAction::selectTab(kTabs, 3), nothingStored, DialogAction::type(kMaxIntervalsPerDecade, "15"),
              DialogAction::type(kCutoffRatio, "250"), DialogAction::press(1)});
    ASSERT_TRUE(app::carryOut(dialogs::DISPLAY_DATA_CONDITIONING_DIALOG()));
    EXPECT_EQ(c.MAX_INT_PER_DECADE(2), 15);
    EXPECT_EQ(c.MAXMIN_FREQ_RATIO(2), 250.0f);
    EXPECT_EQ(c.MIN_FREQ_VALUE(2), 5.0f);
    EXPECT_EQ(c.AUTO_CONDITIONING(2), 1);
    const std::pair<std::string, std::string> both{
        "Values refused",
        "Data set 2, Max number of intervals per decade: \"1.5\" is not a whole number.\n"
        "Data set 2, Cutoff ratio (Ymax/Y): \"many\" is not a number: it must be 0 or more."};
    // The same message twice: the fields in page order, whatever the typing order.
    EXPECT_EQ(messages, (std::vector<std::pair<std::string, std::string>>{both, both}));
}

TEST_F(DataConditioningTest, OkRefreshesThePlotOnlyWithAutomaticRefitOn) {
    // Counts the plot passes in passes, reset before each case.
    countPlotPasses();
    struct Case {
        core::Int autoRefit;
        DialogAction close;
        int passes;
    } const cases[] = {{1, DialogAction::press(1), 1},
                       {0, DialogAction::press(1), 0},
                       {1, DialogAction::cancel(), 0},
                       {1, DialogAction::press(2), 0}};
    for (const Case& t : cases) {
        passes = 0;
        core::APP_STATE.AUTO_REFIT = t.autoRefit;
        userDoes(kDialog, {DialogAction::type(kMaxIntervalsPerDecade, "12"), t.close});
        app::carryOut(dialogs::DISPLAY_DATA_CONDITIONING_DIALOG());
        EXPECT_EQ(passes, t.passes) << t.autoRefit << " " << t.close.control;
    }
}

// A runner that closes every dialog with a fixed result.
class FixedResultRunner : public platform::DialogRunner {
public:
    explicit FixedResultRunner(int r) : result(r) {}
    // Opens the dialog, runs its initialisation and types 77 into the interval field, then returns
    // the fixed result whatever was typed.
    int runModal(platform::DialogRecord& dlg) override {
        dlg.setOpen(true);
        dlg.runInitCallback();
        platform::applyDialogAction(dlg, platform::DialogAction::type(kMaxIntervalsPerDecade, "77"));
        dlg.setOpen(false);
        return result;
    }
    int result;
};

TEST_F(DataConditioningTest, OnlyAResultOfOneIsOkAndAMissingLayoutNeverRuns) {
    core::DATASET_INFO.CURRENT_SET = 3;
    // None of these results counts as OK, so the typed 77 is never stored, the current set stays 3
    // and no settings file is written.
    for (int result : {3, -1, platform::DLG_FAILED, 2}) {
        platform::setDialogRunner(std::make_shared<FixedResultRunner>(result));
        EXPECT_FALSE(app::carryOut(dialogs::DISPLAY_DATA_CONDITIONING_DIALOG())) << result;
    }
    EXPECT_EQ(c.MAX_INT_PER_DECADE(1), 30);
    EXPECT_EQ(core::DATASET_INFO.CURRENT_SET, 3);
    EXPECT_FALSE(std::filesystem::exists(settingsFile));

    // Back to the scripted runner, but with a resource folder holding no dialog layouts.
    platform::installScriptedDialogs(script);
    platform::setDialogResourceFolder(folder.string() + "/");  // no layouts there
    userDoes(kDialog, {DialogAction::press(1)});
    // The dialog is never opened, nothing is written, and one "Dialog not found" message is the
    // only trace.
    EXPECT_FALSE(app::carryOut(dialogs::DISPLAY_DATA_CONDITIONING_DIALOG()));
    EXPECT_TRUE(script->opened.empty());
    EXPECT_FALSE(std::filesystem::exists(settingsFile));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, "Dialog not found");
}

}  // namespace
}  // namespace dialogs
