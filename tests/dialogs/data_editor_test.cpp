// The data editor's grid and its automatic data entry, driven through the
// input-data dialog as a user would.
#include "dialogs/data_editor.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/state.h"
#include "data_dialogs_fixture.h"
#include "dialogs/data_generators.h"
#include "dialogs/data_set_page.h"
#include "dialogs/input_data.h"
#include "dialogs/module_state.h"
#include "dialogs/tabbed_frame.h"

namespace dialogs {
namespace {

using platform::DialogAction;
using platform::DialogRecord;
using testing::Row;
using namespace editor_grid;
using namespace generator_controls;
// kDialog is the dialog number that userDoes queues actions for and that
// INPUT_DATA_PARAMETERS_DIALOG2 opens; kTabs is the tab control whose shown page onPage hands to a
// check.
constexpr int kDialog = 150, kTabs = 1312;

// Adds a handle on the editor's buffers and the checks that read the grid's scroll position from
// its row labels. Each test queues its actions with userDoes and then runs the dialog with
// app::carryOut, which returns true for OK and false for Cancel.
class DataEditorTest : public testing::DataDialogsFixture {
protected:
    // Read after the dialog closes, this shows what OK or Cancel left in the editor's store, such
    // as the first row shown for each set.
    dialogs::EDITOR_BUFFERS_t& E = dialogs::detail::moduleState().EDITOR_BUFFERS;
    // The labels of the 15 grid rows.
    static std::vector<std::string> labels(DialogRecord& p) {
        // Reads the label of every grid row, top to bottom, from the page the caller passes in.
        std::vector<std::string> v;
        for (int r = 1; r <= kRows; ++r) v.push_back(text(p, rowLabel(r)));
        return v;
    }
    // The labels expected when row `first` is at the top. With first 987 they run from "Data 987"
    // to "Data 1001", the last row the grid can show.
    static std::vector<std::string> labelsFrom(int first) {
        std::vector<std::string> v;
        for (int i = first; i < first + kRows; ++i) v.push_back("Data " + std::to_string(i));
        return v;
    }
    // Labels are compared instead of the scroll bar, so the check also proves that the cells were
    // refilled for the new first row.
    static DialogAction expectFirstRow(int first) {
        return onPage(kTabs, [first](DialogRecord& p) { EXPECT_EQ(labels(p), labelsFrom(first)); });
    }
    // The scroll bar's position is the row number shown in grid row 1.
    static DialogAction scroll(int position) { return DialogAction::scroll(kScrollBar, position); }
};

TEST_F(DataEditorTest, TheGridScrollsByRowAndPageWithinRowsOneTo1001) {
    // Gives 41 sizes in rows 1 to 41 and 40 data values in rows 1 to 40, so row 42 is the first
    // row with every cell blank.
    putLogSet(1, 40);
    // Positions past 987 are held at 987, because rows 987 to 1001 fill the 15 grid rows.
    // Scrolling to 1001, 988 or 1002 all leave 987 at the top.
    userDoes(kDialog, {expectFirstRow(1), scroll(2), expectFirstRow(2), scroll(17), expectFirstRow(17),
                       // the rows behind the set's points and its closing boundary are blank
                       scroll(42),
                       onPage(kTabs,
                              [](DialogRecord& p) {
                                  // A blank row shows 0 for size, data and error and 1 in both
                                  // correction columns.
                                  EXPECT_EQ(text(p, sizeCell(1)), "0.0000");
                                  EXPECT_EQ(text(p, sizeCorrCell(1)), "1.0000");
                                  EXPECT_EQ(text(p, dataCell(1)), "0.0000");
                                  EXPECT_EQ(text(p, dataCorrCell(1)), "1.0000");
                                  EXPECT_EQ(text(p, errorCell(1)), "0.0000");
                              }),
                       scroll(1001), expectFirstRow(987), scroll(988), expectFirstRow(987), scroll(987 + 15),
                       expectFirstRow(987), DialogAction::press(1)});
    // OK closes the dialog, so carryOut returns true.
    ASSERT_TRUE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));
    // The grid's last scroll position outlives the dialog in the buffers of set 1.
    EXPECT_EQ(E.EDITOR_FIRST_ROW(1), 987);
}

