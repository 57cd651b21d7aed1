// Every view and report follows the change just made, in the started
// program: a set changed while another set or the composite is shown is
// fitted anew before the report is written, the report gives the sizes each
// fit covered, a tutorial gives the same whatever was loaded before it, and
// a multi-plot's report holds every file it shows. Pictures in
// build/<config>/test_output/.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "app/file_commands.h"
#include "app/module_state.h"
#include "app/multifit_grid.h"
#include "app/refresh.h"
#include "core/code_tables.h"
#include "core/convert_data.h"
#include "core/scoped_value.h"
#include "core/state.h"
#include "dialogs/data_conditioning.h"
#include "files/data_file.h"
#include "platform/api/dialog.h"
#include "platform/api/windows.h"
#include "reports/module_state.h"
#include "support/file_bytes.h"
#include "support/program_driver.h"
#include "tests/app/program_steps.h"
#include "tests/app/report_pages.h"

namespace {

namespace fs = std::filesystem;
using platform::DialogAction;
using program_steps::conditionSet;
using test_support::ProgramDriver;

// The data-set selectors above the parameter table, in window units.
constexpr double kSelectorY = 870;
double selectorX(int k) { return 8640 + 150 + 300 * (k - 1); }  // k = 5: "C"

constexpr std::string_view kTutorial1 = "&Load Tutorial 1 data";
constexpr std::string_view kTutorial2 = "&Load Tutorial 2 data";

// The fit report page, in the current folder (the folder of the last file
// chosen, else the program's).
std::string fitReport() { return test_support::fileBytes(fs::current_path() / "Fit_Report.htm"); }

// The table of the report whose header ends with `title` ("Component Data
// Set 2", "Composite Data Set", a file's name); empty when there is none.
std::string tableOf(const std::string& report, std::string_view title) {
    const std::size_t at = report.find("Fitting parameters for " + std::string(title) + "<");
    if (at == std::string::npos) return {};
    return report.substr(at, report.find(" </table>", at) - at);
}

// The value a table's row gives after its label ("Data intervals in fit:").
std::string rowValue(const std::string& table, std::string_view label) {
    const std::string cell = std::string(label) + "</td><td colspan=2>";
    const std::size_t at = table.find(cell);
    if (at == std::string::npos) return {};
    const std::size_t from = at + cell.size();
    return table.substr(from, table.find_first_of(" <", from) - from);
}

// Tutorial 2 with its second set merged into set 1, the composite shown.
void compositeOfTutorialTwo(ProgramDriver& program) {
    ASSERT_TRUE(program.chooseMenu("&Help", kTutorial2));
    core::DATASET_INFO.OVERLAY_MODE(2) = core::OVERLAY_MERGED;
    program.leftClick(selectorX(1), kSelectorY);
    program.leftClick(selectorX(5), kSelectorY);
    ASSERT_EQ(core::DATASET_INFO.CURRENT_SET, 5);
}

TEST(FreshFits, ASetChangedWhileAnotherIsShownIsFittedBeforeTheReport) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", kTutorial2));
    program.leftClick(selectorX(2), kSelectorY);
    ASSERT_EQ(core::DATASET_INFO.N_CONV(2), 47);
    ASSERT_EQ(rowValue(tableOf(fitReport(), "Component Data Set 2"), "Data intervals in fit:"), "33");

    // Set 2 merged to 10 intervals a decade; the view goes to set 1.
    conditionSet(program, 2, 10);
    EXPECT_EQ(core::DATASET_INFO.CURRENT_SET, 1);
    EXPECT_EQ(core::DATASET_INFO.N_CONV(2), 13);
    EXPECT_EQ(core::FIT_RESULTS.INTERVALS_IN_FIT(2), 9);
    const std::string set2 = tableOf(fitReport(), "Component Data Set 2");
    EXPECT_EQ(rowValue(set2, "Data intervals in fit:"), "9");
    program.savePlotPng("fresh_fits_set_2_changed_set_1_shown");

    // Showing set 2 fits what the report already gave.
    program.leftClick(selectorX(2), kSelectorY);
    EXPECT_EQ(tableOf(fitReport(), "Component Data Set 2"), set2);
    EXPECT_TRUE(program.messages().empty());
}

