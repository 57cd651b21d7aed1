// The multi-fit window's clicks, the batch fitting's report files and the
// multi-plot list read from a file, on a grid of listed names (no window,
// no data: nothing is drawn or read).
#include "app/multifit.h"
#include "app/module_state.h"

#include <gtest/gtest.h>

#include <memory>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/multifit_grid.h"
#include "app/multiplot.h"
#include "app/refresh.h"
#include "core/state.h"
#include "files/data_file.h"
#include "platform/api/message_box.h"
#include "platform/api/mouse.h"
#include "platform/api/windows.h"
#include "reports/fit_report.h"
#include "support/file_bytes.h"
#include "support/program_driver.h"
#include "tests/temp_folder.h"
#include "textio/logical.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using core::MULTIPLOT_LIST;

struct Message {
    std::string caption, text;
};

class MultiFitWindow : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetInitialState();
        app::detail::moduleState().MULTIFIT_GRID = std::make_unique<app::MULTIFIT_GRID_t>();
        platform::resetWindows();
        platform::resetMouse();
        reports::resetFitReportUnits();
        previousBox_ = platform::setMessageBoxHandler([this](std::string_view c, std::string_view t) {
            messages.push_back({std::string(c), std::string(t)});
        });
        previousFolder_ = fs::current_path();
        folder = test_support::makeTempFolder("quiblen_multifit_");
        fs::current_path(folder);
        clearGrid();
        placeGridButtons();
        for (const char* f : {"a.qbl", "b.qbl", "c.qbl"}) addGridFile(f);  // rows 3, 4, 5 of column 1
        previousReader_ = replaceMultiPlotEntryReader([this](core::Int c, core::Int r) {
            read.push_back({c, r});
            return true;
        });
        previousPass_ = replacePlotPass([this](const PassRequest&) { ++passes; });
    }
    void TearDown() override {
        replaceMultiPlotEntryReader(std::move(previousReader_));
        replacePlotPass(std::move(previousPass_));
        platform::setMessageBoxHandler(std::move(previousBox_));
        fs::current_path(previousFolder_);
        fs::remove_all(folder);
        reports::resetFitReportUnits();
    }

    // A click in the middle of a cell (or at a point).
    static void click(GridCell cell) {
        const auto& b = app::detail::moduleState().MULTIFIT_GRID->GRID_BOX;
        click((b(1, cell.column, cell.row) + b(3, cell.column, cell.row)) / 2,
              (b(2, cell.column, cell.row) + b(4, cell.column, cell.row)) / 2);
    }
    static void click(int x, int y) {
        DOLEFTMOUSEBUTTONMULTI(platform::kMultiFitUnit, platform::kMouseLeftDown, platform::kKeyLeftButton, x, y);
    }
    std::string text(const std::string& name) const { return test_support::fileBytes(folder / name); }
    // Data files of one set under the names listed, which the grid lists
    // as data files.
    void writeDataFiles(std::initializer_list<const char*> names) const {
        app::detail::moduleState().MULTIFIT_GRID->MULTIFIT_EXTENSION = "QBL";
        for (const char* name : names) {
            test_support::ProgramDriver::loadLognormalSet(1, 20);
            ASSERT_TRUE(files::WRITER((folder / name).string(), 1).ok());
        }
    }

    // The buttons beside "Fit All" (cell 1, 1) and three file names.
    static constexpr GridCell kMultiPlot{2, 1}, kRefresh{3, 1};
    static constexpr GridCell kA{1, 3}, kB{1, 4}, kC{1, 5};
    fs::path folder;
    std::vector<Message> messages;
    std::vector<GridCell> read;  // entries read by the multi-plot passes
    int passes = 0;

private:
    platform::MessageBoxHandler previousBox_;
    fs::path previousFolder_;
    MultiPlotEntryReader previousReader_;
    PlotPass previousPass_;
};

TEST_F(MultiFitWindow, MultiPlotButtonSwitchesAndEmptiesTheList) {
    MULTIPLOT_LIST.MULTIPLOT_COUNT = 2;
    click(kMultiPlot);
    EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_MODE, 1);
    EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_COUNT, 0);
    EXPECT_FALSE(textio::isTrue(core::PLOT_SETTINGS.SHOW_FLAGS(5)));  // the text box is hidden
    MULTIPLOT_LIST.MULTIPLOT_COUNT = 2;
    click(kMultiPlot);
    EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_MODE, 0);
    EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_COUNT, 0);
    EXPECT_FALSE(textio::isTrue(core::PLOT_SETTINGS.SHOW_FLAGS(5)));
    // The plot window keeps the focus after a click.
    EXPECT_EQ(platform::focusedWindowUnit(), platform::kPlotUnit);
}

