// A composite read with its data file shows in the units it was saved
// with: the data report and a save right after the read give what they
// give once "C" has shown the composite, whatever the size unit of each
// component set.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/code_tables.h"
#include "core/state.h"
#include "dialogs/data_set_page.h"
#include "dialogs/display_data.h"
#include "platform/api/dialog.h"
#include "support/file_bytes.h"
#include "support/program_driver.h"
#include "tests/app/program_steps.h"
#include "tests/app/report_pages.h"

namespace {

namespace fs = std::filesystem;
using platform::DialogAction;
using program_steps::clickSelector;
using test_support::ProgramDriver;

constexpr int kDisplayDialog = 145;
constexpr int kMetres = 5;
constexpr int kMicrometres = 2;

struct UnitCase {
    const char* name;
    int unitOfSet1, unitOfSet2;
};

class ReadComposite : public ::testing::TestWithParam<UnitCase> {};

// Tutorial 2 with set 2 merged into set 1, each set shown in its unit, the
// composite shown and saved; read into a new program, its data report and
// its save before and after "C".
TEST_P(ReadComposite, ReportsAndSavesAsAfterItIsShown) {
    const UnitCase& c = GetParam();
    report_pages::Opener opener;
    // A folder of each case's own: the reports are written beside the file
    // read, and the cases may run at once.
    const fs::path folder = test_support::testOutputFolder() / (std::string("read_composite_") + c.name);
    fs::create_directories(folder);
    const fs::path saved = folder / "composite.qbl";
    {
        ProgramDriver program;
        program.start();
        ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
        namespace dp = dialogs::data_page;
        // Sets shown in units of their own are not pegged to set 1.
        std::vector<DialogAction> actions;
        if (c.unitOfSet1 != c.unitOfSet2) actions.push_back(DialogAction::uncheck(dialogs::display_dialog::kPeg));
        for (const DialogAction& a :
             {DialogAction::select(dp::kSizeUnits, c.unitOfSet1),
              DialogAction::selectTab(dialogs::display_dialog::kTabControl, 2), DialogAction::select(dp::kOverlay, 2),
              DialogAction::select(dp::kSizeUnits, c.unitOfSet2), DialogAction::press(1)})
            actions.push_back(a);
        program.dialogs().runs.push_back({kDisplayDialog, actions});
        ASSERT_TRUE(program.chooseMenu("&Edit", "&Display-data parameters..."));
        ASSERT_EQ(core::DATASET_INFO.OVERLAY_MODE(2), core::OVERLAY_MERGED);
        ASSERT_EQ(core::UNITS.SIZE_UNITS_DISP(2), c.unitOfSet2);
        clickSelector(program, 5);
        ASSERT_EQ(core::DATASET_INFO.CURRENT_SET, 5);
        program.answerFileDialog(saved);
        ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
        EXPECT_TRUE(program.messages().empty());
    }

    ProgramDriver program;
    program.start();
    program.answerFileDialog(saved);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    ASSERT_EQ(core::DATASET_INFO.PRESENT(5), 1);
    EXPECT_EQ(core::UNITS.SIZE_UNITS_DISP(5), c.unitOfSet1);
    std::size_t opened = 0;
    // The report goes into the current folder: that of the file read.
    const fs::path report = fs::current_path() / "Dat_Report.htm";
    ASSERT_TRUE(program.chooseMenu("&File", "&Show data report..."));
    ASSERT_EQ(opener.opened(++opened).size(), opened);
    const std::string reportAfterRead = test_support::fileBytes(report);
    const fs::path again = fs::current_path() / "read_composite_again.qbl";
    program.answerFileDialog(again);
    ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
    const std::string savedAfterRead = test_support::withoutDateLine(test_support::fileBytes(again));

    clickSelector(program, 5);
    ASSERT_EQ(core::DATASET_INFO.CURRENT_SET, 5);
    ASSERT_TRUE(program.chooseMenu("&File", "&Show data report..."));
    ASSERT_EQ(opener.opened(++opened).size(), opened);
    EXPECT_EQ(reportAfterRead, test_support::fileBytes(report));
    program.answerFileDialog(again);
    ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
    EXPECT_EQ(savedAfterRead, test_support::withoutDateLine(test_support::fileBytes(again)));
    EXPECT_TRUE(program.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(SizeUnits, ReadComposite,
                         ::testing::Values(UnitCase{"metres", kMetres, kMetres},
                                           UnitCase{"micrometres", kMicrometres, kMicrometres},
                                           UnitCase{"mixed", kMicrometres, kMetres}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
