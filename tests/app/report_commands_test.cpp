// The report and help commands of the real program: the pages written into
// the current folder and handed, through the fitting library's SHELLEXEC,
// to a stand-in for the desktop's opener that records what it receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/module_state.h"
#include "app/multifit_grid.h"
#include "app/refresh.h"
#include "app/report_commands.h"
#include "core/code_tables.h"
#include "core/state.h"
#include "dialogs/fit_parameters_page.h"
#include "platform/api/dialog.h"
#include "platform/api/windows.h"
#include "reports/module_state.h"
#include "reports/text_report.h"
#include "support/lognormal_median.h"
#include "support/program_driver.h"
#include "support/scoped_locale.h"
#include "tests/app/report_pages.h"
#include "textio/latin1.h"
#include "textio/text.h"

namespace {

namespace fs = std::filesystem;
using platform::DialogAction;
using report_pages::count;
using report_pages::framesOf;
using report_pages::Opener;
using report_pages::statisticCells;
using test_support::Message;
using test_support::ProgramDriver;
using test_support::ProgramOptions;

// Set k as fitted: one lognormal number mode.
void fitted(int k, float total, float dg, float gsd) {
    auto& R = core::FIT_RESULTS;
    R.MODE_RESULT(1, k) = 2;
    R.FIT_PARAMS(1, 1, k) = total;
    R.FIT_PARAMS(2, 1, k) = dg;
    R.FIT_PARAMS(3, 1, k) = gsd;
    R.N_MODES_FITTED(k) = 1;
}

TEST(ReportCommands, DataReportIsComputedWrittenAndOpened) {
    Opener opener;
    ProgramDriver program;
    program.start();
    EXPECT_FALSE(program.menuEnabled("&File", "&Show data report..."));
    ProgramDriver::loadLognormalSet(1, 40, 1000.0, 0.5, 1.8, 0.01, 20.0);
    fitted(1, 1000.0f, 0.5f, 1.8f);
    core::APP_STATE.PROGRAM_FOLDER = program.folder().string() + "\\sub\\";
    ASSERT_TRUE(program.chooseMenu("&File", "&Show data report..."));

    EXPECT_TRUE(program.messages().empty());
    EXPECT_EQ(opener.opened(1), std::vector<std::string>{(program.folder() / "DatReport_Frame.htm").string()});
    for (const char* page : {"DatReport_Frame.htm", "Dat_Files.htm", "Dat_Report.htm"})
        EXPECT_TRUE(fs::exists(program.folder() / page)) << page;
    EXPECT_NEAR(reports::detail::moduleState().REPORT_STATS(1, 1, 1, 1), 1000.0, 1.0);   // the data
    EXPECT_NEAR(reports::detail::moduleState().REPORT_STATS(1, 1, 1, 3), 1000.0, 0.01);  // the fit from 0 to infinity
    EXPECT_NE(test_support::fileBytes(program.folder() / "Dat_Report.htm").find("id=\"FunctionStats_Table1\""),
              std::string::npos);
    EXPECT_EQ(core::APP_STATE.PROGRAM_FOLDER.trimmed(), program.folder().string() + "/sub/");
}

// The fit report shows what the plot shows, in whichever folder the last
// file dialog left the program: Tutorial 2 saved into one folder, Tutorial
// 1 into the start folder, then "Show fit report..." opens Tutorial 1's
// page and list beside its frameset (the plot wrote its page into the other
// folder); Tutorial 2 saved into a third, empty folder shows there too.
// The fit report writes no page of the data report.
TEST(ReportCommands, FitReportShowsThePlottedDataWhereverItIsOpened) {
    Opener opener;
    ProgramDriver program;
    program.start();
    const fs::path start = program.folder(), elsewhere = start / "elsewhere", empty = start / "empty";
    fs::create_directories(elsewhere);
    fs::create_directories(empty);
    auto saveInto = [&](const fs::path& file) {
        program.answerFileDialog(file);
        ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
    };

    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    saveInto(elsewhere / "tutorial 2.qbl");
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    const std::string tutorial1 = test_support::fileBytes(elsewhere / "Fit_Report.htm");  // the plot's page
    saveInto(start / "tutorial 1.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Show fit report..."));
    EXPECT_TRUE(program.messages().empty());
    ASSERT_EQ(opener.opened(1), std::vector<std::string>{(start / "FitReport_Frame.htm").string()});
    auto frames = framesOf(start / "FitReport_Frame.htm");
    EXPECT_EQ(frames.size(), 3u);  // Logo, Files and Main; no controls
    EXPECT_EQ(test_support::fileBytes(frames["Main"]), tutorial1);
    EXPECT_EQ(count(tutorial1, "<a name=\"File"), 1u);
    EXPECT_NE(tutorial1.find("<td>Full Auto</td>"), std::string::npos);  // Tutorial 1's third mode
    const std::string list = test_support::fileBytes(frames["Files"]);
    EXPECT_EQ(count(list, "<a href"), 1u);
    EXPECT_NE(list.find("#File1\" target=\"Main\" onclick=\"JumpToFile('File1')\">Component data set 1</a>"),
              std::string::npos);
    for (const char* page : {"Dat_Files.htm", "Dat_Report.htm"}) EXPECT_FALSE(fs::exists(start / page)) << page;

    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    const std::string tutorial2 = test_support::fileBytes(start / "Fit_Report.htm");
    saveInto(empty / "tutorial 2.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Show fit report..."));
    ASSERT_EQ(opener.opened(2).size(), 2u);
    EXPECT_EQ(opener.opened(2)[1], (empty / "FitReport_Frame.htm").string());
    frames = framesOf(empty / "FitReport_Frame.htm");
    EXPECT_EQ(test_support::fileBytes(frames["Main"]), tutorial2);
    EXPECT_EQ(count(tutorial2, "<a name=\"File"), 2u);
    EXPECT_EQ(count(test_support::fileBytes(frames["Files"]), "<a href"), 2u);
    EXPECT_TRUE(program.messages().empty());
}

