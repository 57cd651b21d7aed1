// Both dialogs on real widgets (offscreen), driven as a user would; a
// picture of each is kept in test_output/ for inspection.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <string>

#include "core/state.h"
#include "dialog_fixture.h"
#include "dialogs/data_conditioning.h"
#include "dialogs/plot_labels.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_dialogs.h"

namespace dialogs {
namespace {

using platform::DialogAction;

class DialogPicturesTest : public testing::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        platform::qt::testing::app();
        runner = platform::qt::installQtDialogs();
        runner->script = script;
        QDir().mkpath(QUIBLEN_BINARY_DIR "/test_output");
    }
    // A look action that saves a picture of the open dialog.
    static DialogAction picture(const char* name) {
        return DialogAction::look([name](platform::DialogRecord& d) {
            const QImage shot = platform::qt::grabDialog(d);
            ASSERT_FALSE(shot.isNull());
            EXPECT_TRUE(shot.save(QString(QUIBLEN_BINARY_DIR "/test_output/%1.png").arg(name)));
        });
    }
    std::shared_ptr<platform::qt::QtDialogRunner> runner;
};

TEST_F(DialogPicturesTest, DataConditioningOnWidgets) {
    using namespace conditioning_page;
    core::CONDITIONING.MIN_MERGE_RATIO(2) = 7;
    core::CONDITIONING.MIN_FREQ_VALUE(2) = 1e-30f;
    core::CONDITIONING.ZEROS_FLAG(2) = 0;
    userDoes(157, {picture("data_conditioning_set1"), DialogAction::selectTab(1335, 2),
                   DialogAction::type(kMaxIntervalsPerDecade, "40"), DialogAction::check(kAutoTruncate),
                   picture("data_conditioning_set2"), DialogAction::selectTab(1335, 3),
                   DialogAction::type(kCutoffRatio, "250"), DialogAction::press(1)});
    ASSERT_TRUE(DISPLAY_DATA_CONDITIONING_DIALOG());
    EXPECT_EQ(core::CONDITIONING.MAX_INT_PER_DECADE(2), 40);
    EXPECT_EQ(core::CONDITIONING.AUTO_CONDITIONING(2), 1);
    EXPECT_EQ(core::CONDITIONING.MIN_MERGE_RATIO(2), 7);
    EXPECT_EQ(core::CONDITIONING.MAXMIN_FREQ_RATIO(3), 250.0f);
    EXPECT_EQ(core::DATASET_INFO.PAGE_SET, 3);
}

TEST_F(DialogPicturesTest, PlotLabelsOnWidgets) {
    using namespace labels_dialog;
    core::DATASET_TEXT.PLOT_TITLE(1) = "  Urban aerosol, 12 May";
    core::DATASET_TEXT.X_CAPTION(1) = "Dp (\xB5m)";
    core::DATASET_TEXT.Y_CAPTION(1) = "dV/dlogDp (\xB5m\xB3/cc)";
    core::MULTIPLOT_LIST.SET_LABEL(1) = "Morning";
    core::MULTIPLOT_LIST.SET_LABEL(2) = "Noon";
    userDoes(112, {picture("plot_labels_set1"), DialogAction::selectTab(1334, 5),
                   DialogAction::type(kPlotTitle, "Composite"), DialogAction::check(kCustomFonts),
                   DialogAction::type(kFontSize[2], "40"), picture("plot_labels_composite"), DialogAction::press(1)});
    ASSERT_TRUE(PLOT_LABELS_DIALOG());
    EXPECT_EQ(core::DATASET_TEXT.PLOT_TITLE(5).str(), "Composite");
    EXPECT_EQ(core::DATASET_TEXT.PLOT_TITLE(1).str(), "Urban aerosol, 12 May");
    EXPECT_TRUE(textio::isTrue(core::PLOT_SETTINGS.CUSTOM_FONTS));
    EXPECT_EQ(core::PLOT_SETTINGS.FONT_SIZE(3), 40);
}

}  // namespace
}  // namespace dialogs