// The keys in a cell without a display: the grid follows the row, and
// Ctrl+End finds the set's last row by what the grid holds, a size just
// typed below the set's points included.
TEST_F(DataEditorTest, KeysMoveTheGridToTheRow) {
    using platform::DialogKey;
    putLogSet(1, 40);  // 41 sizes
    // Control 0 sends the key to whatever holds the focus, as the focus checks after each key
    // show.
    auto key = [](DialogKey k) { return DialogAction::key(0, k); };
    auto focused = [](int id) {
        return DialogAction::look([id](DialogRecord& d) { EXPECT_EQ(d.focus().control, id); });
    };
    // Down from grid row 15 needs row 16, so the top becomes 2 and the focus stays in grid row 15.
    // Ctrl+End goes to row 41, the closing boundary, with top 27 (41 - 14). Two Downs from row 40
    // bring row 42 in with top 28. Once 99 is typed in row 42, Ctrl+End counts that row, and the
    // top is 28 again.
    userDoes(kDialog, {DialogAction::key(sizeCell(15), DialogKey::Down),
                       expectFirstRow(2),
                       focused(sizeCell(15)),
                       key(DialogKey::Last),
                       expectFirstRow(27),
                       focused(sizeCell(15)),
                       DialogAction::type(sizeCorrCell(15), "1"),
                       DialogAction::key(sizeCorrCell(15), DialogKey::Up),
                       focused(sizeCorrCell(14)),
                       key(DialogKey::Down),
                       key(DialogKey::Down),
                       expectFirstRow(28),
                       DialogAction::type(sizeCell(15), "99"),
                       key(DialogKey::First),
                       expectFirstRow(1),
                       focused(sizeCorrCell(1)),
                       key(DialogKey::Last),
                       expectFirstRow(28),
                       focused(sizeCorrCell(15)),
                       DialogAction::look([this](DialogRecord&) { EXPECT_EQ(E.EDITOR_SIZE(42), 99.0f); }),
                       DialogAction::cancel()});
    EXPECT_FALSE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));  // cancelled
    EXPECT_EQ(E.EDITOR_SIZE(42), 0.0f);                                     // Cancel gives the editor's store back too
}

TEST_F(DataEditorTest, TypedValuesSurviveScrollingAndUntouchedValuesComeBackUnchanged) {
    // A ratio with many digits gives sizes that the grid's rounding cannot show exactly. The later
    // bit-for-bit check proves that untouched rows go back as they were stored, not as the text
    // shown.
    putLogSet(1, 40, 0.1f, 1.1234567f);
    putLogSet(2, 5);
    core::DATASET_POINTS.POINT_ERROR(5) = -2.5e-5f;  // shown as 0, stored back as 0
    // Nine significant digits are more than the grid shows, so the bit-for-bit check after OK
    // tests that this correction is not rewritten from its shown text.
    core::DATASET_POINTS.DATA_CORR(7) = 0.123456789f;
    // A copy of the whole point store taken before the dialog runs, to compare bits with after OK.
    const core::DATASET_POINTS_t before = core::DATASET_POINTS;
    // Scrolling to row 100 and back to row 1 takes the typed rows off the grid and puts them back,
    // so their values must live in the editor's store between scrolls. Each tab then keeps its own
    // scroll position: 30 for set 1 and 3 for set 2.
    userDoes(kDialog, {DialogAction::type(sizeCell(3), "0.123456789012"), DialogAction::type(dataCell(15), "7"),
                       scroll(100), scroll(1),
                       onPage(kTabs,
                              [](DialogRecord& p) {
                                  // The cell shows five significant digits of what was typed, but
                                  // the next check shows that OK stores the whole text.
                                  EXPECT_EQ(text(p, sizeCell(3)), "0.12346");
                                  EXPECT_EQ(text(p, dataCell(15)), "7.0000");
                              }),
                       // each tab keeps its own first row
                       scroll(30), DialogAction::selectTab(kTabs, 2), expectFirstRow(1), scroll(3),
                       DialogAction::selectTab(kTabs, 1), expectFirstRow(30), DialogAction::selectTab(kTabs, 2),
                       expectFirstRow(3), DialogAction::press(1)});
    ASSERT_TRUE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));
    const auto& P = core::DATASET_POINTS;
    EXPECT_EQ(P.POINT_SIZE(3), 0.123456789012f);  // the whole text
    EXPECT_EQ(P.POINT_DATA(15), 7.0f);
    EXPECT_EQ(P.POINT_ERROR(5), 0.0f);
    // Bits are compared because float equality counts 0.0 and -0.0 as equal. A value read back
    // from its shown text could also differ in its last bit without failing a looser check.
    for (int i = 1; i <= 41; ++i) {
        if (i == 3) continue;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(P.POINT_SIZE(i)), std::bit_cast<std::uint32_t>(before.POINT_SIZE(i)))
            << i;
    }
    EXPECT_EQ(std::bit_cast<std::uint32_t>(P.DATA_CORR(7)), std::bit_cast<std::uint32_t>(before.DATA_CORR(7)));
    EXPECT_TRUE(messages.empty());
}

