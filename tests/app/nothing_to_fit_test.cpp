// A spectrum with nothing in it, as a user meets it: a table whose amounts
// are all zero is read into a set. Nothing is fitted: the plot and the fit
// report say so, the data report shows no statistic that does not exist as
// a number, and a batch fit's report says so for that file. A spectrum of
// too few intervals to fit is not fitted either, and said so alike.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/module_state.h"
#include "app/multifit.h"
#include "app/multifit_grid.h"
#include "app/refresh.h"
#include "core/state.h"
#include "files/data_file.h"
#include "platform/api/windows.h"
#include "support/file_bytes.h"
#include "support/program_driver.h"
#include "tests/app/program_steps.h"
#include "tests/app/report_pages.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using report_pages::count;
using test_support::ProgramDriver;

// A foreign table of 20 log-spaced intervals from 0.1 to 10 um, every
// amount 0 (the last line the upper boundary alone).
void writeEmptyTable(const fs::path& file) {
    std::ofstream out(file);
    for (int j = 0; j <= 20; ++j) {
        out << 0.1 * std::pow(10.0, j / 10.0);
        if (j < 20) out << " 0";
        out << "\n";
    }
}

bool drewText(const ProgramDriver& program, std::string_view text) {
    for (const std::string& l : program.drawingLines())
        if (l.find(text) != std::string::npos) return true;
    return false;
}

class NothingToFit : public ::testing::Test {
protected:
    void SetUp() override {
        program.start();
        core::DIALOG_STATE.FF_DIALOG_OPTION = textio::kTrue;  // tables read at once
    }
    void readTable(const fs::path& file, int set) {
        program.answerFileDialog(file);
        ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set " + std::to_string(set) + "..."));
    }
    ProgramDriver program;
};

TEST_F(NothingToFit, AnEmptySpectrumIsNotFittedAndSaysSo) {
    writeEmptyTable(program.folder() / "empty.txt");
    program.clearDrawing();
    readTable(program.folder() / "empty.txt", 1);
    ASSERT_EQ(core::DATASET_INFO.PRESENT(1), 1);
    EXPECT_TRUE(program.messages().empty());
    program.savePlotPng("nothing_to_fit");

    // The plot says it and draws no fit; its y axis is not scaled to the
    // numeric floor.
    EXPECT_TRUE(drewText(program, "Nothing to fit"));
    EXPECT_EQ(core::FIT_RESULTS.N_MODES_FITTED(1), 0);
    for (int m = 1; m <= core::kModes; ++m) EXPECT_EQ(core::FIT_RESULTS.MODE_RESULT(m, 1), 0) << m;
    for (const std::string& l : program.drawingLines())
        EXPECT_EQ(l.find("E-"), std::string::npos) << "an axis scaled to the floor of the data: " << l;

    // The fit report says there is nothing to fit and gives no fit figures.
    const std::string report = test_support::fileBytes(program.folder() / "Fit_Report.htm");
    EXPECT_NE(report.find("Nothing to fit"), std::string::npos) << report;
    EXPECT_EQ(report.find("Final"), std::string::npos);
    EXPECT_EQ(report.find("Minimum particle size in fit"), std::string::npos);

    // The data report: the total is 0; means, medians, modes and spreads do
    // not exist and are not shown as numbers.
    const report_pages::Opener opener;  // the browser, so that the page is shown
    ASSERT_TRUE(program.chooseMenu("&File", "&Show data report..."));
    EXPECT_EQ(opener.opened(1).size(), 1u);
    const std::string data = test_support::fileBytes(program.folder() / "Dat_Report.htm");
    const auto row = [&](std::string_view head) {
        const auto at = data.find(head);
        return at == std::string::npos ? std::string() : data.substr(at, data.find('\n', at) - at);
    };
    for (std::string_view head : {"Geom. mean diam.", "Median diam.", "Mode diam.", "Geom. std. dev."}) {
        const std::string r = row(head);
        SCOPED_TRACE(r);
        EXPECT_EQ(count(r, "0.00"), 0u);
        EXPECT_EQ(count(r, "none"), 5u);
    }
    EXPECT_EQ(count(row("Total"), "0.00"), 5u);
}

