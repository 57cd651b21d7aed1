// What travels with a data file and what only with the settings file, as
// the help page "Data sets and data files" says: "Treat 0's as real data"
// is taken from Quiblen.PRM, and only while its "Conditioning/fitting
// parameters" box is ticked, never from the data file; "Peg all Component
// Data Set display parameters to Data Set 1" is kept in neither.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "core/state.h"
#include "dialogs/data_conditioning.h"
#include "dialogs/display_data.h"
#include "platform/api/dialog.h"
#include "support/file_bytes.h"
#include "support/program_driver.h"
#include "tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::DialogAction;
using test_support::ProgramDriver;

// The settings file with its "Save fitting parameters" switch set to on.
std::string withFittingSwitch(std::string settings, bool on) {
    const std::size_t at = settings.find("Save fitting parameters");
    const std::size_t end = settings.find('\n', at);
    settings.replace(end - 1, 1, on ? "1" : "0");
    return settings;
}

TEST(WhatFilesKeep, ZerosTravelOnlyInTheSettingsFileAndThePegInNeither) {
    const fs::path files = test_support::makeTempFolder("quiblen_what_files_keep_");
    const fs::path data = files / "tutorial1.qbl";
    std::string settings;
    {
        ProgramDriver program;
        program.start();
        ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
        program.dialogs().runs.push_back(
            {157, {DialogAction::check(dialogs::conditioning_page::kZerosAsRealData), DialogAction::press(1)}});
        ASSERT_TRUE(program.chooseMenu("&Edit", "&Data conditioning parameters..."));
        program.dialogs().runs.push_back(
            {145, {DialogAction::uncheck(dialogs::display_dialog::kPeg), DialogAction::press(1)}});
        ASSERT_TRUE(program.chooseMenu("&Edit", "&Display-data parameters..."));
        ASSERT_EQ(core::CONDITIONING.ZEROS_FLAG(1), 0);
        ASSERT_EQ(core::DATASET_INFO.PEG_DISPLAY, 0);
        program.answerFileDialog(data);
        ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
        settings = test_support::fileBytes(program.folder() / "Quiblen.PRM");
    }
    const struct {
        const char* start;  // the settings file the program starts with
        bool fittingBox;
        int zerosFlag;  // 0: zeros are data, 1 (the default): they are left out
    } cases[] = {{"none", false, 1}, {"box ticked", true, 0}, {"box not ticked", false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        const fs::path start = files / c.start;
        fs::create_directories(start);
        if (std::string(c.start) != "none")
            std::ofstream(start / "Quiblen.PRM", std::ios::binary) << withFittingSwitch(settings, c.fittingBox);
        test_support::ProgramOptions options;
        options.startFolder = start;
        ProgramDriver program(options);
        program.start();
        program.answerFileDialog(data);
        ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
        EXPECT_TRUE(program.messages().empty());
        EXPECT_EQ(core::CONDITIONING.ZEROS_FLAG(1), c.zerosFlag);
        EXPECT_EQ(core::DATASET_INFO.PEG_DISPLAY, 1);
    }
    std::error_code ec;
    fs::remove_all(files, ec);
}

}  // namespace