// A tracking export in 1-nm steps from 30 to 600 nm, conditioned to 30
// intervals per decade: the fit report gives the intervals per decade and
// how many intervals were merged into how many, not a merge ratio of 1:1.
TEST(ReportCommands, TheFitReportStatesTheConditioningInForce) {
    ProgramDriver program;
    program.start();
    std::string table;
    for (int nm = 30; nm <= 600; ++nm) {
        const double z = std::log(nm / 120.0) / std::log(1.6);
        table += std::to_string(nm / 1000.0) + " " + std::to_string(1000.0 * std::exp(-0.5 * z * z) + 1.0) + "\n";
    }
    const fs::path file = program.folder() / "tracking.txt";
    std::ofstream(file, std::ios::binary) << table;
    core::DIALOG_STATE.FF_DIALOG_OPTION = textio::kTrue;  // read at once
    core::CONDITIONING.MAX_INT_PER_DECADE(1) = 30;
    program.answerFileDialog(file);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    ASSERT_EQ(core::DATASET_INFO.N_INTERVALS(1), 571);
    ASSERT_EQ(core::CONDITIONING.USED_MERGE_RATIO(1), 1);
    const int merged = core::DATASET_INFO.N_CONV(1);
    EXPECT_GT(merged, 30);
    EXPECT_LT(merged, 45);
    const std::string page = test_support::fileBytes(program.folder() / "Fit_Report.htm");
    EXPECT_NE(page.find("<tr><td class=\"Label\">Ints/decade:</td><td colspan=2>30</td></tr>"), std::string::npos);
    EXPECT_NE(page.find("<tr><td class=\"Label\">Data intervals merged:</td><td colspan=2>571 into " +
                        std::to_string(merged) + "</td></tr>"),
              std::string::npos);
    EXPECT_EQ(page.find("merge ratio"), std::string::npos);
}