// The head is read on each tab and again after the error type list changes, before OK, so the head
// follows the list while the dialog is open.
TEST_F(DataEditorTest, TheErrorColumnsHeadFollowsTheSetsErrorType) {
    putLogSet(1, 4);
    putLogSet(2, 4);
    core::DATASET_INFO.ERROR_TYPE(2) = core::ERROR_FRACTIONAL;
    auto head = [](const char* expected) {
        return onPage(kTabs, [expected](DialogRecord& p) { EXPECT_EQ(text(p, data_page::kErrorHeader), expected); });
    };
    userDoes(kDialog, {head("Data abs error"), DialogAction::selectTab(kTabs, 2), head("Data frac error"),
                       DialogAction::select(data_page::kErrorType, 1), head("Data abs error"), DialogAction::press(1)});
    ASSERT_TRUE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));
    // OK stores the list's item 1 as the absolute error type for set 2.
    EXPECT_EQ(core::DATASET_INFO.ERROR_TYPE(2), core::ERROR_ABSOLUTE);
}

// Rows from the first given to 1001 take the size, the data (also as the
// error) and the correction (of sizes and data); a first row beyond 1001
// changes nothing.
TEST(EditorBuffers, InitializeDialogTempArraysFillsTheRowsFromTheFirstOn) {
    auto& E = dialogs::detail::moduleState().EDITOR_BUFFERS;
    // Nine in every column marks the rows the call leaves untouched.
    for (auto* column : {&E.EDITOR_SIZE, &E.EDITOR_DATA, &E.EDITOR_ERROR, &E.EDITOR_SIZE_CORR, &E.EDITOR_DATA_CORR})
        column->fill(9.0f);
    // Starting at row 998, rows 998 to 1001 get size 1.5, data 2.5 in both the data and error
    // columns, and 0.5 in both correction columns.
    INITIALIZE_DIALOG_TEMP_ARRAYS(998, 1.5f, 2.5f, 0.5f);
    // Row 997 is just before the first row given, so it must keep 9. Row 1001 is the last row of
    // the buffers.
    for (core::Int i : {997, 998, 1001}) {
        const bool filled = i >= 998;
        EXPECT_EQ(E.EDITOR_SIZE(i), filled ? 1.5f : 9.0f) << i;
        EXPECT_EQ(E.EDITOR_DATA(i), filled ? 2.5f : 9.0f) << i;
        EXPECT_EQ(E.EDITOR_ERROR(i), filled ? 2.5f : 9.0f) << i;
        EXPECT_EQ(E.EDITOR_SIZE_CORR(i), filled ? 0.5f : 9.0f) << i;
        EXPECT_EQ(E.EDITOR_DATA_CORR(i), filled ? 0.5f : 9.0f) << i;
    }
    // A first row of 1002 is past the end of the buffers, and row 1001 keeps what the call before
    // wrote.
    INITIALIZE_DIALOG_TEMP_ARRAYS(1002, 7.0f, 7.0f, 7.0f);
    EXPECT_EQ(E.EDITOR_SIZE(1001), 1.5f);
}