// A set that held a fit and is read again as an empty table loses that
// fit; a second set with data beside it is fitted as before.
TEST_F(NothingToFit, AFitOfTheDataBeforeDoesNotStay) {
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    ASSERT_GT(core::FIT_RESULTS.N_MODES_FITTED(1), 0);
    writeEmptyTable(program.folder() / "empty.txt");
    readTable(program.folder() / "empty.txt", 2);
    ASSERT_EQ(core::DATASET_INFO.CURRENT_SET, 2);
    EXPECT_EQ(core::FIT_RESULTS.N_MODES_FITTED(2), 0);
    program.clearDrawing();
    readTable(program.folder() / "empty.txt", 1);
    EXPECT_EQ(core::FIT_RESULTS.N_MODES_FITTED(1), 0);
    EXPECT_TRUE(drewText(program, "Nothing to fit"));
    program.savePlotPng("nothing_to_fit_after_a_fit");
    const std::string report = test_support::fileBytes(program.folder() / "Fit_Report.htm");
    EXPECT_EQ(count(report, "Nothing to fit"), 2u);
}

// All sets shown, a measured set 1 and an empty set 2 merged with it: the
// sets are fitted together, set 1 keeps its fit and set 2 has none; each
// legend entry says what its set has.
TEST_F(NothingToFit, SetsFittedTogetherKeepNoFitOfAnEmptySet) {
    ProgramDriver::loadLognormalSet(1, 50, 1000.0, 0.4, 2.4, 0.01, 1.0);
    ProgramDriver::loadLognormalSet(2, 40, 0.0, 0.4, 2.4, 0.3, 20.0);
    core::DATASET_INFO.OVERLAY_MODE(2) = 4;  // merged
    core::PLOT_RANGE.SHOW_ALL_SETS = core::kTrue;
    core::DATASET_INFO.CURRENT_SET = 1;  // set 1 shown with set 2, as after reading them
    program.clearDrawing();
    PLOTREFRESH();
    program.savePlotPng("nothing_to_fit_beside_a_fit");
    EXPECT_TRUE(program.messages().empty());
    EXPECT_EQ(core::FIT_RESULTS.N_MODES_FITTED(2), 0);
    EXPECT_GT(core::FIT_RESULTS.N_MODES_FITTED(1), 0);
    EXPECT_TRUE(drewText(program, "Nothing to fit"));
    const std::string report = test_support::fileBytes(program.folder() / "Fit_Report.htm");
    EXPECT_EQ(count(report, "Nothing to fit"), 1u);
    EXPECT_EQ(count(report, ">Final<"), 1u);
}

// "Fit All" over a folder that holds an empty spectrum beside a measured
// one: the empty file's table in the batch report says there was nothing
// to fit, the other's gives its fit.
TEST_F(NothingToFit, FitAllSaysSoForTheEmptyFile) {
    const fs::path data = program.folder() / "spectra";
    fs::create_directories(data);
    ProgramDriver::loadLognormalSet(1, 30, 0.0, 0.5, 1.6, 0.01, 40.0);
    ASSERT_TRUE(files::WRITER((data / "a_empty.qbl").string(), 1).ok());
    ProgramDriver::loadLognormalSet(1, 30, 1000.0, 0.5, 1.6, 0.01, 40.0);
    ASSERT_TRUE(files::WRITER((data / "b_measured.qbl").string(), 1).ok());
    program.answerFileDialog(data / "a_empty.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Plot and fit multiple data sets (MultiPlot and MultiFit)..."));
    const auto& b = app::detail::moduleState().MULTIFIT_GRID->GRID_BOX;
    program.clickWindow(platform::kMultiFitUnit, (b(1, 1, 1) + b(3, 1, 1)) / 2,
                        (b(2, 1, 1) + b(4, 1, 1)) / 2);  // "Fit All"
    EXPECT_TRUE(program.messages().empty());

    const std::string report = test_support::fileBytes(data / "Fit_Report.htm");
    const auto empty = report.find("Fitting parameters for a_empty.qbl, set 1<");
    const auto measured = report.find("Fitting parameters for b_measured.qbl, set 1<");
    ASSERT_NE(empty, std::string::npos);
    ASSERT_NE(measured, std::string::npos);
    ASSERT_LT(empty, measured);
    EXPECT_NE(report.substr(empty, measured - empty).find("Nothing to fit"), std::string::npos);
    EXPECT_EQ(report.substr(empty, measured - empty).find("Final"), std::string::npos);
    EXPECT_EQ(report.substr(measured).find("Nothing to fit"), std::string::npos);
    EXPECT_NE(report.substr(measured).find("Final"), std::string::npos);
}

// A raindrop spectrum measured over six intervals from 0.5 to 1 mm (20 a
// decade); at 5 intervals a decade, 2 of them stay.
void writeRaindrops(const fs::path& file) {
    std::ofstream out(file);
    const double counts[] = {180.0, 140.0, 95.0, 60.0, 32.0, 14.0};
    for (int j = 0; j <= 6; ++j) {
        out << 500.0 * std::pow(10.0, j / 20.0);
        if (j < 6) out << " " << counts[j];
        out << "\n";
    }
}

