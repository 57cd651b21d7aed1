// The plot's layers as a user meets them, through the real program: a click
// lands on what is drawn on top, and the text box, the parameter table, the
// legend boxes, the selectors and the axis numbers never cover one another.
// Pictures in build/<config>/test_output/.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>

#include "app/module_state.h"
#include "app/multifit_grid.h"
#include "app/plot_annotations.h"
#include "app/plotdist.h"
#include "app/refresh.h"
#include "app/tutorials.h"
#include "core/data_sets.h"
#include "core/state.h"
#include "files/data_file.h"
#include "platform/api/graphics.h"
#include "platform/api/windows.h"
#include "platform/qt/frame_window.h"
#include "plot/mapping.h"
#include "support/program_driver.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using test_support::ProgramDriver;

std::array<double, 4> spot(int entry) {
    const auto& hs = app::detail::moduleState().HOT_SPOTS;
    return {hs(1, entry), hs(2, entry), hs(3, entry), hs(4, entry)};
}
bool contains(const std::array<double, 4>& r, double x, double y) {
    return r[0] <= x && x <= r[1] && r[2] <= y && y <= r[3];
}

// ---------------------------------------------------------------- clicks

// The text box dragged over the table's selectors and lines is placed
// clear of them: a click on a selector or a line of the table goes to
// them, a click on the box opens the editor.
TEST(PlotLayout, AClickLandsOnWhatIsDrawnOnTop) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    core::DATASET_TEXT.TEXT_BOX =
        "A note of the user's, long enough{\\n}to reach under the table{\\n}and its selectors{\\n}.{\\n}.{\\n}.";
    core::PLOT_SETTINGS.SHOW_FLAGS(5) = core::kTrue;
    PLOTREFRESH();
    // The box's handle taken to just left of the table, 100 below its top.
    const auto handle = spot(11);
    const double hx = (handle[0] + handle[1]) / 2.0, hy = (handle[2] + handle[3]) / 2.0;
    program.drag(hx, hy, hx + (8400.0 - spot(10)[0]), hy + 100.0);
    const auto box = spot(10), boxHandle = spot(11);
    program.savePlotPng("text_box_dropped_on_the_selectors");

    // Selector 2: set 2 is shown; neither the box nor its handle lies under it.
    const auto selector = spot(13);
    const double sx = (selector[0] + selector[1]) / 2.0, sy = (selector[2] + selector[3]) / 2.0;
    EXPECT_FALSE(contains(boxHandle, sx, sy) || contains(box, sx, sy));
    EXPECT_EQ(hotSpotAt(sx, sy), 13);
    program.leftClick(sx, sy);
    EXPECT_EQ(core::DATASET_INFO.CURRENT_SET, 2);
    EXPECT_TRUE(program.editedFiles().empty());
    program.moveMouse(sx, sy);
    EXPECT_EQ(program.cursor(), platform::CursorShape::Arrow);

    // A line of the table: its dialog, not the editor.
    const auto conditioning = spot(5);
    const double cx = conditioning[0] + 100.0, cy = (conditioning[2] + conditioning[3]) / 2.0;
    EXPECT_FALSE(contains(spot(10), cx, cy));
    const std::size_t opened = program.dialogs().opened.size();
    program.leftClick(cx, cy);
    EXPECT_EQ(program.dialogs().opened.size(), opened + 1);
    EXPECT_TRUE(program.editedFiles().empty());

    // The box: the editor.
    program.leftClick(spot(10)[0] + 50.0, spot(10)[3] - 50.0);
    EXPECT_EQ(program.editedFiles().size(), 1u);
    EXPECT_TRUE(program.messages().empty());
}

// ---------------------------------------------------------------- layers