// Per decade: 1 to 1000 spans 3 decades, and 3 times 10 gives 30 intervals of ratio 10^(1/10) =
// 1.2589. In total: 10 intervals of ratio 1000^(1/10) = 1.9953. For 1 to 50, 1.699 decades times
// 10 is truncated to 16. The ratio becomes 50^(1/16) = 1.2771, so row 17 still lands on 50.
TEST(LogSizes, RangeCountAndKindGiveTheIntervals) {
    struct Case {
        float a, b;
        core::Int count, kind;
        int n;
        std::vector<double> sizes;  // rows 1, 2, 3 and n + 1
    } const cases[] = {
        {1, 1000, 10, kPerDecade, 30, {1, 1.2589, 1.5849, 1000}},
        {1, 1000, 10, kInTotal, 10, {1, 1.9953, 3.9811, 1000}},
        {1, 50, 10, kPerDecade, 16, {1, 1.2771, 1.6310, 50}},  // 16.99 intervals, truncated
    };
    for (const Case& c : cases) {
        // Both columns are filled with 9 before each case, to show that rows past the new sizes
        // are cleared and that the data column is not touched.
        dialogs::detail::moduleState().EDITOR_BUFFERS.EDITOR_SIZE.fill(9.0f);
        dialogs::detail::moduleState().EDITOR_BUFFERS.EDITOR_DATA.fill(9.0f);
        // The return value is the number of intervals, one fewer than the sizes written.
        ASSERT_EQ(generateLogSizes(c.a, c.b, c.count, c.kind), c.n) << c.b;
        const auto& size = dialogs::detail::moduleState().EDITOR_BUFFERS.EDITOR_SIZE;
        const int rows[] = {1, 2, 3, c.n + 1};
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(size(rows[j]), c.sizes[std::size_t(j)], 2e-4 * c.sizes[std::size_t(j)]) << c.b;
        for (int i = 1; i <= c.n; ++i) EXPECT_GT(size(i + 1), size(i));
        // The row after the closing boundary is set to 0, so a count of positive sizes stops
        // there. Row 1001 is zeroed too.
        EXPECT_EQ(size(c.n + 2), 0.0f);
        EXPECT_EQ(size(1001), 0.0f);
        EXPECT_EQ(dialogs::detail::moduleState().EDITOR_BUFFERS.EDITOR_DATA(1),
                  9.0f);  // the other columns are untouched
    }
}

// A fixture of its own so that the refusal messages are collected in `messages` without the
// data-set helpers.
class LogSizesRefusal : public testing::DialogFixture {};

TEST_F(LogSizesRefusal, ImpossibleRangesAndCountsChangeNothing) {
    struct Case {
        float a, b;
        core::Int count, kind;
        const char* text;
    } const cases[] = {
        {0, 10, 10, kPerDecade, "The minimum size must be above 0."},
        {-1, 10, 10, kPerDecade, "The minimum size must be above 0."},
        {10, 10, 10, kPerDecade, "The maximum size must be above the minimum size."},
        {10, 5, 10, kInTotal, "The maximum size must be above the minimum size."},
        {1e-30f, 1e30f, 10, kInTotal, "The size range is too wide."},
        {1, 10, 0, kInTotal, "The number of intervals must be from 1 to 1000."},
        {1, 10, 1001, kInTotal, "The number of intervals must be from 1 to 1000."},
        {1, 1e6f, 500, kPerDecade, "These sizes make 3000 intervals; the number of intervals must be from 1 to 1000."},
        {1, 1.05f, 10, kPerDecade, "These sizes make 0 intervals; the number of intervals must be from 1 to 1000."},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the message count is per call.
        messages.clear();
        dialogs::detail::moduleState().EDITOR_BUFFERS.EDITOR_SIZE.fill(3.0f);
        EXPECT_EQ(generateLogSizes(c.a, c.b, c.count, c.kind), 0) << c.text;
        ASSERT_EQ(messages.size(), 1u) << c.text;
        EXPECT_EQ(messages[0].first, "Size data not generated");
        EXPECT_EQ(messages[0].second, c.text);
        // Row 1001 keeps the 3 written before the call, so a refused call leaves the buffers as
        // they were, down to the last row.
        EXPECT_EQ(dialogs::detail::moduleState().EDITOR_BUFFERS.EDITOR_SIZE(1001), 3.0f);
    }
}

// The share of a lognormal or Rosin-Rammler mode between two sizes.
double lognormalShare(double gm, double gsd, double x1, double x2) {
    // The lognormal cumulative share below x, for geometric mean gm and geometric standard
    // deviation gsd, worked out with erfc.
    auto cdf = [&](double x) { return 0.5 * std::erfc(-std::log(x / gm) / (std::log(gsd) * std::sqrt(2.0))); };
    return cdf(x2) - cdf(x1);
}
// The Rosin-Rammler share below x is 1 - exp(-(x/scale)^shape), so the share between x1 and x2 is
// the difference of the two exponentials.
double rosinRammlerShare(double scale, double shape, double x1, double x2) {
    return std::exp(-std::pow(x1 / scale, shape)) - std::exp(-std::pow(x2 / scale, shape));
}

