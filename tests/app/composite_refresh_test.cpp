// The composite view's refresh, and that of set 1 with the later sets
// overlaid on it, fit each component set once and the composite once: the
// passes below the last present set fit their own set alone, and only the
// last fits the sets together and builds the composite (which the fit
// report shows). What the user gets is what the sequence that fitted sets 1
// to k together at every pass k gives (the reference, run here through the
// plot-pass seam): the same drawing, plot, report page and data file, and
// after the overlaid view the same composite view.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/distplot.h"
#include "app/refresh.h"
#include "core/state.h"
#include "support/file_bytes.h"
#include "support/program_driver.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using test_support::ProgramDriver;

// The lines of a text, the program folder's path written as "<folder>";
// the data file's line with the date and time of writing is left out.
std::vector<std::string> linesOf(std::string text, const fs::path& folder) {
    const std::string path = folder.string();
    for (std::size_t at = text.find(path); at != std::string::npos; at = text.find(path, at))
        text.replace(at, path.size(), "<folder>");
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.starts_with("DATE:")) lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Empty when equal, else the first line that differs.
std::string firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? a[i] : "(none)";
        const std::string y = i < b.size() ? b[i] : "(none)";
        if (x != y) return "line " + std::to_string(i + 1) + ": \"" + x + "\" against \"" + y + "\"";
    }
    return {};
}

struct CompositeCase {
    int sets;
    int rescale;
    int overlay;  // of sets 2 and up: 2 superimposed, 4 merged, 6 averaged, 7 subtracted
};

void PrintTo(const CompositeCase& c, std::ostream* os) {
    *os << c.sets << " sets, rescale " << c.rescale << ", overlay " << c.overlay;
}

// What a user sees and keeps after two refreshes of the composite view.
struct Outcome {
    std::vector<std::string> drawing;
    QImage plot;
    std::vector<std::string> report;
    std::vector<std::string> dataFile;
    std::vector<int> libraryCalls;  // selector of each call, negative when not combining
    bool composite = false;         // the composite was built
    // The overlaid view, before the composite view (View::Overlaid).
    std::vector<std::string> overlaidDrawing;
    QImage overlaidPlot;
    std::vector<std::string> overlaidReport;
};

// One aerosol seen by up to four instruments over overlapping ranges.
void loadSets(const CompositeCase& c) {
    struct Range {
        int intervals;
        double low, high;
    };
    const Range ranges[4] = {{50, 0.01, 1.0}, {40, 0.3, 20.0}, {45, 0.05, 3.0}, {60, 0.5, 30.0}};
    for (int k = 1; k <= c.sets; ++k) {
        const Range& r = ranges[k - 1];
        ProgramDriver::loadLognormalSet(k, r.intervals, 1000.0, 0.4, 2.4, r.low, r.high);
        if (k > 1) {
            // Superimposed sets join no composite: with more than two sets,
            // set 2 is merged and the later ones superimposed on the result.
            core::DATASET_INFO.OVERLAY_MODE(k) = c.overlay == 2 && k == 2 && c.sets > 2 ? 4 : c.overlay;
            core::DATASET_INFO.RESCALE_MODE(k) = c.rescale;
        }
    }
}

// The view refreshed: the composite, or set 1 with the later sets overlaid
// on it (and then the composite).
enum class View { Composite, Overlaid };

// everyPassCombining: each pass of the view fits the sets up to its own
// together, building composites of the first sets that the last pass
// replaces (and fitting every set again at every later pass).
Outcome run(const CompositeCase& c, bool everyPassCombining, View view = View::Composite) {
    Outcome o;
    {
        ProgramDriver program;
        program.start();
        loadSets(c);
        // Set 1 shown with the later sets first, as after reading them.
        core::DATASET_INFO.CURRENT_SET = 1;
        core::PLOT_RANGE.SHOW_ALL_SETS = core::kTrue;
        PLOTREFRESH();
        program.clearDrawing();
        replacePlotPass([&o, everyPassCombining](PassRequest r) {
            o.libraryCalls.push_back(r.kind == app::PassKind::AllSetsFitAlone ? -r.set : r.set);
            if (everyPassCombining && r.kind == app::PassKind::AllSetsFitAlone) r.kind = app::PassKind::AllSets;
            DISTPLOT(r);
        });
        if (view == View::Overlaid) {
            // The overlaid view twice, after a change of every set's target
            // criterion and over the refresh before; then the composite.
            for (int k = 1; k <= c.sets; ++k) core::CONDITIONING.TARGET_CRITERION(k) = 0.0201f;
            PLOTREFRESH();
            PLOTREFRESH();
            o.overlaidDrawing = program.drawingLines();
            o.overlaidPlot = program.plotImage();
            o.overlaidReport = linesOf(test_support::fileBytes(program.folder() / "Fit_Report.htm"), program.folder());
            program.clearDrawing();
            core::DATASET_INFO.CURRENT_SET = 5;
            PLOTREFRESH();
        } else {
            // The composite twice: once built anew, once over the one before.
            core::DATASET_INFO.CURRENT_SET = 5;
            PLOTREFRESH();
            PLOTREFRESH();
        }
        replacePlotPass({});
        o.drawing = program.drawingLines();
        o.plot = program.plotImage();
        o.report = linesOf(test_support::fileBytes(program.folder() / "Fit_Report.htm"), program.folder());
        program.answerFileDialog(program.folder() / "composite.qbl");
        program.chooseMenu("&File", "&Save all data sets...");
        o.dataFile = linesOf(test_support::fileBytes(program.folder() / "composite.qbl"), program.folder());
        EXPECT_TRUE(program.messages().empty());
        o.composite = core::DATASET_INFO.PRESENT(5) == 1 && core::FIT_RESULTS.MODE_RESULT(1, 5) != 0;
    }
    return o;
}

