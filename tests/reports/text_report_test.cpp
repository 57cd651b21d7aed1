/*
 * Checks the plain-text report writer and its number-to-text helpers against data sets built
 * directly in the core's global tables. The fixture resets all global state, restores the default
 * report sections and pins the clock, so each report depends only on the set a test builds. A test
 * fills a set (edges and amounts, or the tutorial's points), runs the conversion, may place fitted
 * modes, then calls report(). report() writes the file into a temporary folder and reads it back
 * as lines, which the tests inspect by fixed column offsets or by their leading text.
 */
#include "reports/text_report.h"
#include "reports/module_state.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <string>
#include <vector>

#include "core/defaults.h"
#include "platform/api/os_services.h"
#include "report_fixture.h"
#include "reports/statistics.h"

namespace reports_test {
namespace {

using core::DATASET_INFO;
using core::DATASET_POINTS;

// Each number is formatted by a Fortran-style form, then leading blanks and trailing zeros are
// dropped. A value too wide for its field keeps all its digits, as with -123456.78 under F7.2,
// instead of a field of stars.
TEST(NumberTexts, WrittenShortenedAndNeverStarred) {
    struct Case {
        Real value;
        const char* form;
        const char* text;
    };
    const Case cases[] = {
        {1.5e-5f, "(1PG9.3)", "1.5E-5"},
        {0.0f, "(1PG9.3)", "0.0"},
        {115.0f, "(1PG10.3)", "115.0"},
        {0.51375121f, "(1PG14.4)", "0.5138"},
        {-1.23456e-12f, "(1PG12.4)", "-1.2346E-12"},
        {5.25f, "(F7.2)", "5.25"},
        {12.5f, "(F7.2)", "12.5"},
        // too wide for F7.2: the digits stay
        {-123456.78f, "(F7.2)", "-123456.78"},
        {3.0e38f, "(F7.2)", "300000000549775575777803994281145270272.0"},
        // a statistic that does not exist
        {reports::kUndefined, "(1PG9.3)", "---"},
    };
    // The expected text labels any failing case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(reports::RCHARLOD(c.value, c.form), c.text);
    }
    EXPECT_EQ(reports::ICHARLOD(7, "(i4)"), "7");
    EXPECT_EQ(reports::ICHARLOD(-34, "(i4)"), "-34");
    EXPECT_EQ(reports::ICHARLOD(123456, "(i4)"), "123456");
    // Never empty, whatever the form.
    EXPECT_EQ(reports::RCHARLOD(1.0f, "(Q9.3)"), " ");
    EXPECT_EQ(reports::ICHARLOD(1, ""), " ");
}

// Fixture that gives every test the same starting state and a scratch folder for the report file.
class TextReport : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetInitialState();
        // Report sections live in module state that the tests switch off and that REPORT itself
        // writes (section 17). Copying them from a freshly built ModuleState keeps one test's
        // switches out of the next.
        reports::detail::moduleState().REPORT_SECTIONS = reports::detail::ModuleState{}.REPORT_SECTIONS;
        // With a fixed date and time, the report's header matches the saved tutorial report.
        platform::overrideDateTime(&kWhen);
    }
    void TearDown() override { platform::overrideDateTime(nullptr); }

    // The report of the current set, line by line.
    std::vector<std::string> report() {
        (void)reports::REPORT((folder_.path() / "report.txt").string());
        // The Outcome is discarded here. Tests that check failures call REPORT themselves.
        return fileLines(folder_.path() / "report.txt");
    }

    // Set 1 classified from edges and amounts (micrometres, number), its
    // fitting range every interval.
    static void classifiedSet(const std::vector<Real>& edges, const std::vector<Real>& amounts) {
        placeSet(1, edges, amounts);
        DATASET_INFO.CURRENT_SET = 1;
        core::CONVERTDATA(1);
        // The fitting range is set after CONVERTDATA, because N_CONV is only known once the
        // conversion has run.
        DATASET_INFO.FIT_FIRST(1) = 1;
        DATASET_INFO.FIT_LAST(1) = DATASET_INFO.N_CONV(1);
    }

    static constexpr platform::DateTime kWhen{2024, 3, 5, 9, 7, 0, 0};
    TempFolder folder_{"text_report"};
};

// The line that begins (after its indentation) with the text.
std::string lineStarting(const std::vector<std::string>& lines, std::string_view start) {
    // Lines that are empty or all blanks are skipped. The first match is returned, and an empty
    // string means no line matched, which the tests use to check that a section is absent.
    for (const auto& l : lines)
        if (l.find_first_not_of(' ') != std::string::npos && l.substr(l.find_first_not_of(' ')).starts_with(start))
            return l;
    return {};
}

