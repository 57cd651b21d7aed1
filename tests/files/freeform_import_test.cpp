#include "files/freeform_import.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "files_fixture.h"
#include "support/r_exports.h"
#include "support/set_layout.h"

namespace files {
namespace {

using namespace core;
using testing::Lines;
using testing::Message;

const std::string kDataLimitText = "Data limit of 4000 exceeded. Data will be truncated.";

class FreeFormImport : public testing::FilesTest {
protected:
    // A template: its data form, leading rows and columns of kinds 1..6
    // (0 for none).
    void useTemplate(Int form, Int leadingRows, std::vector<Int> columns = {1, 2}) {
        auto& ff = FREEFORMAT;
        ff.FF_DATA_TYPE = form;
        ff.FF_LEADING_ROWS = leadingRows;
        ff.FF_KIND_COLUMN.fill(0);
        for (std::size_t n = 0; n < columns.size(); ++n) ff.FF_KIND_COLUMN(static_cast<int>(n) + 1) = columns[n];
        rebuildFreeFormatColumnMap();
    }
    std::string table(const std::string& name, const Lines& rows) { return writeLines(name, rows); }
    void read(const std::string& p, Int k = 1, logical newSet = kTrue) { core::tell(READFREEFORM(p, k, newSet)); }

    static std::vector<Real> column(const PointColumn<Real>& c, Int from, Int to) {
        std::vector<Real> v;
        for (Int i = from; i <= to; ++i) v.push_back(c(i));
        return v;
    }
    // Reads the table into set 1 and expects it refused, saying `says` at
    // the line given, with the set and the point store as they were.
    void expectRefused(const std::string& name, const Lines& rows, const std::string& says, Int line) {
        messages.clear();
        const auto points = DATASET_POINTS;
        const Int intervals = DATASET_INFO.N_INTERVALS(1);
        read(table(name, rows));
        EXPECT_EQ(
            messages,
            (std::vector<Message>{{"read error", says + "\nFile: " + path(name) + ", line " + std::to_string(line)}}));
        EXPECT_EQ(DATASET_INFO.N_INTERVALS(1), intervals);
        EXPECT_EQ(std::memcmp(&points, &DATASET_POINTS, sizeof points), 0);
    }
    static std::vector<Real> sizes(Int k, Int extra = 1) {
        return column(DATASET_POINTS.POINT_SIZE, DATASET_INFO.FIRST(k), DATASET_INFO.LAST(k) + extra);
    }
    static std::vector<Real> data(Int k, Int extra = 0) {
        return column(DATASET_POINTS.POINT_DATA, DATASET_INFO.FIRST(k), DATASET_INFO.LAST(k) + extra);
    }
};
using Reals = std::vector<Real>;

// The refusals' words for a value that does not read, and for a line that
// ends the table before a row of numbers at line 5.
const std::string kNotFinite = ". Values must be finite numbers (and include flags T, F, 1 or 0).";
const std::string kRowsFollow = " ends the table, but rows of numbers follow it, the first at line 5.";

// A table's third row, on line 4, and what its refusal says.
struct RefusedRow {
    const char* what;
    std::string row3;
    std::string says;
};

// What a table read by its values is told of its empty cells, the first
// at the line given.
std::string emptyCells(Int line) {
    return "The table holds empty cells, the first at line " + std::to_string(line) +
           ", but its first line separates its values by blanks: its rows are read by their values, and empty "
           "cells are not counted as columns.";
}

// A title line, a header, rows separated by a comma, a semicolon and a
// less-than sign, and the closing boundary alone on the last row.
TEST_F(FreeFormImport, TitleHeaderMixedDelimitersAndABoundaryRow) {
    useTemplate(DATA_CLASSIFIED, 2);
    FREEFORMAT.FF_TITLE_ROW = 1;
    FREEFORMAT.FF_DENSITY = 2.5f;
    UNITS.FF_SIZE_UNITS = 1;
    UNITS.FF_WEIGHT_UNITS = 2;
    DATASET_TEXT.X_CAPTION(1) = "old caption";
    read(table("t.csv", {"Spectrum of run 7", "size, dN", "10,1.5", "20;2.5", "40<3.5", "80"}));
    const auto& I = DATASET_INFO;
    EXPECT_EQ(DATASET_TEXT.PLOT_TITLE(1).str(), "Spectrum of run 7");
    EXPECT_EQ(DATASET_TEXT.X_CAPTION(1).str(), "");
    EXPECT_EQ(I.FIRST(1), 1);
    EXPECT_EQ(I.LAST(1), 3);
    EXPECT_EQ(I.N_INTERVALS(1), 3);
    EXPECT_EQ(sizes(1), (Reals{10, 20, 40, 80}));
    EXPECT_EQ(data(1), (Reals{1.5f, 2.5f, 3.5f}));
    EXPECT_EQ(I.PRESENT(1), 1);
    EXPECT_EQ(I.N_SETS, 1);
    EXPECT_EQ(PLOT_RANGE.SHOW_ALL_SETS, kTrue);
    // The template's types, units and density; shown as read.
    EXPECT_EQ(UNITS.SIZE_UNITS_IN(1), 1);
    EXPECT_EQ(UNITS.SIZE_UNITS_DISP(1), 1);
    EXPECT_EQ(UNITS.WEIGHT_UNITS_DISP(1), 2);
    EXPECT_EQ(UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(WEIGHT_NUMBER, 1), 2);
    EXPECT_EQ(UNIT_FACTORS.SIZE_UNITS_BY_TYPE(SIZE_DP, 1), 1);
    EXPECT_EQ(I.DENSITY(1), 2.5f);
    EXPECT_EQ(I.DENSITY_KGM3(1), 2500.0f);
    // Converted, fitted over all of it.
    EXPECT_EQ(I.FIT_FIRST(1), 1);
    EXPECT_EQ(I.FIT_LAST(1), 3);
    EXPECT_EQ(I.FIT_START(1), 0.0f);  // unset: the set's ends
    EXPECT_EQ(I.FIT_END(1), 0.0f);
    for (Int i = 1; i <= 3; ++i) {
        EXPECT_EQ(DATASET_POINTS.POINT_INCLUDE(i), kTrue);
        EXPECT_EQ(DATASET_POINTS.DATA_CORR(i), 1.0f);
    }
    EXPECT_EQ(FIT_RESULTS.FIT_PARAMS(5, 1, 1), -1e30f);
    EXPECT_TRUE(messages.empty());
}

// Forms and orders, each read into a fresh set 1.
TEST_F(FreeFormImport, FormsOrdersAndSeparators) {
    struct Case {
        const char* what;
        Int form;
        Int intervalsToRead;
        Lines rows;
        Int intervals;
        Reals sizes;   // POINT_SIZE over FIRST..LAST + 1
        Reals sizes2;  // POINT_SIZE2 over FIRST..LAST (frequency only)
        Reals data;    // POINT_DATA over FIRST..LAST (+ 1 for cumulative)
    };
    const Case cases[] = {
        // clang-format off
        {"count given, boundary continues the step", DATA_CLASSIFIED, 3, {"10 1.5", "20 2.5", "40 3.5", "80"}, 3,
         {10, 20, 40, 80}, {}, {1.5f, 2.5f, 3.5f}},
        {"autodetect without a boundary row", DATA_CLASSIFIED, 0, {"10 1.5", "20 2.5", "40 3.5"}, 3,
         {10, 20, 40, 80}, {}, {1.5f, 2.5f, 3.5f}},
        {"descending: the outer boundary first, then reversed", DATA_CLASSIFIED, 0, {"40 3.5", "20 2.5", "10 1.5"}, 3,
         {10, 20, 40, 80}, {}, {1.5f, 2.5f, 3.5f}},
        {"frequency: sizes are points", DATA_FREQUENCY, 0, {"10 1", "20 2", "40 4"}, 3, {}, {10, 20, 40}, {1, 2, 4}},
        {"cumulative: five rows are four intervals", DATA_CUM_LESS, 0, {"1 0", "2 10", "4 30", "8 60", "16 100"}, 4,
         {1, 2, 4, 8, 16}, {}, {0, 10, 30, 60, 100}},
        {"a size of 0 or below is passed over (and said)", DATA_CLASSIFIED, 0,
         {"10 1", "0 7", "20 2", "-5 9", "40 4", "80"}, 3, {10, 20, 40, 80}, {}, {1, 2, 4}},
        {"TAB-separated, blanks around cells, a row of semicolons and blanks", DATA_CLASSIFIED, 0,
         {"10\t 1.5\t", "20 \t2.5", " 40 ; 3.5", "80"}, 3, {10, 20, 40, 80}, {}, {1.5f, 2.5f, 3.5f}},
        {"an empty cell in the last row: the closing boundary", DATA_CLASSIFIED, 0, {"10,1", "20,2", "40,3", "80,"},
         3, {10, 20, 40, 80}, {}, {1, 2, 3}},
        {"lines of words after the table end it", DATA_CLASSIFIED, 0,
         {"10 1", "20 2", "40 3", "", "Total 6", "measured on 1 May"}, 3, {10, 20, 40, 80}, {}, {1, 2, 3}},
        {"lines after the rows asked for are not looked at", DATA_CLASSIFIED, 4, {"10 1", "20 2", "40 3", "", "99 9"},
         3, {10, 20, 40, 80}, {}, {1, 2, 3}},
        {"an empty cell in the last row of three columns", DATA_CLASSIFIED, 0, {"10 1 a", "20 2 b", "40 3 c", "80,,"},
         3, {10, 20, 40, 80}, {}, {1, 2, 3}},
        {"values in double quotes", DATA_FREQUENCY, 0, {"\"10\",\"1\"", "\"20\";\"2\"", "\"40\" \"4\""}, 3, {},
         {10, 20, 40}, {1, 2, 4}},
        {"exponents and signs", DATA_CLASSIFIED, 0, {"1e1 +1.5E0", "2.0D1 2.5", "4.e1 3.5d0", "8E+1"}, 3,
         {10, 20, 40, 80}, {}, {1.5f, 2.5f, 3.5f}},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetInitialState();
        RESTORE_DEFAULTS();
        useTemplate(c.form, 0);
        FREEFORMAT.FF_INTERVALS = c.intervalsToRead;
        read(table("t.txt", c.rows));
        ASSERT_EQ(DATASET_INFO.N_INTERVALS(1), c.intervals);
        EXPECT_EQ(DATASET_INFO.LAST(1), c.intervals);
        const bool cumulative = c.form == DATA_CUM_LESS;
        if (!c.sizes.empty()) {
            EXPECT_EQ(sizes(1), c.sizes);
        }
        if (!c.sizes2.empty()) {
            EXPECT_EQ(column(DATASET_POINTS.POINT_SIZE2, 1, c.intervals), c.sizes2);
        }
        EXPECT_EQ(data(1, cumulative ? 1 : 0), c.data);
        EXPECT_EQ(DATASET_POINTS.POINT_SIZE(1) < DATASET_POINTS.POINT_SIZE(c.intervals + 1), true);
        if (std::string_view(c.what).find("passed over") != std::string_view::npos) {
            EXPECT_EQ(messages, (std::vector<Message>{{"Rows passed over",
                                                       "2 rows with a size of 0 or below were passed over, the first "
                                                       "at line 2.\nFile: " +
                                                           path("t.txt")}}));
        } else {
            EXPECT_TRUE(messages.empty());
        }
        messages.clear();
    }
}

// A table that is not whole is refused with its line and what was found
// there, and the set read before stays: a value that is no finite number
// or no word the column takes, a line that ends the data (a typo in a size,
// a blank line) with rows of numbers after it, a row with another count of
// values than the first (an empty cell, a decimal comma, a blank inside a
// number), a short row with rows after it, a size that repeats or turns
// back against the table's order (also the closing boundary's).
TEST_F(FreeFormImport, ATableThatIsNotWholeIsRefused) {
    useTemplate(DATA_CLASSIFIED, 1, {1, 2, 0, 0, 0, 4});  // size, data, a column passed over, include
    read(table("good.txt", {"size data - include", "10 1 x T", "20 2 x T", "40 3 x T"}));
    ASSERT_EQ(DATASET_INFO.N_INTERVALS(1), 3);
    const std::string &notFinite = kNotFinite, &rowsFollow = kRowsFollow,
                      shortRow = "A row lacks values before the table's last row.",
                      count = " values where the table's first row has 4.",
                      comma =
                          " A \",\" between digits separates two values: the table must write decimal points, "
                          "not decimal commas.";
    const RefusedRow cases[] = {
        // clang-format off
        {"nan size", "nan 1 x T", "\"nan\" is not a finite number" + notFinite},
        {"inf data", "30 inf x T", "\"inf\" is not a finite number" + notFinite},
        {"-Infinity data", "30 -Infinity x T", "\"-Infinity\" is not a finite number" + notFinite},
        {"data 1e39", "30 1e39 x T", "\"1e39\" is not a finite number" + notFinite},
        {"data 1D400", "30 1D400 x T", "\"1D400\" is not a finite number" + notFinite},
        {"a word for data", "30 two x T", "\"two\" is not a number" + notFinite},
        {"a word for the flag", "30 2 x maybe", "\"maybe\" is not T or F" + notFinite},
        {"a letter O for a zero", "O.33 2 x T", "\"O.33\" is not a number, and the line" + rowsFollow},
        {"a hexadecimal size", "0x1p3 2 x T", "\"0x1p3\" is not a number, and the line" + rowsFollow},
        {"a blank line", "", "A blank line" + rowsFollow},
        {"an empty cell", "30,,x", "This row has 2" + count + " " + emptyCells(4)},
        {"a typo of letters and points", "O.33 l.5 x T", "\"O.33\" is not a number, and the line" + rowsFollow},
        {"a decimal comma", "30 2,5 x T", "The table writes decimal commas." + comma},
        {"a thousands blank", "30 1 234 x T", "This row has 5" + count},
        {"a size alone", "30", shortRow},
        {"a size repeated", "20 2 x T", "read error: a size repeated (20.0)."},
        {"a size turning back", "15 2 x T", "read error: sizes not ascending (15.0 after 20.0)."},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectRefused("bad.txt", {"size data - include", "10 1 x T", "20 2 x T", c.row3, "40 3 x T", "80 4 x T"},
                      c.says, 4);
    }
    // The closing boundary against the table's order.
    useTemplate(DATA_CLASSIFIED, 0);
    expectRefused("bad.txt", {"10 1", "20 2", "40 3", "30"}, "read error: sizes not ascending (30.0 after 40.0).", 4);
}

// Line ends and encodings: a lone CR ends a line as LF does; UTF-16 with
// its byte-order mark reads as UTF-8 does; a NUL byte refuses the table,
// naming its line.
TEST_F(FreeFormImport, LineEndsAndEncodings) {
    useTemplate(DATA_CLASSIFIED, 1);
    FREEFORMAT.FF_TITLE_ROW = 1;
    auto utf16 = [](std::u16string_view text, bool little) {
        std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
        for (char16_t c : text) {
            const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
            bytes += little ? std::string{lo, hi} : std::string{hi, lo};
        }
        return bytes;
    };
    const std::u16string table = u"Run \u00b5m \U0001F600\r\n10 1\r\n20 2\r\n40 0\r\n80\r\n";
    const struct {
        const char* what;
        std::string bytes;
        const char* title;
    } cases[] = {
        {"lone CR", "Run 7\r10 1\r20 2\r40 0\r80\r", "Run 7"},
        {"UTF-16, little-endian", utf16(table, true), "Run \xB5m ?"},
        {"UTF-16, big-endian", utf16(table, false), "Run \xB5m ?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        resetInitialState();
        useTemplate(DATA_CLASSIFIED, 1);
        FREEFORMAT.FF_TITLE_ROW = 1;
        read(write("t.txt", c.bytes));
        EXPECT_TRUE(messages.empty());
        ASSERT_EQ(DATASET_INFO.N_INTERVALS(1), 3);
        EXPECT_EQ(sizes(1), (Reals{10, 20, 40, 80}));
        EXPECT_EQ(data(1), (Reals{1, 2, 0}));
        EXPECT_EQ(DATASET_TEXT.PLOT_TITLE(1).str(), c.title);
    }
    const auto before = DATASET_POINTS;
    read(write("nul.txt", std::string("Run\n10 1\n20 2\n40 \0\n80\n", 22)));
    EXPECT_EQ(messages, (std::vector<Message>{{"read error",
                                               "The line holds a NUL byte: the file is no text table (or is UTF-16 "
                                               "text without its byte-order mark).\nFile: " +
                                                   path("nul.txt") + ", line 4"}}));
    EXPECT_EQ(std::memcmp(&before, &DATASET_POINTS, sizeof before), 0);
    messages.clear();
    read(write("odd.txt",
               "\xFF\xFE"
               "1"));
    EXPECT_EQ(messages,
              (std::vector<Message>{
                  {"read error", "The file is UTF-16 text that ends inside a character.\nFile: " + path("odd.txt")}}));
}

// Every kind of column, with leading characters cut off each row.
TEST_F(FreeFormImport, EveryColumnKind) {
    // columns: size 2, data 4, size correction 5, data correction 1, error 6,
    // include 3
    useTemplate(DATA_CLASSIFIED, 1, {2, 4, 5, 1, 6, 3});
    FREEFORMAT.FF_LEADING_CHARS = 4;
    UNITS.FF_ERROR_TYPE = ERROR_FRACTIONAL;
    read(table("t.txt", {"header", "#01 2.0 10 T 5 1.1 0.1", "#02 0.5 20 .false. 6 1.2 0.2", "#03 1.0 40 0 7 0.9 0.3",
                         "#04 1.0 80 1 8 1.0 0.4"}));
    ASSERT_EQ(DATASET_INFO.N_INTERVALS(1), 4);
    const auto& P = DATASET_POINTS;
    EXPECT_EQ(column(P.POINT_SIZE, 1, 4), (Reals{10, 20, 40, 80}));
    EXPECT_EQ(column(P.POINT_DATA, 1, 4), (Reals{5, 6, 7, 8}));
    EXPECT_EQ(column(P.SIZE_CORR, 1, 4), (Reals{1.1f, 1.2f, 0.9f, 1.0f}));
    EXPECT_EQ(column(P.DATA_CORR, 1, 4), (Reals{2.0f, 0.5f, 1.0f, 1.0f}));
    EXPECT_EQ(column(P.POINT_ERROR, 1, 4), (Reals{0.1f, 0.2f, 0.3f, 0.4f}));
    const logical include[4] = {kTrue, kFalse, kFalse, kTrue};
    for (Int i = 1; i <= 4; ++i) EXPECT_EQ(P.POINT_INCLUDE(i), include[i - 1]) << i;
    EXPECT_EQ(DATASET_INFO.ERROR_TYPE(1), ERROR_FRACTIONAL);
    EXPECT_EQ(DATASET_TEXT.PLOT_TITLE(1).str(), "t.txt");  // no title row: the file's name, without folders
}

// A batch run (no new set) with the same number of intervals keeps the fit
// range, include flags and correction factors; a new set starts afresh.
TEST_F(FreeFormImport, KeptSetKeepsItsFlagsAndRange) {
    useTemplate(DATA_CLASSIFIED, 0);
    read(table("a.txt", {"10 1", "20 2", "40 3", "80 4"}));
    auto& I = DATASET_INFO;
    auto& P = DATASET_POINTS;
    I.FIT_FIRST(1) = 2;
    I.FIT_START(1) = 20.0f;
    P.POINT_INCLUDE(3) = kFalse;
    P.DATA_CORR(2) = 3.0f;
    P.SIZE_CORR(4) = 1.5f;
    read(table("b.txt", {"10 5", "20 6", "40 7", "80 8"}), 1, kFalse);
    EXPECT_EQ(data(1), (Reals{5, 6, 7, 8}));
    EXPECT_EQ(I.FIT_FIRST(1), 2);
    EXPECT_EQ(I.FIT_START(1), 20.0f);
    EXPECT_EQ(P.POINT_INCLUDE(3), kFalse);
    EXPECT_EQ(P.DATA_CORR(2), 3.0f);
    EXPECT_EQ(P.SIZE_CORR(4), 1.5f);
    // A different number of intervals, or a new set, resets them.
    read(table("c.txt", {"10 5", "20 6", "40 7"}), 1, kFalse);
    EXPECT_EQ(I.FIT_FIRST(1), 1);
    EXPECT_EQ(P.POINT_INCLUDE(3), kTrue);
    P.POINT_INCLUDE(2) = kFalse;
    read(table("c.txt", {"10 5", "20 6", "40 7"}), 1, kTrue);
    EXPECT_EQ(P.POINT_INCLUDE(2), kTrue);
    EXPECT_EQ(P.SIZE_CORR(2), 1.0f);
}

// Later sets are re-packed behind a set that grows, and a set is cut where
// the store ends, with the data-limit message.
TEST_F(FreeFormImport, RepacksLaterSetsAndKeepsTheStoreLimit) {
    useTemplate(DATA_CLASSIFIED, 0);
    read(table("one.txt", {"10 1", "20 2", "40 3"}), 1);
    read(table("two.txt", {"1 7", "2 8", "4 9"}), 2);
    auto& I = DATASET_INFO;
    EXPECT_EQ(I.FIRST(2), 5);
    read(table("six.txt", {"10 1", "20 2", "40 3", "80 4", "160 5", "320 6"}), 1);
    EXPECT_EQ(I.FIRST(2), 8);
    EXPECT_EQ(sizes(2), (Reals{1, 2, 4, 8}));
    EXPECT_EQ(data(2), (Reals{7, 8, 9}));
    EXPECT_EQ(I.N_SETS, 2);

    // Set 2 behind 3990 points of set 1 (which moved it up when it grew):
    // room for 9 intervals, the last boundary at 4001, nothing beyond.
    test_support::placeComponentSet(1, 3990);
    ASSERT_EQ(I.FIRST(2), 3992);
    Lines rows;
    for (int r = 1; r <= 20; ++r) rows.push_back(std::to_string(r) + " 1");
    DATASET_POINTS.POINT_SIZE(4002) = 123.0f;
    read(table("twenty.txt", rows), 2);
    const Message dataLimit{"Data limit exceeded",
                            kDataLimitText +
                                " The first 9 rows of the table are kept, sizes 1.0 to 9.0 \xB5m; 11 rows are left "
                                "out, sizes 10.0 to 20.0 \xB5m.\nFile: " +
                                path("twenty.txt")};
    EXPECT_EQ(messages, std::vector<Message>{dataLimit});
    EXPECT_EQ(I.FIRST(2), 3992);
    EXPECT_EQ(I.LAST(2), 4000);
    EXPECT_EQ(DATASET_POINTS.POINT_SIZE(4001), 9.0f * std::pow(9.0f, 1.0f / 8.0f));  // sizes 1..9
    EXPECT_EQ(DATASET_POINTS.POINT_SIZE(4002), 123.0f);
    // More rows asked for than the store can take: the message, and what
    // the table holds.
    messages.clear();
    FREEFORMAT.FF_INTERVALS = 2147483647;
    read(table("two.txt", {"1 7", "2 8", "4 9"}), 2);
    EXPECT_EQ(messages,
              (std::vector<Message>{{"Data limit exceeded", kDataLimitText +
                                                                " All 3 rows of the table are kept, sizes 1.0 to 4.0 "
                                                                "\xB5m.\nFile: " +
                                                                path("two.txt")}}));
    EXPECT_EQ(I.N_INTERVALS(2), 3);
    FREEFORMAT.FF_INTERVALS = 0;
    // No room at all behind a set 1 of 4000 intervals (which closed set 2
    // when it grew): the message, and set 2 stays closed.
    messages.clear();
    test_support::placeComponentSet(1, 4000);
    ASSERT_EQ(I.PRESENT(2), 0);
    read(table("two.txt", {"1 7", "2 8", "4 9"}), 2);
    const Message twoLimit{"Data limit exceeded", kDataLimitText + "\nFile: " + path("two.txt")};
    EXPECT_EQ(messages, std::vector<Message>{twoLimit});
    EXPECT_EQ(I.PRESENT(2), 0);
    EXPECT_EQ(I.LAST(1), 4000);
}

// An image analyser's export: a table of size classes, a blank line, a
// heading of words and a second table of numbers (another section, not
// read); the same in UTF-16 and with the heading right after the table, a
// spreadsheet's empty row before it, or a closing boundary row. A line
// after the table that holds a number (or letters that make no word) is
// still a break in the table when rows of numbers follow.
TEST_F(FreeFormImport, ASecondSectionAfterAHeadingIsNotRead) {
    const Lines head = {"Image analysis export", "Sample S-12", "x [mm]\tQ3 [%]"};
    const Lines classes = {"0.0625\t2.5", "0.125\t7.5", "0.25\t30", "0.5\t60"};
    const Lines second = {"Shape class\tQ3(SPHT) [%] ...", "0.6\t5", "0.8\t35", "1\t60"};
    auto file = [&](Lines between, Lines after, Lines end = {}) {
        Lines rows = head;
        rows.insert(rows.end(), classes.begin(), classes.end());
        rows.insert(rows.end(), end.begin(), end.end());
        rows.insert(rows.end(), between.begin(), between.end());
        rows.insert(rows.end(), after.begin(), after.end());
        return rows;
    };
    auto joined = [](const Lines& rows) {
        std::string bytes;
        for (const std::string& row : rows) bytes += row + "\n";
        return bytes;
    };
    auto utf16 = [](const Lines& rows) {
        std::string bytes = "\xFF\xFE";
        for (const std::string& row : rows)
            for (char c : row + "\r\n") bytes += std::string{c, '\0'};
        return bytes;
    };
    const struct {
        const char* what;
        std::string bytes;
        Reals sizes;
    } cases[] = {
        {"a blank line and a heading", joined(file({""}, second)), {0.0625f, 0.125f, 0.25f, 0.5f, 1.0f}},
        {"in UTF-16", utf16(file({""}, second)), {0.0625f, 0.125f, 0.25f, 0.5f, 1.0f}},
        {"the heading right after the table", joined(file({}, second)), {0.0625f, 0.125f, 0.25f, 0.5f, 1.0f}},
        {"an empty row of a spreadsheet", joined(file({";;;"}, second)), {0.0625f, 0.125f, 0.25f, 0.5f, 1.0f}},
        {"a closing boundary row", joined(file({"", ""}, second, {"0.8"})), {0.0625f, 0.125f, 0.25f, 0.5f, 0.8f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        resetInitialState();
        useTemplate(DATA_CLASSIFIED, 3);
        read(write("export.txt", c.bytes));
        EXPECT_TRUE(messages.empty());
        ASSERT_EQ(DATASET_INFO.N_INTERVALS(1), 4);
        const Reals read = sizes(1);
        ASSERT_EQ(read.size(), c.sizes.size());
        for (std::size_t i = 0; i < read.size(); ++i) EXPECT_NEAR(read[i], c.sizes[i], 1e-6f) << i;
        EXPECT_EQ(data(1), (Reals{2.5f, 7.5f, 30, 60}));
    }
    const struct {
        const char* what;
        Lines between;
        std::string says;
    } refused[] = {
        {"a total",
         {"", "Total 100"},
         "A blank line ends the table, but rows of numbers follow it, the first at line 10."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        messages.clear();
        Lines rows = file(c.between, {"0.6\t5", "0.8\t35"});
        read(table("broken.txt", rows));
        EXPECT_EQ(messages,
                  (std::vector<Message>{{"read error", c.says + "\nFile: " + path("broken.txt") + ", line 8"}}));
    }
    // A heading before the table's first row is a header that the leading
    // rows missed.
    messages.clear();
    useTemplate(DATA_CLASSIFIED, 2);
    read(table("export.txt", file({""}, second)));
    EXPECT_EQ(messages, (std::vector<Message>{{"read error",
                                               "Column 1: \"x [mm]\" is not a number, and the line ends the table, "
                                               "but rows of numbers follow it, the first at line 4.\nFile: " +
                                                   path("export.txt") + ", line 3"}}));
}

// A table whose first line separates its cells by commas, semicolons or
// TABs is read by its cells, as a spreadsheet shows them: column 2 is the
// row's second cell, empty or not. Cells of columns the template does not
// name may be empty, hold words (quoted, with delimiters inside) or be
// missing at the end of a row; a list in a column not read that goes on
// below the table is not read either.
TEST_F(FreeFormImport, DelimitedRowsAreReadByTheirCells) {
    const Real step = 8.0f * std::pow(8.0f, 1.0f / 3.0f);  // the closing boundary of sizes 1 to 8
    const struct {
        const char* what;
        Lines rows;
        std::vector<Int> columns;
        Reals sizes;
        Reals data;
    } cases[] = {
        // clang-format off
        {"an empty first column", {"Sieve,size,Q3,dQ3", ",1,2.0,2.0", ",2,5.5,3.5", ",4,15.0,9.5", ",8,40.0,25.0"},
         {2, 3}, {1, 2, 4, 8, step}, {2.0f, 5.5f, 15.0f, 40.0f}},
        {"an empty quoted cell in the middle", {"size,x,dN", "1,7,3", "2,\"\",4,5", "4,9,6", "8,9,7"},
         {1, 3}, {1, 2, 4, 8, step}, {3, 4, 6, 7}},
        {"words, empty and missing cells after the columns read",
         {"size;dN;note", "1;3;;5", "2;4;\"a; b, c\";9", "4;6;more words", "8"}, {1, 2}, {1, 2, 4, 8}, {3, 4, 6}},
        {"a list in column A that goes on below the table",
         {"d\tsize\tdN", "31.5\t1\t3", "12.2\t2\t4", "40.1\t4\t6", "17.9\t8\t", "55.0\t\t", "60.2"},
         {2, 3}, {1, 2, 4, 8}, {3, 4, 6}},
        {"a second section headed in the columns read, beside the list in column A",
         {"d,size,dN", "31.5,1,3", "12.2,2,4", "40.1,4,6", "17.9,8,", "55.0,,", "60.2,Shape class,Q3 [%]",
          "61.7,0.5,3"},
         {2, 3}, {1, 2, 4, 8}, {3, 4, 6}},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        resetInitialState();
        useTemplate(DATA_CLASSIFIED, 1, c.columns);
        read(table("sheet.csv", c.rows));
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(DATASET_INFO.PRESENT(1), 1);
        EXPECT_EQ(sizes(1), c.sizes);
        EXPECT_EQ(data(1), c.data);
    }
}

// In a table read by its cells, a named cell that is empty or does not
// read refuses the table, naming its line and column and what was found,
// and the set read before stays; so does a data cell left empty before the
// table's last row, which only closes a table, and a line that ends the
// table with rows of numbers after it.
TEST_F(FreeFormImport, ACellThatDoesNotReadRefusesTheTableNamingItsColumn) {
    useTemplate(DATA_CLASSIFIED, 1, {1, 2, 0, 0, 0, 4});  // size, data, a column not read, include
    read(table("good.csv", {"size,dN,note,flag", "10,1,x,T", "20,2,,T", "40,3,x,T"}));
    ASSERT_EQ(DATASET_INFO.N_INTERVALS(1), 3);
    const std::string &notFinite = kNotFinite, &rowsFollow = kRowsFollow,
                      empty = " is empty: each row of the table must hold a value in every column the template names.",
                      notLast =
                          "Column 2 is empty, but rows of numbers follow, the first at line 5: only the table's "
                          "last row may hold its closing size alone.";
    const RefusedRow cases[] = {
        // clang-format off
        {"an empty data cell", "30,,x,T", notLast},
        {"a size alone", "30", notLast},
        {"an empty size cell", ",2,x,T", "Column 1" + empty},
        {"a flag missing at the row's end", "30,2", "Column 4" + empty},
        {"words in the data cell", "30,two,x,T", "Column 2: \"two\" is not a number" + notFinite},
        {"a blank inside a number", "30,1 234,x,T", "Column 2: \"1 234\" is not a number" + notFinite},
        {"nan", "nan,2,x,T", "Column 1: \"nan\" is not a finite number" + notFinite},
        {"a word for the flag", "30,2,x,maybe", "Column 4: \"maybe\" is not T or F" + notFinite},
        {"a quoted decimal comma", "30,\"2,5\",x,T",
         "The table writes decimal commas: column 2 holds \"2,5\". The table must write decimal points, not decimal "
         "commas."},
        {"a typo in the size", "O.33,2,x,T", "Column 1: \"O.33\" is not a number, and the line" + rowsFollow},
        {"nothing in the named columns", ",,x,", "A row with nothing in the columns the template names" + rowsFollow},
        {"nothing in the named columns, words in another", ",,a gap in the run,",
         "A row with nothing in the columns the template names" + rowsFollow},
        {"a blank line", "", "A blank line" + rowsFollow},
        {"a size repeated", "20,2,x,T", "read error: a size repeated (20.0)."},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectRefused("bad.csv", {"size,dN,note,flag", "10,1,x,T", "20,2,x,T", c.row3, "40,3,x,T", "80,4,x,T"}, c.says,
                      4);
    }
    // The closing boundary against the table's order.
    useTemplate(DATA_CLASSIFIED, 1);
    expectRefused("bad.csv", {"size,dN", "10,1", "20,2", "40,3", "30,,,"},
                  "read error: sizes not ascending (30.0 after 40.0).", 5);
}

// Decimal commas are refused, naming their first line. A table read by its
// cells is refused at the first cell of a column the template names that
// holds a "," between digits and no point (R's write.csv2 and write.table
// with dec = ",", a quoted decimal comma between commas), naming its column;
// decimal commas in columns not read do not matter. A table whose values
// blanks separate is refused as a whole when its rows hold a "," between
// digits and no point, whether or not they split into as many values each,
// and whether or not its last line is the closing size alone; where a
// decimal point stands, a row split by a decimal comma has another count
// of values, with the hint. Comma-separated tables, tables with decimal
// points and integer tables read as before.
TEST_F(FreeFormImport, DecimalCommaTablesAreRefused) {
    const std::string points = "The table must write decimal points, not decimal commas.",
                      hint =
                          " A \",\" between digits separates two values: the table must write decimal points, not "
                          "decimal commas.";
    auto inColumn = [&](int column, const std::string& found) {
        return "The table writes decimal commas: column " + std::to_string(column) + " holds \"" + found + "\". " +
               points;
    };
    const struct {
        const char* what;
        std::string bytes;
        Int line;          // of the refusal, or 0: read
        std::string says;  // the refusal
    } cases[] = {
        // clang-format off
        {"R write.csv2", test_support::rWriteCsv2(), 2, inColumn(2, "1,033")},
        {"R write.table, dec = \",\", TABs", test_support::rWriteTableDecimalComma(), 2, inColumn(2, "1,033")},
        {"TABs, integer rows before the first decimal comma", "size\tmass\n2\t1\n3\t1,5\n4\t2\n", 3, inColumn(2, "1,5")},
        {"quoted between commas", "size,dN\n\"12,5\",\"3,5\"\n\"25,0\",\"4,5\"\n\"50,0\"\n", 2, inColumn(1, "12,5")},
        {"blanks, rows of other lengths", "size dN\n10 1,5\n20 2,5 1\n40 3,5\n", 2,
         "The table writes decimal commas." + hint},
        {"blanks, closed by the size alone", "size dN\n0,1 5\n0,2 4\n0,4 3\n0,8\n", 2,
         "The table writes decimal commas." + hint},
        {"blanks, a decimal point elsewhere", "size dN\n10 1.5\n20 2,5\n40 3.5\n", 3,
         "This row has 3 values where the table's first row has 2." + hint},
        {"R write.csv", test_support::rWriteCsv(), 0, ""},
        {"integers between commas", "size,dN\n10,1\n20,2\n40,3\n", 0, ""},
        {"integers between TABs", "size\tdN\n10\t1\n20\t2\n40\t3\n", 0, ""},
        {"semicolons and decimal points, a comma between values", "size;dN\n10;1.5\n20,2.5\n40;3.5\n", 0, ""},
        {"semicolons, a decimal comma in a column not read", "size;dN;n\n10;1;5\n20;2;5,5\n40;3;5\n", 0, ""},
        {"blanks, a row written with a comma", "size dN\n10 1\n20,2\n40 3\n", 0, ""},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        DATASET_INFO.N_INTERVALS(1) = 0;
        useTemplate(DATA_CLASSIFIED, 1);
        read(write("table.txt", c.bytes));
        if (c.line > 0) {
            EXPECT_EQ(messages, (std::vector<Message>{{"read error", c.says + "\nFile: " + path("table.txt") +
                                                                         ", line " + std::to_string(c.line)}}));
            EXPECT_EQ(DATASET_INFO.N_INTERVALS(1), 0);
            continue;
        }
        EXPECT_TRUE(messages.empty());
        EXPECT_GE(DATASET_INFO.N_INTERVALS(1), 3);
    }
    // The comma-separated export gives all 17 masses.
    messages.clear();
    useTemplate(DATA_CLASSIFIED, 1);
    read(write("sieve.csv", test_support::rWriteCsv()));
    ASSERT_EQ(DATASET_INFO.N_INTERVALS(1), test_support::kSieveRows);
    double total = 0.0;
    for (Real m : data(1)) total += m;
    EXPECT_NEAR(total, test_support::kSieveTotal, 1e-4);
    EXPECT_EQ(data(1).back(), 8.389f);
}

// Real exports whose cells are all filled read by their cells to the same
// points, to the bit, as their values read with every delimiter and quote
// made a blank: R's write.csv, an instrument's table with a blank after
// each comma and its closing size alone, an image analyser's TAB export
// with a second section, numbers in double quotes with a byte-order mark.
TEST_F(FreeFormImport, RealExportsReadAsTheirValues) {
    const struct {
        const char* what;
        std::string bytes;
        Int leadingRows;
    } cases[] = {
        {"R write.csv", test_support::rWriteCsv(), 1},
        {"an instrument's table", "Run 12\nsize (um), count (#/cc)\n0.02, 81.5\n0.04, 120.25\n0.08, 64.125\n0.16\n", 2},
        {"an image analyser's export",
         "x [mm]\tdQ3 [%]\n0.063\t2.5\n0.125\t7.5\n0.25\t30\n0.5\t60\n\nShape class\tQ3(SPHT) [%]\n0.6\t5\n", 1},
        {"quoted numbers after a byte-order mark",
         "\xEF\xBB\xBF\"10\",\"1.5\"\n\"20\",\"2.5\"\n\"40\",\"3.5\"\n\"80\"\n", 0},
    };
    auto inputPoints = [] {
        const auto& I = DATASET_INFO;
        std::vector<Real> v = sizes(1);
        const Reals d = data(1);
        v.insert(v.end(), d.begin(), d.end());
        v.push_back(static_cast<Real>(I.N_INTERVALS(1)));
        return v;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        useTemplate(DATA_CLASSIFIED, c.leadingRows);
        read(write("export.csv", c.bytes));
        ASSERT_TRUE(messages.empty());
        const std::vector<Real> byCells = inputPoints();
        std::string blanks = c.bytes;
        for (char& ch : blanks)
            if (ch == ',' || ch == ';' || ch == '\t' || ch == '"') ch = ' ';
        read(write("export.txt", blanks));
        ASSERT_TRUE(messages.empty());
        const std::vector<Real> byValues = inputPoints();
        ASSERT_EQ(byCells.size(), byValues.size());
        EXPECT_EQ(std::memcmp(byCells.data(), byValues.data(), byCells.size() * sizeof(Real)), 0);
    }
}

// A table of more rows than the store takes is cut to its first rows, as
// before, and the data-limit message says what is kept and what is left
// out, with their sizes.
TEST_F(FreeFormImport, ATableCutAtTheLimitSaysWhatIsKept) {
    useTemplate(DATA_CLASSIFIED, 1);
    Lines rows = {"size [um] dN"};
    for (int i = 1; i <= 5000; ++i) {
        char size[16];
        std::snprintf(size, sizeof size, "%d.%03d", i / 1000, i % 1000);
        rows.push_back(std::string(size) + " 1");
    }
    rows.push_back("");
    rows.push_back("Total 5000");
    read(table("long.txt", rows));
    EXPECT_EQ(messages, (std::vector<Message>{{"Data limit exceeded",
                                               kDataLimitText +
                                                   " The first 4000 rows of the table are kept, sizes 0.001 to 4.0 "
                                                   "\xB5m; 1000 rows are left out, sizes 4.001 to 5.0 \xB5m.\nFile: " +
                                                   path("long.txt")}}));
    EXPECT_EQ(DATASET_INFO.N_INTERVALS(1), 4000);
    EXPECT_EQ(DATASET_POINTS.POINT_SIZE(4000), 4.0f);
    // Descending, in millimetres: the largest sizes are kept.
    messages.clear();
    UNITS.FF_SIZE_UNITS = 3;
    std::reverse(rows.begin() + 1, rows.end() - 2);
    read(table("long.txt", rows));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text.substr(kDataLimitText.size()),
              " The first 4000 rows of the table are kept, sizes 1.001 to 5.0 mm; 1000 rows are left out, sizes "
              "0.001 to 1.0 mm.\nFile: " +
                  path("long.txt"));
    EXPECT_EQ(DATASET_INFO.N_INTERVALS(1), 4000);
}

// Nothing usable: the set is left as it was.
TEST_F(FreeFormImport, TablesWithoutAPointChangeNothing) {
    useTemplate(DATA_CLASSIFIED, 0);
    read(table("good.txt", {"10 1", "20 2", "40 3"}));
    const Message noData{"Cannot find data", "Cannot find data in file " + path("bad.txt")};
    struct Case {
        const char* what;
        std::string bytes;
        Int leadingRows;
        std::vector<Int> columns;
        std::vector<Message> want;
    };
    const Message noColumns{"Cannot find data",
                            "The free-format template names no file column for the sizes or for the distribution "
                            "data.\nFile: " +
                                path("bad.txt")};
    const Case cases[] = {
        // clang-format off
        {"empty", "", 0, {1, 2}, {noData}},
        {"ends within the leading rows", "a\nb\n", 3, {1, 2}, {noData}},
        {"header only", "size data\n", 0, {1, 2}, {noData}},
        {"one classified row", "10 1\n", 0, {1, 2}, {noData}},
        {"binary", std::string("\x00\xff\x10\x80\n\xfe\x01\x02", 8), 0, {1, 2}, {{"read error",
         "The line holds a NUL byte: the file is no text table (or is UTF-16 text without its byte-order mark).\nFile: " +
         path("bad.txt") + ", line 1"}}},
        {"no size column", "10 1\n20 2\n", 0, {0, 2}, {noColumns}},
        {"size and data in one column", "10 1\n20 2\n", 0, {1, 1}, {noColumns}},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        useTemplate(DATA_CLASSIFIED, c.leadingRows, c.columns);
        read(write("bad.txt", c.bytes));
        EXPECT_EQ(messages, c.want);
        EXPECT_EQ(DATASET_INFO.N_INTERVALS(1), 3);
        EXPECT_EQ(data(1), (Reals{1, 2, 3}));
    }
    messages.clear();
    read(path("missing.txt"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "File not read");
    EXPECT_EQ(DATASET_INFO.N_INTERVALS(1), 3);
}

}  // namespace
}  // namespace files