// For the lognormal case, 0.125 and 8 are 1/2^3 and 2^3 around mean 1 with spread 2. Each
// interval's data must be 100 times the formula's share between its two sizes, to within 0.01.
TEST_F(DataEditorTest, DistributionDataFollowTheModesFormulasOverTheirRange) {
    struct Case {
        const char* name;
        int functionItem;
        const char *mean, *spread;
        double first, last;  // the generated range
        std::function<double(double, double)> share;
    } const cases[] = {
        {"lognormal", 2, "1", "2", 0.125, 8, [](double x1, double x2) { return lognormalShare(1, 2, x1, x2); }},
        {"Rosin-Rammler", 3, "10", "1", 10.0 / 300, 80,
         [](double x1, double x2) { return rosinRammlerShare(10, 1, x1, x2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // State is reset at the start of each case so the second case starts from the same
        // defaults as the first. AUTO_REFIT is set to 0 again, as SetUp does.
        core::resetInitialState();
        dialogs::detail::moduleState().DATA_GENERATION = {};
        dialogs::detail::moduleState().EDITOR_BUFFERS = {};
        core::APP_STATE.AUTO_REFIT = 0;
        // Mode 2 is "none" with a total: it adds nothing.
        userDoes(kDialog, {DialogAction::select(kModeFunction[0], c.functionItem),
                           DialogAction::type(kModeTotal[0], "100"), DialogAction::type(kModeMean[0], c.mean),
                           DialogAction::type(kModeSpread[0], c.spread), DialogAction::type(kModeTotal[1], "50"),
                           DialogAction::type(kDistCount, "20"), DialogAction::press(kDistButton),
                           onPage(kTabs,
                                  [&](DialogRecord& p) {
                                      const auto& E = dialogs::detail::moduleState().EDITOR_BUFFERS;
                                      // n counts the intervals. It stops at the first row after
                                      // row 1 whose size is not positive, so n + 1 is the closing
                                      // boundary.
                                      int n = 0;
                                      while (E.EDITOR_SIZE(n + 2) > 0.0f) ++n;
                                      EXPECT_NEAR(E.EDITOR_SIZE(1), c.first, 1e-5 * c.first);
                                      EXPECT_NEAR(E.EDITOR_SIZE(n + 1), c.last, 1e-4 * c.last);
                                      for (int i = 1; i <= n; ++i) {
                                          const double expected =
                                              100.0 * c.share(E.EDITOR_SIZE(i), E.EDITOR_SIZE(i + 1));
                                          EXPECT_NEAR(E.EDITOR_DATA(i), expected, 1e-4 * 100.0) << i;
                                      }
                                      // The closing boundary carries no data value.
                                      EXPECT_EQ(E.EDITOR_DATA(n + 1), 0.0f);
                                      // The button switches the set to classified data on the page
                                      // and in DATASET_INFO while the dialog is still open.
                                      EXPECT_EQ(text(p, data_page::kDataForm), "Classified");
                                      EXPECT_EQ(core::DATASET_INFO.DATA_TYPE_IN(1), core::DATA_CLASSIFIED);
                                      EXPECT_EQ(dialogs::detail::moduleState().DATA_GENERATION.GEN_MODE_FUNCTION(1, 1),
                                                c.functionItem);
                                      EXPECT_EQ(dialogs::detail::moduleState().DATA_GENERATION.GEN_DIST_COUNT(1), 20);
                                  }),
                           DialogAction::cancel()});
        // This runs before the dialog opens, because userDoes only queues the actions. The check
        // inside the dialog therefore sees the button turn frequency into classified, and Cancel
        // must bring frequency back.
        core::DATASET_INFO.DATA_TYPE_IN(1) = core::DATA_FREQUENCY;
        EXPECT_FALSE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));
        // Cancelled: the data form and the generator's inputs as they were.
        EXPECT_EQ(core::DATASET_INFO.DATA_TYPE_IN(1), core::DATA_FREQUENCY);
        // 1 and 10 are the values found after DATA_GENERATION was reset for this case, so Cancel
        // dropped what the dialog had stored.
        EXPECT_EQ(dialogs::detail::moduleState().DATA_GENERATION.GEN_MODE_FUNCTION(1, 1), 1);
        EXPECT_EQ(dialogs::detail::moduleState().DATA_GENERATION.GEN_DIST_COUNT(1), 10);
    }
    // Neither case may have raised a message.
    EXPECT_TRUE(messages.empty());
}

// Item 2 of the count kind gives 20 intervals in total from 1 to 100, so rows 1 to 21 hold sizes.
// The distribution then uses those sizes because "use existing sizes" is checked.
TEST_F(DataEditorTest, ExistingSizesIncludeWhatWasJustTypedAndButtonsKeepTypedCells) {
    // Generated sizes: rows 1 to 21, then zero.
    userDoes(kDialog,
             {DialogAction::type(kSizeMin, "1"), DialogAction::type(kSizeMax, "100"),
              DialogAction::select(kSizeCountKind, 2), DialogAction::type(kSizeCount, "20"),
              DialogAction::press(kSizeButton), DialogAction::check(kUseExistingSizes),
              DialogAction::select(kModeFunction[0], 2), DialogAction::type(kModeTotal[0], "10"),
              DialogAction::type(kModeMean[0], "10"), DialogAction::press(kDistButton), DialogAction::press(1)});
    ASSERT_TRUE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));
    EXPECT_EQ(core::DATASET_INFO.N_INTERVALS(1), 20);
    EXPECT_EQ(core::DATASET_INFO.PRESENT(1), 1);
    EXPECT_GT(core::DATASET_POINTS.POINT_DATA(20), 0.0f);
    EXPECT_NEAR(core::DATASET_POINTS.POINT_SIZE(21), 100.0f, 1e-3f);
    // The checked box is kept as size source 2 for set 1.
    EXPECT_EQ(dialogs::detail::moduleState().DATA_GENERATION.GEN_SIZE_SOURCE(1), 2);

    // Sizes typed but not yet stored are used; a typed data value survives
    // the correction buttons, which fill every row.
    core::resetInitialState();
    // The store is reset so that the second part starts with an empty editor and default generator
    // inputs.
    dialogs::detail::moduleState().DATA_GENERATION = {};
    dialogs::detail::moduleState().EDITOR_BUFFERS = {};
    core::APP_STATE.AUTO_REFIT = 0;
    // Sizes 1, 2 and 4 are still only typed when the distribution button uses them, which makes
    // two intervals. The data typed into row 2 afterwards must survive the two correction buttons,
    // which fill every row from 1 to 1001.
    userDoes(kDialog, join({typeRows({{"1", ""}, {"2", ""}, {"4", ""}}),
                            {DialogAction::check(kUseExistingSizes), DialogAction::select(kModeFunction[0], 2),
                             DialogAction::type(kModeTotal[0], "10"), DialogAction::press(kDistButton)},
                            typeRows({{"", "5"}}, 2),
                            {DialogAction::type(kSizeCorrValue, "1.5"), DialogAction::press(kSizeCorrButton),
                             DialogAction::type(kDataCorrValue, "0.8"), DialogAction::press(kDataCorrButton),
                             onPage(kTabs,
                                    [](DialogRecord&) {
                                        const auto& E = dialogs::detail::moduleState().EDITOR_BUFFERS;
                                        EXPECT_EQ(E.EDITOR_SIZE_CORR(1), 1.5f);
                                        EXPECT_EQ(E.EDITOR_SIZE_CORR(1001), 1.5f);
                                        EXPECT_EQ(E.EDITOR_DATA_CORR(500), 0.8f);
                                    }),
                             DialogAction::press(1)}}));
    ASSERT_TRUE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));
    const auto& P = core::DATASET_POINTS;
    EXPECT_EQ(core::DATASET_INFO.N_INTERVALS(1), 2);
    EXPECT_GT(P.POINT_DATA(1), 0.0f);
    EXPECT_EQ(P.POINT_DATA(2), 5.0f);
    // Row 3 is the closing boundary of the two intervals, and it also gets the size correction.
    EXPECT_EQ(P.SIZE_CORR(3), 1.5f);  // the closing boundary's too
    EXPECT_EQ(P.DATA_CORR(1), 0.8f);
    EXPECT_EQ(dialogs::detail::moduleState().DATA_GENERATION.GEN_SIZE_CORR_VALUE(1), 1.5f);
    EXPECT_TRUE(messages.empty());
}

