// The fit range of a set converted again and again: after size corrections
// that leave its edges out of order, through a save and a read back, after
// a table of the same length is read again into it and the display size
// unit changes, after a conditioning round trip, a click and a unit
// change, and with boundaries that hold none of its intervals.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/module_state.h"
#include "app/refresh.h"
#include "core/state.h"
#include "dialogs/data_conditioning.h"
#include "dialogs/data_set_page.h"
#include "platform/api/dialog.h"
#include "support/file_bytes.h"
#include "support/program_driver.h"
#include "tests/app/program_steps.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProgramDriver;

// The file without its first line (which names the file).
std::string withoutFirstLine(const fs::path& p) {
    const std::string s = test_support::fileBytes(p);
    return s.substr(s.find('\n') + 1);
}

// Twelve intervals from 0.1 to 20 µm whose last edge a size correction of
// 0.5 brings below the one before it (12.9, then 10): the fit range, which
// no boundary limits, stays the whole set through refreshes, saves and
// reads, and a set read back is saved as it was read.
TEST(FitRange, ConvertedAgainTheSetKeepsItsRange) {
    ProgramDriver program;
    program.start();
    ProgramDriver::loadLognormalSet(1, 12, 1000.0, 2.0, 1.8, 0.1, 20.0);
    auto& I = core::DATASET_INFO;
    auto& P = core::DATASET_POINTS;
    P.SIZE_CORR(I.LAST(1) + 1) = 0.5f;
    for (int pass = 1; pass <= 3; ++pass) {
        app::PLOTREFRESH();
        EXPECT_GT(P.CONV_SIZE(I.LAST(1)), P.CONV_SIZE(I.LAST(1) + 1));  // out of order
        EXPECT_EQ(I.FIT_FIRST(1), I.FIRST(1)) << pass;
        EXPECT_EQ(I.FIT_LAST(1), I.LAST(1)) << pass;
        EXPECT_EQ(I.FIT_START(1), 0.0f) << pass;  // unset
        EXPECT_EQ(I.FIT_END(1), 0.0f) << pass;
    }
    // Saved and read back twice: the range stays, and the saves of the set
    // read back are the same.
    for (const char* name : {"first.qbl", "second.qbl"}) {
        program.answerFileDialog(program.folder() / name);
        ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
        program.answerFileDialog(program.folder() / name);
        ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
        EXPECT_EQ(I.FIT_FIRST(1), I.FIRST(1)) << name;
        EXPECT_EQ(I.FIT_LAST(1), I.LAST(1)) << name;
    }
    program.answerFileDialog(program.folder() / "third.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
    EXPECT_EQ(withoutFirstLine(program.folder() / "third.qbl"), withoutFirstLine(program.folder() / "second.qbl"));
    EXPECT_TRUE(program.messages().empty());
    program.savePlotPng("fit_range_edges_out_of_order");
}

// Boundaries at 0.05 and 5 µm; the same table read again: the boundaries
// and the intervals of the range stay, and a change of the display size
// unit to mm carries the boundaries along, so the range stays.
TEST(FitRange, ATableReadAgainKeepsItsIntervalsThroughAUnitChange) {
    ProgramDriver program;
    program.start();
    const fs::path table = program.folder() / "table.txt";
    {
        std::ofstream out(table);
        const int rows = 45;
        for (int j = 0; j <= rows; ++j) {
            const double size = 0.01 * std::pow(2000.0, double(j) / rows);
            const double x = std::log(size / 0.5);
            out << size << " " << (j < rows ? 1000.0 * std::exp(-x * x / 0.7) + 1.0 : 0.0) << "\n";
        }
    }
    core::DIALOG_STATE.FF_DIALOG_OPTION = core::kTrue;  // read at once, no free-format dialog
    program.answerFileDialog(table);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    auto& I = core::DATASET_INFO;
    I.FIT_START(1) = 0.05f;
    I.FIT_END(1) = 5.0f;
    app::PLOTREFRESH();
    const core::Int first = I.FIT_FIRST(1), last = I.FIT_LAST(1);
    ASSERT_GT(first, I.FIRST(1));
    ASSERT_LT(last, I.LAST(1));

    program.answerFileDialog(table);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    EXPECT_EQ(I.FIT_FIRST(1), first);
    EXPECT_EQ(I.FIT_LAST(1), last);
    EXPECT_EQ(I.FIT_START(1), 0.05f);  // the boundaries stay as the user set them
    EXPECT_EQ(I.FIT_END(1), 5.0f);
    const core::Real start = I.FIT_START(1), end = I.FIT_END(1);

    core::UNITS.SIZE_UNITS_DISP(1) = 3;  // mm
    app::PLOTREFRESH();
    EXPECT_EQ(I.FIT_FIRST(1), first);
    EXPECT_EQ(I.FIT_LAST(1), last);
    EXPECT_FLOAT_EQ(I.FIT_START(1), start / 1000.0f);
    EXPECT_FLOAT_EQ(I.FIT_END(1), end / 1000.0f);
    EXPECT_TRUE(program.messages().empty());
    program.savePlotPng("fit_range_table_read_again_mm");
}

}  // namespace

