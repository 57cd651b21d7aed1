// Sessions of the real program, offscreen, that cross several commands: what
// one command leaves behind must be what the next one finds (the menus, the
// composite, the current set). Pictures in build/<config>/test_output/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMdiSubWindow>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "app/module_state.h"
#include "core/data_sets.h"
#include "core/state.h"
#include "files/data_file.h"
#include "platform/api/windows.h"
#include "platform/qt/frame_window.h"
#include "reports/module_state.h"
#include "support/file_bytes.h"
#include "support/program_driver.h"
#include "support/set_layout.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProgramDriver;

// The data-set selectors above the parameter table, in window units.
constexpr double kSelectorY = 870;
double selectorX(int k) { return 8640 + 150 + 300 * (k - 1); }  // k = 5: "C"

// Tutorial 2 with its second set merged into set 1: sets 1 and 2 and the
// composite built from them are present, set 1 shown.
void tutorialTwoWithComposite(ProgramDriver& program) {
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    core::DATASET_INFO.OVERLAY_MODE(2) = 4;  // merged
    program.leftClick(selectorX(1), kSelectorY);
    ASSERT_EQ(core::DATASET_INFO.PRESENT(5), 1);
}

constexpr std::string_view kMultiFit = "&Plot and fit multiple data sets (MultiPlot and MultiFit)...";

// A data file of one lognormal number spectrum (geometric mean in µm),
// written through set 1; the sets are then cleared, as "New data set"
// clears them.
void writeSpectrum(const fs::path& file, double geometricMean) {
    ProgramDriver::loadLognormalSet(1, 30, 1000.0, geometricMean, 1.6, 0.01, 40.0);
    ASSERT_TRUE(files::WRITER(file.string(), 1).ok());
    core::clearSets();
}

// The folder "spectra" of the program folder with run1.qbl, run2.qbl, ...
// of these geometric means.
fs::path writeSpectra(const ProgramDriver& program, std::initializer_list<double> means) {
    const fs::path folder = program.folder() / "spectra";
    fs::create_directories(folder);
    int n = 0;
    for (double mean : means) writeSpectrum(folder / ("run" + std::to_string(++n) + ".qbl"), mean);
    return folder;
}

// A click in the middle of a cell of the multi-fit window's grid.
void clickCell(ProgramDriver& program, int column, int row) {
    const auto& box = app::detail::moduleState().MULTIFIT_GRID->GRID_BOX;
    program.clickWindow(platform::kMultiFitUnit, (box(1, column, row) + box(3, column, row)) / 2,
                        (box(2, column, row) + box(4, column, row)) / 2);
}

// Sets drawn over set 1 borrow the multi-plot mode for their passes; the
// menus that the passes left must not offer the multi-plot list's items.
TEST(ProgramSession, OverlaidSetsLeaveTheMultiPlotItemsGrayed) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    ASSERT_GE(core::FIT_RESULTS.N_MODES_FITTED(2), 1);  // set 2 drawn over set 1
    EXPECT_EQ(core::MULTIPLOT_LIST.MULTIPLOT_MODE, 0);
    EXPECT_FALSE(program.menuEnabled("&File", "&Save Multiplot file..."));
    EXPECT_FALSE(program.menuEnabled("&File", "&Read Multiplot file..."));
    EXPECT_TRUE(program.menuEnabled("&File", "&Read component data set 3..."));
}

// New data set, and every tutorial through it, forget the composite with
// the sets it was built from: it is neither shown nor saved with the data
// that come next.
TEST(ProgramSession, NewDataForgetTheCompositeOfTheSetsBefore) {
    ProgramDriver program;
    program.start();
    tutorialTwoWithComposite(program);
    program.leftClick(selectorX(5), kSelectorY);
    ASSERT_EQ(core::DATASET_INFO.CURRENT_SET, 5);

    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    EXPECT_EQ(core::DATASET_INFO.PRESENT(5), 0);
    EXPECT_EQ(core::DATASET_INFO.CURRENT_SET, 1);
    program.leftClick(selectorX(5), kSelectorY);  // "C": nothing to show
    EXPECT_EQ(core::DATASET_INFO.CURRENT_SET, 1);
    EXPECT_EQ(test_support::fileBytes(program.folder() / "Fit_Report.htm").find("Composite"), std::string::npos);

    const fs::path saved = program.folder() / "tutorial1.qbl";
    program.answerFileDialog(saved);
    ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
    const std::string file = test_support::fileBytes(saved);
    EXPECT_NE(file.find("DATA SET 1"), std::string::npos);
    EXPECT_EQ(file.find("COMPOSITE DATA SET"), std::string::npos);
    EXPECT_TRUE(program.messages().empty());
    program.savePlotPng("session_tutorial_1_after_composite");
}

