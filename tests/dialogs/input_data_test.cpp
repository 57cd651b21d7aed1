// The input-data dialog driven as a user would: points typed into the data
// editor and committed into the point store.
#include "dialogs/input_data.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "core/data_sets.h"
#include "core/state.h"
#include "data_dialogs_fixture.h"
#include "dialogs/data_set_page.h"

namespace dialogs {
namespace {

using platform::DialogAction;
using testing::Row;
using namespace editor_grid;
// Dialog 150 holds the data editor, and 154 is the form opened without it when data set 1 has too
// many intervals (see DataSetOneAloneChoosesTheFormWithOrWithoutTheEditor); 1312 is the tab
// control whose tab number is the data set shown.
constexpr int kEditorDialog = 150, kSmallDialog = 154, kTabs = 1312;

class InputDataTest : public testing::DataDialogsFixture {
protected:
    core::DATASET_INFO_t& I = core::DATASET_INFO;
    core::DATASET_POINTS_t& P = core::DATASET_POINTS;
};

TEST_F(InputDataTest, TypedRowsBecomeTheSetsIntervals) {
    struct Case {
        const char* name;
        int formItem;  // 1 classified, 2 frequency, 3 cumulative less, 4 cumulative greater
        std::vector<Row> rows;
        core::Int intervals;
        std::vector<float> sizes, data;
    } const cases[] = {
        // clang-format off
        {"classified, data in all three rows", 1, {{"1", "10"}, {"2", "20"}, {"4", "30"}}, 3, {1, 2, 4, 8}, {10, 20, 30}},
        {"classified, data in two rows", 1, {{"1", "10"}, {"2", "20"}, {"4", ""}}, 2, {1, 2, 4}, {10, 20}},
        {"classified, descending", 1, {{"8", "10"}, {"4", "20"}, {"2", "30"}}, 3, {2, 4, 8, 16}, {30, 20, 10}},
        {"cumulative less than, a value in every row", 3, {{"1", "0"}, {"2", "5"}, {"4", "12"}, {"8", "20"}}, 3,
         {1, 2, 4, 8}, {0, 5, 12, 20}},
        {"cumulative greater than, ending at 0", 4, {{"1", "20"}, {"2", "12"}, {"4", "5"}, {"8", "0"}}, 3,
         {1, 2, 4, 8}, {20, 12, 5, 0}},
        {"frequency", 2, {{"1", "5"}, {"2", "6"}, {"4", "7"}}, 3, {1, 2, 4}, {5, 6, 7}},
        // clang-format on
    };
    // Each case starts from a fresh state. In the classified cases the typed sizes 1, 2, 4 get a
    // closing boundary, giving 1, 2, 4, 8; typed descending as 8, 4, 2, the set is stored
    // ascending as 2, 4, 8, 16 with its data reversed to 30, 20, 10. A row with a size and no data
    // ends the set, so the second case has two intervals. The cumulative forms keep a value on
    // every boundary, so four rows make three intervals; the frequency case keeps three sizes for
    // three values.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::resetInitialState();
        // With automatic refitting off, OK does no refresh pass (see
        // OkShowsAllSetsAndRefreshesOnlyWithAutomaticRefitting), so only the commit is tested.
        core::APP_STATE.AUTO_REFIT = 0;
        userDoes(kEditorDialog, join({{DialogAction::select(data_page::kDataForm, c.formItem)},
                                      typeRows(c.rows),
                                      {DialogAction::press(1)}}));
        ASSERT_TRUE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));
        EXPECT_EQ(I.PRESENT(1), c.intervals > 2 ? 1 : 0);  // two intervals are too few to show
        EXPECT_EQ(I.N_INTERVALS(1), c.intervals);
        EXPECT_EQ(I.FIRST(1), 1);
        EXPECT_EQ(I.LAST(1), c.intervals);
        EXPECT_EQ(sizesOf(1), c.sizes);
        EXPECT_EQ(dataOf(1), c.data);
        // The set count follows the present flag: 1 with three intervals, 0 with two.
        EXPECT_EQ(I.N_SETS, I.PRESENT(1));
        if (I.PRESENT(1)) {
            EXPECT_GT(core::DATASET_POINTS.CONV_SIZE(1), 0.1f);  // converted
        }
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(InputDataTest, TheSameCountKeepsTheSetsSettingsAChangedCountResetsThem) {
    putLogSet(1, 3);
    core::DATASET_TEXT.PLOT_TITLE(1) = "Morning";
    core::DATASET_TEXT.X_CAPTION(1) = "Dp";
    core::CONDITIONING.MAX_INT_PER_DECADE(1) = 17;
    core::CONDITIONING.MIN_FREQ_VALUE(1) = 0.5f;
    I.DATA_TYPE_DISP(1) = core::DATA_FREQUENCY;
    I.FIT_FIRST(1) = 2;
    P.POINT_BLANK(2) = 0.5f;
    P.POINT_INCLUDE(2) = core::kFalse;
    const core::DATASET_POINTS_t before = P;

    // Opening and accepting stores the points back to the bit.
    userDoes(kEditorDialog, {DialogAction::press(1)});
    ASSERT_TRUE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));
    // OK with nothing edited and the same count of intervals writes the sizes back bit for bit,
    // checked through bit_cast so even a change in the last bit fails, and leaves the blank and
    // include values, title, conditioning and display form as they were.
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(P.POINT_SIZE(i)), std::bit_cast<std::uint32_t>(before.POINT_SIZE(i)))
            << i;
        EXPECT_EQ(P.POINT_DATA(i), before.POINT_DATA(i)) << i;
    }
    EXPECT_EQ(P.POINT_BLANK(2), 0.5f);
    EXPECT_EQ(P.POINT_INCLUDE(2), core::kFalse);
    EXPECT_EQ(core::DATASET_TEXT.PLOT_TITLE(1).str(), "Morning");
    EXPECT_EQ(core::CONDITIONING.MAX_INT_PER_DECADE(1), 17);
    EXPECT_EQ(I.DATA_TYPE_DISP(1), core::DATA_FREQUENCY);

    // A fourth interval: data in the closing row and a size behind it.
    userDoes(kEditorDialog, join({typeRows({{"", "4"}, {"0.6", ""}}, 4), {DialogAction::press(1)}}));
    // Data typed into row 4, the closing row of the three-interval set, and a size of 0.6 in row 5
    // make four intervals; a changed count resets the set to its default title, label, caption,
    // conditioning, input display form and fit parameters of -1e30.
    ASSERT_TRUE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));
    EXPECT_EQ(I.N_INTERVALS(1), 4);
    EXPECT_EQ(core::DATASET_TEXT.PLOT_TITLE(1).str(), "Data Set 1");
    EXPECT_EQ(core::MULTIPLOT_LIST.SET_LABEL(1).str(), "Data Set 1");
    EXPECT_EQ(core::DATASET_TEXT.X_CAPTION(1).str(), "");
    EXPECT_EQ(core::CONDITIONING.MAX_INT_PER_DECADE(1), 100);
    EXPECT_EQ(core::CONDITIONING.MIN_FREQ_VALUE(1), 1e-30f);
    EXPECT_EQ(core::CONDITIONING.MAXMIN_FREQ_RATIO(1), 1e6f);
    EXPECT_EQ(I.DATA_TYPE_DISP(1), core::DATA_CLASSIFIED);  // the input form
    EXPECT_EQ(core::FIT_RESULTS.FIT_PARAMS(5, 1, 1), -1e30f);
    // Set 1 starts at point 1, so point 5 holds the new closing boundary.
    EXPECT_EQ(P.POINT_SIZE(5), 0.6f);
    // Its points as entered anew: nothing of the earlier set stays.
    EXPECT_EQ(P.POINT_BLANK(2), 0.0f);
    EXPECT_EQ(P.POINT_INCLUDE(2), core::kTrue);
}

