// The fitting-parameters dialog in the running program: values a mode's
// function cannot take and bounds that shut out the start value are refused
// before they reach the fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QString>
#include <QWidget>

#include "core/code_tables.h"
#include "core/state.h"
#include "dialogs/fit_parameters_page.h"
#include "dialogs/tabbed_frame.h"
#include "platform/qt/qt_dialogs.h"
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
    const core::FIT_SETTINGS_t before = fs;

    // Mode 1 lognormal: a spread of 0.5; its mean frozen at 0.65 with a
    // lower bound of 5. OK refuses both and stores nothing; corrected, the
    // page is stored.
    program.dialogs().runs.push_back(
        {144,
         {DialogAction::type(kValue[0][2], "0.5"), DialogAction::type(kValue[0][1], "0.65"),
          DialogAction::check(kFreeze[0][1]), DialogAction::type(kMin[0][1], "5"), DialogAction::press(1),
          DialogAction::look([&](platform::DialogRecord&) {
              EXPECT_EQ(fs.FREEZE(2, 1, 1), before.FREEZE(2, 1, 1));
              EXPECT_EQ(fs.PARAM(2, 1, 1), before.PARAM(2, 1, 1));
              EXPECT_EQ(fs.PARAM_MIN(2, 1, 1), before.PARAM_MIN(2, 1, 1));
          }),
          DialogAction::type(kMin[0][1], "0.5"), DialogAction::type(kValue[0][2], "1.4"), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Fitting parameters..."));
    std::string said;
    for (const Message& m : program.messages()) said += m.caption + ": " + m.text + "\n";
    EXPECT_EQ(program.messages(),
              (std::vector<Message>{
                  {"Value refused",
                   "Data set 1, Mode 1 Mean, Min Value: \"5\" is refused: the lower bound must not be above the start "
                   "value 0.65.\n"
                   "Data set 1, Mode 1 Spread: \"0.5\" is refused: the spread of a lognormal mode (its geometric "
                   "standard deviation) must be above 1."}}))
        << said;
    EXPECT_EQ(fs.PARAM(3, 1, 1), 1.4f);
    EXPECT_EQ(fs.PARAM_MIN(2, 1, 1), 0.5f);
    EXPECT_EQ(fs.PARAM(2, 1, 1), 0.65f);
    EXPECT_EQ(fs.FREEZE(2, 1, 1), 1);
    // The fit holds the mean and finds a sensible spread.
    EXPECT_EQ(fr.MODE_RESULT(1, 1), core::FUNCTION_LOGNORMAL);
    EXPECT_FLOAT_EQ(fr.FIT_PARAMS(2, 1, 1), 0.65f);
    EXPECT_GT(fr.FIT_PARAMS(3, 1, 1), 1.0f);
    EXPECT_LT(fr.FIT_PARAMS(3, 1, 1), 2.0f);
    program.savePlotPng("fit_with_a_frozen_mean");
}

// A refused value keeps the dialog open on its page and field, however the
// page is stored (OK, a change of tab, a function list): one message names
// the fields in their order, nothing of the page is stored, and every
// value stays as the user typed it until all of them pass.
TEST(FitParametersInTheProgram, ARefusedValueKeepsTheDialogOnItsPageAndField) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    const auto& fs = core::FIT_SETTINGS;
    const core::FIT_SETTINGS_t before = fs;
    const float target = core::CONDITIONING.TARGET_CRITERION(1);
    const Message both{"Values refused",
                       "Data set 1, Target fitting parameter: \"abc\" is not a number: it must be 0 or more.\n"
                       "Data set 1, Mode 1 Spread: \"0.5\" is refused: the spread of a lognormal mode (its "
                       "geometric standard deviation) must be above 1."};
    // The page as the user left it, and nothing of it stored.
    const auto stays = [&](const char* picture, std::size_t told) {
        return DialogAction::look([&, picture, told](platform::DialogRecord& d) {
            platform::DialogRecord* page = platform::pageShownIn(d, 1184);
            ASSERT_NE(page, nullptr);
            std::string s;
            const auto text = [&](int id) { return platform::DLGGETCHAR(*page, id, s) ? s : std::string("?"); };
            EXPECT_EQ(core::DATASET_INFO.PAGE_SET, 1);
            EXPECT_EQ(selectedItem(d, 1184), 1);
            EXPECT_EQ(d.focus().record, page);
            EXPECT_EQ(d.focus().control, kTarget);
            const QWidget* focused = QApplication::focusWidget();
            EXPECT_EQ(focused ? focused->objectName().toStdString() : "", std::to_string(kTarget));
            EXPECT_EQ(text(kTarget), "abc");
            EXPECT_EQ(text(kValue[0][2]), "0.5");
            EXPECT_EQ(text(kValue[0][0]), "2.5");
            EXPECT_EQ(core::CONDITIONING.TARGET_CRITERION(1), target);
            EXPECT_NE(fs.PARAM(1, 1, 1), 2.5f);
            EXPECT_EQ(fs.FIT_FUNCTION(2, 1), 999);  // stored by its list before
            EXPECT_EQ(fs.FIT_FUNCTION(3, 1), before.FIT_FUNCTION(3, 1));
            EXPECT_EQ(program.messages(), std::vector<Message>(told, both));
            const QImage shot = platform::qt::grabDialog(d);
            shot.save(QString::fromStdString((test_support::testOutputFolder() / picture).string() + ".png"));
        });
    };
    program.dialogs().runs.push_back(
        {144,
         {DialogAction::select(kFunction[1], 2),  // "Full Auto": the target is open
          DialogAction::type(kTarget, "abc"), DialogAction::type(kValue[0][2], "0.5"),
          DialogAction::type(kValue[0][0], "2.5"), DialogAction::press(1), stays("fit_refused_at_ok", 1),
          DialogAction::selectTab(1184, 2), stays("fit_refused_at_tab", 2), DialogAction::select(kFunction[2], 1),
          stays("fit_refused_at_list", 3), DialogAction::type(kTarget, "0.01"), DialogAction::type(kValue[0][2], "1.4"),
          DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Fitting parameters..."));
    EXPECT_EQ(program.messages().size(), 3u);
    EXPECT_FLOAT_EQ(core::CONDITIONING.TARGET_CRITERION(1), 0.01f);
    EXPECT_EQ(fs.PARAM(1, 1, 1), 2.5f);
    EXPECT_EQ(fs.PARAM(3, 1, 1), 1.4f);
    EXPECT_EQ(fs.FIT_FUNCTION(2, 1), 999);
    EXPECT_EQ(fs.FIT_FUNCTION(3, 1), 0);  // the list's choice, stored with the page at last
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
    EXPECT_EQ(core::FIT_RESULTS.MODE_RESULT(1, 1), core::FUNCTION_NORMAL);    // fitted as a normal mode
    program.savePlotPng("fit_with_a_normal_mode");
    EXPECT_TRUE(program.messages().empty());
}

}  // namespace
}  // namespace dialogs