// A rectangle in window units, y downward, and what it is.
struct Box {
    double x1, y1, x2, y2;
    std::string what;
    bool meets(const Box& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
};

// The texts drawn outside the graph's frame below it or left of it (the
// axes' numbers and the x caption; the y caption reads upward and is left
// out), as their character cells, from the recorded drawing.
std::vector<Box> axisTexts(const ProgramDriver& program) {
    std::vector<Box> boxes;
    const double xscale = plotModule().xscale, yscale = plotModule().yscale;
    for (const std::string& l : program.drawingLines()) {
        double x = 0.0, y = 0.0;
        char quoted[200] = {};
        if (std::sscanf(l.c_str(), "text %lf %lf \"%199[^\"]\"", &x, &y, quoted) != 3) continue;
        if (l.ends_with(" up")) continue;
        if (!(x < plot::kFrameLeft - 50.0 || y > plot::kFrameBottom)) continue;
        const auto f = l.find(" font=");
        if (f == std::string::npos) continue;
        platform::setFont(l.substr(f + 6));
        platform::FontInfo info;
        platform::getFontInfo(info);
        const double w = platform::textExtent(quoted) * xscale, h = info.pixheight * yscale;
        boxes.push_back({x, y, x + w, y + h, std::string("axis text \"") + quoted + "\""});
    }
    return boxes;
}

// The text box (with its handle), the table with its handle and selectors,
// the legend boxes and the axis texts of the plot on screen; none may
// meet another (texts of one axis are apart by their steps).
void expectNothingCoversAnythingElse(const ProgramDriver& program, const std::string& view) {
    SCOPED_TRACE(view);
    std::vector<Box> boxes;
    if (spot(10)[3] > spot(10)[2] + 1.0)
        boxes.push_back({spot(10)[0], spot(11)[2], spot(10)[1], spot(10)[3], "text box"});
    // The table: its handle and selectors, down to its last line.
    const double tableBottom = std::max(spot(16)[3], spot(4)[1] > spot(4)[0] ? spot(4)[3] + 60.0 : 0.0);
    boxes.push_back({spot(9)[0], spot(9)[2], spot(9)[1], tableBottom, "table"});
    const PlotModuleState& s = plotModule();
    for (int e = 1; e <= s.legendBoxesShown; ++e) {
        const auto& b = s.MULTIPLOT_BOX[std::size_t(e)];
        boxes.push_back({b[0], b[1], b[2], b[3], "legend box " + std::to_string(e)});
    }
    const std::size_t layers = boxes.size();
    const std::vector<Box> texts = axisTexts(program);
    ASSERT_GE(texts.size(), 4u);
    boxes.insert(boxes.end(), texts.begin(), texts.end());
    int overlaps = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& a = boxes[i];
        // Inside the plot window.
        EXPECT_GE(a.x1, 0.0) << a.what;
        EXPECT_LE(a.x2, 10240.0) << a.what;
        EXPECT_LE(a.y2, 8000.0) << a.what;
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& b = boxes[j];
            // A text's runs (a caption's mark-up) follow one another.
            if (i >= layers && (a.y1 > plot::kFrameBottom) == (b.y1 > plot::kFrameBottom) &&
                (a.x2 <= plot::kFrameLeft) == (b.x2 <= plot::kFrameLeft))
                continue;
            if (a.meets(b) && ++overlaps < 10) ADD_FAILURE() << a.what << " meets " << b.what;
        }
    }
}