// Settings changed without a refit (a settings file read, a dialog with
// automatic refit off): every report command fits the sets again before it
// writes its pages.
TEST(FreshFits, EveryReportCommandFitsAgainWhatNoLongerMatches) {
    report_pages::Opener opener;
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", kTutorial1));
    auto& C = core::CONDITIONING;
    const auto& R = core::FIT_RESULTS;
    ASSERT_EQ(R.INTERVALS_IN_FIT(1), 32);
    std::size_t opened = 0;
    auto shownFitReport = [&] {
        EXPECT_TRUE(program.chooseMenu("&File", "&Show fit report..."));
        const auto frames = report_pages::framesOf(opener.opened(++opened).back());
        return test_support::fileBytes(frames.at("Main"));
    };

    // A settings file of 15 intervals a decade and target 0.005 for set 1.
    const fs::path settings = program.folder() / "fine.prm";
    {
        const core::ScopedValue perDecade(C.MAX_INT_PER_DECADE(1), 15);
        const core::ScopedValue target(C.TARGET_CRITERION(1), 0.005f);
        program.answerFileDialog(settings);
        ASSERT_TRUE(program.chooseMenu("&File", "&Save Quiblen parameters..."));
    }
    program.answerFileDialog(settings);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read Quiblen parameters..."));
    ASSERT_EQ(C.MAX_INT_PER_DECADE(1), 15);
    EXPECT_EQ(R.INTERVALS_IN_FIT(1), 32);  // not fitted yet
    std::string table = tableOf(shownFitReport(), "Component Data Set 1");
    EXPECT_EQ(R.INTERVALS_IN_FIT(1), 11);
    EXPECT_EQ(rowValue(table, "Data intervals in fit:"), "11");
    EXPECT_NE(table.find("<td>0.005</td>"), std::string::npos);
    EXPECT_EQ(tableOf(fitReport(), "Component Data Set 1"), table);

    // Automatic refit off, 10 intervals a decade: the data report fits
    // first, and the fit report shows that fit.
    core::APP_STATE.AUTO_REFIT = 0;
    conditionSet(program, 1, 10);
    EXPECT_EQ(R.INTERVALS_IN_FIT(1), 11);
    ASSERT_TRUE(program.chooseMenu("&File", "&Show data report..."));
    // Its opener runs on its own: waited for, so that the next page opened
    // is the fit report's, not a late data report's.
    ASSERT_EQ(opener.opened(++opened).size(), opened);
    const core::Int intervals = R.INTERVALS_IN_FIT(1);
    EXPECT_LT(intervals, 11);
    const double total = R.FIT_PARAMS(1, 1, 1) + R.FIT_PARAMS(1, 2, 1) + R.FIT_PARAMS(1, 3, 1);
    EXPECT_NEAR(reports::detail::moduleState().REPORT_STATS(1, 1, 1, 3), total, 1e-4 * total);
    table = tableOf(shownFitReport(), "Component Data Set 1");
    EXPECT_EQ(rowValue(table, "Data intervals in fit:"), std::to_string(intervals));

    // Back to 15 a decade: the text data report fits first too.
    conditionSet(program, 1, 15);
    EXPECT_EQ(R.INTERVALS_IN_FIT(1), intervals);
    program.answerFileDialog(program.folder() / "set1.txt");
    EXPECT_EQ(app::SAVE_DATA_REPORT(), core::kTrue);
    EXPECT_EQ(R.INTERVALS_IN_FIT(1), 11);
    EXPECT_TRUE(program.messages().empty());
}

TEST(FreshFits, TheCompositeOfASetChangedFromTheCompositeViewIsBuiltAnew) {
    ProgramDriver program;
    program.start();
    compositeOfTutorialTwo(program);
    const std::string before = tableOf(fitReport(), "Composite Data Set");
    ASSERT_FALSE(before.empty());

    conditionSet(program, 2, 10);
    ASSERT_EQ(core::DATASET_INFO.CURRENT_SET, 1);
    const std::string composite = tableOf(fitReport(), "Composite Data Set");
    EXPECT_NE(composite, before);
    // The composite view builds the same composite from the sets as they are.
    program.leftClick(selectorX(5), kSelectorY);
    EXPECT_EQ(tableOf(fitReport(), "Composite Data Set"), composite);
    EXPECT_TRUE(program.messages().empty());
    program.savePlotPng("fresh_fits_composite_after_set_2_changed");
}

