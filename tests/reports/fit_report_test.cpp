/*
 * Checks the fitting-parameters page that FIT_REPORT builds on a unit through a sequence of calls.
 * Mode 1 opens the unit and writes the head, adding the given set's table unless the last argument
 * is 0. Mode 0 appends a set's table, and mode -1 closes the unit and writes the page. The opening
 * and appending calls here return no outcome; the closing one reports whether the page could be
 * created. The fixture prepares a two-mode lognormal fit of set 1 in a temporary folder, and
 * markupToHtml, which escapes user texts in headers, is checked on its own.
 */
#include "reports/fit_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/api/windows.h"
#include "support/file_bytes.h"
#include "support/set_layout.h"
#include "tests/temp_folder.h"

namespace reports {
namespace {

namespace fs = std::filesystem;
using core::DATASET_INFO;
using core::FIT_RESULTS;
using core::FIT_SETTINGS;

// Reads in binary mode, so line ends other than the newline stay in the lines; a file that does
// not exist gives no lines.
std::vector<std::string> lines(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

std::vector<std::string> linesContaining(const std::vector<std::string>& all, std::string_view part) {
    std::vector<std::string> out;
    for (const auto& l : all)
        if (l.find(part) != std::string::npos) out.push_back(l);
    return out;
}

class FitReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetInitialState();
        // Report units and windows are reset here and again in TearDown, so each test starts
        // without the state another one left.
        resetFitReportUnits();
        platform::resetWindows();
        folder_ = test_support::makeTempFolder("quiblen_fit_report_");
        page_ = (folder_ / "Fit_Report.htm").string();

        // Set 1: a lognormal fit of two modes requested as (2, 1002, 1002);
        // mode 3 came out degenerate.
        FIT_SETTINGS.FIT_FUNCTION(1, 1) = 2;
        // Requested code 2 shows as "Lognormal" and 1002 as "Auto Lognormal"; a mode result of 0
        // shows as "None" in the Final column.
        FIT_SETTINGS.FIT_FUNCTION(2, 1) = 1002;
        FIT_SETTINGS.FIT_FUNCTION(3, 1) = 1002;
        FIT_RESULTS.MODE_RESULT(1, 1) = 2;
        FIT_RESULTS.MODE_RESULT(2, 1) = 2;
        FIT_RESULTS.MODE_RESULT(3, 1) = 0;
        // Mode 1 prints as 123.5, 5.0000E-02 and 1.800, and mode 2's total and mean print in
        // exponent form, 1.2345E-03 and 1.2346E+04.
        setParams(1, 1, 123.456f, 0.05f, 1.8f);
        setParams(2, 1, 0.0012345f, 12345.6f, 2.0f);
        // Index 4 of mode 1 carries the final fit criterion, which is printed as 0.0123 beside the
        // target.
        FIT_RESULTS.FIT_PARAMS(4, 1, 1) = 0.01234f;
        FIT_RESULTS.INTERVALS_IN_FIT(1) = 24;
        // Shown as the fit's size range, 0.05 and 25.0 um.
        DATASET_INFO.FIT_START(1) = 0.05f;
        DATASET_INFO.FIT_END(1) = 25.0f;
        DATASET_INFO.WEIGHTING_DISP(1) = 4;
        core::UNITS.WEIGHT_UNITS_DISP(1) = 3;
        // Set 1 holds the amounts its fit was made from.
        test_support::placeComponentSet(1, 24);
        core::DATASET_POINTS.FIT_DATA.fill(1.0f);
    }
    void TearDown() override {
        resetFitReportUnits();
        platform::resetWindows();
        fs::remove_all(folder_);
    }
    // Indexes 1 to 3 of FIT_PARAMS are the total, mean and spread of mode m in set k.
    static void setParams(int m, int k, float total, float mean, float spread) {
        FIT_RESULTS.FIT_PARAMS(1, m, k) = total;
        FIT_RESULTS.FIT_PARAMS(2, m, k) = mean;
        FIT_RESULTS.FIT_PARAMS(3, m, k) = spread;
    }
    fs::path folder_;
    std::string page_;
};

TEST_F(FitReportTest, OneTablePageLineByLine) {
    // Merge ratio 2 prints as "2:1", and 48 intervals with 24 converted print as "48 into 24".
    core::CONDITIONING.USED_MERGE_RATIO(1) = 2;
    DATASET_INFO.N_INTERVALS(1) = 48;
    DATASET_INFO.N_CONV(1) = 24;
    // Opens with set 1's table, then closes, which writes the page.
    FIT_REPORT(page_, "data.qbl", 5, 1, 1, 1);
    FIT_REPORT(page_, "data.qbl", 5, -1, 1, 1);
    const std::vector<std::string> expected = {
        "<meta charset=\"utf-8\">",
        "<style>",
        "TD.Header {font-size : 14pt; font-family : Arial; font-weight : bold; background-color: Silver;}",
        "TD.Label {font-size : 12pt; font-family : Arial; font-weight : bold;}",
        "</style>",
        "<script language=\"javascript\">",
        "var ipass = 0;",
        "var color_default = \"Silver\";",
        "var color_hilite = \"White\";",
        "function JumpToFile(file){",
        "table_object_new=document.getElementById(file+\"_Table\");",
        "if(!table_object_new) return;",
        "if(ipass == 1) {table_object_old.bgColor=color_default; table_object_old.frame=\"void\";}",
        "table_object_new.bgColor=color_hilite;",
        "table_object_new.frame=\"box\";",
        "if(location.hash != \"#\"+file) location.hash=file;",
        "table_object_old=table_object_new;",
        "ipass=1;",
        "}",
        "window.addEventListener(\"message\", function(event){var m = event.data; if (m && m.quiblen == "
        "\"JumpToFile\" && typeof m.file == \"string\") JumpToFile(m.file);});",
        "</script>",
        "<body onload=JumpToFile(\"File1\")>",
        "<table><tr><td>",
        "<a name=\"File1\">",
        "<table name=\"File1_Table\" id=\"File1_Table\" bgcolor=\"Silver\" frame=\"void\">",
        "<tr><td align=\"center\" colspan=3 class=\"Header\">Fitting parameters for Component Data Set 1</td></tr>",
        "<tr><td class=\"Label\">Particle size:</td><td colspan=2>Dp [&micro;m]</td></tr>",
        "<tr><td class=\"Label\">Particle weighting:</td><td colspan=2>V [&micro;m<sup>3</sup>/cc]</td></tr>",
        "<tr><td class=\"Label\">Data interval merge ratio:</td><td colspan=2>2:1</td></tr>",
        "<tr><td class=\"Label\">Data intervals merged:</td><td colspan=2>48 into 24</td></tr>",
        "<tr><td class=\"Label\">Minimum particle size in fit:</td><td colspan=2>0.05 [&micro;m]</td></tr>",
        "<tr><td class=\"Label\">Maximum particle size in fit:</td><td colspan=2>25.0 [&micro;m]</td></tr>",
        "<tr><td class=\"Label\">Data intervals in fit:</td><td colspan=2>24</td></tr>",
        "<tr><td class=\"Label\">0 data:</td><td  colspan=2>Excluded</td></tr>",
        "<tr><td class=\"Label\" valign=\"bottom\"><br>Fit Conditions</td><td class=\"Label\" "
        "valign=\"bottom\">Target</td><td class=\"Label\" valign=\"bottom\">Final</td></tr>",
        "<tr><td  class=\"Label\">Fit criteria:</td><td>0.02</td>",
        "<td>0.0123</td></tr>",
        "<tr><td colspan=3 class=\"Label\">Fit Functions</td></tr>",
        "<tr><td class=\"Label\" align=right>Mode 1:</td><td>Lognormal</td>   <td>Lognormal</td></tr>",
        "<tr><td class=\"Label\" align=right>Mode 2:</td><td>Auto Lognormal</td><td>Lognormal</td></tr>",
        "<tr><td class=\"Label\" align=right>Mode 3:</td><td>Auto Lognormal</td><td>None</td></tr>",
        "<tr><td colspan=3 class=\"Label\">Fit Parameters</td></tr>",
        "<tr><td class=\"Label\" align=right>Mode 1:</td>",
        "<td>Total:</td><td>123.5</td></tr>",
        "<tr><td></td><td>Mean:</td><td>5.0000E-02</td></tr>",
        "<tr><td></td><td>Spread:</td><td>1.800</td></tr>",
        "<tr><td class=\"Label\" align=right>Mode 2:</td>",
        "<td>Total:</td><td>1.2345E-03</td></tr>",
        "<tr><td></td><td>Mean:</td><td>1.2346E+04</td></tr>",
        "<tr><td></td><td>Spread:</td><td>2.000</td></tr>",
        " </table></td></tr><tr><td><br></td></tr><tr><td><BR>",
        "</td></tr></table>",
        "</body>",
    };
    // The whole page is compared line by line: head, script, the outer table and the one set
    // table.
    EXPECT_EQ(lines(page_), expected);
}

// A set whose fit includes no interval with an amount above 0 was not
// fitted: its table says so in place of a range, criterion, functions and
// parameters.
TEST_F(FitReportTest, ASetWithNothingToFitSaysSo) {
    core::DATASET_POINTS.FIT_DATA.fill(0.0f);
    // Only interval 3 holds an amount, and it is left out, so no included interval is above 0.
    core::DATASET_POINTS.FIT_DATA(3) = 5.0f;
    core::DATASET_POINTS.FIT_INCLUDE(3) = core::kFalse;  // left out of the fit
    FIT_REPORT(page_, "data.qbl", 5, 1, 1, 1);
    FIT_REPORT(page_, "data.qbl", 5, -1, 1, 1);
    const auto all = lines(page_);
    EXPECT_EQ(linesContaining(all, "<tr><td class=\"Label\">Fit:</td>"),
              (std::vector<std::string>{"<tr><td class=\"Label\">Fit:</td><td colspan=2>Nothing to fit: no interval "
                                        "in the fit holds an amount above 0</td></tr>"}));
    for (const char* gone : {"Minimum particle size", "Data intervals in fit", "Final", "Fit Functions", "Mode 1"})
        EXPECT_TRUE(linesContaining(all, gone).empty()) << gone;
    // The conditioning row stays.
    EXPECT_EQ(linesContaining(all, "Ints/decade").size(), 1u);
    EXPECT_EQ(all.back(), "</body>");
}

// A set merged by intervals per decade (a merge ratio of 1) is reported
// with the intervals per decade in force, as the plot's table gives them,
// and how many intervals became how many; no merge ratio is claimed.
TEST_F(FitReportTest, ConditioningByIntervalsPerDecadeIsReported) {
    // Merge ratio 1 means merging by intervals per decade, so the row shows MAX_INT_PER_DECADE,
    // 30.
    core::CONDITIONING.USED_MERGE_RATIO(1) = 1;
    core::CONDITIONING.MAX_INT_PER_DECADE(1) = 30;
    DATASET_INFO.N_INTERVALS(1) = 571;
    DATASET_INFO.N_CONV(1) = 24;
    FIT_REPORT(page_, "tracking.csv", 5, 1, 1, 1);
    FIT_REPORT(page_, "tracking.csv", 5, -1, 1, 1);
    const auto all = lines(page_);
    EXPECT_EQ(linesContaining(all, "Ints/decade"),
              (std::vector<std::string>{"<tr><td class=\"Label\">Ints/decade:</td><td colspan=2>30</td></tr>"}));
    EXPECT_EQ(linesContaining(all, "merged"),
              (std::vector<std::string>{
                  "<tr><td class=\"Label\">Data intervals merged:</td><td colspan=2>571 into 24</td></tr>"}));
    EXPECT_TRUE(linesContaining(all, "merge ratio").empty());
}

// The pass's calls for sets 1, 2 and the composite: three tables with the
// anchors File1 to File3; components are named by their set number.
TEST_F(FitReportTest, TablesOfSeveralSetsAndTheirAnchors) {
    // Sets 1 and 3 hold 10 intervals and set 2 none; the tables go to sets 1 and 3 and to the
    // composite, set 5.
    test_support::layOutSets({10, 0, 10});
    test_support::placeComposite(10);
    FIT_REPORT(page_, "data.qbl", 5, 1, 1, 3);
    FIT_REPORT(page_, "data.qbl", 5, 0, 3, 3);
    FIT_REPORT(page_, "data.qbl", 5, 0, 5, 3);
    FIT_REPORT(page_, "data.qbl", 5, -1, 1, 3);
    // After closing, the unit is shut but its table count of 3 is still reported.
    EXPECT_EQ(fitTableCount(5), 3);
    EXPECT_FALSE(fitReportOpen(5));
    const auto all = lines(page_);
    // Anchors count tables in page order, not by set number, so set 3's table is File2.
    EXPECT_EQ(linesContaining(all, "<a name="),
              (std::vector<std::string>{"<a name=\"File1\">", "<a name=\"File2\">", "<a name=\"File3\">"}));
    const auto headers = linesContaining(all, "class=\"Header\">");
    ASSERT_EQ(headers.size(), 3u);
    EXPECT_NE(headers[0].find(">Fitting parameters for Component Data Set 1<"), std::string::npos);
    EXPECT_NE(headers[1].find(">Fitting parameters for Component Data Set 3<"), std::string::npos);
    EXPECT_NE(headers[2].find(">Fitting parameters for Composite Data Set<"), std::string::npos);
    EXPECT_EQ(all.back(), "</body>");
    // Appending writes no second head or body.
    EXPECT_EQ(linesContaining(all, "<body").size(), 1u);
}

TEST_F(FitReportTest, ZeroTreatmentRows) {
    struct Case {
        int flag;
        const char* row;
    };
    // Each case opens and closes unit 5 again and overwrites the page: flags 0 and 1 name their
    // treatment, and 2 leaves the row out.
    for (const Case& c : {Case{0, "Treated as real data"}, Case{1, "Excluded"}, Case{2, nullptr}}) {
        core::CONDITIONING.ZEROS_FLAG(1) = c.flag;
        FIT_REPORT(page_, "", 5, 1, 1, 1);
        FIT_REPORT(page_, "", 5, -1, 1, 1);
        const auto rows = linesContaining(lines(page_), "0 data:");
        if (c.row) {
            ASSERT_EQ(rows.size(), 1u) << c.flag;
            EXPECT_NE(rows[0].find(c.row), std::string::npos);
        } else {
            EXPECT_TRUE(rows.empty()) << c.flag;
        }
    }
}

// A multi-fit run: the head once, then tables headed by file: its name
// and the set the table holds, or the set's title when the name is blank;
// user texts are escaped, the program's own mark-up tags pass. Tables
// headed by set stay so, whatever flag a multi-fit run left.
TEST_F(FitReportTest, MultiFitTablesNameTheirFileAndSet) {
    constexpr TableHeading kByFile = TableHeading::ByFile;
    core::APP_STATE.MULTIFIT_RUNNING = core::kTrue;
    // Unit 13 opens with the head alone, so no table is counted yet.
    FIT_REPORT(page_, "", 13, 1, 1, 0, kByFile);
    EXPECT_EQ(fitTableCount(13), 0);
    // The file name is escaped in the header and followed by the set; set 5 reads as composite.
    FIT_REPORT(page_, "run<1>.qbl", 13, 0, 1, 2, kByFile);
    FIT_REPORT(page_, "run<1>.qbl", 13, 0, 5, 2, kByFile);
    core::DATASET_TEXT.PLOT_TITLE(2) = "<script>alert(1)</script> PM<sub>2.5</sub> & more";
    // A blank name falls back on the set's title: the script tags are escaped, the sub tags pass
    // and the ampersand becomes an entity.
    FIT_REPORT(page_, "", 13, 0, 2, 2, kByFile);
    core::DATASET_TEXT.PLOT_TITLE(1) = "";
    FIT_REPORT(page_, "", 13, 0, 1, 2, kByFile);  // neither name nor title: no header line
    // Without a heading argument the table is headed "Component Data Set 2", even though the
    // multi-fit flag is raised and a name is given.
    FIT_REPORT(page_, "run2.qbl", 13, 0, 2, 2);   // by set
    FIT_REPORT(page_, "", 13, -1, 1, 2);
    const std::string page = test_support::fileBytes(page_);
    EXPECT_EQ(page.find("<script>alert"), std::string::npos);
    const auto headers = linesContaining(lines(page_), "class=\"Header\">");
    const std::string head = "<tr><td align=\"center\" colspan=3 class=\"Header\">Fitting parameters for ";
    EXPECT_EQ(headers, (std::vector<std::string>{
                           head + "run&lt;1&gt;.qbl, set 1</td></tr>",
                           head + "run&lt;1&gt;.qbl, composite</td></tr>",
                           head + "&lt;script&gt;alert(1)&lt;/script&gt; PM<sub>2.5</sub> &amp; more, set 2</td></tr>",
                           head + "Component Data Set 2</td></tr>",
                       }));
    // All five calls after opening made tables, the one without a header line included, so the
    // anchors reach File5.
    EXPECT_EQ(linesContaining(lines(page_), "<a name=").back(), "<a name=\"File5\">");
    // The page records each table's file name unescaped, and blank where none was given or where
    // the table is headed by set.
    EXPECT_EQ(lastFitReportPage().files, (std::vector<std::string>{"run<1>.qbl", "run<1>.qbl", "", "", ""}));
}

// Tables of a page written before, carried to a new page: as they were,
// numbered as the new page's tables.
TEST_F(FitReportTest, KeptTablesAreNumberedOnTheirNewPage) {
    // A first page: the head only, then two tables added by file, then closed.
    FIT_REPORT(page_, "", 5, 1, 1, 0);
    appendFitTable(5, "a.qbl", 1, TableHeading::ByFile);
    appendFitTable(5, "b.qbl", 1, TableHeading::ByFile);
    FIT_REPORT(page_, "", 5, -1, 1, 0);
    const FitReportPage before = lastFitReportPage();
    ASSERT_EQ(before.bodies.size(), 2u);

    FIT_REPORT(page_, "", 5, 1, 1, 0);
    // Index 1 picks the second kept table, the one for b.qbl; index 2 is past the two and adds
    // nothing.
    appendKeptFitTable(5, before, 1);
    appendFitTable(5, "c.qbl", 1, TableHeading::ByFile);
    appendKeptFitTable(5, before, 2);  // no such table
    FIT_REPORT(page_, "", 5, -1, 1, 0);
    const FitReportPage& after = lastFitReportPage();
    EXPECT_EQ(after.files, (std::vector<std::string>{"b.qbl", "c.qbl"}));
    EXPECT_EQ(after.bodies[0], before.bodies[1]);
    const auto all = lines(page_);
    // Kept and new tables are numbered File1 and File2 on the new page, and their headers are
    // unchanged.
    EXPECT_EQ(linesContaining(all, "<a name="), (std::vector<std::string>{"<a name=\"File1\">", "<a name=\"File2\">"}));
    const auto headers = linesContaining(all, "class=\"Header\">");
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_NE(headers[0].find("for b.qbl, set 1<"), std::string::npos);
    EXPECT_NE(headers[1].find("for c.qbl, set 1<"), std::string::npos);
}

// Mode 1 with no table: the page's body is the outer table alone.
TEST_F(FitReportTest, HeadOnlyPage) {
    // A last argument of 0 adds no table.
    FIT_REPORT(page_, "", 5, 1, 1, 0);
    FIT_REPORT(page_, "", 5, -1, 1, 0);
    const auto all = lines(page_);
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(all.end() - 4, all.end()),
              (std::vector<std::string>{"<body onload=JumpToFile(\"File1\")>", "<table><tr><td>", "</td></tr></table>",
                                        "</body>"}));
}

