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
#include "reports/text_report.h"
#include "support/file_bytes.h"
#include "support/program_driver.h"
#include "tests/app/program_steps.h"
#include "textio/latin1.h"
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

// How many times `part` occurs in `text`.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Whether a drawn text (the quoted text of a recorded call) reads `utf8`.
bool drawn(const std::vector<std::string>& lines, const std::string& utf8) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.starts_with("text ") && textio::textToUtf8(l).find("\"" + utf8 + "\"") != std::string::npos;
    });
}

// File names are the file system's bytes, UTF-8: wherever the program
// shows one, it shows its characters (the messages, the multi-fit list,
// the report pages); where a name becomes a set's title or label, which is
// Latin-1, it is converted once, "?" for what Latin-1 lacks; and every file
// operation keeps the name whole.
TEST(FileNamesOutsideAscii, AreShownAsTheirCharacters) {
    ProgramDriver program;
    program.start();
    const fs::path dir = program.folder() /
                         "donn\xC3\xA9"
                         "es \xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC";
    fs::create_directories(dir);

    // A file that is not a data file: the read error names it.
    const fs::path broken = dir / "cass\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.qbl";
    std::ofstream(broken) << "not a data file\n";
    program.answerFileDialog(broken);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    ASSERT_EQ(program.messages().size(), 1u);
    EXPECT_NE(textio::textToUtf8(program.messages()[0].text).find("File: " + broken.string() + ", line 1"),
              std::string::npos)
        << textio::textToUtf8(program.messages()[0].text);
    program.clearMessages();

    // A free-format table: its title and label in Latin-1, the pages and
    // the text report consistent with them, the name itself whole.
    const std::string table = "mesure \xC3\xA9t\xC3\xA9 \xE6\xB8\xAC\xE5\xAE\x9A.txt";
    const std::string latin1 = "mesure \xE9t\xE9 ??.txt";
    program_steps::writeTable(dir / table);
    core::DIALOG_STATE.FF_DIALOG_OPTION = core::kTrue;  // read at once, no free-format dialog
    program.answerFileDialog(dir / table);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    EXPECT_TRUE(program.messages().empty());
    EXPECT_EQ(core::DATASET_TEXT.PLOT_TITLE(1).str(), latin1);
    EXPECT_EQ(core::MULTIPLOT_LIST.SET_LABEL(1).str(), latin1);
    EXPECT_EQ(core::DATASET_TEXT.DATA_FILE_NAME(1).str(), (dir / table).string());
    // The plot's title, made from the name, shows every character of it.
    EXPECT_TRUE(drawn(program.drawingLines(), table));

    ASSERT_TRUE(program.chooseMenu("&File", "&Show data report..."));
    const std::string page = test_support::fileBytes(dir / "Dat_Report.htm");
    EXPECT_GT(count(page, "mesure \xC3\xA9t\xC3\xA9 ??.txt"), 0u);
    EXPECT_EQ(count(page, "\xC3\x83"), 0u);  // no "Ã" of UTF-8 taken for Latin-1
    const std::string fitPage = test_support::fileBytes(dir / "Fit_Report.htm");
    EXPECT_EQ(count(fitPage, "\xC3\x83"), 0u);

    ASSERT_TRUE(reports::REPORT((program.folder() / "report.txt").string()).ok());
    const std::string text = test_support::fileBytes(program.folder() / "report.txt");
    EXPECT_GT(count(text, latin1), 1u);  // the title line and the data file's
    EXPECT_EQ(count(text, "\xC3"), 0u) << "UTF-8 in a Latin-1 report";

    // The multi-fit list shows the names as they are.
    program.answerFileDialog(dir / table);
    program.dialogs().runs.push_back({kFreeFormatDialog, {DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&File", kOpenMultiFit));
    EXPECT_EQ(listedFiles(), std::set<std::string>{table});
    EXPECT_TRUE(drawn(program.drawingLines(), "  mesure \xC3\xA9t\xC3\xA9 \xE6\xB8\xAC\xE5\xAE\x9A"));
}

// Direction marks in a shown name are made visible (U+FFFD): a right-to-left
// override never makes the name read backwards, in a message, the
// multi-fit list or a report page.
TEST(FileNamesOutsideAscii, DirectionMarksAreShownAsReplacementCharacters) {
    ProgramDriver program;
    program.start();
    const fs::path dir = program.folder() / "marks";
    fs::create_directories(dir);
    const std::string rlo = "\xE2\x80\xAE", shownMark = "\xEF\xBF\xBD";
    const fs::path broken = dir / ("report" + rlo + "lbq.exe.qbl");
    std::ofstream(broken) << "not a data file\n";
    program.answerFileDialog(broken);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    ASSERT_EQ(program.messages().size(), 1u);
    const std::string said = textio::textToUtf8(program.messages()[0].text);
    EXPECT_EQ(count(said, rlo), 0u) << said;
    EXPECT_EQ(count(said, "report" + shownMark + "lbq.exe.qbl"), 1u) << said;
    program.clearMessages();

    const std::string table = "a" + rlo +
                              "b\xE2\x81\xA6"
                              "c\xD8\x9C.txt";
    program_steps::writeTable(dir / table);
    core::DIALOG_STATE.FF_DIALOG_OPTION = core::kTrue;
    program.answerFileDialog(dir / table);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    EXPECT_TRUE(program.messages().empty());
    EXPECT_EQ(core::DATASET_TEXT.PLOT_TITLE(1).str(), "a?b?c?.txt");
    ASSERT_TRUE(program.chooseMenu("&File", "&Show data report..."));
    for (const char* name : {"Fit_Report.htm", "Dat_Report.htm", "Dat_Files.htm"}) {
        const std::string page = test_support::fileBytes(dir / name);
        EXPECT_EQ(count(page, rlo), 0u) << name;
    }
    EXPECT_GT(count(test_support::fileBytes(dir / "Dat_Report.htm"), "a?b?c?.txt"), 0u);
    program.answerFileDialog(dir / table);
    program.dialogs().runs.push_back({kFreeFormatDialog, {DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&File", kOpenMultiFit));
    EXPECT_TRUE(drawn(program.drawingLines(), "  a" + shownMark + "b" + shownMark + "c" + shownMark));
}

}  // namespace
}  // namespace app
