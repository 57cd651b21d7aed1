/*
 * Checks what startup does with an empty current folder: LOADCHARS derives the program, settings
 * and report folders from it, fills unit names, writes the default settings file and the report
 * pages, and on a later start reads back whatever settings were saved. setProgramPaths keeps paths
 * of any length, and DEFAULTS loads the default text box only while its flag is clear. All state
 * is global, so the fixture resets it before and after each test and restores the previous current
 * folder.
 */
#include "core/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/code_tables.h"
#include "core/defaults.h"
#include "core/settings_file.h"
#include "core/state.h"
#include "tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace core;

// Binary mode keeps any CR in the lines read; getline drops each '\n' and still returns a last
// line that has none.
std::vector<std::string> readLines(const fs::path& p) {
    std::vector<std::string> lines;
    std::ifstream in(p, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs the test in a fresh empty folder taken as the current folder.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetInitialState();
        previous_ = fs::current_path();
        // Made canonical so the folder compared in the tests has the same spelling as the current
        // folder the startup code sees, even when the temporary folder lies behind a link.
        dir_ = fs::canonical(test_support::makeTempFolder("quiblen_start_"));
        fs::current_path(dir_);
    }
    void TearDown() override {
        // Leaves the folder before removing it, so the process is never left inside a deleted
        // folder.
        fs::current_path(previous_);
        fs::remove_all(dir_);
        resetInitialState();
    }
    fs::path previous_;
    fs::path dir_;
};

TEST_F(StartupTest, EmptyFolderGetsTheDefaultSettingsFile) {
    // Blanked first, so the check below proves that LOADCHARS filled it and that it is no
    // leftover.
    UNIT_NAMES.WEIGHT_UNIT_NAMES_SCREEN(4, 7) = "";
    core::tell(LOADCHARS());
    // Derived folders end in '/' and use '/' as the separator, as generic_string gives.
    const std::string folder = dir_.generic_string() + "/";
    EXPECT_EQ(APP_STATE.PROGRAM_FOLDER.str(), folder);
    EXPECT_EQ(APP_STATE.PROGRAM_FOLDER_URL.str(), folder);
    EXPECT_EQ(APP_STATE.SETTINGS_PATH.str(), folder + "Quiblen.PRM");
    EXPECT_EQ(APP_STATE.HTML_FOLDER.str(), folder + "HTML_Report_Files/");
    EXPECT_EQ(UNIT_NAMES.WEIGHT_UNIT_NAMES_SCREEN(4, 7).str(), "cm\xB3/cm\xB3");

    for (const char* page : {"Dat_Logo.htm", "Fit_Logo.htm", "Dat_Controls.htm"})
        EXPECT_TRUE(fs::is_regular_file(dir_ / "HTML_Report_Files" / page)) << page;

    // Rebuilds the default state, so the file written at startup must equal the lines those
    // defaults give.
    resetInitialState();
    RESTORE_DEFAULTS();
    EXPECT_EQ(readLines(dir_ / "Quiblen.PRM"), settingsFileLines());
}

TEST_F(StartupTest, SettingsOfTheStartFolderAreReadAndKept) {
    core::tell(LOADCHARS());
    // Two settings are changed and saved, then the state is reset, so the values seen after the
    // second LOADCHARS can only come from the file.
    CONDITIONING.MAX_INT_PER_DECADE(2) = 17;
    PLOT_SETTINGS.COLOR_PLOTS = kFalse;
    (void)SAVE_QUIBLEN_PARAMS(APP_STATE.SETTINGS_PATH.view());
    resetInitialState();
    core::tell(LOADCHARS());
    EXPECT_EQ(CONDITIONING.MAX_INT_PER_DECADE(2), 17);
    EXPECT_EQ(PLOT_SETTINGS.COLOR_PLOTS, kFalse);
    EXPECT_EQ(readLines(dir_ / "Quiblen.PRM").size(), 672u);
}

TEST_F(StartupTest, PathsAreNeverCut) {
    // A folder of 1202 characters, with one component of 900; every derived path must keep all of
    // it.
    const std::string longFolder = "/" + std::string(300, 'a') + "/" + std::string(900, 'b');
    setProgramPaths(longFolder);
    EXPECT_EQ(APP_STATE.SETTINGS_PATH.str(), longFolder + "/Quiblen.PRM");
    EXPECT_EQ(APP_STATE.HTML_FOLDER.str(), longFolder + "/HTML_Report_Files/");
}

TEST_F(StartupTest, DefaultTextBoxIsLoadedOnceUntilTheFlagIsCleared) {
    // DEFAULTS looks for TextBoxInfoDefault.edt in the program folder, here the temporary one.
    setProgramPaths(dir_.generic_string());
    DATASET_TEXT.TEXT_BOX = "left over";
    core::tell(DEFAULTS());  // no saved text box: blank, and the flag is set all the same
    EXPECT_EQ(DATASET_TEXT.TEXT_BOX.str(), "");
    EXPECT_EQ(APP_STATE.TEXT_BOX_DEFAULTS_LOADED, kTrue);

    {
        std::ofstream out(dir_ / "TextBoxInfoDefault.edt");
        out << "first line\nsecond\n";
    }
    APP_STATE.TEXT_BOX_DEFAULTS_LOADED = kFalse;  // as a new data set does
    core::tell(DEFAULTS());
    // The file's two lines are joined by the {\n} mark; its final newline adds no empty line.
    EXPECT_EQ(DATASET_TEXT.TEXT_BOX.str(), "first line{\\n}second");
    DATASET_TEXT.TEXT_BOX = "edited";
    core::tell(DEFAULTS());  // loaded once: the edited text stays
    EXPECT_EQ(DATASET_TEXT.TEXT_BOX.str(), "edited");
}

}  // namespace
