// The File menu's read and save commands, driven in the running program:
// the file dialogs they open, what they hand to the readers and writers,
// and a save of all data sets read back by a new program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/file_commands.h"
#include "app/module_state.h"
#include "app/refresh.h"
#include "core/code_tables.h"
#include "core/state.h"
#include "platform/qt/qt_platform.h"
#include "support/file_bytes.h"
#include "support/program_driver.h"
#include "support/scoped_locale.h"
#include "support/state_snapshot.h"
#include "tests/temp_folder.h"

namespace platform {
bool operator==(const FileFilter& a, const FileFilter& b) {
    return a.description == b.description && a.pattern == b.pattern;
}
}  // namespace platform

namespace {

namespace fs = std::filesystem;
using test_support::Message;
using test_support::ProgramDriver;
using Filters = std::vector<platform::FileFilter>;

// The file without its first line (which names the file).
std::string withoutFirstLine(const fs::path& p) {
    const std::string s = test_support::fileBytes(p);
    return s.substr(s.find('\n') + 1);
}

void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

using test_support::StateSnapshot;

// The sets as read back: the same sets in the same places, the same texts
// and settings, the points and converted points to the file's six digits.
void expectSameSets(const StateSnapshot& a, const StateSnapshot& b) {
    auto near = [](float x, float y) { return std::fabs(x - y) <= 1e-5f * std::fmax(std::fabs(x), std::fabs(y)); };
    for (core::Int k = 1; k <= core::kComponentSets; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(b.blocks->DATASET_INFO.PRESENT(k), a.blocks->DATASET_INFO.PRESENT(k));
        if (a.blocks->DATASET_INFO.PRESENT(k) != 1) continue;
        EXPECT_EQ(b.blocks->DATASET_INFO.FIRST(k), a.blocks->DATASET_INFO.FIRST(k));
        EXPECT_EQ(b.blocks->DATASET_INFO.LAST(k), a.blocks->DATASET_INFO.LAST(k));
        EXPECT_EQ(b.blocks->DATASET_INFO.N_CONV(k), a.blocks->DATASET_INFO.N_CONV(k));
        EXPECT_EQ(b.blocks->DATASET_INFO.DATA_TYPE_DISP(k), a.blocks->DATASET_INFO.DATA_TYPE_DISP(k));
        EXPECT_EQ(b.blocks->DATASET_INFO.OVERLAY_MODE(k), a.blocks->DATASET_INFO.OVERLAY_MODE(k));
        EXPECT_EQ(b.blocks->DATASET_TEXT.PLOT_TITLE(k), a.blocks->DATASET_TEXT.PLOT_TITLE(k));
        for (core::Int i = a.blocks->DATASET_INFO.FIRST(k); i <= a.blocks->DATASET_INFO.LAST(k) + 1; ++i) {
            EXPECT_TRUE(near(b.blocks->DATASET_POINTS.POINT_SIZE(i), a.blocks->DATASET_POINTS.POINT_SIZE(i))) << i;
            if (i <= a.blocks->DATASET_INFO.LAST(k)) {
                EXPECT_TRUE(near(b.blocks->DATASET_POINTS.POINT_DATA(i), a.blocks->DATASET_POINTS.POINT_DATA(i))) << i;
            }
        }
        for (core::Int i = a.blocks->DATASET_INFO.FIRST(k);
             i < a.blocks->DATASET_INFO.FIRST(k) + a.blocks->DATASET_INFO.N_CONV(k); ++i) {
            EXPECT_TRUE(near(b.blocks->DATASET_POINTS.CONV_SIZE(i), a.blocks->DATASET_POINTS.CONV_SIZE(i))) << i;
            EXPECT_TRUE(near(b.blocks->DATASET_POINTS.CONV_DATA(i), a.blocks->DATASET_POINTS.CONV_DATA(i))) << i;
        }
        for (int m = 1; m <= 3; ++m)
            EXPECT_EQ(b.blocks->FIT_SETTINGS.FIT_FUNCTION(m, k), a.blocks->FIT_SETTINGS.FIT_FUNCTION(m, k));
    }
    EXPECT_EQ(b.blocks->DATASET_TEXT.TEXT_BOX, a.blocks->DATASET_TEXT.TEXT_BOX);
}

// One drawing call drawn again from data read back: the same call, its
// coordinates within a tenth of a window unit, a hundredth of a pixel (the
// file keeps six digits of each number, which the plot's differences of
// logarithms magnify).
bool sameDrawing(const std::string& a, const std::string& b) {
    std::istringstream sa(a), sb(b);
    std::string ta, tb;
    while (true) {
        const bool moreA = static_cast<bool>(sa >> ta);
        const bool moreB = static_cast<bool>(sb >> tb);
        if (moreA != moreB) return false;
        if (!moreA) return true;
        if (ta == tb) continue;
        const test_support::ClassicNumbers point;  // the test's own numbers, in any locale
        char* endA = nullptr;
        char* endB = nullptr;
        const double x = std::strtod(ta.c_str(), &endA);
        const double y = std::strtod(tb.c_str(), &endB);
        if (*endA != '\0' || *endB != '\0' || std::fabs(x - y) > 0.1) return false;
    }
}

// The filter lists and the filter each list starts on, by the default
// extension. The Open dialog's data filters list the program's own files
// first; the Save dialog writes only them.
TEST(FileDialogs, FilterListsFollowTheDefaultExtension) {
    core::resetInitialState();
    const platform::FileFilter qbl{"QUIBLEN Files", "*.qbl"}, dat{"Data Files", "*.qbl;*.dat;*.data"},
        txt{"Text Files", "*.qbl;*.txt"}, all{"All Files", "*.*"};
    const platform::FileFilter savedDat{"Data Files", "*.dat;*.data"}, savedTxt{"Text Files", "*.txt"};
    const struct {
        const char* extension;
        Filters kind1;
        int initial1;
        int initial3;
    } cases[] = {
        {"DAT", {qbl, dat, txt, all}, 2, 1},
        {"CSV", {qbl, dat, txt, all, {"User Files", "*.qbl;*.csv"}}, 5, 5},
        {"DATA", {qbl, dat, txt, all, {"User Files", "*.qbl;*.data"}}, 5, 5},
        {"QBL", {qbl, dat, txt, all}, 1, 3},
        {"TXT", {qbl, dat, txt, all}, 3, 2},
        // A file read without an extension: all files, which show it.
        {"", {qbl, dat, txt, all}, 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        core::APP_STATE.DEFAULT_EXTENSION = c.extension;
        const app::FilterList l1 = app::openFilters(1);
        EXPECT_EQ(l1.filters, c.kind1);
        EXPECT_EQ(l1.initial, c.initial1);
        const app::FilterList l3 = app::openFilters(3);
        EXPECT_EQ(l3.filters[0], dat);
        EXPECT_EQ(l3.filters[2], qbl);
        EXPECT_EQ(l3.filters.size(), c.kind1.size());
        EXPECT_EQ(l3.initial, c.initial3);
        EXPECT_EQ(core::APP_STATE.DEFAULT_EXTENSION, c.extension);  // kept as it was
    }
    EXPECT_EQ(app::openFilters(2).filters, (Filters{{"QUIBLEN fit profile files", "*.pfl"}, all}));
    EXPECT_EQ(app::openFilters(4).filters, (Filters{{"QUIBLEN free-format file template", "*.fff"}, all}));
    EXPECT_EQ(app::openFilters(5).filters, (Filters{{"Quiblen parameter file", "*.PRM"}, all}));
    EXPECT_EQ(app::saveFilters(1).filters, (Filters{qbl, savedDat, savedTxt, all}));
    EXPECT_EQ(app::saveFilters(2).filters, (Filters{{"QUIBLEN fit profile files", "*.pfl"}, savedDat, savedTxt, all}));
    EXPECT_EQ(app::saveFilters(4).filters,
              (Filters{{"QUIBLEN free-format file template", "*.fff"}, savedDat, savedTxt, all}));
}

TEST(FileDialogs, ExtensionIsThatOfTheNameNeverOfAFolder) {
    EXPECT_EQ(app::extensionOf("/d/run1.qbl"), "QBL");
    EXPECT_EQ(app::extensionOf("/d/table.Data"), "DATA");
    EXPECT_EQ(app::extensionOf("/d/my.data/run1"), "");
    EXPECT_EQ(app::extensionOf("/d/archive.tar.gz"), "GZ");
    EXPECT_EQ(app::extensionOf("noextension"), "");
}

// Four sets saved, the program started again, the file read back as
// component set 1: the same sets, the same plot data, to the digits the
// file keeps.
TEST(FileCommands, SaveAllSetsStartAgainReadThemBack) {
    fs::path saved;
    std::unique_ptr<StateSnapshot> before;
    std::vector<std::string> drawnBefore;
    const fs::path keep = test_support::makeTempFolder("quiblen_saved_sets_");
    {
        ProgramDriver program;
        program.start();
        ProgramDriver::loadLognormalSet(1, 40, 1000.0, 0.05, 1.6, 0.005, 2.0);
        ProgramDriver::loadLognormalSet(2, 30, 500.0, 0.5, 1.8, 0.1, 10.0);
        ProgramDriver::loadLognormalSet(3, 20, 50.0, 3.0, 2.0, 0.5, 30.0);
        ProgramDriver::loadLognormalSet(4, 25, 10.0, 8.0, 1.5, 1.0, 50.0);
        core::DATASET_TEXT.PLOT_TITLE(2) = "Second set";
        core::DATASET_TEXT.TEXT_BOX = "measured 2024{\\n}by hand";
        for (core::Int k = 1; k <= 4; ++k) {
            core::MULTIPLOT_LIST.SET_LABEL(k) = "set " + std::to_string(k);
            core::DATASET_INFO.DENSITY_KGM3(k) = 1000.0f;  // 1 gm/cm3, as a reader gives it
        }
        program.clearDrawing();
        app::PLOTREFRESH();
        drawnBefore = program.drawingLines();
        program.savePlotPng("file_commands_before_save");
        ASSERT_TRUE(program.menuEnabled("&File", "&Save all data sets..."));
        program.answerFileDialog(program.folder() / "all sets");  // no extension: it gets .qbl
        ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
        EXPECT_TRUE(program.messages().empty());
        const platform::FileDialogRequest& r = program.fileDialogRequests().at(0);
        EXPECT_TRUE(r.save);
        EXPECT_TRUE(r.overwritePrompt);
        EXPECT_EQ(r.defaultExtension, "qbl");
        EXPECT_EQ(r.initialFilter, 1);
        saved = program.folder() / "all sets.qbl";
        ASSERT_TRUE(fs::exists(saved));
        EXPECT_EQ(app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE, saved.string());
        fs::copy_file(saved, keep / "all sets.qbl", fs::copy_options::overwrite_existing);
        before = std::make_unique<StateSnapshot>();
    }
    {
        ProgramDriver program;
        program.start();
        EXPECT_EQ(core::DATASET_INFO.PRESENT(1), 0);
        program.answerFileDialog(keep / "all sets.qbl");
        program.clearDrawing();
        ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
        EXPECT_TRUE(program.messages().empty());
        // The same plot.
        const std::vector<std::string> drawnAfter = program.drawingLines();
        EXPECT_EQ(drawnAfter.size(), drawnBefore.size());
        for (std::size_t i = 0; i < std::min(drawnAfter.size(), drawnBefore.size()); ++i)
            EXPECT_TRUE(sameDrawing(drawnBefore[i], drawnAfter[i])) << drawnBefore[i] << "\n" << drawnAfter[i];
        program.savePlotPng("file_commands_read_back");
        const platform::FileDialogRequest& r = program.fileDialogRequests().at(0);
        EXPECT_FALSE(r.save);
        EXPECT_EQ(r.title, "Select data file");
        EXPECT_TRUE(r.fileMustExist);
        const StateSnapshot after;
        expectSameSets(*before, after);
        EXPECT_EQ(core::DATASET_INFO.N_SETS, 4);
        EXPECT_EQ(core::APP_STATE.DEFAULT_EXTENSION, "QBL");
        EXPECT_EQ(app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE, (keep / "all sets.qbl").string());
        EXPECT_TRUE(program.menuEnabled("&File", "&Save all data sets..."));
        // The current folder follows the choice.
        EXPECT_EQ(fs::current_path(), keep);
        // The next save proposes the file read, without its extension.
        program.answerFileDialog(program.folder() / "again.qbl");
        ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
        EXPECT_EQ(program.fileDialogRequests().at(1).initialName, (keep / "all sets").string());
        // Written again from what was read, the file reads back to the same
        // bytes (the first file's values were held to more digits than the
        // file keeps).
        program.answerFileDialog(program.folder() / "again.qbl");
        ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
        program.answerFileDialog(program.folder() / "third.qbl");
        ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
        EXPECT_EQ(withoutFirstLine(program.folder() / "third.qbl"), withoutFirstLine(program.folder() / "again.qbl"));
        EXPECT_TRUE(program.messages().empty());
    }
    fs::remove_all(keep);
}

// The settings file is written before a data file is read; cancelling the
// Open dialog changes nothing but the current set; cancelling the
// free-format dialog of a foreign file reads nothing, though the default
// extension has already changed.
TEST(FileCommands, CancelLeavesTheDataAsItWas) {
    ProgramDriver program;
    program.start();
    ProgramDriver::loadLognormalSet(1);
    ProgramDriver::loadLognormalSet(2);
    const fs::path settings = program.folder() / "Quiblen.PRM";
    const std::string settingsBefore = test_support::fileBytes(settings);
    const StateSnapshot before;
    program.answerFileDialog(std::nullopt);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 3..."));
    EXPECT_EQ(core::DATASET_INFO.CURRENT_SET, 1);  // the set shown stays
    expectSameSets(before, StateSnapshot());
    EXPECT_EQ(test_support::fileBytes(settings), settingsBefore);

    writeFile(program.folder() / "table.txt", "10 1.5\n20 2.5\n40 3.5\n80\n");
    program.answerFileDialog(program.folder() / "table.txt");
    ASSERT_TRUE(
        program.chooseMenu("&File", "&Read component data set 3..."));  // the free-format dialog: no script, cancelled
    EXPECT_EQ(core::DATASET_INFO.PRESENT(3), 0);
    EXPECT_EQ(core::DATASET_INFO.CURRENT_SET, 1);
    EXPECT_FALSE(program.menuEnabled("&File", "&Read component data set 4..."));
    EXPECT_EQ(core::APP_STATE.DEFAULT_EXTENSION, "TXT");
    EXPECT_NE(test_support::fileBytes(settings).find("TXT"), std::string::npos);
    expectSameSets(before, StateSnapshot());

    // With the free-format dialog turned off the table is read at once and
    // labelled with its name.
    core::DIALOG_STATE.FF_DIALOG_OPTION = textio::kTrue;
    program.answerFileDialog(program.folder() / "table.txt");
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 3..."));
    EXPECT_EQ(core::DATASET_INFO.PRESENT(3), 1);
    EXPECT_EQ(core::DATASET_INFO.N_INTERVALS(3), 3);
    EXPECT_EQ(core::MULTIPLOT_LIST.SET_LABEL(3), "table.txt");
    EXPECT_TRUE(program.menuEnabled("&File", "&Read component data set 4..."));
    // The next data-file dialog offers the text files first.
    program.answerFileDialog(std::nullopt);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    EXPECT_EQ(program.fileDialogRequests().back().initialFilter, 3);
}

// A file edited by hand to a density that no 32-bit real holds in kg/m3
// (3.4E+38 gm/cm3, beyond what the input-data dialog takes): the set is
// read, but saving it is refused with one message naming the value that is
// not finite, and nothing is written, so that no file the program writes is
// one its reader refuses. With the density set right again the file is
// written and reads back.
TEST(FileCommands, AValueThatIsNoFiniteNumberIsNeverWritten) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    program.answerFileDialog(program.folder() / "tutorial.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
    std::string text = test_support::fileBytes(program.folder() / "tutorial.qbl");
    const std::size_t key = text.find("Particle density");
    ASSERT_NE(key, std::string::npos);
    const std::size_t value = text.find('=', key) + 1;
    text.replace(value, text.find('\n', value) - value, "3.4E+38");
    writeFile(program.folder() / "edited.qbl", text);
    program.answerFileDialog(program.folder() / "edited.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    ASSERT_TRUE(program.messages().empty());
    ASSERT_EQ(core::DATASET_INFO.DENSITY(1), 3.4e38f);

    program.answerFileDialog(program.folder() / "again.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
    const std::string name = (program.folder() / "again.qbl").string();
    EXPECT_EQ(program.messages(),
              (std::vector<Message>{{"File not written", "The file " + name +
                                                             " was not written: Data set 1, input row 1, particle "
                                                             "density in kg/m3 is not a finite number."}}));
    EXPECT_FALSE(fs::exists(name));

    program.clearMessages();
    core::DATASET_INFO.DENSITY(1) = 2.5f;
    core::DATASET_INFO.DENSITY_KGM3(1) = 2500.0f;
    program.answerFileDialog(program.folder() / "again.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
    program.answerFileDialog(program.folder() / "again.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    EXPECT_TRUE(program.messages().empty());
    EXPECT_EQ(core::DATASET_INFO.DENSITY(1), 2.5f);
}

// A table read from a folder is titled and labelled with its name alone,
// whichever separator its path has.
TEST(FileCommands, ImportedTablesAreNamedWithoutTheirFolders) {
    ProgramDriver program;
    program.start();
    core::DIALOG_STATE.FF_DIALOG_OPTION = textio::kTrue;  // read at once, no free-format dialog
    ASSERT_EQ(core::FREEFORMAT.FF_TITLE_ROW, 0);
    fs::create_directories(program.folder() / "runs" / "day 1");
    for (const char* name : {"table one.txt", "C:\\runs\\table two.txt"}) {
        SCOPED_TRACE(name);
        const fs::path file = program.folder() / "runs" / "day 1" / name;
        writeFile(file, "10 1.5\n20 2.5\n40 3.5\n80\n");
        program.answerFileDialog(file);
        ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
        const std::string base = std::string(name).substr(std::string(name).find_last_of('\\') + 1);
        EXPECT_EQ(core::DATASET_TEXT.PLOT_TITLE(1).str(), base);
        EXPECT_EQ(core::MULTIPLOT_LIST.SET_LABEL(1).str(), base);
    }
    program.savePlotPng("imported_table_title");
    EXPECT_TRUE(program.messages().empty());
}

// After a save the Open dialog starts in the folder saved to, and every
// data-file filter it may start on lists the program's own files.
TEST(FileCommands, TheOpenDialogAfterASaveShowsTheFileSaved) {
    ProgramDriver program;
    program.start();
    ProgramDriver::loadLognormalSet(1);
    fs::create_directories(program.folder() / "saved");
    for (const char* extension : {"DAT", "TXT", "CSV", "QBL"}) {
        SCOPED_TRACE(extension);
        core::APP_STATE.DEFAULT_EXTENSION = extension;
        program.answerFileDialog(program.folder() / "saved" / "run.qbl");
        ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
        ASSERT_TRUE(fs::exists(program.folder() / "saved" / "run.qbl"));
        program.answerFileDialog(std::nullopt);
        ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
        const platform::FileDialogRequest& r = program.fileDialogRequests().back();
        EXPECT_EQ(fs::path(r.initialFolder), program.folder() / "saved");
        ASSERT_GE(r.initialFilter, 1);
        EXPECT_EQ(r.filters.at(std::size_t(r.initialFilter - 1)).pattern.rfind("*.qbl", 0), 0u)
            << r.filters.at(std::size_t(r.initialFilter - 1)).pattern;
    }
    EXPECT_TRUE(program.messages().empty());
}

// Profiles and templates saved and read through their commands. They are
// told by their first line: a copy under another extension, or none, reads
// as the file itself; a file of another kind is refused, saying so, and
// changes nothing.
TEST(FileCommands, ProfilesAndTemplates) {
    ProgramDriver program;
    program.start();
    ProgramDriver::loadLognormalSet(1);
    int passes = 0;
    const app::PlotPass previous = app::replacePlotPass([&](const app::PassRequest&) { ++passes; });
    core::CONDITIONING.TARGET_CRITERION(1) = 0.125f;
    core::FREEFORMAT.FF_LEADING_ROWS = 4;
    program.answerFileDialog(program.folder() / "mine");
    ASSERT_TRUE(program.chooseMenu("&File", "&Save conditioning/fitting parameters..."));
    program.answerFileDialog(program.folder() / "mine");
    ASSERT_TRUE(program.chooseMenu("&File", "&Save free-format file template..."));
    ASSERT_TRUE(fs::exists(program.folder() / "mine.pfl"));
    ASSERT_TRUE(fs::exists(program.folder() / "mine.fff"));
    EXPECT_EQ(program.fileDialogRequests().at(0).filters.at(0).pattern, "*.pfl");

    for (const char* copy : {"mine.pfl", "profile.txt", "profile"}) {
        SCOPED_TRACE(copy);
        core::CONDITIONING.TARGET_CRITERION(1) = 0.5f;
        if (!fs::exists(program.folder() / copy)) fs::copy_file(program.folder() / "mine.pfl", program.folder() / copy);
        program.answerFileDialog(program.folder() / copy);
        ASSERT_TRUE(program.chooseMenu("&File", "&Read conditioning/fitting parameters..."));
        EXPECT_EQ(core::CONDITIONING.TARGET_CRITERION(1), 0.125f);
    }
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(program.fileDialogRequests().at(3).title, "Select fitting profile file");
    for (const char* copy : {"mine.fff", "template.txt", "template"}) {
        SCOPED_TRACE(copy);
        core::FREEFORMAT.FF_LEADING_ROWS = 0;
        if (!fs::exists(program.folder() / copy)) fs::copy_file(program.folder() / "mine.fff", program.folder() / copy);
        program.answerFileDialog(program.folder() / copy);
        ASSERT_TRUE(program.chooseMenu("&File", "&Read free-format file template..."));
        EXPECT_EQ(core::FREEFORMAT.FF_LEADING_ROWS, 4);
    }
    EXPECT_TRUE(program.messages().empty());

    // Each kind chosen for the other: refused, nothing changed, no refresh.
    core::CONDITIONING.TARGET_CRITERION(1) = 0.5f;
    core::FREEFORMAT.FF_LEADING_ROWS = 0;
    program.answerFileDialog(program.folder() / "template.txt");
    ASSERT_TRUE(program.chooseMenu("&File", "&Read conditioning/fitting parameters..."));
    program.answerFileDialog(program.folder() / "profile");
    ASSERT_TRUE(program.chooseMenu("&File", "&Read free-format file template..."));
    EXPECT_EQ(core::CONDITIONING.TARGET_CRITERION(1), 0.5f);
    EXPECT_EQ(core::FREEFORMAT.FF_LEADING_ROWS, 0);
    EXPECT_EQ(passes, 3);
    const std::string folder = program.folder().string() + "/";
    EXPECT_EQ(
        program.messages(),
        (std::vector<Message>{
            {"File not read", "The file " + folder + "template.txt could not be read: it is not a fitting profile."},
            {"File not read", "The file " + folder +
                                  "profile could not be read: it is not a free-format file "
                                  "template."}}));
    app::replacePlotPass(previous);
}

// A template of normalised cumulative-less-than data, read, then the
// free-format dialog accepted unchanged: the table is read as that form.
TEST(FileCommands, TheFreeFormatDialogKeepsATemplatesDataForm) {
    ProgramDriver program;
    program.start();
    core::FREEFORMAT.FF_DATA_TYPE = core::DATA_NORM_CUM_LESS;
    program.answerFileDialog(program.folder() / "cumulative.fff");
    ASSERT_TRUE(program.chooseMenu("&File", "&Save free-format file template..."));
    core::FREEFORMAT.FF_DATA_TYPE = core::DATA_CLASSIFIED;
    program.answerFileDialog(program.folder() / "cumulative.fff");
    ASSERT_TRUE(program.chooseMenu("&File", "&Read free-format file template..."));
    writeFile(program.folder() / "table.csv", "0.1,0\n0.2,0.3\n0.4,0.8\n0.8,1\n");
    program.answerFileDialog(program.folder() / "table.csv");
    program.dialogs().runs.push_back({113, {platform::DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    EXPECT_EQ(core::FREEFORMAT.FF_DATA_TYPE, core::DATA_NORM_CUM_LESS);
    EXPECT_EQ(core::DATASET_INFO.DATA_TYPE_IN(1), core::DATA_NORM_CUM_LESS);
    EXPECT_EQ(core::DATASET_INFO.N_INTERVALS(1), 3);
    EXPECT_TRUE(program.messages().empty());
}

// A table read without an extension leaves none to remember: the next
// data-file Open dialog starts on "All Files", which lists it.
TEST(FileCommands, ATableWithoutAnExtensionIsListedNextTime) {
    ProgramDriver program;
    program.start();
    writeFile(program.folder() / "table", "0.1 5\n0.2 6\n0.4 7\n0.8\n");
    program.answerFileDialog(program.folder() / "table");
    program.dialogs().runs.push_back({113, {platform::DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    EXPECT_EQ(core::DATASET_INFO.N_INTERVALS(1), 3);
    EXPECT_EQ(core::APP_STATE.DEFAULT_EXTENSION.trimmed(), "");
    program.answerFileDialog(std::nullopt);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 2..."));
    const platform::FileDialogRequest& next = program.fileDialogRequests().back();
    ASSERT_EQ(next.filters.size(), 4u);
    EXPECT_EQ(next.filters.at(static_cast<std::size_t>(next.initialFilter - 1)).pattern, "*.*");
    EXPECT_TRUE(program.messages().empty());
}

// The settings are saved through a Save dialog that asks before replacing
// a file, under the kind's extension; read back through the Open dialog.
// A file that cannot be written is told, never passed over.
TEST(FileCommands, SettingsFilesAndFailedSaves) {
    ProgramDriver program;
    program.start();
    ProgramDriver::loadLognormalSet(1);
    core::APP_STATE.AUTO_REFIT = 0;
    program.answerFileDialog(program.folder() / "my settings");
    ASSERT_TRUE(program.chooseMenu("&File", "&Save Quiblen parameters..."));
    const platform::FileDialogRequest& r = program.fileDialogRequests().at(0);
    EXPECT_TRUE(r.save);
    EXPECT_TRUE(r.overwritePrompt);
    EXPECT_EQ(r.title, "Select Quiblen parameter file");
    ASSERT_TRUE(fs::exists(program.folder() / "my settings.PRM"));
    core::APP_STATE.AUTO_REFIT = 1;
    program.answerFileDialog(program.folder() / "my settings.PRM");
    ASSERT_TRUE(program.chooseMenu("&File", "&Read Quiblen parameters..."));
    EXPECT_EQ(core::APP_STATE.AUTO_REFIT, 0);
    EXPECT_TRUE(program.messages().empty());

    const fs::path nowhere = program.folder() / "no such folder";
    for (const char* item : {"&Save all data sets...", "&Save conditioning/fitting parameters...",
                             "&Save free-format file template...", "&Save Quiblen parameters..."}) {
        program.clearMessages();
        program.answerFileDialog(nowhere / "x");
        ASSERT_TRUE(program.chooseMenu("&File", item));
        ASSERT_EQ(program.messages().size(), 1u) << item;
        EXPECT_EQ(program.messages()[0].caption, "File not written");
    }
    // A failed save keeps the current file.
    EXPECT_EQ(app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE.trimmed(), "");
}

// A save name that does not end in the kind's extension (in any case)
// gets it added: a profile typed as "prof.txt" is written as
// "prof.txt.pfl", and a file named "prof.txt" is left as it is.
TEST(FileCommands, ASaveNameWithAnotherExtensionGetsTheKindsOwn) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    std::ofstream(program.folder() / "prof.txt") << "the user's table\n";
    program.answerFileDialog(program.folder() / "prof.txt");
    ASSERT_TRUE(program.chooseMenu("&File", "&Save conditioning/fitting parameters..."));
    EXPECT_EQ(test_support::fileBytes(program.folder() / "prof.txt"), "the user's table\n");
    ASSERT_TRUE(fs::exists(program.folder() / "prof.txt.pfl"));
    program.answerFileDialog(program.folder() / "kept.PFL");
    ASSERT_TRUE(program.chooseMenu("&File", "&Save conditioning/fitting parameters..."));
    EXPECT_TRUE(fs::exists(program.folder() / "kept.PFL"));
    EXPECT_FALSE(fs::exists(program.folder() / "kept.PFL.pfl"));
    EXPECT_TRUE(program.messages().empty());
}

// The text data report of the current set under a chosen name: "txt" added,
// an existing report replaced without asking; Cancel writes nothing.
TEST(FileCommands, TextDataReportIsSavedUnderTheChosenName) {
    ProgramDriver program;
    program.start();
    ProgramDriver::loadLognormalSet(1);
    program.answerFileDialog(program.folder() / "set one");
    EXPECT_EQ(app::SAVE_DATA_REPORT(), core::kTrue);
    const platform::FileDialogRequest& r = program.fileDialogRequests().at(0);
    EXPECT_TRUE(r.save);
    EXPECT_FALSE(r.overwritePrompt);
    EXPECT_EQ(r.filters, (Filters{{"Text Files", "*.txt"}, {"All Files", "*.*"}}));
    const std::string report = test_support::fileBytes(program.folder() / "set one.txt");
    EXPECT_NE(report.find("QUIBLEN REPORT FOR THE CONVERTED DATA"), std::string::npos);

    program.answerFileDialog(std::nullopt);
    EXPECT_EQ(app::SAVE_DATA_REPORT(), core::kFalse);
    EXPECT_TRUE(program.messages().empty());

    // A report that cannot be written is said, naming the file.
    const std::filesystem::path nowhere = program.folder() / "no such folder" / "report.txt";
    program.answerFileDialog(nowhere);
    EXPECT_EQ(app::SAVE_DATA_REPORT(), core::kTrue);
    ASSERT_EQ(program.messages().size(), 1u);
    EXPECT_EQ(program.messages()[0].caption, "File not written");
    EXPECT_NE(program.messages()[0].text.find(nowhere.string()), std::string::npos) << program.messages()[0].text;
}

// The dialogs as the user meets them: the Open dialog of a component set
// and the Save dialog of all sets, on the real widgets, pictured.
TEST(FileDialogs, RealDialogsOfferTheirFilters) {
    ProgramDriver program;  // the platform's widgets and state, started fresh
    program.start();
    program.end();                      // the scripted answers go (and all else)
    platform::qt::installQtPlatform();  // the Qt dialogs answer
    core::APP_STATE.DEFAULT_EXTENSION = "CSV";
    app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE = (fs::temp_directory_path() / "run1.qbl").string();
    struct Seen {
        QStringList filters;
        QString selected;
        QString title;
    };
    std::vector<Seen> seen;
    auto pictureThenCancel = [&](const char* picture) {
        QTimer::singleShot(300, [&seen, picture] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            seen.push_back({dialog->nameFilters(), dialog->selectedNameFilter(), dialog->windowTitle()});
            dialog->grab().save(QString::fromStdString((test_support::testOutputFolder() / picture).string()), "PNG");
            dialog->reject();
        });
    };
    std::string extension;
    pictureThenCancel("file_dialog_read_set.png");
    EXPECT_FALSE(
        textio::isTrue(app::READ_DIALOG(1, extension, {.set = 1, .newSet = textio::kTrue}, "Select data file")));
    pictureThenCancel("file_dialog_save_all.png");
    EXPECT_FALSE(textio::isTrue(app::SAVE_DIALOG(1)));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].title, "Select data file");
    EXPECT_EQ(seen[0].filters.size(), 5);
    EXPECT_EQ(seen[0].selected, "User Files (*.qbl *.csv)");
    EXPECT_EQ(seen[1].filters.first(), "QUIBLEN Files (*.qbl)");
    EXPECT_EQ(seen[1].selected, "QUIBLEN Files (*.qbl)");
}

}  // namespace