TEST_F(InputDataTest, CommittingASetMovesTheLaterSetsAndAbsentSetsTakeNoRoom) {
    // Each set takes its intervals plus one points, and the next set starts right after: set 1
    // with 5 intervals uses points 1 to 6, set 2 with 4 uses points 7 to 11, so set 3 starts at
    // 12.
    putLogSet(1, 5);
    putLogSet(2, 4, 1.0f);
    putLogSet(3, 6, 10.0f);
    ASSERT_EQ(I.FIRST(3), 12);
    const std::vector<float> set3 = sizesOf(3), data3 = dataOf(3);
    // Set 2 gains an interval (its closing row gets data, a size follows).
    userDoes(
        kEditorDialog,
        join({{DialogAction::selectTab(kTabs, 2)}, typeRows({{"", "9"}, {"9", ""}}, 5), {DialogAction::press(1)}}));
    // Set 2 now has 5 intervals on points 7 to 12, so set 3 moves to 13 with its sizes and data
    // unchanged, and the set count stays 3.
    ASSERT_TRUE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));
    EXPECT_EQ(I.N_INTERVALS(2), 5);
    EXPECT_EQ(I.FIRST(3), 13);
    EXPECT_EQ(sizesOf(3), set3);
    EXPECT_EQ(dataOf(3), data3);
    EXPECT_EQ(I.N_SETS, 3);
}

