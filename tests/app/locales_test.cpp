// The program as users in other countries and languages run it: case
// rules that hold in Turkish (the C library's locale set as their LANG sets
// it), and file names outside ASCII shown as their characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/module_state.h"
#include "app/multifit_grid.h"
#include "core/state.h"
#include "support/file_bytes.h"
#include "support/program_driver.h"
#include "tests/app/program_steps.h"
#include "textio/logical.h"
#include "textio/text.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using test_support::Message;
using test_support::ProgramDriver;
using test_support::ProgramOptions;

using platform::DialogAction;

constexpr int kFreeFormatDialog = 113;
constexpr std::string_view kOpenMultiFit = "&Plot and fit multiple data sets (MultiPlot and MultiFit)...";

// The names the multi-fit window lists.
std::set<std::string> listedFiles() {
    const auto& g = *app::detail::moduleState().MULTIFIT_GRID;
    std::set<std::string> names;
    for (int c = 1; c <= kGridColumns; ++c)
        for (int r = 1; r <= kGridRows; ++r)
            if (textio::isTrue(g.GRID_LISTED(c, r))) names.insert(g.GRID_FILE(c, r).str());
    return names;
}

// The value of a keyed line of the settings file.
std::string settingsValue(const fs::path& settings, std::string_view key) {
    const std::string bytes = test_support::fileBytes(settings);
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
        const std::string_view line(bytes.data() + at, end - at);
        if (line.starts_with(key) && line.size() >= 50) return std::string(textio::trimRight(line.substr(50)));
        at = end + 1;
    }
    return "(no line " + std::string(key) + ")";
}

// Under a Turkish locale the C library's toupper leaves 'i' as it is and
// tolower 'I': extensions still compare and change case on their ASCII
// letters, so that the multi-fit window lists the same files, the settings
// file keeps the extension in upper case and the file dialogs filter on it
// in lower case, as under any other locale.
TEST(TurkishLocale, ExtensionsCompareAndChangeCaseOnTheirAsciiLetters) {
    ProgramOptions turkish;
    turkish.locale = "tr_TR.UTF-8";
    ProgramDriver program(turkish);
    program.start();
    const fs::path data = program.folder() / "spectra";
    fs::create_directories(data);
    const std::set<std::string> fits = {"f1.fit", "f2.FIT", "f3.Fit"};
    for (const std::string& name : fits) program_steps::writeTable(data / name);
    program_steps::writeTable(data / "f4.txt");
    for (const std::string& first : fits) {
        SCOPED_TRACE(first);
        program.answerFileDialog(data / first);
        program.dialogs().runs.push_back({kFreeFormatDialog, {DialogAction::press(1)}});
        ASSERT_TRUE(program.chooseMenu("&File", kOpenMultiFit));
        EXPECT_EQ(listedFiles(), fits);
    }

    // A table read as a data set: its extension kept in upper case, and
    // the next file dialog offers it in lower case.
    ASSERT_TRUE(program.chooseMenu("&File", "&New data set..."));
    program.answerFileDialog(data / "f1.fit");
    program.chooseMenu("&File", "&Read component data set 1...");
    EXPECT_EQ(settingsValue(program.folder() / "Quiblen.PRM", "Default data file extension"), "FIT");
    program.answerFileDialog(std::nullopt);
    program.chooseMenu("&File", "&Read component data set 1...");
    const auto& filters = program.fileDialogRequests().back().filters;
    const auto user = std::find_if(filters.begin(), filters.end(),
                                   [](const platform::FileFilter& f) { return f.description == "User Files"; });
    ASSERT_NE(user, filters.end());
    EXPECT_TRUE(user->pattern.ends_with(";*.fit")) << user->pattern;
}

// The reasons the program adds from the system are in English whatever
// locale the user runs it in, as the rest of the message is.
TEST(FrenchLocale, TheSystemsReasonsAreInEnglish) {
    ProgramOptions french;
    french.locale = "fr_FR.UTF-8";
    ProgramDriver program(french);
    program.start();
    const fs::path loop = program.folder() / "loop.qbl";
    fs::create_symlink("loop.qbl", loop);
    program.answerFileDialog(loop);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    EXPECT_EQ(program.messages(),
              (std::vector<Message>{{"File not read", "The file " + loop.string() +
                                                          " could not be read: too many levels of symbolic links."}}));
}

}  // namespace
}  // namespace app
