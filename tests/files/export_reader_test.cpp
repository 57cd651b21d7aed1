/*
 * Tests the reader for text exports that carry a VRDQ section and a KLN section. Each test builds
 * a file from Sections in the fixture's scratch folder, calls READ_JQX_ZAV (or READFREEFORM once),
 * then checks the sets placed in DATASET_INFO and DATASET_POINTS and the recorded message boxes.
 * Sections holds one valid file, and each case changes single lines of it. Expected data come from
 * amounts, which multiplies each concentration by the log10 width of its channel.
 */
#include "files/export_reader.h"

#include <cmath>
#include <filesystem>

#include "files/freeform_import.h"
#include "files_fixture.h"

namespace files {
namespace {

using namespace core;
using testing::Lines;
using testing::Message;
using Reals = std::vector<Real>;

// A label of exactly `width` characters (the KLN lines cut their values
// after fixed widths).
std::string label(const std::string& text, std::size_t width) { return textio::padded(text, width); }

// Each block is a vector so that a case can replace one line by index: 0 is the marker, 1 the
// include flags, 2 the lower boundary, 3 the upper boundaries, 4 the midpoints and 5 the
// concentrations.
struct Sections {
    Lines vrdq = {
        "-------- VRDQ INPUT DATA --------",
        "Channel include flags: 1 1 0 1",
        "Lower channel boundary (nm): 10.0",
        "Upper channel boundaries (nm): 20.0, 40.0, 80.0, 160.0",
        "Channel midpoints (nm): 14.14, 28.28, 56.57, 113.1",
        "Concentration: dN/dlogD: #/cc: 5.0, 3, 2.0, 1.0,",
    };
    // Unlike VRDQ, the KLN values start right after a fixed-width label, the flags are written
    // together and the upper boundaries are separated by semicolons.
    Lines kln = {
        "-------- KLN INPUT DATA --------",
        label("Include flag:", 13) + "1101",
        label("Lower boundary (nm):", 23) + "500.0",
        label("Upper boundaries (nm):", 24) + "1000.0;2000.0;4000.0;8000.0",
        label("Midpoints (nm):", 23) + "707.1, 1414.2, 2828.4, 5656.9",
        label("Concentration dN/dlogD (#/cc), aerodynamic:", 47) + "4.0, 2.0, 1.0, 0.5",
    };
    // The header lines and the unrelated table between the blocks make the reader skip lines
    // before and between the two section markers.
    Lines file() const {
        Lines l = {"JQX ZAV export", "Operator: test", ""};
        l.insert(l.end(), vrdq.begin(), vrdq.end());
        l.push_back("Some other table: 1, 2, 3");
        l.insert(l.end(), kln.begin(), kln.end());
        return l;
    }
};

class ExportReader : public testing::FilesTest {
protected:
    std::string exportFile(const Lines& lines) { return writeLines("export.txt", lines); }
    // Store indices are 1-based and `to` is inclusive, so (1, 5) copies five values.
    static Reals column(const PointColumn<Real>& c, Int from, Int to) {
        Reals v;
        for (Int i = from; i <= to; ++i) v.push_back(c(i));
        return v;
    }
    // Concentrations per log10 of size as amounts per channel.
    static Reals amounts(const Reals& conc, const Reals& edges) {
        // `edges` needs one more entry than `conc`; the channel from 10 to 20 with 5 gives 5 *
        // log10(2) ≈ 1.505. The tests compare these with EXPECT_EQ, so they expect the reader's
        // values to equal this product exactly.
        Reals v;
        for (std::size_t j = 0; j < conc.size(); ++j) v.push_back(conc[j] * std::log10(edges[j + 1] / edges[j]));
        return v;
    }
};

TEST_F(ExportReader, ReadsBothSpectraIntoSetsOneAndTwo) {
    const std::string p = exportFile(Sections().file());
    // A current set other than 1 beforehand shows that the reader makes set 1 current.
    DATASET_INFO.CURRENT_SET = 3;
    core::tell(READ_JQX_ZAV(p, 1, kTrue));
    EXPECT_TRUE(messages.empty());
    const auto& I = DATASET_INFO;
    const auto& P = DATASET_POINTS;
    // Set 1 has four channels in points 1 to 4 and its closing boundary in point 5, so set 2
    // starts at 6.
    EXPECT_EQ(I.FIRST(1), 1);
    EXPECT_EQ(I.LAST(1), 4);
    EXPECT_EQ(column(P.POINT_SIZE, 1, 5), (Reals{10, 20, 40, 80, 160}));
    EXPECT_EQ(column(P.POINT_DATA, 1, 4), amounts({5, 3, 2, 1}, {10, 20, 40, 80, 160}));
    // The VRDQ flags read 1 1 0 1, so the third channel is excluded.
    const logical include[4] = {kTrue, kTrue, kFalse, kTrue};
    for (Int i = 1; i <= 4; ++i) EXPECT_EQ(P.POINT_INCLUDE(i), include[i - 1]) << i;
    EXPECT_EQ(I.FIRST(2), 6);
    EXPECT_EQ(I.LAST(2), 9);
    EXPECT_EQ(column(P.POINT_SIZE, 6, 10), (Reals{500, 1000, 2000, 4000, 8000}));
    EXPECT_EQ(column(P.POINT_DATA, 6, 9), amounts({4, 2, 1, 0.5f}, {500, 1000, 2000, 4000, 8000}));
    // KLN's third flag is 0, and set 2's third channel is point 6 + 2 = 8.
    EXPECT_EQ(P.POINT_INCLUDE(8), kFalse);
    EXPECT_EQ(P.POINT_INCLUDE(9), kTrue);
    for (Int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(I.PRESENT(k), 1);
        EXPECT_EQ(I.DATA_TYPE_IN(k), DATA_CLASSIFIED);
        EXPECT_EQ(UNITS.SIZE_UNITS_IN(k), 1);  // nm
        EXPECT_EQ(UNITS.WEIGHT_UNITS_DISP(k), 1);
        EXPECT_EQ(UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(WEIGHT_NUMBER, k), 1);
        EXPECT_EQ(I.DENSITY_KGM3(k), 1000.0f);
        // The title is the file's name without its folder.
        EXPECT_EQ(DATASET_TEXT.PLOT_TITLE(k).str(), std::filesystem::path(p).filename().string());
        EXPECT_EQ(CONDITIONING.TARGET_CRITERION(k), 0.02f);
        EXPECT_EQ(CONDITIONING.MAX_INT_PER_DECADE(k), 100);
        for (Int m = 4; m <= 6; ++m) EXPECT_EQ(FIT_SETTINGS.FIT_FUNCTION(m, k), 0);
        EXPECT_EQ(FIT_SETTINGS.FIT_FUNCTION(1, k), FUNCTION_LOGNORMAL);
        EXPECT_EQ(I.FIT_FIRST(k), I.FIRST(k));
        EXPECT_EQ(I.FIT_START(k), 0.0f);  // unset: every channel
    }
    // The rescale mode is expected for set 2 only.
    EXPECT_EQ(I.RESCALE_MODE(2), RESCALE_OVERLAPPING_FUNCTIONS);
    EXPECT_EQ(I.N_SETS, 2);
    EXPECT_EQ(I.CURRENT_SET, 1);
    EXPECT_EQ(PLOT_RANGE.SHOW_ALL_SETS, kTrue);
}

// Elements that earlier data held keep none of their per-point values: the
// closing boundary's size correction would move the last size, a blank
// would be saved with the set.
TEST_F(ExportReader, EarlierPointValuesDoNotStay) {
    // These values differ from those the reader is expected to leave in points 1 to 5.
    auto& P = DATASET_POINTS;
    for (Int i = 1; i <= 5; ++i) {
        P.SIZE_CORR(i) = 2.0f;
        P.DATA_CORR(i) = 3.0f;
        P.POINT_BLANK(i) = 0.5f;
        P.POINT_ERROR(i) = 0.1f;
    }
    core::tell(READ_JQX_ZAV(exportFile(Sections().file()), 1, kTrue));
    for (Int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(P.SIZE_CORR(i), 1.0f);
        EXPECT_EQ(P.DATA_CORR(i), 1.0f);
        EXPECT_EQ(P.POINT_BLANK(i), 0.0f);
        EXPECT_EQ(P.POINT_ERROR(i), 0.0f);
    }
    EXPECT_EQ(P.POINT_INCLUDE(3), kFalse);  // the file's flag
    // The last converted size is the closing boundary 160 as read, untouched by the earlier size
    // correction of 2.
    EXPECT_FLOAT_EQ(P.CONV_SIZE(DATASET_INFO.FIRST(1) + DATASET_INFO.N_CONV(1)), 160.0f);
}

// The ways an export may write its values.
TEST_F(ExportReader, ValueForms) {
    // `line` indexes Sections::vrdq, and `edges`/`data` are the boundaries and amounts expected
    // for set 1.
    struct Case {
        const char* what;
        int line;  // of the VRDQ section, 1..5
        std::string text;
        Reals edges;
        Reals data;
    };
    const Reals edges = {10, 20, 40, 80, 160};
    const Case cases[] = {
        {"include digits together", 1, "Channel include flags: 1101", edges, amounts({5, 3, 2, 1}, edges)},
        {"include digits with delimiters", 1, "Channel include flags:1;1,0\t1 end", edges,
         amounts({5, 3, 2, 1}, edges)},
        {"sizes without a point are whole numbers", 3, "Upper channel boundaries (nm): 20, 40, 80, 160", edges,
         amounts({5, 3, 2, 1}, edges)},
        {"concentrations as whole numbers", 5, "Concentration: dN/dlogD: #/cc: 5,3,2,1,", edges,
         amounts({5, 3, 2, 1}, edges)},
        {"the last value without its delimiter", 5, "Concentration: dN/dlogD: #/cc: 5.0, 3, 2.0, 1.0", edges,
         amounts({5, 3, 2, 1}, edges)},
        {"a short line keeps the channels read",
         4,
         "Channel midpoints (nm): 14.14, 28.28",
         {10, 20, 40},
         amounts({5, 3}, {10, 20, 40})},
        {"a size out of order ends the channels",
         3,
         "Upper channel boundaries (nm): 20.0, 40.0, 30.0, 160.0",
         {10, 20, 40},
         amounts({5, 3}, {10, 20, 40})},
        {"a value that does not read ends the channels",
         5,
         "Concentration: dN/dlogD: #/cc: 5.0, 3, x, 1.0,",
         {10, 20, 40},
         amounts({5, 3}, {10, 20, 40})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture resets the state once per test, so each case resets it again to be
        // independent of the last.
        resetInitialState();
        RESTORE_DEFAULTS();
        Sections s;
        s.vrdq[static_cast<std::size_t>(c.line)] = c.text;
        core::tell(READ_JQX_ZAV(exportFile(s.file()), 1, kTrue));
        const Int n = static_cast<Int>(c.data.size());
        // ASSERT stops the case before column reads run with a wrong channel count.
        ASSERT_EQ(DATASET_INFO.LAST(1), n);
        EXPECT_EQ(column(DATASET_POINTS.POINT_SIZE, 1, n + 1), c.edges);
        EXPECT_EQ(column(DATASET_POINTS.POINT_DATA, 1, n), c.data);
        // Set 2 follows the n channels and one closing boundary, so n = 2 gives 4.
        EXPECT_EQ(DATASET_INFO.FIRST(2), n + 2);
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(ExportReader, MissingSectionsAndOtherSets) {
    // exportFile writes under this same name, so `p` is the path the messages quote.
    const std::string p = path("export.txt");
    // Without a KLN section set 1 is loaded alone.
    Sections s;
    // A changed marker hides the KLN section while VRDQ still reads.
    s.kln[0] = "-------- KLN DATA --------";
    core::tell(READ_JQX_ZAV(exportFile(s.file()), 1, kTrue));
    EXPECT_EQ(messages, (std::vector<Message>{{"Cannot find KLN data", "Cannot find KLN data in file " + p}}));
    EXPECT_EQ(DATASET_INFO.PRESENT(1), 1);
    EXPECT_EQ(DATASET_INFO.PRESENT(2), 0);
    EXPECT_EQ(DATASET_INFO.N_SETS, 1);
    EXPECT_EQ(PLOT_RANGE.SHOW_ALL_SETS, kTrue);

    // Without a VRDQ section (or one whose lines do not read), or for another
    // set than 1, nothing changes.
    Lines noVrdq(1001, "filler");  // the marker after 1000 lines
    for (const auto& l : Sections().file()) noVrdq.push_back(l);
    Sections noColon;
    // Without its colon the lower boundary line does not read.
    noColon.vrdq[2] = "Lower channel boundary (nm) 10.0";
    Sections truncated;
    // The section keeps its marker and first three value lines, and no KLN follows.
    truncated.vrdq.resize(4);
    truncated.kln.clear();
    const Int last = DATASET_INFO.LAST(1);
    // Each file, including an empty one, must leave set 1 as the first part loaded it.
    for (const Lines& file : {noVrdq, noColon.file(), truncated.file(), Lines{}}) {
        messages.clear();
        core::tell(READ_JQX_ZAV(exportFile(file), 1, kTrue));
        EXPECT_EQ(messages, (std::vector<Message>{{"Cannot find VRDQ data", "Cannot find VRDQ data in file " + p}}));
        EXPECT_EQ(DATASET_INFO.LAST(1), last);
        EXPECT_EQ(DATASET_INFO.PRESENT(1), 1);
    }
    messages.clear();
    // Asking for set 2 gives one message and loads nothing.
    core::tell(READ_JQX_ZAV(exportFile(Sections().file()), 2, kTrue));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "JQX ZAV data");
    EXPECT_EQ(DATASET_INFO.PRESENT(2), 0);
    messages.clear();
    // A file that does not exist makes tell return false.
    EXPECT_FALSE(core::tell(READ_JQX_ZAV(path("missing.txt"), 1, kTrue)));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "File not read");
}

// The free-format import hands an export to this reader when the template
// says so.
TEST_F(ExportReader, ReachedThroughTheFreeFormatImport) {
    // This flag makes READFREEFORM pass the file to this reader. Set 1's title is set beforehand
    // and stays, while the direct call in the first test sets the file name.
    FREEFORMAT.FF_INSTRUMENT_EXPORT = kTrue;
    FREEFORMAT.FF_TITLE_ROW = 1;
    DATASET_TEXT.PLOT_TITLE(1) = "kept";
    core::tell(READFREEFORM(exportFile(Sections().file()), 1, kTrue));
    EXPECT_EQ(DATASET_INFO.N_SETS, 2);
    EXPECT_EQ(DATASET_TEXT.PLOT_TITLE(1).str(), "kept");
}

// Lines are read up to 3000 characters: a section longer than that keeps
// the channels whose values all lie within them.
TEST_F(ExportReader, LongLinesAreCut) {
    // There are 600 channels, and each upper value takes 7 characters, "1001.0," to "1600.0,".
    // With the 3000-character cut the upper line is the shortest to end: 3000 − 6 = 2994 = 427 × 7
    // + 5. The flag line keeps 1496 values, the midpoints 749 and the concentrations 747.
    std::string flags = "Include:", upper = "Upper:", mid = "Mid:", conc = "Conc: a: b:";
    for (int j = 1; j <= 600; ++j) {
        flags += " 1";
        upper += std::to_string(1000 + j) + ".0,";  // 7 characters each
        mid += "1.0,";
        conc += "1.0,";
    }
    Sections s;
    s.vrdq = {s.vrdq[0], flags, "Lower: 1000.0", upper, mid, conc};
    core::tell(READ_JQX_ZAV(exportFile(s.file()), 1, kTrue));
    // 427 whole values after "Upper:", then "1428." up to the cut.
    EXPECT_EQ(DATASET_INFO.LAST(1), 428);
    EXPECT_EQ(DATASET_POINTS.POINT_SIZE(429), 1428.0f);
    // Set 2 starts at 428 + 2, after the closing boundary at 429.
    EXPECT_EQ(DATASET_INFO.FIRST(2), 430);
    EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace files