TEST_F(InputDataTest, AnAbsentSetsPlaceNeverLetsTwoPresentSetsOverlap) {
    // Set 2 never entered (its place is the initial one, inside set 1).
    putLogSet(1, 5);
    const std::vector<float> set1 = sizesOf(1);
    // Set 3 is placed behind set 1's points 1 to 6, not at the place absent set 2 holds.
    userDoes(kEditorDialog, join({{DialogAction::selectTab(kTabs, 3)},
                                  typeRows({{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", ""}}),
                                  {DialogAction::press(1)}}));
    ASSERT_TRUE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));
    EXPECT_EQ(I.FIRST(3), 7);  // behind set 1
    EXPECT_EQ(sizesOf(1), set1);

    // Set 1 grows into set 3's place: set 3 moves behind it, intact.
    userDoes(kEditorDialog, join({typeRows({{"", "6"}, {"1", "7"}, {"1.5", ""}}, 6), {DialogAction::press(1)}}));
    // Rows 6 to 8 give set 1 seven intervals on points 1 to 8, reaching set 3's points, so set 3
    // moves to start at 9.
    ASSERT_TRUE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));
    EXPECT_EQ(I.LAST(1), 7);
    EXPECT_EQ(I.FIRST(3), 9);
    EXPECT_EQ(sizesOf(3), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(dataOf(3), (std::vector<float>{1, 2, 3}));

    // Set 1 shrinks: set 3 stays where it is.
    userDoes(kEditorDialog, join({typeRows({{"", "0"}, {"0", ""}}, 7), {DialogAction::press(1)}}));
    // Set 1 drops to six intervals on points 1 to 7; set 3 keeps its start at 9 and the one-point
    // gap behind set 1 is not closed.
    ASSERT_TRUE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));
    EXPECT_EQ(I.LAST(1), 6);
    EXPECT_EQ(I.FIRST(3), 9);
    EXPECT_EQ(sizesOf(3), (std::vector<float>{1, 2, 3, 4}));
}