// The fitting library fits no set with fewer than 3 intervals: such a set
// is not fitted, and the plot and the fit report say why, as they do for a
// set with nothing to fit, in place of a "perfect" criterion of 0.
TEST_F(NothingToFit, ASetWithTooFewIntervalsIsNotFittedAndSaysWhy) {
    writeRaindrops(program.folder() / "raindrops.txt");
    readTable(program.folder() / "raindrops.txt", 1);
    ASSERT_GT(core::FIT_RESULTS.N_MODES_FITTED(1), 0);
    program.clearDrawing();
    program_steps::conditionSet(program, 1, 5);
    ASSERT_EQ(core::FIT_RESULTS.INTERVALS_IN_FIT(1), 2);
    EXPECT_TRUE(program.messages().empty());
    program.savePlotPng("too_few_intervals_to_fit");

    // The table gives the reason on two lines, in its own font.
    EXPECT_TRUE(drewText(program, "\"Too few intervals\""));
    EXPECT_TRUE(drewText(program, "\"to fit (2)\""));
    EXPECT_FALSE(drewText(program, "From fit"));
    EXPECT_EQ(core::FIT_RESULTS.N_MODES_FITTED(1), 0);
    for (int m = 1; m <= core::kModes; ++m) EXPECT_EQ(core::FIT_RESULTS.MODE_RESULT(m, 1), 0) << m;
    const std::string report = test_support::fileBytes(program.folder() / "Fit_Report.htm");
    EXPECT_NE(report.find("<td colspan=2>Too few intervals to fit (2)</td>"), std::string::npos) << report;
    EXPECT_EQ(report.find("Final"), std::string::npos);

    // Shown beside a set that is fitted, its legend entry says so.
    program_steps::writeTable(program.folder() / "measured.txt");
    readTable(program.folder() / "measured.txt", 2);
    core::PLOT_RANGE.SHOW_ALL_SETS = core::kTrue;
    core::DATASET_INFO.CURRENT_SET = 1;
    program.clearDrawing();
    PLOTREFRESH();
    program.savePlotPng("too_few_intervals_beside_a_fit");
    EXPECT_TRUE(drewText(program, "Too few intervals to fit (2)"));
    EXPECT_GT(core::FIT_RESULTS.N_MODES_FITTED(2), 0);
    EXPECT_EQ(core::FIT_RESULTS.N_MODES_FITTED(1), 0);
}

// "Fit All" counts a file whose set has too few intervals among those not
// fitted, in its end message, its status and its report's file list.
TEST_F(NothingToFit, FitAllCountsASetWithTooFewIntervalsAsNotFitted) {
    const fs::path data = program.folder() / "spectra";
    fs::create_directories(data);
    ProgramDriver::loadLognormalSet(1, 2, 1000.0, 0.5, 1.6, 0.1, 2.0);
    ASSERT_TRUE(files::WRITER((data / "a_two_intervals.qbl").string(), 1).ok());
    ProgramDriver::loadLognormalSet(1, 30, 1000.0, 0.5, 1.6, 0.01, 40.0);
    ASSERT_TRUE(files::WRITER((data / "b_measured.qbl").string(), 1).ok());
    program.answerFileDialog(data / "a_two_intervals.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Plot and fit multiple data sets (MultiPlot and MultiFit)..."));
    const auto& b = app::detail::moduleState().MULTIFIT_GRID->GRID_BOX;
    program.clickWindow(platform::kMultiFitUnit, (b(1, 1, 1) + b(3, 1, 1)) / 2,
                        (b(2, 1, 1) + b(4, 1, 1)) / 2);  // "Fit All"
    EXPECT_EQ(program.messages(), (std::vector<test_support::Message>{
                                      {"Files not fitted",
                                       "1 of the 2 files listed was not fitted (the fit report's file list says why):\n"
                                       "a_two_intervals.qbl"}}));
    EXPECT_EQ(platform::statusText(platform::kStatusMouseWait), multiFitFinishedText(1, 2));
    const std::string list = test_support::fileBytes(data / "Fit_Files.htm");
    EXPECT_NE(list.find("a_two_intervals.qbl: not fitted. Too few intervals to fit (2)."), std::string::npos) << list;
    EXPECT_EQ(count(list, "<a href"), 1u);
    const std::string report = test_support::fileBytes(data / "Fit_Report.htm");
    EXPECT_NE(report.find("Too few intervals to fit (2)"), std::string::npos);
}

}  // namespace
}  // namespace app
