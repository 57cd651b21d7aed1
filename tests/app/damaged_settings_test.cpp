// A damaged settings file at start-up and read from the File menu: the
// user's settings are changed and kept, the program quits, Quiblen.PRM is
// damaged (cut to half, text or an overflowing number in a value, random
// bytes, emptied), and the program starts again. It says so once, naming
// the file and the line; the settings read before the damage are kept;
// the damaged file is kept beside it as "Quiblen.PRM.damaged" before the
// settings file is written again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/defaults.h"
#include "core/settings_file.h"
#include "core/state.h"
#include "support/file_bytes.h"
#include "support/program_driver.h"
#include "tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProgramDriver;
using test_support::ProgramOptions;

std::vector<std::string> fileLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find('\n', at);
        lines.push_back(bytes.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines, std::size_t count) {
    std::string s;
    for (std::size_t i = 0; i < count && i < lines.size(); ++i) s += lines[i] + "\n";
    return s;
}

// The line with a new value from column 51.
std::string withValue(const std::string& line, const std::string& value) { return line.substr(0, 50) + value; }

struct Settings {
    core::Int autoRefit, leadingRows;
    core::logical colour, grid;  // COLOR_PLOTS (true: black and white), GRID
};

Settings current() {
    return {core::APP_STATE.AUTO_REFIT, core::FREEFORMAT.FF_LEADING_ROWS, core::PLOT_SETTINGS.COLOR_PLOTS,
            core::PLOT_SETTINGS.GRID};
}

// The user's settings: automatic refit off, colour, no grid, a template
// that skips three rows. Kept in the settings file as a dialog's OK keeps
// them.
const Settings kChanged{0, 3, core::kFalse, core::kFalse};

void changeSettings() {
    core::APP_STATE.AUTO_REFIT = kChanged.autoRefit;
    core::PLOT_SETTINGS.COLOR_PLOTS = kChanged.colour;
    core::PLOT_SETTINGS.GRID = kChanged.grid;
    core::FREEFORMAT.FF_LEADING_ROWS = kChanged.leadingRows;
    ASSERT_TRUE(core::tell(core::saveSettingsFile()));
}

const Settings kDefaults{1, 0, core::kTrue, core::kTrue};

struct Damage {
    const char* what;
    std::function<std::string(const std::vector<std::string>&)> damage;
    const char* said;
    Settings kept;
};

TEST(DamagedSettings, AtStartUpAreSaidOnceKeptAsDamagedAndWhatWasReadStays) {
    std::mt19937 random(5);
    std::string noise(64 * 1024, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);
    const Damage damages[] = {
        {"cut to half",
         [](const std::vector<std::string>& l) { return joined(l, 336); },
         "it breaks off after line 336",
         {0, 3, core::kTrue, core::kTrue}},
        {"text in the leading rows",
         [](std::vector<std::string> l) {
             l[6] = withValue(l[6], "x7#!");
             return joined(l, l.size());
         },
         "line 7 cannot be read",
         {0, 0, core::kTrue, core::kTrue}},
        {"an overflowing number in automatic refit",
         [](std::vector<std::string> l) {
             l[2] = withValue(l[2], "1e999999");
             return joined(l, l.size());
         },
         "line 3 cannot be read", kDefaults},
        {"random bytes", [&](const std::vector<std::string>&) { return noise; },
         "its first line is not that of a Quiblen parameter file", kDefaults},
        {"empty", [](const std::vector<std::string>&) { return std::string(); }, "it is empty", kDefaults},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        const fs::path start = test_support::makeTempFolder("quiblen_damaged_settings_");
        ProgramOptions options;
        options.startFolder = start;
        const fs::path settings = start / "Quiblen.PRM";
        const fs::path copy = start / "Quiblen.PRM.damaged";
        {
            ProgramDriver program(options);
            program.start();
            changeSettings();
        }  // quit
        const std::string damaged = d.damage(fileLines(test_support::fileBytes(settings)));
        std::ofstream(settings, std::ios::binary | std::ios::trunc) << damaged;
        std::ofstream(copy, std::ios::binary) << "an older copy";
        {
            ProgramDriver program(options);
            program.start();
            ASSERT_EQ(program.messages().size(), 1u);
            EXPECT_EQ(program.messages()[0].caption, "Settings file damaged");
            const std::string& text = program.messages()[0].text;
            EXPECT_NE(text.find(settings.string()), std::string::npos) << text;
            EXPECT_NE(text.find(d.said), std::string::npos) << text;
            EXPECT_NE(text.find(copy.string()), std::string::npos) << text;
            const Settings now = current();
            EXPECT_EQ(now.autoRefit, d.kept.autoRefit);
            EXPECT_EQ(now.leadingRows, d.kept.leadingRows);
            EXPECT_EQ(now.colour, d.kept.colour);
            EXPECT_EQ(now.grid, d.kept.grid);
            // Nothing of the user's is lost: the damaged file beside it, and
            // the settings file whole again.
            EXPECT_EQ(test_support::fileBytes(copy), damaged);
            EXPECT_EQ(fileLines(test_support::fileBytes(settings)), core::settingsFileLines());
        }
        {
            // The next start reads it whole, without a word.
            ProgramDriver program(options);
            program.start();
            EXPECT_TRUE(program.messages().empty());
            EXPECT_EQ(test_support::fileBytes(copy), damaged);
        }
        fs::remove_all(start);
    }
}

