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

#include "app/module_state.h"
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

// The data-set selectors above the parameter table, in window units.
constexpr double kSelectorY = 870;
double selectorX(int k) { return 8640 + 150 + 300 * (k - 1); }  // k = 5: "C"

// A file without its first line (which names the file).
std::string withoutFirstLine(const fs::path& p) {
    const std::string s = test_support::fileBytes(p);
    return s.substr(s.find('\n') + 1);
}

// "Save all data sets..." and "Save conditioning/fitting parameters..." as
// `name`.qbl and `name`.pfl.
void saveBoth(ProgramDriver& program, const std::string& name) {
    program.answerFileDialog(program.folder() / (name + ".qbl"));
    ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
    program.answerFileDialog(program.folder() / (name + ".pfl"));
    ASSERT_TRUE(program.chooseMenu("&File", "&Save conditioning/fitting parameters..."));
}

void logYAxis(ProgramDriver& program, bool on) {
    using namespace dialogs::page_setup;
    program.dialogs().runs.push_back(
        {kDialog, {on ? DialogAction::check(kLogYAxis) : DialogAction::uncheck(kLogYAxis), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot setup..."));
    ASSERT_EQ(textio::isTrue(core::PLOT_SETTINGS.PAGE_OPTION_A), on);
}

// Tutorial 2 with set 2 merged into set 1, set 1 and the composite shown in
// the form of list item `form` of the display-data dialog, the composite
// shown ("C").
void mergedTutorialTwoShownAs(ProgramDriver& program, int form) {
    using dialogs::data_page::kDataForm;
    using dialogs::data_page::kOverlay;
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    program.dialogs().runs.push_back(
        {145,
         {DialogAction::selectTab(1312, 2), DialogAction::select(kOverlay, 2), DialogAction::selectTab(1312, 1),
          DialogAction::select(kDataForm, form), DialogAction::selectTab(1312, 5),
          DialogAction::select(kDataForm, form), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Display-data parameters..."));
    ASSERT_EQ(core::DATASET_INFO.OVERLAY_MODE(2), core::OVERLAY_MERGED);
    program.leftClick(selectorX(core::kCompositeSet), kSelectorY);
    ASSERT_EQ(core::DATASET_INFO.CURRENT_SET, core::kCompositeSet);
    ASSERT_GT(core::DATASET_INFO.N_CONV(core::kCompositeSet), 1);
}

// The composite shown as cumulative or classified data and built on a
// logarithmic y axis, where the passes show every set as frequencies: a
// refit with all sets shown, the refits before a data report and "C" each
// leave a saved data file and profile as the linear axis leaves them, the
// composite's rows in its own form under its key and its fitting
// boundaries at the edges of its intervals.
TEST(PassLeavesSettings, TheCompositeIsSavedAlikeOnEitherAxis) {
    report_pages::Opener opener;
    struct Form {
        const char* name;
        int item;
    } const forms[] = {{"cumulative less", 3}, {"cumulative greater", 4}, {"classified", 1}};
    struct Pass {
        const char* name;
        std::function<void(ProgramDriver&)> run;
    } const passes[] = {
        {"all sets refitted",
         [](ProgramDriver& p) {
             p.leftClick(selectorX(1), kSelectorY);
             ASSERT_TRUE(textio::isTrue(core::PLOT_RANGE.SHOW_ALL_SETS));
         }},
        {"data report",
         [](ProgramDriver& p) {
             // Every fit stale, as after a settings file read: the report
             // refits them first.
             core::FIT_RESULTS.FITTED_FROM = {};
             ASSERT_TRUE(p.chooseMenu("&File", "&Show data report..."));
         }},
        {"composite shown", [](ProgramDriver& p) { p.leftClick(selectorX(core::kCompositeSet), kSelectorY); }},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        ProgramDriver program;
        program.start();
        mergedTutorialTwoShownAs(program, form.item);
        saveBoth(program, "linear");
        const std::string data = withoutFirstLine(program.folder() / "linear.qbl");
        const std::string profile = test_support::fileBytes(program.folder() / "linear.pfl");
        ASSERT_NE(data.find("COMPOSITE DATA SET"), std::string::npos);

        logYAxis(program, true);
        for (const Pass& pass : passes) {
            SCOPED_TRACE(pass.name);
            pass.run(program);
            saveBoth(program, "log");
            EXPECT_EQ(withoutFirstLine(program.folder() / "log.qbl"), data);
            EXPECT_EQ(test_support::fileBytes(program.folder() / "log.pfl"), profile);
        }
        program.savePlotPng("pass_leaves_settings_log_" + std::to_string(form.item));
        EXPECT_TRUE(program.messages().empty());
    }
}

// The same composite read back on the logarithmic y axis, through the
// multi-fit window that opens its file and then "Fit All": a file saved
// after either is the one saved on the linear axis.
TEST(PassLeavesSettings, TheCompositeReadBackIsSavedAlikeAfterFitAllOnTheLogAxis) {
    for (const int form : {3, 4}) {
        SCOPED_TRACE(form);
        ProgramDriver program;
        program.start();
        mergedTutorialTwoShownAs(program, form);
        saveBoth(program, "linear");
        const std::string data = withoutFirstLine(program.folder() / "linear.qbl");
        const std::string profile = test_support::fileBytes(program.folder() / "linear.pfl");
        const fs::path listed = program.folder() / "listed";
        fs::create_directories(listed);
        fs::copy_file(program.folder() / "linear.qbl", listed / "linear.qbl");

        logYAxis(program, true);
        program.answerFileDialog(listed / "linear.qbl");
        ASSERT_TRUE(program.chooseMenu("&File", "&Plot and fit multiple data sets (MultiPlot and MultiFit)..."));
        saveBoth(program, "opened");
        EXPECT_EQ(withoutFirstLine(program.folder() / "opened.qbl"), data);
        EXPECT_EQ(test_support::fileBytes(program.folder() / "opened.pfl"), profile);
        const auto& box = app::detail::moduleState().MULTIFIT_GRID->GRID_BOX;
        program.clickWindow(platform::kMultiFitUnit, (box(1, 1, 1) + box(3, 1, 1)) / 2,
                            (box(2, 1, 1) + box(4, 1, 1)) / 2);  // "Fit All"
        saveBoth(program, "fitted");
        EXPECT_EQ(withoutFirstLine(program.folder() / "fitted.qbl"), data);
        EXPECT_EQ(test_support::fileBytes(program.folder() / "fitted.pfl"), profile);
        EXPECT_TRUE(program.messages().empty());
    }
}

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
