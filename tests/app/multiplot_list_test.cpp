// The multi-fit window's MultiPlot list and the file the plot shows, as a
// user meets them through the real program, offscreen: the list holds only
// files the user added and could be read, a file read through the File menu
// is shown, a file of several sets is shown alike by every route, and the
// status bar and the list's highlight speak of the file shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/module_state.h"
#include "app/multifit.h"
#include "app/multifit_grid.h"
#include "core/code_tables.h"
#include "core/data_sets.h"
#include "core/state.h"
#include "dialogs/data_editor.h"
#include "dialogs/page_setup.h"
#include "files/data_file.h"
#include "platform/api/dialog.h"
#include "platform/api/graphics.h"
#include "platform/api/windows.h"
#include "platform/qt/frame_window.h"
#include "platform/qt/qt_platform.h"
#include "support/file_bytes.h"
#include "support/program_driver.h"
#include "textio/latin1.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using test_support::ProgramDriver;

constexpr std::string_view kOpen = "&Plot and fit multiple data sets (MultiPlot and MultiFit)...";
constexpr GridCell kFitAll{1, 1}, kMultiPlot{2, 1}, kRefresh{3, 1};

// A data file of one lognormal number spectrum (geometric mean in µm),
// its set labelled as given (Latin-1) where a label is given.
void writeSpectrum(const fs::path& file, double geometricMean, std::string_view label = "") {
    (void)core::clearSets();
    ProgramDriver::loadLognormalSet(1, 30, 1000.0, geometricMean, 1.6, 0.01, 40.0);
    if (!label.empty()) core::MULTIPLOT_LIST.SET_LABEL(1) = label;
    ASSERT_TRUE(files::WRITER(file.string(), 1).ok());
}

// A file that no reader takes.
void writeBroken(const fs::path& file) { std::ofstream(file) << "not a data file\n"; }

// The headings of the tables of a fit report page.
std::vector<std::string> tableHeadings(const fs::path& page) {
    const std::string report = test_support::fileBytes(page);
    std::vector<std::string> found;
    for (std::size_t at = report.find("Fitting parameters for "); at != std::string::npos;
         at = report.find("Fitting parameters for ", at + 1))
        found.push_back(report.substr(at + 23, report.find('<', at) - at - 23));
    return found;
}

