// The plot as a user meets it: the real program, offscreen, with data
// loaded, refreshed, fitted by the fitting library and drawn; pictures of
// the plot window in build/<config>/test_output/.
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/distplot.h"
#include "app/module_state.h"
#include "app/plotdist.h"
#include "app/refresh.h"
#include "core/state.h"
#include "dialogs/data_set_page.h"
#include "dialogs/display_data.h"
#include "dialogs/page_setup.h"
#include "plot/mapping.h"
#include "support/file_bytes.h"
#include "support/program_driver.h"
#include "support/scoped_locale.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using test_support::ProgramDriver;

// One set, refreshed: fitted by the library, drawn with its curve, table
// and selectors, and reported.
TEST(PlotProgram, SingleSetFittedDrawnAndReported) {
    ProgramDriver program;
    program.start();
    ProgramDriver::loadLognormalSet(1, 40, 1000.0, 0.5, 1.8, 0.01, 20.0);
    core::DATASET_TEXT.PLOT_TITLE(1) = "Lognormal test spectrum";
    core::APP_STATE.TEXT_BOX_DEFAULTS_LOADED = core::kTrue;
    core::DATASET_TEXT.TEXT_BOX = "Sample A{\\n}Number distribution";
    PLOTREFRESH();
    EXPECT_TRUE(program.messages().empty());
    EXPECT_EQ(core::FIT_RESULTS.MODE_RESULT(1, 1), 2);
    EXPECT_NEAR(core::FIT_RESULTS.FIT_PARAMS(2, 1, 1), 0.5, 0.01);
    const std::string page = test_support::fileBytes(program.folder() / "Fit_Report.htm");
    EXPECT_NE(page.find("Fitting parameters for Component Data Set 1"), std::string::npos);
    EXPECT_NE(page.find("<td>Mean:</td><td>0.5"), std::string::npos);
    program.savePlotPng("plot_single_set");
}

