// Edit "&Input data...": the table written for the text editor, and the
// table as the user left it read back into the point store.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/new_data.h"
#include "command_fixture.h"
#include "core/code_tables.h"
#include "core/convert_data.h"
#include "core/data_sets.h"
#include "core/state.h"
#include "support/set_layout.h"
#include "textio/format.h"

namespace {

using core::DATASET_INFO;
using core::DATASET_POINTS;
using core::Int;
using core::Real;

// Reads the file back as the editor left it, one string per line without the newline; a file that
// is missing or unreadable gives an empty list, because the loop's first getline already fails.
std::vector<std::string> fileLines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Truncates and writes each line with a trailing newline, so an empty list leaves an empty but
// existing file, which is what separates the "file emptied" case from the "file deleted" one.
void writeFile(const std::string& file, const std::vector<std::string>& lines) {
    std::ofstream out(file, std::ios::trunc);
    for (const auto& l : lines) out << l << '\n';
}

// A number as the table shows it: the shortest text that reads back to
// the same value, right-aligned in 16 characters.
std::string field(const std::string& shortest) { return std::string(16 - shortest.size(), ' ') + shortest; }

// Builds a row the way a user might type one: size, data and correction, each passed through
// textio::format1PG with 16 and 9 and joined with no separator.
std::string row(Real size, Real data, Real corr) {
    return textio::format1PG(size, 16, 9) + textio::format1PG(data, 16, 9) + textio::format1PG(corr, 16, 9);
}

// Each test places sets with putSet, sets the fixture's editor hook to read or rewrite the table
// file, calls app::INPUT_DATA_DIALOG, and then checks the point store, the set info and the
// recorded messages, passes and edited files.
class InputData : public app::testing::CommandFixture {
protected:
    // Component set k of the given data type with its sizes (for classified
    // and cumulative data the N + 1 boundaries) and N data values (for
    // cumulative data N + 1), placed behind the set before it, present,
    // converted and shown.
    static void putSet(Int k, Int type, const std::vector<Real>& sizes, const std::vector<Real>& data) {
        auto& I = DATASET_INFO;
        auto& P = DATASET_POINTS;
        // Counts as cumulative by the enum's order: every type at or above DATA_CUM_LESS carries
        // one data value more than it has intervals.
        const bool cumulative = type >= core::DATA_CUM_LESS;
        // For example, four cumulative fractions give three intervals, and three classified values
        // also give three.
        const auto n = static_cast<Int>(cumulative ? data.size() - 1 : data.size());
        test_support::placeComponentSet(int(k), n);
        I.DATA_TYPE_IN(k) = type;
        // XY input is shown as classified; every other type is shown as itself.
        I.DATA_TYPE_DISP(k) = type == core::DATA_XY ? core::DATA_CLASSIFIED : type;
        // Frequency sizes are stored in POINT_SIZE2 and all other types in POINT_SIZE, so putSet
        // writes the column the dialog will read.
        auto& column = type == core::DATA_FREQUENCY ? P.POINT_SIZE2 : P.POINT_SIZE;
        // Writes from the set's first element, so a set placed after set 1 lands behind it and not
        // at element 1.
        for (std::size_t j = 0; j < sizes.size(); ++j) column(I.FIRST(k) + Int(j)) = sizes[j];
        for (std::size_t j = 0; j < data.size(); ++j) P.POINT_DATA(I.FIRST(k) + Int(j)) = data[j];
        // Puts the whole set in the fit range; tests that need a narrower range change it
        // afterwards.
        I.FIT_FIRST(k) = I.FIRST(k);
        I.FIT_LAST(k) = I.LAST(k);
        I.CURRENT_SET = k;
        // Converts at once so the converted arrays match the point store before the dialog reads
        // or compares them.
        core::CONVERTDATA(k);
    }
    // Sizes 1, 2, 4, ... (n values) and data 1, 2, 3, ...
    static std::vector<Real> doubling(int n) {
        std::vector<Real> v;
        // 1 << i stays exact as a float for the counts used here (at most 11 values, up to 1024).
        for (int i = 0; i < n; ++i) v.push_back(Real(1 << i));
        return v;
    }
    static std::vector<Real> counting(int n) {
        std::vector<Real> v;
        for (int i = 1; i <= n; ++i) v.push_back(Real(i));
        return v;
    }
    // The editor replaces the table's rows by these lines (the two heading
    // lines stay).
    void userTypes(std::vector<std::string> rows) {
        // Captures the rows by value because the hook runs after userTypes has returned.
        editor = [rows](const std::string& file) {
            auto lines = fileLines(file);
            // Keeps the two heading lines; a file shorter than that is padded with empty lines.
            lines.resize(2);
            lines.insert(lines.end(), rows.begin(), rows.end());
            writeFile(file, lines);
        };
    }
    // Reads POINT_SIZE only, so the frequency test checks POINT_SIZE2 directly.
    std::vector<Real> sizesOf(Int k, Int count) const {
        std::vector<Real> v;
        for (Int i = 0; i < count; ++i) v.push_back(DATASET_POINTS.POINT_SIZE(DATASET_INFO.FIRST(k) + i));
        return v;
    }
};

TEST_F(InputData, WritesTheTableOfEachDataType) {
    struct Case {
        Int type;
        const char* sentence;
        std::size_t rows;  // lines after the heading, for 3 intervals
    };
    // Three intervals give three rows for XY and frequency; classified adds the closing boundary
    // alone, and the cumulative types add their extra row.
    const Case cases[] = {
        {core::DATA_XY, " Each row below holds a size, its data value and its data correction factor.", 3},
        {core::DATA_CLASSIFIED, " This is classified data (amount in each interval).", 4},
        {core::DATA_FREQUENCY, " This is frequency data (frequency distribution at each size).", 3},
        {core::DATA_CUM_LESS, " This is cumulative-less-than data (fraction of data less than each size).", 4},
        {core::DATA_NORM_CUM_LESS, " Each row below holds a size, its data value and its data correction factor.", 4},
        {core::DATA_CUM_GREATER, " This is cumulative-greater-than data (fraction of data greater than each size).", 4},
    };
    std::vector<std::string> table;
    // This hook only records the file and leaves it unchanged, so the dialog reads back exactly
    // what it wrote.
    editor = [&table](const std::string& file) { table = fileLines(file); };
    for (const Case& c : cases) {
        core::resetInitialState();
        const bool cumulative = c.type >= core::DATA_CUM_LESS;
        // Four sizes serve as the classified boundaries or as the cumulative sizes; the
        // three-value list is used only where there is no extra element.
        putSet(1, c.type, {1.0f, 2.0f, 4.0f, 8.0f},
               cumulative ? std::vector<Real>{0.1f, 0.4f, 0.8f, 1.0f} : std::vector<Real>{10.0f, 20.5f, 30.0f});
        // Element 2 is the second row of set 1, so row 3 of the file must show 0.25 while the
        // other rows show the default 1.0.
        DATASET_POINTS.DATA_CORR(2) = 0.25f;
        app::INPUT_DATA_DIALOG();
        ASSERT_EQ(table.size(), 2 + c.rows) << c.type;
        EXPECT_EQ(table[0], c.sentence);
        EXPECT_EQ(table[1], "     Size      Data       Correction");
        EXPECT_EQ(table[2], field("1.0") + field(cumulative ? "0.1" : "10.0") + field("1.0")) << c.type;
        EXPECT_EQ(table[3], field("2.0") + field(cumulative ? "0.4" : "20.5") + field("0.25")) << c.type;
        // A classified table ends with the upper boundary on its own, one field wide.
        if (c.type == core::DATA_CLASSIFIED) {
            EXPECT_EQ(table[5], field("8.0"));
        } else if (cumulative) {
            EXPECT_EQ(table[5], field("8.0") + field("1.0") + field("1.0")) << c.type;
        }
    }
    // The shortest texts, 48 characters a row.
    EXPECT_EQ(table[2], "             1.0             0.1             1.0");
    EXPECT_EQ(editedFiles.back(), (folder / "InputData.edt").string());
}

TEST_F(InputData, AnUntouchedTableLeavesTheSetUnchangedToTheBit) {
    // Sizes that a short text would not bring back, in ascending order (the
    // table's sizes must ascend or descend).
    const std::vector<Real> awkward{7.123457e-9f, 0.1f, 1.0f / 3.0f, 123456.79f, 3.3e7f, 4.0e8f};
    // Covers every type from DATA_XY to DATA_NORM_CUM_GREATER, so the round trip is checked for
    // each table layout.
    for (Int type = core::DATA_XY; type <= core::DATA_NORM_CUM_GREATER; ++type) {
        core::resetInitialState();
        // Set 1 is placed first so that set 2 sits behind it and any shift in the store would show
        // in the byte comparison.
        putSet(1, core::DATA_CLASSIFIED, doubling(4), counting(3));  // set 2 stays where it is
        const bool cumulative = type >= core::DATA_CUM_LESS;
        std::vector<Real> data{1e-30f, 2.5e-7f, 0.7f, 9.87654e20f, 3.4e38f, 0.3f};
        // Non-cumulative types keep five data values for the six sizes.
        if (!cumulative) data.pop_back();
        putSet(2, type, awkward, data);
        DATASET_POINTS.DATA_CORR(DATASET_INFO.FIRST(2) + 1) = 1.0f / 7.0f;
        // Moves the fit range off its default so the check also covers the range being kept.
        DATASET_INFO.FIT_FIRST(2) += 1;
        // Refreshes before taking the snapshot, so that only the dialog's own changes can make the
        // copies differ.
        app::PLOTREFRESH();
        const auto points = DATASET_POINTS;
        const auto info = DATASET_INFO;
        // Clears the recorded passes so the check below counts only those made by the dialog.
        passes.clear();

        app::INPUT_DATA_DIALOG();

        EXPECT_TRUE(messages.empty());
        ASSERT_EQ(passes.size(), 1u);
        // Compares the whole store byte for byte, so a value that reads back even one bit off
        // fails the case.
        EXPECT_EQ(std::memcmp(&points, &DATASET_POINTS, sizeof points), 0) << "type " << type;
        EXPECT_EQ(std::memcmp(&info, &DATASET_INFO, sizeof info), 0) << "type " << type;
    }
}

TEST_F(InputData, ClassifiedSizesGetTheirBoundaryAndAscend) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<Real> sizes;  // the 11 boundaries after the edit
        Real firstData;
    };
    std::vector<std::string> ascending, descending, withComments;
    // Ascending sizes are 1 to 512 with data 1 to 10; the descending list holds the same pairs in
    // reverse order, sizes 512 to 1 with data 10 to 1.
    for (int i = 0; i < 10; ++i) {
        ascending.push_back(row(Real(1 << i), Real(i + 1), 1.0f));
        descending.push_back(row(Real(512 >> i), Real(10 - i), 1.0f));
        withComments.push_back(ascending.back());
        // After the fifth row, adds an empty line, a line of words and a tab-only line, none of
        // which holds numbers.
        if (i == 4) withComments.insert(withComments.end(), {"", "  measured again on Tuesday", "\t"});
    }
    // A closing boundary typed alone, with spaces around it and in exponent form.
    withComments.push_back("  1.5E3  ");
    const Case cases[] = {
        {"boundary line deleted", ascending, doubling(11), 1.0f},
        {"descending, no boundary line", descending, doubling(11), 1.0f},
        {"comments, blank lines and a boundary line",
         withComments,
         {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1500},
         1.0f},
    };
    for (const Case& c : cases) {
        core::resetInitialState();
        // Starts from ten intervals with boundaries 1 to 1024; the first two cases expect the
        // missing boundary to come back as 1024.
        putSet(1, core::DATA_CLASSIFIED, doubling(11), counting(10));
        userTypes(c.rows);
        app::INPUT_DATA_DIALOG();
        EXPECT_EQ(DATASET_INFO.N_INTERVALS(1), 10) << c.name;
        EXPECT_EQ(sizesOf(1, 11), c.sizes) << c.name;
        EXPECT_EQ(DATASET_POINTS.POINT_DATA(1), c.firstData) << c.name;
        EXPECT_EQ(DATASET_POINTS.POINT_DATA(10), 10.0f) << c.name;
    }
}

