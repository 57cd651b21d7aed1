// The fit range of a set converted again and again: after size corrections
// that leave its edges out of order, through a save and a read back, and
// after a table of the same length is read again into it and the display
// size unit changes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/refresh.h"
#include "core/state.h"
#include "support/file_bytes.h"
#include "support/program_driver.h"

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

// Boundaries at 0.05 and 5 µm; the same table read again: the intervals of
// the range stay, the boundaries become their edges, and a change of the
// display size unit to mm carries them along, so the range stays.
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
    auto& P = core::DATASET_POINTS;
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
    EXPECT_EQ(I.FIT_START(1), P.CONV_SIZE(first));
    EXPECT_EQ(I.FIT_END(1), P.CONV_SIZE(last + 1));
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
