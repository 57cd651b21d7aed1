// Both dialogs on real widgets (offscreen), driven as a user would; a
// picture of each is kept in test_output/ for inspection.
#include <gtest/gtest.h>

#include <string>

#include "core/state.h"
#include "dialog_fixture.h"
#include "dialogs/data_conditioning.h"
#include "dialogs/fit_parameters_dialog.h"
#include "dialogs/fit_parameters_page.h"
#include "dialogs/plot_labels.h"

namespace dialogs {
namespace {

using platform::DialogAction;
using testing::picture;

// Fixture whose scripted dialogs run on real offscreen widgets, so the picture actions have
// something to grab.
class DialogPicturesTest : public testing::DialogFixture {
protected:
    void SetUp() override {
        // The base setup has to run first, because useWidgets hands the widget dialogs the script
        // that DialogFixture::SetUp creates.
        DialogFixture::SetUp();
        useWidgets();
    }
};

TEST_F(DialogPicturesTest, DataConditioningOnWidgets) {
    using namespace conditioning_page;
    // These set-2 values are never touched by the scripted actions, and after OK the merge ratio
    // is still expected to be 7, so fields the user leaves alone must be written back unchanged.
    core::CONDITIONING.MIN_MERGE_RATIO(2) = 7;
    core::CONDITIONING.MIN_FREQ_VALUE(2) = 1e-30f;
    core::CONDITIONING.ZEROS_FLAG(2) = 0;
    // Each action acts on the tab shown at that moment, so selectTab comes before typing into that
    // set's fields, and press(1) (OK) comes last so that everything typed gets stored.
    userDoes(157, {picture("data_conditioning_set1"), DialogAction::selectTab(1335, 2),
                   DialogAction::type(kMaxIntervalsPerDecade, "40"), DialogAction::check(kAutoTruncate),
                   picture("data_conditioning_set2"), DialogAction::selectTab(1335, 3),
                   DialogAction::type(kCutoffRatio, "250"), DialogAction::press(1)});
    // The dialog closes while tab 3 is shown, which is why PAGE_SET is expected to be 3
    // afterwards.
    ASSERT_TRUE(app::carryOut(dialogs::DISPLAY_DATA_CONDITIONING_DIALOG()));
    EXPECT_EQ(core::CONDITIONING.MAX_INT_PER_DECADE(2), 40);
    EXPECT_EQ(core::CONDITIONING.AUTO_CONDITIONING(2), 1);
    EXPECT_EQ(core::CONDITIONING.MIN_MERGE_RATIO(2), 7);
    EXPECT_EQ(core::CONDITIONING.MAXMIN_FREQ_RATIO(3), 250.0f);
    EXPECT_EQ(core::DATASET_INFO.PAGE_SET, 3);
}

TEST_F(DialogPicturesTest, PlotLabelsOnWidgets) {
    using namespace labels_dialog;
    // The test never edits set 1's title, yet after OK it is expected without these leading
    // spaces, so the dialog trims it.
    core::DATASET_TEXT.PLOT_TITLE(1) = "  Urban aerosol, 12 May";
    core::DATASET_TEXT.X_CAPTION(1) = "Dp (\xB5m)";
    core::DATASET_TEXT.Y_CAPTION(1) = "dV/dlogDp (\xB5m\xB3/cc)";
    core::MULTIPLOT_LIST.SET_LABEL(1) = "Morning";
    core::MULTIPLOT_LIST.SET_LABEL(2) = "Noon";
    // Tab 5's title lands in PLOT_TITLE(5), and kFontSize[2] is stored as FONT_SIZE(3): the field
    // arrays count from zero, the core arrays from one.
    userDoes(112, {picture("plot_labels_set1"), DialogAction::selectTab(1334, 5),
                   DialogAction::type(kPlotTitle, "Composite"), DialogAction::check(kCustomFonts),
                   DialogAction::type(kFontSize[2], "40"), picture("plot_labels_composite"), DialogAction::press(1)});
    ASSERT_TRUE(app::carryOut(dialogs::PLOT_LABELS_DIALOG()));
    EXPECT_EQ(core::DATASET_TEXT.PLOT_TITLE(5).str(), "Composite");
    EXPECT_EQ(core::DATASET_TEXT.PLOT_TITLE(1).str(), "Urban aerosol, 12 May");
    EXPECT_TRUE(textio::isTrue(core::PLOT_SETTINGS.CUSTOM_FONTS));
    EXPECT_EQ(core::PLOT_SETTINGS.FONT_SIZE(3), 40);
}

// A fitted trimodal set: its results shown as start values.
void fittedTrimodalSet(int k) {
    // Rows are modes 1 to 3 and columns are parameters 1 to 3, read as params[m-1][p-1]; for
    // example, mode 2's second parameter is 0.182, inside the 0.1 to 0.3 bounds set below.
    const float params[3][3] = {{812.0f, 0.0415f, 1.62f}, {1530.0f, 0.182f, 1.91f}, {96.4f, 2.37f, 2.2f}};
    for (int m = 1; m <= 3; ++m) {
        for (int p = 1; p <= 3; ++p) core::FIT_RESULTS.FIT_PARAMS(p, m, k) = params[m - 1][p - 1];
        // Modes 1 and 2 get result code 2, mode 3 gets 3.
        core::FIT_RESULTS.MODE_RESULT(m, k) = m == 3 ? 3 : 2;
    }
    core::FIT_SETTINGS.FIT_FUNCTION(3, k) = 1003;
    core::FIT_SETTINGS.FREEZE(3, 1, k) = 1;
    core::FIT_SETTINGS.PARAM_MIN(2, 2, k) = 0.1f;
    core::FIT_SETTINGS.PARAM_MAX(2, 2, k) = 0.3f;
}

TEST_F(DialogPicturesTest, FitParametersOnWidgets) {
    using namespace fit_page;
    core::DATASET_INFO.N_SETS = 2;
    fittedTrimodalSet(1);
    // kFunction[3] is the fourth mode's function field, checked afterwards as FIT_FUNCTION(4, 1),
    // and kValue[0][0] is PARAM(1, 1, 1).
    userDoes(144, {picture("fit_parameters_set1"), DialogAction::select(kFunction[3], 2),
                   DialogAction::type(kValue[0][0], "800"), DialogAction::selectTab(1184, 5),
                   picture("fit_parameters_composite_from_components"), DialogAction::check(kFromComposite),
                   picture("fit_parameters_composite_own"), DialogAction::press(1)});
    ASSERT_TRUE(app::carryOut(dialogs::FIT_PARAMETERS_DIALOG2()));
    EXPECT_EQ(core::FIT_SETTINGS.FIT_FUNCTION(4, 1), 1002);
    EXPECT_EQ(core::FIT_SETTINGS.PARAM(1, 1, 1), 800.0f);
    EXPECT_EQ(core::FIT_SETTINGS.COMPOSITE_MODE_SOURCE, 0);
    EXPECT_EQ(core::DATASET_INFO.PAGE_SET, 5);
}

TEST_F(DialogPicturesTest, SingleSetFitParametersOnWidgets) {
    using namespace fit_page;
    // The single-set dialog edits the current set, so the fit goes into set 2, and kFreeze[1][1]
    // and kValue[1][1] land on FREEZE(2, 2, 2) and PARAM(2, 2, 2).
    core::DATASET_INFO.CURRENT_SET = 2;
    fittedTrimodalSet(2);
    userDoes(single_fit_dialog::kDialog, {picture("fit_parameters_single_set2"), DialogAction::check(kFreeze[1][1]),
                                          DialogAction::type(kValue[1][1], "0.2"), DialogAction::press(1)});
    ASSERT_TRUE(app::carryOut(dialogs::FIT_PARAMETERS_DIALOG()));
    EXPECT_EQ(core::FIT_SETTINGS.FREEZE(2, 2, 2), 1);
    EXPECT_EQ(core::FIT_SETTINGS.PARAM(2, 2, 2), 0.2f);
}

}  // namespace
}  // namespace dialogs