TEST_F(MultiFitWindow, FileClicksBuildTheListOfAtMost15) {
    writeDataFiles({"a.qbl", "b.qbl"});
    click(kMultiPlot);
    click(kB);
    click(kA);
    EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_COUNT, 2);
    EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_ENTRY(1), 4);
    EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_ENTRY(2), 3);
    EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_FILE(1), "b");
    EXPECT_EQ(MULTIPLOT_LIST.SET_LABEL(2), "a");
    EXPECT_EQ(passes, 2);
    for (const Message& m : messages) ADD_FAILURE() << m.caption << ": " << m.text;

    // A file that is not there is said, and joins no list.
    click(kC);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "The file c.qbl could not be read: there is no such file.");
    EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_COUNT, 2);
    EXPECT_EQ(passes, 2);
    messages.clear();

    // The 16th click is refused: the list and its last slot stay.
    MULTIPLOT_LIST.MULTIPLOT_COUNT = 15;
    MULTIPLOT_LIST.MULTIPLOT_ENTRY(15) = 7;
    click(kC);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "MultiPlot list full");
    EXPECT_EQ(messages[0].text, "A MultiPlot list holds at most 15 plots: c was not added.");
    EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_COUNT, 15);
    EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_ENTRY(15), 7);

    // With MultiPlot off a click makes the file the only entry.
    click(kMultiPlot);
    click(kA);
    EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_COUNT, 1);
    EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_FILE(1), "a");
}

TEST_F(MultiFitWindow, RefreshReplotsTheListOnlyWhileMultiPlotIsOn) {
    writeDataFiles({"a.qbl", "c.qbl"});
    core::DATASET_INFO.CURRENT_SET = 3;
    click(kRefresh);
    EXPECT_EQ(core::DATASET_INFO.CURRENT_SET, 3);
    EXPECT_EQ(passes, 0);

    click(kMultiPlot);
    click(kC);
    click(kA);
    read.clear();
    passes = 0;
    core::DATASET_INFO.CURRENT_SET = 3;
    click(kRefresh);
    EXPECT_EQ(core::DATASET_INFO.CURRENT_SET, 1);
    EXPECT_EQ(read, (std::vector<GridCell>{kC, kA}));
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(platform::currentMouseCursor(), platform::CursorShape::Arrow);

    // A click on a cell's border or beside every cell does nothing.
    const auto& b = app::detail::moduleState().MULTIFIT_GRID->GRID_BOX;
    click(b(1, 1, 4), b(2, 1, 4) + 5);
    click(500, 500);
    EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_COUNT, 2);
}

TEST_F(MultiFitWindow, ListReadFromAFileMapsItsNamesOntoTheGrid) {
    auto write = [this](const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).string();
    };
    READMULTIPLOT(write("list.mpt", "Version: 1\nNumber of plots:  3\nc\nThird\ngone\nG\na\nFirst\n"));
    EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_MODE, 1);
    EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_COUNT, 2);
    EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_ENTRY(1), 5);
    EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_ENTRY(2), 3);
    EXPECT_EQ(MULTIPLOT_LIST.SET_LABEL(1), "Third");
    EXPECT_EQ(MULTIPLOT_LIST.SET_LABEL(2), "First");
    EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_FILE(3), "");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Not listed in the MultiFit window, so left out of the MultiPlot list: gone");

    // Refused files, and one that cannot be read, leave the list as it is.
    messages.clear();
    std::string many = "Version: 1\nNumber of plots: 16\n";
    for (int i = 0; i < 16; ++i) many += "a\nA\n";
    READMULTIPLOT(write("many.mpt", many));
    READMULTIPLOT(write("bad.mpt", "Version: 1\n"));
    READMULTIPLOT((folder / "missing.mpt").string());
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text,
              "The file " + (folder / "many.mpt").string() + " lists 16 plots; a MultiPlot list holds at most 15.");
    EXPECT_EQ(messages[1].text,
              "The file " + (folder / "bad.mpt").string() + " could not be read: it is not a MultiPlot file.");
    EXPECT_EQ(messages[2].text,
              "The file " + (folder / "missing.mpt").string() + " could not be read: there is no such file.");
    EXPECT_EQ(MULTIPLOT_LIST.MULTIPLOT_COUNT, 2);
    EXPECT_EQ(MULTIPLOT_LIST.SET_LABEL(1), "Third");
    EXPECT_FALSE(fs::exists(folder / "missing.mpt"));
}

TEST_F(MultiFitWindow, SingleFileRunsReadNothingOutsideTheListedCells) {
    for (GridCell cell : {GridCell{1, 1}, GridCell{1, 0}, GridCell{1, 2}, GridCell{4, 9}}) {
        MULTIFIT(cell.column, cell.row, "doone");
        MULTIFIT(cell.column, cell.row, "other");
    }
    // A listed file that is not there (any more) is passed over too.
    MULTIFIT(kA.column, kA.row, "doone");
    EXPECT_EQ(app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE, "");
    EXPECT_FALSE(textio::isTrue(core::APP_STATE.MULTIFIT_RUNNING));
    // Their closing calls leave no report page or file list behind.
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(MultiFitWindow, FitAllOverAnEmptyGridOpensAndClosesItsPages) {
    clearGrid();
    placeGridButtons();
    MULTIFIT(1, 1, "doall");
    const std::string report = text("Fit_Report.htm");
    EXPECT_NE(report.find("<body onload=JumpToFile(\"File1\")>\n<table><tr><td>\n</td></tr></table>\n</body>\n"),
              std::string::npos);
    EXPECT_FALSE(reports::fitReportOpen(13));
    const std::string list = text("Fit_Files.htm");
    EXPECT_NE(list.find("</script>"), std::string::npos);
    EXPECT_EQ(list.find("<a href"), std::string::npos);
    EXPECT_EQ(platform::statusText(platform::kStatusMouseWait), "Fit All finished: 0 of 0 files fitted.");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(platform::currentMouseCursor(), platform::CursorShape::Arrow);
}

}  // namespace
}  // namespace app
