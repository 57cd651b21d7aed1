// The multi-fit window as a user meets it: the real program, offscreen,
// opened on a folder of data files through the File menu, clicked, fitting
// every file into one report, and plotting several files together from a
// multi-plot list saved and read back; pictures in build/<config>/test_output/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/module_state.h"
#include "app/multifit.h"
#include "app/multifit_grid.h"
#include "app/plotdist.h"
#include "app/refresh.h"
#include "core/code_tables.h"
#include "core/data_sets.h"
#include "core/state.h"
#include "files/data_file.h"
#include "files/freeform_import.h"
#include "platform/api/dialog.h"
#include "platform/api/graphics.h"
#include "platform/api/mouse.h"
#include "platform/api/os_services.h"
#include "platform/api/windows.h"
#include "platform/qt/frame_window.h"
#include "platform/qt/qt_platform.h"
#include "reports/fit_report.h"
#include "support/lab_sheet.h"
#include "support/program_driver.h"
#include "support/state_snapshot.h"
#include "support/status_recorder.h"
#include "tests/app/program_steps.h"
#include "tests/app/report_pages.h"
#include "tests/temp_folder.h"
#include "textio/latin1.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using program_steps::writeTable;
using test_support::ProgramDriver;

constexpr std::string_view kOpen = "&Plot and fit multiple data sets (MultiPlot and MultiFit)...";

using report_pages::count;

// A data file of one lognormal number spectrum (geometric mean in µm).
void writeSpectrum(const fs::path& file, double geometricMean) {
    ProgramDriver::loadLognormalSet(1, 30, 1000.0, geometricMean, 1.6, 0.01, 40.0);
    ASSERT_TRUE(files::WRITER(file.string(), 1).ok());
}

// The middle of a cell of the grid, in the window's pixels.
platform::PixelPoint middle(GridCell c) {
    const auto& b = app::detail::moduleState().MULTIFIT_GRID->GRID_BOX;
    return {(b(1, c.column, c.row) + b(3, c.column, c.row)) / 2, (b(2, c.column, c.row) + b(4, c.column, c.row)) / 2};
}

// The program with the multi-fit window opened on `folder` through the
// File menu, its first file chosen.
class MultiFitProgram : public ::testing::Test {
protected:
    void open(const fs::path& first) {
        program.answerFileDialog(first);
        ASSERT_TRUE(program.chooseMenu("&File", kOpen));
    }
    void click(GridCell cell) {
        const platform::PixelPoint p = middle(cell);
        program.clickWindow(platform::kMultiFitUnit, p.x, p.y);
    }
    // Whether a cell's name shows highlighted, in white on dark blue.
    static bool highlighted(GridCell c) {
        const QImage canvas = platform::qt::unitImage(platform::kMultiFitUnit);
        const auto& b = app::detail::moduleState().MULTIFIT_GRID->GRID_BOX;
        const QRgb blue = platform::paletteColor(1).argb();
        int count = 0;
        for (int y = b(2, c.column, c.row); y < b(4, c.column, c.row); ++y)
            for (int x = b(1, c.column, c.row); x < b(3, c.column, c.row); ++x)
                if (canvas.pixel(x, y) == blue) ++count;
        return count > 20;
    }
    // "run01.qbl" to "runNN.qbl" in the folder, the first opened, and the
    // list's window made `height` high, shorter than the list of names:
    // the list's scroll area, or nothing where any step failed.
    QScrollArea* shortListOfRuns(int files, int height) {
        for (int i = 1; i <= files; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "run%02d.qbl", i);
            writeSpectrum(data / name, 0.2 + 0.05 * i);
        }
        open(data / "run01.qbl");
        EXPECT_EQ(listedCount(), files);
        QMdiSubWindow* list = program.frame().subWindowOf(platform::kMultiFitUnit);
        if (list == nullptr) return nullptr;
        list->resize(list->width(), height);
        QApplication::processEvents();
        return qobject_cast<QScrollArea*>(list->widget());
    }
    // Whether a cell of the list lies whole in the scroll area's view.
    static bool inView(const QScrollArea& scroll, GridCell c) {
        const auto& b = app::detail::moduleState().MULTIFIT_GRID->GRID_BOX;
        const QRect shown(scroll.horizontalScrollBar()->value(), scroll.verticalScrollBar()->value(),
                          scroll.viewport()->width(), scroll.viewport()->height());
        return shown.contains(QRect(QPoint(b(1, c.column, c.row), b(2, c.column, c.row)),
                                    QPoint(b(3, c.column, c.row), b(4, c.column, c.row))));
    }
    ProgramDriver program;
    fs::path data;

    void SetUp() override {
        program.start();
        data = program.folder() / "spectra";
        fs::create_directories(data);
    }
};

using test_support::RecordedStatus;