// Appending to or closing a unit that no mode 1 opened writes nothing.
TEST_F(FitReportTest, UnitNotOpenWritesNothing) {
    // Unit 13 was never opened, so appending and closing do nothing; mode 1 on units 0 and 101
    // leaves no file either.
    FIT_REPORT(page_, "", 13, 0, 1, 1);
    FIT_REPORT(page_, "", 13, -1, 1, 1);
    FIT_REPORT(page_, "", 0, 1, 1, 1);
    FIT_REPORT(page_, "", 101, 1, 1, 1);
    EXPECT_FALSE(fs::exists(page_));
    EXPECT_EQ(fitTableCount(13), 0);
}

// A page that cannot be created: one attempt, at the closing call, whose
// outcome says so (the plot shows it in the status bar); the other calls
// write nothing and say nothing. The next page is written.
TEST_F(FitReportTest, PageThatCannotBeCreated) {
    const std::string blocked = (folder_ / "blocked").string();
    // A folder at the page's path makes creating the page fail.
    fs::create_directories(blocked);  // a folder where the page should be
    EXPECT_FALSE(FIT_REPORT(blocked, "", 5, 1, 1, 2));
    EXPECT_FALSE(FIT_REPORT(blocked, "", 5, 0, 2, 2));
    // The closing call fails with a single message, the failure text for that path, and the folder
    // is left in place.
    const std::optional<core::Outcome> closed = FIT_REPORT(blocked, "", 5, -1, 1, 2);
    // The unit is shut even though writing failed, so the next mode 1 starts a new page.
    EXPECT_FALSE(fitReportOpen(5));
    ASSERT_TRUE(closed);
    EXPECT_FALSE(closed->ok());
    ASSERT_EQ(closed->messages().size(), 1u);
    EXPECT_EQ(closed->messages()[0].text, fitReportFailureText(blocked));
    EXPECT_TRUE(fs::is_directory(blocked));

    // The next page, on a path that can be created, is written with its one table and no messages.
    EXPECT_FALSE(FIT_REPORT(page_, "", 5, 1, 1, 1));
    const std::optional<core::Outcome> written = FIT_REPORT(page_, "", 5, -1, 1, 1);
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->ok());
    EXPECT_TRUE(written->messages().empty());
    EXPECT_EQ(fitTableCount(5), 1);
}