// The multi-fit window's files replace the data sets, the first one too:
// with the composite of Tutorial 2 shown, the first file becomes set 1,
// alone and shown, and so does each file clicked.
TEST(ProgramSession, MultiFitWithTheCompositeShownReadsIntoSetOne) {
    ProgramDriver program;
    program.start();
    const fs::path folder = writeSpectra(program, {0.3, 2.0});
    tutorialTwoWithComposite(program);
    program.leftClick(selectorX(5), kSelectorY);
    ASSERT_EQ(core::DATASET_INFO.CURRENT_SET, 5);

    program.answerFileDialog(folder / "run1.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", kMultiFit));
    EXPECT_EQ(core::DATASET_INFO.CURRENT_SET, 1);
    EXPECT_EQ(core::DATASET_INFO.N_INTERVALS(1), 30);
    EXPECT_EQ(core::DATASET_INFO.PRESENT(2), 0);
    EXPECT_EQ(core::DATASET_INFO.PRESENT(5), 0);
    EXPECT_NEAR(core::FIT_RESULTS.FIT_PARAMS(2, 1, 1), 0.3, 0.01);

    clickCell(program, 1, 4);  // run2
    EXPECT_EQ(app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE.str(), "run2.qbl");
    EXPECT_EQ(core::DATASET_INFO.CURRENT_SET, 1);
    EXPECT_NEAR(core::FIT_RESULTS.FIT_PARAMS(2, 1, 1), 2.0, 0.05);
    EXPECT_TRUE(program.messages().empty());
    program.saveFramePng("session_multifit_from_composite");
}

// "Save plot as BMP file..." and Copy take the plot, also while the
// multi-fit window's file list has the focus.
TEST(ProgramSession, SaveAndCopyTakeThePlotBesideTheFileList) {
    ProgramDriver program;
    program.start();
    const fs::path folder = writeSpectra(program, {0.3});
    program.answerFileDialog(folder / "run1.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", kMultiFit));
    ASSERT_EQ(platform::focusedWindowUnit(), platform::kMultiFitUnit);

    const fs::path bmp = program.folder() / "plot.bmp";
    program.answerFileDialog(bmp);
    ASSERT_TRUE(program.chooseMenu("&File", "&Save plot as BMP file..."));
    const QImage saved(QString::fromStdString(bmp.string()));
    const QImage plot = program.plotImage().convertToFormat(saved.format());
    EXPECT_EQ(saved.size(), plot.size());
    EXPECT_TRUE(saved == plot);

    ASSERT_TRUE(program.chooseMenu("&Edit", "&Copy"));
    EXPECT_TRUE(QApplication::clipboard()->image().convertToFormat(saved.format()) == plot);
}

