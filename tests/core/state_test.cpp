#include "core/state.h"
#include "core/data_sets.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/api/message_box.h"
#include "support/set_layout.h"

#include <string>

namespace {

using namespace core;

std::string trimmed(std::string_view s) {
    const auto e = s.find_last_not_of(' ');
    return std::string(e == std::string_view::npos ? std::string_view() : s.substr(0, e + 1));
}

class StateTest : public ::testing::Test {
protected:
    void SetUp() override { resetInitialState(); }
    void TearDown() override { resetInitialState(); }
};

TEST_F(StateTest, FreshStartShowsSetOneWithNoSetPresent) {
    EXPECT_EQ(DATASET_INFO.CURRENT_SET, 1);
    for (int k = 1; k <= kSets; ++k) EXPECT_EQ(DATASET_INFO.PRESENT(k), 0);
    const int overlay[] = {1, 2, 2, 2, 1};
    const int first[] = {1, 1, 1, 1, 4002};
    for (int k = 1; k <= kSets; ++k) {
        EXPECT_EQ(DATASET_INFO.OVERLAY_MODE(k), overlay[k - 1]);
        EXPECT_EQ(DATASET_INFO.FIRST(k), first[k - 1]);
        EXPECT_EQ(FIT_SETTINGS.FIT_FUNCTION(1, k), 2);
        EXPECT_EQ(FIT_SETTINGS.FIT_FUNCTION(2, k), 1002);
        EXPECT_EQ(FIT_SETTINGS.FIT_FUNCTION(3, k), 1002);
        for (int m = 4; m <= kModes; ++m) EXPECT_EQ(FIT_SETTINGS.FIT_FUNCTION(m, k), 0);
        EXPECT_EQ(trimmed(DATASET_TEXT.MODE_TYPE_WORDS(1, k).view()), "LNDF");
        EXPECT_EQ(trimmed(DATASET_TEXT.MODE_TYPE_WORDS(6, k).view()), "NONE");
        EXPECT_EQ(trimmed(DATASET_TEXT.PLOT_TITLE(k).view()), "Title");
        EXPECT_EQ(trimmed(DATASET_TEXT.X_AXIS_MODE(k).view()), "LOG");
        const int byWeighting[] = {1, 3, 3, 3, 4};
        for (int w = 1; w <= 5; ++w) EXPECT_EQ(UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(w, k), byWeighting[w - 1]);
        for (int t = 1; t <= 6; ++t) EXPECT_EQ(UNIT_FACTORS.SIZE_UNITS_BY_TYPE(t, k), 2);
    }
    EXPECT_EQ(DATASET_INFO.LAST(0), -1);
    EXPECT_EQ(CONDITIONING.TARGET_CRITERION(1), 0.02f);
    EXPECT_EQ(CONDITIONING.TARGET_CRITERION(5), 1e-6f);
    EXPECT_EQ(DATASET_POINTS.POINT_SIZE(8004), 1e-30f);
    EXPECT_EQ(DATASET_POINTS.POINT_INCLUDE(1), kTrue);
    EXPECT_EQ(FIT_SETTINGS.PARAM_MAX(6, 6, 5), 1e30f);
    EXPECT_EQ(PLOT_SETTINGS.COLOR_PLOTS, kTrue);
    EXPECT_EQ(FREEFORMAT.FF_KIND_COLUMN(1), 1);
    EXPECT_EQ(FREEFORMAT.FF_KIND_COLUMN(2), 2);
    EXPECT_EQ(FREEFORMAT.FF_KIND_COLUMN(3), 0);
    EXPECT_EQ(trimmed(PLOT_SETTINGS.FONT_NAMES(3).view()), "Palatino");
    EXPECT_EQ(trimmed(APP_STATE.DEFAULT_EXTENSION.view()), "DAT");
}

TEST_F(StateTest, ResetUndoesChanges) {
    core::markPresent(2);
    DATASET_POINTS.CONV_DATA(17) = 5.0f;
    DATASET_TEXT.TEXT_BOX = "hello";
    FIT_RESULTS.FIT_PARAMS(4, 6, 2) = 3.0f;
    resetInitialState();
    EXPECT_EQ(DATASET_INFO.PRESENT(2), 0);
    EXPECT_EQ(DATASET_POINTS.CONV_DATA(17), 1e-30f);
    EXPECT_EQ(trimmed(DATASET_TEXT.TEXT_BOX.view()), "");
    EXPECT_EQ(FIT_RESULTS.FIT_PARAMS(4, 6, 2), 0.0f);
}

// The placing of core/data_sets packs the component sets back to back, each
// with its extra boundary element, up to index 4001; what does not fit is
// cut and said, never shown by the placing itself.
TEST_F(StateTest, ComponentSetsArePackedBackToBackUpToIndex4001) {
    std::vector<std::string> captions;
    const auto previous =
        platform::setMessageBoxHandler([&](std::string_view c, std::string_view) { captions.emplace_back(c); });
    using core::SetEntry;
    using core::SetStart;
    EXPECT_EQ(core::placeSet(1, 10, SetStart::Behind, SetEntry::Anew).intervals, 10);
    core::markPresent(1);
    EXPECT_EQ(core::placeSet(2, 5, SetStart::Behind, SetEntry::Anew).intervals, 5);
    core::markPresent(2);
    EXPECT_EQ(DATASET_INFO.FIRST(1), 1);
    EXPECT_EQ(DATASET_INFO.LAST(1), 10);
    EXPECT_EQ(DATASET_INFO.FIRST(2), 12);  // after set 1's extra boundary at 11
    EXPECT_EQ(DATASET_INFO.LAST(2), 16);

    // Set 1 of 4000 intervals fits exactly, its extra boundary at 4001; set
    // 2, moved up behind it, has no room left and is closed.
    const core::Placement whole = core::placeSet(1, 4000, SetStart::Behind, SetEntry::Anew);
    EXPECT_EQ(whole.intervals, 4000);
    EXPECT_FALSE(whole.cut);
    EXPECT_TRUE(whole.laterSetsCut);
    EXPECT_EQ(DATASET_INFO.LAST(1), 4000);
    EXPECT_EQ(DATASET_INFO.PRESENT(2), 0);
    // One more is cut, and the cut said.
    const core::Placement cut = core::placeSet(1, 4001, SetStart::Behind, SetEntry::Anew);
    EXPECT_EQ(cut.intervals, 4000);
    EXPECT_TRUE(cut.cut);
    ASSERT_EQ(cut.said().messages().size(), 1u);
    EXPECT_EQ(cut.said().messages()[0].caption, "Data limit exceeded");
    EXPECT_EQ(cut.said().messages()[0].text, "Data limit of 4000 exceeded. Data will be truncated.");
    // No room at all behind a full set 1: nothing changes.
    EXPECT_FALSE(core::placeSet(2, 10, SetStart::Behind, SetEntry::Anew).placed());
    EXPECT_TRUE(captions.empty());
    platform::setMessageBoxHandler(previous);
}

TEST_F(StateTest, EnteringASetAnewResetsSlotsFourToSix) {
    for (int p = 1; p <= 6; ++p) FIT_RESULTS.FIT_PARAMS(p, 2, 3) = static_cast<float>(p);
    resetFitResultSlots(3);
    const float want[] = {1.0f, 2.0f, 3.0f, 0.0f, -1e30f, 1e30f};
    for (int p = 1; p <= 6; ++p) EXPECT_EQ(FIT_RESULTS.FIT_PARAMS(p, 2, 3), want[p - 1]) << p;
    EXPECT_EQ(FIT_RESULTS.REPORT_PARAMS(5, 6, 3), -1e30f);
    EXPECT_EQ(FIT_RESULTS.FIT_PARAMS(5, 2, 2), 0.0f);  // other sets untouched
}

// The import goes by FF_COLUMN_KIND; two kinds naming one column leave it
// to the higher kind (size and data in column 1: data, no size column).
TEST_F(StateTest, ColumnMapIsTheInverseOfTheKindColumns) {
    auto& ff = FREEFORMAT;
    ff.FF_COLUMN_KIND(7) = 3;  // stale entries go
    ff.FF_KIND_COLUMN.fill(0);
    ff.FF_KIND_COLUMN(1) = 1;
    ff.FF_KIND_COLUMN(2) = 1;
    ff.FF_KIND_COLUMN(5) = 10;
    ff.FF_KIND_COLUMN(6) = 4;
    ff.FF_KIND_COLUMN(3) = 11;  // no such column: ignored
    rebuildFreeFormatColumnMap();
    const Int want[10] = {2, 0, 0, 6, 0, 0, 0, 0, 0, 5};
    for (int j = 1; j <= 10; ++j) EXPECT_EQ(ff.FF_COLUMN_KIND(j), want[j - 1]) << j;
}

}  // namespace
