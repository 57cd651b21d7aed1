// The fitting-parameters dialogs driven as a user would, through scripted
// dialogs.
#include "dialogs/fit_parameters_dialog.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/state.h"
#include "dialog_fixture.h"
#include "dialogs/fit_parameters_page.h"
#include "dialogs/tabbed_frame.h"
#include "support/scoped_locale.h"

namespace dialogs {
namespace {

using platform::DialogAction;
using platform::DialogRecord;
using namespace fit_page;
// The scripted actions are queued under kDialog, and kTabs is the tab control whose selected tab
// picks the data set on the page: the tests treat tab k as set k, with tab 5 as the composite.
constexpr int kDialog = 144, kTabs = 1184;

// Reinterprets the float's bits, so the comparisons below check a stored value to the last bit;
// 0.0f and -0.0f then differ, and a failure prints the raw pattern.
std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

bool enabled(DialogRecord& dlg, int id) {
    // Starts false, so a control whose query fails counts as disabled; the EXPECT names the id and
    // the test carries on.
    textio::logical v = textio::kFalse;
    EXPECT_TRUE(platform::DLGGETLOG(dlg, id, v, platform::DLG_ENABLE)) << id;
    return textio::isTrue(v);
}

// The 78 controls of the six mode blocks.
std::vector<int> modeControls() {
    // Six modes, each with one function list plus three parameters of value, freeze, min and max:
    // 6 × (1 + 3 × 4) = 78 ids, in mode order with the function list first.
    std::vector<int> ids;
    for (int m = 0; m < 6; ++m) {
        ids.push_back(kFunction[m]);
        for (int p = 0; p < 3; ++p)
            for (int id : {kValue[m][p], kFreeze[m][p], kMin[m][p], kMax[m][p]}) ids.push_back(id);
    }
    return ids;
}

// How many of the mode controls are enabled.
int enabledModeControls(DialogRecord& page) {
    // The tests expect either 0 or all 78 here, so any count in between fails them.
    int n = 0;
    for (int id : modeControls()) n += enabled(page, id) ? 1 : 0;
    return n;
}

// Fixture for the tabbed dialog; fs and fr are references to the global fit state, so what a test
// writes before run is what the dialog reads, and what the dialog stores is checked afterwards
// through the same names.
class FitParametersTest : public testing::DialogFixture {
protected:
    core::FIT_SETTINGS_t& fs = core::FIT_SETTINGS;
    core::FIT_RESULTS_t& fr = core::FIT_RESULTS;