// A press (and its release) posted to a widget as the window system hands
// the user's mouse to it: taken by whichever event loop runs next.
void postClick(QWidget* widget, QPoint at, bool release = true) {
    const QPointF local(at);
    QApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, local, widget->mapToGlobal(local),
                                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    if (release)
        QApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, local, widget->mapToGlobal(local),
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// A spectrum file that no reader takes.
void writeBroken(const fs::path& file) { std::ofstream(file) << "not a data file\n"; }

TEST_F(MultiFitProgram, FitAllCollectsEveryListedFileInOneReport) {
    writeSpectrum(data / "run1.qbl", 0.3);
    writeSpectrum(data / "run2.qbl", 0.8);
    writeSpectrum(data / "run3.QBL", 2.0);  // listed and read under its own name
    writeSpectrum(data / "gone.qbl", 1.0);
    std::ofstream(data / "notes.txt") << "not a data file\n";
    open(data / "run1.qbl");
    ASSERT_EQ(program.fileDialogRequests().size(), 1u);
    EXPECT_EQ(program.fileDialogRequests()[0].title, "Select first data file to fit");
    EXPECT_TRUE(program.messages().empty());

    // The window lists the four data files sorted, the plot shows the first.
    EXPECT_TRUE(platform::isWindowUnitOpen(platform::kMultiFitUnit));
    EXPECT_EQ(listedCount(), 4);
    const auto& grid = *app::detail::moduleState().MULTIFIT_GRID;
    EXPECT_EQ(grid.GRID_FILE(1, 3), "gone.qbl");
    EXPECT_EQ(grid.GRID_FILE(1, 6), "run3.QBL");
    EXPECT_TRUE(program.menuEnabled("&File", "&Read Multiplot file..."));
    EXPECT_FALSE(program.menuEnabled("&File", "&Show data report..."));
    EXPECT_NEAR(core::FIT_RESULTS.FIT_PARAMS(2, 1, 1), 0.3, 0.01);
    program.saveUnitPng(platform::kMultiFitUnit, "multifit_window");
    program.saveFramePng("multifit_frame");

    fs::remove(data / "gone.qbl");  // gone since it was listed: named, not fitted
    auto status = std::make_unique<RecordedStatus>();
    const auto recorder = status->recorder;
    std::vector<platform::CursorShape> cursors;
    platform::setCursorObserver([&](platform::CursorShape s) {
        cursors.push_back(s);
        program.frame().setUnitCursor(s);
    });
    click({1, 1});  // "Fit All"
    status.reset();
    platform::setCursorObserver([&frame = program.frame()](platform::CursorShape s) { frame.setUnitCursor(s); });
    EXPECT_EQ(program.messages(), (std::vector<test_support::Message>{
                                      {"Files not fitted",
                                       "1 of the 4 files listed was not fitted (the fit report's file list says why):\n"
                                       "gone.qbl"}}));

    // One report of three tables headed by the files' names, with a list of
    // three links to them.
    const std::string report = test_support::fileBytes(data / "Fit_Report.htm");
    EXPECT_EQ(count(report, "Fitting parameters for "), 3u);
    const auto t1 = report.find("Fitting parameters for run1.qbl, set 1<"),
               t2 = report.find("Fitting parameters for run2.qbl, set 1<"),
               t3 = report.find("Fitting parameters for run3.QBL, set 1<");
    ASSERT_NE(t1, std::string::npos);
    ASSERT_NE(t3, std::string::npos);
    EXPECT_LT(t1, t2);
    EXPECT_LT(t2, t3);
    EXPECT_EQ(count(report, "</body>"), 1u);  // the pass after the run appends nothing
    EXPECT_EQ(report.substr(report.size() - 27), "</td></tr></table>\n</body>\n");
    const std::string list = test_support::fileBytes(data / "Fit_Files.htm");
    EXPECT_EQ(count(list, "<a href"), 3u);
    EXPECT_NE(list.find("File3"), std::string::npos);
    EXPECT_NE(list.find(">run3.QBL</a>"), std::string::npos);
    EXPECT_NE(list.find("gone.qbl: not fitted. "), std::string::npos);

    // The set holds the last file; the run showed its progress and the busy
    // cursor, then how many files it fitted and the arrow.
    EXPECT_EQ(app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE, "run3.QBL");
    EXPECT_NEAR(core::FIT_RESULTS.FIT_PARAMS(2, 1, 1), 2.0, 0.05);
    EXPECT_TRUE(textio::isTrue(core::APP_STATE.MULTIFIT_RUNNING));
    EXPECT_EQ(recorder->texts,
              (std::vector<std::string>{multiFitProgressText(1, 4, "gone.qbl"), multiFitProgressText(2, 4, "run1.qbl"),
                                        multiFitProgressText(3, 4, "run2.qbl"), multiFitProgressText(4, 4, "run3.QBL"),
                                        "Fit All finished: 3 of 4 files fitted."}));
    ASSERT_FALSE(cursors.empty());
    EXPECT_NE(std::find(cursors.begin(), cursors.end(), platform::CursorShape::Wait), cursors.end());
    EXPECT_EQ(cursors.back(), platform::CursorShape::Arrow);
    program.saveFramePng("multifit_after_fit_all");
}

// "Fit All" where its pages cannot be written: the report's failure in the
// status bar, as at every plot; the list of files in one message naming it
// and its folder, as the report commands say their pages. The plots go on.
TEST_F(MultiFitProgram, FitAllSaysThePagesItCannotWrite) {
    writeSpectrum(data / "run1.qbl", 0.3);
    writeSpectrum(data / "run2.qbl", 0.8);
    open(data / "run1.qbl");
    for (const char* page : {"Fit_Report.htm", "Fit_Files.htm"}) {
        fs::remove(data / page);
        fs::create_directories(data / page);
    }
    program.clearMessages();
    click({1, 1});  // "Fit All"
    EXPECT_EQ(program.messages(),
              (std::vector<test_support::Message>{
                  {"Report not written", "The report could not be written in " + data.string() + ": Fit_Files.htm."}}));
    EXPECT_EQ(platform::statusText(platform::kStatusMouseWait), reports::fitReportFailureText("Fit_Report.htm"));
    EXPECT_EQ(app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE, "run2.qbl");
    EXPECT_TRUE(fs::is_directory(data / "Fit_Files.htm"));
}

// Right after "Fit All" the fit report is the batch's: its tables and its
// list of files. Once anything else is plotted (a click on one file, a
// tutorial), the fit report describes that, on disk and in the frameset
// that "Show fit report..." opens.
TEST_F(MultiFitProgram, AfterFitAllTheFitReportIsTheBatchsUntilSomethingElseIsPlotted) {
    report_pages::Opener opener;
    writeSpectrum(data / "run1.qbl", 0.3);
    writeSpectrum(data / "run2.qbl", 0.8);
    writeSpectrum(data / "run3.qbl", 2.0);
    open(data / "run1.qbl");
    std::size_t shown = 0;
    // The main page and the list of the fit report the command opens.
    auto fitReport = [&] {
        EXPECT_TRUE(program.chooseMenu("&File", "&Show fit report..."));
        const std::vector<std::string> opened = opener.opened(++shown);
        EXPECT_EQ(opened.size(), shown);
        auto frames = report_pages::framesOf(opened.back());
        return std::pair(test_support::fileBytes(frames["Main"]), test_support::fileBytes(frames["Files"]));
    };

    click({1, 1});  // "Fit All"
    auto [page, list] = fitReport();
    EXPECT_EQ(count(page, "<a name=\"File"), 3u);
    EXPECT_NE(page.find("Fitting parameters for run2.qbl, set 1<"), std::string::npos);
    EXPECT_EQ(count(list, "<a href"), 3u);
    EXPECT_NE(list.find(">run3.qbl</a>"), std::string::npos);
    EXPECT_EQ(test_support::fileBytes(data / "Fit_Report.htm"), page);

    const std::optional<GridCell> second = gridCellNamed("run2");
    ASSERT_TRUE(second);
    click(*second);
    EXPECT_NEAR(core::FIT_RESULTS.FIT_PARAMS(2, 1, 1), 0.8, 0.02);
    std::tie(page, list) = fitReport();
    EXPECT_EQ(count(page, "<a name=\"File"), 1u);
    EXPECT_NE(page.find("Fitting parameters for Component Data Set 1<"), std::string::npos);
    EXPECT_EQ(count(list, "<a href"), 1u);
    EXPECT_NE(list.find(">Component data set 1</a>"), std::string::npos);
    EXPECT_EQ(test_support::fileBytes(data / "Fit_Report.htm"), page);

    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    std::tie(page, list) = fitReport();
    EXPECT_EQ(count(page, "<a name=\"File"), 1u);
    EXPECT_NE(page.find("Fitting parameters for Component Data Set 1<"), std::string::npos);
    EXPECT_NE(page.find("<td>Full Auto</td>"), std::string::npos);
    EXPECT_TRUE(program.messages().empty());
}

TEST_F(MultiFitProgram, MultiPlotOfThreeFilesSavedReadBackAndDrawn) {
    writeSpectrum(data / "run1.qbl", 0.2);
    writeSpectrum(data / "run2.qbl", 0.7);
    writeSpectrum(data / "run3.qbl", 2.5);
    open(data / "run1.qbl");

    click({2, 1});  // MultiPlot on
    EXPECT_TRUE(program.menuEnabled("&File", "&Save Multiplot file..."));
    for (core::Int row : {3, 4, 5}) click({1, row});
    auto& mp = core::MULTIPLOT_LIST;
    ASSERT_EQ(mp.MULTIPLOT_COUNT, 3);
    EXPECT_EQ(mp.MULTIPLOT_ENTRY(3), 5);
    mp.SET_LABEL(2) = "Second sample";

    program.answerFileDialog(data / "three plots");  // gets its extension
    ASSERT_TRUE(program.chooseMenu("&File", "&Save Multiplot file..."));
    EXPECT_EQ(test_support::fileBytes(data / "three plots.mpt"),
              "Version: 1\nNumber of plots:  3\nrun1\nrun1\nrun2\nSecond sample\nrun3\nrun3\n");

    // Off and on again empties the list; reading the file fills it and the
    // three files are plotted together.
    click({2, 1});
    click({2, 1});
    EXPECT_EQ(mp.MULTIPLOT_COUNT, 0);
    program.clearDrawing();
    program.answerFileDialog(data / "three plots.mpt");
    ASSERT_TRUE(program.chooseMenu("&File", "&Read Multiplot file..."));
    EXPECT_TRUE(program.messages().empty());
    EXPECT_EQ(mp.MULTIPLOT_MODE, 1);
    EXPECT_EQ(mp.MULTIPLOT_COUNT, 3);
    EXPECT_EQ(mp.MULTIPLOT_ENTRY(1), 3);
    EXPECT_EQ(mp.MULTIPLOT_ENTRY(2), 4);
    EXPECT_EQ(mp.SET_LABEL(2), "Second sample");
    EXPECT_EQ(core::DATASET_INFO.CURRENT_SET, 1);
    EXPECT_NEAR(core::FIT_RESULTS.FIT_PARAMS(2, 1, 1), 2.5, 0.05);  // the last entry read
    bool labelled = false, numbered = false;
    for (const std::string& l : program.drawingLines()) {
        labelled = labelled || l.find("Second sample") != std::string::npos;
        numbered = numbered || l.find("text 0 39 \" 3\"") != std::string::npos;  // entry 3 beside row 5
    }
    EXPECT_TRUE(labelled);
    EXPECT_TRUE(numbered);
    program.savePlotPng("multiplot_three_files");
    program.saveUnitPng(platform::kMultiFitUnit, "multiplot_window");
    program.saveFramePng("multiplot_frame");
}

// Names as a French user with a CJK folder meets them: every character of
// a name drawn in the list and the legend, underscores visible, and a file
// clicked twice in MultiPlot listed once, with one number beside it.
TEST_F(MultiFitProgram, EveryCharacterOfANameShowsAndAFileIsListedOnce) {
    const std::string cjk =
        "\xC3\xA9"
        "chantillon N\xC2\xBA"
        "2 \xE7\xB2\x92\xE5\xBE\x84";
    const std::string underscores = "essai_\xC3\xA9t\xC3\xA9_01";
    writeSpectrum(data / ("\xC3\xA9"
                          "chantillon N\xC2\xBA"
                          "1.qbl"),
                  0.3);
    writeSpectrum(data / (cjk + ".qbl"), 0.8);
    writeSpectrum(data / (underscores + ".qbl"), 2.0);
    open(data / ("\xC3\xA9"
                 "chantillon N\xC2\xBA"
                 "1.qbl"));
    const std::optional<GridCell> cjkCell = gridCellNamed(cjk), underscoresCell = gridCellNamed(underscores);
    ASSERT_TRUE(cjkCell && underscoresCell);

    click({2, 1});  // MultiPlot on
    program.clearDrawing();
    click(*cjkCell);
    click(*cjkCell);
    click(*underscoresCell);
    auto& mp = core::MULTIPLOT_LIST;
    ASSERT_EQ(mp.MULTIPLOT_COUNT, 2) << "a file clicked twice is listed once";
    EXPECT_EQ(mp.MULTIPLOT_FILE(1), cjk);
    EXPECT_EQ(mp.MULTIPLOT_FILE(2), underscores);
    int numbers = 0;
    bool legend = false;
    for (const std::string& l : program.drawingLines()) {
        if (l.starts_with("text 0 ")) ++numbers;  // an entry's number in the list's margin
        legend = legend || (textio::textToUtf8(l).find("\"1 " + cjk) != std::string::npos);
    }
    EXPECT_EQ(numbers, 2);
    EXPECT_TRUE(legend) << "the legend names the file with every character";

    // MultiPlot off and another file shown: the name with underscores
    // drawn plain, its underscores' ink in its own row (the lowest ink of
    // the row is an underscore's run, not the foot of a letter).
    click({2, 1});
    click(
        *gridCellNamed("\xC3\xA9"
                       "chantillon N\xC2\xBA"
                       "1"));
    const QImage list = platform::qt::unitImage(platform::kMultiFitUnit);
    const auto& b = app::detail::moduleState().MULTIFIT_GRID->GRID_BOX;
    const GridCell u = *underscoresCell;
    int longestLowRun = 0;
    for (int y = b(4, u.column, u.row) - 1; y >= b(2, u.column, u.row) && longestLowRun == 0; --y) {
        int run = 0;
        for (int x = b(1, u.column, u.row); x <= b(3, u.column, u.row); ++x) {
            run = qGray(list.pixel(x, y)) < 128 ? run + 1 : 0;
            longestLowRun = std::max(longestLowRun, run);
        }
    }
    EXPECT_GE(longestLowRun, 6) << "no underscore in the row of " << underscores;
    program.saveUnitPng(platform::kMultiFitUnit, "multifit_names_outside_latin1");
    program.savePlotPng("multiplot_names_outside_latin1");
}

TEST_F(MultiFitProgram, FitAllReportsAndDrawsEachFileWithItsOwnSetsAlone) {
    writeSpectrum(data / "run1.qbl", 0.3);
    writeSpectrum(data / "run2.qbl", 0.8);
    // Two sets held (a saved Tutorial 2 read back), then a one-set file
    // read into set 1: the old set 2 stays beside it.
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    const fs::path two = program.folder() / "two sets.qbl";
    program.answerFileDialog(two);
    ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
    ASSERT_TRUE(program.chooseMenu("&File", "&New data set..."));
    program.answerFileDialog(two);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    program.answerFileDialog(data / "run1.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    ASSERT_EQ(core::DATASET_INFO.PRESENT(2), 1);
    // The top of the y axis, in the data's units.
    auto yTop = [] { return plotModule().dataSeries.yMax * plotModule().SCALE_POWER; };
    const double twoSetsTop = yTop();

    open(data / "run1.qbl");
    click({1, 1});  // "Fit All"
    EXPECT_TRUE(program.messages().empty());
    // One table for each file, of its own set.
    const std::string report = test_support::fileBytes(data / "Fit_Report.htm");
    EXPECT_EQ(count(report, "Fitting parameters for "), 2u);
    EXPECT_EQ(count(report, "Fitting parameters for run1.qbl, set 1<"), 1u);
    EXPECT_EQ(count(report, "Fitting parameters for run2.qbl, set 1<"), 1u);
    // The sets held hold the last file alone, drawn on its own range.
    EXPECT_EQ(core::DATASET_INFO.PRESENT(1), 1);
    EXPECT_EQ(core::DATASET_INFO.PRESENT(2), 0);
    EXPECT_EQ(core::DATASET_INFO.PRESENT(5), 0);
    EXPECT_NEAR(core::FIT_RESULTS.FIT_PARAMS(2, 1, 1), 0.8, 0.02);
    const double ownTop = yTop();
    EXPECT_LT(ownTop, 0.9 * twoSetsTop);
    PLOTREFRESH();  // as a refresh of the file's set alone draws it
    EXPECT_DOUBLE_EQ(yTop(), ownTop);
    program.savePlotPng("multifit_own_sets_last_file");
}

// "Fit All" over files of one and of two sets: each table is headed by its
// file and set, and each link of the list leads to its file's first table.
TEST_F(MultiFitProgram, FitAllLinksEachFileToItsFirstTable) {
    writeSpectrum(data / "f1.qbl", 0.3);
    writeSpectrum(data / "f3.qbl", 0.5);
    for (const auto& [file, gm] : {std::pair{"f2.qbl", 0.4}, std::pair{"f4.qbl", 0.6}}) {
        ProgramDriver::loadLognormalSet(1, 30, 1000.0, gm, 1.6, 0.01, 40.0);
        ProgramDriver::loadLognormalSet(2, 30, 500.0, 2.0 * gm, 1.5, 0.01, 40.0);
        ASSERT_TRUE(files::WRITER((data / file).string(), 1).ok());
    }
    open(data / "f1.qbl");
    click({1, 1});  // "Fit All"
    EXPECT_TRUE(program.messages().empty());

    const std::string report = test_support::fileBytes(data / "Fit_Report.htm");
    const std::string list = test_support::fileBytes(data / "Fit_Files.htm");
    // The heading of the table that an anchor names.
    auto headingOf = [&](const std::string& anchor) {
        const std::size_t at = report.find("<a name=\"" + anchor + "\">");
        if (at == std::string::npos) return std::string();
        const std::size_t from = report.find("Fitting parameters for ", at) + 23;
        return report.substr(from, report.find('<', from) - from);
    };
    const std::vector<std::string> headings{"f1.qbl, set 1", "f2.qbl, set 1", "f2.qbl, set 2",
                                            "f3.qbl, set 1", "f4.qbl, set 1", "f4.qbl, set 2"};
    for (std::size_t n = 1; n <= headings.size(); ++n)
        EXPECT_EQ(headingOf("File" + std::to_string(n)), headings[n - 1]);
    EXPECT_EQ(count(report, "<a name=\"File"), headings.size());
    // Every link: its anchor's table is the first of the file it names.
    EXPECT_EQ(count(list, "<a href"), 4u);
    for (const char* file : {"f1.qbl", "f2.qbl", "f3.qbl", "f4.qbl"}) {
        SCOPED_TRACE(file);
        const std::size_t name = list.find(std::string(">") + file + "</a>");
        ASSERT_NE(name, std::string::npos);
        const std::size_t link = list.rfind("JumpToFile('", name);
        const std::string anchor = list.substr(link + 12, list.find('\'', link + 12) - link - 12);
        EXPECT_EQ(list.substr(list.rfind("<a href=\"Fit_Report.htm#", link) + 24, anchor.size()), anchor);
        EXPECT_EQ(headingOf(anchor), std::string(file) + ", set 1");
    }
    program.saveFramePng("multifit_two_set_files");
}

// The plot's own report heads its tables by set, whatever the multi-fit
// window read before: set 1 from one file, set 2 from another, a file
// clicked in the window, then set 2 read again through the File menu.
TEST_F(MultiFitProgram, TablesOfOrdinaryReadsAreHeadedBySet) {
    writeSpectrum(data / "run1.qbl", 0.3);
    writeSpectrum(data / "run2.qbl", 0.8);
    const fs::path other = program.folder() / "other.qbl";
    writeSpectrum(other, 2.0);
    auto headings = [&] {
        const std::string report = test_support::fileBytes(fs::current_path() / "Fit_Report.htm");
        std::vector<std::string> found;
        for (std::size_t at = report.find("Fitting parameters for "); at != std::string::npos;
             at = report.find("Fitting parameters for ", at + 1))
            found.push_back(report.substr(at + 23, report.find('<', at) - at - 23));
        return found;
    };
    const std::vector<std::string> bySet{"Component Data Set 1", "Component Data Set 2"};
    program.answerFileDialog(data / "run1.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    program.answerFileDialog(other);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 2..."));
    EXPECT_EQ(headings(), bySet);

    open(data / "run1.qbl");
    const std::optional<GridCell> second = gridCellNamed("run2");
    ASSERT_TRUE(second);
    click(*second);
    program.answerFileDialog(other);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 2..."));
    EXPECT_EQ(app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE.trimmed(), other.string());
    EXPECT_EQ(headings(), bySet);
    EXPECT_TRUE(program.messages().empty());
}

TEST_F(MultiFitProgram, ACancelledChoiceOpensNoWindow) {
    program.answerFileDialog(std::nullopt);
    ASSERT_TRUE(program.chooseMenu("&File", kOpen));
    EXPECT_FALSE(platform::isWindowUnitOpen(platform::kMultiFitUnit));
    EXPECT_FALSE(textio::isTrue(app::detail::moduleState().MULTIFIT_WINDOW));
    EXPECT_FALSE(program.menuEnabled("&File", "&Read Multiplot file..."));

    // An open window stays as it was when another opening is cancelled.
    writeSpectrum(data / "run1.qbl", 0.3);
    writeSpectrum(data / "run2.qbl", 0.8);
    open(data / "run1.qbl");
    program.answerFileDialog(std::nullopt);
    ASSERT_TRUE(program.chooseMenu("&File", kOpen));
    EXPECT_TRUE(platform::isWindowUnitOpen(platform::kMultiFitUnit));
    EXPECT_EQ(listedCount(), 2);
    EXPECT_TRUE(program.menuEnabled("&File", "&Read Multiplot file..."));
}

// The plot window's place while the multi-fit window is open, and its own.
QRect plotWindowGeometry(const ProgramDriver& program) {
    return program.frame().subWindowOf(platform::kPlotUnit)->geometry();
}

// MultiPlot on with three files, then New data set and Tutorial 1: the
// tutorial is plotted alone, in the plot window's own place.
TEST_F(MultiFitProgram, LeavingTheMultiFitWorkTurnsMultiPlotOffAndPutsThePlotBack) {
    writeSpectrum(data / "run1.qbl", 0.2);
    writeSpectrum(data / "run2.qbl", 0.7);
    writeSpectrum(data / "run3.qbl", 2.5);
    const QRect ownPlace = plotWindowGeometry(program);
    open(data / "run1.qbl");
    EXPECT_NE(plotWindowGeometry(program), ownPlace);  // beside the list
    click({2, 1});                                     // MultiPlot on
    for (core::Int row : {3, 4, 5}) click({1, row});
    ASSERT_EQ(core::MULTIPLOT_LIST.MULTIPLOT_COUNT, 3);

    ASSERT_TRUE(program.chooseMenu("&File", "&New data set..."));
    EXPECT_EQ(core::MULTIPLOT_LIST.MULTIPLOT_MODE, 0);
    EXPECT_FALSE(platform::isWindowUnitOpen(platform::kMultiFitUnit));
    EXPECT_EQ(plotWindowGeometry(program), ownPlace);
    program.clearDrawing();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    bool tutorial = false, listed = false;
    for (const std::string& l : program.drawingLines()) {
        tutorial = tutorial || l.find("Tutorial 1 Distribution") != std::string::npos;
        listed = listed || l.find("run2") != std::string::npos;
    }
    EXPECT_TRUE(tutorial);
    EXPECT_FALSE(listed);
    EXPECT_FALSE(program.menuEnabled("&File", "&Save Multiplot file..."));
    program.saveFramePng("multifit_left_for_tutorial_1");
}

// The MultiPlot button shows the mode, also in a window built anew, whose
// opening ends MultiPlot to show the file chosen.
TEST_F(MultiFitProgram, TheMultiPlotButtonShowsTheModeInAWindowBuiltAnew) {
    writeSpectrum(data / "run1.qbl", 0.2);
    open(data / "run1.qbl");
    click({2, 1});  // MultiPlot on
    program.clearDrawing();
    open(data / "run1.qbl");
    ASSERT_EQ(core::MULTIPLOT_LIST.MULTIPLOT_MODE, 0);
    bool on = false, off = false;
    for (const std::string& l : program.drawingLines()) {
        on = on || l.find("\"MultiPlot On\"") != std::string::npos;
        off = off || l.find("\"MultiPlot Off\"") != std::string::npos;
    }
    EXPECT_FALSE(on);
    EXPECT_TRUE(off);
    program.clearDrawing();
    click({2, 1});  // on again
    on = false;
    for (const std::string& l : program.drawingLines()) on = on || l.find("\"MultiPlot On\"") != std::string::npos;
    EXPECT_TRUE(on);
}

// The multi-fit window's close box ends the multi-fit work like New data
// set, but keeps the data: the plot shows the file last read alone.
TEST_F(MultiFitProgram, TheCloseBoxEndsTheMultiFitWork) {
    writeSpectrum(data / "run1.qbl", 0.2);
    writeSpectrum(data / "run2.qbl", 0.7);
    const QRect ownPlace = plotWindowGeometry(program);
    open(data / "run1.qbl");
    click({2, 1});  // MultiPlot on
    click({1, 3});
    click({1, 4});
    QMdiSubWindow* list = program.frame().subWindowOf(platform::kMultiFitUnit);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->windowFlags() & Qt::WindowCloseButtonHint);
    program.saveFramePng("multifit_close_box");

    program.clearDrawing();
    list->close();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_FALSE(platform::isWindowUnitOpen(platform::kMultiFitUnit));
    EXPECT_EQ(core::MULTIPLOT_LIST.MULTIPLOT_MODE, 0);
    EXPECT_FALSE(textio::isTrue(app::detail::moduleState().MULTIFIT_WINDOW));
    EXPECT_EQ(plotWindowGeometry(program), ownPlace);
    EXPECT_TRUE(program.menuEnabled("&File", "&Show data report..."));
    EXPECT_FALSE(program.menuEnabled("&File", "&Read Multiplot file..."));
    bool legend = false;
    for (const std::string& l : program.drawingLines()) legend = legend || l.find("run1") != std::string::npos;
    EXPECT_FALSE(legend);  // replotted as one set, without the list's legend
    EXPECT_NEAR(core::FIT_RESULTS.FIT_PARAMS(2, 1, 1), 0.7, 0.02);
    EXPECT_TRUE(program.messages().empty());
    program.saveFramePng("multifit_closed");
}

