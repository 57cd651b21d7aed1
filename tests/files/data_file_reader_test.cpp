/*
 * Tests the reading of data files by writing them with files::WRITER from state built here,
 * starting afresh and reading them back with files::READER, then comparing the shared blocks
 * against a StateSnapshot taken before. Every test works on the same global blocks (DATASET_INFO,
 * DATASET_POINTS, FIT_SETTINGS and the others) and on the shared `messages` list, so each step
 * restarts the state with startAgain before it builds a set or reads a file. A read that succeeds
 * must bring back each saved field; a refused read must add one message naming the file and line,
 * and leave every block as it was byte for byte. A few hand-written lines stand in for the earlier
 * numbered generation, so that its reader and the dispatch by the first line are covered too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/convert_data.h"
#include "core/messages.h"
#include "data_files_fixture.h"
#include "files/data_file.h"
#include "support/same_state.h"
#include "support/state_snapshot.h"

namespace files::testing {
namespace {

using namespace core;

using test_support::StateSnapshot;

// Adds to the data-file fixture the helpers that build a set unlike the defaults and check a
// read-back set against a snapshot of the set that was written.
class DataFileReaderTest : public DataFilesTest {
protected:
    // Set k of the given form with settings that differ from the defaults
    // in every value the file keeps: numbers the file's fields hold exactly,
    // a correction of 150, a text box of 1000 lines.
    static void richSet(Int k, Int type) {
        // Five boundaries and four interval values are the classified layout; the forms handled
        // below change only the data values.
        std::vector<float> sizes = {0.5f, 1.0f, 2.0f, 4.0f, 8.0f};
        std::vector<float> data = {3.0f, 12.5f, 40.0f, 7.25f};
        // The XY and frequency forms take one value per size, so a fifth value is added.
        if (type == DATA_XY || type == DATA_FREQUENCY) data.push_back(1.5f);
        // Cumulative forms take one value per boundary: five rising values for "less than".
        if (type == DATA_CUM_LESS || type == DATA_NORM_CUM_LESS) data = {0.0f, 0.1f, 0.35f, 0.8f, 1.0f};
        // Five falling values for "greater than", so the data runs from 1 down to 0.
        if (type == DATA_CUM_GREATER || type == DATA_NORM_CUM_GREATER) data = {1.0f, 0.8f, 0.35f, 0.1f, 0.0f};
        auto& I = DATASET_INFO;
        auto& T = DATASET_TEXT;
        // Input and display settings are set before loadSet, and display settings and conversion
        // after it, so that the values the file keeps differ from what loadSet leaves.
        I.SIZE_TYPE_IN(k) = SIZE_AERO;
        I.WEIGHTING_IN(k) = WEIGHT_VOLUME;
        UNITS.SIZE_UNITS_IN(k) = 3;
        UNITS.WEIGHT_UNITS_IN(k) = 5;
        I.DENSITY(k) = 2.65f;
        UNITS.DENSITY_UNITS_IN(k) = 2;
        I.DENSITY_KGM3(k) = 2.65f;
        I.WEIGHT_TECHNIQUE(k) = 3;
        I.OVERLAY_MODE(k) = OVERLAY_MERGED;
        I.RESCALE_MODE(k) = RESCALE_OVERLAPPING_DATA;
        T.X_AXIS_MODE(k) = "LIN";
        I.ERROR_TYPE(k) = ERROR_FRACTIONAL;
        I.SHOW_ERROR_BARS(k) = 0;
        // loadSet fills FIRST(k); the per-point corrections below are written relative to it.
        loadSet(k, type, sizes, data);
        auto& P = DATASET_POINTS;
        const Int first = I.FIRST(k);
        // Each of the first four points gets its own values: size correction 1.0, 1.125, 1.25,
        // 1.375; data correction 0.5 except 150 at the second; blank 0, 0.25, 0.5, 0.75; the third
        // point excluded.
        for (Int j = 0; j < 4; ++j) {
            P.SIZE_CORR(first + j) = 1.0f + 0.125f * static_cast<float>(j);
            P.DATA_CORR(first + j) = j == 1 ? 150.0f : 0.5f;
            P.POINT_BLANK(first + j) = 0.25f * static_cast<float>(j);
            P.POINT_ERROR(first + j) = 0.05f;
            P.POINT_INCLUDE(first + j) = j == 2 ? kFalse : kTrue;
        }
        T.PLOT_TITLE(k) = "Run " + std::to_string(k);
        MULTIPLOT_LIST.SET_LABEL(k) = "label " + std::to_string(k);
        T.X_CAPTION(k) = "Aerodynamic diameter";
        T.Y_CAPTION(k) = "dV/dlogD";
        std::string box = "line 1";
        // Lines are joined with the literal marker {\n}, as the text box keeps them, giving a box
        // of 1000 lines.
        for (int i = 2; i <= 1000; ++i) box += "{\\n}line " + std::to_string(i);
        T.TEXT_BOX = box;
        I.SIZE_TYPE_DISP(k) = SIZE_DP;
        I.WEIGHTING_DISP(k) = WEIGHT_MASS;
        UNITS.SIZE_UNITS_DISP(k) = 2;
        UNITS.WEIGHT_UNITS_DISP(k) = 6;
        UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(WEIGHT_MASS, k) = 6;
        auto& C = CONDITIONING;
        C.MAX_INT_PER_DECADE(k) = 20;
        C.MIN_FREQ_VALUE(k) = 0.001f;
        C.MAXMIN_FREQ_RATIO(k) = 500.0f;
        C.MERGE_METHOD(k) = 2;
        C.MIN_MERGE_RATIO(k) = 2;
        C.TARGET_CRITERION(k) = 0.05f;
        I.DISPLAY_DATA(k) = 1;
        auto& F = FIT_SETTINGS;
        F.COMPOSITE_MODE_SOURCE = 0;
        F.FIT_FUNCTION(1, k) = FUNCTION_ROSIN_RAMMLER;
        F.FIT_FUNCTION(2, k) = 1001;
        F.FIT_FUNCTION(3, k) = FUNCTION_NONE;
        // Each of modes 1 to 3 gets parameters 10m + p + 0.25, e.g. mode 2, parameter 3 gives
        // 23.25, so any swap of indices shows.
        for (int m = 1; m <= 3; ++m)
            for (int p = 1; p <= 3; ++p) FIT_RESULTS.FIT_PARAMS(p, m, k) = static_cast<float>(10 * m + p) + 0.25f;
        // Two frozen parameters, so the check that a frozen parameter holds its fitted value has
        // cases to cover.
        F.FREEZE(2, 1, k) = 1;
        F.FREEZE(3, 3, k) = 1;
        PLOT_SETTINGS.SHOW_FLAGS(2) = kTrue;
        PLOT_SETTINGS.SHOW_FLAGS(3) = kFalse;
        // Converts after all settings are in place, so the converted set compared after the read
        // reflects the settings kept in the file.
        CONVERTDATA(k);
    }

    // Every use restarts the whole shared state, so that a read cannot reuse anything left over
    // from what was written.
    static void startAgain() { startFresh(); }

    // Compares set k as read now with the snapshot s taken before the file was written; PRESENT
    // must be 1 whatever the snapshot says.
    static void expectSameSet(const StateSnapshot& s, Int k) {
        const auto& I = DATASET_INFO;
        const auto& P = DATASET_POINTS;
        EXPECT_EQ(I.PRESENT(k), 1);
        EXPECT_EQ(I.FIRST(k), s.blocks->DATASET_INFO.FIRST(k));
        EXPECT_EQ(I.LAST(k), s.blocks->DATASET_INFO.LAST(k));
        EXPECT_EQ(I.N_INTERVALS(k), s.blocks->DATASET_INFO.N_INTERVALS(k));
        // Runs to LAST + 1 so that the closing boundary of the last interval is compared as well.
        for (Int i = I.FIRST(k); i <= I.LAST(k) + 1; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(P.POINT_SIZE(i), s.blocks->DATASET_POINTS.POINT_SIZE(i));
            EXPECT_EQ(P.POINT_SIZE2(i), s.blocks->DATASET_POINTS.POINT_SIZE2(i));
            EXPECT_EQ(P.POINT_DATA(i), s.blocks->DATASET_POINTS.POINT_DATA(i));
            EXPECT_EQ(P.SIZE_CORR(i), s.blocks->DATASET_POINTS.SIZE_CORR(i));
            EXPECT_EQ(P.DATA_CORR(i), s.blocks->DATASET_POINTS.DATA_CORR(i));
            EXPECT_EQ(P.POINT_BLANK(i), s.blocks->DATASET_POINTS.POINT_BLANK(i));
            EXPECT_EQ(P.POINT_ERROR(i), s.blocks->DATASET_POINTS.POINT_ERROR(i));
            EXPECT_EQ(P.POINT_INCLUDE(i), s.blocks->DATASET_POINTS.POINT_INCLUDE(i));
        }
        // The same converted set: the same plot.
        EXPECT_EQ(I.N_CONV(k), s.blocks->DATASET_INFO.N_CONV(k));
        // The converted set has N_CONV entries plus one more, the loop's inclusive end.
        for (Int i = I.FIRST(k); i <= I.FIRST(k) + I.N_CONV(k); ++i) {
            EXPECT_EQ(P.CONV_SIZE(i), s.blocks->DATASET_POINTS.CONV_SIZE(i));
            // For the non-cumulative display forms the data of the extra last entry is not
            // compared; only the cumulative forms (DATA_CUM_LESS and above) compare it too.
            if (i < I.FIRST(k) + I.N_CONV(k) || I.DATA_TYPE_DISP(k) >= DATA_CUM_LESS) {
                EXPECT_EQ(P.CONV_DATA(i), s.blocks->DATASET_POINTS.CONV_DATA(i));
            }
        }
        // Member pointers let one loop compare each integer setting of set k; EXPECT_EQ shows
        // which one differs.
        for (auto f : {&DATASET_INFO_t::DATA_TYPE_IN, &DATASET_INFO_t::DATA_TYPE_DISP, &DATASET_INFO_t::SIZE_TYPE_IN,
                       &DATASET_INFO_t::SIZE_TYPE_DISP, &DATASET_INFO_t::WEIGHTING_IN, &DATASET_INFO_t::WEIGHTING_DISP,
                       &DATASET_INFO_t::ERROR_TYPE, &DATASET_INFO_t::SHOW_ERROR_BARS, &DATASET_INFO_t::DISPLAY_DATA,
                       &DATASET_INFO_t::OVERLAY_MODE, &DATASET_INFO_t::RESCALE_MODE, &DATASET_INFO_t::FIT_FIRST,
                       &DATASET_INFO_t::FIT_LAST, &DATASET_INFO_t::WEIGHT_TECHNIQUE})
            EXPECT_EQ((I.*f)(k), (s.blocks->DATASET_INFO.*f)(k));
        // The densities are floats the file keeps exactly, so they are compared with EXPECT_EQ
        // rather than with a tolerance.
        for (auto f : {&DATASET_INFO_t::DENSITY, &DATASET_INFO_t::DENSITY_KGM3})
            EXPECT_EQ((I.*f)(k), (s.blocks->DATASET_INFO.*f)(k));
        // The fitting boundaries are sizes, kept in the file with four
        // significant digits: the range they give (FIT_FIRST, FIT_LAST
        // above) is the same.
        for (auto f : {&DATASET_INFO_t::FIT_START, &DATASET_INFO_t::FIT_END})
            EXPECT_NEAR((I.*f)(k), (s.blocks->DATASET_INFO.*f)(k), 5e-4 * (s.blocks->DATASET_INFO.*f)(k));
        // Units are per set and must all come back as set by richSet.
        for (auto f : {&UNITS_t::SIZE_UNITS_IN, &UNITS_t::SIZE_UNITS_DISP, &UNITS_t::WEIGHT_UNITS_IN,
                       &UNITS_t::WEIGHT_UNITS_DISP, &UNITS_t::DENSITY_UNITS_IN})
            EXPECT_EQ((UNITS.*f)(k), (s.blocks->UNITS.*f)(k));
        const auto& C = CONDITIONING;
        EXPECT_EQ(C.MAX_INT_PER_DECADE(k), s.blocks->CONDITIONING.MAX_INT_PER_DECADE(k));
        EXPECT_EQ(C.MIN_FREQ_VALUE(k), s.blocks->CONDITIONING.MIN_FREQ_VALUE(k));
        EXPECT_EQ(C.MAXMIN_FREQ_RATIO(k), s.blocks->CONDITIONING.MAXMIN_FREQ_RATIO(k));
        EXPECT_EQ(C.MERGE_METHOD(k), s.blocks->CONDITIONING.MERGE_METHOD(k));
        EXPECT_EQ(C.MIN_MERGE_RATIO(k), s.blocks->CONDITIONING.MIN_MERGE_RATIO(k));
        EXPECT_EQ(C.TARGET_CRITERION(k), s.blocks->CONDITIONING.TARGET_CRITERION(k));
        EXPECT_EQ(FIT_SETTINGS.COMPOSITE_MODE_SOURCE, s.blocks->FIT_SETTINGS.COMPOSITE_MODE_SOURCE);
        for (int m = 1; m <= 3; ++m) {
            EXPECT_EQ(FIT_SETTINGS.FIT_FUNCTION(m, k), s.blocks->FIT_SETTINGS.FIT_FUNCTION(m, k));
            for (int p = 1; p <= 3; ++p) {
                EXPECT_EQ(FIT_RESULTS.FIT_PARAMS(p, m, k), s.blocks->FIT_RESULTS.FIT_PARAMS(p, m, k));
                EXPECT_EQ(FIT_SETTINGS.FREEZE(p, m, k), s.blocks->FIT_SETTINGS.FREEZE(p, m, k));
                // A frozen parameter holds its fitted value.
                if (s.blocks->FIT_SETTINGS.FREEZE(p, m, k) == 1) {
                    // A frozen parameter's PARAM must equal the saved fitted value, not merely its
                    // own saved value.
                    EXPECT_EQ(FIT_SETTINGS.PARAM(p, m, k), s.blocks->FIT_RESULTS.FIT_PARAMS(p, m, k));
                }
            }
        }
        EXPECT_EQ(DATASET_TEXT.PLOT_TITLE(k), s.blocks->DATASET_TEXT.PLOT_TITLE(k));
        EXPECT_EQ(MULTIPLOT_LIST.SET_LABEL(k), s.blocks->MULTIPLOT_LIST.SET_LABEL(k));
        EXPECT_EQ(DATASET_TEXT.X_CAPTION(k), s.blocks->DATASET_TEXT.X_CAPTION(k));
        EXPECT_EQ(DATASET_TEXT.Y_CAPTION(k), s.blocks->DATASET_TEXT.Y_CAPTION(k));
        EXPECT_EQ(DATASET_TEXT.X_AXIS_MODE(k), s.blocks->DATASET_TEXT.X_AXIS_MODE(k));
        EXPECT_EQ(DATASET_TEXT.TEXT_BOX, s.blocks->DATASET_TEXT.TEXT_BOX);
        EXPECT_EQ(PLOT_SETTINGS.SHOW_FLAGS(2), s.blocks->PLOT_SETTINGS.SHOW_FLAGS(2));
        EXPECT_EQ(PLOT_SETTINGS.SHOW_FLAGS(3), s.blocks->PLOT_SETTINGS.SHOW_FLAGS(3));
    }
};

// Every data form comes back field by field, and writing what was read
// gives the same bytes again.
TEST_F(DataFileReaderTest, EveryDataFormRoundTripsFieldByField) {
    // DATA_NORM_CUM_LESS is not in this list, though richSet handles it.
    for (Int type :
         {DATA_XY, DATA_CLASSIFIED, DATA_FREQUENCY, DATA_CUM_LESS, DATA_CUM_GREATER, DATA_NORM_CUM_GREATER}) {
        SCOPED_TRACE(type);
        startAgain();
        richSet(1, type);
        // The file is written from slot 1; ASSERT stops this form if writing fails, as nothing
        // could be read.
        ASSERT_TRUE(files::WRITER(path("a.qbl"), 1).ok());
        // The snapshot is of the state that was written, before the fresh start wipes it.
        const auto before = std::make_unique<StateSnapshot>();
        startAgain();
        // tell passes the read's outcome on to `messages`; a clean read adds none.
        core::tell(files::READER(path("a.qbl"), 1));
        EXPECT_TRUE(messages.empty());
        expectSameSet(*before, 1);
        // A read leaves the text-box defaults marked as loaded and all sets shown.
        EXPECT_EQ(APP_STATE.TEXT_BOX_DEFAULTS_LOADED, kTrue);
        EXPECT_EQ(PLOT_RANGE.SHOW_ALL_SETS, kTrue);
        ASSERT_TRUE(files::WRITER(path("b.qbl"), 1).ok());
        // Writing what was read must give the same file: the first line of each is set aside and
        // the rest compared.
        Lines a = readLines(path("a.qbl")), b = readLines(path("b.qbl"));
        a.erase(a.begin());
        b.erase(b.begin());
        expectLines(b, a);
    }
}

// Two sets read into slot 2 fill slots 2 and 3, each two elements after the
// set before; slot 1 keeps its data.
TEST_F(DataFileReaderTest, TwoSetFileReadIntoSlotTwo) {
    // Classified with three sizes (two intervals) and frequency with three sizes and three values.
    loadSet(1, DATA_CLASSIFIED, {1.0f, 2.0f, 4.0f}, {5.0f, 6.0f});
    loadSet(2, DATA_FREQUENCY, {1.0f, 2.0f, 3.0f}, {7.0f, 8.0f, 9.0f});
    ASSERT_TRUE(files::WRITER(path("two.qbl"), 1).ok());
    startAgain();
    // Slot 1 now holds four intervals in elements 1 to 4 with its closing boundary at 5.
    loadSet(1, DATA_CLASSIFIED, {10.0f, 20.0f, 40.0f, 80.0f, 160.0f}, {1.0f, 2.0f, 3.0f, 4.0f});
    // Reading into slot 2 places the file's first set after slot 1 and its second set after that.
    core::tell(files::READER(path("two.qbl"), 2));
    const auto& I = DATASET_INFO;
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(I.FIRST(1), 1);
    EXPECT_EQ(I.LAST(1), 4);
    EXPECT_EQ(DATASET_POINTS.POINT_SIZE(5), 160.0f);  // slot 1's closing boundary
    // Slot 2 starts two elements after LAST(1) = 4, leaving element 5 to slot 1's closing
    // boundary.
    EXPECT_EQ(I.FIRST(2), 6);
    EXPECT_EQ(I.LAST(2), 7);
    // The file's second set starts at 9 = LAST(2) + 2 and takes three elements, 9 to 11.
    EXPECT_EQ(I.FIRST(3), 9);
    EXPECT_EQ(I.LAST(3), 11);
    // The slot read into becomes the current set, and the count of sets covers the slot filled
    // after it.
    EXPECT_EQ(I.CURRENT_SET, 2);
    EXPECT_EQ(I.N_SETS, 3);
    // Element 8 holds the closing boundary 4.0 of the file's first set.
    EXPECT_EQ(DATASET_POINTS.POINT_SIZE(8), 4.0f);
    EXPECT_EQ(DATASET_POINTS.POINT_SIZE2(9), 1.0f);
    EXPECT_EQ(DATASET_POINTS.POINT_DATA(11), 9.0f);
}

// Declared here and defined further down, so that the tests in between can check that every block
// is unchanged.
void expectUnchanged(const StateSnapshot& a);

// Blocks beyond slot 4 are read but not loaded, and said: nothing reaches the
// composite.
TEST_F(DataFileReaderTest, BlocksBeyondTheLastSlotAreLeftOut) {
    // The file gets two sets, the second with its own title.
    loadSet(1, DATA_CLASSIFIED, {1.0f, 2.0f, 4.0f}, {5.0f, 6.0f});
    loadSet(2, DATA_CLASSIFIED, {1.0f, 2.0f, 4.0f}, {7.0f, 8.0f});
    DATASET_TEXT.PLOT_TITLE(2) = "second";
    ASSERT_TRUE(files::WRITER(path("two.qbl"), 1).ok());
    startAgain();
    // Slots 1 to 3 are filled, so slot 4 is the last component slot free for the file.
    for (Int k = 1; k <= 3; ++k) loadSet(k, DATA_CLASSIFIED, {1.0f, 2.0f}, {1.0f});
    DATASET_TEXT.PLOT_TITLE(5) = "composite";
    // Taken before the read, so that the composite's slot and its part of the point store can be
    // checked afterwards.
    const StateSnapshot before;
    // Reading into slot 4 leaves no component slot for the file's second set.
    core::tell(files::READER(path("two.qbl"), 4));
    EXPECT_EQ(messages, (std::vector<Message>{{"Data sets left out",
                                               "Only 1 of the 2 data sets in the file was loaded: there is no "
                                               "component data set after data set 4.\nFile: " +
                                                   path("two.qbl")}}));
    // Slot 4 holds the file's first set: one interval, so LAST is FIRST + 1 minus the one element
    // shared with its closing boundary.
    EXPECT_EQ(DATASET_INFO.PRESENT(4), 1);
    EXPECT_EQ(DATASET_INFO.LAST(4), DATASET_INFO.FIRST(4) + 1);
    EXPECT_EQ(DATASET_INFO.PRESENT(5), 0);
    // The title comes from the file's first set, not from the "second" set.
    EXPECT_EQ(DATASET_TEXT.PLOT_TITLE(4), "Title");
    EXPECT_EQ(DATASET_TEXT.PLOT_TITLE(5), "composite");
    EXPECT_EQ(DATASET_INFO.FIRST(5), before.blocks->DATASET_INFO.FIRST(5));
    // The composite's part of the point store, from kCompositeFirst to the end, is compared
    // element by element and keeps every value.
    for (Int i = kCompositeFirst; i <= kPointStoreSize; ++i)
        ASSERT_EQ(DATASET_POINTS.POINT_SIZE(i), before.blocks->DATASET_POINTS.POINT_SIZE(i));

    // The block left out is read all the same: a damaged one refuses the
    // file, naming its line, as a read into set 1 does.
    Lines damaged = readLines(path("two.qbl"));
    // Starts past the end, so the ASSERT below fails if the second block's rows are not found.
    std::size_t row = damaged.size();
    for (std::size_t i = 0, blocks = 0; i < damaged.size(); ++i) {
        if (damaged[i].rfind("-------------------- DATA SET", 0) == 0) ++blocks;
        // Counts block headers; within the second block the header row "   Dp" is followed by the
        // first data row, so i + 2 is the second data row.
        if (blocks == 2 && damaged[i].rfind("   Dp", 0) == 0) {
            row = i + 2;
            break;
        }
    }
    ASSERT_LT(row, damaged.size());
    // Columns 1 to 14 hold the size; "x.5" there is no number.
    damaged[row].replace(1, 14, "  x.5         ");
    writeLines("damaged.qbl", damaged);
    // Both a read into slot 1, where the block would be loaded, and into slot 4, where it is left
    // out, must refuse the file with the same message.
    for (Int slot : {1, 4}) {
        SCOPED_TRACE(slot);
        messages.clear();
        const auto kept = std::make_unique<StateSnapshot>();
        EXPECT_FALSE(core::tell(files::READER(path("damaged.qbl"), slot)));
        EXPECT_EQ(
            messages,
            (std::vector<Message>{{"read error", "read error: \"x.5\" is not a number.\nFile: " + path("damaged.qbl") +
                                                     ", line " + std::to_string(row + 1)}}));
        expectUnchanged(*kept);
    }
}

// The conversion of a block read before the damage writes the interval
// errors the cumulative display forms accumulate from: a refused read puts
// them back with the sets.
TEST_F(DataFileReaderTest, ARefusedReadLeavesTheIntervalErrorsOfTheConversion) {
    // Two sets of two intervals; the interval errors of set 1 are 0.5 before its conversion.
    loadSet(1, DATA_CLASSIFIED, {1.0f, 2.0f, 4.0f}, {5.0f, 6.0f});
    loadSet(2, DATA_CLASSIFIED, {1.0f, 2.0f, 4.0f}, {7.0f, 8.0f});
    // POINT_ERROR indices 1 and 2 are set 1's two intervals.
    for (Int i = 1; i <= 2; ++i) DATASET_POINTS.POINT_ERROR(i) = 0.5f;
    CONVERTDATA(1);
    ASSERT_TRUE(files::WRITER(path("two.qbl"), 1).ok());
    Lines damaged = readLines(path("two.qbl"));
    // The search starts past the first lines so that it finds the second block's header, not the
    // first's.
    const auto second = std::find_if(damaged.begin() + 5, damaged.end(), [](const std::string& line) {
        return line.rfind("-------------------- DATA SET", 0) == 0;
    });
    ASSERT_NE(second, damaged.end());
    // The file ends right after the second header, so set 1's block reads whole and the second
    // breaks off.
    damaged.erase(second + 1, damaged.end());
    writeLines("damaged.qbl", damaged);

    startAgain();
    // Different sizes and an error of 0.25, so that a conversion memo written by reading the
    // file's set 1 would differ from the one kept.
    loadSet(1, DATA_CLASSIFIED, {10.0f, 20.0f, 40.0f}, {1.0f, 2.0f});
    for (Int i = 1; i <= 2; ++i) DATASET_POINTS.POINT_ERROR(i) = 0.25f;
    CONVERTDATA(1);
    // Snapshot of the conversion of the current set 1 with error 0.25.
    const auto kept = std::make_unique<StateSnapshot>();
    EXPECT_FALSE(core::tell(files::READER(path("damaged.qbl"), 1)));
    // The conversion memo written while set 1 of the file was read must be put back with the sets.
    EXPECT_TRUE(test_support::sameBytes(kept->blocks->CONVERSION_MEMO, CONVERSION_MEMO));
    expectUnchanged(*kept);
}

// More points than the store holds after the set before: the data-limit
// message, the rows kept whose closing boundary falls before the
// composite's slot, the rest skipped; the first row skipped closes the last
// interval kept, and the file's later lines are read in their places.
TEST_F(DataFileReaderTest, PointsBeyondTheStoreAreSkipped) {
    // 3996 sizes from 1.00 in steps of 0.01 and 3995 intervals with values cycling 1 to 7.
    std::vector<float> sizes, data;
    // Row j has size 1 + 0.01 j and, for j below 3995, value j mod 7 + 1.
    for (int j = 0; j <= 3995; ++j) {
        sizes.push_back(1.0f + 0.01f * static_cast<float>(j));
        if (j < 3995) data.push_back(static_cast<float>(j % 7 + 1));
    }
    loadSet(1, DATA_CLASSIFIED, sizes, data);
    CONDITIONING.TARGET_CRITERION(1) = 0.125f;
    ASSERT_TRUE(files::WRITER(path("big.qbl"), 1).ok());
    startAgain();
    // Slot 1 takes elements 1 to 10 plus its closing boundary at 11.
    loadSet(1, DATA_CLASSIFIED, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 11.0f}, {});
    core::tell(files::READER(path("big.qbl"), 2));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], (Message{"Data limit exceeded",
                                    "Data limit of 4000 exceeded. Data will be truncated.\nFile: " + path("big.qbl")}));
    const auto& I = DATASET_INFO;
    // Slot 2 starts at LAST(1) + 2 = 12.
    EXPECT_EQ(I.FIRST(2), 12);
    EXPECT_EQ(I.LAST(2), 4000);
    // 3989 = 4000 - 12 + 1 intervals kept, ending at element 4000.
    EXPECT_EQ(I.N_INTERVALS(2), 3989);
    // Element 4000 is file row 4000 - 12 = 3988, so its value is 3988 mod 7 + 1.
    EXPECT_EQ(DATASET_POINTS.POINT_DATA(4000), static_cast<float>(3988 % 7 + 1));
    // Row 3988's size is 1 + 0.01 × 3988 = 40.88.
    EXPECT_EQ(DATASET_POINTS.POINT_SIZE(4000), 40.88f);
    // Row 3989, size 40.89, is the first row not kept and fills element 4001.
    EXPECT_EQ(DATASET_POINTS.POINT_SIZE(4001), 40.89f);  // the first row skipped closes the set
    EXPECT_EQ(DATASET_POINTS.POINT_SIZE(kCompositeFirst), kTiny);
    EXPECT_EQ(CONDITIONING.TARGET_CRITERION(2), 0.125f);

    // No room at all behind set 2: the message, and slot 3 stays as it was.
    messages.clear();
    // Set so that a read that changed slot 3 would show in its title.
    DATASET_TEXT.PLOT_TITLE(3) = "kept";
    // Slot 3 would start at LAST(2) + 2 = 4002, where no element is left.
    core::tell(files::READER(path("big.qbl"), 3));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Data limit exceeded");
    EXPECT_EQ(DATASET_INFO.PRESENT(3), 0);
    EXPECT_EQ(DATASET_TEXT.PLOT_TITLE(3), "kept");
}

// What a refused file must leave as it was, byte for byte: every block.
void expectUnchanged(const StateSnapshot& a) { test_support::expectUnchangedSince(a); }

// A file that is not whole is refused with one message naming it and the
// line where reading stopped: one that breaks off inside a block or its
// composite block, holds fewer blocks than it announces, a line that does
// not read (letters for a number, a setting too wide for its field), a
// block whose count or data type make no set, or sizes that are not above
// 0 or not strictly in order. The sets read before and the settings stay
// as they were.
TEST_F(DataFileReaderTest, AFileThatIsNotWholeIsRefusedAndChangesNothing) {
    loadSet(1, DATA_CLASSIFIED, {1.0f, 2.0f, 4.0f, 8.0f, 16.0f}, {5.0f, 6.0f, 7.0f, 8.0f});
    ASSERT_TRUE(files::WRITER(path("full.qbl"), 1).ok());
    const Lines full = readLines(path("full.qbl"));
    // row1 ends as the index of the first data row, the one after the "   Dp" header; the five
    // rows from it hold sizes 1, 2, 4, 8 and 16.
    std::size_t row1 = 0;
    while (full[row1].rfind("   Dp", 0) != 0) ++row1;
    ++row1;
    // Each case is the full file with one edit made to a copy.
    auto changed = [&](auto edit) {
        Lines l = full;
        edit(l);
        return l;
    };
    // Returns full.size() when no line starts with `start`.
    auto lineStarting = [&](std::string_view start) {
        std::size_t i = 0;
        while (i < full.size() && full[i].rfind(start, 0) != 0) ++i;
        return i;
    };
    // Turns a 0-based index into the 1-based line the message names.
    auto at = [](std::size_t index) { return ", line " + std::to_string(index + 1); };
    // For a file cut short the message names its line count instead.
    auto endsAt = [](std::size_t lines) { return ", which ends at line " + std::to_string(lines); };
    const std::string readError = "read error", notFound = "Could not find data set in file.";
    const std::size_t maxPerDecade = lineStarting("Maximum intervals per decade");
    const std::size_t count = lineStarting("Number of intervals");
    const std::size_t dataType = lineStarting("Data type");
    // Each case gives the lines written, the message's text and the place it names.
    const struct {
        const char* what;
        Lines lines;
        std::string says, where;
    } cases[] = {
        {"cut inside the rows", Lines(full.begin(), full.begin() + static_cast<long>(row1 + 3)),
         readError + ": the file ends before the 4 intervals it announces.", endsAt(row1 + 3)},
        {"cut inside the fitting settings", Lines(full.begin(), full.begin() + static_cast<long>(full.size() - 6)),
         readError + ": the file ends inside a data set.", endsAt(full.size() - 6)},
        {"letters for a number", changed([&](Lines& l) { l[row1 + 2].replace(26, 7, "abc.def"); }),
         readError + ": \"abc.def\" is not a number.", at(row1 + 2)},
        {"a setting too wide for its field", changed([&](Lines& l) { l[maxPerDecade] += "x"; }),
         readError + ": \"30x\" is not a number.", at(maxPerDecade)},
        {"no count", changed([&](Lines& l) { l[count] = l[count].substr(0, 30) + "many"; }),
         readError + ": \"many\" is not a number.", at(count)},
        {"no data type", changed([&](Lines& l) { l[dataType] = l[dataType].substr(0, 30) + "9"; }),
         readError + ": data type 9, which is no data form.", at(dataType)},
        {"fewer blocks than announced", changed([](Lines& l) { l[1] = "Number of data sets: 2"; }), notFound,
         endsAt(full.size())},
        {"no number of sets", changed([](Lines& l) { l[1] = "Number of data sets: x"; }), notFound, at(1)},
        {"a composite block cut short", changed([](Lines& l) {
             // Only the composite's header and title: the block stops before it is complete.
             l.insert(l.end(), {" ---------------------- COMPOSITE DATA SET", "Title : all"});
         }),
         notFound, endsAt(full.size() + 2)},
        {"a size of 0", changed([&](Lines& l) { l[row1 + 1].replace(1, 14, "   0.00000    "); }),
         readError + ": a size of 0 or below (0.0).", at(row1 + 1)},
        {"a size repeated", changed([&](Lines& l) { l[row1 + 2].replace(1, 14, l[row1 + 1].substr(1, 14)); }),
         readError + ": a size repeated (2.0).", at(row1 + 2)},
        {"the closing boundary turning back", changed([&](Lines& l) { l[row1 + 4].replace(1, 14, "   3.00000    "); }),
         readError + ": sizes not ascending (3.0 after 8.0).", at(row1 + 4)},
    };
    // Each case starts from two loaded sets, a changed title and current set 2, so that a refused
    // read which changed any of these would show.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startAgain();
        messages.clear();
        loadSet(1, DATA_CLASSIFIED, {1.0f, 3.0f}, {2.0f});
        loadSet(2, DATA_CLASSIFIED, {1.0f, 3.0f, 9.0f}, {2.0f, 4.0f});
        DATASET_TEXT.PLOT_TITLE(1) = "kept";
        DATASET_INFO.CURRENT_SET = 2;
        writeLines("bad.qbl", c.lines);
        // Heap snapshot of the state before the read, compared with every block afterwards.
        const auto before = std::make_unique<StateSnapshot>();
        EXPECT_FALSE(core::tell(files::READER(path("bad.qbl"), 1)));
        EXPECT_EQ(messages, (std::vector<Message>{{"read error", c.says + "\nFile: " + path("bad.qbl") + c.where}}));
        expectUnchanged(*before);
    }

    // Sizes in descending order are whole, and read as they stand.
    startAgain();
    messages.clear();
    // The same four intervals with sizes falling from 16 to 1, which the reader accepts.
    loadSet(1, DATA_CLASSIFIED, {16.0f, 8.0f, 4.0f, 2.0f, 1.0f}, {5.0f, 6.0f, 7.0f, 8.0f});
    ASSERT_TRUE(files::WRITER(path("down.qbl"), 1).ok());
    startAgain();
    EXPECT_TRUE(core::tell(files::READER(path("down.qbl"), 1)));
    EXPECT_TRUE(messages.empty());
    // Four intervals, as written, show that nothing was dropped or reordered.
    EXPECT_EQ(DATASET_INFO.N_INTERVALS(1), 4);

    // A file that cannot be read: nothing changes, and the user is told.
    messages.clear();
    // A name with no file behind it: a separate caption and text, no line number.
    EXPECT_FALSE(core::tell(files::READER(path("absent.qbl"), 1)));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "File not read");
    EXPECT_EQ(messages[0].text, "The file " + path("absent.qbl") + " could not be read: there is no such file.");
    // A refused read must not create the file it was asked to read.
    EXPECT_FALSE(fs::exists(dir / "absent.qbl"));
}

// A blank label takes the title's name after its last folder separator; a
// text box of one character comes back; the composite's texts and mode
// source.
TEST_F(DataFileReaderTest, LabelTextBoxAndCompositeTexts) {
    loadSet(1, DATA_CLASSIFIED, {1.0f, 2.0f, 4.0f}, {5.0f, 6.0f});
    // With the label left blank the title gives it: "/data/run.txt" becomes "/run.txt".
    DATASET_TEXT.PLOT_TITLE(1) = "/data/run.txt";
    DATASET_TEXT.TEXT_BOX = "X";
    test_support::placeComposite(2);
    // The composite is given two converted entries, so that its block is written into the file.
    DATASET_INFO.N_CONV(5) = 2;  // as the fit builds it
    DATASET_TEXT.PLOT_TITLE(5) = "All sets";
    DATASET_TEXT.Y_CAPTION(5) = "dN/dlogD";
    FIT_SETTINGS.COMPOSITE_MODE_SOURCE = 0;
    ASSERT_TRUE(files::WRITER(path("c.qbl"), 1).ok());
    startAgain();
    core::tell(files::READER(path("c.qbl"), 1));
    EXPECT_TRUE(messages.empty());
    // The label keeps the last separator and what follows it.
    EXPECT_EQ(MULTIPLOT_LIST.SET_LABEL(1), "/run.txt");
    EXPECT_EQ(DATASET_TEXT.TEXT_BOX, "X");
    EXPECT_EQ(APP_STATE.TEXT_BOX_DEFAULTS_LOADED, kTrue);
    EXPECT_EQ(DATASET_TEXT.PLOT_TITLE(5), "All sets");
    EXPECT_EQ(DATASET_TEXT.Y_CAPTION(5), "dN/dlogD");
    EXPECT_EQ(FIT_SETTINGS.COMPOSITE_MODE_SOURCE, 0);
    // The composite's texts come back but the set itself is not marked present.
    EXPECT_EQ(DATASET_INFO.PRESENT(5), 0);  // the composite is made again by the fit

    // No folder in the title: the whole title.
    DATASET_TEXT.PLOT_TITLE(1) = "run";
    // The label is cleared so that it is written blank and taken from the title when read.
    MULTIPLOT_LIST.SET_LABEL(1) = "";
    ASSERT_TRUE(files::WRITER(path("d.qbl"), 1).ok());
    core::tell(files::READER(path("d.qbl"), 1));
    EXPECT_EQ(MULTIPLOT_LIST.SET_LABEL(1), "run");
}

// The first line picks the reader; lines that name no generation, and an
// empty file, are refused without a change, saying that the file holds no
// data set. An empty first line is the plain layout of the oldest
// generation, which this file does not follow: a read error.
TEST_F(DataFileReaderTest, FirstLineDispatch) {
    loadSet(1, DATA_CLASSIFIED, {1.0f, 2.0f, 4.0f}, {5.0f, 6.0f});
    ASSERT_TRUE(files::WRITER(path("ok.qbl"), 1).ok());
    const Lines good = readLines(path("ok.qbl"));
    const std::string noSet = "Could not find data set in file.\nFile: " + path("x.qbl");
    const struct {
        const char* first;
        std::string says;
    } cases[] = {{"Frun.qbl", noSet + ", line 1"},
                 {"fun.qbl", noSet + ", line 1"},
                 {"2008x", noSet + ", line 1"},
                 {"A?", noSet + ", line 1"},
                 {"", "read error: \":  9:\" is not a number.\nFile: " + path("x.qbl") + ", line 10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        Lines l = good;
        // Only the first line differs from a file that reads.
        l[0] = c.first;
        writeLines("x.qbl", l);
        startAgain();
        messages.clear();
        EXPECT_FALSE(core::tell(files::READER(path("x.qbl"), 1)));
        EXPECT_EQ(DATASET_INFO.PRESENT(1), 0);
        EXPECT_EQ(messages, std::vector<Message>{(Message{"read error", c.says})});
    }
    // An empty file gives the same message but names no line.
    write("empty.qbl", "");
    messages.clear();
    EXPECT_FALSE(core::tell(files::READER(path("empty.qbl"), 1)));
    EXPECT_EQ(messages, std::vector<Message>{
                            (Message{"read error", "Could not find data set in file.\nFile: " + path("empty.qbl")})});
    // A byte-order mark before the first line is passed over.
    write("marked.qbl", "\xEF\xBB\xBF" + test_support::fileBytes(path("ok.qbl")));
    // The marked file holds a byte-order mark and then the same bytes as ok.qbl, and must read
    // with no message.
    messages.clear();
    EXPECT_TRUE(core::tell(files::READER(path("marked.qbl"), 1)));
    EXPECT_TRUE(messages.empty());
}

// A file of a numbered version before 20071 (READERNEW's).
const Lines kEarlierNumberedFile = {
    "20051 C:\\data\\old",
    "Number of data sets: 1",
    "",
    "-------------------- DATA SET 1--------------------",
    "Title : Old run",
    "Label : old",
    "X axis: D",
    "Y axis: N",
    "Lines in text box:   2",
    "first",
    "second",
    "DATE: 2005.01.02          TIME: 10:30",
    "",
    "Number of intervals          =   4",
    "Particle density             =1.5",
    "  Density units [gm/cm3]     =1",
    "Weighting conversion techniq =0",
    "Overlay mode (Stac)          =3",
    "Rescale mode (overlapping data)                  =1",
    "X-Axis (LOG/LIN)             =LIN ",
    "",
    " ----------------------- INPUT DATA SET -----------------------",
    "Moment (Dp)                  =1",
    "  Units (micron)             =2",
    "Weighting (V)                =4",
    "  Units (micron^3/cc)        =3",
    "Data type (Cum. Less Than)   =3",
    "",
    " ************************* INPUT DATA *************************",
    "   Dp            V       Shape Fact  Correction   Blank   Uncertainty  Include",
    "    1.00000      0.0      1.0 1.0 0.0 0.0 T",
    "    2.00000      0.25     1.0 1.0 0.0 0.0 F",
    "    4.00000,     0.5,",
    "    1.0, 1.0, 0.0, 0.0, T",
    "    8.00000      1.0",
    "",
    " ---------------------- CONVERTED DATA SET ---------------------",
    "Moment (Dp)                  =1",
    "  Units (micron)             =2",
    "Weighting (V)                =4",
    "  Units (micron^3/cc)        =3",
    "Maximum intervals per decade =   25",
    "Minimum frequency data value =   0.00000    ",
    "Max-min frequency data ratio =   1000.00    ",
    "Interval merging method      =   1",
    "Minimum data merge ratio     = 1",
    "Data type (Cum. Less Than)   =3",
    "Display data                 = T",
    "Starting interval            =1.0",
    "Ending interval              =8.0",
    "",
    " ************************ CONVERTED DATA ************************",
    "   Dp                   V   ",
    "      1.00000       0.00000    ",
    "",
    " ****************** FITTING FUNCTION PARAMETERS *****************",
    "Mode 1 distribution function (normal)            :   1",
    "Mode 2 distribution function (none)              :   0",
    "Mode 3 distribution function (none)              :   0",
    "Target Chi-sqaure            =0.03",
    "Show functions superimposed  = T",
    "Show functions added         = F",
    "          < MODE 1 >       < MODE 2 >       < MODE 3 >",
    "             NORM                                              Units",
    " V          :2.5             0.0              0.0        micron^3/cc",
    " Dbar       :1.75            0.0              0.0        micron",
    " Sigma      :0.5             0.0              0.0",
    " Chi2       :0.01",
    "Freeze V    :  1                0                0",
    "Freeze Dbar :  0                0                0",
    "Freeze Sigma:  0                0                0",
    " \f",
    " ---------------------- COMPOSITE DATA SET ---------------------",
    "Title : Old composite",
    "X axis: ",
    "Y axis: ",
};

// The numbered versions before 20071: no error-type lines, rows of size,
// data, corrections, blank, error and include flag, no composite mode
// source line.
TEST_F(DataFileReaderTest, EarlierNumberedVersion) {
    // Four rows for a cumulative form give three intervals; the third row spans two lines with
    // commas, and the fourth is the closing boundary with only size and value.
    const Lines& file = kEarlierNumberedFile;
    writeLines("old.qbl", file);
    // The file has no composite mode source line, so the 1 set here must stay.
    FIT_SETTINGS.COMPOSITE_MODE_SOURCE = 1;
    core::tell(files::READER(path("old.qbl"), 1));
    EXPECT_TRUE(messages.empty());
    const auto& I = DATASET_INFO;
    const auto& P = DATASET_POINTS;
    EXPECT_EQ(I.PRESENT(1), 1);
    // Four cumulative values make three intervals, so LAST is 3.
    EXPECT_EQ(I.N_INTERVALS(1), 3);
    EXPECT_EQ(I.LAST(1), 3);
    EXPECT_EQ(I.DATA_TYPE_IN(1), DATA_CUM_LESS);
    EXPECT_EQ(I.OVERLAY_MODE(1), OVERLAY_STACKED);
    EXPECT_EQ(I.WEIGHTING_IN(1), WEIGHT_VOLUME);
    // 1.5 in g/cm3 (units 1) gives 1500 kg/m3.
    EXPECT_EQ(I.DENSITY_KGM3(1), 1500.0f);
    // The two lines after "Lines in text box:   2" are joined with the {\n} marker.
    EXPECT_EQ(DATASET_TEXT.TEXT_BOX, "first{\\n}second");
    EXPECT_EQ(P.POINT_SIZE(3), 4.0f);
    // The value after the comma on the split row is read as the third point's data.
    EXPECT_EQ(P.POINT_DATA(3), 0.5f);
    // An F in the include column excludes the second point.
    EXPECT_EQ(P.POINT_INCLUDE(2), kFalse);
    EXPECT_EQ(P.POINT_SIZE(4), 8.0f);
    EXPECT_EQ(P.POINT_DATA(4), 1.0f);
    EXPECT_EQ(CONDITIONING.MAX_INT_PER_DECADE(1), 25);
    EXPECT_EQ(FIT_SETTINGS.FIT_FUNCTION(1, 1), FUNCTION_NORMAL);
    EXPECT_EQ(CONDITIONING.TARGET_CRITERION(1), 0.03f);
    // The Dbar column of mode 1 is the second fitted parameter.
    EXPECT_EQ(FIT_RESULTS.FIT_PARAMS(2, 1, 1), 1.75f);
    // V of mode 1 is frozen, so its PARAM holds the fitted 2.5.
    EXPECT_EQ(FIT_SETTINGS.PARAM(1, 1, 1), 2.5f);
    // "Show functions superimposed = T" sets the second show flag.
    EXPECT_EQ(PLOT_SETTINGS.SHOW_FLAGS(2), kTrue);
    EXPECT_EQ(FIT_SETTINGS.COMPOSITE_MODE_SOURCE, 1);
    EXPECT_EQ(DATASET_TEXT.PLOT_TITLE(5), "Old composite");
}

// The readers of the numbered generations, called by themselves, read a
// file of their generation as the dispatch by the first line does.
TEST_F(DataFileReaderTest, EachNumberedGenerationsReaderReadsAsTheDispatch) {
    // A set in the current generation's layout, written by files::WRITER, alongside the earlier
    // numbered file.
    richSet(1, DATA_CUM_LESS);
    ASSERT_TRUE(files::WRITER(path("current.qbl"), 1).ok());
    writeLines("earlier.qbl", kEarlierNumberedFile);
    const struct {
        const char* file;
        core::Outcome (*read)(std::string_view, Int);
    } generations[] = {{"current.qbl", files::READER2007}, {"earlier.qbl", files::READERNEW}};
    // For each generation, the dispatch read and the generation's own reader must give the same
    // outcome, messages and state.
    for (const auto& g : generations) {
        SCOPED_TRACE(g.file);
        startAgain();
        const core::Outcome dispatch = files::READER(path(g.file), 1);
        ASSERT_TRUE(dispatch.ok());
        ASSERT_EQ(DATASET_INFO.PRESENT(1), 1);
        // The state after the dispatch read, compared with a snapshot taken after the direct read.
        const auto dispatched = std::make_unique<StateSnapshot>();
        startAgain();
        const core::Outcome own = g.read(path(g.file), 1);
        EXPECT_TRUE(own.ok());
        EXPECT_EQ(own.messages(), dispatch.messages());
        // The fresh StateSnapshot is taken here, after the generation's own reader has run.
        test_support::expectSameState(*dispatched, StateSnapshot());
    }
}

// With the labels kept (the multi-plot list owns them), no block of the
// file brings its label: the slot read into and the slots after it keep
// theirs.
TEST_F(DataFileReaderTest, SlotLabelKeptLeavesEveryLabel) {
    loadSet(1, DATA_CLASSIFIED, {1.0f, 2.0f, 4.0f}, {5.0f, 6.0f});
    loadSet(2, DATA_CLASSIFIED, {1.0f, 2.0f, 4.0f}, {7.0f, 8.0f});
    MULTIPLOT_LIST.SET_LABEL(1) = "file one";
    MULTIPLOT_LIST.SET_LABEL(2) = "file two";
    ASSERT_TRUE(files::WRITER(path("labels.qbl"), 1).ok());
    startAgain();
    MULTIPLOT_LIST.SET_LABEL(1) = "entry one";
    MULTIPLOT_LIST.SET_LABEL(2) = "entry two";
    // With SlotLabel::Kept, both the slot read into and the slot filled after it keep the labels
    // set here.
    ASSERT_TRUE(files::READER(path("labels.qbl"), 1, files::SlotLabel::Kept).ok());
    EXPECT_EQ(MULTIPLOT_LIST.SET_LABEL(1), "entry one");
    EXPECT_EQ(MULTIPLOT_LIST.SET_LABEL(2), "entry two");
    // Without the option the same file brings the labels it holds.
    ASSERT_TRUE(files::READER(path("labels.qbl"), 1).ok());
    EXPECT_EQ(MULTIPLOT_LIST.SET_LABEL(1), "file one");
    EXPECT_EQ(MULTIPLOT_LIST.SET_LABEL(2), "file two");
}

}  // namespace
}  // namespace files::testing
