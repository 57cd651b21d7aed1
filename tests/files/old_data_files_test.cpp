/*
 * Tests that the data-file reader, dispatching on a file's first line, reads the oldest layouts
 * (1, A, B, C) and the intermediate ones (D, E) into the shared global tables, and refuses damaged
 * files without touching them. The helpers build whole files line by line: printed formats numbers
 * in classic form, keyed places a value from column 31, and oldFile and intermediateFile assemble
 * each generation's blocks in order. Each test resets the global state through the fixture, writes
 * a file and reads it through core::tell, which shows the outcome's messages. The test then checks
 * the tables the reader fills.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "data_files_fixture.h"
#include "files/data_file.h"
#include "files/old_data_files.h"
#include "support/same_state.h"
#include "support/scoped_locale.h"
#include "support/state_snapshot.h"

namespace files::testing {
namespace {

using namespace core;

// The format attribute lets the compiler check each call's arguments against its format string.
std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printed(const char* format, ...) {
    const test_support::ClassicNumbers point;  // the files' numbers in any locale
    char buf[256];
    va_list args;
    va_start(args, format);
    // Output longer than 255 characters is cut, and vsnprintf always ends the buffer with a
    // terminator, so the return below always sees a whole C string.
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return buf;
}

// A keyed line: a 30-character key and the value from column 31.
std::string keyed(const std::string& value) { return std::string(30, '.') + value; }
// %10d right-aligns the number in ten columns, so it fills columns 31 to 40. For example, 3 gives
// nine spaces and then "3".
std::string keyedI(int v) { return keyed(printed("%10d", v)); }
// A parameter line (A6, F11.0) x 3.
std::string paramLine(double a, double b, double c) { return printed("Tot   %11.4fTot   %11.4fTot   %11.4f", a, b, c); }
// A mode line of layout A: A4, 2X, 3(1X, A7, G12.6), 3X, I2.
std::string modeLineA(const char* word, double a, double b, double c, int messages) {
    // %12.6f writes 1.5 as "    1.500000". Each line holds one mode: its word, then the values of
    // parameters 1 to 3 in turn, then a two-digit count.
    return printed("%-4s   Tot    %12.6f Dg     %12.6f Sigma  %12.6f   %2d", word, a, b, c, messages);
}
// The words line of a parameter block: the words in columns 7, 24 and 41.
std::string wordsLine(const char* a, const char* b, const char* c) {
    // With six leading spaces and thirteen between the fields, a word padded to four characters
    // starts at columns 7, 24 and 41.
    return printed("      %-4s             %-4s             %-4s", a, b, c);
}

// An oldest-generation file (READEROLD): layout character, overlay word,
// old weighting code, data form and the rows after the type lines.
Lines oldFile(char layout, const char* overlay, int oldWeighting, int form, int count, const Lines& rows) {
    // clang-format off
    Lines l = {std::string(1, layout) + "1 old data file", "heading", "Old title", "Size", "Amount", "", "", "",
               keyedI(count), keyed("2500"), keyedI(0), keyed(overlay), keyed("LOG")};
    // clang-format on
    if (layout == 'C') l.push_back(keyed("extra"));
    // Two blank lines, then the old weighting code, a 1 and the data form. The reader maps the
    // weighting code and the form to the set's weighting and data type.
    l.insert(l.end(), {"", "", keyedI(oldWeighting), keyedI(1), keyedI(form)});
    // input-fit block
    if (layout == 'A') {
        // In layout A the input-fit block has one line per mode. For example, the second line
        // gives mode 2 the parameters 4.5, 5.5 and 6.5, and the test reads 5.5 back as
        // REPORT_PARAMS(2, 2, 1).
        l.insert(l.end(), {"", "", modeLineA("LNDF", 1.5, 2.5, 3.5, 1), modeLineA("LNDF", 4.5, 5.5, 6.5, 1),
                           modeLineA("NONE", 7.5, 8.5, 9.5, 0), "", ""});
    } else if (layout == 'B' || layout == 'C') {
        // Layouts B and C turn the grid around: a words line names the three modes, and then each
        // of six lines holds one parameter for modes 1 to 3.
        l.insert(l.end(), {"", "", "", wordsLine("LNDF", "NORM", "XXXX")});
        // Parameter p takes p, 10 + p and 20 + p. So p = 5 gives mode 2 the value 15, which the
        // test expects as REPORT_PARAMS(5, 2, 1).
        for (int p = 1; p <= 6; ++p) l.push_back(paramLine(p, 10 + p, 20 + p));
        l.insert(l.end(), {"Shown:     1  mode 2:      0  mode 3:      1", "", "", ""});
    }
    // The data rows come between the input-fit block and the display block, so the reader reaches
    // them only after reading every earlier block.
    l.insert(l.end(), rows.begin(), rows.end());
    // display block
    l.insert(l.end(), {"", ""});
    // Layout A has one more blank line before the display block, which the reader must skip to
    // stay in step.
    if (layout == 'A') l.push_back("");
    l.insert(l.end(), {keyedI(oldWeighting), keyedI(1), keyedI(form), keyedI(1)});
    // Every layout except the plain one carries two more counts here. The test expects the reader
    // to turn them into a fit range over intervals 2 to 3.
    if (layout != '1') l.insert(l.end(), {keyedI(2), keyedI(3)});
    // fit-result block
    if (layout == 'A') {
        // These are the fit results in layout A. The RSRM line's third value, 2.0, becomes
        // FIT_PARAMS(3, 2, 1).
        l.insert(l.end(), {"", "", modeLineA("LNDF", 100, 0.25, 1.75, 1), modeLineA("RSRM", 200, 0.5, 2.0, 0),
                           modeLineA("NONE", 0, 0, 0, 1)});
    } else {
        l.insert(l.end(), {"", "", "", wordsLine("LNDF", "LNDF", "NORM")});
        // Parameter p of modes 1 to 3 is 100p, 0.5p and 1.5 + p. So p = 4 gives mode 3 the value
        // 5.5, checked as FIT_PARAMS(4, 3, 1).
        for (int p = 1; p <= 6; ++p) l.push_back(paramLine(100 * p, 0.5 * p, 1.5 + p));
    }
    return l;
}

// These are three classified intervals with sizes 1, 2 and 4 and the closing boundary 8. The
// second row is comma-separated, and the third row is split over two lines, so the reader must
// take values across line ends.
const Lines kClassifiedRows = {" 1.0 10.0 1.0 1.0 0.0 0.0", " 2.0, 20.0, 1.0, 1.0, 0.0, 0.0", " 4.0 30.0",
                               " 1.0 1.0 0.0 0.0", " 8.0"};

class OldDataFilesTest : public DataFilesTest {};

// Each of the four READEROLD layouts, through the first-line dispatch.
TEST_F(OldDataFilesTest, OldestLayoutsReadTheirBlocks) {
    for (char layout : {'1', 'A', 'B', 'C'}) {
        SCOPED_TRACE(layout);
        resetInitialState();
        resetCodeTables();
        // The overlay word is MERG, the old weighting code is 3, and the data are classified with
        // three intervals.
        writeLines("old.qbl", oldFile(layout, "MERG", 3, DATA_CLASSIFIED, 3, kClassifiedRows));
        core::tell(files::READER(path("old.qbl"), 1));
        EXPECT_TRUE(messages.empty());
        const auto& I = DATASET_INFO;
        const auto& P = DATASET_POINTS;
        EXPECT_EQ(I.PRESENT(1), 1);
        EXPECT_EQ(I.LAST(1), 3);
        EXPECT_EQ(DATASET_TEXT.PLOT_TITLE(1), "Old title");
        EXPECT_EQ(DATASET_TEXT.Y_CAPTION(1), "Amount");
        EXPECT_EQ(I.DENSITY(1), 2.5f);  // "2500" in an F5.3 field
        EXPECT_EQ(UNITS.DENSITY_UNITS_IN(1), 1);
        // The F5.3 density of 2.5 is read in the file's unit 1, which gives 2500 kg/m3.
        EXPECT_EQ(I.DENSITY_KGM3(1), 2500.0f);
        EXPECT_EQ(I.OVERLAY_MODE(1), OVERLAY_MERGED);
        EXPECT_EQ(NAME_TABLES.FUNCTION_KEYWORDS(1), "MERG");
        EXPECT_EQ(I.WEIGHTING_IN(1), WEIGHT_VOLUME);  // old code 3
        EXPECT_EQ(I.WEIGHTING_DISP(1), WEIGHT_VOLUME);
        EXPECT_EQ(UNITS.WEIGHT_UNITS_IN(1), UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(WEIGHT_VOLUME, 1));
        EXPECT_EQ(I.DISPLAY_DATA(1), 1);
        EXPECT_EQ(P.POINT_DATA(2), 20.0f);
        // The closing boundary lands at point 4, right after the three intervals at points 1 to 3.
        EXPECT_EQ(P.POINT_SIZE(4), 8.0f);
        // Mid sizes of the boundaries on the LOG axis.
        EXPECT_FLOAT_EQ(P.POINT_SIZE2(1), std::sqrt(2.0f));
        // sqrt(1 x 2) = sqrt(2) and sqrt(2 x 4) = sqrt(8). These are the geometric means of each
        // interval's boundaries.
        EXPECT_FLOAT_EQ(P.POINT_SIZE2(2), std::sqrt(8.0f));
        // N_CONV counts the intervals taken over, which is the three the file announces.
        EXPECT_EQ(I.N_CONV(1), 3);
        // The fit range as interval numbers (2 to 3 of 3; the plain layout
        // has none): the lower boundary becomes the edge of interval 2, the
        // upper one, at the set's end, stays unset.
        const bool range = layout != '1';
        EXPECT_EQ(I.FIT_FIRST(1), range ? 2 : 1);
        EXPECT_EQ(I.FIT_LAST(1), 3);
        EXPECT_EQ(I.FIT_START(1), range ? P.CONV_SIZE(2) : 0.0f);
        EXPECT_EQ(I.FIT_END(1), 0.0f);
        // The fit results and the blocks only some layouts have.
        if (layout == 'A') {
            // This value comes from the second input mode line (4.5, 5.5, 6.5), whose parameter 2
            // is 5.5.
            EXPECT_EQ(FIT_RESULTS.REPORT_PARAMS(2, 2, 1), 5.5f);
            EXPECT_EQ(FIT_RESULTS.FIT_PARAMS(3, 2, 1), 2.0f);
            EXPECT_EQ(DATASET_TEXT.MODE_TYPE_WORDS(2, 1), "RSRM");
            EXPECT_EQ(FIT_RESULTS.MODE_SHOWN(2, 1), 0);
        } else {
            EXPECT_EQ(FIT_RESULTS.FIT_PARAMS(4, 3, 1), 5.5f);
            EXPECT_EQ(DATASET_TEXT.MODE_TYPE_WORDS(3, 1), "NORM");
        }
        if (layout == 'B' || layout == 'C') {
            // In the B and C input block, parameter 5 of mode 2 is 10 + 5 = 15.
            EXPECT_EQ(FIT_RESULTS.REPORT_PARAMS(5, 2, 1), 15.0f);
            EXPECT_EQ(FIT_RESULTS.MODE_SHOWN(3, 1), 1);
            // The words line LNDF, NORM, XXXX is turned into function codes. Mode 4 is beyond the
            // three modes in the file and is expected to be FUNCTION_NONE.
            EXPECT_EQ(FIT_SETTINGS.FIT_FUNCTION(1, 1), FUNCTION_LOGNORMAL);
            EXPECT_EQ(FIT_SETTINGS.FIT_FUNCTION(2, 1), 1001);
            EXPECT_EQ(FIT_SETTINGS.FIT_FUNCTION(3, 1), 1002);  // an unknown word leaves the code
            EXPECT_EQ(FIT_SETTINGS.FIT_FUNCTION(4, 1), FUNCTION_NONE);
        }
    }
}

// Overlay words by meaning; other words leave the overlay as it was. Old
// weighting codes above 1 move up by one.
TEST_F(OldDataFilesTest, OverlayWordsAndOldWeightings) {
    // Each case pairs an overlay word with the mode it should give, and an old weighting code with
    // the weighting expected for both input and display.
    const struct {
        const char* word;
        Int overlay;
        int oldWeighting;
        Int weighting;
    } cases[] = {{"BASE", OVERLAY_BASE, 0, WEIGHT_USER},
                 {"SUPR", OVERLAY_SUPERIMPOSED, 1, WEIGHT_NUMBER},
                 {"STAK", OVERLAY_STACKED, 2, WEIGHT_SURFACE},
                 {"ADD", OVERLAY_ADDED, 4, WEIGHT_MASS},
                 {"SUB", OVERLAY_SUBTRACTED, 2, WEIGHT_SURFACE},
                 {"AVG", OVERLAY_AVERAGED, 2, WEIGHT_SURFACE},
                 {"NONE", 6, 2, WEIGHT_SURFACE},
                 {"XYZ", 6, 2, WEIGHT_SURFACE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        resetInitialState();
        // The overlay is set to 6 before each read, so the NONE and XYZ cases, which are not
        // overlay words, show the value is left as it was.
        DATASET_INFO.OVERLAY_MODE(1) = 6;
        writeLines("old.qbl", oldFile('1', c.word, c.oldWeighting, DATA_CLASSIFIED, 3, kClassifiedRows));
        core::tell(files::READER(path("old.qbl"), 1));
        EXPECT_EQ(DATASET_INFO.OVERLAY_MODE(1), c.overlay);
        EXPECT_EQ(DATASET_INFO.WEIGHTING_IN(1), c.weighting);
        EXPECT_EQ(DATASET_INFO.WEIGHTING_DISP(1), c.weighting);
    }
    // An old weighting code that has no meaning refuses the file.
    resetInitialState();
    // An old weighting code of 5 is outside the codes the table above maps, and the set must then
    // stay absent.
    writeLines("old.qbl", oldFile('1', "BASE", 5, DATA_CLASSIFIED, 3, kClassifiedRows));
    core::tell(files::READER(path("old.qbl"), 1));
    EXPECT_EQ(DATASET_INFO.PRESENT(1), 0);
}

// Cumulative data count their N + 1 points; a frequency set's rows are its
// mid sizes; a set read into slot 2 goes two places behind set 1.
TEST_F(OldDataFilesTest, DataFormsAndPlacing) {
    // Set 1 takes points 1 to 11: ten intervals and their closing boundary. The set read next into
    // slot 2 must begin at point 12.
    loadSet(1, DATA_CLASSIFIED, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {});
    // Cumulative data have four values for three intervals, and the last row pairs the closing
    // size 8.0 with the cumulative value 1.0.
    writeLines("cum.qbl", oldFile('B', "NONE", 1, DATA_CUM_LESS, 4,
                                  {" 1.0 0.0 1 1 0 0", " 2.0 0.2 1 1 0 0", " 4.0 0.7 1 1 0 0", " 8.0 1.0"}));
    core::tell(files::READER(path("cum.qbl"), 2));
    const auto& I = DATASET_INFO;
    const auto& P = DATASET_POINTS;
    EXPECT_EQ(I.FIRST(2), 12);
    EXPECT_EQ(I.N_INTERVALS(2), 3);
    EXPECT_EQ(I.LAST(2), 14);
    // The closing point, 15 = LAST + 1, keeps both its size and its cumulative value.
    EXPECT_EQ(P.POINT_SIZE(15), 8.0f);
    EXPECT_EQ(P.POINT_DATA(15), 1.0f);
    EXPECT_EQ(I.N_SETS, 2);

    // For frequency data, each of the three rows gives an interval's mid size (1, 10, 100) and not
    // a boundary.
    writeLines("freq.qbl",
               oldFile('B', "NONE", 1, DATA_FREQUENCY, 3, {" 1 5 1 1 0 0", " 10 6 1 1 0 0", " 100 7 1 1 0 0"}));
    core::tell(files::READER(path("freq.qbl"), 3));
    // Set 3 starts two places after set 2's last interval, at 14 + 2 = 16, like set 2 after set 1.
    EXPECT_EQ(I.FIRST(3), 16);
    // The second row's mid size, 10, goes to POINT_SIZE2 at point 17.
    EXPECT_EQ(P.POINT_SIZE2(17), 10.0f);
    EXPECT_EQ(P.POINT_DATA(18), 7.0f);
}

// The sizes the oldest files leave out, on either axis.
TEST_F(OldDataFilesTest, DerivedBoundariesAndMidSizes) {
    auto& I = DATASET_INFO;
    auto& P = DATASET_POINTS;
    // Each case gives a data form, an axis and the sizes the file gives, and then the sizes the
    // reader must derive. For classified data these are mid sizes: on LOG, sqrt(1 x 2) = 1.4142;
    // on LIN, (1 + 2) / 2 = 1.5.
    const struct {
        Int form;
        const char* axis;
        std::vector<float> given;
        std::vector<float> derived;
    } cases[] = {
        {DATA_FREQUENCY, "LIN", {1, 2, 3}, {0.6667f, 1.3333f, 2.6667f, 3.3333f}},
        {DATA_FREQUENCY, "LOG", {1, 10, 100}, {0.4642f, 2.154f, 46.42f, 215.4f}},
        {DATA_CLASSIFIED, "LOG", {1, 2, 4}, {1.4142f, 2.8284f}},
        {DATA_CLASSIFIED, "LIN", {1, 2, 4}, {1.5f, 3.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.axis) + std::to_string(c.form));
        I.DATA_TYPE_IN(1) = c.form;
        DATASET_TEXT.X_AXIS_MODE(1) = c.axis;
        const bool frequency = c.form == DATA_FREQUENCY;
        // Frequency sets have one given mid size per interval. Classified sets list the closing
        // boundary as well, so they have one interval fewer than values.
        test_support::placeComponentSet(1, static_cast<Int>(frequency ? c.given.size() : c.given.size() - 1));
        for (std::size_t j = 0; j < c.given.size(); ++j)
            (frequency ? P.POINT_SIZE2 : P.POINT_SIZE)(static_cast<Int>(j) + 1) = c.given[j];
        files::deriveOldFileSizes(1);
        for (std::size_t j = 0; j < c.derived.size(); ++j) {
            const float got = (frequency ? P.POINT_SIZE : P.POINT_SIZE2)(static_cast<Int>(j) + 1);
            // The tolerance is 3e-4 of each expected value, since the expected values are rounded
            // to four significant digits.
            EXPECT_NEAR(got, c.derived[j], 3e-4f * c.derived[j]) << j;  // the values given to 4 digits
        }
    }
}

// A first class boundary of 0 (a class that starts at zero) continues the
// step of the next two boundaries, and a note says so; a set of one
// interval has no step to take and is refused.
TEST_F(OldDataFilesTest, AFirstBoundaryOfZeroIsReplacedAndSaid) {
    // On the file's LOG axis, the boundaries 2.0 and 4.0 step by a factor of 2. So the zero
    // becomes 2.0 / 2 = 1.0, and the first mid size is sqrt(1 x 2).
    writeLines("zero.qbl",
               oldFile('1', "BASE", 1, DATA_CLASSIFIED, 3,
                       {" 0.0 10.0 1.0 1.0 0.0 0.0", " 2.0 20.0 1.0 1.0 0.0 0.0", " 4.0 30.0 1 1 0 0", " 8.0"}));
    EXPECT_TRUE(core::tell(files::READER(path("zero.qbl"), 1)));
    EXPECT_EQ(messages,
              (std::vector<Message>{{"First boundary replaced",
                                     "The first class boundary, 0.0, is taken as 1.0, one step below the next "
                                     "two boundaries.\nFile: " +
                                         path("zero.qbl") + ", line 19"}}));
    EXPECT_EQ(DATASET_POINTS.POINT_SIZE(1), 1.0f);
    EXPECT_FLOAT_EQ(DATASET_POINTS.POINT_SIZE2(1), std::sqrt(2.0f));
    EXPECT_EQ(DATASET_INFO.N_INTERVALS(1), 3);

    messages.clear();
    resetInitialState();
    // With a single interval, the only boundary after the zero is the closing 2.0. There are no
    // two boundaries to give a step, so the read fails and set 1 stays absent.
    writeLines("one.qbl", oldFile('1', "BASE", 1, DATA_CLASSIFIED, 1, {" 0.0 10.0 1.0 1.0 0.0 0.0", " 2.0"}));
    EXPECT_FALSE(core::tell(files::READER(path("one.qbl"), 1)));
    EXPECT_EQ(messages, (std::vector<Message>{{"read error",
                                               "read error: a first class boundary of 0.0 that the next boundaries "
                                               "give no step to replace.\nFile: " +
                                                   path("one.qbl") + ", line 19"}}));
    EXPECT_EQ(DATASET_INFO.PRESENT(1), 0);
}

// The intermediate generation, layouts D and E.
Lines intermediateFile(char layout, const Lines& textBox) {
    // The title, the X axis and the Y axis follow their labels, and the reader must strip each
    // label.
    Lines l = {std::string(1, layout) + "1", "heading", "Title : Later run", "X axis: Size", "Y axis: Amount"};
    if (layout == 'E') {
        // Only layout E has a text box. Its line count sits in ten columns right after the label,
        // and the lines themselves follow.
        l.push_back("Lines in text box:" + printed("%10d", static_cast<int>(textBox.size())));
        l.insert(l.end(), textBox.begin(), textBox.end());
    }
    // This block holds four points, a density of 2650 already in kg/m3, the STAK overlay and the
    // LIN axis, then the size, weighting and unit codes and the cumulative-greater form.
    l.insert(l.end(), {"", "", keyedI(4), keyed("    2650.00000"), keyedI(2), keyedI(1), keyed("STAK"), keyed("LIN"),
                       "", "", keyedI(5), keyedI(3), keyedI(4), keyedI(5), keyedI(DATA_CUM_GREATER), "", "", ""});
    // Each row has seven fields, and the last is a T or F include flag. The second row's F becomes
    // POINT_INCLUDE(2) = kFalse.
    l.insert(l.end(),
             {" 1.0 1.0 1.0 1.0 0.0 0.1 T", " 2.0 0.6 1.0 1.0 0.0 0.1 F", " 4.0 0.2 1.0 1.0 0.0 0.1 T", " 8.0 0.0"});
    l.insert(l.end(), {"", "", keyedI(1), keyedI(2), keyedI(5), keyedI(6)});
    // Only layout E has this keyed count. The test expects it as MIN_MERGE_RATIO, while layout D
    // leaves that value at 1.
    if (layout == 'E') l.insert(l.end(), {"", keyedI(3)});
    l.insert(l.end(), {keyedI(DATA_CUM_GREATER), keyed("T")});
    if (layout == 'E') l.insert(l.end(), {keyed("    1.50000"), keyed("    6.00000")});
    l.insert(l.end(), {keyedI(1), keyedI(3)});
    l.insert(l.end(), {"", "", ""});
    for (int i = 0; i < 3; ++i) l.push_back(" converted row");
    l.insert(l.end(), {"", ""});
    l.insert(
        l.end(),
        {keyedI(0), keyedI(2), keyed("    0.04000"), keyed("T"), keyed("F"), "",
         "Mode words:  LNDF             RSRM             NONE", "Total      : 12.5          7.25            0.0",
         "Second     : 0.5           x               0.0", "Third      : 1.8           2.0             0.0", "",
         "Freeze Tot  :  1                0                0", "Freeze Dg   :  0                1                0",
         "Freeze Sig  :  0                0                0"});
    return l;
}

TEST_F(OldDataFilesTest, IntermediateLayouts) {
    for (char layout : {'D', 'E'}) {
        SCOPED_TRACE(layout);
        resetInitialState();
        // Only layout E has a text box, so layout D must leave this value as it is.
        DATASET_TEXT.TEXT_BOX = "kept";
        writeLines("mid.qbl", intermediateFile(layout, {"a", "", "b   "}));
        core::tell(files::READER(path("mid.qbl"), 1));
        EXPECT_TRUE(messages.empty());
        const auto& I = DATASET_INFO;
        const auto& P = DATASET_POINTS;
        EXPECT_EQ(I.PRESENT(1), 1);
        EXPECT_EQ(DATASET_TEXT.PLOT_TITLE(1), "Later run");
        // Layout E joins text-box lines with {\n} markers and drops trailing blanks. So "b   "
        // becomes "b", and the empty line is kept as a single space.
        EXPECT_EQ(DATASET_TEXT.TEXT_BOX, layout == 'E' ? "a{\\n} {\\n}b" : "kept");
        EXPECT_EQ(APP_STATE.TEXT_BOX_DEFAULTS_LOADED, layout == 'E' ? kTrue : kFalse);
        EXPECT_EQ(I.N_INTERVALS(1), 3);
        EXPECT_EQ(I.DENSITY_KGM3(1), 2650.0f);  // kg/m3 as the file says
        EXPECT_EQ(I.OVERLAY_MODE(1), OVERLAY_STACKED);
        EXPECT_EQ(I.SIZE_TYPE_IN(1), SIZE_AERO);
        EXPECT_EQ(UNITS.SIZE_UNITS_IN(1), 3);
        EXPECT_EQ(I.WEIGHTING_IN(1), WEIGHT_VOLUME);
        EXPECT_EQ(UNITS.WEIGHT_UNITS_IN(1), 5);
        // Cumulative-greater sizes are boundaries, as the conversion takes them.
        EXPECT_EQ(P.POINT_SIZE(2), 2.0f);
        EXPECT_EQ(P.POINT_INCLUDE(2), kFalse);
        EXPECT_EQ(P.POINT_ERROR(3), 0.1f);
        EXPECT_EQ(P.POINT_SIZE(4), 8.0f);
        EXPECT_EQ(I.WEIGHTING_DISP(1), WEIGHT_MASS);
        EXPECT_EQ(UNITS.WEIGHT_UNITS_DISP(1), 6);
        EXPECT_EQ(UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(WEIGHT_MASS, 1), 6);
        EXPECT_EQ(CONDITIONING.MIN_MERGE_RATIO(1), layout == 'E' ? 3 : 1);
        EXPECT_EQ(FIT_SETTINGS.MAX_MODES(1), 2);
        EXPECT_EQ(CONDITIONING.TARGET_CRITERION(1), 0.04f);
        EXPECT_EQ(PLOT_SETTINGS.SHOW_FLAGS(2), kTrue);
        EXPECT_EQ(PLOT_SETTINGS.SHOW_FLAGS(3), kFalse);
        EXPECT_EQ(DATASET_TEXT.MODE_TYPE_WORDS(2, 1), "RSRM");
        EXPECT_EQ(FIT_RESULTS.FIT_PARAMS(1, 2, 1), 7.25f);
        EXPECT_EQ(FIT_RESULTS.FIT_PARAMS(2, 2, 1), 0.0f);  // "x" is no number and leaves the value
        // The Total row's first column, 12.5, is expected both as mode 1's fit result and as its
        // starting parameter.
        EXPECT_EQ(FIT_SETTINGS.PARAM(1, 1, 1), 12.5f);
        EXPECT_EQ(FIT_SETTINGS.FREEZE(2, 2, 1), 1);
    }
    // Layout E with no text-box lines: the text box blank, the flag as it was.
    resetInitialState();
    DATASET_TEXT.TEXT_BOX = "old";
    writeLines("mid.qbl", intermediateFile('E', {}));
    core::tell(files::READER(path("mid.qbl"), 1));
    // An E file with a count of zero still replaces the text box, with an empty one, but does not
    // raise the defaults-loaded flag.
    EXPECT_EQ(DATASET_TEXT.TEXT_BOX, "");
    EXPECT_EQ(APP_STATE.TEXT_BOX_DEFAULTS_LOADED, kFalse);
    EXPECT_EQ(DATASET_INFO.PRESENT(1), 1);
}

// The readers of the two oldest generations, called by themselves, read a
// file of their generation as the dispatch by the first line does.
TEST_F(OldDataFilesTest, EachOldGenerationsReaderReadsAsTheDispatch) {
    // One file of each generation is written. Each is read once through the dispatch and once
    // through its own reader.
    writeLines("old.qbl", oldFile('B', "MERG", 3, DATA_CLASSIFIED, 3, kClassifiedRows));
    writeLines("mid.qbl", intermediateFile('E', {"a", "b"}));
    const struct {
        const char* file;
        core::Outcome (*read)(std::string_view, Int);
    } generations[] = {{"old.qbl", files::READEROLD}, {"mid.qbl", files::READER_E}};
    for (const auto& g : generations) {
        SCOPED_TRACE(g.file);
        startFresh();
        const core::Outcome dispatch = files::READER(path(g.file), 1);
        ASSERT_TRUE(dispatch.ok());
        ASSERT_EQ(DATASET_INFO.PRESENT(1), 1);
        // The snapshot copies all the global state the dispatch left, so it can be compared after
        // a fresh start and a direct read.
        const auto dispatched = std::make_unique<test_support::StateSnapshot>();
        startFresh();
        const core::Outcome own = g.read(path(g.file), 1);
        EXPECT_TRUE(own.ok());
        EXPECT_EQ(own.messages(), dispatch.messages());
        // The direct reader must leave exactly the same state and messages as the dispatch.
        test_support::expectSameState(*dispatched, test_support::StateSnapshot());
    }
}

// The parameters of modes 2 and 3 are read to columns 40 and 57, as the
// newer readers read them: an 11-character value written from column 30 or
// 47 keeps its last character.
TEST_F(OldDataFilesTest, IntermediateParametersReadToTheirFieldsLastColumn) {
    Lines l = intermediateFile('E', {});
    for (auto& line : l)
        if (line.rfind("Second     :", 0) == 0) line = "Second     : 0.5             -1.2345E-05      -6.7891E+12";
    writeLines("wide.qbl", l);
    EXPECT_TRUE(core::tell(files::READER(path("wide.qbl"), 1)));
    EXPECT_EQ(FIT_RESULTS.FIT_PARAMS(2, 1, 1), 0.5f);
    EXPECT_EQ(FIT_RESULTS.FIT_PARAMS(2, 2, 1), -1.2345e-5f);
    EXPECT_EQ(FIT_RESULTS.FIT_PARAMS(2, 3, 1), -6.7891e12f);
}

// A file of either generation that ends inside the rows or after them, or
// holds a value that does not read, a size of 0 past the first boundary or
// sizes out of order, is refused with one message naming it and the line;
// the set read before stays as it was.
TEST_F(OldDataFilesTest, AFileThatIsNotWholeIsRefusedAndChangesNothing) {
    const Lines oldest = oldFile('B', "BASE", 1, DATA_CLASSIFIED, 3, kClassifiedRows);
    const Lines intermediate = intermediateFile('E', {"a"});
    // This returns the index of the first line equal to the given row and reports a test failure
    // if there is none.
    auto firstRowOf = [](const Lines& l, std::string_view row) {
        for (std::size_t i = 0; i < l.size(); ++i)
            if (l[i] == row) return i;
        ADD_FAILURE() << "no row " << row;
        return std::size_t{0};
    };
    const std::size_t oldRow = firstRowOf(oldest, kClassifiedRows[0]);
    const std::size_t midRow = firstRowOf(intermediate, " 1.0 1.0 1.0 1.0 0.0 0.1 T");
    auto changed = [](Lines l, std::size_t i, const std::string& line) {
        l[i] = line;
        return l;
    };
    // cut keeps the first n lines, so the file ends just after line n.
    auto cut = [](const Lines& l, std::size_t n) { return Lines(l.begin(), l.begin() + static_cast<long>(n)); };
    // Message line numbers count from 1, so index i is line i + 1.
    auto at = [](std::size_t index) { return ", line " + std::to_string(index + 1); };
    auto endsAt = [](std::size_t lines) { return ", which ends at line " + std::to_string(lines); };
    const std::string readError = "read error";
    // Each case changes or shortens a good file and gives the message and the line it must name.
    // For example, sizes turning back are found at the row after the change, oldRow + 2.
    const struct {
        const char* what;
        Lines lines;
        std::string says, where;
    } cases[] = {
        {"oldest: ends inside the rows", cut(oldest, oldRow + 2),
         readError + ": the file ends before the 3 intervals it announces.", endsAt(oldRow + 2)},
        {"oldest: ends after the rows", cut(oldest, oldest.size() - 3),
         readError + ": the file ends inside a data set.", endsAt(oldest.size() - 3)},
        {"oldest: a size NaN", changed(oldest, oldRow + 1, " NaN 20.0 1.0 1.0 0.0 0.0"),
         readError + ": \"NaN\" is not a finite number.", at(oldRow + 1)},
        {"oldest: data beyond a 32-bit real", changed(oldest, oldRow + 1, " 2.0 1e39 1.0 1.0 0.0 0.0"),
         readError + ": \"1e39\" is not a finite number.", at(oldRow + 1)},
        {"oldest: a size of 0 past the first", changed(oldest, oldRow + 1, " 0.0 20.0 1.0 1.0 0.0 0.0"),
         readError + ": a size of 0 or below (0.0).", at(oldRow + 1)},
        {"oldest: sizes turning back", changed(oldest, oldRow + 1, " 0.5 20.0 1.0 1.0 0.0 0.0"),
         readError + ": sizes not descending (4.0 after 0.5).", at(oldRow + 2)},
        {"intermediate: ends inside the rows", cut(intermediate, midRow + 1),
         readError + ": the file ends before the 3 intervals it announces.", endsAt(midRow + 1)},
        {"intermediate: ends in the fit settings", cut(intermediate, intermediate.size() - 9),
         readError + ": the file ends inside a data set.", endsAt(intermediate.size() - 9)},
        {"intermediate: an error as text", changed(intermediate, midRow + 1, " 2.0 0.6 1.0 1.0 0.0 tenth F"),
         readError + ": \"tenth\" is not a number.", at(midRow + 1)},
        {"intermediate: a size of -1", changed(intermediate, midRow + 1, " -1.0 0.6 1.0 1.0 0.0 0.1 F"),
         readError + ": a size of 0 or below (-1.0).", at(midRow + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetInitialState();
        resetCodeTables();
        messages.clear();
        // Set 1 is loaded first, so each failed read can be checked to leave it exactly as it was.
        loadSet(1, DATA_CLASSIFIED, {1.0f, 3.0f, 9.0f}, {2.0f, 4.0f});
        DATASET_TEXT.PLOT_TITLE(1) = "kept";
        // The large tables are copied to the heap before the read and compared with it byte for
        // byte afterwards.
        const auto points = std::make_unique<DATASET_POINTS_t>(DATASET_POINTS);
        const auto texts = std::make_unique<DATASET_TEXT_t>(DATASET_TEXT);
        const DATASET_INFO_t info = DATASET_INFO;
        const FIT_RESULTS_t results = FIT_RESULTS;
        const FIT_SETTINGS_t fit = FIT_SETTINGS;
        const auto keywords = NAME_TABLES.FUNCTION_KEYWORDS;
        writeLines("bad.qbl", c.lines);
        EXPECT_FALSE(core::tell(files::READER(path("bad.qbl"), 1)));
        // Each failure must give exactly one message, with the file name and the line or end line
        // appended.
        EXPECT_EQ(messages, (std::vector<Message>{{"read error", c.says + "\nFile: " + path("bad.qbl") + c.where}}));
        EXPECT_EQ(std::memcmp(points.get(), &DATASET_POINTS, sizeof *points), 0);
        EXPECT_EQ(std::memcmp(texts.get(), &DATASET_TEXT, sizeof *texts), 0);
        EXPECT_EQ(std::memcmp(&info, &DATASET_INFO, sizeof info), 0);
        EXPECT_EQ(std::memcmp(&results, &FIT_RESULTS, sizeof results), 0);
        EXPECT_EQ(std::memcmp(&fit, &FIT_SETTINGS, sizeof fit), 0);
        EXPECT_TRUE(keywords == NAME_TABLES.FUNCTION_KEYWORDS);
    }
}

}  // namespace
}  // namespace files::testing