// The module's second entry, SHOW_MULTIFIT_REPORT, shows the fit report as
// the menu command does.
TEST(ReportCommands, TheSecondEntryShowsTheFitReportAlike) {
    Opener opener;
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    const fs::path frameset = program.folder() / "FitReport_Frame.htm";
    ASSERT_TRUE(program.chooseMenu("&File", "&Show fit report..."));
    ASSERT_EQ(opener.opened(1), std::vector<std::string>{frameset.string()});
    const std::string page = test_support::fileBytes(framesOf(frameset)["Main"]);
    fs::remove(frameset);
    app::SHOW_MULTIFIT_REPORT();
    ASSERT_EQ(opener.opened(2), (std::vector<std::string>{frameset.string(), frameset.string()}));
    EXPECT_EQ(test_support::fileBytes(framesOf(frameset)["Main"]), page);
    EXPECT_TRUE(program.messages().empty());
}

// Sets 1 and 3 plotted together: the list names the tables after their sets.
TEST(ReportCommands, FitReportListNamesTheTablesAfterTheirSets) {
    Opener opener;
    ProgramDriver program;
    program.start();
    ProgramDriver::loadLognormalSet(1);
    ProgramDriver::loadLognormalSet(3, 30, 500.0, 3.0, 1.5, 0.1, 40.0);
    app::PLOTREFRESH();
    ASSERT_TRUE(program.chooseMenu("&File", "&Show fit report..."));
    EXPECT_TRUE(program.messages().empty());
    const std::string list = test_support::fileBytes(program.folder() / "Fit_Files.htm");
    EXPECT_NE(list.find("#File1\" target=\"Main\" onclick=\"JumpToFile('File1')\">Component data set 1</a>"),
              std::string::npos);
    EXPECT_NE(list.find("#File2\" target=\"Main\" onclick=\"JumpToFile('File2')\">Component data set 3</a>"),
              std::string::npos);
    EXPECT_EQ(list.find("Composite"), std::string::npos);
}

using test_support::Lognormal;
using test_support::lognormalSumMedian;

// The lognormal modes of set k as fitted, moved to the weighting with the
// exponent q above the fit's (its amounts per particle as d^q: each Dg
// shifts by exp(q ln^2 sigma), each total scales by Dg^q exp(q^2/2 ln^2
// sigma); the common factor cancels in a median).
std::vector<Lognormal> fittedLognormals(int k, double q = 0.0) {
    std::vector<Lognormal> modes;
    const auto& R = core::FIT_RESULTS;
    for (int m = 1; m <= core::kModes; ++m) {
        if (R.MODE_RESULT(m, k) == 0) continue;
        EXPECT_EQ(R.MODE_RESULT(m, k), core::FUNCTION_LOGNORMAL);
        const double t = R.FIT_PARAMS(1, m, k), dg = R.FIT_PARAMS(2, m, k), s = R.FIT_PARAMS(3, m, k);
        const double s2 = std::log(s) * std::log(s);
        modes.push_back({t * std::pow(dg, q) * std::exp(q * q / 2.0 * s2), dg * std::exp(q * s2), s});
    }
    return modes;
}

