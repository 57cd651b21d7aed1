// The display-data dialog (tabbed and on one page) and the two generator
// dialogs, driven as a user would.
#include "dialogs/display_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data_sets.h"
#include "core/state.h"
#include "data_dialogs_fixture.h"
#include "dialogs/data_set_lists.h"
#include "dialogs/data_set_page.h"
#include "dialogs/generator_dialogs.h"
#include "dialogs/tabbed_frame.h"

namespace dialogs {
namespace {

using platform::DialogAction;
using platform::DialogRecord;
using namespace data_page;
using namespace display_dialog;
// Tab n of kTabs shows data set n, and tab 5 shows the composite, as the tests below select them.
constexpr int kDialog = 145, kTabs = kTabControl;
constexpr const TypeControls& C = kPageTypeControls;

// The references below alias the program's global state, so each test writes the values the dialog
// reads at opening and reads back what it stores on OK or restores on Cancel.
class DisplayDataTest : public testing::DataDialogsFixture {
protected:
    core::DATASET_INFO_t& I = core::DATASET_INFO;
    core::UNITS_t& U = core::UNITS;
    // byWeighting(weighting, set) holds a unit for each weighting of each set, kept beside
    // U.WEIGHT_UNITS_DISP; the tests check it because it is the unit the conversion takes.
    decltype(core::UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING)& byWeighting = core::UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING;

