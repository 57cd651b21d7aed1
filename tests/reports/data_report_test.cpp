#include "reports/data_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/size_conversion.h"
#include "report_fixture.h"
#include "reports/module_state.h"
#include "reports/statistics.h"
#include "support/same_state.h"
#include "support/scoped_locale.h"

namespace reports_test {
namespace {

using core::DATASET_INFO;

class DataReport : public ::testing::Test {
protected:
    void SetUp() override { core::resetInitialState(); }
};

TEST_F(DataReport, EveryPresentSetInEveryWeightingAndTheSettingsComeBack) {
    const std::vector<Real> edges = logEdges(0.01, 100.0, 30);
    placeSet(1, edges, modeAmounts(edges, core::FUNCTION_LOGNORMAL, 100.0f, 1.0f, 1.5f));
    setMode(1, 1, core::FUNCTION_LOGNORMAL, 100.0f, 1.0f, 1.5f);
    placeSet(2, edges, modeAmounts(edges, core::FUNCTION_LOGNORMAL, 10.0f, 0.1f, 2.0f));
    setMode(2, 1, core::FUNCTION_LOGNORMAL, 10.0f, 0.1f, 2.0f);
    auto& I = DATASET_INFO;
    I.PEG_DISPLAY = 1;
    I.SIZE_TYPE_DISP(1) = core::SIZE_AERO;  // shown as aerodynamic diameter
    I.CURRENT_SET = 2;
    for (Int k = 1; k <= 2; ++k) core::CONVERTDATA(k);
    const auto convertedBefore = core::DATASET_POINTS.CONV_SIZE;
    const auto typesBefore = I.SIZE_TYPE_DISP;
    const auto weightingsBefore = I.WEIGHTING_DISP;
    reports::detail::moduleState().REPORT_STATS.fill(-7.0f);

    reports::REPORT_HTML();

    EXPECT_EQ(I.CURRENT_SET, 2);
    EXPECT_EQ(I.PAGE_SET, 2);
    EXPECT_EQ(I.PEG_DISPLAY, 1);
    EXPECT_EQ(I.SIZE_TYPE_DISP, typesBefore);
    EXPECT_EQ(I.WEIGHTING_DISP, weightingsBefore);
    EXPECT_TRUE(core::DATASET_POINTS.CONV_SIZE == convertedBefore);
    // Set 1 in geometric diameters, the number mode in the Hatch-Choate
    // relations; set 2 with its own statistics (the peg held off).
    const double s1 = std::log(1.5), s2 = std::log(2.0);
    for (Int w = 1; w <= 5; ++w) {
        SCOPED_TRACE(w);
        const int p = w == 5 ? 3 : w - 1;
        EXPECT_NEAR(reports::detail::moduleState().REPORT_STATS(w, 1, 2, 3), std::exp(p * s1 * s1),
                    1e-5 * std::exp(p * s1 * s1));
        EXPECT_NEAR(reports::detail::moduleState().REPORT_STATS(w, 2, 2, 3), 0.1 * std::exp(p * s2 * s2),
                    1e-5 * 0.1 * std::exp(p * s2 * s2));
        EXPECT_NEAR(reports::detail::moduleState().REPORT_STATS(w, 1, 2, 1), std::exp(p * s1 * s1),
                    0.01 * std::exp(p * s1 * s1));
        for (Int k = 1; k <= 2; ++k) {
            // one lognormal mode: its median and its mode are its geometric
            // mean, over the data intervals (which hold it) as well
            const double mean = reports::detail::moduleState().REPORT_STATS(w, k, 2, 3);
            EXPECT_NEAR(reports::detail::moduleState().REPORT_STATS(w, k, 3, 3), mean, 1e-6 * mean);
            EXPECT_NEAR(reports::detail::moduleState().REPORT_STATS(w, k, 4, 3), mean, 1e-4 * mean);
            EXPECT_NEAR(reports::detail::moduleState().REPORT_STATS(w, k, 4, 2), mean, 1e-4 * mean);
        }
        for (int s = 1; s <= 5; ++s)
            for (int c = 1; c <= 3; ++c) EXPECT_EQ(reports::detail::moduleState().REPORT_STATS(w, 3, s, c), -7.0f);
    }
    EXPECT_NEAR(reports::detail::moduleState().REPORT_STATS(1, 1, 1, 3), 100.0, 1e-3);
    EXPECT_NEAR(reports::detail::moduleState().REPORT_STATS(1, 2, 1, 3), 10.0, 1e-4);
    EXPECT_NEAR(reports::detail::moduleState().REPORT_STATS(5, 1, 5, 3), 1.5, 1e-5);
}

// The statistics are taken from sets converted apart from what the plot
// shows: the point store (the report's scratch columns with it), the
// display settings, the fitting boundaries and range and the peg are to
// the byte as they were, here with a set shown as aerodynamic diameters
// with fitting boundaries, and one in a cumulative form.
TEST_F(DataReport, TheSetsThePlotShowsStayAsTheyAre) {
    const std::vector<Real> edges = logEdges(0.01, 100.0, 20);
    placeSet(1, edges, modeAmounts(edges, core::FUNCTION_LOGNORMAL, 100.0f, 1.0f, 1.5f));
    setMode(1, 1, core::FUNCTION_LOGNORMAL, 100.0f, 1.0f, 1.5f);
    placeSet(2, edges, modeAmounts(edges, core::FUNCTION_LOGNORMAL, 10.0f, 0.1f, 2.0f), core::WEIGHT_VOLUME);
    setMode(2, 1, core::FUNCTION_LOGNORMAL, 10.0f, 0.1f, 2.0f);
    auto& I = DATASET_INFO;
    I.PEG_DISPLAY = 0;
    I.SIZE_TYPE_DISP(1) = core::SIZE_AERO;
    I.DENSITY_KGM3(1) = 2500.0f;
    core::chooseFitBoundaries(1, 0.1f, 20.0f);
    I.DATA_TYPE_DISP(2) = core::DATA_CUM_LESS;
    for (Int k = 1; k <= 2; ++k) core::CONVERTDATA(k);
    I.PAGE_SET = I.CURRENT_SET;
    const test_support::StateSnapshot before;

    reports::REPORT_HTML();

    // The quadrature's table and the report's own table of statistics,
    // which the report fills, change.
    test_support::expectSameState(before, test_support::StateSnapshot(), {"CONVERSION_TABLES", "REPORT_STATS"});
    // The statistics are those of the aerodynamic diameters shown: the
    // data's number mean near the aerodynamic diameter of their geometric
    // 1 um, the mode (fitted to the set as shown) its own 1 and 1.5.
    const double aerodynamic = 1e6 * core::GEOAERO(1e-6f, 2500.0f, core::CONVERSION_TABLES.GAS_MEAN_FREE_PATH, "AERO");
    EXPECT_GT(aerodynamic, 1.5);
    EXPECT_NEAR(reports::detail::moduleState().REPORT_STATS(1, 1, 2, 1), aerodynamic, 0.02 * aerodynamic);
    EXPECT_NEAR(reports::detail::moduleState().REPORT_STATS(1, 1, 2, 3), 1.0, 1e-5);
    EXPECT_NEAR(reports::detail::moduleState().REPORT_STATS(1, 1, 5, 3), 1.5, 1e-5);
}

// Mode 1 keeps the display settings of every set aside; mode 2 puts them
// back and converts each set under them again.
TEST_F(DataReport, SavedSettingsComeBackWithTheSetsConverted) {
    const std::vector<Real> edges = logEdges(0.1, 10.0, 10);
    placeSet(1, edges, modeAmounts(edges, core::FUNCTION_LOGNORMAL, 100.0f, 1.0f, 1.5f));
    auto& I = DATASET_INFO;
    I.CONV_SETTING_X(1) = 3;
    I.DATA_TYPE_DISP(1) = core::DATA_CUM_LESS;
    core::CONVERTDATA(1);
    const auto converted = core::DATASET_POINTS.CONV_DATA;
    reports::SAVESETTINGS(1);
    I.CONV_SETTING_X(1) = 0;
    I.DATA_TYPE_DISP(1) = core::DATA_CLASSIFIED;
    I.SIZE_TYPE_DISP(1) = core::SIZE_AERO;
    I.WEIGHTING_DISP(1) = core::WEIGHT_MASS;
    core::CONVERTDATA(1);
    EXPECT_FALSE(core::DATASET_POINTS.CONV_DATA == converted);

    reports::SAVESETTINGS(2);

    EXPECT_EQ(I.CONV_SETTING_X(1), 3);
    EXPECT_EQ(I.DATA_TYPE_DISP(1), core::DATA_CUM_LESS);
    EXPECT_EQ(I.SIZE_TYPE_DISP(1), core::SIZE_DP);
    EXPECT_EQ(I.WEIGHTING_DISP(1), core::WEIGHT_NUMBER);
    EXPECT_TRUE(core::DATASET_POINTS.CONV_DATA == converted);
}

TEST_F(DataReport, VolumeFitReportedInNumberWeighting) {
    const std::vector<Real> edges = logEdges(0.001, 100.0, 30);
    placeSet(1, edges, modeAmounts(edges, core::FUNCTION_LOGNORMAL, 50.0f, 2.0f, 1.8f), core::WEIGHT_VOLUME);
    setMode(1, 1, core::FUNCTION_LOGNORMAL, 50.0f, 2.0f, 1.8f);
    reports::REPORT_HTML();
    EXPECT_NEAR(reports::detail::moduleState().REPORT_STATS(4, 1, 1, 3), 50.0, 1e-3);  // volume: factor 1
    const double s = std::log(1.8);
    const double dgN = 2.0 * std::exp(-3.0 * s * s);
    EXPECT_NEAR(reports::detail::moduleState().REPORT_STATS(1, 1, 2, 3), dgN, 1e-5 * dgN);
    // number from the volume data agrees with number from the volume fit
    EXPECT_NEAR(reports::detail::moduleState().REPORT_STATS(1, 1, 1, 1),
                reports::detail::moduleState().REPORT_STATS(1, 1, 1, 3),
                0.01 * reports::detail::moduleState().REPORT_STATS(1, 1, 1, 3));
}

// ---------------------------------------------------------------- the page

class DataReportPage : public DataReport {
protected:
    void SetUp() override {
        DataReport::SetUp();
        core::APP_STATE.PROGRAM_FOLDER = "/opt/My Quiblen/";
    }
    std::string pad50(const std::string& s) { return s + std::string(50 - s.size(), ' '); }
};

TEST_F(DataReportPage, SetsOneTwoAndTheComposite) {
    TempFolder folder("page");
    test_support::layOutSets({10, 10});
    test_support::placeComposite(10);
    core::MULTIPLOT_LIST.SET_LABEL(1) = "Ambient <b>&</b> indoor";
    core::MULTIPLOT_LIST.SET_LABEL(5) = "mf05";  // a multi-plot entry's, not the composite's
    core::DATASET_TEXT.PLOT_TITLE(5) = "Composite";
    core::UNITS.SIZE_UNITS_DISP(5) = 1;  // nm
    ASSERT_TRUE(reports::MAKEMAINFRAMEFILE().ok());
    const std::vector<std::string> page = fileLines("Dat_Report.htm");
    ASSERT_GE(page.size(), 9u);
    EXPECT_EQ(page[0], "<head>");
    EXPECT_EQ(page[1], "<meta charset=\"utf-8\">");
    EXPECT_EQ(page[2], "<base href=\"file:///opt/My%20Quiblen/\">");
    EXPECT_EQ(page[4], ".Header {font-size : 14pt;font-weight : bold; background-color: Silver;}");
    EXPECT_EQ(page.back(), "</body>");

    std::vector<std::string> anchors, headings, tables;
    for (const std::string& l : page) {
        if (l.rfind("<a name=", 0) == 0) anchors.push_back(l);
        if (l.rfind("<h2>", 0) == 0) headings.push_back(l);
        if (l.rfind("<table", 0) == 0) tables.push_back(l);
    }
    const std::vector<std::string> expectedAnchors = {
        "<a name=\"RawStats1\">", "<a name=\"AnalytStats1\">", "<a name=\"FunctionStats1\">",
        "<a name=\"RawStats2\">", "<a name=\"AnalytStats2\">", "<a name=\"FunctionStats2\">",
        "<a name=\"RawStats5\">", "<a name=\"AnalytStats5\">", "<a name=\"FunctionStats5\">"};
    EXPECT_EQ(anchors, expectedAnchors);
    ASSERT_EQ(headings.size(), 3u);
    EXPECT_EQ(headings[0], "<h2>Component data set 1: Ambient &lt;b&gt;&amp;&lt;/b&gt; indoor" +
                               std::string(255 - 23, ' ') + "</h2>");
    EXPECT_EQ(headings[1], "<h2>Component data set 2: " + std::string(255, ' ') + "</h2>");
    EXPECT_EQ(headings[2], "<h2>Composite data set: Composite" + std::string(255 - 9, ' ') + "</h2>");
    ASSERT_EQ(tables.size(), 9u);
    EXPECT_EQ(tables[8],
              "<table name=\"FunctionStats_Table5\" id=\"FunctionStats_Table5\" bgcolor=\"Silver\" width=750>");
    // sizes carry the display unit of each set
    const std::string text = test_support::fileBytes("Dat_Report.htm");
    EXPECT_NE(text.find("Geom. mean diam. </td><td>[&micro;m]</td>"), std::string::npos);
    EXPECT_NE(text.find("Mode diam. </td><td>[nm]</td>"), std::string::npos);
}

TEST_F(DataReportPage, NumberTextsAndUnitsOfTheCells) {
    TempFolder folder("cells");
    test_support::placeComponentSet(1, 10);
    const Real values[5] = {0.0f, 0.123456f, 1.2345f, 56789.0f, 1e-30f};
    for (Int w = 1; w <= 5; ++w) {
        reports::detail::moduleState().REPORT_STATS(w, 1, 5, 1) = values[w - 1];
        reports::detail::moduleState().REPORT_STATS(w, 1, 1, 1) = values[w - 1];
    }
    ASSERT_TRUE(reports::MAKEMAINFRAMEFILE().ok());
    const std::vector<std::string> page = fileLines("Dat_Report.htm");
    std::string total, deviation;
    for (const std::string& l : page) {
        if (total.empty() && l.rfind("<tr><td colspan=2 class=\"Label1\">Total", 0) == 0) total = l;
        if (deviation.empty() && l.rfind("<tr><td class=\"Label1\" nowrap>Geom. std. dev.", 0) == 0) deviation = l;
    }
    EXPECT_EQ(deviation, "<tr><td class=\"Label1\" nowrap>Geom. std. dev.</td><td>[---]</td><td>" +
                             pad50("       0.00    ") + "</td><td>" + pad50("      0.123    ") + "</td><td>" +
                             pad50("       1.23    ") + "</td><td>" + pad50("      5.679E+04") + "</td><td>" +
                             pad50("      1.000E-30") + "</td></tr>");
    const std::string v = "</td><td valign=\"bottom\" nowrap>";
    EXPECT_EQ(total, "<tr><td colspan=2 class=\"Label1\">Total</td><td valign=\"bottom\" nowrap>" +
                         pad50("       0.00 #/cc") + v + pad50("      0.123 &micro;m/cc") + v +
                         pad50("       1.23 &micro;m<sup>2</sup>/cc") + v +
                         pad50("      5.679E+04 &micro;m<sup>3</sup>/cc") + v +
                         pad50("      1.000E-30 &micro;g/m<sup>3</sup>") + "</td></tr>");
}

// The five value cells (number to mass) of the rows of one table, tags
// and blanks taken out; the rows in the page's order (total, mean, median,
// mode, deviation).
std::vector<std::vector<std::string>> valueCells(const std::vector<std::string>& page, const std::string& table) {
    std::vector<std::vector<std::string>> rows;
    bool inside = false;
    for (const std::string& l : page) {
        if (l.rfind("<table name=\"" + table + "\"", 0) == 0) inside = true;
        if (!inside) continue;
        if (l.rfind("</table>", 0) == 0) break;
        if (l.find("class=\"Label1\">Weighting") != std::string::npos || l.find("<td") == std::string::npos ||
            l.find("Header") != std::string::npos)
            continue;
        std::vector<std::string> cells;
        std::size_t at = 0;
        while ((at = l.find("<td", at)) != std::string::npos) {
            const std::size_t open = l.find('>', at);
            const std::size_t close = l.find("</td>", open);
            std::string text, raw = l.substr(open + 1, close - open - 1);
            for (std::size_t i = 0; i < raw.size(); ++i) {
                if (raw[i] == '<')
                    i = raw.find('>', i);
                else if (raw[i] != ' ')
                    text += raw[i];
            }
            cells.push_back(text);
            at = close;
        }
        rows.emplace_back(cells.end() - 5, cells.end());
    }
    return rows;
}

// A Rosin-Rammler mode fitted in volume weighting (13.23 um, shape 2.431):
// from 0 to infinity its number weighting has no total, no mean, median,
// mode or spread: the page says so in their cells; every other cell is a
// number.
TEST_F(DataReportPage, StatisticsOfADivergentIntegralAreMarked) {
    TempFolder folder("divergent");
    const std::vector<Real> edges = logEdges(0.5, 50.0, 20);
    placeSet(1, edges, modeAmounts(edges, core::FUNCTION_ROSIN_RAMMLER, 1e5f, 13.23f, 2.431f), core::WEIGHT_VOLUME);
    setMode(1, 1, core::FUNCTION_ROSIN_RAMMLER, 1e5f, 13.23f, 2.431f);
    reports::REPORT_HTML();
    ASSERT_TRUE(reports::MAKEMAINFRAMEFILE().ok());
    const std::vector<std::string> page = fileLines("Dat_Report.htm");
    const std::string marker = "diverges";
    for (const char* table : {"RawStats_Table1", "AnalytStats_Table1", "FunctionStats_Table1"}) {
        const auto rows = valueCells(page, table);
        ASSERT_EQ(rows.size(), 5u) << table;
        for (std::size_t s = 0; s < 5; ++s) {
            for (std::size_t w = 0; w < 5; ++w) {
                SCOPED_TRACE(testing::Message() << table << ", row " << s + 1 << ", weighting " << w + 1);
                const std::string& cell = rows[s][w];
                // the number amount per ln size grows without bound towards
                // size 0: no mode either
                const bool diverges = std::string(table) == "FunctionStats_Table1" && w == 0;
                if (diverges) {
                    EXPECT_EQ(cell, marker);
                } else {
                    const test_support::ClassicNumbers point;  // the page's numbers in any locale
                    char* end = nullptr;
                    const double v = std::strtod(cell.c_str(), &end);
                    EXPECT_GT(v, 0.0) << cell;
                    EXPECT_TRUE(s == 0 || *end == '\0') << cell;  // a total carries its unit
                }
            }
        }
    }
}

TEST_F(DataReportPage, NoSetPresentAndUnwritableFolder) {
    TempFolder folder("empty");
    ASSERT_TRUE(reports::MAKEMAINFRAMEFILE().ok());
    const std::string text = test_support::fileBytes("Dat_Report.htm");
    EXPECT_EQ(text.find("<table"), std::string::npos);
    EXPECT_EQ(fileLines("Dat_Report.htm").back(), "</body>");
    // A page that cannot be created (here a folder stands in its place).
    std::filesystem::remove("Dat_Report.htm");
    std::filesystem::create_directory("Dat_Report.htm");
    EXPECT_FALSE(reports::MAKEMAINFRAMEFILE().ok());
}

}  // namespace
}  // namespace reports_test