namespace one_range {

using core::Int;
using platform::DialogAction;
using program_steps::conditionSet;
using program_steps::writeTable;

constexpr std::string_view kTutorial1 = "&Load Tutorial 1 data";
constexpr std::string_view kTutorial2 = "&Load Tutorial 2 data";

// Set k's fit range and fitted modes, every value by its bits: the first
// and last interval of the range (from the set's first), the converted
// intervals, whether the range is empty, the modes fitted and the intervals
// in the fit, the two boundaries, then each mode's result and parameters.
struct FitOutcome {
    std::vector<std::uint32_t> bits;
    friend bool operator==(const FitOutcome&, const FitOutcome&) = default;
    friend void PrintTo(const FitOutcome& o, std::ostream* out) {
        for (std::uint32_t b : o.bits) *out << std::hex << b << ' ';
    }
};

std::uint32_t bitsOf(core::Real x) { return std::bit_cast<std::uint32_t>(x); }

FitOutcome outcomeOf(int k) {
    const auto& I = core::DATASET_INFO;
    const auto& R = core::FIT_RESULTS;
    FitOutcome o;
    for (Int v : {I.FIT_FIRST(k) - I.FIRST(k), I.FIT_LAST(k) - I.FIRST(k), I.N_CONV(k), I.FIT_RANGE_EMPTY(k),
                  R.N_MODES_FITTED(k), R.INTERVALS_IN_FIT(k)})
        o.bits.push_back(static_cast<std::uint32_t>(v));
    o.bits.push_back(bitsOf(I.FIT_START(k)));
    o.bits.push_back(bitsOf(I.FIT_END(k)));
    for (int m = 1; m <= core::kModes; ++m) {
        o.bits.push_back(static_cast<std::uint32_t>(R.MODE_RESULT(m, k)));
        for (int q = 1; q <= core::kParams; ++q) o.bits.push_back(bitsOf(R.FIT_PARAMS(q, m, k)));
    }
    return o;
}

// What a fresh program comes to after `steps`.
FitOutcome freshOutcome(const std::function<void(ProgramDriver&)>& steps, int k = 1) {
    ProgramDriver program;
    program.start();
    steps(program);
    EXPECT_TRUE(program.messages().empty());
    return outcomeOf(k);
}

// Display-data parameters of the current set, size unit `unit` (1 nm, 2 µm).
void showSizesIn(ProgramDriver& program, int unit) {
    program.dialogs().runs.push_back(
        {145, {DialogAction::select(dialogs::data_page::kSizeUnits, unit), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Display-data parameters..."));
}

// A left click just above the points of Tutorial 1, between those of
// intervals 8 and 9: the lower boundary moves to interval 9 (0.8978 µm).
void clickLowerBoundary(ProgramDriver& program) {
    const auto& M = app::detail::moduleState().LAST_DRAWING;
    program.leftClick((M.BAR_MID_X(8) + M.BAR_MID_X(9)) / 2, std::min(M.BAR_TOP(8), M.BAR_TOP(9)) - 200);
}

void readTable(ProgramDriver& program, const fs::path& file) {
    core::DIALOG_STATE.FF_DIALOG_OPTION = core::kTrue;  // read at once, no free-format dialog
    program.answerFileDialog(file);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
}

// Tutorial 2's set 1 merged to 10 intervals a decade and back to 100: the
// range and fit of the tutorial with 100 a decade, every interval.
TEST(OneFitRange, AConditioningRoundTripGivesTheRangeBack) {
    const FitOutcome fresh = freshOutcome([](ProgramDriver& p) {
        ASSERT_TRUE(p.chooseMenu("&Help", kTutorial2));
        conditionSet(p, 1, 100);
    });
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", kTutorial2));
    conditionSet(program, 1, 10);
    conditionSet(program, 1, 100);
    EXPECT_EQ(outcomeOf(1), fresh);
    const auto& I = core::DATASET_INFO;
    EXPECT_EQ(I.FIT_LAST(1) - I.FIT_FIRST(1) + 1, I.N_CONV(1));
    EXPECT_EQ(I.FIT_END(1), 0.0f);  // nobody set it
    EXPECT_TRUE(program.messages().empty());
    program.savePlotPng("one_fit_range_conditioning_round_trip");
}

// Table B read after table A of the same length: B's range and fit are
// those of B read alone (every interval), not cut at A's last interval.
TEST(OneFitRange, ATableReadAfterAnotherIsFittedAsReadAlone) {
    auto writeBoth = [](const fs::path& folder) {
        writeTable(folder / "a.txt");
        writeTable(folder / "b.txt", {3, 9, 15});
    };
    const FitOutcome alone = freshOutcome([&](ProgramDriver& p) {
        writeBoth(p.folder());
        readTable(p, p.folder() / "b.txt");
    });
    ProgramDriver program;
    program.start();
    writeBoth(program.folder());
    readTable(program, program.folder() / "a.txt");
    const Int intervalsOfA = core::DATASET_INFO.N_CONV(1);
    readTable(program, program.folder() / "b.txt");
    ASSERT_GT(core::DATASET_INFO.N_CONV(1), intervalsOfA);
    EXPECT_EQ(outcomeOf(1), alone);
    EXPECT_EQ(core::DATASET_INFO.FIT_END(1), 0.0f);
    EXPECT_TRUE(program.messages().empty());
}

// Tutorial 1, the lower boundary clicked to interval 9, then the sizes
// shown in nm and in µm again: the same intervals fitted all along, the
// boundaries converted, and the fit of the click's alone back in µm.
TEST(OneFitRange, AClickedBoundaryIsConvertedWithTheSizeUnit) {
    const FitOutcome clicked = freshOutcome([](ProgramDriver& p) {
        ASSERT_TRUE(p.chooseMenu("&Help", kTutorial1));
        clickLowerBoundary(p);
    });
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", kTutorial1));
    clickLowerBoundary(program);
    const auto& I = core::DATASET_INFO;
    ASSERT_EQ(I.FIT_FIRST(1) - I.FIRST(1), 8);
    const core::Real start = I.FIT_START(1), end = I.FIT_END(1);
    const Int first = I.FIT_FIRST(1), last = I.FIT_LAST(1), inFit = core::FIT_RESULTS.INTERVALS_IN_FIT(1);

    showSizesIn(program, 1);
    EXPECT_EQ(I.FIT_FIRST(1), first);
    EXPECT_EQ(I.FIT_LAST(1), last);
    EXPECT_EQ(core::FIT_RESULTS.INTERVALS_IN_FIT(1), inFit);
    EXPECT_FLOAT_EQ(I.FIT_START(1), start * 1000.0f);
    EXPECT_FLOAT_EQ(I.FIT_END(1), end * 1000.0f);
    program.savePlotPng("one_fit_range_clicked_boundary_nm");

    showSizesIn(program, 2);
    FitOutcome back = outcomeOf(1);
    FitOutcome expected = clicked;
    // The boundaries, converted there and back, may differ in their last
    // bit; the range and the fit do not.
    EXPECT_FLOAT_EQ(I.FIT_START(1), start);
    EXPECT_FLOAT_EQ(I.FIT_END(1), end);
    for (FitOutcome* o : {&back, &expected}) o->bits.erase(o->bits.begin() + 6, o->bits.begin() + 8);
    EXPECT_EQ(back, expected);
    EXPECT_TRUE(program.messages().empty());
}

// A profile saved from Tutorial 1 after the click, read over Tutorial 2:
// set 1's boundaries (0.898 to 5.62 µm) lie beyond its sizes. It is not
// fitted, the plot and the fit report say so, and the read's one message
// names the set.
TEST(OneFitRange, BoundariesOutsideTheSizesFitNothingAndAreNamed) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", kTutorial1));
    clickLowerBoundary(program);
    const fs::path profile = program.folder() / "clicked.pfl";
    program.answerFileDialog(profile);
    ASSERT_TRUE(program.chooseMenu("&File", "&Save conditioning/fitting parameters..."));
    ASSERT_TRUE(program.chooseMenu("&Help", kTutorial2));
    ASSERT_TRUE(program.messages().empty());

    program.clearDrawing();
    program.answerFileDialog(profile);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read conditioning/fitting parameters..."));
    ASSERT_EQ(program.messages().size(), 1u);
    const std::string said = program.messages().front().text;
    // (Its include flags are left too: Tutorial 1 has other sizes.)
    EXPECT_NE(said.find(" gives data set 1 fitting boundaries that lie outside its sizes"), std::string::npos) << said;

    EXPECT_TRUE(textio::isTrue(core::DATASET_INFO.FIT_RANGE_EMPTY(1)));
    EXPECT_FALSE(textio::isTrue(core::DATASET_INFO.FIT_RANGE_EMPTY(2)));
    EXPECT_EQ(core::FIT_RESULTS.N_MODES_FITTED(1), 0);
    for (int m = 1; m <= core::kModes; ++m) EXPECT_EQ(core::FIT_RESULTS.MODE_RESULT(m, 1), 0) << m;
    bool drawn = false;
    for (const std::string& l : program.drawingLines()) drawn = drawn || l.find("Nothing to fit") != std::string::npos;
    EXPECT_TRUE(drawn);
    const std::string report = test_support::fileBytes(fs::current_path() / "Fit_Report.htm");
    EXPECT_NE(report.find("Nothing to fit"), std::string::npos);
    EXPECT_EQ(report.find("Data intervals in fit:</td><td colspan=2>1 "), std::string::npos);
    program.savePlotPng("one_fit_range_outside_the_sizes");
}

// The profile's own lines, edited as a user edits the file: `edit` gets
// them and changes them in place.
void editProfile(const fs::path& profile, const std::function<void(std::vector<std::string>&)>& edit) {
    std::vector<std::string> lines;
    {
        std::ifstream in(profile);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
    }
    edit(lines);
    std::ofstream out(profile);
    for (const std::string& l : lines) out << l << '\n';
}

// The first line at or after `from` that begins with `text`.
std::size_t lineStarting(const std::vector<std::string>& lines, std::string_view text, std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].starts_with(text)) return i;
    ADD_FAILURE() << text;
    return lines.size();
}

// Tutorial 1 with a profile whose lower fitting boundary of set 1 (3 µm)
// lies above its upper one (1 µm), both inside the set's sizes: the read
// says that, and names no boundary outside the sizes.
TEST(OneFitRange, ALowerBoundaryAboveTheUpperOneIsSaidSo) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", kTutorial1));
    const fs::path profile = program.folder() / "reversed.pfl";
    program.answerFileDialog(profile);
    ASSERT_TRUE(program.chooseMenu("&File", "&Save conditioning/fitting parameters..."));
    editProfile(profile, [](std::vector<std::string>& lines) {
        const std::size_t lower = lineStarting(lines, "Lower fitting boundary");
        const std::size_t upper = lineStarting(lines, "Upper fitting boundary");
        lines[lower] = lines[lower].substr(0, 50) + "             3.";
        lines[upper] = lines[upper].substr(0, 50) + "             1.";
    });
    program.answerFileDialog(profile);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read conditioning/fitting parameters..."));
    EXPECT_TRUE(textio::isTrue(core::DATASET_INFO.FIT_RANGE_EMPTY(1)));
    EXPECT_EQ(program.messages(),
              (std::vector<test_support::Message>{
                  {"Fitting range reversed",
                   "The fitting profile " + profile.string() +
                       " gives data set 1 a lower fitting boundary that lies above its upper one; it is not fitted "
                       "until its fitting range is set anew. The profile's other settings were taken."}}));
}