TEST_F(InputData, FrequencySizesGoToThePointSizes) {
    putSet(1, core::DATA_FREQUENCY, {1.0f, 2.0f, 3.0f}, {5.0f, 6.0f, 7.0f});
    userTypes({row(1.5f, 5.0f, 1.0f), row(2.5f, 6.0f, 1.0f), row(3.5f, 7.0f, 2.0f)});
    app::INPUT_DATA_DIALOG();
    EXPECT_EQ(DATASET_POINTS.POINT_SIZE2(1), 1.5f);
    EXPECT_EQ(DATASET_POINTS.POINT_SIZE2(3), 3.5f);
    EXPECT_EQ(DATASET_POINTS.DATA_CORR(3), 2.0f);
    EXPECT_EQ(DATASET_INFO.N_INTERVALS(1), 3);
}

TEST_F(InputData, CumulativeDataKeepTheirLastRowAsTheExtraBoundary) {
    std::vector<Real> fractions;
    for (int i = 0; i <= 20; ++i) fractions.push_back(Real(i) / 20.0f);
    // 21 sizes and 21 fractions make 20 intervals, with element 21 holding the extra boundary and
    // the final fraction.
    putSet(1, core::DATA_CUM_LESS, counting(21), fractions);
    std::vector<std::string> written;
    editor = [&written](const std::string& file) { written = fileLines(file); };
    app::INPUT_DATA_DIALOG();
    EXPECT_EQ(written.size(), 2u + 21u);
    EXPECT_EQ(DATASET_INFO.N_INTERVALS(1), 20);
    EXPECT_EQ(DATASET_INFO.LAST(1), 20);
    EXPECT_EQ(DATASET_POINTS.POINT_SIZE(21), 21.0f);
    EXPECT_EQ(DATASET_POINTS.POINT_DATA(21), 1.0f);

    // Descending rows are turned round with their extra row, and nothing
    // beyond it.
    DATASET_POINTS.POINT_DATA(22) = 99.0f;
    std::vector<std::string> rows;
    // Rows with sizes 4 to 1 and data 1.0 down to 0.25; once turned round, the first data value is
    // 0.25 and the fourth is 1.0.
    for (int i = 4; i >= 1; --i) rows.push_back(row(Real(i), Real(i) / 4.0f, 1.0f));
    userTypes(rows);
    app::INPUT_DATA_DIALOG();
    EXPECT_EQ(DATASET_INFO.N_INTERVALS(1), 3);
    EXPECT_EQ(sizesOf(1, 4), (std::vector<Real>{1, 2, 3, 4}));
    EXPECT_EQ(DATASET_POINTS.POINT_DATA(1), 0.25f);
    EXPECT_EQ(DATASET_POINTS.POINT_DATA(4), 1.0f);
}