// A laptop screen of 1366 x 768 with a panel along its bottom and a window
// manager's borders and title bar.
class OnALaptop : public ::testing::Test {
protected:
    OnALaptop() : program(options()) {}
    static test_support::ProgramOptions options() {
        test_support::ProgramOptions o;
        o.screen = {1366, 768};
        return o;
    }
    void SetUp() override {
        platform::overrideAvailableArea({0, 0, 1366, 720});
        platform::overrideFrameMargins(platform::FrameMargins{4, 37, 4, 4});
        program.start();
    }
    QScrollArea* plotScroll() const {
        QMdiSubWindow* sub = program.frame().subWindowOf(platform::kPlotUnit);
        return sub ? qobject_cast<QScrollArea*>(sub->widget()) : nullptr;
    }
    // The plot window shows its whole canvas.
    void expectNoScrollBars(const std::string& when) {
        SCOPED_TRACE(when);
        QApplication::processEvents();
        QScrollArea* scroll = plotScroll();
        ASSERT_NE(scroll, nullptr);
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        EXPECT_LE(scroll->widget()->height(), scroll->viewport()->height());
        EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
    }
    // The data sets shown now saved to a file, and the multi-fit list
    // opened on it: the plot beside it.
    void openTheListOn(const std::string& name) {
        const fs::path file = program.folder() / (name + ".qbl");
        ASSERT_TRUE(files::WRITER(file.string(), 1).ok());
        program.answerFileDialog(file);
        ASSERT_TRUE(program.chooseMenu("&File", "&Plot and fit multiple data sets (MultiPlot and MultiFit)..."));
        QApplication::processEvents();
    }
    void closeTheList() {
        QMdiSubWindow* list = program.frame().subWindowOf(platform::kMultiFitUnit);
        ASSERT_NE(list, nullptr);
        list->close();
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        ASSERT_FALSE(platform::isWindowUnitOpen(platform::kMultiFitUnit));
    }
    // The plot drawn again, its drawing recorded from a clean slate.
    void redraw() {
        program.clearDrawing();
        PLOTREFRESH();
    }
    ProgramDriver program;
};

// A spectrum of three lognormal modes (geometric means in µm, 1000, 600
// and 300 particles) put into component set k, each mode fitted as a
// lognormal.
void loadThreeModes(int k, double mean1, double mean2, double mean3, double low, double high) {
    ProgramDriver::loadLognormalSet(k, 60, 1000.0, mean1, 1.4, low, high);
    auto& info = core::DATASET_INFO;
    auto& pts = core::DATASET_POINTS;
    for (const std::pair<double, double>& mode : {std::pair{mean2, 600.0}, std::pair{mean3, 300.0}}) {
        const double mean = mode.first;
        const double total = mode.second;
        const double lnSd = std::log(1.4);
        auto cumulative = [&](double d) { return 0.5 * std::erfc(-std::log(d / mean) / (lnSd * std::sqrt(2.0))); };
        for (core::Int i = info.FIRST(k); i <= info.LAST(k); ++i)
            pts.POINT_DATA(i) +=
                static_cast<core::Real>(total * (cumulative(pts.POINT_SIZE(i + 1)) - cumulative(pts.POINT_SIZE(i))));
    }
    for (int m = 1; m <= 3; ++m) core::FIT_SETTINGS.FIT_FUNCTION(m, k) = 2;
}

// One aerosol of three modes seen by four instruments over overlapping
// ranges, sets 2 to 4 merged with set 1 into the composite.
void loadFourMergedSets() {
    struct Range {
        double low, high;
    };
    const Range ranges[4] = {{0.01, 3.0}, {0.05, 10.0}, {0.1, 20.0}, {0.02, 30.0}};
    for (int k = 1; k <= 4; ++k) {
        loadThreeModes(k, 0.08, 0.6, 4.0, ranges[k - 1].low, ranges[k - 1].high);
        if (k > 1) core::DATASET_INFO.OVERLAY_MODE(k) = 4;
    }
}

// A data file of one set of three modes, its modes apart by `shift`.
void writeThreeModes(const fs::path& file, double shift) {
    core::clearSets();
    loadThreeModes(1, 0.05 * shift, 0.5 * shift, 3.0 * shift, 0.01, 40.0);
    ASSERT_TRUE(files::WRITER(file.string(), 1).ok());
}

// A click in the middle of a cell of the multi-fit list.
void clickList(ProgramDriver& program, GridCell c) {
    const auto& b = app::detail::moduleState().MULTIFIT_GRID->GRID_BOX;
    program.clickWindow(platform::kMultiFitUnit, (b(1, c.column, c.row) + b(3, c.column, c.row)) / 2,
                        (b(2, c.column, c.row) + b(4, c.column, c.row)) / 2);
}