// The tutorials' data reports as a user makes them: every statistic is the
// one its row names, or says that it has none.
TEST(ReportCommands, TutorialStatisticsAreThoseTheirRowsName) {
    Opener opener;
    ProgramDriver program;
    program.start();
    auto dataReport = [&] {
        EXPECT_TRUE(program.chooseMenu("&File", "&Show data report..."));
        return test_support::fileBytes(program.folder() / "Dat_Report.htm");
    };
    const auto& I = core::DATASET_INFO;
    const auto& P = core::DATASET_POINTS;

    // Tutorial 1, three lognormal number modes: the median of their sum
    // from 0 to infinity and over the data intervals.
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    std::string page = dataReport();
    const std::vector<Lognormal> tutorial1 = fittedLognormals(1);
    ASSERT_EQ(tutorial1.size(), 3u);
    const double inf = lognormalSumMedian(tutorial1, 1e-6, 1e6);
    const double data = lognormalSumMedian(tutorial1, P.CONV_SIZE(I.FIT_FIRST(1)), P.CONV_SIZE(I.FIT_LAST(1) + 1));
    EXPECT_NEAR(reports::detail::moduleState().REPORT_STATS(1, 1, 3, 3), inf, 1e-5 * inf);
    EXPECT_NEAR(reports::detail::moduleState().REPORT_STATS(1, 1, 3, 2), data, 1e-5 * data);
    EXPECT_EQ(statisticCells(page, "FunctionStats_Table1", "Median diam.")[0], "1.69");
    EXPECT_EQ(statisticCells(page, "AnalytStats_Table1", "Median diam.")[0], "1.82");

    // Shown in volume weighting, Tutorial 1 is fitted with a Rosin-Rammler
    // mode whose number weighting from 0 to infinity diverges.
    core::DATASET_INFO.WEIGHTING_DISP(1) = core::WEIGHT_VOLUME;
    app::PLOTREFRESH();
    EXPECT_EQ(core::FIT_RESULTS.MODE_RESULT(3, 1), core::FUNCTION_ROSIN_RAMMLER);
    EXPECT_NEAR(core::FIT_RESULTS.FIT_PARAMS(2, 3, 1), 13.23, 0.01);
    page = dataReport();
    for (const char* row : {"Total", "Geom. mean diam.", "Median diam.", "Geom. std. dev."}) {
        SCOPED_TRACE(row);
        const std::vector<std::string> fromZero = statisticCells(page, "FunctionStats_Table1", row);
        ASSERT_EQ(fromZero.size(), 5u);
        EXPECT_EQ(fromZero[0], "diverges");
        const test_support::ClassicNumbers point;  // the test's own numbers, in any locale
        for (std::size_t w = 1; w < 5; ++w) EXPECT_GT(std::strtod(fromZero[w].c_str(), nullptr), 0.0) << fromZero[w];
        EXPECT_GT(std::strtod(statisticCells(page, "AnalytStats_Table1", row)[0].c_str(), nullptr), 0.0);
    }

    // Tutorial 2 with set 2 merged into the composite, shown in the
    // composite view: the composite's volume median from its number fit,
    // and its fit over the 101 intervals that hold data.
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    core::DATASET_INFO.OVERLAY_MODE(2) = core::OVERLAY_MERGED;
    core::DATASET_INFO.CURRENT_SET = core::kCompositeSet;
    app::PLOTREFRESH();
    ASSERT_EQ(I.PRESENT(core::kCompositeSet), 1);
    int holdingData = 0;
    for (int i = I.FIRST(core::kCompositeSet); i <= I.LAST(core::kCompositeSet); ++i)
        holdingData += P.POINT_DATA(i) > 1e-30f;
    EXPECT_EQ(holdingData, 101);
    EXPECT_EQ(core::FIT_RESULTS.INTERVALS_IN_FIT(core::kCompositeSet), holdingData);
    const std::string fitPage = test_support::fileBytes(program.folder() / "Fit_Report.htm");
    EXPECT_NE(fitPage.find("Data intervals in fit:</td><td colspan=2>101<"), std::string::npos);
    EXPECT_EQ(fitPage.find("Data intervals in fit:</td><td colspan=2>131<"), std::string::npos);
    page = dataReport();
    const double volume = lognormalSumMedian(fittedLognormals(core::kCompositeSet, 3.0), 1e-6, 1e6);
    EXPECT_NEAR(reports::detail::moduleState().REPORT_STATS(4, 5, 3, 3), volume, 1e-5 * volume);
    EXPECT_EQ(statisticCells(page, "FunctionStats_Table5", "Median diam.")[3], "1.29");
    EXPECT_TRUE(program.messages().empty());
}