TEST_F(InputData, TheFitRangeKeepsItsSizesUnlessTheRowCountChanges) {
    struct Case {
        int rows;
        Real firstSize;  // sizes firstSize, 2 firstSize, 4 firstSize, ...
        Int fitFirst, fitLast;
    };
    // The boundaries 4 and 128 are sizes: the same rows keep the range, and
    // rows of other sizes take the intervals that reach them (3 to 6 and
    // 96 to 192 of 1.5, 3, 6, ...). (With 12 rows of 1, 2, 4, ... the old
    // boundaries are sizes of the new rows too; the range is all of them
    // all the same.)
    for (const Case c : {Case{10, 1.0f, 3, 7}, Case{10, 1.5f, 2, 7}, Case{9, 1.5f, 1, 9}, Case{12, 1.5f, 1, 12},
                         Case{12, 1.0f, 1, 12}}) {
        core::resetInitialState();
        putSet(1, core::DATA_CLASSIFIED, doubling(11), counting(10));
        auto& I = DATASET_INFO;
        I.FIT_FIRST(1) = 3;
        I.FIT_LAST(1) = 7;
        // The fit range is sized from 4, POINT_SIZE(3), to 128, POINT_SIZE(8), the upper boundary
        // of interval 7.
        I.FIT_START(1) = DATASET_POINTS.POINT_SIZE(3);
        I.FIT_END(1) = DATASET_POINTS.POINT_SIZE(8);
        // Converts again after the fit sizes are set, and the check below confirms that conversion
        // leaves the first fitted interval at 3.
        core::CONVERTDATA(1);
        ASSERT_EQ(I.FIT_FIRST(1), 3);
        std::vector<std::string> rows;
        // For 10 rows from 1.5, the boundaries are 1.5, 3, 6, ..., 1536; 4 falls in interval 2 (3
        // to 6) and 128 in interval 7 (96 to 192), giving 2 to 7.
        for (int i = 0; i < c.rows; ++i) rows.push_back(row(c.firstSize * Real(1 << i), 2.0f, 1.0f));
        userTypes(rows);
        app::INPUT_DATA_DIALOG();
        EXPECT_EQ(DATASET_INFO.FIT_FIRST(1), c.fitFirst) << c.rows;
        EXPECT_EQ(DATASET_INFO.FIT_LAST(1), c.fitLast) << c.rows;
    }
}