// 15 files of three modes each, the multi-fit list opened on them and all
// of them put in its MultiPlot list, drawn anew (no text box: a MultiPlot
// has none).
void makeFifteenFileMultiPlot(ProgramDriver& program) {
    const fs::path data = program.folder() / "spectra";
    fs::create_directories(data);
    for (int i = 1; i <= 15; ++i) {
        char run[16];
        std::snprintf(run, sizeof run, "run%02d.qbl", i);
        writeThreeModes(data / run, 0.8 + 0.03 * i);
    }
    program.answerFileDialog(data / "run01.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Plot and fit multiple data sets (MultiPlot and MultiFit)..."));
    QApplication::processEvents();
    clickList(program, {2, 1});  // MultiPlot on
    for (core::Int row = 3; row <= 17; ++row) clickList(program, {1, row});
    ASSERT_EQ(core::MULTIPLOT_LIST.MULTIPLOT_COUNT, 15);
    EXPECT_EQ(plotModule().legendBoxesShown, 15);
    EXPECT_EQ(core::FIT_RESULTS.N_MODES_FITTED(1), 3);
    program.clearDrawing();
    PLOTREFRESH();
}

// A view of the plot as a user comes to it: what is loaded, and then the
// set shown (0 for a 15-file MultiPlot, made in the multi-fit list).
struct LayoutCase {
    std::string name;
    const char* tutorial;  // the Help menu's item that loads it, or none
    void (*load)();
    core::Int shownSet;
};

// Both tutorials; four sets of three modes each merged into a composite,
// shown as the composite and as the sets overlaid on set 1; and a
// MultiPlot of 15 files of three modes each. Each with the text box of
// Tutorial 1 in its own large fonts: the default text box stands inside the
// graph, left of the table, and nothing covers anything else, at full
// width, beside the multi-fit list and at full width again (a MultiPlot,
// which ends with the list, beside it only; at full width on a larger
// screen below); the plot window never scrolls.
TEST_F(OnALaptop, NothingCoversAnythingElseInAnyView) {
    const LayoutCase cases[] = {
        // Before the tutorials, in the program's own settings.
        {"four_sets_composite", nullptr, loadFourMergedSets, core::kCompositeSet},
        {"four_sets_overlaid", nullptr, loadFourMergedSets, 1},
        {"multiplot_15", nullptr, nullptr, 0},
        {"tutorial_1", "&Load Tutorial 1 data", nullptr, 1},
        {"tutorial_2", "&Load Tutorial 2 data", nullptr, 1},
    };
    expectNoScrollBars("at start");
    for (const LayoutCase& c : cases) {
        const std::string& name = c.name;
        const auto showTheTextBox = [] {
            core::DATASET_TEXT.TEXT_BOX = std::string(tutorial_data::tutorial1TextBox());
            core::PLOT_SETTINGS.SHOW_FLAGS(5) = core::kTrue;
            // As a data file with a text box leaves it: the user's default
            // box is not put in its place at the first drawing.
            core::APP_STATE.TEXT_BOX_DEFAULTS_LOADED = core::kTrue;
        };
        if (c.shownSet == 0) {
            makeFifteenFileMultiPlot(program);
            if (HasFatalFailure()) return;
            expectNothingCoversAnythingElse(program, name + " beside the list");
            expectNoScrollBars(name + " beside the list");
            program.savePlotPng("layout_" + name + "_beside_the_list");
            program.saveFramePng("layout_" + name + "_beside_the_list_frame");
            closeTheList();
            continue;
        }
        const auto show = [&] {
            showTheTextBox();
            core::DATASET_INFO.CURRENT_SET = c.shownSet;
            redraw();
            // Each of the four sets with its three modes (the composite
            // takes the modes of all).
            if (c.load) {
                for (int k = 1; k <= 4; ++k) EXPECT_EQ(core::FIT_RESULTS.N_MODES_FITTED(k), 3) << "set " << k;
            }
        };
        if (c.tutorial) {
            ASSERT_TRUE(program.chooseMenu("&Help", c.tutorial));
        }
        if (c.load) c.load();
        show();
        EXPECT_GE(spot(10)[0], plot::kFrameLeft);
        EXPECT_LT(spot(10)[1], spot(9)[0]);
        expectNothingCoversAnythingElse(program, name + " at full width");
        expectNoScrollBars(name + " at full width");
        program.savePlotPng("layout_" + name);

        openTheListOn(name);
        show();
        expectNothingCoversAnythingElse(program, name + " beside the list");
        expectNoScrollBars(name + " beside the list");
        program.savePlotPng("layout_" + name + "_beside_the_list");
        program.saveFramePng("layout_" + name + "_beside_the_list_frame");
        closeTheList();
        show();
        expectNothingCoversAnythingElse(program, name + " after the list");
        expectNoScrollBars(name + " after the list");
    }
    EXPECT_TRUE(program.messages().empty());
}

