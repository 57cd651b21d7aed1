// Data sets generated from their fitting parameters, and the target page.
#include "dialogs/analytic_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "core/state.h"
#include "dialog_fixture.h"
#include "dialogs/fit_parameters_dialog.h"
#include "dialogs/fit_parameters_page.h"
#include "dialogs/module_state.h"
#include "support/program_driver.h"

namespace dialogs {
namespace {

using core::DATASET_INFO;
using core::DATASET_POINTS;
using core::FIT_SETTINGS;

// Fixture helpers write the global fit settings directly, so each test builds the modes of a set
// without opening a dialog; GENANALYTDATA then reads them back for the set it is given.
class AnalyticDataTest : public testing::DialogFixture {
protected:
    // Mode m of set k: function, total, mean (scale) and spread (shape).
    static void mode(int k, int m, core::Int code, float total, float mean, float spread) {
        // Codes used here: 1 normal, 2 lognormal, 3 Rosin-Rammler, and 999, 1002 and 1003 for
        // modes that give neither range nor data; parameter 1 is the amount the mode adds to the
        // set's data sum.
        FIT_SETTINGS.FIT_FUNCTION(m, k) = code;
        FIT_SETTINGS.PARAM(1, m, k) = total;
        FIT_SETTINGS.PARAM(2, m, k) = mean;
        FIT_SETTINGS.PARAM(3, m, k) = spread;
    }
    // Clears every mode of the set, so only the modes a test writes afterwards take part in the
    // range and the data.
    static void noModes(int k) {
        for (int m = 1; m <= core::kModes; ++m) FIT_SETTINGS.FIT_FUNCTION(m, k) = 0;
    }
    // With the switch off GENANALYTDATA keeps the set's existing sizes and only refills the data;
    // with it on it builds a new size grid.
    static void switchOn() { dialogs::detail::moduleState().DATA_DIALOGS.ANALYTIC_DATA_SWITCH = core::kTrue; }
    // Sums FIRST to LAST inclusive, the interval values of one set, for comparison with the modes'
    // totals.
    static float dataSum(int k) {
        const auto& I = DATASET_INFO;
        float sum = 0.0f;
        for (int i = I.FIRST(k); i <= I.LAST(k); ++i) sum += DATASET_POINTS.POINT_DATA(i);
        return sum;
    }
};

// Thirty intervals per decade over the modes' range, the range the fitting
// boundaries.
TEST_F(AnalyticDataTest, ANewGridCoversTheRangeOfTheLognormalAndRosinRammlerModes) {
    // lo and hi are the grid's first and closing boundaries; intervals is the count expected at
    // thirty per decade.
    struct Case {
        const char* name;
        core::Int code;
        float mean, spread;
        int intervals;
        float lo, hi;
    } const cases[] = {
        {"lognormal 1, 2", 2, 1.0f, 2.0f, 54, 0.125f, 8.0f},
        {"Rosin-Rammler 10, 2", 3, 10.0f, 2.0f, 51, 0.57735f, 28.2843f},
    };
    // Lognormal 1, 2 gives 0.125 to 8 (1/2^3 to 2^3): 30 times log10(64) is 54.2, so 54 intervals;
    // Rosin-Rammler 10, 2 gives 0.57735 to 28.2843, 30 times log10(49) is 50.7, so 51.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the initial state, so the grid of the previous case cannot leak
        // into this one.
        core::resetInitialState();
        noModes(1);
        mode(1, 1, c.code, 100.0f, c.mean, c.spread);
        // Automatic and held-back modes widen neither the range nor the data.
        mode(1, 2, 999, 50.0f, 1e-4f, 9.0f);
        mode(1, 3, 1002, 50.0f, 1e4f, 9.0f);
        mode(1, 4, 1003, 50.0f, 1e4f, 0.1f);
        switchOn();
        GENANALYTDATA(1);
        const auto& I = DATASET_INFO;
        const auto& P = DATASET_POINTS;
        // Fatal here so the indexing below, up to intervals + 1, never runs on a grid of another
        // size.
        ASSERT_EQ(I.N_INTERVALS(1), c.intervals);
        EXPECT_EQ(I.FIRST(1), 1);
        EXPECT_EQ(I.LAST(1), c.intervals);
        EXPECT_NEAR(P.POINT_SIZE(1), c.lo, 1e-5f * c.lo);
        // A set of n intervals has n + 1 size boundaries; the closing one is at FIRST + n.
        EXPECT_NEAR(P.POINT_SIZE(c.intervals + 1), c.hi, 1e-5f * c.hi);
        const float step = std::pow(c.hi / c.lo, 1.0f / static_cast<float>(c.intervals));
        // A constant ratio between neighbouring boundaries shows the grid is evenly spaced in
        // logarithm.
        for (int i = 2; i <= c.intervals + 1; ++i) ASSERT_NEAR(P.POINT_SIZE(i) / P.POINT_SIZE(i - 1), step, 1e-6f) << i;
        EXPECT_NEAR(I.FIT_START(1), c.lo, 1e-5f * c.lo);
        EXPECT_NEAR(I.FIT_END(1), c.hi, 1e-5f * c.hi);
        EXPECT_EQ(I.DATA_TYPE_IN(1), 1);
        EXPECT_EQ(I.PRESENT(1), 1);
        // Generation also resets the set's merge ratio to 1 and converts the new data.
        EXPECT_EQ(core::CONDITIONING.MIN_MERGE_RATIO(1), 1);
        EXPECT_GT(I.N_CONV(1), 0);  // converted
        // Nearly all of the one mode lies inside its range.
        EXPECT_NEAR(dataSum(1), 100.0f, 1.0f);
    }
    EXPECT_TRUE(messages.empty());
}

// Mean 2 with deviation 0.3 lies inside 0.125 to 8: the 40 it adds raises the sum to 140 while the
// grid stays at the lognormal's 54 intervals.
TEST_F(AnalyticDataTest, ANormalModeAddsDataButDoesNotWidenTheRange) {
    noModes(1);
    mode(1, 1, 2, 100.0f, 1.0f, 2.0f);
    mode(1, 2, 1, 40.0f, 2.0f, 0.3f);  // normal: mean 2, standard deviation 0.3
    switchOn();
    GENANALYTDATA(1);
    EXPECT_EQ(DATASET_INFO.N_INTERVALS(1), 54);
    EXPECT_NEAR(dataSum(1), 140.0f, 1.0f);
}

TEST_F(AnalyticDataTest, WithTheSwitchOffTheSetKeepsItsSizes) {
    test_support::ProgramDriver::loadLognormalSet(1, 40, 1000.0, 0.5, 1.8, 0.01, 20.0);
    // A copy of the whole size array, compared element for element after generation.
    const auto sizesBefore = DATASET_POINTS.POINT_SIZE;
    noModes(1);
    mode(1, 1, 2, 100.0f, 1.0f, 2.0f);
    GENANALYTDATA(1);
    EXPECT_EQ(DATASET_INFO.N_INTERVALS(1), 40);
    EXPECT_EQ(DATASET_INFO.LAST(1), 40);
    EXPECT_TRUE(DATASET_POINTS.POINT_SIZE == sizesBefore);
    EXPECT_NEAR(dataSum(1), 100.0f, 1.0f);  // 0.01 to 20 holds the whole mode

    // An absent set has no sizes to keep, and modes that give no range
    // nothing to generate from: nothing changes.
    const core::DATASET_INFO_t infoBefore = DATASET_INFO;
    const auto dataBefore = DATASET_POINTS.POINT_DATA;
    // Set 2 was never loaded and the switch is still off, so there are no sizes to keep and
    // GENANALYTDATA leaves everything as it was.
    mode(2, 1, 2, 100.0f, 1.0f, 2.0f);
    GENANALYTDATA(2);
    // Set 3 holds only a normal mode and a code-999 mode, neither of which gives a range, so even
    // with the switch on no grid is built.
    noModes(3);
    mode(3, 1, 1, 100.0f, 1.0f, 0.2f);
    mode(3, 2, 999, 100.0f, 1.0f, 2.0f);
    switchOn();
    GENANALYTDATA(3);
    mode(4, 1, 3, 100.0f, 10.0f, 0.0f);  // a shape of 0 gives no range
    GENANALYTDATA(4);
    EXPECT_TRUE(DATASET_INFO.PRESENT == infoBefore.PRESENT);
    EXPECT_TRUE(DATASET_INFO.LAST == infoBefore.LAST);
    EXPECT_TRUE(DATASET_POINTS.POINT_DATA == dataBefore);
}

// Each set takes its intervals plus one closing boundary: ten intervals fill 1 to 11 and set 2
// starts at 12; after 54 intervals set 1 fills 1 to 55, so set 2 moves to 56 with its sizes
// intact.
TEST_F(AnalyticDataTest, AGrownSetPushesTheLaterSetsBackAndStopsBeforeTheComposite) {
    test_support::ProgramDriver::loadLognormalSet(1, 10);
    test_support::ProgramDriver::loadLognormalSet(2, 10);
    ASSERT_EQ(DATASET_INFO.FIRST(2), 12);
    const float set2First = DATASET_POINTS.POINT_SIZE(12);
    noModes(1);
    mode(1, 1, 2, 100.0f, 1.0f, 2.0f);
    switchOn();
    GENANALYTDATA(1);
    EXPECT_EQ(DATASET_INFO.FIRST(2), 56);
    EXPECT_EQ(DATASET_POINTS.POINT_SIZE(56), set2First);
    EXPECT_TRUE(messages.empty());

    // Set 3 behind a set that fills the store up to 3900: a grid of 180
    // intervals (1e-3 to 1e3) is cut where its closing boundary meets the
    // composite's slot, at 30 intervals per decade still.
    core::resetInitialState();
    // Set 1 of 3899 intervals ends at boundary 3900, so set 2 starts at 3901; lognormal 1, 10
    // spans 1e-3 to 1e3, 180 intervals, of which only 100 fit before 4000.
    test_support::ProgramDriver::loadLognormalSet(1, 3899);
    noModes(2);
    mode(2, 1, 2, 100.0f, 1.0f, 10.0f);
    switchOn();
    GENANALYTDATA(2);
    // The cut is reported once, as the only message.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].second, "Data limit of 4000 exceeded. Data will be truncated.");
    const auto& I = DATASET_INFO;
    EXPECT_EQ(I.FIRST(2), 3901);
    EXPECT_EQ(I.LAST(2), 4000);
    EXPECT_EQ(I.N_INTERVALS(2), 100);
    // The cut grid keeps its step of 10^(1/30).
    EXPECT_NEAR(DATASET_POINTS.POINT_SIZE(4001) / DATASET_POINTS.POINT_SIZE(4000), std::pow(10.0f, 1.0f / 30.0f),
                1e-5f);
    // The composite's first size is still kTiny: the cut stopped before its slot.
    EXPECT_EQ(DATASET_POINTS.POINT_SIZE(core::kCompositeFirst), core::kTiny);

    // The composite keeps its slot.
    noModes(5);
    // Set 5 is the composite: Rosin-Rammler 10, 2 gives the 51 intervals of the first test,
    // starting at its own slot, and set 2 still ends at 4000.
    mode(5, 1, 3, 100.0f, 10.0f, 2.0f);
    GENANALYTDATA(5);
    EXPECT_EQ(I.FIRST(5), core::kCompositeFirst);
    EXPECT_EQ(I.LAST(5), core::kCompositeFirst + 50);
    EXPECT_EQ(I.LAST(2), 4000);
}

TEST_F(AnalyticDataTest, TheSwitchTurnsAndRewritesAnOpenPage) {
    using namespace fit_page;
    // With no dialog open each call only flips the switch: on at the first call, off at the
    // second.
    ANALYTINTOPTIONS(fitDialogRecords().tabbed.main, 0, 0);  // no dialog open: the switch only
    EXPECT_TRUE(textio::isTrue(dialogs::detail::moduleState().DATA_DIALOGS.ANALYTIC_DATA_SWITCH));
    ANALYTINTOPTIONS(fitDialogRecords().tabbed.main, 0, 0);
    EXPECT_FALSE(textio::isTrue(dialogs::detail::moduleState().DATA_DIALOGS.ANALYTIC_DATA_SWITCH));

    // The fitted value that ANALYTINTOPTIONS writes into the open page, replacing the "7" typed
    // there.
    core::FIT_RESULTS.FIT_PARAMS(1, 1, 2) = 42.0f;
    std::string shown;
    userDoes(144, {platform::DialogAction::selectTab(1184, 2), platform::DialogAction::type(kValue[0][0], "7"),
                   platform::DialogAction::look([&](platform::DialogRecord& d) {
                       // Called with the dialog open, it turns the switch on and rewrites the page
                       // from the fit results.
                       ANALYTINTOPTIONS(d, 0, 0);
                       shown = text(pageIn(d, 1184), kValue[0][0]);
                   }),
                   platform::DialogAction::cancel()});
    app::carryOut(dialogs::FIT_PARAMETERS_DIALOG2());
    EXPECT_EQ(shown, "42.00");
    // Cancel does not give back the switch that the call turned on.
    EXPECT_TRUE(textio::isTrue(dialogs::detail::moduleState().DATA_DIALOGS.ANALYTIC_DATA_SWITCH));
}

TEST_F(AnalyticDataTest, TargetPageWritesAndReadsOneSetsTarget) {
    // The target page record is shared, so it is set up here and uninitialised and its number
    // texts forgotten at the end.
    platform::DialogRecord& page = fitDialogRecords().targetPage;
    ASSERT_TRUE(platform::DLGINIT(168, page));
    WRITEDIALOGCOMPFITPARAMS(5);
    EXPECT_EQ(text(page, fit_page::kTarget), "1.0000E-06");
    // Reading the page gives back the 1e-6 it shows, overwriting the 0.5 stored after the write.
    core::CONDITIONING.TARGET_CRITERION(5) = 0.5f;
    Refusals atOnce(Refusals::kShownAtOnce);
    READDIALOGCOMPFITPARAMS(atOnce, 5);
    EXPECT_EQ(core::CONDITIONING.TARGET_CRITERION(5), 1e-6f);
    platform::DLGSETCHAR(page, fit_page::kTarget, "5");
    READDIALOGCOMPFITPARAMS(atOnce, 5);
    EXPECT_EQ(core::CONDITIONING.TARGET_CRITERION(5), 5.0f);
    platform::DLGUNINIT(page);
    forgetNumberTexts(page);
}

}  // namespace
}  // namespace dialogs
