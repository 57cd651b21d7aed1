// Start-up of the real program: settings file, fitting-library test, frame
// and plot window sized from the screen, banner, and the pictures of both.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/module_state.h"
#include "app/plot_window.h"
#include "core/state.h"
#include "platform/api/os_services.h"
#include "platform/api/windows.h"
#include "platform/qt/frame_window.h"
#include "support/program_driver.h"
#include "tests/temp_folder.h"

namespace {

using test_support::Message;
using test_support::ProgramDriver;
using test_support::ProgramOptions;

// Reads only the first line of the file; if the file is missing or empty, getline leaves the
// string empty and the caller's find simply fails.
std::string firstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

TEST(StartUp, WritesTheSettingsFileAndOpensThePlotWindowWithItsBanner) {
    ProgramDriver program;
    // The settings file must be absent before start, so finding it afterwards shows that start
    // wrote it.
    ASSERT_FALSE(std::filesystem::exists(program.folder() / "Quiblen.PRM"));
    program.start();

    // The marker is looked for only in the first line, so the same text elsewhere in the file
    // would not pass.
    EXPECT_NE(firstLine(program.folder() / "Quiblen.PRM").find("20089"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(program.folder() / "HTML_Report_Files" / "Dat_Logo.htm"));
    EXPECT_TRUE(program.messages().empty());

    EXPECT_EQ(app::detail::moduleState().PLOT_WINDOW_OPENED, 1);
    EXPECT_TRUE(platform::isWindowUnitOpen(platform::kPlotUnit));
    // At start the default unit ends minimized while the plot unit holds the focus.
    EXPECT_TRUE(platform::isWindowMinimized(platform::kDefaultUnit));
    EXPECT_EQ(platform::focusedWindowUnit(), platform::kPlotUnit);
    EXPECT_EQ(platform::statusText(platform::kStatusMouseWait), "");
    EXPECT_EQ(program.frame().windowTitle().toStdString(), std::string(app::kFrameTitle));

    // The banner must have exactly four lines; its third line names the program and ends in the
    // current year's four digits.
    const auto banner = program.plotWindowLines();
    ASSERT_EQ(banner.size(), 4u);
    EXPECT_EQ(banner[0], "");
    EXPECT_EQ(banner[1], "    ");
    EXPECT_NE(banner[2].find("Quiblen"), std::string::npos);
    EXPECT_EQ(banner[2].substr(banner[2].size() - 4), std::to_string(platform::currentDateTime().year));

    // The banner is drawn in white on the black window.
    const QImage plot = program.plotImage();
    // 980 x 904 is the plot size the screen table below gives for a 1280 x 1024 screen.
    EXPECT_EQ(plot.size(), QSize(980, 904));
    // Scans rows 18 to 35 and columns 0 to 299 for any opaque white pixel; one is enough, and once
    // ink is true the short-circuit skips further pixel reads.
    bool ink = false;
    for (int y = 18; y < 36; ++y)
        for (int x = 0; x < 300; ++x) ink = ink || plot.pixel(x, y) == 0xFFFFFFFFu;
    EXPECT_TRUE(ink);
    program.savePlotPng("startup_plot_window");
    program.saveFramePng("startup_frame");
}

// Without the fitting library, start shows exactly one box with that text and title, then still
// opens the plot window, the menus and the four-line banner.
TEST(StartUp, WithoutTheFittingLibraryShowsOneBoxAndRunsOn) {
    ProgramOptions options;
    options.fittingLibrary = false;
    ProgramDriver program(options);
    program.start();
    EXPECT_EQ(program.messages(), (std::vector<Message>{{"Fitting routines not found.", "Problem with dll"}}));
    EXPECT_EQ(app::detail::moduleState().PLOT_WINDOW_OPENED, 1);
    EXPECT_EQ(program.menuDump().front(), "1 &File");
    EXPECT_EQ(program.plotWindowLines().size(), 4u);
}

// Screen size -> height allowance, plot window (pixels), frame placement.
struct ScreenCase {
    int width, height;
    // Expected SCREEN_METRICS.HEIGHT_ALLOWANCE for this screen.
    int allowance;
    // Requested plot window size; the pixel counts checked are these, capped by what the plot
    // window's view can show.
    int plotWidth, plotHeight;
    // Restored frame size, always placed at 0,0.
    int frameWidth, frameHeight;
};

// Started from another folder, the program keeps its settings there but
// finds its dialog layouts beside itself, and names a layout that is
// missing.
TEST(StartUp, FromAnotherFolderFindsItsDialogsBesideItself) {
    namespace fs = std::filesystem;
    // The start folder is where the settings file goes; dialog layouts are still looked for under
    // program.folder().
    const fs::path start = test_support::makeTempFolder("quiblen_start_");
    ProgramOptions options;
    options.startFolder = start;
    ProgramDriver program(options);
    // Two layouts are removed before start so that Plot setup and Edit parameters later meet
    // missing layouts, while About's layout stays.
    for (const char* layout : {"114.dlg", "137.dlg"}) fs::remove(program.folder() / "dialogs" / layout);
    program.start();
    EXPECT_TRUE(fs::exists(start / "Quiblen.PRM"));
    EXPECT_FALSE(fs::exists(start / "dialogs"));
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    ASSERT_TRUE(program.chooseMenu("&Help", "&About Quiblen"));  // found, shown and closed
    EXPECT_TRUE(program.messages().empty());
    struct Case {
        const char* menu;
        const char* item;
        std::string layout;
    };
    for (const Case& c :
         {Case{"&Edit", "&Plot setup...", "114"}, Case{"&Edit", "&Edit Quiblen parameters...", "137"}}) {
        // Messages are cleared for each case so that each expects exactly its own single box.
        program.clearMessages();
        ASSERT_TRUE(program.chooseMenu(c.menu, c.item));
        EXPECT_EQ(program.messages(),
                  (std::vector<Message>{{"Dialog not found", "The layout of dialog " + c.layout + " is missing in " +
                                                                 program.folder().string() + "/dialogs/."}}));
    }
    // The program is ended before its start folder is removed.
    program.end();
    fs::remove_all(start);
}

TEST(StartUp, SizesTheWindowsFromTheScreen) {
    // Example: 1600 x 1200 caps the frame at 1280 x 1024 with allowance 0, and 1000 x 799 against
    // 1000 x 800 shows that one pixel of height changes the plot width from 790 to 700.
    const ScreenCase cases[] = {
        {1600, 1200, 0, 1280, 1024, 1280, 1024}, {1024, 768, 120, 814, 648, 1024, 768},
        {1280, 1024, 120, 980, 904, 1280, 1024}, {1280, 1050, 75, 980, 949, 1280, 1024},
        {1280, 1100, 0, 980, 1024, 1280, 1024},  {1000, 799, 120, 790, 679, 1000, 799},
        {1000, 800, 120, 700, 680, 1000, 800},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ProgramOptions options;
        options.screen = {c.width, c.height};
        ProgramDriver program(options);
        program.start();
        EXPECT_EQ(app::detail::moduleState().SCREEN_METRICS.SCREEN_WIDTH, c.width);
        EXPECT_EQ(app::detail::moduleState().SCREEN_METRICS.SCREEN_HEIGHT, c.height);
        EXPECT_EQ(app::detail::moduleState().SCREEN_METRICS.HEIGHT_ALLOWANCE, c.allowance);
        const platform::WindowConfig plot = platform::getWindowConfig(platform::kPlotUnit);
        // No wider and no taller than the plot window shows it whole (the
        // frame's borders, menus and title bars take their share of a frame
        // as large as the screen).
        const int plotWidth = std::min(c.plotWidth, platform::windowViewWidth(platform::kPlotUnit));
        const int plotHeight = std::min(c.plotHeight, platform::windowViewHeight(platform::kPlotUnit));
        EXPECT_EQ(plot.numxpixels, plotWidth);
        EXPECT_EQ(plot.numypixels, plotHeight);
        // Packs 6 into the high 16 bits and 9 into the low ones, which is 393225.
        EXPECT_EQ(plot.fontsize, (6 << 16) | 9);
        EXPECT_EQ(app::detail::moduleState().PLOT_VIEWPORT.X2, plotWidth);
        EXPECT_EQ(app::detail::moduleState().PLOT_VIEWPORT.Y2, plotHeight);
        const platform::WindowPlacement frame = platform::windowPlacement(platform::kFrameWindow);
        EXPECT_EQ(frame.kind, platform::kPlaceRestore);
        EXPECT_EQ(frame.x, 0);
        EXPECT_EQ(frame.y, 0);
        EXPECT_EQ(frame.width, c.frameWidth);
        EXPECT_EQ(frame.height, c.frameHeight);
        const platform::WindowPlacement unit40 = platform::windowPlacement(platform::kPlotUnit);
        EXPECT_EQ(unit40.width, c.plotWidth);
        EXPECT_EQ(unit40.height, c.plotHeight);
    }
}

TEST(PlotWindow, ClearsInTheBackgroundOfTheColourScheme) {
    ProgramDriver program;
    program.start();
    // kTrue must clear to opaque white and kFalse to opaque black; both corners are checked so the
    // whole image takes the colour.
    for (auto [scheme, colour] : {std::pair{textio::kTrue, 0xFFFFFFFFu}, std::pair{textio::kFalse, 0xFF000000u}}) {
        core::PLOT_SETTINGS.COLOR_PLOTS = scheme;
        app::CLEARGRAPHICS();
        const QImage plot = program.plotImage();
        EXPECT_EQ(plot.pixel(0, 0), colour);
        EXPECT_EQ(plot.pixel(plot.width() - 1, plot.height() - 1), colour);
    }
}

}  // namespace
