// A fit depends only on the data and the settings in force: the same file
// with the same settings gives the same modes, to the bit, in a program
// started anew and after any earlier reads, fits, New data and tutorials.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "core/code_tables.h"
#include "core/state.h"
#include "dialogs/data_set_page.h"
#include "dialogs/fit_parameters_page.h"
#include "platform/api/dialog.h"
#include "support/program_driver.h"
#include "support/r_exports.h"
#include "tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using core::Int;
using platform::DialogAction;
using test_support::ProgramDriver;

// The data-set selectors above the parameter table, in window units.
constexpr double kSelectorY = 870;
double selectorX(int k) { return 8640 + 150 + 300 * (k - 1); }  // k = 5: "C"

void showComposite(ProgramDriver& program) {
    program.leftClick(selectorX(core::kCompositeSet), kSelectorY);
    ASSERT_EQ(core::DATASET_INFO.CURRENT_SET, core::kCompositeSet);
}

// Tutorial 2 with set 2 merged into set 1 (display-data dialog, tab 2).
void mergedTutorialTwo(ProgramDriver& program) {
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    program.dialogs().runs.push_back({145,
                                      {DialogAction::selectTab(1312, 2),
                                       DialogAction::select(dialogs::data_page::kOverlay, 2), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Display-data parameters..."));
    ASSERT_EQ(core::DATASET_INFO.OVERLAY_MODE(2), core::OVERLAY_MERGED);
}

// The composite fitted with its own settings ("Use composite fit
// parameters"), the spread of its mode 2 frozen at 1.3456789: the
// fitting-parameters dialog on the composite's tab.
void compositeOwnSettings(ProgramDriver& program) {
    using namespace dialogs::fit_page;
    program.dialogs().runs.push_back(
        {144,
         {DialogAction::selectTab(1184, 5), DialogAction::check(kFromComposite),
          DialogAction::type(kValue[1][2], "1.3456789"), DialogAction::check(kFreeze[1][2]), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Fitting parameters..."));
    ASSERT_EQ(core::FIT_SETTINGS.COMPOSITE_MODE_SOURCE, 0);
    ASSERT_EQ(core::FIT_SETTINGS.FREEZE(3, 2, core::kCompositeSet), 1);
}

void readFile(ProgramDriver& program, const fs::path& file) {
    program.answerFileDialog(file);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
}

// The composite's fit: its fitted modes and their parameters, as bits.
struct CompositeFit {
    Int modes = 0;
    std::vector<std::int32_t> functions;
    std::vector<std::uint32_t> params;
    friend bool operator==(const CompositeFit&, const CompositeFit&) = default;

    static CompositeFit now() {
        const auto& R = core::FIT_RESULTS;
        constexpr Int k = core::kCompositeSet;
        CompositeFit f{R.N_MODES_FITTED(k), {}, {}};
        for (int m = 1; m <= core::kModes; ++m) {
            f.functions.push_back(R.MODE_RESULT(m, k));
            if (R.MODE_RESULT(m, k) == 0) continue;
            for (int p = 1; p <= 4; ++p) f.params.push_back(std::bit_cast<std::uint32_t>(R.FIT_PARAMS(p, m, k)));
        }
        return f;
    }
};

void PrintTo(const CompositeFit& f, std::ostream* os) {
    *os << f.modes << " modes:";
    for (std::uint32_t b : f.params) *os << " " << std::bit_cast<float>(b);
}

// The composite of a saved two-set file, fitted with its own settings,
// comes out as in a program started anew, also after a composite fitted
// from the component fits' two modes: the mode limit of that pass lets no
// held-back mode into the next composite built, from whatever file (two
// modes where a program started anew fits one).
TEST(SameFit, AFileGivesTheCompositeFitOfAProgramStartedAnew) {
    const struct Folder {
        fs::path path = test_support::makeTempFolder("quiblen_same_fit_");
        ~Folder() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } folder;
    const fs::path file = folder.path / "two_sets.qbl";
    {
        ProgramDriver program;
        program.start();
        mergedTutorialTwo(program);
        compositeOwnSettings(program);
        showComposite(program);
        program.answerFileDialog(file);
        ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
        ASSERT_TRUE(program.messages().empty());
    }

    // A program started anew, with a fitting library loaded afresh.
    CompositeFit fresh;
    {
        test_support::ProgramOptions options;
        options.freshFittingLibrary = true;
        ProgramDriver program(options);
        program.start();
        readFile(program, file);
        compositeOwnSettings(program);
        showComposite(program);
        fresh = CompositeFit::now();
        EXPECT_TRUE(program.messages().empty());
    }
    // The fit of a program started anew: one mode (16063.56, 0.5124505,
    // 1.870098, criterion 0.04105302).
    const CompositeFit reference{
        1,
        {core::FUNCTION_LOGNORMAL, 0, 0, 0, 0, 0},
        {std::bit_cast<std::uint32_t>(0x1.f5fc82p+13f), std::bit_cast<std::uint32_t>(0x1.065fe8p-1f),
         std::bit_cast<std::uint32_t>(0x1.debebap+0f), std::bit_cast<std::uint32_t>(0x1.504e6cp-5f)}};
    EXPECT_EQ(fresh, reference);

    // The same file and settings after Tutorial 1, the composite of
    // Tutorial 2 fitted from the component fits (two modes) and New data.
    {
        ProgramDriver program;
        program.start();
        ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
        mergedTutorialTwo(program);
        showComposite(program);
        ASSERT_EQ(core::FIT_SETTINGS.COMPOSITE_MODE_SOURCE, 1);
        ASSERT_EQ(core::FIT_RESULTS.N_MODES_FITTED(core::kCompositeSet), 2);
        ASSERT_TRUE(program.chooseMenu("&File", "&New data set..."));
        readFile(program, file);
        compositeOwnSettings(program);
        showComposite(program);
        EXPECT_EQ(CompositeFit::now(), fresh);
        // Shown again, and read again over itself: the same.
        showComposite(program);
        EXPECT_EQ(CompositeFit::now(), fresh);
        readFile(program, file);
        showComposite(program);
        EXPECT_EQ(CompositeFit::now(), fresh);
        EXPECT_TRUE(program.messages().empty());
    }
}

// A sieve table of masses read as mass and shown as mass: nothing is
// converted, so the amounts fitted are the masses read and the fit is the
// same, to the bit, whatever particle density the template gives.
TEST(SameFit, AMassTableShownAsMassFitsAlikeAtAnyDensity) {
    ProgramDriver program;
    program.start();
    const fs::path file = program.folder() / "sieve.csv";
    std::ofstream(file, std::ios::binary) << test_support::rWriteCsv();
    core::DIALOG_STATE.FF_DIALOG_OPTION = textio::kTrue;  // read at once
    core::FREEFORMAT.FF_LEADING_ROWS = 1;
    core::FREEFORMAT.FF_WEIGHTING = core::WEIGHT_MASS;
    core::UNITS.FF_WEIGHT_UNITS = 3;
    auto fitAt = [&](core::Real density) {
        core::FREEFORMAT.FF_DENSITY = density;
        readFile(program, file);
        const auto& I = core::DATASET_INFO;
        EXPECT_EQ(I.WEIGHTING_DISP(1), core::WEIGHT_MASS);
        std::vector<std::uint32_t> bits;
        for (Int i = I.FIRST(1); i < I.FIRST(1) + I.N_CONV(1); ++i)
            bits.push_back(std::bit_cast<std::uint32_t>(core::DATASET_POINTS.FIT_DATA(i)));
        for (int m = 1; m <= core::kModes; ++m)
            for (int p = 1; p <= 4; ++p)
                bits.push_back(std::bit_cast<std::uint32_t>(core::FIT_RESULTS.FIT_PARAMS(p, m, 1)));
        return bits;
    };
    const std::vector<std::uint32_t> dense = fitAt(2.65f);
    EXPECT_EQ(core::DATASET_INFO.DENSITY_KGM3(1), 2650.0f);
    ASSERT_EQ(core::DATASET_INFO.N_CONV(1), test_support::kSieveRows);
    for (int i = 0; i < test_support::kSieveRows; ++i)
        EXPECT_EQ(std::bit_cast<float>(dense[static_cast<std::size_t>(i)]), std::stof(test_support::kSieveMasses[i]));
    EXPECT_EQ(fitAt(1.0f), dense);
}

}  // namespace
