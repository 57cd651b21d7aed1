// The fitting-parameters dialog in the running program: values a mode's
// function cannot take and bounds that shut out the start value are refused
// before they reach the fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/code_tables.h"
#include "core/state.h"
#include "dialogs/fit_parameters_page.h"
#include "support/program_driver.h"

namespace dialogs {
namespace {

using platform::DialogAction;
using test_support::Message;
using test_support::ProgramDriver;
using namespace fit_page;

TEST(FitParametersInTheProgram, ImpossibleStartValuesAndBoundsAreRefused) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    const auto& fs = core::FIT_SETTINGS;
    const auto& fr = core::FIT_RESULTS;
    ASSERT_EQ(fs.FIT_FUNCTION(1, 1), core::FUNCTION_LOGNORMAL);
    const float spread = fr.FIT_PARAMS(3, 1, 1);  // shown as the start value

    // Mode 1 lognormal: a spread of 0.5; its mean frozen at 0.65 with a
    // lower bound of 5.
    program.dialogs().runs.push_back({144,
                                      {DialogAction::type(kValue[0][2], "0.5"), DialogAction::type(kValue[0][1], "0.65"),
                                       DialogAction::check(kFreeze[0][1]), DialogAction::type(kMin[0][1], "5"),
                                       DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Fitting parameters..."));
    std::string said;
    for (const Message& m : program.messages()) said += m.caption + ": " + m.text + "\n";
    EXPECT_EQ(program.messages(),
              (std::vector<Message>{
                  {"Value refused",
                   "Data set 1, Mode 1 Mean, Min Value: \"5\" is refused: the lower bound must not be above the start "
                   "value 0.65. The previous value is kept."},
                  {"Value refused",
                   "Data set 1, Mode 1 Spread: \"0.5\" is refused: the spread of a lognormal mode (its geometric "
                   "standard deviation) must be above 1. The previous value is kept."}}))
        << said;
    EXPECT_EQ(fs.PARAM(3, 1, 1), spread);
    EXPECT_EQ(fs.PARAM_MIN(2, 1, 1), 1e-30f);
    EXPECT_EQ(fs.PARAM(2, 1, 1), 0.65f);
    EXPECT_EQ(fs.FREEZE(2, 1, 1), 1);
    // The fit holds the mean and finds a sensible spread.
    EXPECT_EQ(fr.MODE_RESULT(1, 1), core::FUNCTION_LOGNORMAL);
    EXPECT_FLOAT_EQ(fr.FIT_PARAMS(2, 1, 1), 0.65f);
    EXPECT_GT(fr.FIT_PARAMS(3, 1, 1), 1.0f);
    EXPECT_LT(fr.FIT_PARAMS(3, 1, 1), 2.0f);
    program.savePlotPng("fit_with_a_frozen_mean");
}

// No function list offers the normal function; a normal mode comes only
// from a file (here the settings file), is fitted and drawn as one, and the
// page keeps it while the user chooses nothing else for the mode.
TEST(FitParametersInTheProgram, ANormalModeComesOnlyFromAFile) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    const std::filesystem::path settings = program.folder() / "Quiblen.PRM";
    program.dialogs().runs.push_back({157, {DialogAction::press(1)}});  // writes the settings file
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Data conditioning parameters..."));
    std::string text;
    {
        std::ifstream in(settings);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("Data set   1, mode 1 fitting function", 0) == 0) line = line.substr(0, 50) + "       1";
            text += line + "\n";
        }
    }
    std::ofstream(program.folder() / "normal.PRM") << text;
    program.answerFileDialog(program.folder() / "normal.PRM");
    ASSERT_TRUE(program.chooseMenu("&File", "&Read Quiblen parameters..."));
    ASSERT_EQ(core::FIT_SETTINGS.FIT_FUNCTION(1, 1), core::FUNCTION_NORMAL);

    std::vector<std::string> offered;
    program.dialogs().runs.push_back({144,
                                      {DialogAction::look([&](platform::DialogRecord& d) {
                                           platform::DialogRecord& page = *platform::pageShownIn(d, 1184);
                                           for (int m = 0; m < 6; ++m) {
                                               int n = 0;
                                               platform::DLGGETINT(page, kFunction[m], n, platform::DLG_NUMITEMS);
                                               for (int i = 1; i <= n; ++i) {
                                                   std::string item;
                                                   platform::DLGGETCHAR(page, kFunction[m], item, i);
                                                   offered.push_back(item);
                                               }
                                           }
                                       }),
                                       DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Fitting parameters..."));
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "Normal"), 0);
    EXPECT_EQ(offered.size(), 3u + 5u + 6u + 3u * 5u);
    EXPECT_EQ(core::FIT_SETTINGS.FIT_FUNCTION(1, 1), core::FUNCTION_NORMAL);  // kept by the page
    EXPECT_EQ(core::FIT_RESULTS.MODE_RESULT(1, 1), core::FUNCTION_NORMAL);   // fitted as a normal mode
    program.savePlotPng("fit_with_a_normal_mode");
    EXPECT_TRUE(program.messages().empty());
}

}  // namespace
}  // namespace dialogs