// Tutorial 1's set as the program loads it (number per cm3 against
// micrometres, 34 frequency points), with the three lognormal modes its
// fit gives.
void tutorialOne() {
    static constexpr std::array<Real, 34> sizes{
        0.523f, 0.542f, 0.583f, 0.626f, 0.673f, 0.723f, 0.777f, 0.835f, 0.898f, 0.965f, 1.037f, 1.114f,
        1.197f, 1.286f, 1.382f, 1.486f, 1.596f, 1.715f, 1.843f, 1.981f, 2.129f, 2.288f, 2.458f, 2.642f,
        2.839f, 3.051f, 3.278f, 3.523f, 3.786f, 4.068f, 4.371f, 4.698f, 5.048f, 5.425f,
    };
    static constexpr std::array<Real, 34> data{
        3.7372f, 3.8686f, 4.4357f, 4.4643f, 4.281f,  4.1049f, 3.8226f, 2.8126f, 2.8082f,  2.3414f,  1.8348f, 2.4631f,
        1.9747f, 2.3461f, 2.9114f, 2.7097f, 4.0599f, 4.1727f, 3.8671f, 5.1405f, 6.3791f,  6.649f,   5.4845f, 6.5465f,
        5.1824f, 4.3453f, 2.804f,  3.7472f, 2.6572f, 1.2365f, 0.0f,    0.0f,    0.78765f, 0.97742f,
    };
    auto& I = DATASET_INFO;
    auto& P = DATASET_POINTS;
    // Defaults are restored before the fields are set, so nothing left from a previous test
    // reaches the comparison with the saved file.
    core::RESTORE_DEFAULTS();
    I.CURRENT_SET = 1;
    test_support::placeComponentSet(1, 34);
    I.DATA_TYPE_IN(1) = I.DATA_TYPE_DISP(1) = core::DATA_FREQUENCY;
    I.DENSITY_KGM3(1) = 1000.0f;
    I.N_CONV(1) = 34;
    for (Int i = 1; i <= 34; ++i) {
        P.POINT_SIZE2(i) = sizes[std::size_t(i - 1)];
        P.POINT_DATA(i) = data[std::size_t(i - 1)];
    }
    core::CONDITIONING.MAX_INT_PER_DECADE(1) = 100;
    core::DATASET_TEXT.PLOT_TITLE(1) = "Tutorial 1 Distribution";
    I.FIT_FIRST(1) = 1;
    I.FIT_LAST(1) = 34;
    I.FIT_START(1) = sizes.front();
    // The fit end is set to core::kTiny rather than to the last size.
    I.FIT_END(1) = core::kTiny;
    const Int requested[core::kModes] = {2, 1002, 999, 0, 0, 0};
    for (Int m = 1; m <= core::kModes; ++m) core::FIT_SETTINGS.FIT_FUNCTION(m, 1) = requested[m - 1];
    // The conversion needs the sizes, data and data types filled in above.
    core::CONVERTDATA(1);

    setMode(1, 1, core::FUNCTION_LOGNORMAL, 3.0394361f, 0.621783257f, 1.32172394f);
    setMode(1, 2, core::FUNCTION_LOGNORMAL, 4.98841429f, 2.18043184f, 1.63546062f);
    setMode(1, 3, core::FUNCTION_LOGNORMAL, 1.1121875f, 2.43890214f, 1.19804358f);
    // Mode 1 also gets a fourth fit parameter, beyond the three that setMode sets.
    core::FIT_RESULTS.FIT_PARAMS(4, 1, 1) = 0.0164355598f;
    // Only modes 1 to 3 are shown, so the report lists three modes.
    for (Int m = 4; m <= core::kModes; ++m) core::FIT_RESULTS.MODE_SHOWN(m, 1) = 0;
}

TEST_F(TextReport, TutorialOneAsSaved) {
    tutorialOne();
    const std::vector<std::string> lines = report();
    const std::vector<std::string> saved = fileLines(QUIBLEN_SOURCE_DIR "/tests/reports/data/tutorial1_report.txt");
    // The line counts are asserted first so that the loop below cannot index past either vector.
    ASSERT_EQ(lines.size(), saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i) EXPECT_EQ(lines[i], saved[i]) << "line " << i + 1;
    // The report records whether the set is shown as it was entered.
    EXPECT_EQ(reports::detail::moduleState().REPORT_SECTIONS(17), 1);
    // Changing one correction factor means the set is no longer shown as it was entered, so the
    // second report clears section 17. The test also expects section 19 to be 0 afterwards.
    core::DATASET_POINTS.DATA_CORR(3) = 2.0f;
    report();
    EXPECT_EQ(reports::detail::moduleState().REPORT_SECTIONS(17), 0);
    EXPECT_EQ(reports::detail::moduleState().REPORT_SECTIONS(19), 0);
}

