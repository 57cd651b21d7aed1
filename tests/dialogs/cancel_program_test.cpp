// Cancel in the tabbed dialogs of the running program: whatever a tab
// change, a list or a button stored while the dialog was open, a cancelled
// dialog leaves every value as it was when it opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/state.h"
#include "dialogs/data_conditioning.h"
#include "dialogs/data_editor.h"
#include "dialogs/data_generators.h"
#include "dialogs/data_set_page.h"
#include "dialogs/display_data.h"
#include "dialogs/fit_parameters_page.h"
#include "dialogs/plot_labels.h"
#include "support/program_driver.h"
#include "support/same_state.h"

namespace dialogs {
namespace {

using platform::DialogAction;
using platform::DialogRecord;
using test_support::ProgramDriver;

// A cancelled dialog leaves every block as it was but the dialogs' own
// working state.
void expectUnchanged(const test_support::StateSnapshot& before) {
    test_support::expectUnchangedSince(before, test_support::kDialogWorkingState);
}

// The value of a keyed line of the settings file ("" when it has none).
std::string settingsValue(const std::filesystem::path& file, const std::string& key) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0 && line.size() > 50) return line.substr(50);
    return {};
}

TEST(CancelInTheProgram, AFunctionChosenInTheFittingParametersIsForgotten) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    const core::Int modes = core::FIT_RESULTS.N_MODES_FITTED(1);
    const auto before = std::make_unique<test_support::StateSnapshot>();
    using namespace fit_page;
    program.dialogs().runs.push_back(
        {144, {DialogAction::select(kFunction[1], 1), DialogAction::type(kValue[0][0], "5"), DialogAction::cancel()}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Fitting parameters..."));
    expectUnchanged(*before);
    EXPECT_EQ(core::FIT_SETTINGS.FIT_FUNCTION(2, 1), 1002);

    // Opened again it shows what was there; the next refit from elsewhere
    // and the next settings save keep mode 2.
    program.dialogs().runs.push_back({144,
                                      {DialogAction::look([](DialogRecord& d) {
                                           std::string shown;
                                           platform::DLGGETCHAR(*platform::pageShownIn(d, 1184), kFunction[1], shown);
                                           EXPECT_EQ(shown, "Auto Lognormal");
                                       }),
                                       DialogAction::cancel()}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Fitting parameters..."));
    program.dialogs().runs.push_back({112, {DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot labels..."));
    EXPECT_EQ(core::FIT_RESULTS.N_MODES_FITTED(1), modes);
    program.dialogs().runs.push_back({157, {DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Data conditioning parameters..."));
    EXPECT_EQ(settingsValue(program.folder() / "Quiblen.PRM", "Data set   1, mode 2 fitting function"), "    1002");
    EXPECT_TRUE(program.messages().empty());
}

// Each tabbed dialog, with what stores early in it: tab changes, the peg
// check box, the fitting-function lists, the composite choice, the
// generators of the data editor.
TEST(CancelInTheProgram, EveryTabbedDialogLeavesEveryValueAsItWas) {
    using namespace generator_controls;
    struct Case {
        const char* name;
        const char* tutorial;
        int dialog;
        const char* item;
        std::vector<DialogAction> actions;
    };
    const std::vector<Case> cases = {
        {"conditioning",
         "&Load Tutorial 2 data",
         157,
         "&Data conditioning parameters...",
         {DialogAction::type(conditioning_page::kMaxIntervalsPerDecade, "7"), DialogAction::selectTab(1335, 2)}},
        {"display",
         "&Load Tutorial 2 data",
         145,
         "&Display-data parameters...",
         {DialogAction::select(data_page::kDataForm, 2), DialogAction::select(data_page::kSizeUnits, 1),
          DialogAction::selectTab(display_dialog::kTabControl, 2), DialogAction::uncheck(display_dialog::kPeg)}},
        {"input data, rows",
         "&Load Tutorial 2 data",
         150,
         "&Input-data parameters...",
         {DialogAction::type(editor_grid::dataCell(10), "0"), DialogAction::selectTab(display_dialog::kTabControl, 2)}},
        {"input data, generator",
         "&Load Tutorial 1 data",
         150,
         "&Input-data parameters...",
         {DialogAction::select(kModeFunction[0], 2), DialogAction::type(kModeTotal[0], "100"),
          DialogAction::type(kModeMean[0], "1"), DialogAction::type(kModeSpread[0], "2"),
          DialogAction::press(kDistButton), DialogAction::selectTab(display_dialog::kTabControl, 2)}},
        {"plot labels",
         "&Load Tutorial 2 data",
         112,
         "&Plot labels...",
         {DialogAction::type(labels_dialog::kPlotTitle, "Another title"), DialogAction::selectTab(1334, 3)}},
        {"fitting parameters",
         "&Load Tutorial 2 data",
         144,
         "&Fitting parameters...",
         {DialogAction::type(fit_page::kValue[0][1], "3"), DialogAction::selectTab(1184, 5),
          DialogAction::check(fit_page::kFromComposite), DialogAction::select(fit_page::kFunction[2], 2),
          DialogAction::type(fit_page::kTarget, "0.5"), DialogAction::selectTab(1184, 2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramDriver program;
        program.start();
        ASSERT_TRUE(program.chooseMenu("&Help", c.tutorial));
        const auto before = std::make_unique<test_support::StateSnapshot>();
        std::vector<DialogAction> actions = c.actions;
        actions.push_back(DialogAction::cancel());
        program.dialogs().runs.push_back({c.dialog, actions});
        ASSERT_TRUE(program.chooseMenu("&Edit", c.item));
        ASSERT_EQ(program.dialogs().opened.size(), 1u);
        expectUnchanged(*before);
    }
}

}  // namespace
}  // namespace dialogs