// Set 1 changed without a refresh (automatic refit off), then the
// composite view refreshed: set 1 is fitted as it is now.
TEST(FreshFits, TheCompositeViewConvertsSetOne) {
    ProgramDriver program;
    program.start();
    compositeOfTutorialTwo(program);
    ASSERT_EQ(core::DATASET_INFO.N_CONV(1), 111);
    core::APP_STATE.AUTO_REFIT = 0;
    conditionSet(program, 1, 10);
    ASSERT_EQ(core::DATASET_INFO.N_CONV(1), 111);  // not refreshed

    program.leftClick(selectorX(5), kSelectorY);
    ASSERT_EQ(core::DATASET_INFO.CURRENT_SET, 5);
    const core::Int converted = core::DATASET_INFO.N_CONV(1);
    EXPECT_LT(converted, 111);
    EXPECT_LE(core::FIT_RESULTS.INTERVALS_IN_FIT(1), converted);
    core::CONVERTDATA(1);
    EXPECT_EQ(core::DATASET_INFO.N_CONV(1), converted);
}

// The sizes beside a fit are those of the intervals it used, in every
// view; the fitting boundaries the user has are kept.
TEST(FreshFits, TheReportGivesTheSizesEachFitCovered) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", kTutorial2));  // the two sets overlaid
    auto range = [&](int k) {
        const std::string table = tableOf(fitReport(), "Component Data Set " + std::to_string(k));
        return rowValue(table, "Minimum particle size in fit:") + " to " +
               rowValue(table, "Maximum particle size in fit:");
    };
    const std::string set1 = range(1);
    EXPECT_EQ(range(2), "0.2944 to 3.4263");
    // Nobody set set 2's upper boundary: the passes, which trim every set's
    // range to the intervals holding data, leave it unset.
    const core::Real boundary = core::DATASET_INFO.FIT_END(2);
    EXPECT_EQ(boundary, 0.0f);

    // Set 1 alone (the conditioning dialog accepted as it is), set 2 alone,
    // and the two merged into the composite.
    conditionSet(program, 1, 100);
    EXPECT_EQ(range(1), set1);
    EXPECT_EQ(range(2), "0.2944 to 3.4263");
    program.leftClick(selectorX(2), kSelectorY);
    EXPECT_EQ(range(1), set1);
    EXPECT_EQ(range(2), "0.2944 to 3.4263");
    EXPECT_EQ(core::DATASET_INFO.FIT_END(2), boundary);  // the boundary stays
    core::DATASET_INFO.OVERLAY_MODE(2) = core::OVERLAY_MERGED;
    program.leftClick(selectorX(1), kSelectorY);
    program.leftClick(selectorX(5), kSelectorY);
    EXPECT_EQ(range(1), set1);
    EXPECT_EQ(range(2), "0.2944 to 3.4263");
    EXPECT_TRUE(program.messages().empty());
}

// What a program that loads the tutorials in turn leaves: every fit report
// written while the last one loads, and the fitting profile saved after it.
struct Loaded {
    std::vector<std::string> reports;
    std::string profile;
};

Loaded loadInTurn(std::initializer_list<std::string_view> tutorials) {
    ProgramDriver program;
    program.start();
    Loaded loaded;
    std::size_t left = tutorials.size();
    for (const std::string_view tutorial : tutorials) {
        if (--left == 0) {
            const app::PlotPass before = app::replacePlotPass([&](const app::PassRequest& r) {
                app::DISTPLOT(r);
                if (r.report != app::FitReportTarget::None) loaded.reports.push_back(fitReport());
            });
            EXPECT_TRUE(program.chooseMenu("&Help", tutorial));
            app::replacePlotPass(before);
        } else {
            EXPECT_TRUE(program.chooseMenu("&Help", tutorial));
            program.leftClick(selectorX(2), kSelectorY);  // one set alone, as a user may leave it
        }
    }
    program.answerFileDialog(program.folder() / "tutorial.pfl");
    EXPECT_TRUE(program.chooseMenu("&File", "&Save conditioning/fitting parameters..."));
    loaded.profile = test_support::fileBytes(program.folder() / "tutorial.pfl");
    EXPECT_TRUE(program.messages().empty());
    return loaded;
}

TEST(FreshFits, ATutorialGivesTheSameWhateverWasLoadedBefore) {
    for (const auto& [first, then] : {std::pair{kTutorial1, kTutorial2}, std::pair{kTutorial2, kTutorial1}}) {
        SCOPED_TRACE(std::string(first) + ", then " + std::string(then));
        const Loaded alone = loadInTurn({then});
        const Loaded after = loadInTurn({first, then});
        ASSERT_EQ(alone.reports.size(), 1u);  // one report, when every shown set is fitted
        EXPECT_EQ(after.reports, alone.reports);
        EXPECT_EQ(after.profile, alone.profile);
    }
}