// Set 3 behind sets of 1500 and 1800 points starts at 3303: 699 elements
// are left before the composite's part of the store at 4002.
TEST_F(InputData, RowsBeyondTheStoreAreCutWithTheDataLimitMessage) {
    struct Case {
        Int type;
        Int intervals;
        Real lastElementSize;  // POINT_SIZE(4001), the set's extra element
    };
    std::vector<std::string> rows;
    // A thousand rows, far more than the 699 elements left before 4002.
    for (int i = 1; i <= 1000; ++i) rows.push_back(row(Real(i), Real(i) / 1000.0f, 1.0f));
    for (const Case c : {Case{core::DATA_CUM_LESS, 698, 699.0f}, Case{core::DATA_CLASSIFIED, 698, 699.0f}}) {
        core::resetInitialState();
        messages.clear();
        putSet(1, core::DATA_CLASSIFIED, counting(1501), counting(1500));
        putSet(2, core::DATA_CLASSIFIED, counting(1801), counting(1800));
        // Each set takes its interval count plus one element, so set 2 starts at 1502 and set 3 at
        // 1 + 1501 + 1801 = 3303.
        putSet(3, c.type, counting(11), counting(c.type == core::DATA_CLASSIFIED ? 10 : 11));
        ASSERT_EQ(DATASET_INFO.FIRST(3), 3303);
        userTypes(rows);
        app::INPUT_DATA_DIALOG();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].first, "Data limit exceeded");
        EXPECT_EQ(messages[0].second, "Data limit of 4000 exceeded. Data will be truncated.");
        EXPECT_EQ(DATASET_INFO.N_INTERVALS(3), c.intervals) << c.type;
        EXPECT_EQ(DATASET_INFO.LAST(3), 4000) << c.type;
        // 698 intervals fill 3303 to 4000, and element 4001 takes the size of row 699, which is
        // 699.
        EXPECT_EQ(DATASET_POINTS.POINT_SIZE(4001), c.lastElementSize) << c.type;
        // Set 2 runs from 1502, so its 1800th value sits at element 3301.
        EXPECT_EQ(DATASET_POINTS.POINT_DATA(3301), 1800.0f);  // set 2 untouched
    }
}