// The status bar and the plot say only what holds now: once the multi-fit
// window is closed, "Fit All finished" is gone from the status bar and
// comes back at no later refresh; MultiPlot switched off shows the file
// last read alone, highlighted alone, without a click on a file.
TEST_F(MultiFitProgram, StatusAndPlotShowWhatHoldsNow) {
    for (const char* run : {"run1", "run2", "run3", "run4"}) writeSpectrum(data / (std::string(run) + ".qbl"), 0.5);
    open(data / "run1.qbl");
    click({1, 1});  // "Fit All"
    EXPECT_EQ(platform::statusText(platform::kStatusMouseWait), "Fit All finished: 4 of 4 files fitted.");
    QMdiSubWindow* list = program.frame().subWindowOf(platform::kMultiFitUnit);
    ASSERT_NE(list, nullptr);
    list->close();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    program.dialogs().runs.push_back({114, {platform::DialogAction::press(1)}});  // Plot setup: a redraw
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot setup..."));
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    EXPECT_EQ(platform::statusText(platform::kStatusMouseWait), "");
    EXPECT_TRUE(program.frame().statusBar()->currentMessage().isEmpty());

    open(data / "run1.qbl");
    click({2, 1});  // MultiPlot on
    for (core::Int row : {3, 4, 5, 6}) click({1, row});
    ASSERT_EQ(core::MULTIPLOT_LIST.MULTIPLOT_COUNT, 4);
    program.clearDrawing();
    click({2, 1});  // MultiPlot off
    bool listed = false, drawn = false;
    for (const std::string& l : program.drawingLines()) {
        listed = listed || l.find("\"1 run1\"") != std::string::npos;  // the list's legend entry
        drawn = drawn || l.find("Dp [") != std::string::npos;
    }
    EXPECT_TRUE(drawn);    // the plot drawn again
    EXPECT_FALSE(listed);  // without the list's legend
    EXPECT_EQ(app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE, "run4.qbl");
    for (core::Int row : {3, 4, 5}) EXPECT_FALSE(highlighted({1, row})) << row;
    EXPECT_TRUE(highlighted({1, 6}));
    EXPECT_TRUE(program.messages().empty());
    program.saveFramePng("multiplot_switched_off");
}