    // Queues the scripted actions for kDialog, then opens the tabbed dialog through app::carryOut;
    // the tests below expect true only when an OK is accepted, and false after Cancel, press(2) or
    // a refused OK.
    bool run(std::vector<DialogAction> actions) {
        userDoes(kDialog, std::move(actions));
        return app::carryOut(dialogs::FIT_PARAMETERS_DIALOG2());
    }
    // A look at the page shown in the open dialog.
    static DialogAction onPage(std::function<void(DialogRecord&)> f) {
        // f receives the page inside the tab control, found with pageIn, not the outer dialog; f
        // is captured by value, so it lives as long as the action.
        return DialogAction::look([f](DialogRecord& d) { f(pageIn(d, kTabs)); });
    }
    void setFunctions(int k, std::vector<core::Int> codes) {
        // codes lists modes 1 to 6 in order and must hold six entries; FIT_FUNCTION takes the mode
        // first and the set second, both counted from 1.
        for (int m = 1; m <= 6; ++m) fs.FIT_FUNCTION(m, k) = codes[m - 1];
    }
};

// Every code on every mode: the item it shows, and untouched it comes back
// unchanged, codes the list does not offer included.
TEST_F(FitParametersTest, EachModeShowsTheItemOfItsCodeAndKeepsCodesItsListLacks) {
    struct Case {
        core::Int code;
        std::vector<std::string> shown;  // modes 1..6; "" no item
    } const cases[] = {
        {0, {"", "None", "None", "None", "None", "None"}},
        {1, {"", "", "", "", "", ""}},
        {2, {"Lognormal", "Lognormal", "Lognormal", "Lognormal", "Lognormal", "Lognormal"}},
        {3, {"Rosin-Rammler", "Rosin-Rammler", "Rosin-Rammler", "Rosin-Rammler", "Rosin-Rammler", "Rosin-Rammler"}},
        {999, {"Full Auto", "Full Auto", "Full Auto", "", "", ""}},
        {1002, {"", "Auto Lognormal", "Auto Lognormal", "Auto Lognormal", "Auto Lognormal", "Auto Lognormal"}},
        {1003, {"", "", "Auto Rosin-Rammler", "Auto Rosin-Rammler", "Auto Rosin-Rammler", "Auto Rosin-Rammler"}},
        {-4, {"", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // All six modes of set 2 get the same code, so one case shows how each mode's list treats
        // it: 999, for one, is on the lists of modes 1 to 3 only.
        setFunctions(2, std::vector<core::Int>(6, c.code));
        std::vector<std::string> shown;
        // Another mode's change stores the page at once; the others stay.
        ASSERT_TRUE(run({DialogAction::selectTab(kTabs, 2), onPage([&](DialogRecord& p) {
                             // Reads each mode's shown function while set 2's page is open, before
                             // the select that follows changes mode 6.
                             for (int m = 0; m < 6; ++m) shown.push_back(text(p, kFunction[m]));
                         }),
                         DialogAction::select(kFunction[5], 4), DialogAction::press(1)}));
        EXPECT_EQ(shown, c.shown);
        for (int m = 1; m <= 5; ++m) EXPECT_EQ(fs.FIT_FUNCTION(m, 2), c.code) << m;
        // Item 4 of mode 6's list (None, Auto Lognormal, Auto Rosin-Rammler, Lognormal,
        // Rosin-Rammler) is Lognormal, code 2; modes 1 to 5 were written back with the page and
        // must still hold the code, even -4 or 1, which they showed as no item.
        EXPECT_EQ(fs.FIT_FUNCTION(6, 2), 2);
    }
}

TEST_F(FitParametersTest, ChoosingAnItemStoresItsCodeAtOnce) {
    // Item texts of the four lists; modes 4 to 6 share the last one.
    const std::vector<std::vector<std::string>> texts = {
        {"Full Auto", "Lognormal", "Rosin-Rammler"},
        {"None", "Full Auto", "Auto Lognormal", "Lognormal", "Rosin-Rammler"},
        {"None", "Full Auto", "Auto Lognormal", "Auto Rosin-Rammler", "Lognormal", "Rosin-Rammler"},
        {"None", "Auto Lognormal", "Auto Rosin-Rammler", "Lognormal", "Rosin-Rammler"},
    };
    // The code stored for each item of the matching list, in item order.
    const std::vector<std::vector<core::Int>> codes = {
        {999, 2, 3}, {0, 999, 1002, 2, 3}, {0, 999, 1002, 1003, 2, 3}, {0, 1002, 1003, 2, 3}};
    std::vector<DialogAction> actions;
    for (int m = 1; m <= 6; ++m) {
        // Mode to list: min(m, 4) − 1 gives 0, 1 and 2 for modes 1 to 3, and 3 for modes 4, 5 and
        // 6.
        const std::size_t list = static_cast<std::size_t>(std::min(m, 4) - 1);
        // texts is captured by reference, which holds because the actions run inside run below
        // while texts still exists; an ASSERT failure leaves only this lambda and skips the item
        // loop.
        actions.push_back(onPage([&, m, list](DialogRecord& p) {
            int n = 0;
            // DLG_NUMITEMS gives the item count of the list; n stays 0 if nothing is read, which
            // the ASSERT then rejects.
            platform::DLGGETINT(p, kFunction[m - 1], n, platform::DLG_NUMITEMS);
            ASSERT_EQ(n, static_cast<int>(texts[list].size())) << m;
            for (int i = 1; i <= n; ++i) {
                std::string item;
                // Items are read by index from 1, with the text returned in item.
                platform::DLGGETCHAR(p, kFunction[m - 1], item, i);
                EXPECT_EQ(item, texts[list][static_cast<std::size_t>(i - 1)]) << m << " " << i;
            }
        }));
        for (std::size_t i = 0; i < codes[list].size(); ++i) {
            actions.push_back(DialogAction::select(kFunction[m - 1], static_cast<int>(i) + 1));
            // Checks set 1 right after each select and before any OK, showing the code is stored
            // at the change itself; want is copied for each step.
            actions.push_back(DialogAction::look([this, m, want = codes[list][i]](DialogRecord&) {
                EXPECT_EQ(fs.FIT_FUNCTION(m, 1), want) << "mode " << m;
            }));
        }
    }
    actions.push_back(DialogAction::cancel());
    // Taken after the script is built and before the dialog runs, so the comparison below covers
    // every code the selects stored.
    const auto before = fs.FIT_FUNCTION;
    EXPECT_FALSE(run(actions));
    // Cancelled: the functions as they were.
    EXPECT_EQ(fs.FIT_FUNCTION, before);
}

TEST_F(FitParametersTest, TheTargetIsUsableWhileAModeIsAutomaticOrHeldBack) {
    struct Case {
        std::vector<core::Int> functions;
        std::vector<std::string> shown;
        // Whether kTarget is expected enabled; in these cases it is true exactly where some mode
        // holds 999, 1002 or 1003.
        bool target;
    } const cases[] = {
        {{2, 1002, 1002, 0, 0, 0}, {"Lognormal", "Auto Lognormal", "Auto Lognormal", "None", "None", "None"}, true},
        {{2, 3, 0, 0, 0, 0}, {"Lognormal", "Rosin-Rammler", "None", "None", "None", "None"}, false},
        {{999, 0, 0, 0, 0, 0}, {"Full Auto", "None", "None", "None", "None", "None"}, true},
        {{2, 2, 2, 2, 2, 1003},
         {"Lognormal", "Lognormal", "Lognormal", "Lognormal", "Lognormal", "Auto Rosin-Rammler"},
         true},
    };
    for (const Case& c : cases) {
        // Set 1, since the dialog opens on that set.
        setFunctions(1, c.functions);
        ASSERT_TRUE(run({onPage([&](DialogRecord& p) {
                             for (int m = 0; m < 6; ++m) EXPECT_EQ(text(p, kFunction[m]), c.shown[m]) << m;
                             EXPECT_EQ(enabled(p, kTarget), c.target);
                         }),
                         DialogAction::press(1)}));
    }
    // The target follows a change of function at once.
    setFunctions(1, {2, 2, 1002, 0, 0, 0});
    // Item 1 of mode 3's list is None (code 0), which leaves no automatic mode and disables the
    // target; item 3 of mode 4's list is Auto Rosin-Rammler (1003), which enables it again.
    ASSERT_TRUE(
        run({DialogAction::select(kFunction[2], 1), onPage([](DialogRecord& p) { EXPECT_FALSE(enabled(p, kTarget)); }),
             DialogAction::select(kFunction[3], 3), onPage([](DialogRecord& p) { EXPECT_TRUE(enabled(p, kTarget)); }),
             DialogAction::press(1)}));
    EXPECT_EQ(fs.FIT_FUNCTION(3, 1), 0);
    EXPECT_EQ(fs.FIT_FUNCTION(4, 1), 1003);
}

// Values, freeze flags and bounds: shown in four digits, stored back to the
// bit when untouched, typed ones stored into both start and shown values.
TEST_F(FitParametersTest, ValuesFreezeFlagsAndBoundsRoundTrip) {
    for (int k = 1; k <= 5; ++k)
        for (int m = 1; m <= 6; ++m)
            for (int p = 1; p <= 6; ++p) {
                // Every slot gets its own value, 1.23456 × (p + 10m + 100k); for example p 1, m 6,
                // k 3 gives 1.23456 × 361, so a value stored in the wrong slot is caught.
                fr.FIT_PARAMS(p, m, k) = 1.23456f * static_cast<float>(p + 10 * m + 100 * k);
                // Start values differ from every shown value, so where a start value ends equal to
                // the shown one, the dialog wrote it.
                fs.PARAM(p, m, k) = -static_cast<float>(p);
                // 7 where p + m + k is a multiple of 3, for example p 3, m 1, k 2; 7 shows as
                // checked and is stored back as 1.
                fs.FREEZE(p, m, k) = (p + m + k) % 3 == 0 ? 7 : 0;
            }
    // Overrides parameter 2 of mode 1 on set 2, so its shown text is exactly 1.235, four
    // significant digits.
    fr.FIT_PARAMS(2, 1, 2) = 1.23456f;
    // 1.0001 shows as 1.000, yet must keep its own bits because the user leaves it untouched.
    fs.PARAM_MIN(3, 2, 2) = 1.0001f;
    // A small negative upper bound shows in exponent form, -2.5000E-07.
    fs.PARAM_MAX(1, 6, 2) = -2.5e-7f;

    // What the state must hold afterwards: sets 1 to 3 were shown, so their
    // parameters 1 to 3 take the values shown as start values and their
    // freeze flags read back as 0 or 1; slots 4 to 6 and sets 4 and 5 stay.
    core::FIT_SETTINGS_t want = fs;
    // Copies of both stores taken before the run; the loop and the user's changes below turn them
    // into what the run must leave.
    core::FIT_RESULTS_t wantResults = fr;
    for (int k = 1; k <= 3; ++k)
        for (int m = 1; m <= 6; ++m)
            for (int p = 1; p <= 3; ++p) {
                want.PARAM(p, m, k) = fr.FIT_PARAMS(p, m, k);
                // 7 reads back as 1, and 0 stays 0.
                want.FREEZE(p, m, k) = fs.FREEZE(p, m, k) != 0 ? 1 : 0;
            }
    // The user's changes on set 2.
    want.FREEZE(3, 1, 2) = 0;
    // kFreeze[0][1] is parameter 2 of mode 1; its flag was 0, since 2 + 1 + 2 is not a multiple of
    // 3.
    want.FREEZE(2, 1, 2) = 1;
    // A typed value goes into both the start value and the shown value.
    want.PARAM(3, 4, 2) = wantResults.FIT_PARAMS(3, 4, 2) = 2.5f;
    want.PARAM_MIN(1, 4, 2) = 1e-3f;

    std::vector<std::string> shown;
    // Tabs 1, 2, 3 and 2 again are shown, which is why sets 1 to 3 are stored and sets 4 and 5
    // stay; the first OK is refused for the text many in mode 5's second max, and the second OK
    // closes.
    ASSERT_TRUE(run({DialogAction::selectTab(kTabs, 2), onPage([&](DialogRecord& p) {
                         // In order: mode 1 parameter 2 value, mode 2 parameter 3 min, mode 6
                         // parameter 1 max, then mode 1 parameter 1 min and max as left untouched.
                         shown = {text(p, kValue[0][1]), text(p, kMin[1][2]), text(p, kMax[5][0]), text(p, kMin[0][0]),
                                  text(p, kMax[0][0])};
                         EXPECT_TRUE(isChecked(p, kFreeze[0][2]));  // 7
                         EXPECT_FALSE(isChecked(p, kFreeze[0][1]));
                     }),
                     DialogAction::selectTab(kTabs, 3), DialogAction::selectTab(kTabs, 2),
                     DialogAction::type(kValue[3][2], "2.5"), DialogAction::type(kMin[3][0], "1e-3"),
                     DialogAction::uncheck(kFreeze[0][2]), DialogAction::check(kFreeze[0][1]),
                     DialogAction::type(kMax[4][1], "many"), DialogAction::press(1),
                     DialogAction::type(kMax[4][1], "1.0000E+30"), DialogAction::press(1)}));
    EXPECT_EQ(shown, (std::vector<std::string>{"1.235", "1.000", "-2.5000E-07", "1.0000E-30", "1.0000E+30"}));
    // Every slot of all five sets, parameters 4 to 6 included, is compared by bits, so an
    // untouched value re-read from its four-digit text would fail; PARAM_MAX of mode 5 parameter 2
    // must keep its bits after 1.0000E+30 is typed over it.
    for (int k = 1; k <= 5; ++k)
        for (int m = 1; m <= 6; ++m)
            for (int p = 1; p <= 6; ++p) {
                SCOPED_TRACE(std::to_string(p) + " " + std::to_string(m) + " " + std::to_string(k));
                EXPECT_EQ(bits(fr.FIT_PARAMS(p, m, k)), bits(wantResults.FIT_PARAMS(p, m, k)));
                EXPECT_EQ(bits(fs.PARAM(p, m, k)), bits(want.PARAM(p, m, k)));
                EXPECT_EQ(bits(fs.PARAM_MIN(p, m, k)), bits(want.PARAM_MIN(p, m, k)));
                EXPECT_EQ(bits(fs.PARAM_MAX(p, m, k)), bits(want.PARAM_MAX(p, m, k)));
                EXPECT_EQ(fs.FREEZE(p, m, k), want.FREEZE(p, m, k));
            }
    // MAX_MODES is compared whole, so the run must leave it as it was.
    EXPECT_TRUE(fs.MAX_MODES == want.MAX_MODES);
    // Text that is not a number is refused, naming the field: the first OK
    // stores nothing, the second stores the page with the field corrected.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].second, "Data set 2, Mode 5 Mean, Max Value: \"many\" is not a number.");
}

// What a mode's function cannot take, bounds that cross and bounds that
// shut out the start value are refused with a message, at the change of tab
// and at OK alike: the page stays, showing what the user typed, and stores
// nothing. "None" checks nothing.
TEST_F(FitParametersTest, ImpossibleValuesAndBoundsAreRefused) {
    enum Which { Value, Min, Max };
    struct Case {
        int m, p;
        Which which;
        const char* typed;
        bool refused;
    } const cases[] = {
        {1, 3, Value, "1", true},    {1, 3, Value, "1.01", false},  // lognormal spread
        {1, 2, Value, "0", true},    {1, 1, Value, "-1", true},     // lognormal mean, any total
        {1, 1, Value, "0", false},   {2, 3, Value, "0.5", false},  {2, 3, Value, "0", true},  // Rosin-Rammler shape
        {2, 2, Value, "-1", true},                                                            // and scale
        {3, 3, Value, "0", true},    {3, 2, Value, "-3", false},                              // normal
        {4, 3, Value, "0.9", true},  {5, 3, Value, "1", true},  // Full Auto, Auto Lognormal
        {6, 3, Value, "-5", false},                             // None
        {1, 1, Min, "20", true},     {1, 1, Min, "5", false},   // the start is 10
        {1, 1, Max, "5", true},      {1, 1, Max, "1e30", false},   {1, 3, Min, "3", true},
        {1, 2, Max, "4", false},   // bounds of the spread 2, the mean 1.5
        {1, 2, Value, "4", true},  // above the upper bound 3
        {1, 2, Min, "1e-30", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.m) + " " + std::to_string(c.p) + " " + c.typed);
        // Each case starts from the initial state, since an accepted case stores its value and a
        // later case must not see it; SETTINGS_PATH is set again after the reset, so an accepted
        // OK saves to the fixture's file.
        core::resetInitialState();
        core::APP_STATE.SETTINGS_PATH = settingsFile.string();
        messages.clear();
        // Set 1's modes get 2, 3, 1, 999, 1002 and 0, so cases with m 6 land on None.
        setFunctions(1, {2, 3, 1, 999, 1002, 0});
        for (int m = 1; m <= 6; ++m) {
            // Shown values 10, 1.5 and 2 for parameters 1 to 3 of every mode; with the upper bound
            // 3 on mode 1's parameter 2, {1, 2, Value, 4} breaks that bound while {1, 2, Max, 4}
            // still admits 1.5.
            fr.FIT_PARAMS(1, m, 1) = 10.0f;
            fr.FIT_PARAMS(2, m, 1) = 1.5f;
            fr.FIT_PARAMS(3, m, 1) = 2.0f;
        }
        fs.PARAM_MAX(2, 1, 1) = 3.0f;
        // Maps the case to its control on set 1's page, and next to the state slot that control
        // writes.
        const int id = c.which == Value ? kValue[c.m - 1][c.p - 1]
                       : c.which == Min ? kMin[c.m - 1][c.p - 1]
                                        : kMax[c.m - 1][c.p - 1];
        // A reference, so the check after the run reads the slot as the dialog left it.
        core::Real& stored = c.which == Value ? fs.PARAM(c.p, c.m, 1)
                             : c.which == Min ? fs.PARAM_MIN(c.p, c.m, 1)
                                              : fs.PARAM_MAX(c.p, c.m, 1);
        const core::Real before = stored;
        // A whole copy, compared only at the case's own slot, to show a refused value reached
        // neither store.
        const core::FIT_RESULTS_t results = fr;
        std::string shownAfter;
        int setShown = 0;
        const bool accepted =
            run({DialogAction::type(id, c.typed), DialogAction::selectTab(kTabs, 2), onPage([&](DialogRecord& p) {
                     shownAfter = text(p, id);
                     setShown = core::DATASET_INFO.PAGE_SET;
                 }),
                 DialogAction::press(1)});
        EXPECT_EQ(accepted, !c.refused);
        if (c.refused) {
            // Refused at the change of tab and at OK; the dialog stayed on
            // set 1 with the text typed.
            EXPECT_EQ(setShown, 1);
            EXPECT_EQ(shownAfter, c.typed);
            EXPECT_EQ(stored, before);
            EXPECT_EQ(fr.FIT_PARAMS(c.p, c.m, 1), results.FIT_PARAMS(c.p, c.m, 1));
            // Two messages, one for the tab change and one for OK, with the same title and text.
            ASSERT_EQ(messages.size(), 2u);
            EXPECT_EQ(messages[0].first, "Value refused");
            EXPECT_EQ(messages[1], messages[0]);
        } else {
            EXPECT_TRUE(messages.empty());
            const test_support::ClassicNumbers point;  // the test's own numbers, in any locale
            // Accepted text is stored as std::stof reads it; for example 1e30 becomes 1e30f.
            EXPECT_EQ(stored, std::stof(c.typed));
        }
    }
}

TEST_F(FitParametersTest, TheTargetIsWrittenAndReadLikeTheOtherValues) {
    struct Case {
        const char* typed;
        float stored;
    } const cases[] = {{"5", 5.0f}, {"5.0", 5.0f}, {"0.05", 0.05f}, {"0.000001", 1e-6f}, {"2E-3", 2e-3f}, {"", 0.0f}};
    for (const Case& c : cases) {
        ASSERT_TRUE(run({DialogAction::type(kTarget, c.typed), DialogAction::press(1)}));
        EXPECT_EQ(core::CONDITIONING.TARGET_CRITERION(1), c.stored) << c.typed;
    }
    // The composite's default survives a visit of its tab, as does 0.02.
    core::CONDITIONING.TARGET_CRITERION(1) = 0.02f;
    std::vector<std::string> shown;
    // The same look is used twice and appends what it sees, first on set 1, then on set 5.
    auto look = onPage([&](DialogRecord& p) { shown.push_back(text(p, kTarget)); });
    ASSERT_TRUE(run(
        {look, DialogAction::selectTab(kTabs, 5), look, DialogAction::selectTab(kTabs, 1), DialogAction::press(1)}));
    // Set 5 shows 1.0000E-06 without any write by the test; returning to tab 1 and pressing OK
    // must leave both values to the bit.
    EXPECT_EQ(shown, (std::vector<std::string>{"2.0000E-02", "1.0000E-06"}));
    EXPECT_EQ(bits(core::CONDITIONING.TARGET_CRITERION(5)), bits(1e-6f));
    EXPECT_EQ(bits(core::CONDITIONING.TARGET_CRITERION(1)), bits(0.02f));
}

// On the composite tab the mode controls follow the composite choice; the
// component tabs stay usable.
TEST_F(FitParametersTest, CompositeModeControlsFollowTheCompositeChoice) {
    const std::vector<int> ids = modeControls();
    // Checks that the 78 ids are distinct and that their count equals kModeControls.
    ASSERT_EQ(std::set<int>(ids.begin(), ids.end()).size(), static_cast<std::size_t>(kModeControls));
    // Two sets, so both composite choice buttons are usable; the next test shows them fixed with
    // fewer.
    core::DATASET_INFO.N_SETS = 2;
    auto expectEnabled = [this](int n, core::Int source) {
        return onPage([this, n, source](DialogRecord& p) {
            EXPECT_EQ(enabledModeControls(p), n);
            EXPECT_EQ(fs.COMPOSITE_MODE_SOURCE, source);
            EXPECT_TRUE(enabled(p, kFromComponents));
            EXPECT_TRUE(enabled(p, kFromComposite));
        });
    };
    // Trace: set 1 shows 78 enabled with source 1; tab 5 with source 1 shows 0; checking
    // kFromComposite stores 0 and enables all 78; item 1 of mode 2 is None, stored as code 0 on
    // set 5; kFromComponents stores 1 and disables them; on tab 1 all stay enabled whatever the
    // source; tab 5 with source 0 shows 78.
    EXPECT_FALSE(run({expectEnabled(78, 1), DialogAction::selectTab(kTabs, 5), expectEnabled(0, 1),
                      DialogAction::check(kFromComposite), expectEnabled(78, 0), DialogAction::select(kFunction[1], 1),
                      expectEnabled(78, 0), DialogAction::check(kFromComponents), expectEnabled(0, 1),
                      DialogAction::selectTab(kTabs, 1), expectEnabled(78, 1), DialogAction::check(kFromComposite),
                      expectEnabled(78, 0), DialogAction::selectTab(kTabs, 5), expectEnabled(78, 0),
                      DialogAction::look([this](DialogRecord&) { EXPECT_EQ(fs.FIT_FUNCTION(2, 5), 0); }),
                      DialogAction::cancel()}));
    // Stored by the clicks and the change of function, and given back by
    // Cancel.
    EXPECT_EQ(fs.COMPOSITE_MODE_SOURCE, 1);
    // Cancel takes back the None stored on set 5, leaving the function given by
    // initialFitFunctions.
    EXPECT_EQ(fs.FIT_FUNCTION(2, 5), core::initialFitFunctions()(2, 5));
}

TEST_F(FitParametersTest, WithOneComponentSetTheCompositeChoiceIsShownButFixed) {
    struct Case {
        core::Int sets, source;
        int checked;
        bool usable;
        core::Int stored;
    } const cases[] = {{1, 1, kFromComponents, false, 1}, {1, 0, kFromComposite, false, 0},
                       {0, 1, kFromComponents, false, 1}, {1, 7, kFromComposite, false, 0},
                       {3, 0, kFromComposite, true, 1},  // the user checks 1155
                       {2, 7, kFromComposite, true, 1}};
    // With fewer than two sets the buttons are disabled and the check has no effect, so OK stores
    // what is shown: source 7 shows kFromComposite and is stored as 0; with two or three sets the
    // user's check of kFromComponents is stored as 1.
    for (const Case& c : cases) {
        core::DATASET_INFO.N_SETS = c.sets;
        fs.COMPOSITE_MODE_SOURCE = c.source;
        ASSERT_TRUE(run({onPage([&](DialogRecord& p) {
                             EXPECT_TRUE(isChecked(p, c.checked));
                             EXPECT_EQ(enabled(p, kFromComponents), c.usable);
                             EXPECT_EQ(enabled(p, kFromComposite), c.usable);
                         }),
                         DialogAction::check(kFromComponents), DialogAction::press(1)}));
        EXPECT_EQ(fs.COMPOSITE_MODE_SOURCE, c.stored) << c.sets << " " << c.source;
    }
}

TEST_F(FitParametersTest, CancelGivesBackWhatAChangeOfFunctionStored) {
    countPlotPasses();
    const core::Int function = fs.FIT_FUNCTION(2, 2);
    // Tab 2, then 42 typed into mode 1's first value; item 2 of mode 2's list is Full Auto (999),
    // and that change stores the page at once, 42 included, in both stores.
    EXPECT_FALSE(run({DialogAction::selectTab(kTabs, 2), DialogAction::type(kValue[0][0], "42"),
                      DialogAction::select(kFunction[1], 2), DialogAction::look([this](DialogRecord&) {
                          EXPECT_EQ(fs.FIT_FUNCTION(2, 2), 999);
                          EXPECT_EQ(fs.PARAM(1, 1, 2), 42.0f);  // stored with the change of function
                          EXPECT_EQ(fr.FIT_PARAMS(1, 1, 2), 42.0f);
                      }),
                      DialogAction::type(kValue[0][1], "7"), DialogAction::cancel()}));
    // Cancel takes back the function and the 42 from both stores; the 7 typed later was never
    // stored; PAGE_SET keeps the last set shown, no plot pass ran and no settings were written.
    EXPECT_EQ(fs.FIT_FUNCTION(2, 2), function);
    EXPECT_EQ(fs.PARAM(1, 1, 2), 0.0f);
    EXPECT_EQ(fr.FIT_PARAMS(1, 1, 2), 0.0f);
    EXPECT_EQ(fs.PARAM(2, 1, 2), 0.0f);
    EXPECT_EQ(core::DATASET_INFO.PAGE_SET, 2);  // the set shown last
    EXPECT_EQ(passes, 0);
    EXPECT_FALSE(std::filesystem::exists(settingsFile));
}

TEST_F(FitParametersTest, OkRefitsOnceAndSavesWhateverAutomaticRefitSays) {
    countPlotPasses();
    struct Case {
        core::Int autoRefit;
        DialogAction close;
        bool accepted;
    } const cases[] = {{1, DialogAction::press(1), true},
                       {0, DialogAction::press(1), true},
                       {1, DialogAction::cancel(), false},
                       {0, DialogAction::press(2), false}};
    for (const Case& c : cases) {
        // Reset for each case, so the count and the settings file reflect this run only.
        passes = 0;
        std::filesystem::remove(settingsFile);
        core::APP_STATE.AUTO_REFIT = c.autoRefit;
        core::DATASET_INFO.CURRENT_SET = 3;
        // Set again for each case, since an accepted case leaves 2 there; item 4 of mode 2's list
        // is Lognormal, code 2.
        fs.FIT_FUNCTION(2, 1) = 1002;
        // The dialog opens on set 1, whatever set the main window shows.
        EXPECT_EQ(run({DialogAction::look([](DialogRecord& d) { EXPECT_EQ(selectedTab(d, kTabs), 1); }),
                       onPage([](DialogRecord& p) { EXPECT_EQ(text(p, kFunction[1]), "Auto Lognormal"); }),
                       DialogAction::select(kFunction[1], 4), c.close}),
                  c.accepted);
        // OK gives one plot pass and a saved settings file with AUTO_REFIT 1 or 0 alike; Cancel
        // and button 2 give neither.
        EXPECT_EQ(passes, c.accepted ? 1 : 0) << c.autoRefit;
        EXPECT_EQ(std::filesystem::exists(settingsFile), c.accepted) << c.autoRefit;
        EXPECT_EQ(fs.FIT_FUNCTION(2, 1), c.accepted ? 2 : 1002);  // Cancel gives back what the change stored
    }
    EXPECT_TRUE(messages.empty());
}

// ---------------------------------------------------------------- single set
TEST_F(FitParametersTest, SingleSetDialogEditsTheMainWindowsSetOnly) {
    using namespace single_fit_dialog;
    countPlotPasses();
    const int k = 2;
    // The single set dialog edits the set the main window shows, set 2 here.
    core::DATASET_INFO.CURRENT_SET = k;
    setFunctions(k, {2, 1003, 1002, 1003, 2, 0});  // 1003 is not on mode 2's list
    for (int m = 1; m <= 6; ++m)
        for (int p = 1; p <= 3; ++p) fr.FIT_PARAMS(p, m, k) = 10.0f * static_cast<float>(m) + 0.123456f * p;
    // Start values and flags that differ from the shown ones, so the checks after OK can tell
    // which of the two was stored.
    fs.PARAM(1, 1, k) = 50.0f;
    fs.FREEZE(2, 1, k) = 1;
    fs.PARAM(2, 1, k) = 0.25f;
    fs.PARAM(3, 4, k) = 1.5f;
    fs.PARAM(1, 2, k) = 3.0f;
    const core::FIT_SETTINGS_t before = fs;
    const core::FIT_RESULTS_t resultsBefore = fr;

    // The Cancel run comes first; it must leave the state as set above, and the OK run then starts
    // from it.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        passes = 0;
        std::vector<DialogAction> actions = {DialogAction::look([&](DialogRecord& d) {
                                                 EXPECT_EQ(text(d, kSetName), "Data set 2");
                                                 EXPECT_EQ(text(d, kTarget), "2.0000E-02");
                                                 EXPECT_EQ(text(d, kModeFunction[0]), "Lognormal");
                                                 EXPECT_EQ(text(d, kModeFunction[1]), "");
                                                 EXPECT_EQ(text(d, kModeFunction[2]), "Auto Lognormal");
                                                 // The page shows the shown value 10.12, not the
                                                 // start value 50.
                                                 EXPECT_EQ(text(d, kValue[0][0]), "10.12");
                                                 EXPECT_TRUE(isChecked(d, kFreeze[0][1]));
                                             }),
                                             DialogAction::check(kFreeze[0][0]),
                                             DialogAction::type(kValue[0][0], "120"),  // frozen at 120
                                             DialogAction::uncheck(kFreeze[0][1]),
                                             DialogAction::type(kValue[0][1], "9"),   // freed: start kept
                                             DialogAction::check(kFreeze[3][2]),      // frozen at the shown value
                                             DialogAction::type(kValue[1][0], "77"),  // free: not read
                                             DialogAction::select(kModeFunction[2], 2),
                                             DialogAction::type(kTarget, "5"),
                                             ok ? DialogAction::press(1) : DialogAction::cancel()};
        // Queued under the single set dialog's own id, which FIT_PARAMETERS_DIALOG opens.
        userDoes(single_fit_dialog::kDialog, actions);
        EXPECT_EQ(app::carryOut(dialogs::FIT_PARAMETERS_DIALOG()), ok);
        EXPECT_EQ(passes, ok ? 1 : 0);
        EXPECT_EQ(std::filesystem::exists(settingsFile), ok);
        if (!ok) {
            EXPECT_EQ(fs.PARAM(1, 1, k), 50.0f);
            EXPECT_EQ(fs.FIT_FUNCTION(3, k), 1002);
            // After Cancel, the start value and mode 3's function are as the test set them.
            continue;
        }
        // Frozen by the user with 120 typed: flag 1, start 120.
        EXPECT_EQ(fs.FREEZE(1, 1, k), 1);
        EXPECT_EQ(fs.PARAM(1, 1, k), 120.0f);
        EXPECT_EQ(fs.FREEZE(2, 1, k), 0);
        // Freed by the user: the 9 typed is not read, and the old start 0.25 stays.
        EXPECT_EQ(fs.PARAM(2, 1, k), 0.25f);
        EXPECT_EQ(fs.FREEZE(3, 4, k), 1);
        // Frozen without typing: the start takes the shown value, bit for bit.
        EXPECT_EQ(bits(fs.PARAM(3, 4, k)), bits(resultsBefore.FIT_PARAMS(3, 4, k)));
        // Mode 2's parameter 1 was free, so the 77 typed is not read.
        EXPECT_EQ(fs.PARAM(1, 2, k), 3.0f);
        EXPECT_EQ(core::CONDITIONING.TARGET_CRITERION(k), 5.0f);
        // Item 2 of mode 3's list is Full Auto, 999; the other modes stay, mode 2's 1003 included,
        // although it is not on its list.
        EXPECT_EQ(fs.FIT_FUNCTION(3, k), 999);
        for (int m : {1, 2, 4, 5, 6}) EXPECT_EQ(fs.FIT_FUNCTION(m, k), before.FIT_FUNCTION(m, k)) << m;
    }
    // The shown values themselves, and every other set, are not touched.
    EXPECT_TRUE(fr.FIT_PARAMS == resultsBefore.FIT_PARAMS);
    for (int s : {1, 3, 4, 5}) {
        // Targets of the other sets keep their values: 1e-6 on set 5 and 0.02 on the rest.
        EXPECT_EQ(core::CONDITIONING.TARGET_CRITERION(s), s == 5 ? 1e-6f : 0.02f);
        for (int m = 1; m <= 6; ++m) {
            EXPECT_EQ(fs.FIT_FUNCTION(m, s), before.FIT_FUNCTION(m, s));
            for (int p = 1; p <= 6; ++p) {
                EXPECT_EQ(fs.FREEZE(p, m, s), before.FREEZE(p, m, s));
                EXPECT_EQ(fs.PARAM(p, m, s), before.PARAM(p, m, s));
            }
        }
    }
    // The values typed for the free parameters: said once, at OK.
    ASSERT_EQ(messages.size(), 1u);
    // Only the OK run warns; rfind at 0 checks that the text begins by naming both free parameters
    // that had typed values.
    EXPECT_EQ(messages[0].first, "Value not taken");
    EXPECT_EQ(messages[0].second.rfind("Data set 2, Mode 1 Mean and Mode 2 Total: the values typed are not taken", 0),
              0u)
        << messages[0].second;
}

TEST_F(FitParametersTest, AMissingLayoutIsSaidAndNothingRuns) {
    platform::setDialogResourceFolder(folder.string() + "/");  // no layouts there
    // Queued under id 0; both runs below return false without opening a dialog.
    userDoes(0, {DialogAction::press(1)});
    EXPECT_FALSE(app::carryOut(dialogs::FIT_PARAMETERS_DIALOG()));
    EXPECT_FALSE(app::carryOut(dialogs::FIT_PARAMETERS_DIALOG2()));
    // The script records no dialog as opened.
    EXPECT_TRUE(script->opened.empty());
    EXPECT_FALSE(std::filesystem::exists(settingsFile));
    ASSERT_EQ(messages.size(), 2u);
    // The folder is named with the trailing slash added above.
    EXPECT_EQ(messages[0].second, "The layout of dialog 106 is missing in " + folder.string() + "/.");
    EXPECT_EQ(messages[1].first, "Dialog not found");
}

}  // namespace
}  // namespace dialogs
