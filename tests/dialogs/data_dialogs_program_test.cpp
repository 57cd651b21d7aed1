// The input-data and display-data dialogs opened from the real program's
// Edit menu, on real widgets (offscreen): a set typed into the data editor
// is fitted and plotted, and shown another way. Pictures under test_output/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/code_tables.h"
#include "core/state.h"
#include "dialog_fixture.h"
#include "dialogs/data_conditioning.h"
#include "dialogs/data_editor.h"
#include "dialogs/data_generators.h"
#include "dialogs/data_set_page.h"
#include "dialogs/module_state.h"
#include "dialogs/tabbed_frame.h"
#include "support/program_driver.h"
#include "support/same_state.h"
#include "support/scoped_locale.h"

namespace dialogs {
namespace {

namespace fs = std::filesystem;
using platform::DialogAction;
using test_support::ProgramDriver;
using testing::picture;
using namespace editor_grid;

// A classified number spectrum of one lognormal mode (1000 /cc, 0.5 micron,
// 1.8) on 12 intervals from 0.05 micron, ratio 1.6, as a user types it.
std::vector<DialogAction> typeLognormalSpectrum() {
    const test_support::ClassicNumbers point;  // the test's own numbers, in any locale
    std::vector<DialogAction> a;
    auto cdf = [](double x) { return 0.5 * std::erfc(-std::log(x / 0.5) / (std::log(1.8) * std::sqrt(2.0))); };
    for (int r = 1; r <= 13; ++r) {
        const double x = 0.05 * std::pow(1.6, r - 1);
        char size[32], data[32];
        std::snprintf(size, sizeof size, "%.5g", x);
        a.push_back(DialogAction::type(sizeCell(r), size));
        if (r == 13) break;
        std::snprintf(data, sizeof data, "%.5g", 1000.0 * (cdf(x * 1.6) - cdf(x)));
        a.push_back(DialogAction::type(dataCell(r), data));
    }
    return a;
}

TEST(DataDialogsInTheProgram, ASetTypedInTheEditorIsFittedAndShownAnotherWay) {
    ProgramDriver program;
    program.start();
    EXPECT_TRUE(program.menuEnabled("&Edit", "&Input-data parameters..."));
    EXPECT_FALSE(program.menuEnabled("&Edit", "&Display-data parameters..."));

    std::vector<DialogAction> typing = typeLognormalSpectrum();
    typing.push_back(picture("program_input_data_typed"));
    typing.push_back(DialogAction::press(1));
    program.dialogs().runs.push_back({150, typing});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Input-data parameters..."));
    const auto& I = core::DATASET_INFO;
    EXPECT_EQ(I.PRESENT(1), 1);
    EXPECT_EQ(I.N_INTERVALS(1), 12);
    EXPECT_EQ(I.N_SETS, 1);
    EXPECT_EQ(core::DATASET_TEXT.PLOT_TITLE(1).str(), "Data Set 1");
    EXPECT_TRUE(program.menuEnabled("&Edit", "&Display-data parameters..."));
    EXPECT_TRUE(program.menuEnabled("&File", "&Read component data set 2..."));
    // Refreshed on OK: fitted by the library and drawn.
    EXPECT_EQ(core::FIT_RESULTS.MODE_RESULT(1, 1), core::FUNCTION_LOGNORMAL);
    EXPECT_NEAR(core::FIT_RESULTS.FIT_PARAMS(1, 1, 1), 1000.0, 20.0);
    EXPECT_NEAR(core::FIT_RESULTS.FIT_PARAMS(2, 1, 1), 0.5, 0.01);
    EXPECT_NEAR(core::FIT_RESULTS.FIT_PARAMS(3, 1, 1), 1.8, 0.02);
    program.savePlotPng("program_typed_set_plot");

    // Shown as a frequency (dN/dlnDp) in nanometres.
    program.dialogs().runs.push_back(
        {145,
         {DialogAction::select(data_page::kDataForm, 2), DialogAction::select(data_page::kSizeUnits, 1),
          picture("program_display_data"), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Display-data parameters..."));
    EXPECT_EQ(I.DATA_TYPE_DISP(1), core::DATA_FREQUENCY);
    EXPECT_EQ(core::UNITS.SIZE_UNITS_DISP(1), 1);
    EXPECT_NEAR(core::DATASET_POINTS.CONV_SIZE(1), 50.0f, 1e-3f);     // nm
    EXPECT_NEAR(core::FIT_RESULTS.FIT_PARAMS(2, 1, 1), 500.0, 10.0);  // refitted in nm
    program.savePlotPng("program_display_frequency_plot");
    EXPECT_TRUE(program.messages().empty());
}

// The fitting boundaries are sizes: a coarser grid of intervals rounds the
// range outward to its edges, the first grid gives the first range back,
// and the text editor closed unchanged changes nothing. So does showing
// the sizes in another unit.
// A text that is not a number, in the editor or beside it, keeps the
// input-data dialog where it is at every store of the page (a change of
// tab, a scroll of the editor, OK): one message naming the fields in their order, the focus
// at the first refused field, nothing committed until all values pass.
TEST(DataDialogsInTheProgram, ARefusedValueKeepsTheEditorWhereItIs) {
    ProgramDriver program;
    program.start();
    const auto& I = core::DATASET_INFO;
    const auto stays = [&](int focus, std::size_t told) {
        return DialogAction::look([&, focus, told](platform::DialogRecord& d) {
            platform::DialogRecord* page = platform::pageShownIn(d, 1312);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(selectedItem(d, 1312), 1);
            EXPECT_EQ(d.focus().control, focus);
            EXPECT_EQ(I.PRESENT(1), 0);
            int position = 0;
            platform::DLGGETINT(*page, kScrollBar, position, platform::DLG_POSITION);
            EXPECT_EQ(position, 1);
            EXPECT_EQ(program.messages().size(), told);
        });
    };
    std::vector<DialogAction> actions = typeLognormalSpectrum();
    const std::vector<DialogAction> rest = {DialogAction::type(dataCell(3), "abc"),
                                            DialogAction::type(data_page::kDensity, "x"),
                                            DialogAction::selectTab(1312, 2),
                                            stays(data_page::kDensity, 1),
                                            picture("input_data_refused"),
                                            DialogAction::scroll(kScrollBar, 10),
                                            stays(dataCell(3), 2),
                                            DialogAction::type(data_page::kDensity, "1"),
                                            DialogAction::type(dataCell(3), "150"),
                                            DialogAction::press(1)};
    actions.insert(actions.end(), rest.begin(), rest.end());
    program.dialogs().runs.push_back({150, actions});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Input-data parameters..."));
    using test_support::Message;
    const std::string density =
        "Data set 1, Particle density: \"x\" is not a number: it must be from 0.001 to 1000000.";
    const Message cell{"Not a number", "Data set 1, Data of Data 3: \"abc\" is not a number."};
    EXPECT_EQ(program.messages(), (std::vector<Message>{{"Not a number", density + "\n" + cell.text}, cell}));
    EXPECT_EQ(I.PRESENT(1), 1);
    EXPECT_EQ(I.N_INTERVALS(1), 12);
    EXPECT_EQ(I.DENSITY(1), 1.0f);
    EXPECT_EQ(core::DATASET_POINTS.POINT_DATA(I.FIRST(1) + 2), 150.0f);
}

// A size typed into the grid keeps the rules of the text editor's table:
// above 0, strictly ascending or descending, a blank row only after the
// last. OK with a size that breaks them is refused with one message naming
// the row and the value; the dialog stays open at that cell and nothing of
// the sets, their texts or the settings file changes.
TEST(DataDialogsInTheProgram, SizesThatBreakTheTablesRulesAreRefusedAtOk) {
    const struct {
        int row;
        const char* size;
        const char* reason;
    } cases[] = {
        {3, "-1.5e-8", "sizes must be above 0."},
        {2, "", "a blank row may only follow the last row of the set."},
        {2, "0", "a blank row may only follow the last row of the set."},
        {2, "-1", "sizes must be above 0."},
        {3, "1e6", "sizes must be strictly ascending or descending."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("row ") + std::to_string(c.row) + " \"" + c.size + "\"");
        ProgramDriver program;
        program.start();
        ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
        program.clearMessages();
        const fs::path settings = program.folder() / "Quiblen.PRM";
        const test_support::StateSnapshot before(settings);
        ASSERT_EQ(core::DATASET_INFO.N_INTERVALS(1), 111);
        program.dialogs().runs.push_back(
            {150,
             {DialogAction::type(sizeCell(c.row), c.size), DialogAction::press(1),
              DialogAction::look([&](platform::DialogRecord& d) {
                  EXPECT_EQ(d.focus().control, sizeCell(c.row));
                  ASSERT_EQ(program.messages().size(), 1u);
                  EXPECT_EQ(
                      program.messages()[0],
                      (test_support::Message{"Value refused", "Data set 1, Size of Data " + std::to_string(c.row) +
                                                                  ": \"" + c.size + "\" is refused: " + c.reason}));
                  test_support::expectSameState(before, test_support::StateSnapshot(settings),
                                                test_support::kDialogWorkingState);
              }),
              DialogAction::cancel()}});
        ASSERT_TRUE(program.chooseMenu("&Edit", "&Input-data parameters..."));
        EXPECT_EQ(program.messages().size(), 1u);
        EXPECT_EQ(core::DATASET_INFO.N_INTERVALS(1), 111);
    }
}

// A descending table typed into the grid is turned round, as the text
// editor turns it.
TEST(DataDialogsInTheProgram, ADescendingTableTypedIntoTheGridIsTurnedRound) {
    ProgramDriver program;
    program.start();
    std::vector<DialogAction> typing;
    for (int r = 1; r <= 5; ++r) {
        typing.push_back(DialogAction::type(sizeCell(r), std::to_string(6 - r)));
        if (r < 5) typing.push_back(DialogAction::type(dataCell(r), std::to_string(10 * r)));
    }
    typing.push_back(DialogAction::press(1));
    program.dialogs().runs.push_back({150, typing});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Input-data parameters..."));
    const auto& I = core::DATASET_INFO;
    const auto& P = core::DATASET_POINTS;
    ASSERT_EQ(I.N_INTERVALS(1), 4);
    for (int j = 0; j <= 4; ++j) EXPECT_EQ(P.POINT_SIZE(I.FIRST(1) + j), static_cast<float>(j + 1)) << j;
    for (int j = 0; j < 4; ++j) EXPECT_EQ(P.POINT_DATA(I.FIRST(1) + j), static_cast<float>(40 - 10 * j)) << j;
}

TEST(DataDialogsInTheProgram, TheFitRangeKeepsItsSizesThroughConditioningAndTheEditor) {
    for (const bool editorStep : {false, true}) {
        SCOPED_TRACE(editorStep ? "with the editor" : "without the editor");
        ProgramDriver program;
        program.start();
        const auto& I = core::DATASET_INFO;
        const auto& P = core::DATASET_POINTS;
        auto conditionTo = [&](const char* perDecade) {
            program.dialogs().runs.push_back(
                {157,
                 {DialogAction::type(conditioning_page::kMaxIntervalsPerDecade, perDecade), DialogAction::press(1)}});
            ASSERT_TRUE(program.chooseMenu("&Edit", "&Data conditioning parameters..."));
        };
        ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
        const core::Int first = I.FIT_FIRST(1), last = I.FIT_LAST(1), inFit = core::FIT_RESULTS.INTERVALS_IN_FIT(1);
        const float low = P.CONV_SIZE(first), high = P.CONV_SIZE(last + 1);
        const float start = I.FIT_START(1), end = I.FIT_END(1);
        ASSERT_EQ(last - first + 1, 34);
        ASSERT_EQ(inFit, 32);

        conditionTo("30");
        EXPECT_LT(I.N_CONV(1), 34);
        EXPECT_LE(P.CONV_SIZE(I.FIT_FIRST(1)), low * 1.001f);
        EXPECT_GE(P.CONV_SIZE(I.FIT_LAST(1) + 1), high * 0.999f);
        if (editorStep) {
            ASSERT_TRUE(program.chooseMenu("&Edit", "&Input data..."));
            EXPECT_EQ(program.editedFiles().size(), 1u);
        }
        EXPECT_EQ(I.FIT_START(1), start);
        EXPECT_EQ(I.FIT_END(1), end);

        conditionTo("100");
        EXPECT_EQ(I.N_CONV(1), 34);
        EXPECT_EQ(I.FIT_FIRST(1), first);
        EXPECT_EQ(I.FIT_LAST(1), last);
        EXPECT_EQ(core::FIT_RESULTS.INTERVALS_IN_FIT(1), inFit);
        EXPECT_EQ(I.FIT_START(1), start);
        EXPECT_EQ(I.FIT_END(1), end);

        // Shown in nanometres: the same intervals, the boundaries carried over.
        program.dialogs().runs.push_back(
            {145, {DialogAction::select(data_page::kSizeUnits, 1), DialogAction::press(1)}});
        ASSERT_TRUE(program.chooseMenu("&Edit", "&Display-data parameters..."));
        EXPECT_EQ(I.FIT_FIRST(1), first);
        EXPECT_EQ(I.FIT_LAST(1), last);
        EXPECT_EQ(core::FIT_RESULTS.INTERVALS_IN_FIT(1), inFit);
        EXPECT_NEAR(I.FIT_START(1), start * 1000.0f, start);
        EXPECT_NEAR(I.FIT_END(1), end * 1000.0f, end);
        if (editorStep) program.savePlotPng("fit_range_after_conditioning_round_trip");
        EXPECT_TRUE(program.messages().empty());
    }
}

// A list set back to the item the page showed gives back that item's
// code, also after a generator button stored the item chosen before.
TEST(DataDialogsInTheProgram, GeneratorListsGiveTheItemSelectedNow) {
    using namespace generator_controls;
    ProgramDriver program;
    program.start();
    const auto& E = dialogs::detail::moduleState().EDITOR_BUFFERS;
    auto intervals = [&] {
        int n = 0;
        while (n < dialogs::kEditorRows - 1 && E.EDITOR_SIZE(n + 2) > 0.0f) ++n;
        return n;
    };
    auto total = [&] {
        double sum = 0.0;
        for (int i = 1; i <= intervals(); ++i) sum += E.EDITOR_DATA(i);
        return sum;
    };
    auto check = [](std::function<void()> f) { return DialogAction::look([f](platform::DialogRecord&) { f(); }); };
    program.dialogs().runs.push_back({150,
                                      {DialogAction::select(kModeFunction[0], 2),
                                       DialogAction::type(kModeTotal[0], "100"),
                                       DialogAction::type(kModeMean[0], "1"),
                                       DialogAction::type(kModeSpread[0], "2"),
                                       DialogAction::press(kDistButton),
                                       check([&] {
                                           EXPECT_NEAR(E.EDITOR_SIZE(1), 0.125f, 1e-6f);
                                           EXPECT_NEAR(total(), 100.0, 0.5);
                                       }),
                                       DialogAction::select(kModeFunction[0], 1),
                                       DialogAction::select(kModeFunction[1], 2),
                                       DialogAction::type(kModeTotal[1], "50"),
                                       DialogAction::type(kModeMean[1], "100"),
                                       DialogAction::type(kModeSpread[1], "2"),
                                       DialogAction::press(kDistButton),
                                       check([&] {
                                           EXPECT_NEAR(E.EDITOR_SIZE(1), 12.5f, 1e-4f);
                                           EXPECT_NEAR(total(), 50.0, 0.25);
                                       }),
                                       DialogAction::type(kSizeMin, "1"),
                                       DialogAction::type(kSizeMax, "1000"),
                                       DialogAction::type(kSizeCount, "10"),
                                       DialogAction::select(kSizeCountKind, 2),
                                       DialogAction::press(kSizeButton),
                                       check([&] { EXPECT_EQ(intervals(), 10); }),
                                       DialogAction::select(kSizeCountKind, 1),
                                       DialogAction::press(kSizeButton),
                                       check([&] { EXPECT_EQ(intervals(), 30); }),
                                       picture("program_generators_lists"),
                                       DialogAction::cancel()}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Input-data parameters..."));
    EXPECT_TRUE(program.messages().empty());
}

// The data editor by keyboard alone, on a set of 111 intervals (112 sizes):
// from the first row's data cell down to the last row and on, a page up,
// Ctrl+Home and Ctrl+End, a page down. Each key scrolls the grid so that
// the row is shown, with its cell in the same column focused and the scroll
// bar following.
TEST(DataDialogsInTheProgram, TheKeyboardReachesEveryRowOfTheEditor) {
    using platform::DialogKey;
    ProgramDriver program;
    program.start();
    ProgramDriver::loadLognormalSet(1, 111);
    ASSERT_EQ(core::DATASET_INFO.N_INTERVALS(1), 111);
    // The row focused, the first row shown and the cell's text.
    const auto at = [](int row, int first) {
        return DialogAction::look([row, first](platform::DialogRecord& d) {
            SCOPED_TRACE("row " + std::to_string(row));
            platform::DialogRecord* page = platform::pageShownIn(d, 1312);
            ASSERT_NE(page, nullptr);
            const int r = row - first + 1;
            EXPECT_EQ(d.focus().record, page);
            EXPECT_EQ(d.focus().control, dataCell(r));
            std::string label;
            platform::DLGGETCHAR(*page, rowLabel(r), label);
            EXPECT_EQ(label, "Data " + std::to_string(row));
            int position = 0;
            platform::DLGGETINT(*page, kScrollBar, position, platform::DLG_POSITION);
            EXPECT_EQ(position, first);
            const QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            EXPECT_EQ(focused->objectName(), QString::number(dataCell(r)));
        });
    };
    std::vector<DialogAction> keys{DialogAction::key(dataCell(1), DialogKey::Down), at(2, 1)};
    for (int row = 3; row <= 112; ++row) keys.push_back(DialogAction::key(0, DialogKey::Down));
    keys.push_back(at(112, 98));
    keys.push_back(picture("editor_keyboard_last_row"));
    for (const auto& [key, row, first] : std::vector<std::tuple<DialogKey, int, int>>{{DialogKey::Down, 113, 99},
                                                                                      {DialogKey::PageUp, 98, 84},
                                                                                      {DialogKey::Up, 97, 84},
                                                                                      {DialogKey::First, 1, 1},
                                                                                      {DialogKey::Up, 1, 1},
                                                                                      {DialogKey::Last, 112, 98},
                                                                                      {DialogKey::PageDown, 127, 113},
                                                                                      {DialogKey::First, 1, 1},
                                                                                      {DialogKey::PageDown, 16, 16}}) {
        keys.push_back(DialogAction::key(0, key));
        keys.push_back(at(row, first));
    }
    keys.push_back(DialogAction::cancel());
    program.dialogs().runs.push_back({150, keys});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Input-data parameters..."));
    EXPECT_EQ(program.dialogs().opened, std::vector<int>{150});
    EXPECT_TRUE(program.messages().empty());
}

// A set of normalised cumulative-less-than data (code 4, read under a
// template) shows under "Cumulative less than" on the input page and on
// the display page, and OK without a change keeps its code 4.
TEST(DataDialogsInTheProgram, NormalisedCumulativeLessThanShowsAsCumulativeLessThan) {
    ProgramDriver program;
    program.start();
    core::FREEFORMAT.FF_DATA_TYPE = core::DATA_NORM_CUM_LESS;
    std::ofstream(program.folder() / "table.csv") << "0.1,0\n0.2,0.3\n0.4,0.8\n0.8,1\n";
    program.answerFileDialog(program.folder() / "table.csv");
    program.dialogs().runs.push_back({113, {DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    auto& I = core::DATASET_INFO;
    ASSERT_EQ(I.DATA_TYPE_IN(1), core::DATA_NORM_CUM_LESS);
    ASSERT_EQ(I.DATA_TYPE_DISP(1), core::DATA_NORM_CUM_LESS);
    for (const auto& [item, dialog] : {std::pair<const char*, int>{"&Input-data parameters...", 150},
                                       std::pair<const char*, int>{"&Display-data parameters...", 145}}) {
        SCOPED_TRACE(item);
        program.dialogs().runs.push_back({dialog,
                                          {DialogAction::look([](platform::DialogRecord& d) {
                                               platform::DialogRecord* page = platform::pageShownIn(d, 1312);
                                               ASSERT_NE(page, nullptr);
                                               std::string shown;
                                               platform::DLGGETCHAR(*page, data_page::kDataForm, shown);
                                               EXPECT_EQ(shown, "Cumulative less than");
                                           }),
                                           DialogAction::press(1)}});
        ASSERT_TRUE(program.chooseMenu("&Edit", item));
        EXPECT_EQ(program.dialogs().opened.back(), dialog);
        EXPECT_EQ(I.DATA_TYPE_IN(1), core::DATA_NORM_CUM_LESS);
        EXPECT_EQ(I.DATA_TYPE_DISP(1), core::DATA_NORM_CUM_LESS);
    }
    EXPECT_TRUE(program.messages().empty());
}

}  // namespace
}  // namespace dialogs