TEST_F(InputDataTest, AnEmptyEditorCommitsNothingAndOneIntervalGetsNoBoundaryFromElsewhere) {
    putLogSet(1, 5);
    putLogSet(2, 3);
    putLogSet(3, 4);
    // Set 2 absent with its stretch kept, as the data dialogs leave a set.
    core::PresentFlags present = core::clearSets();
    present(2) = 0;
    core::restorePresent(present);
    core::DATASET_TEXT.PLOT_TITLE(2) = "kept";
    const core::Int first3 = I.FIRST(3);
    // Tab 2 (absent, nothing typed) left for tab 3, then OK.
    userDoes(kEditorDialog,
             {DialogAction::selectTab(kTabs, 2), DialogAction::selectTab(kTabs, 3), DialogAction::press(1)});
    // Visiting the absent tab without typing commits nothing: set 2 stays absent with its three
    // intervals and title, and set 3 is not moved.
    ASSERT_TRUE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));
    EXPECT_EQ(I.PRESENT(2), 0);
    EXPECT_EQ(I.N_INTERVALS(2), 3);
    EXPECT_EQ(core::DATASET_TEXT.PLOT_TITLE(2).str(), "kept");
    EXPECT_EQ(I.FIRST(3), first3);

    // One size without data is no interval; one row with data is one
    // interval without a closing boundary, and not present.
    for (const Row& row : {Row{"5", ""}, Row{"5", "10"}}) {
        // A size alone makes no interval, so the count is left as resetInitialState set it; size 5
        // with data 10 makes one interval, too few for the set to be present, and point 2 gets 0
        // instead of a boundary from any other state.
        core::resetInitialState();
        core::APP_STATE.AUTO_REFIT = 0;
        userDoes(kEditorDialog, join({typeRows({row}), {DialogAction::press(1)}}));
        ASSERT_TRUE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));
        EXPECT_EQ(I.PRESENT(1), 0) << row.data;
        EXPECT_EQ(I.N_INTERVALS(1), row.data.empty() ? 10 : 1) << row.data;  // 10: untouched
        if (!row.data.empty()) {
            EXPECT_EQ(P.POINT_SIZE(2), 0.0f);
        }
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(InputDataTest, DataSetOneAloneChoosesTheFormWithOrWithoutTheEditor) {
    struct Case {
        int set1, set2;  // intervals, 0 absent
        int dialog;
        bool message;
    } const cases[] = {{0, 3000, kEditorDialog, false},
                       {999, 0, kEditorDialog, false},
                       {1000, 0, kSmallDialog, true},
                       {10, 3000, kEditorDialog, false}};
    // Only data set 1's count picks the form: 999 intervals open the editor, 1000 open the small
    // form with the datapoint limit message, and set 2's 3000 intervals never stop the editor.
    // Either way OK commits set 1 back unchanged and leaves set 1 current, although set 2 was
    // current before.
    for (const Case& c : cases) {
        core::resetInitialState();
        core::APP_STATE.AUTO_REFIT = 0;
        messages.clear();
        script->opened.clear();
        if (c.set1) putLogSet(1, c.set1, 1e-3f, 1.002f);
        if (c.set2) putLogSet(2, c.set2, 1e-3f, 1.002f);
        I.CURRENT_SET = 2;
        userDoes(0, {DialogAction::press(1)});
        ASSERT_TRUE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));
        EXPECT_EQ(script->opened, std::vector<int>{c.dialog}) << c.set1;
        ASSERT_EQ(messages.size(), c.message ? 1u : 0u) << c.set1;
        if (c.message) {
            EXPECT_EQ(messages[0].first, "Datapoint limit exceeded");
        }
        EXPECT_EQ(I.N_INTERVALS(1), c.set1 ? c.set1 : 10) << "committed back as it was";
        EXPECT_EQ(I.CURRENT_SET, 1);
    }
}