// Data 50, 100, 80 on 1-2-4-8 um; one narrow lognormal mode that puts its
// whole total into the middle interval.
TEST_F(TextReport, ClassifiedRowsWithTheModelAndTheirDifferences) {
    classifiedSet({1, 2, 4, 8}, {50, 100, 80});
    core::FIT_SETTINGS.FIT_FUNCTION(1, 1) = core::FUNCTION_LOGNORMAL;
    // Interval 3 is excluded and the set is converted again, so its row ends with the include flag
    // 0.
    DATASET_POINTS.POINT_INCLUDE(3) = core::kFalse;
    core::CONVERTDATA(1);
    struct Case {
        Real total;
        const char* middle;  // the difference in the middle row
    };
    // The middle interval holds 100, so the difference is (100 - total) / 100 * 100. For example,
    // total 94.75 gives 5.25 and total 200 gives -100.0.
    for (const Case c : {Case{94.75f, " 5.25"}, Case{87.5f, "12.5"}, Case{100.0f, "0.0"}, Case{200.0f, "-100.0"}}) {
        SCOPED_TRACE(c.total);
        setMode(1, 1, core::FUNCTION_LOGNORMAL, c.total, 2.83f, 1.01f);
        const std::vector<std::string> lines = report();
        const std::string header = lineStarting(lines, "Dp ");
        EXPECT_EQ(header, " Dp                    Converted Data  Analytical Data  % Diff.    Included");
        const std::string middle = lineStarting(lines, "2.0 ");
        ASSERT_FALSE(middle.empty());
        // Fixed columns: size at 10, converted data at 25, model at 40 (15 wide), difference from
        // 55 (15 wide), then the include flag.
        EXPECT_EQ(middle.substr(10, 4), " 2.0");
        EXPECT_EQ(middle.substr(25, 5), "100.0");
        // The model field is trimmed on the right before it is compared with the total, formatted
        // as 1PG12.4.
        EXPECT_EQ(middle.substr(40, std::string(textio::trimRight(middle.substr(40, 15))).size()),
                  reports::RCHARLOD(c.total, "(1PG12.4)"));
        EXPECT_EQ(middle.substr(55), std::string(c.middle) + std::string(15 - std::string(c.middle).size(), ' ') + "1");
        // No model in the outer intervals (raised to 1e-30); the excluded
        // one is flagged 0.
        const std::string first = lineStarting(lines, "1.0 ");
        EXPECT_EQ(first.substr(40, 8), "1.0E-30 ");
        // With a model of 1e-30 against data of 50, the difference is (50 - 1e-30) / 50 * 100,
        // which prints as 100.0.
        EXPECT_EQ(first.substr(55), "100.0          1");
        EXPECT_EQ(lineStarting(lines, "4.0 ").back(), '0');
        // The upper edge alone closes a classified table.
        EXPECT_EQ(lines.back(), "           8.0");
    }
}

// Modes 1 and 3 fitted with mode 2 empty between them (two modes fitted):
// both are listed, and the statistics of the fitted functions take both.
TEST_F(TextReport, EveryFittedModeWhereverItStands) {
    classifiedSet({0.5, 1, 2, 4, 8, 16, 32}, {20, 50, 100, 80, 40, 10});
    auto& F = core::FIT_SETTINGS;
    F.FIT_FUNCTION(1, 1) = core::FUNCTION_LOGNORMAL;
    F.FIT_FUNCTION(2, 1) = 0;
    F.FIT_FUNCTION(3, 1) = core::FUNCTION_LOGNORMAL;
    setMode(1, 1, core::FUNCTION_LOGNORMAL, 100.0f, 2.0f, 1.5f);
    setMode(1, 3, core::FUNCTION_LOGNORMAL, 50.0f, 6.0f, 1.4f);
    core::FIT_RESULTS.N_MODES_FITTED(1) = 2;
    const std::vector<std::string> lines = report();
    std::size_t rows = 0;
    // Starting at the line that contains "Par 1", two lines are skipped (that line and the one
    // after it). The mode rows are then counted up to the first line that is blank after
    // right-trimming. If "Par 1" is missing, the +2 would step past end().
    for (auto l = std::find_if(lines.begin(), lines.end(),
                               [](const std::string& x) { return x.find("Par 1") != std::string::npos; }) +
                  2;
         l < lines.end() && !textio::trimRight(*l).empty(); ++l)
        ++rows;
    EXPECT_EQ(rows, 2u);
    const std::string function = lineStarting(lines, "Function       :");
    ASSERT_FALSE(function.empty());
    // The function total in the statistics is 100 + 50 = 150, so both fitted modes count even
    // though mode 2 between them is empty.
    EXPECT_EQ(function.substr(28, 4), "150.");
}