// The plot window cannot be closed: nothing could bring the plot back for
// the rest of the run. It offers no close box, and a close asked for
// otherwise (the keyboard) leaves it.
TEST(ProgramSession, ThePlotWindowStaysWhenItsCloseBoxIsPressed) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    QMdiSubWindow* plot = program.frame().subWindowOf(platform::kPlotUnit);
    ASSERT_NE(plot, nullptr);
    ASSERT_TRUE(plot->isVisible());
    EXPECT_FALSE(plot->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(plot->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(plot->close());
    EXPECT_TRUE(plot->isVisible());
    EXPECT_TRUE(platform::isWindowUnitOpen(platform::kPlotUnit));
}

// The multi-plot list lives as long as the multi-fit window: a cancelled
// opening leaves window and list as they were. A window built anew shows
// the file chosen, MultiPlot off; the list saved before and read there
// finds each of its files in the cell the new file list gives it.
TEST(ProgramSession, MultiPlotEntriesFollowTheirFilesIntoANewFileList) {
    ProgramDriver program;
    program.start();
    const fs::path folder = writeSpectra(program, {0.3, 0.8, 2.0});
    program.answerFileDialog(folder / "run1.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", kMultiFit));
    clickCell(program, 2, 1);  // MultiPlot on
    clickCell(program, 1, 3);  // run1
    clickCell(program, 1, 5);  // run3
    auto& mp = core::MULTIPLOT_LIST;
    ASSERT_EQ(mp.MULTIPLOT_COUNT, 2);

    program.answerFileDialog(std::nullopt);  // an opening cancelled: nothing changes
    ASSERT_TRUE(program.chooseMenu("&File", kMultiFit));
    EXPECT_EQ(mp.MULTIPLOT_COUNT, 2);
    EXPECT_EQ(mp.MULTIPLOT_ENTRY(1), 3);
    EXPECT_TRUE(mp.MULTIPLOT_FILE(1) == "run1");
    EXPECT_TRUE(platform::isWindowUnitOpen(platform::kMultiFitUnit));
    program.answerFileDialog(folder / "list.mpt");
    ASSERT_TRUE(program.chooseMenu("&File", "&Save Multiplot file..."));

    // A file sorted before the others moves every file one row down.
    writeSpectrum(folder / "run0.qbl", 5.0);
    program.answerFileDialog(folder / "run1.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", kMultiFit));
    EXPECT_EQ(mp.MULTIPLOT_MODE, 0);
    EXPECT_NEAR(core::FIT_RESULTS.FIT_PARAMS(2, 1, 1), 0.3, 0.01);
    program.answerFileDialog(folder / "list.mpt");
    ASSERT_TRUE(program.chooseMenu("&File", "&Read Multiplot file..."));
    ASSERT_EQ(mp.MULTIPLOT_MODE, 1);
    ASSERT_EQ(mp.MULTIPLOT_COUNT, 2);
    EXPECT_EQ(mp.MULTIPLOT_ENTRY(1), 4);
    EXPECT_EQ(mp.MULTIPLOT_ENTRY(2), 6);
    EXPECT_EQ(app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE.str(), "run3.qbl");  // plotted last
    EXPECT_NEAR(core::FIT_RESULTS.FIT_PARAMS(2, 1, 1), 2.0, 0.05);
    EXPECT_TRUE(program.messages().empty());
}

// The composite that sets fitted together build is kept as the data it
// holds also while it is not shown: the data report, which converts every
// set, must neither report nor leave behind (to be saved) anything else.
TEST(ProgramSession, DataReportKeepsTheCompositeOfTheOverlaidSets) {
    ProgramDriver program;
    program.start();
    tutorialTwoWithComposite(program);
    ASSERT_EQ(core::DATASET_INFO.CURRENT_SET, 1);  // sets 1 and 2 overlaid, the composite not shown
    const core::Int intervals = core::DATASET_INFO.N_CONV(5);
    ASSERT_GT(intervals, 100);
    auto compositeRows = [&](const fs::path& file) {
        const std::string text = test_support::fileBytes(file);
        const auto from = text.find("COMPOSITE DATA *");
        const auto to = text.find("FITTING FUNCTION", from);
        if (from == std::string::npos || to == std::string::npos) return std::size_t{0};
        return static_cast<std::size_t>(std::count(text.begin() + from, text.begin() + to, '\n'));
    };
    program.answerFileDialog(program.folder() / "before.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));

    // The report goes to a stand-in for the desktop's opener that succeeds,
    // not to the machine's browser (whose failure the program would say).
    const fs::path opener = program.folder() / "opener";
    fs::create_directory(opener);
    std::ofstream(opener / "xdg-open") << "#!/bin/sh\nexit 0\n";
    fs::permissions(opener / "xdg-open", fs::perms::owner_all);
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", opener.c_str(), 1);
    ASSERT_TRUE(program.chooseMenu("&File", "&Show data report..."));
    ::setenv("PATH", savedPath.c_str(), 1);
    EXPECT_EQ(core::DATASET_INFO.N_CONV(5), intervals);
    program.answerFileDialog(program.folder() / "after.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
    EXPECT_GT(compositeRows(program.folder() / "before.qbl"), std::size_t(intervals));
    EXPECT_EQ(compositeRows(program.folder() / "after.qbl"), compositeRows(program.folder() / "before.qbl"));
    // The composite's number total over its data, from the report's data.
    EXPECT_GT(reports::detail::moduleState().REPORT_STATS(1, 5, 1, 1),
              0.5f * reports::detail::moduleState().REPORT_STATS(1, 1, 1, 1));
    EXPECT_TRUE(program.messages().empty());
}

}  // namespace
