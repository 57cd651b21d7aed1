#include "files/freeform_import.h"

#include <cmath>
#include <cstring>

#include "files_fixture.h"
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
    static std::vector<Real> sizes(Int k, Int extra = 1) {
        return column(DATASET_POINTS.POINT_SIZE, DATASET_INFO.FIRST(k), DATASET_INFO.LAST(k) + extra);
    }
    static std::vector<Real> data(Int k, Int extra = 0) {
        return column(DATASET_POINTS.POINT_DATA, DATASET_INFO.FIRST(k), DATASET_INFO.LAST(k) + extra);
    }
};
using Reals = std::vector<Real>;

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
        {"TAB and semicolons read as blanks", DATA_CLASSIFIED, 0, {"\t10\t1.5\t", "20;;2.5", " 40 ; 3.5", "80"}, 3,
         {10, 20, 40, 80}, {}, {1.5f, 2.5f, 3.5f}},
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
    const std::string notFinite = ". Values must be finite numbers (and include flags T, F, 1 or 0).",
                      shortRow = "A row lacks values before the table's last row.",
                      rowsFollow = " ends the table, but rows of numbers follow it, the first at line 5.",
                      count = " values where the table's first row has 4.",
                      comma =
                          " A \",\" between digits separates two values: the table must write decimal points, "
                          "not decimal commas.";
    const struct {
        const char* what;
        std::string row3;  // the table's third row, on line 4
        std::string says;
    } cases[] = {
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
        {"an empty cell", "30,,x", "This row has 2" + count},
        {"a decimal comma", "30 2,5 x T", "This row has 5" + count + comma},
        {"a thousands blank", "30 1 234 x T", "This row has 5" + count},
        {"a size alone", "30", shortRow},
        {"a size repeated", "20 2 x T", "read error: a size repeated (20.0)."},
        {"a size turning back", "15 2 x T", "read error: sizes not ascending (15.0 after 20.0)."},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        const auto points = DATASET_POINTS;
        read(table("bad.txt", {"size data - include", "10 1 x T", "20 2 x T", c.row3, "40 3 x T", "80 4 x T"}));
        EXPECT_EQ(messages, (std::vector<Message>{{"read error", c.says + "\nFile: " + path("bad.txt") + ", line 4"}}));
        EXPECT_EQ(DATASET_INFO.N_INTERVALS(1), 3);
        EXPECT_EQ(std::memcmp(&points, &DATASET_POINTS, sizeof points), 0);
    }
    // The closing boundary against the table's order.
    messages.clear();
    useTemplate(DATA_CLASSIFIED, 0);
    read(table("bad.txt", {"10 1", "20 2", "40 3", "30"}));
    EXPECT_EQ(messages,
              (std::vector<Message>{{"read error", "read error: sizes not ascending (30.0 after 40.0).\nFile: " +
                                                       path("bad.txt") + ", line 4"}}));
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
    const Message dataLimit{"Data limit exceeded", kDataLimitText + "\nFile: " + path("twenty.txt")};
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
    const Message twoLimit{"Data limit exceeded", kDataLimitText + "\nFile: " + path("two.txt")};
    EXPECT_EQ(messages, std::vector<Message>{twoLimit});
    EXPECT_EQ(I.N_INTERVALS(2), 3);
    FREEFORMAT.FF_INTERVALS = 0;
    // No room at all behind a set 1 of 4000 intervals (which closed set 2
    // when it grew): the message, and set 2 stays closed.
    messages.clear();
    test_support::placeComponentSet(1, 4000);
    ASSERT_EQ(I.PRESENT(2), 0);
    read(table("two.txt", {"1 7", "2 8", "4 9"}), 2);
    EXPECT_EQ(messages, std::vector<Message>{twoLimit});
    EXPECT_EQ(I.PRESENT(2), 0);
    EXPECT_EQ(I.LAST(1), 4000);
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