// The same MultiPlot on a screen of 1920 x 1080, where the multi-fit list
// leaves the plot its own full width: nothing covers anything else there
// either.
TEST(PlotLayout, AFifteenFileMultiPlotAtFullWidthCoversNothing) {
    test_support::ProgramOptions options;
    options.screen = {1920, 1080};
    ProgramDriver program(options);
    program.start();
    makeFifteenFileMultiPlot(program);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_GT(app::detail::moduleState().plotWidthBeforeList, 0);
    EXPECT_EQ(platform::getWindowConfig(platform::kPlotUnit).numxpixels,
              app::detail::moduleState().plotWidthBeforeList);
    expectNothingCoversAnythingElse(program, "multiplot_15 at full width");
    program.savePlotPng("layout_multiplot_15_at_full_width");
    EXPECT_TRUE(program.messages().empty());
}

// ---------------------------------------------------------------- small screens

// Tutorial 1 on a screen of 960 x 540 pixels: the plot drawn at the
// window's own size, its table in the narrow form of a small screen,
// nothing over anything else and everything inside the window, no scroll
// bar, and the mouse finds what it is over.
TEST(PlotLayout, ASmallScreenKeepsEverythingInsideTheWindowAndApart) {
    test_support::ProgramOptions options;
    options.screen = {960, 540};
    ProgramDriver program(options);
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    program.clearDrawing();
    PLOTREFRESH();
    const QImage plot = program.plotImage();
    EXPECT_LT(plot.height(), 540);
    expectNothingCoversAnythingElse(program, "960x540");
    QMdiSubWindow* sub = program.frame().subWindowOf(platform::kPlotUnit);
    ASSERT_NE(sub, nullptr);
    auto* scroll = qobject_cast<QScrollArea*>(sub->widget());
    ASSERT_NE(scroll, nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    program.savePlotPng("small_screen_960x540");
    program.saveFramePng("small_screen_960x540_frame");

    // The mouse over the title and over the selector of absent set 2.
    const auto t = spot(6), two = spot(13);
    program.moveMouse((t[0] + t[1]) / 2.0, (t[2] + t[3]) / 2.0);
    EXPECT_EQ(program.cursor(), platform::CursorShape::IBeam);
    program.moveMouse((two[0] + two[1]) / 2.0, (two[2] + two[3]) / 2.0);
    EXPECT_EQ(program.cursor(), platform::CursorShape::No);
    EXPECT_TRUE(program.messages().empty());
}

// ---------------------------------------------------------------- numbers

// The numbers written left of the graph's frame (the y axis'), from the
// recorded drawing.
std::vector<std::string> yAxisNumbers(const ProgramDriver& program) {
    std::vector<std::string> numbers;
    for (const std::string& l : program.drawingLines()) {
        double x = 0.0, y = 0.0;
        char quoted[64] = {};
        if (std::sscanf(l.c_str(), "text %lf %lf \"%63[^\"]\"", &x, &y, quoted) == 3 && x < plot::kFrameLeft &&
            y < plot::kFrameBottom && quoted[0] >= '0' && quoted[0] <= '9')
            numbers.emplace_back(quoted);
    }
    return numbers;
}

// Tutorial 2 with set 2 merged, the composite shown by its selector: its y
// axis writes every number in one form, and its table shows the target and
// the criterion reached (the composite has no automatic or held-back
// modes), the fit-settings spots over those lines.
TEST(PlotLayout, TheCompositeReadsInOneNumberFormAndShowsItsCriteria) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    core::DATASET_INFO.OVERLAY_MODE(2) = 4;  // merged
    PLOTREFRESH();
    program.clearDrawing();
    const auto c = spot(16);
    program.leftClick((c[0] + c[1]) / 2.0, (c[2] + c[3]) / 2.0);
    ASSERT_EQ(core::DATASET_INFO.CURRENT_SET, core::kCompositeSet);
    program.savePlotPng("composite_number_form");

    const std::vector<std::string> numbers = yAxisNumbers(program);
    ASSERT_GE(numbers.size(), 4u);
    int exponents = 0;
    for (const std::string& n : numbers) exponents += n.find('E') != std::string::npos;
    const int zeros = int(std::count(numbers.begin(), numbers.end(), "0"));
    EXPECT_TRUE(exponents == 0 || exponents + zeros == int(numbers.size())) << ::testing::PrintToString(numbers);

    // The criteria's lines, each in the spot of the fit settings, the
    // conditioning's above them.
    std::vector<std::pair<std::string, double>> lines;
    for (const std::string& l : program.drawingLines()) {
        double x = 0.0, y = 0.0;
        char quoted[64] = {};
        if (std::sscanf(l.c_str(), "text %lf %lf \"%63[^\"]\"", &x, &y, quoted) == 3 && x > spot(9)[0])
            lines.push_back({quoted, y});
    }
    for (const char* want : {"Fitting Criterion", "Target  :", "From fit:"}) {
        SCOPED_TRACE(want);
        const auto at = std::find_if(lines.begin(), lines.end(),
                                     [&](const auto& l) { return l.first.find(want) != std::string::npos; });
        ASSERT_NE(at, lines.end());
        if (std::string(want) != "Fitting Criterion") {
            EXPECT_EQ(hotSpotAt(spot(4)[0] + 100.0, at->second + 30.0), 4);
        }
    }
    EXPECT_LT(spot(5)[2], spot(4)[2]);
    EXPECT_GT(spot(5)[3], spot(5)[2]);
    EXPECT_TRUE(program.messages().empty());
}

