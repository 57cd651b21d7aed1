// A set is fitted whether or not its fitted functions are drawn: a program
// that has run a while and one started anew, given the same settings file
// and the same data file, hold the same fits and give the same plot table,
// fit report, data report and saved file, for every choice of the two
// "show" boxes of Plot setup (superimposed and added functions).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/state.h"
#include "dialogs/page_setup.h"
#include "platform/api/dialog.h"
#include "support/file_bytes.h"
#include "support/program_driver.h"
#include "tests/app/report_pages.h"
#include "tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::DialogAction;
using test_support::ProgramDriver;

// The text with every mention of a folder written as "<folder>", and
// without the data file's line of the time of writing.
std::string portable(std::string text, const std::vector<fs::path>& folders) {
    for (const fs::path& f : folders) {
        const std::string path = f.string();
        for (std::size_t at = text.find(path); at != std::string::npos; at = text.find(path, at))
            text.replace(at, path.size(), "<folder>");
    }
    return test_support::withoutDateLine(text);
}

// What a user meets of the fits once the data file is read.
struct Seen {
    std::vector<std::uint32_t> fits;  // modes, intervals and parameters of every set, as bits
    std::string plotTable;            // the drawing's texts of the parameter table
    std::string fitReport, dataReport, savedAgain;
};

Seen seenAfterReading(ProgramDriver& program, const fs::path& data, const report_pages::Opener& opener,
                      std::size_t& opened) {
    Seen seen;
    program.clearDrawing();
    program.answerFileDialog(data);
    EXPECT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    const auto& R = core::FIT_RESULTS;
    for (int k = 1; k <= core::kSets; ++k) {
        seen.fits.push_back(std::uint32_t(R.N_MODES_FITTED(k)));
        seen.fits.push_back(std::uint32_t(R.INTERVALS_IN_FIT(k)));
        for (int m = 1; m <= core::kModes; ++m) {
            seen.fits.push_back(std::uint32_t(R.MODE_RESULT(m, k)));
            for (int p = 1; p <= 4; ++p) seen.fits.push_back(std::bit_cast<std::uint32_t>(R.FIT_PARAMS(p, m, k)));
        }
    }
    for (const std::string& line : program.drawingLines())
        if (line.find("text") != std::string::npos) seen.plotTable += line + "\n";
    // The program folder (the start folder when one is given), the folder
    // it was started from and that of the data.
    const std::vector<fs::path> folders{program.folder(), data.parent_path() / "start", data.parent_path()};
    seen.fitReport = portable(test_support::fileBytes(fs::current_path() / "Fit_Report.htm"), folders);
    EXPECT_TRUE(program.chooseMenu("&File", "&Show data report..."));
    EXPECT_EQ(opener.opened(++opened).size(), opened);
    seen.dataReport = portable(test_support::fileBytes(fs::current_path() / "Dat_Report.htm"), folders);
    const fs::path again = data.parent_path() / "saved_again.qbl";
    program.answerFileDialog(again);
    EXPECT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
    seen.savedAgain = portable(test_support::fileBytes(again), folders);
    EXPECT_TRUE(program.messages().empty());
    return seen;
}

struct ShowBoxes {
    bool superimposed, added;
};

class FitsNotShown : public ::testing::TestWithParam<ShowBoxes> {};

// Tutorial 2 fitted, the boxes set, all sets saved and read back; then a
// program started anew with the settings file reads the same file.
TEST_P(FitsNotShown, ARunningAndAFreshProgramHoldTheSameFits) {
    using namespace dialogs::page_setup;
    const ShowBoxes& boxes = GetParam();
    report_pages::Opener opener;
    std::size_t opened = 0;
    const fs::path files = test_support::makeTempFolder("quiblen_fits_not_shown_");
    const fs::path data = files / "tutorial2.qbl";
    const fs::path start = files / "start";
    fs::create_directories(start);

    Seen running;
    {
        ProgramDriver program;
        program.start();
        ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
        auto box = [](bool on, int id) { return on ? DialogAction::check(id) : DialogAction::uncheck(id); };
        program.dialogs().runs.push_back(
            {kDialog, {box(boxes.superimposed, kShowFlag[1]), box(boxes.added, kShowFlag[2]), DialogAction::press(1)}});
        ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot setup..."));
        program.answerFileDialog(data);
        ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
        running = seenAfterReading(program, data, opener, opened);
        program.savePlotPng(std::string("fits_not_shown_") + (boxes.superimposed ? "s" : "") +
                            (boxes.added ? "a" : ""));
        fs::copy_file(program.folder() / "Quiblen.PRM", start / "Quiblen.PRM");
    }
    Seen fresh;
    {
        test_support::ProgramOptions options;
        options.startFolder = start;
        ProgramDriver program(options);
        program.start();
        fresh = seenAfterReading(program, data, opener, opened);
    }
    EXPECT_EQ(running.fits, fresh.fits);
    EXPECT_EQ(running.plotTable, fresh.plotTable);
    EXPECT_EQ(running.fitReport, fresh.fitReport);
    EXPECT_EQ(running.dataReport, fresh.dataReport);
    EXPECT_EQ(running.savedAgain, fresh.savedAgain);
    // Set 1 of Tutorial 2 is fitted in both.
    EXPECT_GT(running.fits[0], 0u);
    EXPECT_GT(running.fits[1], 0u);
    std::error_code ec;
    fs::remove_all(files, ec);
}

INSTANTIATE_TEST_SUITE_P(Boxes, FitsNotShown,
                         ::testing::Values(ShowBoxes{false, false}, ShowBoxes{true, false}, ShowBoxes{false, true},
                                           ShowBoxes{true, true}),
                         [](const auto& info) {
                             return std::string(info.param.superimposed ? "Superimposed" : "NoSuperimposed") +
                                    (info.param.added ? "Added" : "NoAdded");
                         });

}  // namespace