// The file shown is highlighted in the list; the one shown before is not
// any more.
TEST_F(MultiFitProgram, TheListHighlightsTheFileShown) {
    writeSpectrum(data / "run1.qbl", 0.2);
    writeSpectrum(data / "run2.qbl", 0.7);
    writeSpectrum(data / "run3.qbl", 2.5);
    open(data / "run1.qbl");
    EXPECT_TRUE(highlighted({1, 3}));  // the first file, read on opening
    click({1, 4});
    EXPECT_FALSE(highlighted({1, 3}));
    EXPECT_TRUE(highlighted({1, 4}));
    program.saveUnitPng(platform::kMultiFitUnit, "multifit_file_shown");
    // MultiPlot: the files of the list.
    click({2, 1});
    click({1, 3});
    click({1, 5});
    EXPECT_TRUE(highlighted({1, 3}));
    EXPECT_FALSE(highlighted({1, 4}));
    EXPECT_TRUE(highlighted({1, 5}));
    program.saveUnitPng(platform::kMultiFitUnit, "multiplot_files_shown");
}

// "Fit All" moves the highlight to each file as it fits it, in the order
// the status bar counts them, and scrolls the list to it: a list taller
// than its window is seen to its last file.
TEST_F(MultiFitProgram, FitAllHighlightsEachFileInTurnAndKeepsItInView) {
    constexpr int kFiles = 24;
    const QScrollArea* scroll = shortListOfRuns(kFiles, 200);
    ASSERT_NE(scroll, nullptr);

    std::vector<int> seen;
    auto status = std::make_unique<RecordedStatus>();
    status->recorder->onText = [&](const std::string& text) {
        if (text.rfind("Fitting file ", 0) != 0) return;
        const int n = int(seen.size()) + 1;
        const GridCell cell{1, 2 + n};
        SCOPED_TRACE(text);
        EXPECT_EQ(text, multiFitProgressText(n, kFiles,
                                             app::detail::moduleState().MULTIFIT_GRID->GRID_FILE(1, 2 + n).trimmed()));
        EXPECT_TRUE(highlighted(cell));
        if (n > 1) {
            EXPECT_FALSE(highlighted({1, 1 + n}));
        }
        EXPECT_TRUE(inView(*scroll, cell)) << "row " << cell.row << " not in view";
        seen.push_back(n);
    };
    click({1, 1});  // "Fit All"
    status.reset();
    EXPECT_EQ(seen.size(), std::size_t(kFiles));
    EXPECT_TRUE(highlighted({1, 2 + kFiles}));
    EXPECT_FALSE(highlighted({1, 3}));
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
    program.saveFramePng("multifit_fit_all_last_file");
}

