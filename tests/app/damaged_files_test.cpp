// Data files and foreign tables that are not whole, chosen in the running
// program as a user would: a file that breaks off, values that are no
// finite numbers, sizes that are not above 0 or out of order, rows with a
// cell missing, more sets than slots left. A file is taken whole or not at
// all: a refused file is said in one message naming it and the line where
// reading stopped, and the sets, their settings and the settings file stay
// as they were. What real exports write (a byte-order mark, numbers in
// double quotes, a header in UTF-8) reads as the same table.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/module_state.h"
#include "app/multifit_grid.h"
#include "core/settings_file.h"
#include "core/state.h"
#include "platform/api/windows.h"
#include "support/file_bytes.h"
#include "support/program_driver.h"
#include "support/r_exports.h"
#include "support/same_state.h"
#include "tests/app/report_pages.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProgramDriver;
using Lines = std::vector<std::string>;

Lines linesOf(const std::string& bytes) {
    Lines lines;
    std::istringstream in(bytes);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

std::string joined(const Lines& lines) {
    std::string bytes;
    for (const auto& l : lines) bytes += l + "\n";
    return bytes;
}

void writeFile(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

using test_support::expectSameState;
using test_support::StateSnapshot;

// The index of the first line that begins with the text.
std::size_t lineStarting(const Lines& lines, std::string_view start) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(start, 0) == 0) return i;
    ADD_FAILURE() << "no line starts with " << start;
    return 0;
}

// The program with Tutorial 1 loaded and its data saved through "Save all
// data sets..." as a data file to damage; the data files and tables chosen
// go in a folder of their own.
class DamagedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        program.start();
        files = program.folder() / "files";
        fs::create_directories(files);
        ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
        program.answerFileDialog(files / "tutorial.qbl");
        ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
        saved = linesOf(test_support::fileBytes(files / "tutorial.qbl"));
        ASSERT_GT(saved.size(), 60u);
        firstRow = lineStarting(saved, " ************************* INPUT DATA") + 2;
        ASSERT_EQ(core::DATASET_INFO.N_INTERVALS(1), 34);
        program.clearMessages();
    }

    // The state before a read, the files chosen being of this extension
    // (which the read remembers in the settings file as for any file).
    StateSnapshot before(std::string_view extension) {
        core::APP_STATE.DEFAULT_EXTENSION = extension;
        EXPECT_TRUE(core::saveSettingsFile().ok());
        return now();
    }
    StateSnapshot now() { return StateSnapshot(program.folder() / "Quiblen.PRM"); }

    // Reads the file as component set 1 and expects it refused: one
    // message, "read error", naming the file and the line (and that it is
    // where the file ends, when it is).
    void expectRefused(const fs::path& file, const std::string& where,
                       std::string_view menuItem = "&Read component data set 1...") {
        program.clearMessages();
        program.answerFileDialog(file);
        ASSERT_TRUE(program.chooseMenu("&File", menuItem));
        ASSERT_EQ(program.messages().size(), 1u);
        const test_support::Message& m = program.messages()[0];
        EXPECT_EQ(m.caption, "read error");
        const std::string naming = "\nFile: " + file.string() + where;
        EXPECT_EQ(m.text.substr(m.text.size() - std::min(m.text.size(), naming.size())), naming) << m.text;
    }

    ProgramDriver program;
    fs::path files;
    Lines saved;           // Tutorial 1 as its data file
    std::size_t firstRow;  // the index of its first input row
};