TEST_F(InputDataTest, ASetThatWouldPassTheStoresEndIsCutWithTheDataLimitMessage) {
    // Sets 1 to 3 take 999, 1000 and 1983 intervals, so set 3 ends at 3984 and set 4 starts at
    // 3986.
    putLogSet(1, 999, 1e-3f, 1.002f);
    putLogSet(2, 1000, 1e-3f, 1.002f);
    putLogSet(3, 1983, 1e-3f, 1.002f);
    ASSERT_EQ(I.LAST(3), 3984);
    std::vector<Row> rows;
    for (int i = 1; i <= 15; ++i) rows.push_back({std::to_string(i), "1"});
    // Fifteen rows are typed, then the editor is scrolled to row 16 for the rest: nineteen rows
    // hold data and row 20 has only a closing size.
    std::vector<DialogAction> actions = join({{DialogAction::selectTab(kTabs, 4)}, typeRows(rows)});
    actions.push_back(DialogAction::scroll(kScrollBar, 16));
    for (auto& a : typeRows({{"16", "1"}, {"17", "1"}, {"18", "1"}, {"19", "1"}, {"20", ""}})) actions.push_back(a);
    actions.push_back(DialogAction::press(1));
    userDoes(kEditorDialog, actions);
    // Nineteen intervals from 3986 would end at 4004, past the limit of 4000, so set 4 is cut to
    // 15 intervals, 3986 to 4000, with one message.
    ASSERT_TRUE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));
    EXPECT_EQ(I.FIRST(4), 3986);
    EXPECT_EQ(I.LAST(4), 4000);
    EXPECT_EQ(I.N_INTERVALS(4), 15);
    EXPECT_EQ(sizesOf(4).back(), 16.0f);  // the next typed size closes the last interval kept
    // The point at kCompositeFirst still holds kTiny, so the cut set wrote nothing there.
    EXPECT_EQ(core::DATASET_POINTS.POINT_SIZE(core::kCompositeFirst), core::kTiny);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], (std::pair<std::string, std::string>{
                               "Data limit exceeded", "Data limit of 4000 exceeded. Data will be truncated."}));
}

TEST_F(InputDataTest, ASetTooLongForTheEditorShowsBlankDisabledRowsAndIsNotCommitted) {
    putLogSet(1, 10);
    putLogSet(2, 3000, 1e-3f, 1.002f);
    const std::vector<float> set2 = sizesOf(2);
    // A stale row from set 1 must not show on tab 2.
    userDoes(kEditorDialog, {DialogAction::selectTab(kTabs, 2),
                             onPage(kTabs,
                                    [](platform::DialogRecord& p) {
                                        EXPECT_EQ(testing::DialogFixture::text(p, sizeCell(1)), "0.0000");
                                        EXPECT_EQ(testing::DialogFixture::text(p, dataCell(1)), "0.0000");
                                        EXPECT_FALSE(enabled(p, sizeCell(1)));
                                        EXPECT_FALSE(enabled(p, kScrollBar));
                                        EXPECT_FALSE(enabled(p, 1358));
                                        EXPECT_TRUE(enabled(p, data_page::kDataForm));
                                    }),
                             DialogAction::type(data_page::kDensity, "2.5"), DialogAction::selectTab(kTabs, 1),
                             onPage(kTabs, [](platform::DialogRecord& p) { EXPECT_TRUE(enabled(p, sizeCell(1))); }),
                             DialogAction::press(1)});
    // The density typed on that tab is still stored, 2.5 giving 2500 in kg/m3, but the points are
    // not committed and the count stays 3000.
    ASSERT_TRUE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(I.N_INTERVALS(2), 3000);
    EXPECT_EQ(sizesOf(2), set2);
    EXPECT_EQ(I.DENSITY(2), 2.5f);
    EXPECT_EQ(I.DENSITY_KGM3(2), 2500.0f);
}