    // What the page shows of the display parameters, and whether they can
    // be changed.
    struct Shown {
        std::string form, sizeType, sizeUnit, weightUnit;
        // True only when the form list, the first weighting option and the fifth weight-unit list
        // are all enabled, so one flag tells a pegged page from a free one.
        bool enabled;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    // weightUnits is indexed from 0 and weightings from 1, so weighting w reads list w - 1, the
    // unit list that belongs to that weighting.
    static Shown shown(DialogRecord& p, int weighting) {
        return {text(p, C.dataForm), text(p, C.sizeType), text(p, C.sizeUnits), text(p, C.weightUnits[weighting - 1]),
                enabled(p, C.dataForm) && enabled(p, C.weighting[0]) && enabled(p, C.weightUnits[4])};
    }
};

// Each Case gives a code stored for set 2, the text its list must show for it, an item to choose
// (0 for none) and the code expected after OK; overlay code 3 shows "None" and choosing item 2
// stores 4, code 7 shows "Subtract" and item 1 stores 2, code 1 shows no text and item 5 stores 7,
// and form code 1 shows "Classified" while item 4 stores 5.
TEST_F(DisplayDataTest, OverlayRescaleAndDataFormListsMapBothWays) {
    struct Case {
        core::Int code;
        const char* text;
        int choose;  // 0: leave the list as shown
        core::Int stored;
    } const overlays[] =
        {
            {2, "None", 0, 2},     {3, "None", 0, 3}, {3, "None", 2, 4}, {4, "Merge", 0, 4},
            {7, "Subtract", 1, 2}, {0, "", 0, 0},     {1, "", 5, 7},
        },
            forms[] =
                {
                    {5, "Cumulative greater than", 0, 5},
                    {4, "Cumulative less than", 0, 4},
                    {4, "Cumulative less than", 4, 5},
                    {3, "Cumulative less than", 0, 3},
                    {6, "", 0, 6},
                    {1, "Classified", 4, 5},
                },
            rescales[] = {{0, "No Rescale", 0, 0}, {2, "Based on overlapping fitted functions", 2, 1}};
    // field is taken by reference, so it is written before the dialog opens and read back after
    // carryOut has played the queued actions; tab 2 is selected first because each list shows the
    // codes of the page's own set.
    auto run = [&](const Case& c, int id, core::Int& field) {
        field = c.code;
        std::vector<DialogAction> a = {DialogAction::selectTab(kTabs, 2), onPage(kTabs, [&](DialogRecord& p) {
                                           EXPECT_EQ(text(p, id), c.text) << c.code;
                                       })};
        if (c.choose) a.push_back(DialogAction::select(id, c.choose));
        // Button 1 is OK, which is why carryOut returns true here, while the Cancel runs below
        // make it return false.
        a.push_back(DialogAction::press(1));
        userDoes(kDialog, a);
        ASSERT_TRUE(app::carryOut(dialogs::DISPLAY_DATA_PARAMETERS_DIALOG2()));
        EXPECT_EQ(field, c.stored) << c.code << " " << c.choose;
    };
    // With the peg off, set 2's page stays enabled and keeps its own codes instead of set 1's.
    I.PEG_DISPLAY = 0;
    for (const Case& c : overlays) run(c, kOverlay, I.OVERLAY_MODE(2));
    for (const Case& c : forms) run(c, kDataForm, I.DATA_TYPE_DISP(2));
    for (const Case& c : rescales) run(c, kRescale, I.RESCALE_MODE(2));

    // Set 1 and the composite offer only "Base" and "No Rescale" and keep
    // their codes.
    I.RESCALE_MODE(1) = 2;
    // The composite's overlay code 4 is set before opening, so the last check shows that OK leaves
    // it untouched even though its list offers only "Base".
    I.OVERLAY_MODE(5) = 4;
    // Builds a look action for the page shown: DLG_NUMITEMS reads how many items the overlay list
    // holds, which must be exactly one.
    auto only = [](const char* overlay, const char* rescale) {
        return onPage(kTabs, [=](DialogRecord& p) {
            int n = 0;
            platform::DLGGETINT(p, kOverlay, n, platform::DLG_NUMITEMS);
            EXPECT_EQ(n, 1);
            EXPECT_EQ(text(p, kOverlay), overlay);
            EXPECT_EQ(text(p, kRescale), rescale);
        });
    };
    // Checks the page shown at opening and then the composite's, and returns to tab 1 before OK;
    // afterwards set 1's rescale code 2 survives although "No Rescale" was the only choice shown.
    userDoes(kDialog, {only("Base", "No Rescale"), DialogAction::selectTab(kTabs, 5), only("Base", "No Rescale"),
                       DialogAction::selectTab(kTabs, 1), DialogAction::press(1)});
    ASSERT_TRUE(app::carryOut(dialogs::DISPLAY_DATA_PARAMETERS_DIALOG2()));
    EXPECT_EQ(I.OVERLAY_MODE(1), 1);
    EXPECT_EQ(I.RESCALE_MODE(1), 2);
    EXPECT_EQ(I.OVERLAY_MODE(5), 4);
}

// Set 1 gets a display (frequency, aerodynamic size, volume weighting, units 3 and 5) that differs
// from set 3's, so the copy made by the peg can be seen on set 3's page.
TEST_F(DisplayDataTest, ThePegCopiesSetOnesDisplayAtOnceAndDisablesSetsTwoToFour) {
    I.PEG_DISPLAY = 0;
    I.DATA_TYPE_DISP(1) = core::DATA_FREQUENCY;
    I.SIZE_TYPE_DISP(1) = core::SIZE_AERO;
    I.WEIGHTING_DISP(1) = core::WEIGHT_VOLUME;
    U.SIZE_UNITS_DISP(1) = 3;
    U.WEIGHT_UNITS_DISP(1) = 5;
    byWeighting(core::WEIGHT_VOLUME, 1) = 5;
    I.WEIGHTING_DISP(3) = core::WEIGHT_VOLUME;
    const Shown own3{"Classified", "Geometric diameter", "micron", "nm^3/cc", true};
    const Shown own5{"Classified", "Geometric diameter", "micron", "micron^3/cc", true};
    const Shown pegged{"Frequency", "Aerodynamic diameter", "mm", "mm^3/cc", false};
    // Same texts as pegged, only enabled: unchecking the peg frees the page but keeps the values
    // it copied.
    const Shown unpegged{"Frequency", "Aerodynamic diameter", "mm", "mm^3/cc", true};
    auto expect = [](const Shown& s) {
        return onPage(kTabs, [s](DialogRecord& p) { EXPECT_EQ(shown(p, core::WEIGHT_VOLUME), s); });
    };
    // The look runs while the dialog is still open, so it proves that sets 2 to 4 received set 1's
    // form, unit and unit for the weighting as soon as the peg was checked, before any OK.
    userDoes(kDialog, {DialogAction::selectTab(kTabs, 3), expect(own3), DialogAction::check(kPeg), expect(pegged),
                       DialogAction::look([&](DialogRecord&) {
                           for (int s = 2; s <= 4; ++s) {
                               EXPECT_EQ(I.DATA_TYPE_DISP(s), core::DATA_FREQUENCY) << s;
                               EXPECT_EQ(U.WEIGHT_UNITS_DISP(s), 5) << s;
                               EXPECT_EQ(byWeighting(core::WEIGHT_VOLUME, s), 5) << s;  // what the conversion uses
                           }
                       }),
                       DialogAction::uncheck(kPeg), expect(unpegged), DialogAction::selectTab(kTabs, 5), expect(own5),
                       DialogAction::look([&](DialogRecord&) {
                           EXPECT_EQ(I.PEG_DISPLAY, 0);  // as read at the last change
                           EXPECT_EQ(I.SIZE_TYPE_DISP(4), core::SIZE_AERO);
                       }),
                       DialogAction::cancel()});
    // Read before carryOut plays the script, so this is set 4's size type before the dialog ran,
    // which Cancel must give back.
    const core::Int sizeType4 = I.SIZE_TYPE_DISP(4);
    EXPECT_FALSE(app::carryOut(dialogs::DISPLAY_DATA_PARAMETERS_DIALOG2()));
    EXPECT_EQ(I.PEG_DISPLAY, 0);
    EXPECT_EQ(I.SIZE_TYPE_DISP(4), sizeType4);  // cancelled: as it was
}

// Set 1 starts with number weighting and unit 2; a unit chosen under the fifth weighting must
// survive a trip to tab 2 and back without changing the first weighting's unit.
TEST_F(DisplayDataTest, EachWeightingRemembersItsUnit) {
    I.WEIGHTING_DISP(1) = core::WEIGHT_NUMBER;
    U.WEIGHT_UNITS_DISP(1) = 2;
    byWeighting(core::WEIGHT_NUMBER, 1) = 2;
    userDoes(kDialog, {DialogAction::check(C.weighting[4]), DialogAction::select(C.weightUnits[4], 6),
                       DialogAction::selectTab(kTabs, 2), DialogAction::selectTab(kTabs, 1),
                       onPage(kTabs,
                              [](DialogRecord& p) {
                                  EXPECT_TRUE(isChecked(p, C.weighting[4]));
                                  EXPECT_EQ(text(p, C.weightUnits[4]), "mg/m^3");
                                  EXPECT_EQ(text(p, C.weightUnits[0]), "#/m^3");
                              }),
                       DialogAction::check(C.weighting[0]), DialogAction::press(1)});
    ASSERT_TRUE(app::carryOut(dialogs::DISPLAY_DATA_PARAMETERS_DIALOG2()));
    EXPECT_EQ(I.WEIGHTING_DISP(1), core::WEIGHT_NUMBER);
    EXPECT_EQ(U.WEIGHT_UNITS_DISP(1), 2);
    EXPECT_EQ(byWeighting(core::WEIGHT_MASS, 1), 6);
    EXPECT_EQ(core::UNIT_FACTORS.SIZE_UNITS_BY_TYPE(core::SIZE_AERO, 1), 2);
}

TEST_F(DisplayDataTest, OkStoresTheShownSetConvertsItAndRefreshesOnlyWithAutomaticRefitting) {
    countPlotPasses();
    // The composite, as the fit leaves it.
    test_support::placeComposite(3);
    // Gives four of the composite's points the sizes 1, 2, 4 and 8.
    for (int j = 0; j < 4; ++j) core::DATASET_POINTS.POINT_SIZE(4002 + j) = float(1 << j);

    struct Case {
        int tab, formItem;
        core::Int autoRefit;
        bool compositePresent;
    } const cases[] = {{5, 2, 0, true}, {1, 3, 0, false}, {1, 2, 0, false}, {1, 1, 1, false}};
    for (const Case& c : cases) {
        passes = 0;
        core::APP_STATE.AUTO_REFIT = c.autoRefit;
        I.CURRENT_SET = 3;
        core::PLOT_RANGE.SHOW_ALL_SETS = core::kFalse;
        // The composite built or not.
        core::PresentFlags present = I.PRESENT;
        // The composite is marked present only for the tab-5 case, and restorePresent installs the
        // changed flags.
        present(5) = c.tab == 5 ? 1 : 0;
        core::restorePresent(present);
        // Zeroing the first converted size of the shown set lets the check after OK prove the set
        // was converted again.
        core::DATASET_POINTS.CONV_SIZE(I.FIRST(c.tab)) = 0.0f;
        userDoes(kDialog, {DialogAction::selectTab(kTabs, c.tab), DialogAction::select(kDataForm, c.formItem),
                           DialogAction::press(1)});
        ASSERT_TRUE(app::carryOut(dialogs::DISPLAY_DATA_PARAMETERS_DIALOG2()));
        // List items are 1-based, so item k stores the code at index k - 1 of
        // dataFormList().codes.
        EXPECT_EQ(I.DATA_TYPE_DISP(c.tab), dataFormList().codes[std::size_t(c.formItem - 1)]) << c.tab;
        EXPECT_GT(core::DATASET_POINTS.CONV_SIZE(I.FIRST(c.tab)), 0.0f) << "converted";
        EXPECT_EQ(I.PRESENT(5), c.compositePresent ? 1 : 0) << c.formItem;
        // A plot pass runs only with automatic refitting, which also makes set 1 current; without
        // it set 3 stays current and SHOW_ALL_SETS stays false.
        EXPECT_EQ(passes > 0, c.autoRefit == 1);
        EXPECT_EQ(I.CURRENT_SET, c.autoRefit ? 1 : 3);
        if (c.autoRefit == 0) {
            EXPECT_FALSE(textio::isTrue(core::PLOT_RANGE.SHOW_ALL_SETS));
        }
    }
    EXPECT_EQ(I.OVERLAY_MODE(5), 1);
}

TEST_F(DisplayDataTest, CancelGivesBackWhatTabChangesAndThePegStored) {
    I.PEG_DISPLAY = 0;
    // Values read before the dialog, to compare with what Cancel leaves.
    const core::Int form2 = I.DATA_TYPE_DISP(2), unit1 = core::UNITS.SIZE_UNITS_DISP(1);
    // A copy of the whole converted-size array, compared as a whole after Cancel.
    const auto convSizes = core::DATASET_POINTS.CONV_SIZE;
    // Changing tab stores the page being left, and checking the peg stores PEG_DISPLAY and copies
    // set 1's form into set 2 at once, as the look shows; the overlay chosen on tab 2 is never
    // stored.
    userDoes(kDialog,
             {DialogAction::select(kDataForm, 2), DialogAction::select(C.sizeUnits, 1),
              DialogAction::selectTab(kTabs, 2), DialogAction::check(kPeg), DialogAction::look([&](DialogRecord&) {
                  EXPECT_EQ(I.DATA_TYPE_DISP(1), core::DATA_FREQUENCY);
                  EXPECT_EQ(I.PEG_DISPLAY, 1);
                  EXPECT_EQ(I.DATA_TYPE_DISP(2), core::DATA_FREQUENCY);  // pegged at the toggle
              }),
              DialogAction::select(kOverlay, 3), DialogAction::cancel()});
    // Cancel undoes all of those stores, yet PAGE_SET keeps 2, the set whose page was shown last.
    EXPECT_FALSE(app::carryOut(dialogs::DISPLAY_DATA_PARAMETERS_DIALOG2()));
    EXPECT_EQ(I.DATA_TYPE_DISP(1), core::DATA_CLASSIFIED);
    EXPECT_EQ(core::UNITS.SIZE_UNITS_DISP(1), unit1);
    EXPECT_EQ(I.PEG_DISPLAY, 0);
    EXPECT_EQ(I.OVERLAY_MODE(2), 2);
    EXPECT_EQ(I.DATA_TYPE_DISP(2), form2);
    EXPECT_EQ(core::DATASET_POINTS.CONV_SIZE, convSizes);  // the sets as they were converted
    EXPECT_EQ(I.PAGE_SET, 2);                              // the set shown last

    // A second run with no tab change: the choice made on the page is dropped on Cancel, and no
    // message appears.
    const core::DATASET_INFO_t before = I;
    userDoes(kDialog, {DialogAction::select(kDataForm, 3), DialogAction::cancel()});
    EXPECT_FALSE(app::carryOut(dialogs::DISPLAY_DATA_PARAMETERS_DIALOG2()));
    EXPECT_EQ(I.DATA_TYPE_DISP(1), before.DATA_TYPE_DISP(1));
    EXPECT_TRUE(messages.empty());
}

// ---------------------------------------------------------------- one page
TEST_F(DisplayDataTest, TheOnePageFormStoresTheCurrentSetOnOkOnly) {
    countPlotPasses();
    // The one-page form, dialog 127, shows only the current set, here set 2.
    putLogSet(2, 5);
    I.CURRENT_SET = 2;
    I.PEG_DISPLAY = 0;
    // Choosing item 2 of the form list and then cancelling stores nothing, so set 2 is still
    // classified.
    userDoes(127, {DialogAction::select(1158, 2), DialogAction::cancel()});
    EXPECT_FALSE(app::carryOut(dialogs::DISPLAY_DATA_PARAMETERS_DIALOG()));
    EXPECT_EQ(I.DATA_TYPE_DISP(2), core::DATA_CLASSIFIED);

    // Checks the state at opening: the form list shows "Classified", the merge ratio shows "1:1",
    // and kTreatZeros is disabled.
    userDoes(127, {DialogAction::look([](DialogRecord& d) {
                       EXPECT_EQ(text(d, 1158), "Classified");
                       EXPECT_EQ(text(d, kMergeRatio), "1:1");
                       EXPECT_TRUE(isChecked(d, 1119));
                       EXPECT_FALSE(testing::DataDialogsFixture::enabled(d, kTreatZeros));
                   }),
                   DialogAction::select(1158, 2), DialogAction::check(1122), DialogAction::select(1105, 1),
                   DialogAction::select(kMergeRatio, 4), DialogAction::press(1)});
    ASSERT_TRUE(app::carryOut(dialogs::DISPLAY_DATA_PARAMETERS_DIALOG()));
    EXPECT_EQ(I.DATA_TYPE_DISP(2), core::DATA_FREQUENCY);
    EXPECT_EQ(I.WEIGHTING_DISP(2), core::WEIGHT_VOLUME);
    EXPECT_EQ(U.WEIGHT_UNITS_DISP(2), 1);
    EXPECT_EQ(byWeighting(core::WEIGHT_VOLUME, 2), 1);  // the unit the conversion takes
    EXPECT_EQ(core::CONDITIONING.MIN_MERGE_RATIO(2), 4);
    // OK also converts the set, which carries the chosen minimum merge ratio into the used one.
    EXPECT_EQ(core::CONDITIONING.USED_MERGE_RATIO(2), 4);  // converted
    // No plot pass runs after OK on this form.
    EXPECT_EQ(passes, 0);
}

// ---------------------------------------------------------------- generators
TEST_F(DisplayDataTest, TheSizeGeneratorDialogShowsTheSetAndSetsOnlyTheScaleOnOk) {
    using namespace generator_dialogs;
    // Four size bounds around three intervals: the dialog shows 3 intervals and the smallest and
    // largest bounds, the largest in exponent form.
    putSet(1, core::DATA_CLASSIFIED, {0.5f, 1, 2, 1e6f}, {1, 2, 3});
    I.CURRENT_SET = 1;
    // Button 2 leaves the x-axis mode as LOG, and button 1 stores the chosen scale, item 1, as
    // LIN; on both runs the 5000 intervals typed leave the set's own count of 3 in place.
    for (int button : {2, 1}) {
        userDoes(kMomentDialog, {DialogAction::look([](DialogRecord& d) {
                                     EXPECT_EQ(text(d, kIntervals), "3");
                                     EXPECT_EQ(text(d, kSmallestSize), "0.5000");
                                     EXPECT_EQ(text(d, kLargestSize), "1.0000E+06");
                                     EXPECT_EQ(text(d, kScale), "Geometric");
                                 }),
                                 DialogAction::type(kIntervals, "5000"), DialogAction::select(kScale, 1),
                                 DialogAction::press(button)});
        EXPECT_TRUE(GENERATE_MOMENT_DATA_DIALOG());
        EXPECT_EQ(core::DATASET_TEXT.X_AXIS_MODE(1).str(), button == 1 ? "LIN" : "LOG");
        EXPECT_EQ(I.N_INTERVALS(1), 3);  // the set's own count
    }
    // Choosing weighting item 3 relabels every mean head to "DgV" and every weighting head to "V",
    // which the look reads before OK.
    userDoes(kWeightingDialog, {DialogAction::select(kWeighting, 3), DialogAction::look([](DialogRecord& d) {
                                    for (int head : kMeanHeads) EXPECT_EQ(text(d, head), "DgV");
                                    for (int head : kWeightingHeads) EXPECT_EQ(text(d, head), "V");
                                    EXPECT_EQ(text(d, kModeFunction[0]), "Lognormal");
                                    EXPECT_EQ(text(d, kModeFunction[1]), "None");
                                    EXPECT_TRUE(isChecked(d, kNormalize));
                                }),
                                DialogAction::press(1)});
    EXPECT_TRUE(GENERATE_WEIGHTING_DATA_DIALOG());
    // opened lists each dialog id in the order it was shown: the moment dialog twice, then the
    // weighting dialog.
    EXPECT_EQ(script->opened, (std::vector<int>{kMomentDialog, kMomentDialog, kWeightingDialog}));
    EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace dialogs
