#include <gtest/gtest.h>

#include <string>

#include "core/data_sets.h"
#include "data_files_fixture.h"
#include "files/data_file.h"

namespace files::testing {
namespace {

using namespace core;

class DataFileWriterTest : public DataFilesTest {
protected:
    Lines written(const std::string& name = "run1.qbl") {
        EXPECT_TRUE(files::WRITER(path(name), CURRENT_SET_ARG).ok());
        return readLines(path(name));
    }
    // The lines from the first that begins with `start` up to the next
    // empty line.
    static Lines section(const Lines& file, const std::string& start) {
        Lines out;
        bool in = false;
        for (const auto& l : file) {
            if (!in && l.rfind(start, 0) == 0) in = true;
            if (in && l.empty()) break;
            if (in) out.push_back(l);
        }
        return out;
    }
    static std::size_t indexOf(const Lines& file, const std::string& start) {
        for (std::size_t i = 0; i < file.size(); ++i)
            if (file[i].rfind(start, 0) == 0) return i;
        return file.size();
    }
    static std::vector<std::string> fields(const std::string& line) {
        std::vector<std::string> out;
        std::istringstream s(line);
        for (std::string f; s >> f;) out.push_back(f);
        return out;
    }
    static constexpr Int CURRENT_SET_ARG = 1;
};

// One classified set, every line of the file as it must stand.
TEST_F(DataFileWriterTest, ClassifiedSetFileLineByLine) {
    loadSet(1, DATA_CLASSIFIED, {1.0f, 2.0f, 4.0f, 8.0f}, {10.0f, 20.0f, 5.0f});
    DATASET_TEXT.PLOT_TITLE(1) = "  Run 1";  // leading blanks go
    MULTIPLOT_LIST.SET_LABEL(1) = "first";
    DATASET_TEXT.X_CAPTION(1) = "Diameter";
    DATASET_TEXT.TEXT_BOX = "A{\\n}{\\n}B{\\n}";
    auto& F = FIT_RESULTS.FIT_PARAMS;
    F(1, 1, 1) = 123456.0f;
    F(2, 1, 1) = 0.35f;
    F(3, 1, 1) = 1.8f;
    F(4, 1, 1) = 0.0125f;
    F(1, 2, 1) = -2.5f;
    FIT_SETTINGS.FREEZE(2, 1, 1) = 1;
    DATASET_POINTS.POINT_INCLUDE(3) = kFalse;
    const std::string name = path("run1.qbl");
    const Lines expected = {
        "20081 " + name,
        "Number of data sets: 1",
        "",
        "-------------------- DATA SET 1--------------------",
        "Title : Run 1",
        "Label : first",
        "X axis: Diameter",
        "Y axis: ",
        "Lines in text box:   4",
        "A",
        "",
        "B",
        "",
        "DATE: 2024.03.07          TIME:  9:05",
        "",
        "Number of intervals          =   3",
        "Particle density             =1.0",
        "  Density units [gm/cm3]     =1",
        "Weighting conversion techniq =0",
        "Overlay mode (Base)          =1",
        "Rescale mode (overlapping distribution functions)=2",
        "X-Axis (LOG/LIN)             =LOG ",
        "",
        " ----------------------- INPUT DATA SET -----------------------",
        "Moment (Dp)                  =1",
        "  Units (micron)             =2",
        "Weighting (N)                =1",
        "  Units (#/cc)               =1",
        "Data type (Interval)         =1",
        "Data error type: 1/2 absolute/fractional value    1",
        "Show error bars on plot                           1",
        "",
        " ************************* INPUT DATA *************************",
        "   Dp            N       Shape Fact  Correction   Blank   Uncertainty  Include",
        "    1.00000      1.0000   10.0000      1.0000      0.000        0.000         1.000      T",
        "    2.00000      1.0000   20.0000      1.0000      0.000        0.000         1.000      T",
        "    4.00000      1.0000   5.00000      1.0000      0.000        0.000         1.000      F",
        "    8.00000      1.0000",
        "",
        " ---------------------- CONVERTED DATA SET ---------------------",
        "Moment (Dp)                  =1",
        "  Units (micron)             =2",
        "Weighting (N)                =1",
        "  Units (#/cc)               =1",
        "Maximum intervals per decade =   30",
        "Minimum frequency data value =   0.00000    ",
        "Max-min frequency data ratio =   1000.00    ",
        "Interval merging method      =   1",
        "Minimum data merge ratio     = 1",
        "Data type (Interval)         =1",
        "Display data                 = T",
        "Starting interval            =0.0",  // no boundary set: the whole set
        "Ending interval              =0.0",
        "",
        " ************************ CONVERTED DATA ************************",
        "   Dp                   N   ",
        "      1.00000       10.0000    ",
        "      2.00000       20.0000    ",
        "      4.00000       5.00000    ",
        " 8.00000",
        "",
        " ****************** FITTING FUNCTION PARAMETERS *****************",
        "Fit composite data using component params        :  1",
        "Mode 1 distribution function (lognormal)         :   2",
        "Mode 2 distribution function (auto lognormal)    :1002",
        "Mode 3 distribution function (auto lognormal)    :1002",
        "Target Chi-sqaure            =0.02",
        "Show functions superimposed  = F",
        "Show functions added         = T",
        "          < MODE 1 >       < MODE 2 >       < MODE 3 >",
        "             LNDF             LNDF             LNDF        Units",
        " N          :123456.0        -2.5             0.0        #/cc",
        " NMD        :0.35            0.0              0.0        micron",
        " Sigma      :1.8             0.0              0.0",
        " Chi2       :0.0125",
        "Freeze N    :  0                0                0",
        "Freeze NMD  :  1                0                0",
        "Freeze Sigma:  0                0                0",
        " \f",
    };
    expectLines(written(), expected);
}

// Cumulative forms count their N + 1 points; classified data close with a
// size and its correction, cumulative data with the value there too;
// frequency data write their point sizes; X-Y and frequency data have no
// closing row.
TEST_F(DataFileWriterTest, EachDataFormWritesItsRowsAndClosingBoundary) {
    struct Case {
        Int type;
        const char* typeLine;
        const char* countLine;
        std::size_t rows;
        std::size_t closingFields;  // 0: no closing row
    };
    const Case cases[] = {
        {DATA_XY, "Data type (X-Y)              =0", "Number of intervals          =   4", 4, 0},
        {DATA_CLASSIFIED, "Data type (Interval)         =1", "Number of intervals          =   3", 4, 2},
        {DATA_FREQUENCY, "Data type (Frequency)        =2", "Number of intervals          =   4", 4, 0},
        {DATA_NORM_CUM_LESS, "Data type (Cum. Less Than)   =4", "Number of intervals          =   4", 4, 3},
        {DATA_CUM_GREATER, "Data type (Cum. Greater Than)=5", "Number of intervals          =   4", 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        resetInitialState();
        const std::vector<float> data = c.type == DATA_CUM_GREATER ? std::vector<float>{1.0f, 0.8f, 0.3f, 0.1f}
                                                                   : std::vector<float>{0.1f, 0.3f, 0.8f, 1.0f};
        loadSet(1, c.type, {1.0f, 2.0f, 4.0f, 8.0f}, data);
        const Lines file = written();
        EXPECT_EQ(file[indexOf(file, "Number of intervals")], c.countLine);
        EXPECT_EQ(file[indexOf(file, "Data type")], c.typeLine);
        Lines rows = section(file, "   Dp");
        rows.erase(rows.begin());  // the column header
        ASSERT_EQ(rows.size(), c.rows);
        // The first value of each row is the size the form keeps.
        for (std::size_t j = 0; j < rows.size(); ++j) EXPECT_EQ(std::stof(fields(rows[j])[0]), 1 << j);
        const std::size_t full = c.closingFields == 0 ? rows.size() : rows.size() - 1;
        for (std::size_t j = 0; j < full; ++j) EXPECT_EQ(fields(rows[j]).size(), 8u) << rows[j];
        if (c.closingFields > 0) {
            EXPECT_EQ(fields(rows.back()).size(), c.closingFields) << rows.back();
        }
    }
}

// A number too wide for its field widens it and pushes the fields after it
// on, never asterisks; the text-box count likewise.
TEST_F(DataFileWriterTest, WideNumbersWidenTheirFields) {
    loadSet(1, DATA_CLASSIFIED, {1.0f, 2.0f, 4.0f}, {10.0f, 20.0f});
    DATASET_POINTS.SIZE_CORR(1) = 150.0f;
    DATASET_POINTS.POINT_DATA(2) = -1.5e-7f;
    DATASET_POINTS.DATA_CORR(2) = 12345.5f;
    std::string box = "line";
    for (int i = 2; i <= 1000; ++i) box += "{\\n}line";
    DATASET_TEXT.TEXT_BOX = box;
    const Lines file = written();
    const Lines rows = section(file, "   Dp");
    EXPECT_EQ(rows[1], "    1.00000     150.0000  10.0000      1.0000      0.000        0.000         1.000      T");
    EXPECT_EQ(rows[2], "    2.00000      1.0000  -1.500000E-07 12345.5000    0.000        0.000       1.000      T");
    EXPECT_EQ(file[indexOf(file, "Lines in text box")], "Lines in text box: 1000");
    for (const auto& l : rows) EXPECT_EQ(l.find('*'), std::string::npos) << l;
}

// An empty text box: one empty line before the date, which the reader
// takes as a count of 0; one character has its count line, as every text
// box that holds something.
TEST_F(DataFileWriterTest, EmptyTextBoxIsOneLineAndOneCharacterIsCounted) {
    loadSet(1, DATA_CLASSIFIED, {1.0f, 2.0f}, {1.0f});
    DATASET_TEXT.TEXT_BOX = "";
    Lines file = written();
    std::size_t y = indexOf(file, "Y axis: ");
    EXPECT_EQ(file[y + 1], "");
    EXPECT_EQ(file[y + 2].rfind("DATE: ", 0), 0u);
    DATASET_TEXT.TEXT_BOX = "X";
    file = written();
    y = indexOf(file, "Y axis: ");
    EXPECT_EQ(file[y + 1], "Lines in text box:   1");
    EXPECT_EQ(file[y + 2], "X");
    EXPECT_EQ(file[y + 3].rfind("DATE: ", 0), 0u);
}

// A composite marked present that no fit built (it holds no interval) has
// no block: the file ends with the component sets.
TEST_F(DataFileWriterTest, NoBlockForACompositeThatHoldsNothing) {
    loadSet(1, DATA_CLASSIFIED, {1.0f, 2.0f, 4.0f}, {10.0f, 20.0f});
    test_support::placeComposite(2);
    ASSERT_EQ(DATASET_INFO.PRESENT(5), 1);
    ASSERT_EQ(DATASET_INFO.N_CONV(5), 0);
    const Lines file = written();
    EXPECT_EQ(indexOf(file, " ---------------------- COMPOSITE DATA SET"), file.size());
    EXPECT_EQ(indexOf(file, " ************************ COMPOSITE DATA"), file.size());
}

// The composite block: its own marker, no label, text box or input part;
// six modes; the units beside the sixth mode; the amounts it was fitted to,
// converted from the intervals and amounts a pass makes its input.
TEST_F(DataFileWriterTest, CompositeBlockHasSixModes) {
    loadSet(1, DATA_CLASSIFIED, {1.0f, 2.0f, 4.0f}, {10.0f, 20.0f});
    auto& I = DATASET_INFO;
    auto& P = DATASET_POINTS;
    test_support::placeComposite(2);
    I.N_CONV(5) = 2;
    I.DATA_TYPE_DISP(5) = DATA_CLASSIFIED;
    for (int j = 0; j < 3; ++j) P.POINT_SIZE(kCompositeFirst + j) = static_cast<float>(1 << j);
    P.POINT_DATA(kCompositeFirst) = 7.0f;
    P.POINT_DATA(kCompositeFirst + 1) = 9.0f;
    DATASET_TEXT.PLOT_TITLE(5) = "Composite";
    for (int m = 1; m <= 6; ++m) FIT_RESULTS.FIT_PARAMS(1, m, 5) = static_cast<float>(m);
    DATASET_TEXT.MODE_TYPE_WORDS(6, 5) = "RSRM";
    const Lines file = written();
    const std::size_t c = indexOf(file, " ---------------------- COMPOSITE DATA SET");
    ASSERT_LT(c, file.size());
    EXPECT_EQ(file[c + 1], "Title : Composite");
    EXPECT_EQ(file[c + 2], "X axis: ");
    EXPECT_EQ(file[c + 4].rfind("Moment (Dp)", 0), 0u);
    const Lines rows = section(file, " ************************ COMPOSITE DATA");
    const Lines expectedRows = {" ************************ COMPOSITE DATA ************************",
                                "   Dp                   N   ", "      1.00000       7.00000    ",
                                "      2.00000       9.00000    ", " 4.00000"};
    EXPECT_EQ(rows, expectedRows);
    const std::size_t t = indexOf(file, "          < MODE 1 >");
    ASSERT_LT(t, file.size());
    // The last table is the composite's.
    const std::size_t last = file.size() - 10;
    EXPECT_EQ(
        file[last],
        "          < MODE 1 >       < MODE 2 >       < MODE 3 >       < MODE 4 >       < MODE 5 >       < MODE 6 >");
    EXPECT_EQ(file[last + 1],
              "             LNDF             LNDF             LNDF                                               RSRM  "
              "  Units");
    EXPECT_EQ(
        file[last + 2],
        " N          :1.0             2.0              3.0              4.0              5.0              6.0    #/cc");
    EXPECT_EQ(file[last - 1], "Show functions added         = T");
    EXPECT_EQ(file[last - 4], "Mode 6 distribution function (none)              :   0");
    EXPECT_EQ(file.back(), " \f");
}

// The first line names the file with ".qbl" for its own extension (a point
// in a folder or a blank in the name stays); the count is that of the
// blocks written.
TEST_F(DataFileWriterTest, FirstLinesNameTheFileAndCountTheBlocks) {
    loadSet(1, DATA_CLASSIFIED, {1.0f, 2.0f}, {1.0f});
    loadSet(2, DATA_CLASSIFIED, {1.0f, 2.0f}, {1.0f});
    core::cutSet(1, 0);  // set 1 closed, as by a file without a point
    fs::create_directories(dir / "my.data");
    const std::string name = path("my.data/run two");
    ASSERT_TRUE(files::WRITER(name, 1).ok());
    const Lines file = readLines(name);
    EXPECT_EQ(file[0], "20081 " + name + ".qbl");
    EXPECT_EQ(file[1], "Number of data sets: 1");
    EXPECT_EQ(file[3], "-------------------- DATA SET 2--------------------");
}

// Nothing written: a blank name, one beginning NONE, a folder that does not
// exist, a target that cannot be replaced; a good file is never left half
// written, and no temporary file stays behind.
TEST_F(DataFileWriterTest, FailedWritesWriteNothingAndSaySo) {
    loadSet(1, DATA_CLASSIFIED, {1.0f, 2.0f}, {1.0f});
    EXPECT_FALSE(files::WRITER("   ", 1).ok());
    EXPECT_FALSE(files::WRITER("NONE" + path("x.qbl"), 1).ok());
    EXPECT_FALSE(files::WRITER(path("missing/x.qbl"), 1).ok());
    fs::create_directories(dir / "taken.qbl");
    EXPECT_FALSE(files::WRITER(path("taken.qbl"), 1).ok());
    EXPECT_TRUE(fs::is_directory(dir / "taken.qbl"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace files::testing