class MultiPlotList : public ::testing::Test {
protected:
    void SetUp() override {
        program.start();
        data = program.folder() / "spectra";
        fs::create_directories(data);
    }
    void open(const fs::path& first) {
        program.answerFileDialog(first);
        ASSERT_TRUE(program.chooseMenu("&File", kOpen));
    }
    void read(const fs::path& file, int set = 1) {
        program.answerFileDialog(file);
        ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set " + std::to_string(set) + "..."));
    }
    // Display-data parameters accepted as they are: a refresh.
    void displayDataOk() {
        program.dialogs().runs.push_back({145, {platform::DialogAction::press(1)}});
        ASSERT_TRUE(program.chooseMenu("&Edit", "&Display-data parameters..."));
    }
    void click(GridCell c) {
        const auto& b = detail::moduleState().MULTIFIT_GRID->GRID_BOX;
        program.clickWindow(platform::kMultiFitUnit, (b(1, c.column, c.row) + b(3, c.column, c.row)) / 2,
                            (b(2, c.column, c.row) + b(4, c.column, c.row)) / 2);
    }
    void click(std::string_view name) {
        const std::optional<GridCell> c = gridCellNamed(name);
        ASSERT_TRUE(c) << name;
        click(*c);
    }
    // A click on the selector of set k (5: "C") in the plot.
    void clickSelector(int k) {
        const auto& hs = detail::moduleState().HOT_SPOTS;
        const int i = 11 + k;
        program.leftClick((hs(1, i) + hs(2, i)) / 2, (hs(3, i) + hs(4, i)) / 2);
    }
    // Whether a listed file's name shows highlighted, in white on dark blue.
    static bool highlighted(std::string_view name) {
        const std::optional<GridCell> c = gridCellNamed(name);
        if (!c) return false;
        const QImage canvas = platform::qt::unitImage(platform::kMultiFitUnit);
        const auto& b = detail::moduleState().MULTIFIT_GRID->GRID_BOX;
        const QRgb blue = platform::paletteColor(1).argb();
        int count = 0;
        for (int y = b(2, c->column, c->row); y < b(4, c->column, c->row); ++y)
            for (int x = b(1, c->column, c->row); x < b(3, c->column, c->row); ++x)
                if (canvas.pixel(x, y) == blue) ++count;
        return count > 20;
    }
    bool drawn(std::string_view text) const {
        for (const std::string& l : program.drawingLines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    static std::string status() { return platform::statusText(platform::kStatusMouseWait); }
    static core::Real setOneMean() { return core::FIT_RESULTS.FIT_PARAMS(2, 1, 1); }

    ProgramDriver program;
    fs::path data;
};

// The list emptied stays empty: a refresh does not bring an entry back, so
// a file read next is the one shown; a list built in one folder is not
// carried into a window that lists another.
TEST_F(MultiPlotList, AnEmptiedListStaysEmpty) {
    auto& mp = core::MULTIPLOT_LIST;
    writeSpectrum(data / "second.qbl", 0.7);
    writeSpectrum(program.folder() / "third.qbl", 2.0);
    fs::create_directories(program.folder() / "other");
    writeSpectrum(program.folder() / "other" / "second.qbl", 3.0);
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    ASSERT_TRUE(files::WRITER((data / "two.qbl").string(), 1).ok());

    open(data / "two.qbl");
    click(kMultiPlot);
    click("second");
    ASSERT_EQ(mp.MULTIPLOT_COUNT, 1);
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    EXPECT_EQ(mp.MULTIPLOT_MODE, 0);

    open(data / "two.qbl");
    click(kMultiPlot);
    EXPECT_EQ(mp.MULTIPLOT_COUNT, 0);
    displayDataOk();
    EXPECT_EQ(mp.MULTIPLOT_COUNT, 0);
    EXPECT_EQ(core::DATASET_INFO.PRESENT(2), 1);  // the file opened, shown
    program.clearMessages();
    read(program.folder() / "third.qbl");
    EXPECT_EQ(mp.MULTIPLOT_MODE, 0);  // the file read is shown
    EXPECT_EQ(core::DATASET_TEXT.DATA_FILE_NAME(1), (program.folder() / "third.qbl").string());
    EXPECT_EQ(core::DATASET_INFO.N_INTERVALS(1), 30);
    EXPECT_NEAR(setOneMean(), 2.0, 0.05);

    // A list of one folder's files; the window opened on another folder
    // that holds a file of the same name: the file opened is shown there,
    // MultiPlot off, no entry of the list.
    open(data / "two.qbl");
    if (mp.MULTIPLOT_MODE == 0) click(kMultiPlot);
    click("second");
    ASSERT_EQ(mp.MULTIPLOT_COUNT, 1);
    open(program.folder() / "other" / "second.qbl");
    EXPECT_EQ(mp.MULTIPLOT_MODE, 0);
    click(kMultiPlot);
    EXPECT_EQ(mp.MULTIPLOT_COUNT, 0);
    displayDataOk();
    EXPECT_EQ(mp.MULTIPLOT_COUNT, 0);
    EXPECT_NEAR(setOneMean(), 3.0, 0.1);
    EXPECT_TRUE(program.messages().empty());
}

// A file that cannot be read is said once and never joins the list; a
// listed file that cannot be read at a later refresh leaves the list, said
// once.
TEST_F(MultiPlotList, AFileNotReadIsSaidOnceAndLeftOut) {
    auto& mp = core::MULTIPLOT_LIST;
    writeSpectrum(data / "good1.qbl", 0.3);
    writeSpectrum(data / "good2.qbl", 0.9);
    writeBroken(data / "broken.qbl");
    open(data / "good1.qbl");
    click(kMultiPlot);
    click("broken");
    EXPECT_EQ(program.messages().size(), 1u);
    EXPECT_EQ(mp.MULTIPLOT_COUNT, 0);
    click("good1");
    click("good2");
    ASSERT_EQ(mp.MULTIPLOT_COUNT, 2);
    click(kRefresh);
    displayDataOk();
    EXPECT_EQ(program.messages().size(), 1u);  // the refreshes say nothing more

    // good1 damaged since it joined: the next refresh drops it and says so;
    // the refreshes after it say nothing.
    program.clearMessages();
    writeBroken(data / "good1.qbl");
    program.clearDrawing();
    displayDataOk();
    EXPECT_EQ(program.messages().size(), 1u);
    ASSERT_EQ(mp.MULTIPLOT_COUNT, 1);
    EXPECT_EQ(mp.MULTIPLOT_FILE(1), "good2");
    EXPECT_TRUE(drawn("\"1 good2\""));  // the list's legend, renumbered
    EXPECT_FALSE(drawn("\"1 good1\""));
    EXPECT_FALSE(drawn("\"2 good"));
    click(kRefresh);
    displayDataOk();
    EXPECT_EQ(program.messages().size(), 1u);
    EXPECT_EQ(mp.MULTIPLOT_COUNT, 1);
    EXPECT_TRUE(highlighted("good2"));
    EXPECT_FALSE(highlighted("good1"));

    // With MultiPlot off a file not read changes nothing shown either.
    click(kMultiPlot);
    program.clearMessages();
    click("broken");
    EXPECT_EQ(program.messages().size(), 1u);
    EXPECT_NEAR(setOneMean(), 0.9, 0.02);
    EXPECT_TRUE(highlighted("good2"));
}

// A file read through the File menu while MultiPlot is on ends the
// MultiPlot view, as the MultiPlot button does, and is shown; the status
// bar says so. The same with a list of one file.
TEST_F(MultiPlotList, AFileReadDuringMultiPlotIsShown) {
    auto& mp = core::MULTIPLOT_LIST;
    for (const char* run : {"run1", "run2", "run3"}) writeSpectrum(data / (std::string(run) + ".qbl"), 0.4);
    fs::create_directories(program.folder() / "other");
    const fs::path late = program.folder() / "other" / "late.qbl";
    writeSpectrum(late, 2.0);
    const std::vector<std::vector<std::string>> lists{{"run1", "run2", "run3"}, {"run2"}};
    for (const std::vector<std::string>& list : lists) {
        SCOPED_TRACE(list.size());
        open(data / "run1.qbl");
        if (mp.MULTIPLOT_MODE == 0) click(kMultiPlot);
        for (const std::string& f : list) click(f);
        ASSERT_EQ(mp.MULTIPLOT_COUNT, int(list.size()));
        program.clearDrawing();
        read(late);
        EXPECT_EQ(mp.MULTIPLOT_MODE, 0);
        EXPECT_TRUE(platform::isWindowUnitOpen(platform::kMultiFitUnit));  // the window stays
        EXPECT_TRUE(drawn("\"MultiPlot Off\""));
        EXPECT_FALSE(drawn("\"1 run"));  // no legend of the list
        EXPECT_NEAR(setOneMean(), 2.0, 0.05);
        EXPECT_EQ(core::DATASET_TEXT.DATA_FILE_NAME(1), late.string());
        EXPECT_EQ(tableHeadings(late.parent_path() / "Fit_Report.htm"),
                  std::vector<std::string>{"Component Data Set 1"});
        EXPECT_EQ(status(), "MultiPlot switched off: the plot shows the file read.");
        for (const std::string& f : list) EXPECT_FALSE(highlighted(f)) << f;
        EXPECT_FALSE(program.menuEnabled("&File", "&Save Multiplot file..."));
        EXPECT_TRUE(program.messages().empty());
        // A later refresh keeps it.
        displayDataOk();
        EXPECT_NEAR(setOneMean(), 2.0, 0.05);
    }
    program.saveFramePng("multiplot_ended_by_a_read");
}

// A listed file of several sets is shown alike by every route that reaches
// it: the window opened on it, a click, Enter, the end of "Fit All" and the
// File menu: every set, in the view its settings choose, the composite
// where its sets merge, and the fit report's tables of what is shown.
TEST_F(MultiPlotList, AFileOfSeveralSetsIsShownAlikeByEveryRoute) {
    struct Kind {
        const char* name;
        const char* folder;
        std::function<void()> load;
        std::vector<std::string> tables;
        bool composite;
    };
    const std::vector<Kind> kinds{
        {"two sets",
         "two",
         [&] { ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data")); },
         {"Component Data Set 1", "Component Data Set 2"},
         false},
        {"two sets merged",
         "merged",
         [&] {
             ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
             core::DATASET_INFO.OVERLAY_MODE(2) = core::OVERLAY_MERGED;
         },
         {"Component Data Set 1", "Component Data Set 2", "Composite Data Set"},
         true},
        {"four sets",
         "four",
         [] {
             for (int k = 1; k <= 4; ++k) {
                 ProgramDriver::loadLognormalSet(k, 30, 1000.0, 0.2 * k, 1.6, 0.01, 40.0);
                 core::DATASET_INFO.OVERLAY_MODE(k) = k == 1 ? core::OVERLAY_BASE : core::OVERLAY_SUPERIMPOSED;
             }
         },
         {"Component Data Set 1", "Component Data Set 2", "Component Data Set 3", "Component Data Set 4"},
         false},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const fs::path folder = data / kind.folder;
        fs::create_directories(folder);
        writeSpectrum(folder / "alone.qbl", 0.5);
        kind.load();
        ASSERT_TRUE(files::WRITER((folder / "multi.qbl").string(), 1).ok());
        const fs::path page = folder / "Fit_Report.htm";

        open(folder / "multi.qbl");
        const QImage opened = program.plotImage();
        EXPECT_EQ(tableHeadings(page), kind.tables);
        EXPECT_EQ(core::DATASET_INFO.PRESENT(5) > 0, kind.composite);
        EXPECT_TRUE(highlighted("multi"));
        program.savePlotPng(std::string("multiplot_routes_") + kind.folder);
        // Each route from the one-set file to the file of several sets.
        auto sameAsOpened = [&](const char* route, bool report) {
            SCOPED_TRACE(route);
            EXPECT_TRUE(program.plotImage() == opened);
            if (report) {
                EXPECT_EQ(tableHeadings(page), kind.tables);
            }
            EXPECT_EQ(core::DATASET_INFO.PRESENT(5) > 0, kind.composite);
            EXPECT_TRUE(highlighted("multi"));
            EXPECT_FALSE(highlighted("alone"));
        };
        click("alone");
        ASSERT_EQ(fs::path(core::DATASET_TEXT.DATA_FILE_NAME(1).trimmed()).filename(), "alone.qbl");
        click("multi");
        sameAsOpened("click", true);
        click("alone");
        QScrollArea* list = qobject_cast<QScrollArea*>(program.frame().subWindowOf(platform::kMultiFitUnit)->widget());
        ASSERT_NE(list, nullptr);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QApplication::processEvents();
        sameAsOpened("Enter", true);
        click(kFitAll);  // "alone", then "multi"
        sameAsOpened("Fit All", false);
        click("alone");
        read(folder / "multi.qbl");
        sameAsOpened("File menu", true);
        EXPECT_TRUE(program.messages().empty());
    }
}

// After "Fit All", a file read that the list does not hold, then a
// selector: the status bar no longer speaks of the run and the list
// highlights no file; a selector that shows a set of a listed file
// highlights that file.
TEST_F(MultiPlotList, StatusAndHighlightFollowTheFileShown) {
    writeSpectrum(data / "run1.qbl", 0.3);
    writeSpectrum(data / "run2.qbl", 0.8);
    writeBroken(data / "run3.qbl");
    const fs::path late = program.folder() / "late.qbl";
    writeSpectrum(late, 2.0);
    open(data / "run1.qbl");
    click(kFitAll);
    ASSERT_EQ(status(), "Fit All finished: 2 of 3 files fitted.");
    EXPECT_TRUE(highlighted("run2"));  // the last file the run read
    clickSelector(1);
    EXPECT_EQ(status(), "Fit All finished: 2 of 3 files fitted.");  // the same file shown

    read(late);
    EXPECT_EQ(status(), "");
    for (const char* run : {"run1", "run2", "run3"}) EXPECT_FALSE(highlighted(run)) << run;
    clickSelector(1);
    EXPECT_EQ(status(), "");
    for (const char* run : {"run1", "run2", "run3"}) EXPECT_FALSE(highlighted(run)) << run;

    // run2 in set 1, the file read in set 2: each selector highlights the
    // file of the set it shows.
    click("run2");
    ASSERT_TRUE(highlighted("run2"));
    read(late, 2);
    EXPECT_EQ(core::DATASET_INFO.CURRENT_SET, 2);
    EXPECT_FALSE(highlighted("run2"));
    clickSelector(1);
    EXPECT_TRUE(highlighted("run2"));
    clickSelector(2);
    EXPECT_FALSE(highlighted("run2"));
    EXPECT_EQ(status(), "");
}

// The window opened again on a file shows that file: MultiPlot ends as a
// read through the File menu ends it, said in the status bar, and no entry
// of the list takes the label of the file read. A list built then pairs
// each file with its own label.
TEST_F(MultiPlotList, TheWindowOpenedAgainShowsTheFileChosen) {
    auto& mp = core::MULTIPLOT_LIST;
    const std::string first =
        "\xC3\xA9"
        "chantillon N\xC2\xBA"
        "1";
    const std::string probe =
        "Gr\xC3\xB6\xC3\x9F"
        "e Probe N\xC2\xBA"
        "4";
    const std::string second =
        "\xC3\xA9"
        "chantillon N\xC2\xBA"
        "2 \xE7\xB2\x92\xE5\xBE\x84";
    writeSpectrum(data / (first + ".qbl"), 0.3);
    writeSpectrum(data / (probe + ".qbl"), 0.5);
    writeSpectrum(data / (second + ".qbl"), 2.0,
                  "\xE9"
                  "chantillon N\xBA"
                  "2.txt");
    open(data / (first + ".qbl"));
    click(kMultiPlot);
    click(probe);
    ASSERT_EQ(mp.MULTIPLOT_COUNT, 1);

    program.clearDrawing();
    open(data / (second + ".qbl"));
    EXPECT_EQ(mp.MULTIPLOT_MODE, 0);
    EXPECT_EQ(status(), "MultiPlot switched off: the plot shows the file read.");
    EXPECT_NEAR(setOneMean(), 2.0, 0.05);
    EXPECT_EQ(fs::path(core::DATASET_TEXT.DATA_FILE_NAME(1).trimmed()).filename(), second + ".qbl");
    EXPECT_TRUE(drawn("\"MultiPlot Off\""));
    EXPECT_FALSE(drawn("\"1 "));  // no legend of a list
    EXPECT_TRUE(highlighted(second));
    EXPECT_FALSE(highlighted(probe));
    EXPECT_FALSE(program.menuEnabled("&File", "&Save Multiplot file..."));
    program.saveFramePng("multiplot_window_opened_again");

    click(kMultiPlot);
    click(probe);
    click(second);
    program.answerFileDialog(data / "list.mpt");
    ASSERT_TRUE(program.chooseMenu("&File", "&Save Multiplot file..."));
    EXPECT_EQ(test_support::fileBytes(data / "list.mpt"), "Version: 1\nNumber of plots:  2\n" + probe + "\n" +
                                                              textio::nameInLatin1(probe) + "\n" + second + "\n" +
                                                              textio::nameInLatin1(second) + "\n");
    EXPECT_TRUE(program.messages().empty());
}

// The status bar says only what holds now, by every route: "Fit All
// finished" goes once the plot shows the MultiPlot list, by a click or by a
// multi-plot file read; "MultiPlot switched off" goes once MultiPlot is on
// again.
TEST_F(MultiPlotList, TheStatusBarSpeaksOfWhatThePlotShows) {
    for (const char* run : {"run1", "run2", "run3"}) writeSpectrum(data / (std::string(run) + ".qbl"), 0.5);
    const fs::path late = program.folder() / "late.qbl";
    writeSpectrum(late, 2.0);
    std::ofstream(data / "list.mpt") << "Version: 1\nNumber of plots:  1\nrun2\nrun2\n";
    open(data / "run1.qbl");
    const std::string finished = "Fit All finished: 3 of 3 files fitted.";
    click(kFitAll);
    ASSERT_EQ(status(), finished);
    click(kMultiPlot);
    click("run3");  // the last file fitted, now the list's one entry
    EXPECT_EQ(status(), "");
    displayDataOk();
    EXPECT_EQ(status(), "");

    click(kFitAll);
    ASSERT_EQ(status(), finished);
    program.answerFileDialog(data / "list.mpt");
    ASSERT_TRUE(program.chooseMenu("&File", "&Read Multiplot file..."));
    ASSERT_EQ(core::MULTIPLOT_LIST.MULTIPLOT_COUNT, 1);
    EXPECT_EQ(status(), "");

    read(late);
    ASSERT_EQ(status(), "MultiPlot switched off: the plot shows the file read.");
    click(kMultiPlot);
    EXPECT_EQ(status(), "");
    click("run1");
    displayDataOk();
    EXPECT_EQ(status(), "");
    EXPECT_TRUE(program.messages().empty());
}

// Data the user enters while MultiPlot is on are the user's: the
// Input-data dialog's OK and Edit "Input data..." end the MultiPlot view,
// said in the status bar, and no later refresh reads the list's files over
// them.
TEST_F(MultiPlotList, DataEnteredDuringMultiPlotStay) {
    auto& mp = core::MULTIPLOT_LIST;
    const auto& P = core::DATASET_POINTS;
    const auto& I = core::DATASET_INFO;
    core::APP_STATE.AUTO_REFIT = 0;
    writeSpectrum(data / "run1.qbl", 0.4);
    writeSpectrum(data / "run2.qbl", 0.8);
    open(data / "run1.qbl");
    click(kMultiPlot);
    QScrollArea* list = qobject_cast<QScrollArea*>(program.frame().subWindowOf(platform::kMultiFitUnit)->widget());
    ASSERT_NE(list, nullptr);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);  // from the MultiPlot button to run1, the file read
    QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(mp.MULTIPLOT_COUNT, 1);

    using platform::DialogAction;
    program.dialogs().runs.push_back(
        {150,
         {DialogAction::type(dialogs::editor_grid::dataCell(1), "100"),
          DialogAction::type(dialogs::editor_grid::dataCell(2), "200"), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Input-data parameters..."));
    EXPECT_EQ(mp.MULTIPLOT_MODE, 0);
    EXPECT_EQ(status(), "MultiPlot switched off: the plot shows the data entered.");
    auto typedStay = [&] {
        program.clearDrawing();
        program.dialogs().runs.push_back({114,
                                          {DialogAction::uncheck(dialogs::page_setup::kShowFlag[2]),
                                           DialogAction::press(1)}});  // no added functions
        ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot setup..."));
        EXPECT_EQ(P.POINT_DATA(I.FIRST(1)), 100.0f);
        EXPECT_EQ(P.POINT_DATA(I.FIRST(1) + 1), 200.0f);
        EXPECT_FALSE(drawn("\"1 run"));
    };
    typedStay();

    // The same through the text editor.
    click(kMultiPlot);
    click("run2");
    ASSERT_EQ(mp.MULTIPLOT_COUNT, 1);
    program.onEditor([](const fs::path& file) {
        std::vector<std::string> lines;
        std::ifstream in(file);
        for (std::string l; std::getline(in, l) && lines.size() < 2;) lines.push_back(l);
        in.close();
        std::ofstream out(file, std::ios::trunc);
        for (const std::string& l : lines) out << l << "\n";
        out << "0.1 100 1\n0.2 200 1\n0.4 300 1\n0.8\n";
    });
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Input data..."));
    EXPECT_EQ(mp.MULTIPLOT_MODE, 0);
    EXPECT_EQ(status(), "MultiPlot switched off: the plot shows the data entered.");
    EXPECT_EQ(I.N_INTERVALS(1), 3);
    typedStay();
    EXPECT_TRUE(program.messages().empty());
}

// What a file's reader says is said once per read of the file: at the
// opening and at each click that adds it, never again at a refresh that
// reads the list anew (a right click in the plot, a dialog's OK, the
// "Refresh" button); a listed file that can no longer be read is named
// once, however often the list holds it.
TEST_F(MultiPlotList, NotesOfAFileAreSaidOncePerRead) {
    auto& mp = core::MULTIPLOT_LIST;
    for (const char* name : {"t1.txt", "t2.txt"})
        std::ofstream(data / name) << "0.1 5\n0 9\n0.2 6\n0.4 7\n0.8 8\n1.6\n";   // a row of size 0
    program.dialogs().runs.push_back({113, {platform::DialogAction::press(1)}});  // the free-format dialog
    open(data / "t1.txt");
    ASSERT_EQ(program.messages().size(), 1u);
    EXPECT_EQ(program.messages()[0].caption, "Rows passed over");
    click(kMultiPlot);
    program.clearMessages();
    for (const char* file : {"t1", "t1", "t2"}) click(file);
    ASSERT_EQ(mp.MULTIPLOT_COUNT, 2);  // a file clicked twice is listed once
    EXPECT_EQ(program.messages().size(), 2u);

    program.clearMessages();
    program.rightClick(5000, 3000);
    displayDataOk();
    program.dialogs().runs.push_back({114, {platform::DialogAction::press(1)}});  // Plot setup
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot setup..."));
    click(kRefresh);
    EXPECT_TRUE(program.messages().empty());
    EXPECT_EQ(mp.MULTIPLOT_COUNT, 2);

    // A multi-plot file that names t1 twice: its read says t1's note once,
    // a refresh nothing, and t1 gone is named once for its two entries.
    std::ofstream(data / "twice.mpt") << "Version: 1\nNumber of plots:  3\nt1\nfirst\nt2\nsecond\nt1\nagain\n";
    program.clearMessages();
    program.answerFileDialog(data / "twice.mpt");
    ASSERT_TRUE(program.chooseMenu("&File", "&Read Multiplot file..."));
    ASSERT_EQ(mp.MULTIPLOT_COUNT, 3);
    EXPECT_EQ(program.messages().size(), 2u);
    program.clearMessages();
    displayDataOk();
    EXPECT_TRUE(program.messages().empty());

    fs::remove(data / "t1.txt");
    displayDataOk();
    ASSERT_EQ(program.messages().size(), 1u);
    EXPECT_NE(program.messages()[0].text.find((data / "t1.txt").string()), std::string::npos);
    EXPECT_EQ(mp.MULTIPLOT_COUNT, 1);
    EXPECT_EQ(mp.MULTIPLOT_FILE(1), "t2");
    EXPECT_EQ(mp.SET_LABEL(1), "second");
}

}  // namespace
}  // namespace app