// Tutorial 2 with set 2 merged into the composite, its profile saved, and
// a row of the composite's include flags taken out of the file: the read
// names the composite as the program names it, not "data set 5".
TEST(OneFitRange, TheCompositeIsNamedAsSuch) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", kTutorial2));
    program.dialogs().runs.push_back({145,
                                      {DialogAction::selectTab(1312, 2),
                                       DialogAction::select(dialogs::data_page::kOverlay, 2), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Display-data parameters..."));
    ASSERT_EQ(core::DATASET_INFO.PRESENT(5), 1);
    ASSERT_GT(core::DATASET_INFO.N_INTERVALS(5), 1);
    const fs::path profile = program.folder() / "composite.pfl";
    program.answerFileDialog(profile);
    ASSERT_TRUE(program.chooseMenu("&File", "&Save conditioning/fitting parameters..."));
    program.answerFileDialog(profile);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read conditioning/fitting parameters..."));
    ASSERT_TRUE(program.messages().empty());  // read back as saved

    editProfile(profile, [](std::vector<std::string>& lines) {
        const std::size_t block = lineStarting(lines, "FITTING PARAMETERS FOR DISTRIBUTION 5");
        const std::size_t rows = lineStarting(lines, "Data Int.", block);
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(rows) + 1);
    });
    program.answerFileDialog(profile);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read conditioning/fitting parameters..."));
    EXPECT_EQ(program.messages(),
              (std::vector<test_support::Message>{
                  {"Include flags not applied",
                   "The fitting profile " + profile.string() +
                       " holds include flags and data correction factors for another number of points than the "
                       "composite data set holds; they were not applied to it. The profile's other settings were "
                       "taken."}}));
}

}  // namespace one_range