// "Fit All" paints the windows after its first file, then at most at a
// film's rate, and always after its last file: the last paint of the run
// shows the last file fitted, highlighted and in view (the list's view
// follows its scroll bars at every paint), and takes the input given
// meanwhile (which it discards).
TEST_F(MultiFitProgram, FitAllPaintsItsFirstAndLastFiles) {
    constexpr int kFiles = 12;
    const QScrollArea* scroll = shortListOfRuns(kFiles, 150);
    ASSERT_NE(scroll, nullptr);

    // What each paint of the run shows, and whether the list's view stood
    // where its scroll bars do once it was painted.
    struct Paint {
        std::string status;
        bool lastHighlighted = false;
        bool lastInView = false;
        bool viewAtBars = false;
    };
    auto viewAtBars = [&] {
        return scroll->widget()->pos() ==
               QPoint(-scroll->horizontalScrollBar()->value(), -scroll->verticalScrollBar()->value());
    };
    std::vector<Paint> paints;
    const GridCell last{1, 2 + kFiles};
    auto painted = [&] {
        paints.push_back({platform::statusText(platform::kStatusMouseWait), highlighted(last), inView(*scroll, last)});
    };
    bool inRun = false;
    auto status = std::make_unique<RecordedStatus>();
    status->recorder->onText = [&](const std::string& text) {
        if (text.rfind("Fitting file ", 0) != 0) return;
        inRun = true;
        // A click on the first file given while the second is fitted.
        if (text == multiFitProgressText(2, kFiles, "run02.qbl")) {
            const platform::PixelPoint first = middle({1, 3});
            postClick(reinterpret_cast<QWidget*>(program.frame().viewOf(platform::kMultiFitUnit)),
                      QPoint(first.x, first.y));
        }
    };
    platform::PauseHandler before = platform::setPauseHandler([&](int ms) {
        if (ms == 0 && inRun) painted();
        QApplication::processEvents();
        if (ms == 0 && inRun) paints.back().viewAtBars = viewAtBars();
    });
    click({1, 1});  // "Fit All"
    platform::setPauseHandler(std::move(before));
    status.reset();
    program.sendMouse({});  // the mouse loop takes what it was left

    ASSERT_GE(paints.size(), 2u);
    EXPECT_LE(paints.size(), std::size_t(kFiles));
    const auto& grid = *app::detail::moduleState().MULTIFIT_GRID;
    EXPECT_EQ(paints.front().status, multiFitProgressText(1, kFiles, grid.GRID_FILE(1, 3).trimmed()));
    EXPECT_FALSE(paints.front().lastHighlighted);
    EXPECT_EQ(paints.back().status,
              multiFitProgressText(kFiles, kFiles, grid.GRID_FILE(last.column, last.row).trimmed()));
    EXPECT_TRUE(paints.back().lastHighlighted);
    EXPECT_TRUE(paints.back().lastInView);
    for (const Paint& p : paints) EXPECT_TRUE(p.viewAtBars) << p.status;
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(viewAtBars());
    // The click given during the run was discarded: the plot shows the last file.
    EXPECT_EQ(app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE, "run12.qbl");
    EXPECT_EQ(platform::statusText(platform::kStatusMouseWait), "Fit All finished: 12 of 12 files fitted.");
    EXPECT_TRUE(program.messages().empty());
}

// What a "Fit All" run leaves behind: its report and file list, the
// pictures of the plot and of the list, the messages and status text, and
// the program's state.
struct FitAllOutcome {
    std::string report, list;
    QImage plot, listWindow;
    std::vector<test_support::Message> messages;
    std::string status;
    test_support::StateSnapshot state;
    HOT_SPOTS_t hotSpots{};
    std::size_t drawingCalls = 0;
};

// "Fit All" over nine files, the first, the fifth and the last not data
// files, in the program started in `folder`, its runs painting the windows
// at most every `paintIntervalMs`.
void fitAllPainting(const fs::path& folder, int paintIntervalMs, FitAllOutcome& out) {
    test_support::ProgramOptions options;
    options.folder = folder;
    ProgramDriver program(options);
    program.start();
    const fs::path data = program.folder() / "spectra";
    fs::create_directories(data);
    for (int i = 1; i <= 9; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "run%02d.qbl", i);
        if (i == 1 || i == 5 || i == 9)
            writeBroken(data / name);
        else
            writeSpectrum(data / name, 0.2 + 0.15 * i);
    }
    program.answerFileDialog(data / "run02.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", kOpen));
    ASSERT_EQ(listedCount(), 9);
    app::detail::moduleState().batchPaintIntervalMs = paintIntervalMs;
    program.clearDrawing();
    const platform::PixelPoint button = middle({1, 1});
    program.clickWindow(platform::kMultiFitUnit, button.x, button.y);  // "Fit All"
    out.drawingCalls = program.drawingLines().size();
    out.report = test_support::fileBytes(data / "Fit_Report.htm");
    out.list = test_support::fileBytes(data / "Fit_Files.htm");
    out.plot = platform::qt::unitImage(platform::kPlotUnit);
    out.listWindow = platform::qt::unitImage(platform::kMultiFitUnit);
    out.messages = program.messages();
    out.status = platform::statusText(platform::kStatusMouseWait);
    out.state.retake();
    out.hotSpots = app::detail::moduleState().HOT_SPOTS;
}

// A run that paints after every file draws every file's plot; one that
// paints only after its first and last files draws none of them but the
// last (not a data file here): both leave the same report, file list,
// pictures, messages and state, byte for byte.
TEST(FitAllPaints, DrawingOnlyThePaintedFilesLeavesEverythingAsDrawingEveryFile) {
    const fs::path base = test_support::makeTempFolder("quiblen-fit-all-paints-");
    auto every = std::make_unique<FitAllOutcome>(), painted = std::make_unique<FitAllOutcome>();
    fitAllPainting(base / "program", 0, *every);
    fitAllPainting(base / "program", 3600 * 1000, *painted);
    fs::remove_all(base);
    EXPECT_NE(every->report.find("Fitting parameters for run08.qbl, set 1<"), std::string::npos);
    EXPECT_LT(3 * painted->drawingCalls, every->drawingCalls);
    EXPECT_EQ(every->report, painted->report);
    EXPECT_EQ(every->list, painted->list);
    EXPECT_FALSE(every->plot.isNull());
    EXPECT_TRUE(every->plot == painted->plot);
    EXPECT_TRUE(every->listWindow == painted->listWindow);
    ASSERT_EQ(every->messages.size(), 1u);
    EXPECT_EQ(every->messages, painted->messages);
    EXPECT_EQ(every->status, painted->status);
    EXPECT_EQ(test_support::differingBlocks(*every->state.blocks, *painted->state.blocks), std::vector<std::string>{});
    EXPECT_TRUE(test_support::sameBytes(every->hotSpots, painted->hotSpots));
}

// Tutorial 1 with a file read into set 2, the set shown; the multi-fit
// window opened on a one-set file: the file's set is the only data set,
// fitted, drawn and reported alone, as every later file of the window is.
TEST_F(MultiFitProgram, TheFirstFileReplacesTheDataSets) {
    writeSpectrum(data / "run1.qbl", 0.8);
    writeSpectrum(data / "run2.qbl", 0.3);
    writeSpectrum(program.folder() / "other.qbl", 2.0);
    writeBroken(program.folder() / "broken.qbl");
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    program.answerFileDialog(program.folder() / "other.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 2..."));
    const auto& info = core::DATASET_INFO;
    ASSERT_EQ(info.CURRENT_SET, 2);
    ASSERT_EQ(info.PRESENT(1), 1);
    ASSERT_EQ(info.PRESENT(2), 1);
    const core::Real tutorialMean = core::FIT_RESULTS.FIT_PARAMS(2, 1, 1);

    // A first file that cannot be read, and a table whose free-format
    // dialog is cancelled, open nothing and change nothing.
    std::ofstream(program.folder() / "table.txt") << "0.1 5\n0.2 7\n0.4 3\n";
    for (const char* first : {"broken.qbl", "table.txt"}) {
        open(program.folder() / first);
        EXPECT_FALSE(platform::isWindowUnitOpen(platform::kMultiFitUnit));
        EXPECT_EQ(info.CURRENT_SET, 2);
        EXPECT_EQ(info.PRESENT(1), 1);
        EXPECT_EQ(info.PRESENT(2), 1);
        EXPECT_EQ(core::FIT_RESULTS.FIT_PARAMS(2, 1, 1), tutorialMean);
    }
    EXPECT_EQ(program.messages().size(), 1u);  // the file not read
    program.clearMessages();

    open(data / "run1.qbl");
    EXPECT_TRUE(program.messages().empty());
    EXPECT_EQ(info.CURRENT_SET, 1);
    EXPECT_EQ(info.PRESENT(1), 1);
    EXPECT_EQ(info.PRESENT(2), 0);
    EXPECT_EQ(info.PRESENT(5), 0);
    EXPECT_NEAR(core::FIT_RESULTS.FIT_PARAMS(2, 1, 1), 0.8, 0.02);
    const std::string report = test_support::fileBytes(data / "Fit_Report.htm");
    EXPECT_EQ(count(report, "Fitting parameters for "), 1u);
    program.savePlotPng("multifit_first_file_alone");
}

