// A plot-and-fit pass computes its values and hands them on: what the user
// set and what a saved file says stay as they are, whatever passes ran
// before and whatever axis they drew on.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/code_tables.h"
#include "core/state.h"
#include "dialogs/data_conditioning.h"
#include "dialogs/data_set_page.h"
#include "dialogs/page_setup.h"
#include "platform/api/dialog.h"
#include "support/file_bytes.h"
#include "support/program_driver.h"
#include "tests/app/report_pages.h"

namespace {

namespace fs = std::filesystem;
using platform::DialogAction;
using test_support::ProgramDriver;

// A classified table of 10 intervals a decade from 0.1 µm, the amounts
// given (an amount of 23.03 is a density of 100 per ln of size).
void writeTable(const fs::path& file, std::initializer_list<double> amounts) {
    std::ofstream out(file);
    double size = 0.1;
    for (double a : amounts) {
        out << size << " " << a << "\n";
        size *= std::pow(10.0, 0.1);
    }
    out << size << " 0\n";
}

void readTable(ProgramDriver& program, const fs::path& file) {
    core::DIALOG_STATE.FF_DIALOG_OPTION = core::kTrue;  // read at once, no free-format dialog
    program.answerFileDialog(file);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
}

// The data-conditioning dialog on set 1's tab: its "Cutoff value (Ymin)"
// as the dialog shows it, and, when `typed` is given, typed and accepted.
std::string cutoffOfSetOne(ProgramDriver& program, const std::string& typed = {}) {
    namespace cp = dialogs::conditioning_page;
    std::string shown;
    std::vector<DialogAction> actions{DialogAction::selectTab(1335, 1),
                                      DialogAction::look([&](platform::DialogRecord& d) {
                                          platform::DialogRecord* page = platform::pageShownIn(d, 1335);
                                          ASSERT_NE(page, nullptr);
                                          EXPECT_TRUE(platform::DLGGETCHAR(*page, cp::kCutoffValue, shown));
                                      })};
    if (!typed.empty()) actions.push_back(DialogAction::type(cp::kCutoffValue, typed));
    actions.push_back(typed.empty() ? DialogAction::cancel() : DialogAction::press(1));
    program.dialogs().runs.push_back({157, actions});
    EXPECT_TRUE(program.chooseMenu("&Edit", "&Data conditioning parameters..."));
    return std::string(textio::trimRight(shown));
}

// The line of a saved file that begins with `key` (the first one).
std::string lineOf(const fs::path& file, std::string_view key) {
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);)
        if (l.starts_with(key)) return l;
    ADD_FAILURE() << key << " not in " << file;
    return {};
}

// Set 1's fit, every value by its bits: its intervals in the fit, the
// modes fitted, each mode's result and parameters.
std::vector<std::uint32_t> fitOfSetOne() {
    const auto& R = core::FIT_RESULTS;
    std::vector<std::uint32_t> bits{std::uint32_t(R.INTERVALS_IN_FIT(1)), std::uint32_t(R.N_MODES_FITTED(1))};
    for (int m = 1; m <= core::kModes; ++m) {
        bits.push_back(std::uint32_t(R.MODE_RESULT(m, 1)));
        for (int p = 1; p <= core::kParams; ++p) bits.push_back(std::bit_cast<std::uint32_t>(R.FIT_PARAMS(p, m, 1)));
    }
    return bits;
}

// A cutoff value of 20 for set 1 ("Treat 0's as real data" off): a pass
// applies a tenth of a table's largest density where that is lower (7.2 for
// table A), but the user's 20 stays in the dialog, the settings file and a
// saved data file, and table B read after A is fitted as B is in a program
// given 20 for it: its intervals of density 13 are left out.
TEST(PassLeavesSettings, TheUsersCutoffStaysWhatTheUserTyped) {
    auto writeBoth = [](const fs::path& folder) {
        writeTable(folder / "a.txt", {2.0, 5.0, 10.0, 16.6, 10.0, 5.0, 2.0});
        writeTable(folder / "b.txt", {3.0, 3.0, 3.0, 50.0, 150.0, 332.3, 150.0, 50.0, 3.0, 3.0, 3.0});
    };
    std::vector<std::uint32_t> alone;
    {
        ProgramDriver program;
        program.start();
        writeBoth(program.folder());
        readTable(program, program.folder() / "b.txt");
        cutoffOfSetOne(program, "20");
        alone = fitOfSetOne();
        ASSERT_EQ(core::FIT_RESULTS.INTERVALS_IN_FIT(1), 5);
        EXPECT_TRUE(program.messages().empty());
    }
    ProgramDriver program;
    program.start();
    writeBoth(program.folder());
    readTable(program, program.folder() / "a.txt");
    cutoffOfSetOne(program, "20");
    EXPECT_EQ(cutoffOfSetOne(program), "20.00");
    readTable(program, program.folder() / "b.txt");
    EXPECT_EQ(cutoffOfSetOne(program), "20.00");
    EXPECT_EQ(fitOfSetOne(), alone);
    EXPECT_EQ(core::CONDITIONING.MIN_FREQ_VALUE(1), 20.0f);
    // The settings file, written before B was read, and a data file saved now.
    EXPECT_EQ(lineOf(program.folder() / "Quiblen.PRM", "Minimum frequency data value"),
              "Minimum frequency data value                     :      20.00    ");
    program.answerFileDialog(program.folder() / "b.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
    EXPECT_EQ(lineOf(program.folder() / "b.qbl", "Minimum frequency data value"),
              "Minimum frequency data value =   20.0000    ");
    EXPECT_TRUE(program.messages().empty());
}

}  // namespace