// The first case changes nothing, so it checks the refusal when no mode has a distribution
// function. The fifth checks "use existing sizes" on an empty editor.
TEST_F(DataEditorTest, DistributionInputsThatMakeNoDataAreRefused) {
    struct Case {
        std::vector<DialogAction> actions;
        const char* text;
    } const cases[] = {
        {{}, "Choose lognormal or Rosin-Rammler for at least one mode."},
        {{DialogAction::select(kModeFunction[1], 2), DialogAction::type(kModeSpread[1], "1")},
         "Mode 2: the spread (geometric standard deviation) of a lognormal mode must be above 1."},
        {{DialogAction::select(kModeFunction[2], 3), DialogAction::type(kModeSpread[2], "0")},
         "Mode 3: the spread (shape) of a Rosin-Rammler mode must be above 0."},
        {{DialogAction::select(kModeFunction[0], 3), DialogAction::type(kModeMean[0], "-1")},
         "Mode 1: the mean must be above 0."},
        {{DialogAction::select(kModeFunction[0], 2), DialogAction::check(kUseExistingSizes)},
         "Use existing size data needs at least two sizes in the editor, from row 1 on."},
        {{DialogAction::select(kModeFunction[0], 2), DialogAction::type(kDistCount, "0")},
         "The number of intervals must be from 1 to 1000."},
    };
    for (const Case& c : cases) {
        core::resetInitialState();
        dialogs::detail::moduleState().DATA_GENERATION = {};
        dialogs::detail::moduleState().EDITOR_BUFFERS = {};
        core::APP_STATE.AUTO_REFIT = 0;
        messages.clear();
        // Every case ends by pressing the distribution button and then OK, so each case raises
        // exactly one refusal.
        std::vector<DialogAction> actions = c.actions;
        actions.push_back(DialogAction::press(kDistButton));
        actions.push_back(DialogAction::press(1));
        userDoes(kDialog, actions);
        // OK still closes the dialog after the refused button. Nothing was generated, so set 1
        // stays absent and its first data row stays 0.
        ASSERT_TRUE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));
        ASSERT_EQ(messages.size(), 1u) << c.text;
        EXPECT_EQ(messages[0].first, "Distribution data not generated");
        EXPECT_EQ(messages[0].second, c.text);
        EXPECT_EQ(core::DATASET_INFO.PRESENT(1), 0);
        EXPECT_EQ(dialogs::detail::moduleState().EDITOR_BUFFERS.EDITOR_DATA(1), 0.0f);
    }
}

