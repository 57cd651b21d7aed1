// The data dialogs on real widgets (offscreen), driven as a user would; a
// picture of each is kept in test_output/ for inspection.
#include <gtest/gtest.h>

#include <string>

#include "core/state.h"
#include "data_dialogs_fixture.h"
#include "dialogs/data_generators.h"
#include "dialogs/display_data.h"
#include "dialogs/generator_dialogs.h"
#include "dialogs/input_data.h"

namespace dialogs {
namespace {

using platform::DialogAction;
using namespace generator_controls;

using testing::picture;

class DataDialogPicturesTest : public testing::DataDialogsFixture {
protected:
    // The base setup runs first, then useWidgets switches the fixture to real offscreen widgets.
    void SetUp() override {
        DataDialogsFixture::SetUp();
        useWidgets();
    }
};

TEST_F(DataDialogPicturesTest, InputDataWithTheEditorOnWidgets) {
    // Set 2 is stored beforehand with fractional errors, so its page shows the editor with what
    // was stored.
    putLogSet(2, 8, 0.5f);
    core::DATASET_INFO.ERROR_TYPE(2) = core::ERROR_FRACTIONAL;
    // Set 1: a bimodal spectrum generated over 0.01 to 20 micron, scrolled
    // down a little; then set 2 as it was stored, one value typed.
    userDoes(150, join({{DialogAction::type(kSizeMin, "0.01"), DialogAction::type(kSizeMax, "20"),
                         DialogAction::type(kSizeCount, "12"), DialogAction::press(kSizeButton),
                         DialogAction::check(kUseExistingSizes), DialogAction::select(kModeFunction[0], 2),
                         DialogAction::type(kModeTotal[0], "1000"), DialogAction::type(kModeMean[0], "0.08"),
                         DialogAction::type(kModeSpread[0], "1.6"), DialogAction::select(kModeFunction[1], 3),
                         DialogAction::type(kModeTotal[1], "300"), DialogAction::type(kModeMean[1], "3"),
                         DialogAction::type(kModeSpread[1], "2"), DialogAction::press(kDistButton),
                         DialogAction::scroll(editor_grid::kScrollBar, 9), picture("input_data_set1"),
                         DialogAction::selectTab(1312, 2)},
                        typeRows({{"", "12.5"}}, 3),
                        {picture("input_data_set2"), DialogAction::press(1)}}));
    ASSERT_TRUE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));
    // Set 1 now has the 39 intervals of the generated grid and is marked present.
    EXPECT_EQ(core::DATASET_INFO.N_INTERVALS(1), 39);
    EXPECT_EQ(core::DATASET_INFO.PRESENT(1), 1);
    // The value typed on set 2's page lands at its third point, two after FIRST.
    EXPECT_EQ(core::DATASET_POINTS.POINT_DATA(core::DATASET_INFO.FIRST(2) + 2), 12.5f);
    EXPECT_TRUE(messages.empty());
}

TEST_F(DataDialogPicturesTest, DisplayDataAndTheSmallerDialogsOnWidgets) {
    // Set 1 of 1000 intervals, so the input-data dialog opens as dialog 154, without the editor.
    putLogSet(1, 1000, 1e-3f, 1.005f);
    putLogSet(2, 20);
    core::DATASET_INFO.PEG_DISPLAY = 0;
    core::DATASET_INFO.OVERLAY_MODE(2) = core::OVERLAY_MERGED;
    userDoes(145, {DialogAction::selectTab(1312, 2), DialogAction::select(1160, 2), picture("display_data_set2"),
                   DialogAction::check(1338), picture("display_data_set2_pegged"), DialogAction::press(1)});
    ASSERT_TRUE(app::carryOut(dialogs::DISPLAY_DATA_PARAMETERS_DIALOG2()));
    // What was chosen on set 2's page is stored on OK: its rescale mode reads 1.
    EXPECT_EQ(core::DATASET_INFO.RESCALE_MODE(2), 1);
    // Set 1 of 1000 intervals: the input-data dialog without the editor.
    userDoes(154, {picture("input_data_parameters"), DialogAction::press(1)});
    ASSERT_TRUE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));
    userDoes(127, {picture("display_data_one_page"), DialogAction::press(2)});
    // Closed with button 2, so the call reports no OK.
    EXPECT_FALSE(app::carryOut(dialogs::DISPLAY_DATA_PARAMETERS_DIALOG()));
    userDoes(103, {picture("generate_size_data"), DialogAction::press(2)});
    EXPECT_TRUE(GENERATE_MOMENT_DATA_DIALOG());
    // Item 4 of the weighting list is chosen before the picture, then the dialog is closed with
    // button 2.
    userDoes(104, {DialogAction::select(generator_dialogs::kWeighting, 4), picture("generate_weighting_data"),
                   DialogAction::press(2)});
    EXPECT_TRUE(GENERATE_WEIGHTING_DATA_DIALOG());
    EXPECT_EQ(messages.size(), 1u);  // "Datapoint limit exceeded"
}

}  // namespace
}  // namespace dialogs