class CompositeRefresh : public ::testing::TestWithParam<CompositeCase> {};

TEST_P(CompositeRefresh, FitsEachSetOnceAndGivesWhatEveryPassCombiningGave) {
    const CompositeCase& c = GetParam();
    const Outcome everyPass = run(c, true);
    const Outcome once = run(c, false);

    // The passes: sets 1 to the last alone but the last, then the composite.
    std::vector<int> expected;
    for (int refresh = 0; refresh < 2; ++refresh) {
        for (int k = 1; k < c.sets; ++k) expected.push_back(-k);
        expected.push_back(c.sets);
        expected.push_back(5);
    }
    EXPECT_EQ(once.libraryCalls, expected);

    // Two sets superimposed have no composite to show.
    const bool composite = !(c.overlay == 2 && c.sets == 2);
    EXPECT_EQ(once.composite, composite);
    EXPECT_EQ(everyPass.composite, composite);
    EXPECT_EQ(once.drawing.empty(), !composite);
    EXPECT_EQ(firstDifference(once.drawing, everyPass.drawing), "");
    EXPECT_TRUE(once.plot == everyPass.plot) << "the plots differ";
    EXPECT_EQ(firstDifference(once.report, everyPass.report), "");
    EXPECT_FALSE(once.dataFile.empty());
    EXPECT_EQ(firstDifference(once.dataFile, everyPass.dataFile), "");
}

TEST_P(CompositeRefresh, OverlaidViewFitsEachSetOnceAndLeavesTheCompositeViewAsEveryPassCombiningDid) {
    const CompositeCase& c = GetParam();
    const Outcome everyPass = run(c, true, View::Overlaid);
    const Outcome once = run(c, false, View::Overlaid);

    // Two overlaid refreshes, then the composite view: sets 1 to the last
    // alone but the last, and the composite in the composite view.
    std::vector<int> expected;
    for (int refresh = 0; refresh < 3; ++refresh) {
        for (int k = 1; k < c.sets; ++k) expected.push_back(-k);
        expected.push_back(c.sets);
    }
    expected.push_back(5);
    EXPECT_EQ(once.libraryCalls, expected);

    EXPECT_FALSE(once.overlaidDrawing.empty());
    EXPECT_EQ(firstDifference(once.overlaidDrawing, everyPass.overlaidDrawing), "");
    EXPECT_TRUE(once.overlaidPlot == everyPass.overlaidPlot) << "the overlaid plots differ";
    EXPECT_EQ(firstDifference(once.overlaidReport, everyPass.overlaidReport), "");
    const bool composite = !(c.overlay == 2 && c.sets == 2);
    EXPECT_EQ(once.composite, composite);
    EXPECT_EQ(everyPass.composite, composite);
    EXPECT_EQ(firstDifference(once.drawing, everyPass.drawing), "");
    EXPECT_TRUE(once.plot == everyPass.plot) << "the composite plots differ";
    EXPECT_EQ(firstDifference(once.report, everyPass.report), "");
    EXPECT_EQ(firstDifference(once.dataFile, everyPass.dataFile), "");
}

std::vector<CompositeCase> cases() {
    std::vector<CompositeCase> all;
    for (int sets : {2, 3, 4})
        for (int rescale : {1, 2})
            for (int overlay : {4, 6, 7, 2}) all.push_back({sets, rescale, overlay});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Composites, CompositeRefresh, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<CompositeCase>& info) {
                             const char* rule = info.param.overlay == 4   ? "merged"
                                                : info.param.overlay == 6 ? "averaged"
                                                : info.param.overlay == 7 ? "subtracted"
                                                                          : "superimposed";
                             return std::to_string(info.param.sets) + "Sets_Rescale" +
                                    std::to_string(info.param.rescale) + "_" + rule;
                         });

}  // namespace
}  // namespace app