TEST_F(InputDataTest, CancelGivesBackWhatTabChangesStored) {
    putLogSet(1, 4);
    // Set 3 is made current with one set counted, so the test can check that Cancel puts both
    // back.
    I.CURRENT_SET = 3;
    I.N_SETS = 1;
    const core::Int intervals2 = I.N_INTERVALS(2);
    const auto sizes = core::DATASET_POINTS.POINT_SIZE;
    userDoes(kEditorDialog,
             join({{DialogAction::selectTab(kTabs, 2)},
                   typeRows({{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", ""}}),
                   {DialogAction::selectTab(kTabs, 3), DialogAction::look([this](platform::DialogRecord&) {
                        EXPECT_EQ(I.PRESENT(2), 1);
                        EXPECT_EQ(sizesOf(2), (std::vector<float>{1, 2, 3, 4}));
                    }),
                    DialogAction::cancel()}}));
    // Leaving tab 2 for tab 3 committed set 2 at once, as the look action shows; Cancel undoes
    // that commit, so set 2 is absent again with its old count and the point store as it was.
    EXPECT_FALSE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));
    EXPECT_EQ(I.PRESENT(2), 0);
    EXPECT_EQ(I.N_INTERVALS(2), intervals2);
    EXPECT_EQ(core::DATASET_POINTS.POINT_SIZE, sizes);
    EXPECT_EQ(I.CURRENT_SET, 3);  // Cancel leaves the set shown
    EXPECT_EQ(I.N_SETS, 1);
}

TEST_F(InputDataTest, OkShowsAllSetsAndRefreshesOnlyWithAutomaticRefitting) {
    countPlotPasses();
    // After countPlotPasses, passes counts plot refreshes: OK gives none with automatic refitting
    // off and one with it on, and with it off OK still turns on showing all sets.
    for (core::Int autoRefit : {0, 1}) {
        passes = 0;
        core::APP_STATE.AUTO_REFIT = autoRefit;
        core::PLOT_RANGE.SHOW_ALL_SETS = core::kFalse;
        userDoes(kEditorDialog, {DialogAction::press(1)});
        ASSERT_TRUE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));
        EXPECT_EQ(passes, autoRefit) << autoRefit;
        if (autoRefit == 0) {
            EXPECT_TRUE(textio::isTrue(core::PLOT_RANGE.SHOW_ALL_SETS));
        }
    }
}

TEST_F(InputDataTest, ListsLeftAsShownKeepCodesTheyDoNotOffer) {
    // Set 1 absent, so that nothing converts these codes.
    I.DATA_TYPE_IN(1) = core::DATA_NORM_CUM_LESS;
    // Set 1 is absent, so nothing converts these codes: a data code the list shows only under its
    // plain form, and a size type, weighting and size unit the lists do not offer.
    I.SIZE_TYPE_IN(1) = core::SIZE_VP;
    I.WEIGHTING_IN(1) = 7;
    core::UNITS.SIZE_UNITS_IN(1) = 9;
    userDoes(kEditorDialog, {onPage(kTabs,
                                    [](platform::DialogRecord& p) {
                                        EXPECT_EQ(testing::DialogFixture::text(p, data_page::kDataForm),
                                                  "Cumulative less than");
                                        EXPECT_EQ(testing::DialogFixture::text(p, data_page::kSizeType), "");
                                    }),
                             DialogAction::press(1)});
    // OK with the lists untouched stores every code back, and the unknown weighting brings the
    // single weighting message.
    ASSERT_TRUE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));
    EXPECT_EQ(I.DATA_TYPE_IN(1), core::DATA_NORM_CUM_LESS);
    EXPECT_EQ(I.SIZE_TYPE_IN(1), core::SIZE_VP);
    EXPECT_EQ(I.WEIGHTING_IN(1), 7);
    EXPECT_EQ(core::UNITS.SIZE_UNITS_IN(1), 9);
    EXPECT_EQ(core::UNIT_FACTORS.SIZE_UNITS_BY_TYPE(1, 1), 2);  // no unit chosen, none remembered
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], (std::pair<std::string, std::string>{"Problem with weighting", "Weighting flag not set."}));
}

}  // namespace
}  // namespace dialogs