TEST_F(DataEditorTest, TheAutomaticEntrysInputsAreKeptPerSetFromOneOpeningToTheNext) {
    // Inputs are typed on both tabs, so the store must keep one value per set.
    userDoes(kDialog, {DialogAction::type(kSizeMin, "0.5"), DialogAction::select(kModeFunction[2], 3),
                       DialogAction::type(kModeSpread[2], "2.25"), DialogAction::selectTab(kTabs, 2),
                       DialogAction::type(kSizeMin, "7"), DialogAction::press(1)});
    ASSERT_TRUE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));
    userDoes(kDialog,
             {onPage(kTabs,
                     [](DialogRecord& p) {
                         // Sizes are shown to three significant digits: 0.5 as "0.500" and, on the
                         // second tab, 7 as "7.00".
                         EXPECT_EQ(text(p, kSizeMin), "0.500");
                         EXPECT_EQ(text(p, kModeFunction[2]), "Rosin-Rammler");
                         EXPECT_EQ(text(p, kModeSpread[2]), "2.25");
                         EXPECT_TRUE(isChecked(p, kGenerateSizes));
                     }),
              DialogAction::selectTab(kTabs, 2),
              onPage(kTabs, [](DialogRecord& p) { EXPECT_EQ(text(p, kSizeMin), "7.00"); }), DialogAction::cancel()});
    // This second opening is cancelled, yet the inputs stored by the first OK remain.
    EXPECT_FALSE(app::carryOut(dialogs::INPUT_DATA_PARAMETERS_DIALOG2()));
    EXPECT_EQ(dialogs::detail::moduleState().DATA_GENERATION.GEN_SIZE_MIN(1), 0.5f);
    EXPECT_EQ(dialogs::detail::moduleState().DATA_GENERATION.GEN_MODE_PARAMS(3, 3, 1), 2.25f);
    EXPECT_EQ(dialogs::detail::moduleState().DATA_GENERATION.GEN_SIZE_MIN(2), 7.0f);
}

}  // namespace
}  // namespace dialogs