TEST_F(TextReport, WithoutFittedModesThreeColumnsAndNoAnalyticParts) {
    classifiedSet({1, 2, 4, 8}, {50, 100, 80});
    // A correction of 0.5 on interval 2 turns its 100 into the 50 shown on the 2.0 row.
    DATASET_POINTS.DATA_CORR(2) = 0.5f;
    core::CONVERTDATA(1);
    const std::vector<std::string> lines = report();
    EXPECT_EQ(lineStarting(lines, "Analytical data:"), "");
    EXPECT_EQ(lineStarting(lines, "ANALYTICAL FITTING FUNCTIONS"), "");
    EXPECT_EQ(lineStarting(lines, "Size Classification"), "           Size Classification      Discrete Data  ");
    // No interval lies below 1 um, so the fraction is 0.0.
    EXPECT_EQ(lineStarting(lines, "Fraction < 1 [um]:"), "           Fraction < 1 [um]:         0.0");
    // size, converted value (corrected), data correction factor
    EXPECT_EQ(lineStarting(lines, "2.0 "), "           2.0           50.0           0.5");
    // The discrete total is the corrected sum: 50 + 50 + 80 = 180.
    EXPECT_EQ(lineStarting(lines, "Discrete data  :").substr(0, 33), "           Discrete data  : 180.0");
}

TEST_F(TextReport, CumulativeFormsCloseWithTheValueAtTheUpperEdge) {
    classifiedSet({1, 2, 4, 8}, {50, 100, 80});
    DATASET_INFO.DATA_TYPE_DISP(1) = core::DATA_CUM_LESS;
    core::CONVERTDATA(1);
    const std::vector<std::string> lines = report();
    EXPECT_NE(lineStarting(lines, "Converted Data Type    : Cumulative Less Than"), "");
    const std::string last = lines.back();
    EXPECT_EQ(last.substr(0, 14), "           8.0");
    // There are three intervals, so CONV_DATA(4) is the cumulative value at the upper edge, 8 um,
    // printed from column 25.
    EXPECT_EQ(last.substr(25), reports::RCHARLOD(DATASET_POINTS.CONV_DATA(4), "(1PG12.4)"));
}

TEST_F(TextReport, MergedIntervalsAreListedAsConverted) {
    const std::vector<Real> edges = logEdges(1.0, 10.0, 100);
    // The edges span one decade at 100 intervals per decade, with an amount of 1 in each.
    classifiedSet(edges, std::vector<Real>(edges.size() - 1, 1.0f));
    // 100 a decade merged to 30
    ASSERT_LT(DATASET_INFO.N_CONV(1), DATASET_INFO.N_INTERVALS(1));
    const std::vector<std::string> lines = report();
    std::size_t rule = 0;
    // The last row of underscores marks the start of the interval table.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == "           " + std::string(71, '_')) rule = i;
    // the intervals and their upper edge
    EXPECT_EQ(lines.size() - rule - 1, std::size_t(DATASET_INFO.N_CONV(1) + 1));
    EXPECT_EQ(lines.back().substr(0, 15), "           10.0");
}

TEST_F(TextReport, SectionsSwitchedOffAndAFileThatCannotBeWritten) {
    classifiedSet({1, 2, 4, 8}, {50, 100, 80});
    // With these four sections off, only the converted-data block is left, seven lines long.
    for (int s : {1, 2, 14, 24}) reports::detail::moduleState().REPORT_SECTIONS(s) = 0;
    const std::vector<std::string> lines = report();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "        =========================== CONVERTED DATA ============================");
    EXPECT_EQ(lines[2], "           Included intervals  : 1.0 - 4.0  (1 - 3)");

    // A file in a folder that does not exist, or the name of a folder:
    // nothing is written, and the message names the file.
    const std::filesystem::path nowhere = folder_.path() / "no such folder" / "report.txt";
    // One path is a file in a missing folder and the other is an existing folder. Each must fail
    // with a single message whose text contains the path.
    for (const std::filesystem::path& file : {nowhere, folder_.path()}) {
        SCOPED_TRACE(file);
        const core::Outcome written = reports::REPORT(file.string());
        EXPECT_FALSE(written.ok());
        ASSERT_EQ(written.messages().size(), 1u);
        EXPECT_EQ(written.messages()[0].caption, "File not written");
        EXPECT_NE(written.messages()[0].text.find(file.string()), std::string::npos) << written.messages()[0].text;
    }
    // A failed REPORT creates no missing folder and leaves the existing folder a folder.
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "no such folder"));
    EXPECT_TRUE(std::filesystem::is_directory(folder_.path()));
}

}  // namespace
}  // namespace reports_test