// A multi-fit in one folder, then the window opened again on a file of
// another folder: the plot shows that file, which the list highlights;
// with MultiPlot on, the opening ends MultiPlot and the plot shows the file
// too.
TEST_F(MultiFitProgram, OpeningAgainShowsTheFileChosen) {
    writeSpectrum(data / "run1.qbl", 0.3);
    writeSpectrum(data / "run2.qbl", 0.8);
    const fs::path other = program.folder() / "other";
    fs::create_directories(other);
    writeSpectrum(other / "late.qbl", 2.0);
    writeSpectrum(other / "later.qbl", 1.2);
    open(data / "run1.qbl");
    click({1, 1});  // "Fit All"
    ASSERT_NEAR(core::FIT_RESULTS.FIT_PARAMS(2, 1, 1), 0.8, 0.02);

    program.clearDrawing();
    open(other / "later.qbl");
    EXPECT_NEAR(core::FIT_RESULTS.FIT_PARAMS(2, 1, 1), 1.2, 0.03);
    EXPECT_FALSE(program.drawingLines().empty());
    EXPECT_TRUE(highlighted({1, 4}));
    EXPECT_FALSE(highlighted({1, 3}));
    program.saveFramePng("multifit_opened_again");

    // MultiPlot on with the files of the first folder.
    open(data / "run1.qbl");
    click({2, 1});
    click({1, 3});
    click({1, 4});
    ASSERT_EQ(core::MULTIPLOT_LIST.MULTIPLOT_COUNT, 2);
    open(other / "late.qbl");
    EXPECT_EQ(core::MULTIPLOT_LIST.MULTIPLOT_MODE, 0);
    EXPECT_NEAR(core::FIT_RESULTS.FIT_PARAMS(2, 1, 1), 2.0, 0.05);
    EXPECT_TRUE(highlighted({1, 3}));
    EXPECT_FALSE(program.menuEnabled("&File", "&Save Multiplot file..."));
    // The next click shows its file alone.
    click({1, 4});
    EXPECT_EQ(core::MULTIPLOT_LIST.MULTIPLOT_COUNT, 1);
    EXPECT_EQ(core::MULTIPLOT_LIST.MULTIPLOT_FILE(1), "later");
    EXPECT_TRUE(program.messages().empty());
}

// Clicks on a file, on the File menu and on the list's close box while
// "Fit All" runs: none is carried out, during the run or after it; the
// status bar then says that the run finished and how many files it fitted,
// and the program takes input again.
TEST_F(MultiFitProgram, InputGivenDuringFitAllIsDiscarded) {
    writeSpectrum(data / "run1.qbl", 0.3);
    writeSpectrum(data / "run2.qbl", 0.8);
    writeSpectrum(data / "run3.qbl", 2.0);
    open(data / "run1.qbl");
    QWidget* list = reinterpret_cast<QWidget*>(program.frame().viewOf(platform::kMultiFitUnit));
    QMenuBar* bar = program.frame().menuBar();
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(bar->actions().isEmpty());
    {
        RecordedStatus status;
        status.recorder->onText = [&](const std::string& text) {
            if (text != multiFitProgressText(2, 3, "run2.qbl")) return;
            const platform::PixelPoint first = middle({1, 3});
            postClick(list, QPoint(first.x, first.y));
            postClick(bar, bar->actionGeometry(bar->actions().front()).center(), false);
            QApplication::postEvent(list, new QKeyEvent(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier, "f"));
        };
        click({1, 1});  // "Fit All"
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    program.sendMouse({});  // the mouse loop takes what it was left
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE, "run3.qbl");
    EXPECT_NEAR(core::FIT_RESULTS.FIT_PARAMS(2, 1, 1), 2.0, 0.05);
    EXPECT_EQ(count(test_support::fileBytes(data / "Fit_Report.htm"), "Fitting parameters for "), 3u);
    EXPECT_TRUE(program.messages().empty());
    EXPECT_EQ(platform::statusText(platform::kStatusMouseWait), "Fit All finished: 3 of 3 files fitted.");
    program.saveFramePng("multifit_after_input_during_fit_all");

    click({1, 3});
    EXPECT_EQ(app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE, "run1.qbl");
    EXPECT_NEAR(core::FIT_RESULTS.FIT_PARAMS(2, 1, 1), 0.3, 0.01);
}

// Three files listed, "Fit All", one deleted, a broken one added, "Fit All"
// again: one message names the two files not fitted, and the file list
// names each with its reason beside the links to the tables of the others.
TEST_F(MultiFitProgram, FitAllNamesEveryFileItDidNotFit) {
    writeSpectrum(data / "run1.qbl", 0.3);
    writeSpectrum(data / "run2.qbl", 0.8);
    writeSpectrum(data / "run3.qbl", 2.0);
    writeBroken(data / "broken.qbl");
    open(data / "run1.qbl");
    fs::remove(data / "broken.qbl");
    click({1, 1});  // "Fit All"
    ASSERT_EQ(program.messages().size(), 1u);
    program.clearMessages();

    fs::remove(data / "run2.qbl");
    writeBroken(data / "broken.qbl");
    click({1, 1});
    EXPECT_EQ(program.messages(),
              (std::vector<test_support::Message>{
                  {"Files not fitted",
                   "2 of the 4 files listed were not fitted (the fit report's file list says why):\n"
                   "broken.qbl\nrun2.qbl"}}));
    EXPECT_EQ(platform::statusText(platform::kStatusMouseWait), "Fit All finished: 2 of 4 files fitted.");
    const std::string report = test_support::fileBytes(data / "Fit_Report.htm");
    EXPECT_EQ(count(report, "Fitting parameters for "), 2u);
    const std::string list = test_support::fileBytes(data / "Fit_Files.htm");
    EXPECT_EQ(count(list, "<a href"), 2u);
    const std::size_t broken = list.find("broken.qbl: not fitted. "), run1 = list.find(">run1.qbl</a>"),
                      run2 = list.find("run2.qbl: not fitted. The file " + (data / "run2.qbl").string() +
                                       " could not be read: there is no such file."),
                      run3 = list.find(">run3.qbl</a>");
    ASSERT_NE(broken, std::string::npos);
    ASSERT_NE(run2, std::string::npos);
    EXPECT_LT(broken, run1);  // in the order of the list
    EXPECT_LT(run1, run2);
    EXPECT_LT(run2, run3);
    EXPECT_NE(list.find("JumpToFile('File2')\">run3.qbl</a>"), std::string::npos);  // the links count the tables
    EXPECT_EQ(app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE, "run3.qbl");
}

// Tables that each pass over a row of size 0: one message at the end of
// the run names them with what their reader said, and the file list gives
// it under each link.
TEST_F(MultiFitProgram, FitAllSaysTheRowsPassedOverOnceForTheRun) {
    for (const char* name : {"t1.txt", "t2.txt", "t3.txt"})
        std::ofstream(data / name) << "0.1 5\n0 9\n0.2 6\n0.4 7\n0.8 8\n1.6\n";
    program.dialogs().runs.push_back({113, {platform::DialogAction::press(1)}});  // the free-format dialog
    open(data / "t1.txt");
    ASSERT_EQ(program.messages().size(), 1u);  // the file opened says it at once
    program.clearMessages();
    click({1, 1});  // "Fit All"
    const std::string said = "Rows passed over: 1 row with a size of 0 or below was passed over, at line 2.";
    EXPECT_EQ(program.messages(),
              (std::vector<test_support::Message>{
                  {"Rows passed over",
                   "3 of the 3 files fitted were read with notes (the fit report's file list gives them):\nt1.txt - " +
                       said + "\nt2.txt - " + said + "\nt3.txt - " + said}}));
    const std::string list = test_support::fileBytes(data / "Fit_Files.htm");
    EXPECT_EQ(count(list, "<a href"), 3u);
    const std::size_t link2 = list.find(">t2.txt</a>"), note2 = list.find("t2.txt: " + said);
    ASSERT_NE(note2, std::string::npos);
    EXPECT_LT(link2, note2);
    EXPECT_LT(note2, list.find(">t3.txt</a>"));
}

// Sheets saved with an empty first column are read by their cells: under a
// template naming columns 2 and 3, "Fit All" fits each without a word;
// under one naming columns 1 and 2 none is fitted, the file list saying of
// each the line and the column found empty.
TEST_F(MultiFitProgram, FitAllReadsSheetsByTheirColumns) {
    for (const char* name : {"s1.csv", "s2.csv"})
        std::ofstream(data / name) << ",0.1,5\n,0.2,6\n,0.4,7\n,0.8,8\n,1.6\n";
    using platform::DialogAction;
    // The free-format dialog: sizes in column 2, distribution data in column 3.
    program.dialogs().runs.push_back(
        {113, {DialogAction::check(1177), DialogAction::check(1189), DialogAction::press(1)}});
    open(data / "s1.csv");
    EXPECT_TRUE(program.messages().empty());
    click({1, 1});  // "Fit All"
    EXPECT_TRUE(program.messages().empty());
    EXPECT_EQ(count(test_support::fileBytes(data / "Fit_Report.htm"), "Fitting parameters for "), 2u);
    EXPECT_EQ(core::DATASET_INFO.N_INTERVALS(1), 4);

    core::FREEFORMAT.FF_KIND_COLUMN(1) = 1;
    core::FREEFORMAT.FF_KIND_COLUMN(2) = 2;
    core::rebuildFreeFormatColumnMap();
    click({1, 1});
    ASSERT_EQ(program.messages().size(), 1u);
    EXPECT_EQ(program.messages()[0].caption, "Files not fitted");
    const std::string list = test_support::fileBytes(data / "Fit_Files.htm");
    for (const char* name : {"s1.csv", "s2.csv"})
        EXPECT_NE(list.find(std::string(name) +
                            ": not fitted. Column 1 is empty: each row of the table must hold a value in every column "
                            "the template names."),
                  std::string::npos)
            << name;
}