// Plot setup's YMin is the y axis' lower end, in the data's own units; a
// logarithmic axis starts at the decade at or below it, as the x axis does
// for XMin. A YMin a logarithmic axis cannot show is passed over.
TEST(PlotProgram, PlotSetupYMinIsTheAxisLowerEnd) {
    using platform::DialogAction;
    using namespace dialogs::page_setup;
    struct Case {
        bool logY;
        const char* yMin;
        double low;  // in the data's units
    } const cases[] = {{false, "1", 1.0}, {false, "0.5", 0.5}, {true, "0.05", 0.01}, {true, "0.5", 0.1}};
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.logY ? "log " : "linear ") + c.yMin);
        program.dialogs().runs.push_back(
            {kDialog,
             {c.logY ? DialogAction::check(kLogYAxis) : DialogAction::uncheck(kLogYAxis),
              DialogAction::check(kUseLimit[2]), DialogAction::type(kAxisLimit[2], c.yMin), DialogAction::press(1)}});
        ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot setup..."));
        const auto& s = plotModule();
        EXPECT_NEAR(s.axes[1].low * s.SCALE_POWER, c.low, 1e-6 * c.low);
        EXPECT_GT(s.axes[1].high, s.axes[1].low);
        program.savePlotPng(std::string("plot_y_minimum_") + (c.logY ? "log_" : "linear_") + c.yMin);
    }
    // Not positive on a logarithmic axis: the smallest value decides.
    program.dialogs().runs.push_back(
        {kDialog, {DialogAction::check(kLogYAxis), DialogAction::type(kAxisLimit[2], "0"), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot setup..."));
    EXPECT_GT(plotModule().axes[1].low, 0.0);
    EXPECT_TRUE(program.messages().empty());
}

// A refresh started from the menu: the hourglass is over the program for
// each of its fitting passes, and the arrow is back once it ends.
TEST(PlotProgram, HourglassWhileTheRefreshRuns) {
    ProgramDriver program;
    program.start();
    std::vector<Qt::CursorShape> duringPasses;
    replacePlotPass([&](const PassRequest& r) {
        const QCursor* c = QGuiApplication::overrideCursor();
        duringPasses.push_back(c ? c->shape() : Qt::ArrowCursor);
        DISTPLOT(r);
    });
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    replacePlotPass({});
    EXPECT_EQ(duringPasses, (std::vector<Qt::CursorShape>{Qt::WaitCursor, Qt::WaitCursor}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(program.cursor(), platform::CursorShape::Arrow);
}

// Two sets with their modes apart, shown together (set 1's overlay Base).
void loadTwoSets(int overlayOfSet2) {
    ProgramDriver::loadLognormalSet(1, 30, 1000.0, 0.3, 1.7, 0.01, 10.0);
    ProgramDriver::loadLognormalSet(2, 20, 600.0, 2.0, 1.6, 0.3, 30.0);
    core::DATASET_INFO.OVERLAY_MODE(2) = overlayOfSet2;
    core::PLOT_RANGE.SHOW_ALL_SETS = core::kTrue;
    PLOTREFRESH();
}

// Sets 1 and 2 shown together: set 2 over set 1's graph, hatched.
TEST(PlotProgram, OverlayOfTwoSets) {
    ProgramDriver program;
    program.start();
    loadTwoSets(2);  // superimposed
    EXPECT_TRUE(program.messages().empty());
    program.savePlotPng("plot_overlay");
}

// Tutorial 2's two sets overlaid under a text box of the user's: each
// legend entry stands clear of the text box (below it) and inside the
// graph. Shown in metres, the legend's means, spreads and totals keep
// their digits (none reads as 0.00): three significant digits from 0.1 to
// below 1000, four in exponent form (a mean of 3.456E-07 m).
TEST(PlotProgram, TheLegendStandsClearOfTheTextBoxAndKeepsItsDigitsInMetres) {
    using platform::DialogAction;
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    program.onEditor([](const fs::path& file) {
        std::ofstream(file) << "Tutorial 2, as a user notes it:\n"
                               "VRDQ and KLN spectra overlaid,\n"
                               "each fitted with its own modes.\n";
    });
    core::PLOT_SETTINGS.SHOW_FLAGS(5) = core::kTrue;
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot text box..."));
    PLOTREFRESH();
    const auto& hs = app::detail::moduleState().HOT_SPOTS;
    const double box[4] = {hs(1, 10), hs(3, 11), hs(2, 10), hs(4, 10)};  // x1, y1 (handle), x2, y2
    ASSERT_GT(box[3], box[1] + 300.0) << "no text box drawn";
    for (int e = 1; e <= 2; ++e) {
        SCOPED_TRACE("legend entry " + std::to_string(e));
        const auto& b = plotModule().MULTIPLOT_BOX[std::size_t(e)];
        const bool apart = b[2] < box[0] || box[2] < b[0] || b[3] < box[1] || box[3] < b[1];
        EXPECT_TRUE(apart) << "entry " << b[0] << "," << b[1] << " - " << b[2] << "," << b[3];
        EXPECT_LT(b[3], 6032.0);
    }
    program.savePlotPng("legend_below_the_text_box");

    // Both sets shown in metres.
    namespace dp = dialogs::data_page;
    program.dialogs().runs.push_back(
        {145,
         {DialogAction::select(dp::kSizeUnits, 5), DialogAction::selectTab(dialogs::display_dialog::kTabControl, 2),
          DialogAction::select(dp::kSizeUnits, 5), DialogAction::press(1)}});
    program.clearDrawing();
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Display-data parameters..."));
    ASSERT_EQ(core::UNITS.SIZE_UNITS_DISP(1), 5);
    ASSERT_EQ(core::UNITS.SIZE_UNITS_DISP(2), 5);
    // The fitted means in metres, as d.dddE-07, and the spreads, as d.dd.
    std::vector<std::string> means, spreads;
    for (int k = 1; k <= 2; ++k)
        for (int m = 1; m <= core::kModes; ++m) {
            if (core::FIT_RESULTS.MODE_RESULT(m, k) == 0) continue;
            const test_support::ClassicNumbers point;  // the test's own numbers, in any locale
            char text[32];
            std::snprintf(text, sizeof text, "%.3E", double(core::FIT_RESULTS.FIT_PARAMS(2, m, k)));
            means.emplace_back(text);
            std::snprintf(text, sizeof text, "%.2f", double(core::FIT_RESULTS.FIT_PARAMS(3, m, k)));
            spreads.emplace_back(text);
        }
    int modeLines = 0;
    for (const std::string& l : program.drawingLines()) {
        const auto at = l.find("LN:");
        if (at == std::string::npos) continue;
        ++modeLines;
        SCOPED_TRACE(l);
        EXPECT_EQ(l.find("0.00/"), std::string::npos);
        EXPECT_EQ(l.find(":0.0"), std::string::npos);
        EXPECT_NE(l.find("E-07/", at), std::string::npos);  // a mean of a few tenths of a micron
        const std::size_t slash = l.find('/', at), next = l.find('/', slash + 1);
        const std::string mean = l.substr(at + 3, slash - at - 3), spread = l.substr(slash + 1, next - slash - 1);
        EXPECT_NE(std::find(means.begin(), means.end(), mean), means.end()) << mean;
        EXPECT_NE(std::find(spreads.begin(), spreads.end(), spread), spreads.end()) << spread;
    }
    EXPECT_EQ(modeLines, core::FIT_RESULTS.N_MODES_FITTED(1) + core::FIT_RESULTS.N_MODES_FITTED(2));
    EXPECT_TRUE(program.messages().empty());
    program.savePlotPng("legend_in_metres");
}

// A second lognormal mode (total, geometric mean in µm, geometric
// standard deviation) added to the classified set k.
void addMode(int k, double total, double geometricMean, double geometricSd) {
    auto& info = core::DATASET_INFO;
    auto& pts = core::DATASET_POINTS;
    const double lnSd = std::log(geometricSd);
    auto cumulative = [&](double d) { return 0.5 * std::erfc(-std::log(d / geometricMean) / (lnSd * std::sqrt(2.0))); };
    for (core::Int i = info.FIRST(k); i <= info.LAST(k); ++i)
        pts.POINT_DATA(i) +=
            static_cast<core::Real>(total * (cumulative(pts.POINT_SIZE(i + 1)) - cumulative(pts.POINT_SIZE(i))));
}

// Whether every text of the list reads in one form: all in the exponent
// form or none.
bool oneForm(const std::vector<std::string>& texts) {
    const auto exponent = [](const std::string& t) { return t.find('E') != std::string::npos; };
    return std::all_of(texts.begin(), texts.end(), exponent) || std::none_of(texts.begin(), texts.end(), exponent);
}

// Four sets of modes from 0.05 to 20000 µm and totals from 0.5 to 20000
// overlaid: within the legend, and within the table of one set, the values
// of one kind (means, spreads, totals) read in one number form.
TEST(PlotProgram, TheLegendAndTheTableReadInOneFormPerKind) {
    ProgramDriver program;
    program.start();
    ProgramDriver::loadLognormalSet(1, 40, 1000.0, 0.05, 1.5, 0.005, 5.0);
    addMode(1, 400.0, 0.6, 1.4);
    ProgramDriver::loadLognormalSet(2, 40, 50.0, 2000.0, 1.5, 100.0, 1e6);
    addMode(2, 30.0, 20000.0, 1.4);
    ProgramDriver::loadLognormalSet(3, 30, 20000.0, 800.0, 1.6, 50.0, 20000.0);
    ProgramDriver::loadLognormalSet(4, 30, 0.5, 3.0, 1.7, 0.1, 100.0);
    for (int k = 2; k <= 4; ++k) core::DATASET_INFO.OVERLAY_MODE(k) = 2;  // superimposed
    core::APP_STATE.TEXT_BOX_DEFAULTS_LOADED = core::kTrue;
    core::PLOT_RANGE.SHOW_ALL_SETS = core::kTrue;
    program.clearDrawing();
    PLOTREFRESH();
    std::vector<std::string> means, spreads, totals;
    for (const std::string& l : program.drawingLines()) {
        const auto at = l.find("\"LN:");
        if (!l.starts_with("text ") || at == std::string::npos) continue;
        const std::string line = l.substr(at + 4, l.find('"', at + 1) - at - 4);
        const std::size_t a = line.find('/'), b = line.find('/', a + 1), c = line.find('/', b + 1);
        means.push_back(line.substr(0, a));
        spreads.push_back(line.substr(a + 1, b - a - 1));
        totals.push_back(line.substr(b + 1, c == std::string::npos ? std::string::npos : c - b - 1));
    }
    EXPECT_GE(means.size(), 6u);
    EXPECT_TRUE(oneForm(means)) << ::testing::PrintToString(means);
    EXPECT_TRUE(oneForm(spreads)) << ::testing::PrintToString(spreads);
    EXPECT_TRUE(oneForm(totals)) << ::testing::PrintToString(totals);
    program.savePlotPng("legend_of_four_sets_in_one_form");

    // Set 2 alone: its table's means (about 2000 and 20000 µm) and totals.
    core::PLOT_RANGE.SHOW_ALL_SETS = core::kFalse;
    core::DATASET_INFO.CURRENT_SET = 2;
    program.clearDrawing();
    PLOTREFRESH();
    ASSERT_EQ(core::FIT_RESULTS.N_MODES_FITTED(2), 2);
    // Each mode's block: "Tot :n" (a leading blank is not drawn), then the
    // mean's and the spread's numbers, each drawn after its label's
    // mark-up as a run ":n".
    std::vector<std::string> tableTotals, tableMeans, tableSpreads;
    int afterTotal = 0;
    for (const std::string& l : program.drawingLines()) {
        if (!l.starts_with("text ")) continue;
        const std::string run = l.substr(l.find('"') + 1, l.find('"', l.find('"') + 1) - l.find('"') - 1);
        if (run.starts_with("Tot :") || run.starts_with(">Tot :")) {
            tableTotals.push_back(run.substr(run.find(':') + 1));
            afterTotal = 1;
        } else if (afterTotal > 0 && run.starts_with(":")) {
            (afterTotal == 1 ? tableMeans : tableSpreads).push_back(run.substr(1));
            afterTotal = afterTotal == 1 ? 2 : 0;
        }
    }
    ASSERT_EQ(tableMeans.size(), 2u);
    EXPECT_TRUE(oneForm(tableTotals)) << ::testing::PrintToString(tableTotals);
    EXPECT_TRUE(oneForm(tableMeans)) << ::testing::PrintToString(tableMeans);
    EXPECT_TRUE(oneForm(tableSpreads)) << ::testing::PrintToString(tableSpreads);
    program.savePlotPng("table_in_one_form");
}

// The composite of two merged sets, shown on its own.
TEST(PlotProgram, CompositeOfTwoSets) {
    ProgramDriver program;
    program.start();
    loadTwoSets(4);  // merged
    core::DATASET_INFO.CURRENT_SET = 5;
    PLOTREFRESH();
    EXPECT_TRUE(program.messages().empty());
    EXPECT_EQ(core::DATASET_INFO.PRESENT(5), 1);
    program.savePlotPng("plot_composite");
}

// The y axis' labels as drawn, from the lowest: left of the frame, above
// the x axis' labels, each with the y of its top.
std::vector<std::pair<double, std::string>> yAxisLabels(const ProgramDriver& program) {
    std::vector<std::pair<double, std::string>> labels;
    for (const std::string& l : program.drawingLines()) {
        const test_support::ClassicNumbers point;  // the test's own numbers, in any locale
        double x = 0.0, y = 0.0;
        char quoted[64] = {};
        if (std::sscanf(l.c_str(), "text %lf %lf \"%63[^\"]\"", &x, &y, quoted) == 3 && x < 1600.0 && y < 6032.0 &&
            quoted[0] >= '0' && quoted[0] <= '9')
            labels.emplace_back(y, quoted);
    }
    return labels;
}

// The decimals the user sets for a logarithmic axis' numbers are a minimum:
// a decade label that would read like its neighbour's (0.01 and 0.001 both
// "0.0" with one decimal) gets as many more as it needs.
TEST(PlotProgram, DecadeLabelsOfALogarithmicAxisNeverReadAlike) {
    using platform::DialogAction;
    using namespace dialogs::page_setup;
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));  // one decimal on the y axis
    program.clearDrawing();
    program.dialogs().runs.push_back({kDialog,
                                      {DialogAction::check(kLogYAxis), DialogAction::check(kUseLimit[2]),
                                       DialogAction::type(kAxisLimit[2], "0.001"), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot setup..."));
    std::vector<std::string> labels;
    for (const auto& [y, text] : yAxisLabels(program)) labels.push_back(text);
    EXPECT_EQ(labels, (std::vector<std::string>{"0.001", "0.01", "0.1", "1.0", "10.0"}));
    program.savePlotPng("plot_log_y_decades");
}

// The numbers of the y axis read the values of their ticks: a spectrum
// whose largest value is near 20 has its ticks at 0, 2.5, 5, ... labelled
// so, not cut to 2, 5, 7, ...; along the axis the labels' values follow
// their places evenly.
TEST(PlotProgram, YAxisNumbersAreTheTicksValues) {
    ProgramDriver program;
    program.start();
    ProgramDriver::loadLognormalSet(1, 40, 28.0, 0.5, 1.8, 0.01, 20.0);
    core::APP_STATE.TEXT_BOX_DEFAULTS_LOADED = core::kTrue;
    program.clearDrawing();
    PLOTREFRESH();
    std::vector<std::pair<double, double>> labels;  // (y, value)
    std::vector<std::string> texts;
    for (const auto& [y, text] : yAxisLabels(program)) {
        const test_support::ClassicNumbers point;  // the test's own numbers, in any locale
        labels.emplace_back(y, std::strtod(text.c_str(), nullptr));
        texts.push_back(text);
    }
    ASSERT_GE(labels.size(), 4u);
    EXPECT_EQ(texts[1], "2.5");
    const double perUnit =
        (labels.back().second - labels.front().second) / (labels.back().first - labels.front().first);
    for (const auto& [y, value] : labels)
        EXPECT_NEAR(value, labels.front().second + (y - labels.front().first) * perUnit, 1e-6) << value;
    program.savePlotPng("plot_y_numbers_read_the_ticks");
}

// Dark rows of pixels, as runs (first, last), in the columns x1..x2 of the
// rows y1..y2 of an image.
std::vector<std::pair<int, int>> darkRuns(const QImage& image, int x1, int x2, int y1, int y2) {
    std::vector<std::pair<int, int>> runs;
    for (int y = std::max(0, y1); y <= std::min(y2, image.height() - 1); ++y) {
        bool dark = false;
        for (int x = std::max(0, x1); x <= std::min(x2, image.width() - 1) && !dark; ++x)
            dark = qGray(image.pixel(x, y)) < 128;
        if (!dark) continue;
        if (!runs.empty() && runs.back().second == y - 1)
            runs.back().second = y;
        else
            runs.push_back({y, y});
    }
    return runs;
}

// The parameter table on screens from 1024 x 768 up, as drawn: the
// selectors' labels inside their boxes, and the bar over every mean's "D"
// clear of the line above it.
TEST(PlotProgram, TheParameterTableKeepsItsLinesApartOnEveryScreen) {
    for (const platform::ScreenSize screen : {platform::ScreenSize{1366, 768}, platform::ScreenSize{1024, 768},
                                              platform::ScreenSize{1280, 1024}, platform::ScreenSize{1920, 1200}}) {
        const std::string name = std::to_string(screen.width) + "x" + std::to_string(screen.height);
        SCOPED_TRACE(name);
        test_support::ProgramOptions options;
        options.screen = screen;
        ProgramDriver program(options);
        program.start();
        ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
        const QImage image = program.plotImage();
        const double xscale = plotModule().xscale, yscale = plotModule().yscale;
        const double top = app::detail::moduleState().PLOT_PLACEMENT.TABLE_ANCHOR_Y;
        int selectors = 0, bars = 0;
        double lineAbove = 0.0;  // the y of the last line's cell, in window units
        for (const std::string& l : program.drawingLines()) {
            const test_support::ClassicNumbers point;  // the test's own numbers, in any locale
            double x = 0.0, y = 0.0;
            char quoted[64] = {};
            int height = 0;
            if (std::sscanf(l.c_str(), "text %lf %lf \"%63[^\"]\"", &x, &y, quoted) != 3 || x < 8640.0) continue;
            const auto h = l.find("'h");
            if (h == std::string::npos || std::sscanf(l.c_str() + h + 2, "%d", &height) != 1) continue;
            const std::string text = quoted;
            if (y < top + 150.0) {
                // A selector's label: its cell (from y down) inside its box.
                ++selectors;
                EXPECT_GE(y, top) << text;
                EXPECT_LE(y + height * yscale, top + 150.0) << text;
            } else if (text == "_") {
                // The middle of the bar, from the line above's cell to the
                // foot of the "D" (monospaced: the "T" of "Tot" stands over
                // it): the stem of the "T", then at least two blank rows of
                // pixels, then the bar (with the top of the "D" under it).
                ++bars;
                const int middle = int(x / xscale) + height / 4;
                const int from = int(lineAbove / yscale) + 1;
                const int to = int((y + 0.85 * height * yscale) / yscale) + height;
                const auto runs = darkRuns(image, middle, middle + 1, from, to);
                ASSERT_GE(runs.size(), 2u);
                EXPECT_GE(runs[1].first - runs[0].second - 1, 2) << "the bar touches the line above";
            } else if (text.find("Tot") != std::string::npos) {
                lineAbove = y;
            }
        }
        EXPECT_EQ(selectors, 5);
        EXPECT_EQ(bars, 3);
        program.savePlotPng("plot_table_" + name);
        image.copy(int(8600 / xscale), int((top - 150) / yscale), int(1600 / xscale), int(2900 / yscale))
            .scaled(int(1600 / xscale) * 3, int(2900 / yscale) * 3)
            .save(QString::fromStdString(
                (test_support::testOutputFolder() / ("plot_table_" + name + "_zoom.png")).string()));
    }
}

// Plot setup with one limit of an axis in use, beyond the end the data
// give the other one (the graph then shows a tiny piece of the data, or
// none): the sets' bars, hatching, curves and their legend lines stay
// inside the graph's frame. Outside the frame the plot is the same as the
// plot of the same axes without data, curves and legend.
TEST(PlotProgram, OneLimitBeyondTheOtherEndDrawsNothingOutsideTheFrame) {
    using platform::DialogAction;
    using namespace dialogs::page_setup;
    struct Case {
        const char* name;
        int limit;  // 0 XMin .. 3 YMax
        const char* value;
        bool logY;
    } const cases[] = {{"xmin_above_the_sizes", 0, "500", false},
                       {"xmax_below_the_sizes", 1, "0.001", false},
                       {"ymax_below_the_data", 3, "1e-6", false},
                       {"ymax_below_the_data_log", 3, "1e-9", true},
                       {"ymin_above_the_data_log", 2, "1e6", true}};
    auto text = [](double v) {
        const test_support::ClassicNumbers point;  // the test's own numbers, in any locale
        char t[32];
        std::snprintf(t, sizeof t, "%.9g", v);
        return std::string(t);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramDriver program;
        program.start();
        ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));  // two sets overlaid
        const DialogAction logY = c.logY ? DialogAction::check(kLogYAxis) : DialogAction::uncheck(kLogYAxis);
        program.dialogs().runs.push_back({kDialog,
                                          {logY, DialogAction::check(kUseLimit[c.limit]),
                                           DialogAction::type(kAxisLimit[c.limit], c.value), DialogAction::press(1)}});
        ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot setup..."));
        const QImage drawn = program.plotImage();
        program.savePlotPng(std::string("plot_one_limit_") + c.name);
        const auto& s = plotModule();
        const double ends[4] = {s.axes[0].low, s.axes[0].high, s.axes[1].low * s.SCALE_POWER,
                                s.axes[1].high * s.SCALE_POWER};

        // The same axes, every limit given, without data, curves, fitting
        // boundaries and legend.
        std::vector<DialogAction> bare = {logY};
        for (int i : {0, 1, 2, 3, 5}) bare.push_back(DialogAction::uncheck(kShowFlag[i]));
        for (int i = 0; i < 4; ++i) {
            bare.push_back(DialogAction::check(kUseLimit[i]));
            bare.push_back(DialogAction::type(kAxisLimit[i], text(ends[i])));
        }
        bare.push_back(DialogAction::press(1));
        program.dialogs().runs.push_back({kDialog, bare});
        ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot setup..."));
        EXPECT_TRUE(program.messages().empty());
        ASSERT_EQ(s.axes[0].low, ends[0]);
        ASSERT_EQ(s.axes[0].high, ends[1]);
        const QImage axes = program.plotImage();
        ASSERT_EQ(axes.size(), drawn.size());

        // The frame in pixels, with its line.
        const int left = int(plot::kFrameLeft / s.xscale) - 2, right = int(plot::kFrameRight / s.xscale) + 2;
        const int top = int(plot::kFrameTop / s.yscale) - 2, bottom = int(plot::kFrameBottom / s.yscale) + 2;
        int outside = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if ((x < left || x > right || y < top || y > bottom) && drawn.pixel(x, y) != axes.pixel(x, y))
                    ++outside;
        EXPECT_EQ(outside, 0);
    }
}

}  // namespace
}  // namespace app