// Tutorial 1 with mode 2 asked to be none and mode 3 lognormal: the fit
// holds modes 1 and 3, and the data report sums both, from 0 to infinity
// and over the data intervals.
TEST(ReportCommands, TheDataReportTakesEveryFittedModeWhereverItStands) {
    Opener opener;
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    program.dialogs().runs.push_back(
        {144,
         {DialogAction::select(dialogs::fit_page::kFunction[1], 1),
          DialogAction::select(dialogs::fit_page::kFunction[2], 5), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Fitting parameters..."));
    const auto& R = core::FIT_RESULTS;
    ASSERT_EQ(R.MODE_RESULT(2, 1), 0);
    ASSERT_EQ(R.MODE_RESULT(3, 1), core::FUNCTION_LOGNORMAL);
    const double sum = R.FIT_PARAMS(1, 1, 1) + R.FIT_PARAMS(1, 3, 1);

    ASSERT_TRUE(program.chooseMenu("&File", "&Show data report..."));
    const std::string page = test_support::fileBytes(program.folder() / "Dat_Report.htm");
    // number weighting, the fit's own
    EXPECT_NEAR(reports::detail::moduleState().REPORT_STATS(1, 1, 1, 3), sum, 1e-4 * sum);
    EXPECT_EQ(statisticCells(page, "FunctionStats_Table1", "Total")[0], "9.43#/cc");
    // over the data intervals the fit gives about what the data hold
    const double data = reports::detail::moduleState().REPORT_STATS(1, 1, 1, 1);
    EXPECT_NEAR(data, 8.07, 0.005);
    EXPECT_NEAR(reports::detail::moduleState().REPORT_STATS(1, 1, 1, 2), data, 0.05 * data);
    EXPECT_TRUE(program.messages().empty());
}

// Tutorial 1's fitted tables give the mode of the fitted sum, in number and
// in volume weighting, over the fit's range and from 0 to infinity; the
// data tables the mode of the data.
TEST(ReportCommands, TheFittedTablesGiveTheModeOfTheFittedSum) {
    Opener opener;
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    ASSERT_TRUE(program.chooseMenu("&File", "&Show data report..."));
    const std::string page = test_support::fileBytes(program.folder() / "Dat_Report.htm");
    const auto& I = core::DATASET_INFO;
    const auto& P = core::DATASET_POINTS;
    const double low = P.CONV_SIZE(I.FIT_FIRST(1)), high = P.CONV_SIZE(I.FIT_LAST(1) + 1);
    struct Weighting {
        int w;
        double q;
        const char* fromZero;  // the cells the page shows
        const char* fromData;
    };
    for (const Weighting& c : {Weighting{1, 0.0, "2.39", "2.24"}, Weighting{4, 3.0, "4.36", "3.59"}}) {
        SCOPED_TRACE(c.w);
        const std::vector<Lognormal> modes = fittedLognormals(1, c.q);
        ASSERT_EQ(modes.size(), 3u);
        const double inf = test_support::lognormalSumMode(modes, 1e-3, 1e3);
        const double overData = test_support::lognormalSumMode(modes, low, high);
        EXPECT_NEAR(reports::detail::moduleState().REPORT_STATS(c.w, 1, 4, 3), inf, 1e-3 * inf);
        EXPECT_NEAR(reports::detail::moduleState().REPORT_STATS(c.w, 1, 4, 2), overData, 1e-3 * overData);
        const std::size_t column = static_cast<std::size_t>(c.w - 1);
        EXPECT_EQ(statisticCells(page, "FunctionStats_Table1", "Mode diam.")[column], c.fromZero);
        EXPECT_EQ(statisticCells(page, "RawStats_Table1", "Mode diam.")[column], c.fromData);
    }
    EXPECT_TRUE(program.messages().empty());
}

TEST(ReportCommands, HelpOpensTheInstalledHelpViewer) {
    Opener opener;
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Quiblen HTML Help"));
    const fs::path viewer = program.folder() / "QuiblenHELP" / "Help_Viewer.htm";
    EXPECT_TRUE(fs::exists(viewer));
    EXPECT_EQ(opener.opened(1), std::vector<std::string>{viewer.string()});
    EXPECT_TRUE(program.messages().empty());
}

// Started from another folder, the program opens the help installed beside
// itself, and its report pages show the images installed there; what is
// missing of them a message names.
TEST(ReportCommands, HelpAndReportImagesAreFoundBesideTheProgram) {
    Opener opener;
    const fs::path start = test_support::makeTempFolder("quiblen_start_");
    ProgramOptions options;
    options.startFolder = start;
    ProgramDriver program(options);
    program.start();
    const fs::path viewer = program.folder() / "QuiblenHELP" / "Help_Viewer.htm";
    const fs::path logo = program.folder() / "HTML_Report_Files" / "images" / "QuiblenLogo.gif";
    ASSERT_TRUE(program.chooseMenu("&Help", "&Quiblen HTML Help"));
    EXPECT_EQ(opener.opened(1), std::vector<std::string>{viewer.string()});

    // The logo page, written into the start folder's report folder, takes
    // its images from beside the program.
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    ASSERT_TRUE(program.chooseMenu("&File", "&Show fit report..."));
    EXPECT_EQ(opener.opened(2).back(), (start / "FitReport_Frame.htm").string());
    const fs::path logoPage = framesOf(start / "FitReport_Frame.htm")["Logo"];
    EXPECT_EQ(logoPage, start / "HTML_Report_Files" / "Fit_Logo.htm");
    const std::string page = test_support::fileBytes(logoPage);
    const std::size_t base = page.find("<base href=\"") + 12;
    const fs::path images = report_pages::fromFileUrl(page.substr(base, page.find('"', base) - base));
    EXPECT_EQ(images / "images" / "QuiblenLogo.gif", logo);
    EXPECT_TRUE(fs::exists(logo));
    EXPECT_TRUE(program.messages().empty());

    fs::remove_all(viewer.parent_path());
    fs::remove(logo);
    ASSERT_TRUE(program.chooseMenu("&Help", "&Quiblen HTML Help"));
    ASSERT_TRUE(program.chooseMenu("&File", "&Show fit report..."));
    EXPECT_EQ(program.messages(),
              (std::vector<Message>{
                  {"Help not found", "The help page " + viewer.string() + " was not found."},
                  {"Report files not found",
                   "The report is shown without these files, which were not found: " + logo.string() + "."}}));
    EXPECT_EQ(opener.opened(3).size(), 3u);  // the report, not the help
    EXPECT_EQ(opener.opened(3).back(), (start / "FitReport_Frame.htm").string());
    program.end();
    fs::remove_all(start);
}

TEST(ReportCommands, WithoutTheLibraryThePagesAreWrittenButNotOpened) {
    Opener opener;
    ProgramOptions options;
    options.fittingLibrary = false;
    ProgramDriver program(options);
    program.start();
    program.clearMessages();  // the start-up's "Problem with dll"
    ProgramDriver::loadLognormalSet(1);
    for (const auto& [menu, item] :
         {std::pair{"&File", "&Show data report..."}, std::pair{"&File", "&Show fit report..."},
          std::pair{"&Help", "&Quiblen HTML Help"}})
        ASSERT_TRUE(program.chooseMenu(menu, item)) << item;
    const Message missing{"cannot find ShellExec", "Cannot find ShellExec"};
    EXPECT_EQ(program.messages(), (std::vector<Message>{missing, missing, missing}));
    EXPECT_TRUE(fs::exists(program.folder() / "DatReport_Frame.htm"));
    EXPECT_TRUE(fs::exists(program.folder() / "FitReport_Frame.htm"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(opener.opened(0).empty());
}

// A data file whose name and title hold control characters and bytes that
// are not UTF-8, read, reported and fitted in a batch: every page declares
// its character set, and none holds a control character or a byte that is
// not UTF-8 (they show as visible stand-ins); the text report names the
// file the set was read from, its control characters shown as "?".
TEST(ReportCommands, PagesDeclareTheirCharsetAndShowControlCharacters) {
    Opener opener;
    ProgramDriver program;
    program.start();
    const fs::path names = program.folder() / "names";
    fs::create_directories(names);
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    program.answerFileDialog(names / "plain.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
    std::string text = test_support::fileBytes(names / "plain.qbl");
    const std::size_t title = text.find("Title : ");
    ASSERT_NE(title, std::string::npos);
    text.replace(title + 8, text.find('\n', title) - title - 8, "Run\x1b[2J\a\x7f\x85 end");
    const std::string name = "run\x1b[31m\a\x7f\r\xff.qbl";
    const fs::path hostile = names / name;
    std::ofstream(hostile, std::ios::binary) << text;
    program.answerFileDialog(hostile);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    ASSERT_EQ(program.messages(), std::vector<Message>{});

    const fs::path textReport = program.folder() / "report.txt";
    ASSERT_TRUE(reports::REPORT(textReport.string()).ok());
    std::istringstream lines(test_support::fileBytes(textReport));
    std::vector<std::string> report;
    for (std::string l; std::getline(lines, l);) report.push_back(l);
    ASSERT_GT(report.size(), 4u);
    EXPECT_EQ(report[2], "        Run?[2J??? end");
    EXPECT_EQ(std::string(textio::trimRight(report[4])), "        Data File: " + (names / "run?[31m????.qbl").string());

    ASSERT_TRUE(program.chooseMenu("&File", "&Show data report..."));
    ASSERT_TRUE(program.chooseMenu("&File", "&Show fit report..."));
    EXPECT_EQ(opener.opened(2).size(), 2u);
    program.answerFileDialog(hostile);
    ASSERT_TRUE(program.chooseMenu("&File", "&Plot and fit multiple data sets (MultiPlot and MultiFit)..."));
    const auto& b = app::detail::moduleState().MULTIFIT_GRID->GRID_BOX;
    program.clickWindow(platform::kMultiFitUnit, (b(1, 1, 1) + b(3, 1, 1)) / 2, (b(2, 1, 1) + b(4, 1, 1)) / 2);
    EXPECT_EQ(program.messages(), std::vector<Message>{});
    // The multi-fit list shows the name's control characters as U+FFFD.
    const std::vector<std::string> drawn = program.drawingLines();
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const std::string& l) {
        return l.starts_with("text ") &&
               textio::textToUtf8(l).find("  run\uFFFD[31m\uFFFD\uFFFD\uFFFD\uFFFD") != std::string::npos;
    }));

    const fs::path html = program.folder() / "HTML_Report_Files";
    for (const fs::path& page : {names / "DatReport_Frame.htm", names / "Dat_Files.htm", names / "Dat_Report.htm",
                                 names / "FitReport_Frame.htm", names / "Fit_Files.htm", names / "Fit_Report.htm",
                                 html / "Dat_Logo.htm", html / "Fit_Logo.htm", html / "Dat_Controls.htm"}) {
        SCOPED_TRACE(page.string());
        const std::string bytes = test_support::fileBytes(page);
        EXPECT_NE(bytes.find("<meta charset=\"utf-8\">"), std::string::npos);
        EXPECT_TRUE(textio::isUtf8(bytes));
        EXPECT_EQ(
            std::count_if(bytes.begin(), bytes.end(),
                          [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F; }),
            0);
    }
    // The batch's list and report name the file with its characters shown.
    const std::string shown = "run\u241B[31m\u2407\u2421\u240D\uFFFD.qbl";
    EXPECT_NE(test_support::fileBytes(names / "Fit_Files.htm").find(">" + shown + "</a>"), std::string::npos);
    EXPECT_NE(test_support::fileBytes(names / "Fit_Report.htm").find("Fitting parameters for " + shown),
              std::string::npos);
}

TEST(ReportCommands, PagesThatCannotBeWrittenAreReportedOnce) {
    Opener opener;
    ProgramDriver program;
    program.start();
    ProgramDriver::loadLognormalSet(1);
    // Folders stand where two of the pages would go.
    fs::create_directory(program.folder() / "Dat_Files.htm");
    fs::create_directory(program.folder() / "Dat_Report.htm");
    ASSERT_TRUE(program.chooseMenu("&File", "&Show data report..."));
    ASSERT_EQ(program.messages().size(), 1u);
    EXPECT_EQ(program.messages()[0].caption, "Report not shown");
    EXPECT_NE(program.messages()[0].text.find("The report could not be written in " + program.folder().string() +
                                              ": Dat_Files.htm, Dat_Report.htm."),
              std::string::npos)
        << program.messages()[0].text;
    // The frameset was written, but its pages were not: it is not opened.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(opener.opened(0).empty());
}

}  // namespace