// A lab sheet saved with semicolons and decimal points, and a TAB export
// whose first column is empty, each headed by a row: under a template that
// disregards one row and names columns 2 and 3, "Fit All" fits both without
// a word, and the sheet clicked in the list afterwards holds, to the bit,
// the points its columns B and C alone read.
TEST_F(MultiFitProgram, FitAllReadsASemicolonSheetAndATabExportByTheirColumns) {
    std::ofstream(data / "lab_sheet.csv") << test_support::labSheetCsv(1, 7, ';');
    std::ofstream(data / "tab_export.csv") << "\tx [um]\tdN\n\t0.1\t5\n\t0.2\t6\n\t0.4\t7\n\t0.8\t8\n\t1.6\t\n";
    using platform::DialogAction;
    // The free-format dialog: one row disregarded, sizes in column 2, data in column 3.
    program.dialogs().runs.push_back({113,
                                      {DialogAction::type(1012, "1"), DialogAction::check(1177),
                                       DialogAction::check(1189), DialogAction::press(1)}});
    open(data / "lab_sheet.csv");
    EXPECT_TRUE(program.messages().empty());
    click({1, 1});  // "Fit All"
    EXPECT_TRUE(program.messages().empty());
    EXPECT_EQ(count(test_support::fileBytes(data / "Fit_Report.htm"), "Fitting parameters for "), 2u);
    click({1, 3});  // the sheet, first in the list
    ASSERT_EQ(core::DATASET_TEXT.DATA_FILE_NAME(1).str(), (data / "lab_sheet.csv").string());
    auto points = [] {
        const auto& I = core::DATASET_INFO;
        const auto& P = core::DATASET_POINTS;
        std::vector<float> v = {static_cast<float>(I.N_INTERVALS(1)), P.POINT_SIZE(I.LAST(1) + 1)};
        for (int i = I.FIRST(1); i <= I.LAST(1); ++i) v.insert(v.end(), {P.POINT_SIZE(i), P.POINT_DATA(i)});
        return v;
    };
    const std::vector<float> clicked = points();
    EXPECT_EQ(clicked[0], static_cast<float>(test_support::kLabClasses));
    EXPECT_EQ(clicked[1], 245.0f);
    std::ofstream(program.folder() / "classes.csv") << test_support::labSheetBAndC();
    core::FREEFORMAT.FF_KIND_COLUMN(1) = 1;
    core::FREEFORMAT.FF_KIND_COLUMN(2) = 2;
    core::rebuildFreeFormatColumnMap();
    ASSERT_TRUE(files::READFREEFORM((program.folder() / "classes.csv").string(), 1, core::kTrue).ok());
    const std::vector<float> classes = points();
    ASSERT_EQ(clicked.size(), classes.size());
    EXPECT_EQ(std::memcmp(clicked.data(), classes.data(), clicked.size() * sizeof(float)), 0);
}

// More than 20 files not fitted: the message names the first 20 and counts
// the rest; the file list names them all.
TEST_F(MultiFitProgram, FitAllNamesTwentyFilesNotFittedAndCountsTheRest) {
    writeSpectrum(data / "good.qbl", 0.5);
    for (int i = 1; i <= 23; ++i)
        writeBroken(data / ("bad" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".qbl"));
    open(data / "good.qbl");
    click({1, 1});
    ASSERT_EQ(program.messages().size(), 1u);
    std::string named;
    for (int i = 1; i <= 20; ++i) named += "\nbad" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".qbl";
    EXPECT_EQ(
        program.messages()[0].text,
        "23 of the 24 files listed were not fitted (the fit report's file list says why):" + named + "\nand 3 more.");
    const std::string list = test_support::fileBytes(data / "Fit_Files.htm");
    EXPECT_EQ(count(list, ": not fitted. "), 23u);
    EXPECT_EQ(count(list, "<a href"), 1u);
}

// A folder of more files than the window lists: opening says how many are
// left out, and so does "Fit All" when it ends.
TEST_F(MultiFitProgram, AFolderBeyondTheGridSaysHowManyFilesAreLeftOut) {
    writeSpectrum(data / "a.qbl", 0.5);
    for (int i = 0; i < kGridMaxFiles + 2; ++i) std::ofstream(data / ("z" + std::to_string(10000 + i) + ".qbl"));
    open(data / "a.qbl");
    EXPECT_EQ(listedCount(), kGridMaxFiles);
    EXPECT_EQ(program.messages(),
              (std::vector<test_support::Message>{
                  {"Files not listed", "The folder " + data.string() +
                                           " holds 5002 files with the extension QBL; "
                                           "the MultiFit window lists the first 4999 by name and leaves out 3."}}));
    program.clearMessages();
    click({1, 1});
    ASSERT_EQ(program.messages().size(), 1u);
    const std::string& text = program.messages()[0].text;
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "4998 of the 4999 files listed were not fitted (the fit report's file list says why):");
    EXPECT_EQ(text.substr(text.rfind("\nand ")),
              "\nand 4978 more.\nThe 3 files of the folder beyond the 4999 that the window lists were not fitted.");
}

// The rows of the fit report's table headed `heading` (a set's title, or a
// file's name in a batch), below the heading.
std::string tableOf(const std::string& report, const std::string& heading) {
    std::size_t at = report.find("Fitting parameters for " + heading + "<");
    if (at == std::string::npos) return {};
    at = report.find("</tr>", at);
    return report.substr(at, report.find("</table>", at) - at);
}

// Two tables of the same length, one with more intervals than the other,
// fitted by "Fit All" in both orders: each file's table is the table of
// the file read alone, whatever file came before it.
TEST_F(MultiFitProgram, FitAllFitsEachTableAsWhenReadAlone) {
    core::DIALOG_STATE.FF_DIALOG_OPTION = core::kTrue;  // tables read at once
    const fs::path ab = data / "ab", ba = data / "ba";
    fs::create_directories(ab);
    fs::create_directories(ba);
    writeTable(ab / "1.txt");
    writeTable(ab / "2.txt", {3, 9, 15});
    writeTable(ba / "1.txt", {3, 9, 15});
    writeTable(ba / "2.txt");

    std::map<fs::path, std::string> alone;
    for (const fs::path& file : {ab / "1.txt", ab / "2.txt", ba / "1.txt", ba / "2.txt"}) {
        ASSERT_TRUE(program.chooseMenu("&File", "&New data set..."));
        program.answerFileDialog(file);
        ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
        alone[file] = tableOf(test_support::fileBytes(file.parent_path() / "Fit_Report.htm"), "Component Data Set 1");
        ASSERT_FALSE(alone[file].empty()) << file;
    }
    for (const fs::path& folder : {ab, ba}) {
        program.dialogs().runs.push_back({113, {platform::DialogAction::press(1)}});  // the free-format dialog: OK
        open(folder / "1.txt");
        click({1, 1});  // "Fit All"
        const std::string report = test_support::fileBytes(folder / "Fit_Report.htm");
        for (const char* name : {"1.txt", "2.txt"})
            EXPECT_EQ(tableOf(report, std::string(name) + ", set 1"), alone[folder / name]) << name;
        ASSERT_TRUE(program.chooseMenu("&File", "&New data set..."));  // leaves the multi-fit work
    }
    EXPECT_TRUE(program.messages().empty());
}

// The window's first table always meets the free-format dialog, its
// "Don't show this dialog again" unticked; a tick there turns the option
// on, no tick leaves it as it was.
TEST_F(MultiFitProgram, FirstTableAlwaysAsksAndATickThereIsKept) {
    constexpr int kDontShowAgain = 1162;
    writeTable(data / "1.txt");
    const struct {
        core::logical before;
        bool tick;
        core::logical after;
    } cases[] = {{core::kFalse, false, core::kFalse},
                 {core::kFalse, true, core::kTrue},
                 {core::kTrue, false, core::kTrue},
                 {core::kTrue, true, core::kTrue}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "before " << c.before << ", tick " << c.tick);
        core::DIALOG_STATE.FF_DIALOG_OPTION = c.before;
        bool shownTicked = true;
        std::vector<platform::DialogAction> actions{platform::DialogAction::look([&](platform::DialogRecord& d) {
            textio::logical v = textio::kTrue;
            platform::DLGGETLOG(d, kDontShowAgain, v);
            shownTicked = textio::isTrue(v);
        })};
        if (c.tick) actions.push_back(platform::DialogAction::check(kDontShowAgain));
        actions.push_back(platform::DialogAction::press(1));
        program.dialogs().runs.push_back({113, actions});
        open(data / "1.txt");
        EXPECT_EQ(program.dialogs().next, program.dialogs().runs.size());  // the dialog opened
        EXPECT_FALSE(shownTicked);
        EXPECT_EQ(core::DIALOG_STATE.FF_DIALOG_OPTION, c.after);
        ASSERT_TRUE(program.chooseMenu("&File", "&New data set..."));  // leaves the multi-fit work
    }
}

