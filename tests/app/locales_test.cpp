// The program as users in other countries and languages run it: case
// rules that hold in Turkish (the C library's locale set as their LANG sets
// it), and file names outside ASCII shown as their characters.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QLineEdit>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/module_state.h"
#include "app/multifit_grid.h"
#include "core/state.h"
#include "reports/text_report.h"
#include "support/file_bytes.h"
#include "support/other_user.h"
#include "support/program_driver.h"
#include "tests/app/program_steps.h"
#include "tests/temp_folder.h"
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

// Tutorial 1 loaded and saved as "plain.qbl" in the program's folder: the
// file's text, for a test to change and read back.
std::string savedTutorialOne(ProgramDriver& program) {
    EXPECT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    program.answerFileDialog(program.folder() / "plain.qbl");
    EXPECT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
    return test_support::fileBytes(program.folder() / "plain.qbl");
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

// A folder whose name holds UTF-8 beyond ASCII, a C1 control followed by a
// right-to-left override, ESC and BEL: every message that names it, or a
// file in it, shows the name in its display form (its characters, U+FFFD
// for each control and direction mark), never its raw bytes.
TEST(FileNamesOutsideAscii, EveryMessageShowsANameInItsDisplayForm) {
    const std::string hostile =
        "Gr\xC3\xB6\xC3\x9F"
        "e \xC2\x9A\xE2\x80\xAEgpj\x1B[31m\a";
    const fs::path base = test_support::makeTempFolder("quiblen_names_") / hostile;
    fs::create_directories(base);
    struct Remove {
        fs::path folder;
        ~Remove() {
            std::error_code ec;
            fs::remove_all(folder.parent_path(), ec);
        }
    } remove{base};
    auto shown = [](const fs::path& p) { return textio::textToUtf8(textio::nameText(p.string())); };
    // A program started in `start` (made, with `mode`), in the program folder
    // `folder` (empty: a new one).
    auto started = [](const fs::path& start, mode_t mode = 0755, const fs::path& folder = {}) {
        fs::create_directories(start);
        ::chmod(start.c_str(), mode);
        ProgramOptions options;
        options.startFolder = start;
        options.folder = folder;
        auto program = std::make_unique<ProgramDriver>(options);
        program->start();
        return program;
    };
    struct Case {
        const char* caption;
        // Runs the program so that it says the message; the name it must
        // show. Empty: the case cannot be set up here (it needs root).
        std::function<fs::path(std::unique_ptr<ProgramDriver>&)> run;
    };
    const Case cases[] = {
        {"Report not written",
         [&](std::unique_ptr<ProgramDriver>& program) {
             const fs::path start = base / "linked";
             fs::create_directories(start);
             fs::create_symlink(base, start / "HTML_Report_Files");
             if (!test_support::giveTo(start / "HTML_Report_Files", test_support::kOtherUser,
                                       test_support::kOtherGroup))
                 return fs::path();
             program = started(start);
             return start / "HTML_Report_Files";
         }},
        {"Report not shown",  // a folder on the way that every user may write
         [&](std::unique_ptr<ProgramDriver>& program) {
             fs::create_directories(base / "open");
             ::chmod((base / "open").c_str(), 0777);
             program = started(base / "open" / "start");
             EXPECT_TRUE(program->chooseMenu("&Help", "&Load Tutorial 1 data"));
             program->clearMessages();
             EXPECT_TRUE(program->chooseMenu("&File", "&Show data report..."));
             return base / "open";
         }},
        {"Report not shown",  // the fixed pages, which could not be written
         [&](std::unique_ptr<ProgramDriver>& program) {
             fs::create_directories(base / "blocked");
             std::ofstream(base / "blocked" / "HTML_Report_Files") << "a file\n";
             program = started(base / "blocked");
             EXPECT_TRUE(program->chooseMenu("&Help", "&Load Tutorial 1 data"));
             program->clearMessages();
             EXPECT_TRUE(program->chooseMenu("&File", "&Show fit report..."));
             return base / "blocked" / "HTML_Report_Files" / "Fit_Logo.htm";
         }},
        {"Report files not found",
         [&](std::unique_ptr<ProgramDriver>& program) {
             program = started(base / "own", 0755, base / "program");
             fs::remove(base / "program" / "HTML_Report_Files" / "images" / "QuiblenLogo.gif");
             EXPECT_TRUE(program->chooseMenu("&Help", "&Load Tutorial 1 data"));
             program->clearMessages();
             EXPECT_TRUE(program->chooseMenu("&File", "&Show fit report..."));
             return base / "program" / "HTML_Report_Files" / "images" / "QuiblenLogo.gif";
         }},
        {"Help not found",
         [&](std::unique_ptr<ProgramDriver>& program) {
             program = started(base / "own", 0755, base / "program");
             fs::remove_all(base / "program" / "QuiblenHELP");
             EXPECT_TRUE(program->chooseMenu("&Help", "&Quiblen HTML Help"));
             return base / "program" / "QuiblenHELP" / "Help_Viewer.htm";
         }},
        {"Input data",
         [&](std::unique_ptr<ProgramDriver>& program) {
             program = started(base / "edited");
             fs::create_directories(base / "edited" / "InputData.edt");  // it cannot be written
             EXPECT_TRUE(program->chooseMenu("&Help", "&Load Tutorial 1 data"));
             program->clearMessages();
             EXPECT_TRUE(program->chooseMenu("&Edit", "&Input data..."));
             return base / "edited" / "InputData.edt";
         }},
        {"MultiPlot",
         [&](std::unique_ptr<ProgramDriver>& program) {
             program = started(base / "plots");
             EXPECT_TRUE(program->chooseMenu("&Help", "&Load Tutorial 1 data"));
             program->answerFileDialog(base / "plots" / "a.qbl");
             EXPECT_TRUE(program->chooseMenu("&File", "&Save all data sets..."));
             program->answerFileDialog(base / "plots" / "a.qbl");
             EXPECT_TRUE(program->chooseMenu("&File", kOpenMultiFit));
             std::ofstream(base / "plots" / "list.mpt", std::ios::binary) << "Version: 1\nNumber of plots:  1\n"
                                                                          << hostile << "\nLabel\n";
             program->clearMessages();
             program->answerFileDialog(base / "plots" / "list.mpt");
             EXPECT_TRUE(program->chooseMenu("&File", "&Read Multiplot file..."));
             return fs::path(hostile);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        std::unique_ptr<ProgramDriver> program;
        const fs::path named = c.run(program);
        if (named.empty()) continue;  // needs root
        ASSERT_TRUE(program);
        const auto said = std::find_if(program->messages().begin(), program->messages().end(),
                                       [&](const Message& m) { return m.caption.starts_with(c.caption); });
        ASSERT_NE(said, program->messages().end());
        const std::string text = textio::textToUtf8(said->text);
        EXPECT_NE(text.find(shown(named)), std::string::npos) << text;
        for (const char* raw : {"\xE2\x80\xAE", "\x1B", "\a", "\xC2\x9A", "\xC3\x83"})
            EXPECT_EQ(text.find(raw), std::string::npos) << text;
    }
}

// A data file's title holding the byte that introduces a character beyond
// Latin-1 in the program's text, followed by a right-to-left override's
// bytes: it is Latin-1 text, a C1 control shown as U+FFFD and three
// characters, drawn on the plot and shown in the plot-labels dialog without
// a live direction mark; the set keeps its bytes, and saving writes them.
TEST(FileNamesOutsideAscii, TheIntroducingByteInAFilesTitleIsText) {
    ProgramDriver program;
    program.start();
    const fs::path marked = program.folder() / "marked.qbl";
    const std::string title = "abc\x9A\xE2\x80\xAEgpj.exe", drawnTitle = "abc\uFFFD\u00E2\uFFFD\u00AEgpj.exe";
    std::string text = savedTutorialOne(program);
    const std::size_t at = text.find("Title : ");
    ASSERT_NE(at, std::string::npos);
    text.replace(at + 8, text.find('\n', at) - at - 8, title);
    std::ofstream(marked, std::ios::binary) << text;
    program.answerFileDialog(marked);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    ASSERT_EQ(program.messages(), std::vector<Message>{});
    EXPECT_EQ(std::string(core::DATASET_TEXT.PLOT_TITLE(1).trimmed()), title);

    const std::vector<std::string> lines = program.drawingLines();
    EXPECT_TRUE(drawn(lines, drawnTitle));
    program.savePlotPng("title_with_the_introducing_byte");
    for (const std::string& l : lines) EXPECT_EQ(textio::textToUtf8(l).find("\xE2\x80\xAE"), std::string::npos) << l;

    // The plot-labels dialog shows it alike; left alone, it keeps its bytes.
    bool seen = false;
    program.dialogs().runs.push_back({112,
                                      {DialogAction::look([&](platform::DialogRecord&) {
                                           QWidget* shownDialog = QApplication::activeModalWidget();
                                           ASSERT_NE(shownDialog, nullptr);
                                           for (const QLineEdit* e : shownDialog->findChildren<QLineEdit*>()) {
                                               EXPECT_FALSE(e->text().contains(QChar(0x202E)));
                                               seen = seen || e->text() == QString::fromStdString(drawnTitle);
                                           }
                                       }),
                                       DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot labels..."));
    EXPECT_TRUE(seen);
    EXPECT_EQ(std::string(core::DATASET_TEXT.PLOT_TITLE(1).trimmed()), title);
    program.answerFileDialog(program.folder() / "saved.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
    EXPECT_NE(test_support::fileBytes(program.folder() / "saved.qbl").find("Title : " + title + "\n"),
              std::string::npos);
}

// Every other text a data file or a MultiPlot list gives the plot (the
// axis captions, a line of the text box, the label of a MultiPlot entry)
// holding the byte that introduces a character beyond Latin-1: each is
// drawn as Latin-1 text, the byte as U+FFFD, the bytes after it as the
// characters they are, never as the character they would spell.
TEST(FileNamesOutsideAscii, TheIntroducingByteInEveryTextOfAFileIsText) {
    const std::string marked = "x\x9A\xC3\xA9\x9A\xE2\x80\xAEy",
                      drawnText = "x\uFFFD\u00C3\u00A9\uFFFD\u00E2\uFFFD\u00AEy";
    struct Case {
        const char* what;
        const char* key;  // the data file's line that takes the text; none: the list's label
    };
    const Case cases[] = {
        {"the X axis caption", "X axis: "},
        {"the Y axis caption", "Y axis: "},
        {"a line of the text box", "Lines in text box: "},
        {"a MultiPlot entry's label", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramDriver program;
        program.start();
        const fs::path file = program.folder() / "marked.qbl";
        std::string text = savedTutorialOne(program);
        if (c.key) {
            std::size_t from = text.find(c.key);
            ASSERT_NE(from, std::string::npos);
            // The text box's first line follows its count.
            from = std::string_view(c.key).starts_with("Lines") ? text.find('\n', from) + 1
                                                                : from + std::string_view(c.key).size();
            text.replace(from, text.find('\n', from) - from, marked);
        }
        std::ofstream(file, std::ios::binary) << text;
        program.answerFileDialog(file);
        ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
        if (!c.key) {
            program.answerFileDialog(file);
            ASSERT_TRUE(program.chooseMenu("&File", kOpenMultiFit));
            std::ofstream(program.folder() / "list.mpt", std::ios::binary)
                << "Version: 1\nNumber of plots:  1\nmarked\n"
                << marked << "\n";
            program.answerFileDialog(program.folder() / "list.mpt");
            program.clearDrawing();
            ASSERT_TRUE(program.chooseMenu("&File", "&Read Multiplot file..."));
        }
        for (const Message& m : program.messages()) ADD_FAILURE() << m.caption << ": " << m.text;
        const std::vector<std::string> lines = program.drawingLines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.starts_with("text ") && textio::textToUtf8(l).find(drawnText) != std::string::npos;
        })) << c.what;
        for (const std::string& l : lines) EXPECT_EQ(textio::textToUtf8(l).find("x\u00E9"), std::string::npos) << l;
    }
}

}  // namespace
}  // namespace app