// A damaged settings file of the user's, read from the File menu: said
// once, what was read before the damage taken, the user's file left as it
// is and no copy made; the program's settings file takes the result.
TEST(DamagedSettings, ReadFromTheFileMenuKeepWhatWasRead) {
    ProgramDriver program;
    program.start();
    changeSettings();
    const fs::path mine = program.folder() / "mine.PRM";
    fs::copy_file(program.folder() / "Quiblen.PRM", mine);
    std::vector<std::string> lines = fileLines(test_support::fileBytes(mine));
    lines[656] = withValue(lines[656], " ?");  // the grid flag
    const std::string damaged = joined(lines, lines.size());
    std::ofstream(mine, std::ios::binary | std::ios::trunc) << damaged;

    core::RESTORE_DEFAULTS();
    core::FREEFORMAT.FF_LEADING_ROWS = 9;
    core::PLOT_SETTINGS.GRID = core::kTrue;
    program.answerFileDialog(mine);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read Quiblen parameters..."));
    ASSERT_EQ(program.messages().size(), 1u);
    EXPECT_EQ(program.messages()[0].caption, "Settings file damaged");
    EXPECT_NE(program.messages()[0].text.find(mine.string()), std::string::npos);
    EXPECT_NE(program.messages()[0].text.find("line 657 cannot be read"), std::string::npos);
    const Settings now = current();
    EXPECT_EQ(now.autoRefit, 0);
    EXPECT_EQ(now.leadingRows, 3);
    EXPECT_EQ(now.colour, core::kFalse);
    EXPECT_EQ(now.grid, core::kTrue);  // as it was
    EXPECT_EQ(test_support::fileBytes(mine), damaged);
    EXPECT_FALSE(fs::exists(program.folder() / "mine.PRM.damaged"));
    EXPECT_FALSE(fs::exists(program.folder() / "Quiblen.PRM.damaged"));
    EXPECT_EQ(fileLines(test_support::fileBytes(program.folder() / "Quiblen.PRM")), core::settingsFileLines());
}

}  // namespace

namespace {

// The program's own settings file, damaged (its version line, then two
// lines of junk) and read from the File menu: one message, the damaged file
// kept beside it and the file written whole again, whichever folder the
// program is in; the folder of the file is the current one afterwards.
TEST(DamagedSettings, TheProgramsOwnReadFromTheFileMenuIsSaidOnce) {
    for (const bool elsewhere : {false, true}) {
        SCOPED_TRACE(elsewhere ? "from another folder" : "from its own folder");
        const fs::path start = test_support::makeTempFolder("quiblen_own_settings_");
        ProgramOptions options;
        options.startFolder = start;
        const fs::path settings = start / "Quiblen.PRM";
        const fs::path copy = start / "Quiblen.PRM.damaged";
        {
            ProgramDriver program(options);
            program.start();
            if (elsewhere) {
                // A data file saved into another folder makes it the current one.
                ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
                fs::create_directories(start / "data");
                program.answerFileDialog(start / "data" / "tutorial1.qbl");
                ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
                ASSERT_TRUE(fs::equivalent(fs::current_path(), start / "data"));
            }
            const std::vector<std::string> lines = fileLines(test_support::fileBytes(settings));
            const std::string damaged = lines[0] + "\nnot a setting\n#!\n";
            std::ofstream(settings, std::ios::binary | std::ios::trunc) << damaged;
            program.clearMessages();
            program.answerFileDialog(settings);
            ASSERT_TRUE(program.chooseMenu("&File", "&Read Quiblen parameters..."));
            ASSERT_EQ(program.messages().size(), 1u) << program.messages().back().text;
            EXPECT_EQ(program.messages()[0].caption, "Settings file damaged");
            EXPECT_NE(program.messages()[0].text.find(copy.string()), std::string::npos);
            EXPECT_EQ(test_support::fileBytes(copy), damaged);
            EXPECT_EQ(fileLines(test_support::fileBytes(settings)), core::settingsFileLines());
            EXPECT_TRUE(fs::equivalent(fs::current_path(), start));
        }
        fs::remove_all(start);
    }
}

}  // namespace