// A MultiPlot list of five files, the window closed, New data set and four
// sets read: the data report names the composite after what it is made of
// now (the plot's title, or its sets when that is blank), never after the
// label the list left in its fifth entry.
TEST_F(MultiFitProgram, TheDataReportNamesTheCompositeAfterWhatItHoldsNow) {
    report_pages::Opener opener;
    for (int i = 1; i <= 5; ++i) writeSpectrum(data / ("mf0" + std::to_string(i) + ".qbl"), 0.2 * i);
    open(data / "mf01.qbl");
    click({2, 1});  // MultiPlot on
    for (core::Int row = 3; row <= 7; ++row) click({1, row});
    ASSERT_EQ(core::MULTIPLOT_LIST.SET_LABEL(5), "mf05");
    program.frame().subWindowOf(platform::kMultiFitUnit)->close();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    ASSERT_FALSE(platform::isWindowUnitOpen(platform::kMultiFitUnit));

    ASSERT_TRUE(program.chooseMenu("&File", "&New data set..."));
    for (int k = 1; k <= 4; ++k) {
        program.answerFileDialog(data / ("mf0" + std::to_string(k) + ".qbl"));
        ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set " + std::to_string(k) + "..."));
        if (k > 1) core::DATASET_INFO.OVERLAY_MODE(k) = core::OVERLAY_MERGED;
    }
    program.leftClick(8640 + 150, 870);            // "1": all sets, the composite built
    program.leftClick(8640 + 150 + 300 * 4, 870);  // "C"
    const auto& I = core::DATASET_INFO;
    ASSERT_EQ(I.PRESENT(core::kCompositeSet), 1);
    ASSERT_EQ(I.CURRENT_SET, core::kCompositeSet);

    std::size_t opened = 0;
    auto compositeHeading = [&] {
        EXPECT_TRUE(program.chooseMenu("&File", "&Show data report..."));
        const auto frames = report_pages::framesOf(opener.opened(++opened).back());
        const std::string page = test_support::fileBytes(frames.at("Main"));
        const std::size_t at = page.find("<h2>Composite data set:");
        return at == std::string::npos ? std::string() : page.substr(at, page.find('\n', at) - at);
    };
    const std::string title(core::DATASET_TEXT.PLOT_TITLE(core::kCompositeSet).trimmed());
    ASSERT_FALSE(title.empty());
    const std::string named = compositeHeading();
    EXPECT_EQ(named.find("mf05"), std::string::npos) << named;
    EXPECT_EQ(named, "<h2>Composite data set: " + std::string(core::DATASET_TEXT.PLOT_TITLE(5).view()) + "</h2>");

    core::DATASET_TEXT.PLOT_TITLE(core::kCompositeSet) = "";
    EXPECT_EQ(compositeHeading(), "<h2>Composite data set: sets 1, 2, 3 and 4</h2>");
    EXPECT_TRUE(program.messages().empty());
}

// A file of three blocks in the MultiPlot list: its blocks' own labels
// never replace the list's entries, as they are clicked, replotted, read
// back, drawn in the legend and saved.
TEST_F(MultiFitProgram, TheBlockLabelsOfAFileLeaveTheListsLabelsAlone) {
    writeSpectrum(data / "a.qbl", 0.3);
    writeSpectrum(data / "c.qbl", 2.0);
    for (int k = 1; k <= 3; ++k) {
        ProgramDriver::loadLognormalSet(k, 30, 1000.0, 0.4 * k, 1.6, 0.01, 40.0);
        core::MULTIPLOT_LIST.SET_LABEL(k) = "blockLabel" + std::to_string(k);
    }
    ASSERT_TRUE(files::WRITER((data / "b.qbl").string(), 1).ok());
    core::clearSets();
    open(data / "a.qbl");
    click({2, 1});  // MultiPlot on
    const auto& mp = core::MULTIPLOT_LIST;
    auto labels = [&] {
        std::vector<std::string> l;
        for (int i = 1; i <= mp.MULTIPLOT_COUNT; ++i) l.emplace_back(mp.SET_LABEL(i).trimmed());
        return l;
    };
    const std::vector<std::string> list{"a", "b", "c"};
    for (core::Int row : {3, 4, 5}) click({1, row});
    EXPECT_EQ(labels(), list);

    program.clearDrawing();
    app::PLOTREFRESH();
    EXPECT_EQ(labels(), list);
    int titles = 0;
    for (const std::string& l : program.drawingLines()) {
        EXPECT_EQ(l.find("blockLabel"), std::string::npos) << l;
        for (const char* title : {"\"1 a\"", "\"2 b\"", "\"3 c\""}) titles += l.find(title) != std::string::npos;
    }
    EXPECT_EQ(titles, 3);

    program.answerFileDialog(data / "abc.mpt");
    ASSERT_TRUE(program.chooseMenu("&File", "&Save Multiplot file..."));
    const std::string saved = "Version: 1\nNumber of plots:  3\na\na\nb\nb\nc\nc\n";
    EXPECT_EQ(test_support::fileBytes(data / "abc.mpt"), saved);
    program.answerFileDialog(data / "abc.mpt");
    ASSERT_TRUE(program.chooseMenu("&File", "&Read Multiplot file..."));
    EXPECT_EQ(labels(), list);
    program.answerFileDialog(data / "again.mpt");
    ASSERT_TRUE(program.chooseMenu("&File", "&Save Multiplot file..."));
    EXPECT_EQ(test_support::fileBytes(data / "again.mpt"), saved);
    EXPECT_TRUE(program.messages().empty());
}

// "Read Multiplot file..." given a file that is no MultiPlot list (a
// fitting profile, an empty file, a list without its count) refuses it as
// the other readers of the program's own files do, and nothing changes:
// the mode, the list, the menu and the fit report page stay as they were,
// with MultiPlot off and with a list of two.
TEST_F(MultiFitProgram, AFileThatIsNoMultiPlotListIsRefusedAndChangesNothing) {
    writeSpectrum(data / "run1.qbl", 0.3);
    writeSpectrum(data / "run2.qbl", 0.8);
    open(data / "run1.qbl");
    const fs::path profile = data / "profile.pfl";
    program.answerFileDialog(profile);
    ASSERT_TRUE(program.chooseMenu("&File", "&Save conditioning/fitting parameters..."));
    ASSERT_TRUE(fs::exists(profile));
    std::ofstream(data / "empty.mpt").close();
    std::ofstream(data / "countless.mpt") << "Version: 1\n";
    const struct {
        fs::path file;
        std::string why;
    } refused[] = {{profile, "it is not a MultiPlot file"},
                   {data / "empty.mpt", "it is empty"},
                   {data / "countless.mpt", "it is not a MultiPlot file"}};

    const auto& mp = core::MULTIPLOT_LIST;
    for (bool multiPlot : {false, true}) {
        SCOPED_TRACE(multiPlot ? "MultiPlot on" : "MultiPlot off");
        if (multiPlot) {
            click({2, 1});
            click({1, 3});
            click({1, 4});
        }
        const core::MULTIPLOT_LIST_t list = mp;
        const bool saving = program.menuEnabled("&File", "&Save Multiplot file...");
        EXPECT_EQ(saving, multiPlot);
        const std::string page = test_support::fileBytes(data / "Fit_Report.htm");
        EXPECT_NE(page.find(multiPlot ? "Fitting parameters for run2.qbl, set 1<" : "Component Data Set 1<"),
                  std::string::npos);
        for (const auto& r : refused) {
            SCOPED_TRACE(r.file.filename().string());
            program.clearMessages();
            program.answerFileDialog(r.file);
            ASSERT_TRUE(program.chooseMenu("&File", "&Read Multiplot file..."));
            EXPECT_EQ(program.messages(),
                      (std::vector<test_support::Message>{
                          {"File not read", "The file " + r.file.string() + " could not be read: " + r.why + "."}}));
            EXPECT_EQ(mp.MULTIPLOT_MODE, list.MULTIPLOT_MODE);
            EXPECT_EQ(mp.MULTIPLOT_COUNT, list.MULTIPLOT_COUNT);
            for (int i = 1; i <= core::kMultiPlotMax; ++i) {
                EXPECT_EQ(mp.MULTIPLOT_FILE(i), list.MULTIPLOT_FILE(i)) << i;
                EXPECT_EQ(mp.SET_LABEL(i), list.SET_LABEL(i)) << i;
                EXPECT_EQ(mp.MULTIPLOT_ENTRY(i), list.MULTIPLOT_ENTRY(i)) << i;
            }
            EXPECT_EQ(program.menuEnabled("&File", "&Save Multiplot file..."), saving);
            EXPECT_EQ(test_support::fileBytes(data / "Fit_Report.htm"), page);
        }
    }
}

}  // namespace
}  // namespace app