// Page settings a tutorial does not name stay as the user left them.
TEST(FreshFits, ATutorialKeepsThePageSettingsItDoesNotName) {
    ProgramDriver program;
    program.start();
    auto& page = core::PLOT_SETTINGS;
    page.GRID = core::kFalse;
    page.TICKS_INSIDE = core::kFalse;
    page.PAGE_OPTION_A = core::kTrue;
    for (const std::string_view tutorial : {kTutorial1, kTutorial2}) {
        ASSERT_TRUE(program.chooseMenu("&Help", tutorial));
        EXPECT_FALSE(textio::isTrue(page.GRID));
        EXPECT_FALSE(textio::isTrue(page.TICKS_INSIDE));
        EXPECT_TRUE(textio::isTrue(page.PAGE_OPTION_A));
    }
    program.savePlotPng("fresh_fits_tutorial_2_log_axis_no_grid");
}

// ---- the report of a multi-plot

constexpr std::string_view kMultiFit = "&Plot and fit multiple data sets (MultiPlot and MultiFit)...";

// A data file of one lognormal number spectrum (geometric mean in µm),
// written through set 1, which is left without data.
void writeSpectrum(const fs::path& file, double geometricMean) {
    ProgramDriver::loadLognormalSet(1, 30, 1000.0, geometricMean, 1.6, 0.01, 40.0);
    ASSERT_TRUE(files::WRITER(file.string(), 1).ok());
    core::DATASET_INFO.PRESENT(1) = 0;
}

// A click in the middle of a cell of the multi-fit window's grid.
void clickCell(ProgramDriver& program, int column, int row) {
    const auto& box = app::detail::moduleState().MULTIFIT_GRID->GRID_BOX;
    program.clickWindow(platform::kMultiFitUnit, (box(1, column, row) + box(3, column, row)) / 2,
                        (box(2, column, row) + box(4, column, row)) / 2);
}

TEST(FreshFits, AMultiPlotReportsEveryFileItShowsInListOrder) {
    report_pages::Opener opener;
    ProgramDriver program;
    program.start();
    const fs::path data = program.folder() / "spectra";
    fs::create_directories(data);
    writeSpectrum(data / "run1.qbl", 0.2);
    writeSpectrum(data / "run2.qbl", 0.7);
    writeSpectrum(data / "run3.qbl", 2.5);
    program.answerFileDialog(data / "run1.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", kMultiFit));

    clickCell(program, 2, 1);                                    // MultiPlot on
    for (const int row : {5, 3, 4}) clickCell(program, 1, row);  // run3, run1, run2
    ASSERT_EQ(core::MULTIPLOT_LIST.MULTIPLOT_COUNT, 3);
    const std::vector<std::string> order{"run3.qbl", "run1.qbl", "run2.qbl"};
    auto inListOrder = [&](const std::string& report) {
        EXPECT_EQ(report_pages::count(report, "<a name=\"File"), 3u);
        std::size_t at = 0;
        for (const std::string& file : order) {
            const std::size_t table = report.find("Fitting parameters for " + file + ", set 1<");
            EXPECT_NE(table, std::string::npos) << file;
            EXPECT_GT(table, at) << file;
            at = table;
        }
    };

    // Drawn by the clicks, the plot's report holds the three files.
    const std::string clicked = fitReport();
    inListOrder(clicked);

    // Replotted (the plot setup, say), it holds them again, as they were.
    app::PLOTREFRESH();
    const std::string report = fitReport();
    inListOrder(report);
    EXPECT_EQ(report, clicked);
    EXPECT_EQ(rowValue(tableOf(report, "run2.qbl, set 1"), "Data intervals in fit:"),
              std::to_string(core::FIT_RESULTS.INTERVALS_IN_FIT(1)));

    // "Show fit report..." lists the files by name.
    ASSERT_TRUE(program.chooseMenu("&File", "&Show fit report..."));
    const auto frames = report_pages::framesOf(opener.opened(1).back());
    inListOrder(test_support::fileBytes(frames.at("Main")));
    const std::string list = test_support::fileBytes(frames.at("Files"));
    EXPECT_EQ(report_pages::count(list, "<a href"), 3u);
    for (const std::string& file : order) EXPECT_NE(list.find(">" + file + "</a>"), std::string::npos) << file;

    // The list saved and read back gives the same report.
    program.answerFileDialog(data / "three.mpt");
    ASSERT_TRUE(program.chooseMenu("&File", "&Save Multiplot file..."));
    program.answerFileDialog(data / "three.mpt");
    ASSERT_TRUE(program.chooseMenu("&File", "&Read Multiplot file..."));
    EXPECT_EQ(fitReport(), report);
    EXPECT_TRUE(program.messages().empty());
    program.savePlotPng("fresh_fits_multiplot_three_files");
}

}  // namespace