TEST_F(InputData, ASetEnteredAnewGoesBehindTheSetBeforeIt) {
    putSet(1, core::DATA_CLASSIFIED, doubling(6), counting(5));
    auto& I = DATASET_INFO;
    I.PEG_DISPLAY = 0;
    I.CURRENT_SET = 2;
    ASSERT_EQ(I.FIRST(2), 1);  // never placed: as the store starts
    I.DATA_TYPE_IN(2) = core::DATA_FREQUENCY;
    I.DATA_TYPE_DISP(2) = core::DATA_CLASSIFIED;
    // Stale settings on the unplaced set; the checks below expect the display units to follow
    // these input units, the caption to be emptied, and the corrections and include flags to be
    // reset.
    core::UNITS.SIZE_UNITS_IN(2) = 1;
    core::DATASET_TEXT.X_CAPTION(2) = "old caption";
    for (Int i = 7; i <= 11; ++i) {
        DATASET_POINTS.SIZE_CORR(i) = 3.0f;
        DATASET_POINTS.POINT_INCLUDE(i) = core::kFalse;
    }
    std::vector<std::string> written;
    editor = [&written](const std::string& file) {
        written = fileLines(file);
        // Keeps the two heading lines the dialog wrote and adds four frequency rows in their
        // place.
        writeFile(file, {written[0], written[1], row(10, 1, 1), row(20, 2, 1), row(30, 3, 1), row(40, 4, 1)});
    };
    app::INPUT_DATA_DIALOG();

    EXPECT_EQ(written.size(), 2u);  // no points to show yet
    EXPECT_EQ(I.PRESENT(2), 1);
    // Set 1 uses elements 1 to 6, so the new set starts at 7, and its four frequency points end at
    // 10.
    EXPECT_EQ(I.FIRST(2), 7);
    EXPECT_EQ(I.LAST(2), 10);
    EXPECT_EQ(sizesOf(1, 6), doubling(6));
    EXPECT_EQ(DATASET_POINTS.POINT_SIZE2(7), 10.0f);
    EXPECT_EQ(I.DATA_TYPE_DISP(2), core::DATA_FREQUENCY);
    EXPECT_EQ(core::UNITS.SIZE_UNITS_DISP(2), 1);
    EXPECT_TRUE(core::DATASET_TEXT.X_CAPTION(2) == "");
    for (Int i = 7; i <= 11; ++i) {
        EXPECT_EQ(DATASET_POINTS.SIZE_CORR(i), 1.0f) << i;
        EXPECT_TRUE(textio::isTrue(DATASET_POINTS.POINT_INCLUDE(i))) << i;
    }
}