TEST(MarkupToHtml, EscapesUserTextButKeepsSharedTags) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The tags b, i, sub, sup and u pass, while script, sigma and malformed tags are escaped. A
    // tag left open is closed at the end, and a close with no matching innermost open tag is
    // escaped. Quotes, apostrophes and lone brackets become entities.
    for (const Case& c : {
             Case{"plain", "plain"},
             Case{"a<b>bold</b> & <i>it</i>", "a<b>bold</b> &amp; <i>it</i>"},
             Case{"D<sub>50</sub> x<sup>2</sup> <u>u</u>", "D<sub>50</sub> x<sup>2</sup> <u>u</u>"},
             Case{"<script>x</script>", "&lt;script&gt;x&lt;/script&gt;"},
             Case{"<b>open", "<b>open</b>"},
             Case{"close</b>", "close&lt;/b&gt;"},
             Case{"<b><i>crossed</b></i>", "<b><i>crossed&lt;/b&gt;</i></b>"},
             Case{"<sigma><//sub> \"q\" 'a'", "&lt;sigma&gt;&lt;//sub&gt; &quot;q&quot; &#39;a&#39;"},
             Case{"a < b > c", "a &lt; b &gt; c"},
         }) {
        EXPECT_EQ(markupToHtml(c.in), c.out) << c.in;
    }
}

}  // namespace
}  // namespace reports