// Tutorial 1's data file cut to its first third, and with values that are
// no finite numbers or do not fit their fields, sizes of 0 or below or out
// of order, blocks missing and a composite block that breaks off: read into
// set 1 over Tutorial 1, each is refused with one message naming it and the
// line; Tutorial 1 stays as it was, and so do the settings.
TEST_F(DamagedFiles, ADataFileThatIsNotWholeIsRefusedAndChangesNothing) {
    const std::string bytes = joined(saved);
    // A row's field replaced: the row's size (from column 2), data (26) or
    // error (62), each 12 or 14 characters wide.
    auto withField = [&](std::size_t row, std::size_t column, std::size_t width, const std::string& value) {
        Lines l = saved;
        std::string& line = l[firstRow + row];
        line.replace(column - 1, width, value + std::string(width - value.size(), ' '));
        return joined(l);
    };
    const std::size_t middle = 17;
    const std::string middleLine = ", line " + std::to_string(firstRow + middle + 1);
    Lines twoSets = saved;
    twoSets[1] = "Number of data sets: 2";
    Lines compositeCut = saved;
    compositeCut.insert(compositeCut.end(),
                        {" ---------------------- COMPOSITE DATA SET ---------------------", "Title : composite"});
    const struct {
        const char* name;
        std::string bytes;
        std::string where;
    } cases[] = {
        {"cut to a third", bytes.substr(0, bytes.size() / 3),
         ", which ends at line " + std::to_string(linesOf(bytes.substr(0, bytes.size() / 3)).size())},
        {"size NaN", withField(middle, 2, 14, "NaN"), middleLine},
        {"data Inf", withField(middle, 26, 12, "Inf"), middleLine},
        {"error -Inf", withField(middle, 62, 12, "-Inf"), middleLine},
        {"size 1e308", withField(middle, 2, 14, "1e308"), middleLine},
        {"data as text", withField(middle, 26, 12, "many"), middleLine},
        {"size 0", withField(middle, 2, 14, "0.0"), middleLine},
        {"size -1", withField(middle, 2, 14, "-1.0"), middleLine},
        {"size repeated", withField(middle, 2, 14, saved[firstRow + middle - 1].substr(1, 14)), middleLine},
        {"fewer blocks than announced", joined(twoSets), ", which ends at line " + std::to_string(saved.size())},
        {"composite block cut", joined(compositeCut), ", which ends at line " + std::to_string(compositeCut.size())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = files / (std::string(c.name) + ".qbl");
        writeFile(file, c.bytes);
        const StateSnapshot was = before("QBL");
        expectRefused(file, c.where);
        expectSameState(was, now());
        EXPECT_EQ(core::DATASET_INFO.N_INTERVALS(1), 34);
    }
    // The program goes on with Tutorial 1, and the whole file still reads.
    program.clearMessages();
    program.answerFileDialog(files / "tutorial.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    EXPECT_TRUE(program.messages().empty());
    EXPECT_EQ(core::DATASET_INFO.N_INTERVALS(1), 34);
    program.savePlotPng("damaged_data_file_refused");
}

// The neighbouring case: Tutorial 2's two sets shown, the cut file read
// into set 2; both sets stay, set 2 in its place behind set 1.
TEST_F(DamagedFiles, AFileCutShortReadIntoSetTwoLeavesBothSets) {
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    program.clearMessages();
    const std::string bytes = joined(saved);
    const fs::path file = files / "cut.qbl";
    writeFile(file, bytes.substr(0, bytes.size() / 2));
    const StateSnapshot was = before("QBL");
    expectRefused(file, ", which ends at line " + std::to_string(linesOf(bytes.substr(0, bytes.size() / 2)).size()),
                  "&Read component data set 2...");
    expectSameState(was, now());
    EXPECT_EQ(core::DATASET_INFO.PRESENT(2), 1);
}

// Foreign tables read with the free-format template (size, data): rows
// holding "nan", "inf", a number beyond a 32-bit real or a word where a
// number stands, a row with an empty cell before the last row, a European
// export with decimal commas, sizes that repeat or turn back. Each is
// refused with its line, and nothing changes.
TEST_F(DamagedFiles, AForeignTableThatIsNotWholeIsRefusedAndChangesNothing) {
    core::DIALOG_STATE.FF_DIALOG_OPTION = textio::kTrue;  // read at once, no free-format dialog
    Lines table;
    for (int i = 0; i < 12; ++i) table.push_back(std::to_string(10 + 5 * i) + " " + std::to_string(100 + i) + ".5");
    auto with = [&](std::size_t row, const std::string& line) {
        Lines l = table;
        l[row] = line;
        return joined(l);
    };
    const struct {
        const char* name;
        std::string bytes;
        int line;
    } cases[] = {
        {"nan in row 6", with(5, "nan 3.0"), 6},
        {"inf data", with(5, "35 inf"), 6},
        {"data beyond a 32-bit real", with(5, "35 1e39"), 6},
        {"size 1e308", with(5, "1e308 2.0"), 6},
        {"a word for the data", with(5, "35 n/a"), 6},
        {"an empty cell before the last row", with(5, "35,"), 6},
        {"European decimal commas", "21,3131;86,7578\n21,9870;98,9001\n22,6644;101,3\n23,3626;120,7\n", 1},
        {"a size repeated", with(5, "30 1.0"), 6},
        {"a size turning back", with(5, "12 1.0"), 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = files / (std::string(c.name) + ".txt");
        writeFile(file, c.bytes);
        const StateSnapshot was = before("TXT");
        expectRefused(file, ", line " + std::to_string(c.line));
        expectSameState(was, now());
    }
    // Rows with a size of 0 or below are still passed over, and said once;
    // a last row with a size alone closes the table.
    program.clearMessages();
    writeFile(files / "zeros.txt", "10 1\n0 5\n20 2\n-3 7\n40 3\n80\n");
    program.answerFileDialog(files / "zeros.txt");
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    EXPECT_EQ(
        program.messages(),
        (std::vector<test_support::Message>{
            {"Rows passed over", "2 rows with a size of 0 or below were passed over, the first at line 2.\nFile: " +
                                     (files / "zeros.txt").string()}}));
    EXPECT_EQ(core::DATASET_INFO.N_INTERVALS(1), 3);
    EXPECT_EQ(core::DATASET_POINTS.POINT_SIZE(4), 80.0f);
}

// A sieve table exported from R with decimal commas (write.csv2, and
// write.table with dec = "," and TABs), read with one row to disregard,
// sizes in column 1 and masses in column 2: the table is refused, the
// message saying that it writes decimal commas and naming its first row
// and the mass there, and nothing changes. The same table written with
// decimal points between commas (write.csv) reads all 17 masses.
TEST_F(DamagedFiles, DecimalCommaExportsFromRAreRefusedWithTheHint) {
    core::DIALOG_STATE.FF_DIALOG_OPTION = textio::kTrue;
    core::FREEFORMAT.FF_LEADING_ROWS = 1;
    const std::string hint =
        "The table writes decimal commas: column 2 holds \"1,033\". The table must write decimal points, not "
        "decimal commas.";
    const struct {
        const char* name;
        std::string bytes;
    } exports[] = {{"sieve_csv2.csv", test_support::rWriteCsv2()},
                   {"sieve_dec.txt", test_support::rWriteTableDecimalComma()}};
    for (const auto& e : exports) {
        SCOPED_TRACE(e.name);
        const fs::path file = files / e.name;
        writeFile(file, e.bytes);
        const StateSnapshot was = before(file.extension() == ".csv" ? "CSV" : "TXT");
        expectRefused(file, ", line 2");
        EXPECT_EQ(program.messages()[0].text, hint + "\nFile: " + file.string() + ", line 2");
        expectSameState(was, now());
    }
    program.clearMessages();
    writeFile(files / "sieve.csv", test_support::rWriteCsv());
    program.answerFileDialog(files / "sieve.csv");
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    EXPECT_TRUE(program.messages().empty());
    ASSERT_EQ(core::DATASET_INFO.N_INTERVALS(1), test_support::kSieveRows);
    double total = 0.0;
    for (int i = 1; i <= test_support::kSieveRows; ++i) total += core::DATASET_POINTS.POINT_DATA(i);
    EXPECT_NEAR(total, test_support::kSieveTotal, 1e-4);
}

// Spreadsheet tables are read by their cells, and a cell of a column the
// template names that does not read refuses the table, naming the line, the
// column and what was found, with nothing changed: a data cell left empty
// before the table's last row (the 300 of `3,,300,7` stands in column C,
// not read), a row with nothing in the named cells but a note beside them
// (the rows after it are not a section of their own), words or nothing in
// a named cell, and decimal commas, in quoted cells of a comma-separated
// table and in a blank-separated table whose last line is its closing size
// alone (named at the table's first line, with the decimal-comma hint).
TEST_F(DamagedFiles, SpreadsheetCellsThatDoNotReadAreNamedWithTheirColumn) {
    core::DIALOG_STATE.FF_DIALOG_OPTION = textio::kTrue;
    const std::string decimalPoints = "The table must write decimal points, not decimal commas.";
    const struct {
        const char* name;
        int leadingRows;
        std::string bytes;
        int line;
        std::string says;
    } cases[] = {
        {"empty_data_cell.csv", 1, "size,dN,n,note\n1,10,,5\n2,20,,6\n3,,300,7\n4,40,,8\n8,,,\n", 4,
         "Column 2 is empty, but rows of numbers follow, the first at line 5: only the table's last row may "
         "hold its closing size alone."},
        {"note_beside_a_gap.csv", 1, "size,dN,note\n10,1,\n20,2,\n,,a gap in the run\n40,3,\n80,,\n", 4,
         "A row with nothing in the columns the template names ends the table, but rows of numbers follow it, the "
         "first at line 5."},
        {"words_in_data.csv", 1, "size;dN\n10;1.5\n20;two\n40;3.5\n80;\n", 3,
         "Column 2: \"two\" is not a number. Values must be finite numbers (and include flags T, F, 1 or 0)."},
        {"empty_size_cell.csv", 1, "size\tdN\n10\t1.5\n\t2.5\n40\t3.5\n80\n", 3,
         "Column 1 is empty: each row of the table must hold a value in every column the template names."},
        {"quoted_decimal_commas.csv", 0, "\"12,5\",\"3,5\"\n\"25,0\",\"4,5\"\n\"50,0\",\"5,5\"\n\"100,0\"\n", 1,
         "The table writes decimal commas: column 1 holds \"12,5\". " + decimalPoints},
        {"decimal_commas_closed.txt", 0, "0,1 5\n0,2 4\n0,4 6\n0,6 7\n1,0 6\n1,5 5\n2,2 4\n3,3 3\n5,0\n", 1,
         "The table writes decimal commas. A \",\" between digits separates two values: " +
             std::string("the table must write decimal points, not decimal commas.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core::FREEFORMAT.FF_LEADING_ROWS = c.leadingRows;
        const fs::path file = files / c.name;
        writeFile(file, c.bytes);
        const StateSnapshot was = before(file.extension() == ".csv" ? "CSV" : "TXT");
        expectRefused(file, ", line " + std::to_string(c.line));
        EXPECT_EQ(program.messages()[0].text, c.says + "\nFile: " + file.string() + ", line " + std::to_string(c.line));
        expectSameState(was, now());
    }
}

// What real exports write reads as the same table: a UTF-8 byte-order
// mark before a table without a header, numbers in double quotes, a header
// in UTF-8 (its micro sign one character of the title, as in a Latin-1
// file, its superscript minus in the label mark-up).
TEST_F(DamagedFiles, ExportsWithAByteOrderMarkQuotedNumbersOrAUtf8HeaderRead) {
    core::DIALOG_STATE.FF_DIALOG_OPTION = textio::kTrue;
    const std::string rows = "10,1.5\n20,2.5\n40,3.5\n80\n";
    const struct {
        const char* name;
        std::string bytes;
        int leadingRows;
        std::string title;
    } cases[] = {
        {"bom.csv", "\xEF\xBB\xBF" + rows, 0, "bom.csv"},
        {"quoted.csv", "\"10\",\"1.5\"\n\"20\",\"2.5\"\n\"40\",\"3.5\"\n\"80\"\n", 0, "quoted.csv"},
        {"latin1.csv", "Size (\xB5m), dN (cm\xB3)\n" + rows, 1, "Size (\xB5m), dN (cm\xB3)"},
        {"utf8.csv", "\xEF\xBB\xBFSize (\xC2\xB5m), dN (cm\xE2\x81\xBB\xC2\xB3)\n" + rows, 1,
         "Size (\xB5m), dN (cm<sup>-</sup>\xB3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core::FREEFORMAT.FF_LEADING_ROWS = c.leadingRows;
        core::FREEFORMAT.FF_TITLE_ROW = c.leadingRows;
        program.clearMessages();
        writeFile(files / c.name, c.bytes);
        program.answerFileDialog(files / c.name);
        ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
        EXPECT_TRUE(program.messages().empty());
        EXPECT_EQ(core::DATASET_INFO.N_INTERVALS(1), 3);
        EXPECT_EQ(core::DATASET_POINTS.POINT_SIZE(1), 10.0f);
        EXPECT_EQ(core::DATASET_POINTS.POINT_DATA(3), 3.5f);
        EXPECT_EQ(core::DATASET_POINTS.POINT_SIZE(4), 80.0f);  // the last row closes the table
        EXPECT_EQ(core::DATASET_TEXT.PLOT_TITLE(1).str(), c.title);
    }
    program.savePlotPng("utf8_header_title");
}

// Edit "Input data..." on Tutorial 1: a size or value the table cannot
// hold, or sizes out of order, leave the set as it was, with a message
// naming the file and the line; comment lines are still passed over.
TEST_F(DamagedFiles, AnEditedTableThatIsNotWholeLeavesTheSet) {
    const struct {
        const char* name;
        // The fifth row (line 7) in its place: "@" stands for the row's
        // own size; an empty text repeats the row before it.
        std::string row;
        const char* says;
    } cases[] = {
        {"size -1", "-1 5.0 1.0", "Sizes must be above 0"},
        {"size 0", "0 5.0 1.0", "Sizes must be above 0"},
        {"size repeated", "", "Sizes must be above 0"},
        {"data NaN", "@ NaN 1.0", "Values must be finite numbers."},
        {"data Inf", "@ Inf 1.0", "Values must be finite numbers."},
        {"data 1e308", "@ 1e308 1.0", "Values must be finite numbers."},
        {"correction 1e39", "@ 5.0 1e39", "Values must be finite numbers."},
        {"data as text", "@ five 1.0", "Values must be finite numbers."},
        {"data blank", "@ 1.0", "A row holds three numbers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        program.clearMessages();
        fs::path edited;
        program.onEditor([&](const fs::path& file) {
            edited = file;
            Lines l = linesOf(test_support::fileBytes(file));
            std::istringstream fifth(l[6]);
            std::string size;
            fifth >> size;
            std::string row = c.row.empty() ? l[5] : c.row;
            if (!row.empty() && row[0] == '@') row = size + row.substr(1);
            l[6] = row;
            l.insert(l.begin() + 3, "  measured again on Tuesday");  // passed over: line 7 becomes line 8
            writeFile(file, joined(l));
        });
        const StateSnapshot was = before("QBL");
        ASSERT_TRUE(program.chooseMenu("&Edit", "&Input data..."));
        ASSERT_EQ(program.messages().size(), 1u);
        const test_support::Message& m = program.messages()[0];
        EXPECT_EQ(m.caption, "Input data");
        EXPECT_EQ(m.text.rfind(c.says, 0), 0u) << m.text;
        const std::string naming = "\nFile: " + edited.string() + ", line 8";
        EXPECT_EQ(m.text.substr(m.text.size() - std::min(m.text.size(), naming.size())), naming) << m.text;
        expectSameState(was, now());
        EXPECT_EQ(core::DATASET_INFO.N_INTERVALS(1), 34);
    }
}

// A two-set file read into set 4: set 4 takes its first set, and a message
// names the file and how many of its sets were loaded. Read into set 3 the
// same file fills sets 3 and 4 without a word.
TEST_F(DamagedFiles, MoreSetsThanSlotsLeftAreSaid) {
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    const fs::path two = files / "two.qbl";
    program.answerFileDialog(two);
    ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
    program.clearMessages();
    program.answerFileDialog(two);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 3..."));
    EXPECT_TRUE(program.messages().empty());
    EXPECT_EQ(core::DATASET_INFO.PRESENT(4), 1);
    const core::Int intervals = core::DATASET_INFO.N_INTERVALS(1);
    program.answerFileDialog(two);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 4..."));
    EXPECT_EQ(
        program.messages(),
        (std::vector<test_support::Message>{{"Data sets left out",
                                             "Only 1 of the 2 data sets in the file was loaded: there is no component "
                                             "data set after data set 4.\nFile: " +
                                                 two.string()}}));
    EXPECT_EQ(core::DATASET_INFO.N_INTERVALS(4), intervals);
}

// "Fit All" over a folder holding a data file cut short: the cut file
// gets no table, and it is named with its line; the whole files are
// fitted and reported.
TEST_F(DamagedFiles, FitAllGivesACutFileNoTable) {
    const fs::path folder = files / "batch";
    fs::create_directories(folder);
    const std::string bytes = joined(saved);
    fs::copy_file(files / "tutorial.qbl", folder / "a_whole.qbl");
    writeFile(folder / "b_cut.qbl", bytes.substr(0, bytes.size() / 3));
    fs::copy_file(files / "tutorial.qbl", folder / "c_whole.qbl");
    program.answerFileDialog(folder / "a_whole.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Plot and fit multiple data sets (MultiPlot and MultiFit)..."));
    ASSERT_EQ(app::listedCount(), 3);
    program.clearMessages();
    const auto& b = app::detail::moduleState().MULTIFIT_GRID->GRID_BOX;
    program.clickWindow(platform::kMultiFitUnit, (b(1, 1, 1) + b(3, 1, 1)) / 2,
                        (b(2, 1, 1) + b(4, 1, 1)) / 2);  // "Fit All"

    const std::string report = test_support::fileBytes(folder / "Fit_Report.htm");
    EXPECT_EQ(report_pages::count(report, "Fitting parameters for "), 2u);
    EXPECT_NE(report.find("Fitting parameters for a_whole.qbl, set 1<"), std::string::npos);
    EXPECT_NE(report.find("Fitting parameters for c_whole.qbl, set 1<"), std::string::npos);
    EXPECT_EQ(report.find("b_cut"), std::string::npos);
    // Named when the batch ends, and in the link list with where reading stopped.
    bool named = false;
    for (const auto& m : program.messages())
        named = named || (m.caption == "Files not fitted" && m.text.find("\nb_cut.qbl") != std::string::npos);
    EXPECT_TRUE(named);
    const std::string list = test_support::fileBytes(folder / "Fit_Files.htm");
    const std::size_t entry = list.find("b_cut.qbl: not fitted.");
    ASSERT_NE(entry, std::string::npos);
    EXPECT_NE(list.find(", which ends at line ", entry), std::string::npos);
}

}  // namespace