TEST_F(InputData, AGrowingSetTakesNothingOfTheSetItPushesAside) {
    putSet(1, core::DATA_CLASSIFIED, doubling(6), counting(5));
    putSet(2, core::DATA_CLASSIFIED, doubling(6), counting(5));
    // Marks set 2's elements, 7 to 12, so that values left behind after the move can be told
    // apart.
    for (Int i = 7; i <= 12; ++i) DATASET_POINTS.SIZE_CORR(i) = 3.0f;
    DATASET_POINTS.SIZE_CORR(2) = 2.0f;  // the user's own correction stays
    DATASET_INFO.CURRENT_SET = 1;
    std::vector<std::string> rows;
    for (int i = 0; i < 8; ++i) rows.push_back(row(Real(1 << i), 1.0f, 1.0f));
    userTypes(rows);
    // Eight rows give set 1 eight intervals plus a boundary, elements 1 to 9, so set 2 must move
    // from 7 to 10.
    app::INPUT_DATA_DIALOG();
    EXPECT_EQ(DATASET_INFO.FIRST(2), 10);
    EXPECT_EQ(DATASET_POINTS.SIZE_CORR(2), 2.0f);
    // The elements set 1 gains start at the default correction and not at set 2's 3.0.
    for (Int i = 7; i <= 9; ++i) EXPECT_EQ(DATASET_POINTS.SIZE_CORR(i), 1.0f) << i;
    EXPECT_EQ(DATASET_POINTS.SIZE_CORR(10), 3.0f);  // moved with set 2
}

TEST_F(InputData, TablesThatCannotBeReadBackLeaveTheSetAsItWas) {
    struct Case {
        const char* name;
        Int current;
        std::function<void(const std::string&)> edit;
        const char* message;  // start of the text
    };
    const Case cases[] = {
        {"composite shown", 5, nullptr, "The composite data set is built"},
        {"every row deleted", 1,
         [](const std::string& f) {
             writeFile(f, {"a", "b", "", "no numbers here"});
         },
         "No data rows were read back"},
        {"file emptied", 1, [](const std::string& f) { writeFile(f, {}); }, "No data rows were read back"},
        {"file deleted", 1, [](const std::string& f) { std::filesystem::remove(f); }, nullptr},
        {"one interval without its boundary", 1,
         [](const std::string& f) {
             writeFile(f, {"a", "b", row(1, 2, 1), "x y z w"});
         },
         "A classified data set of one interval needs its upper boundary"},
        {"a row whose values are not all numbers", 1,
         [](const std::string& f) {
             writeFile(f, {"a", "b", row(1, 2, 1), "2.0 two 1.0", row(4, 2, 1)});
         },
         "Values must be finite numbers."},
        {"a row of two numbers", 1,
         [](const std::string& f) {
             writeFile(f, {"a", "b", row(1, 2, 1), "2.0, 1.0", row(4, 2, 1)});
         },
         "A row holds three numbers (size, data and correction), or the closing boundary alone."},
    };
    for (const Case& c : cases) {
        core::resetInitialState();
        messages.clear();
        passes.clear();
        editedFiles.clear();
        putSet(1, core::DATA_CLASSIFIED, doubling(6), counting(5));
        DATASET_INFO.CURRENT_SET = c.current;
        const auto points = DATASET_POINTS;
        const auto info = DATASET_INFO;
        editor = c.edit;
        app::INPUT_DATA_DIALOG();
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_EQ(messages[0].first, "Input data");
        if (c.message) {
            EXPECT_EQ(messages[0].second.rfind(c.message, 0), 0u) << messages[0].second;
        }
        // Only the composite case opens no file in the editor.
        EXPECT_EQ(editedFiles.size(), c.current == 5 ? 0u : 1u) << c.name;
        EXPECT_TRUE(passes.empty()) << c.name;
        // A refused table must leave the store and the set info exactly as they were, with no pass
        // recorded.
        EXPECT_EQ(std::memcmp(&points, &DATASET_POINTS, sizeof points), 0) << c.name;
        EXPECT_EQ(std::memcmp(&info, &DATASET_INFO, sizeof info), 0) << c.name;
    }
}

}  // namespace