// ---------------------------------------------------------------- underscores

// An underlined file name keeps its underscore: in the underscore's
// columns, below the letters' middle, the underscore and the underline are
// two lines with a gap between them.
TEST(PlotLayout, UnderlinedTextsKeepTheirUnderscores) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    core::DATASET_TEXT.TEXT_BOX = "<u>two_rows.txt</u>";
    program.clearDrawing();
    PLOTREFRESH();
    const QImage image = program.plotImage();
    program.savePlotPng("underlined_underscore");
    const double xscale = plotModule().xscale, yscale = plotModule().yscale;
    int checked = 0;
    for (const std::string& l : program.drawingLines()) {
        double x = 0.0, y = 0.0;
        char quoted[64] = {};
        if (std::sscanf(l.c_str(), "text %lf %lf \"%63[^\"]\"", &x, &y, quoted) != 3 ||
            std::string(quoted) != "two_rows.txt")
            continue;
        const auto f = l.find(" font=");
        ASSERT_NE(f, std::string::npos);
        ASSERT_NE(l.find('u', f), std::string::npos);  // underlined
        platform::setFont(l.substr(f + 6));
        platform::FontInfo info;
        platform::getFontInfo(info);
        const int left = int(x / xscale), top = int(y / yscale);
        const int from = left + platform::textExtent("two"), to = left + platform::textExtent("two_") - 1;
        for (int column = from + 1; column < to; ++column) {
            std::vector<int> dark;
            for (int row = top + info.pixheight / 2; row < top + info.pixheight + 6; ++row)
                if (qGray(image.pixel(column, row)) < 128) dark.push_back(row);
            ASSERT_FALSE(dark.empty());
            int runs = 1;
            for (std::size_t i = 1; i < dark.size(); ++i) runs += dark[i] > dark[i - 1] + 1;
            EXPECT_EQ(runs, 2) << "column " << column << " rows " << ::testing::PrintToString(dark);
            ++checked;
        }
    }
    EXPECT_GE(checked, 3);
}

}  // namespace
}  // namespace app
