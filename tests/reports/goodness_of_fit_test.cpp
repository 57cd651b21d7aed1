#include "reports/goodness_of_fit.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "report_fixture.h"
#include "reports/module_state.h"
#include "reports/text_report.h"

namespace reports_test {
namespace {

using core::DATASET_INFO;
using core::DATASET_POINTS;

std::string lineText(int n) {
    return std::string(reports::detail::moduleState().TEXT_SCRATCH.LINE_BUFFERS(n).trimmed());
}

// Text b placed from column c (1-based) after text a, blanks between.
std::string at(std::string a, int c, std::string_view b) {
    a.resize(std::size_t(c - 1), ' ');
    return a + std::string(b);
}

class GoodnessOfFit : public ::testing::Test {
protected:
    void SetUp() override { core::resetInitialState(); }

    // Set 1's fitting range 1..n with the data, the model in `model`.
    void range(const std::vector<Real>& data, const std::vector<Real>& modelValues) {
        DATASET_INFO.CURRENT_SET = 1;
        DATASET_INFO.FIT_FIRST(1) = 1;
        DATASET_INFO.FIT_LAST(1) = Int(data.size());
        for (std::size_t i = 0; i < data.size(); ++i) {
            DATASET_POINTS.CONV_DATA(Int(i) + 1) = data[i];
            model(Int(i) + 1) = modelValues[i];
        }
    }

    core::PointColumn<Real>& model = DATASET_POINTS.REPORT_MODEL;
    TempFolder folder_{"goodness"};
};

// Data 10, 20, 5, 40 against the model 8, 0, 5, 50; Ymin 6 and the last
// interval excluded from the fit. The zero model becomes 1e-30 and still
// gives finite measures; the interval below Ymin is in no sum but counts.
TEST_F(GoodnessOfFit, MeasuresOfAHandCase) {
    range({10, 20, 5, 40}, {8, 0, 5, 50});
    core::CONDITIONING.MIN_FREQ_VALUE(1) = 6.0f;
    DATASET_POINTS.FIT_INCLUDE(4) = core::kFalse;
    const reports::FitMeasures m = reports::TOTCHIS(model, -1);
    EXPECT_EQ(model(2), 1e-30f);
    EXPECT_EQ(model(1), 8.0f);
    EXPECT_FLOAT_EQ(m.modelTotal, 58.0f);
    EXPECT_FLOAT_EQ(m.dataTotal, 70.0f);
    EXPECT_FLOAT_EQ(m.relChi, (0.4f + 20.0f + 2.5f) / 70.0f);
    EXPECT_FLOAT_EQ(m.chi, 4.0f * (4.0f / 18.0f + 20.0f + 100.0f / 90.0f) / 128.0f);
    // |%| 20 and 100 of the included intervals (the third is 0) over all 4
    EXPECT_FLOAT_EQ(m.meanAbsPercent, 30.0f);
    EXPECT_TRUE(m.anyData);
    EXPECT_EQ(reports::detail::moduleState().SIZE_STATS.STATS_FIRST, 1);
    EXPECT_EQ(reports::detail::moduleState().SIZE_STATS.STATS_LAST, 4);
    // Measures only: no lines, no file.
    EXPECT_EQ(lineText(3), "");
    EXPECT_FALSE(std::filesystem::exists("totchs0.edt"));
}

TEST_F(GoodnessOfFit, SummaryLinesAndTheIntervalFile) {
    range({10, 20, 5, 40}, {8, 0, 5, 50});
    core::CONDITIONING.MIN_FREQ_VALUE(1) = 6.0f;
    reports::detail::moduleState().TEXT_SCRATCH.LINE_BUFFERS(7) = "seventh";
    reports::detail::moduleState().TEXT_SCRATCH.LINE_BUFFERS(8) = "eighth";
    reports::TOTCHIS(model, 1);
    EXPECT_EQ(lineText(1), "seventh");
    EXPECT_EQ(lineText(2), "eighth");
    const std::string mark = "\xFF";
    EXPECT_EQ(lineText(3), at(at("Analytical = 58.00", 28, " Abs Chi" + mark + "  = "), 41, "0.3271"));
    EXPECT_EQ(lineText(4), at(at("  Discrete = 70.00", 28, " Rel Chi" + mark + "  = "), 41, "0.6667"));
    // (58 - 70) / 70; the mean of 20, 100, 0 and 25 over 4
    EXPECT_EQ(lineText(5), at(at("    % Diff = -17.14", 26, "Avg Abs Diff = "), 41, "36.25 %"));

    // Header records, then one I cell per interval after them.
    const std::string file = test_support::fileBytes("totchs0.edt");
    ASSERT_EQ(file.size(), 6u * 81u);
    EXPECT_EQ(file.substr(0, 16), std::string("\0\0\0\0\0\0\0\0\1\0\0\0\4\0\0\0", 16));
    EXPECT_EQ(file.substr(81, 9), std::string("Interval\0", 9));
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(file.substr(std::size_t(c + 1) * 81, 14), "I" + std::to_string(c) + std::string(11, ' ') + '\0');
}

TEST_F(GoodnessOfFit, WithoutDataAboveTheCutOffTheMeasuresAreZeroAndSaySo) {
    range({1, 2}, {1, 2});
    core::CONDITIONING.MIN_FREQ_VALUE(1) = 5.0f;
    const reports::FitMeasures m = reports::TOTCHIS(model, 1);
    EXPECT_FALSE(m.anyData);
    EXPECT_EQ(m.relChi, 0.0f);
    EXPECT_EQ(m.chi, 0.0f);
    EXPECT_NE(lineText(3).find("No interval has data above Ymin"), std::string::npos);
    EXPECT_EQ(lineText(5).substr(0, 19), "    % Diff = 0.000 ");
    // An empty range: nothing to count, nothing divided.
    DATASET_INFO.FIT_LAST(1) = 0;
    EXPECT_EQ(reports::TOTCHIS(model, -1).meanAbsPercent, 0.0f);
}

TEST_F(GoodnessOfFit, StatisticsTableOverTheLines) {
    placeSet(1, {1, 2, 4, 8}, {50, 100, 80});
    DATASET_INFO.CURRENT_SET = 1;
    core::CONVERTDATA(1);
    DATASET_INFO.FIT_FIRST(1) = 1;
    DATASET_INFO.FIT_LAST(1) = 3;
    for (Int i = 1; i <= 3; ++i) model(i) = DATASET_POINTS.CONV_DATA(i);
    reports::TOTCHIS(model, 0);
    const auto& S = reports::detail::moduleState().SIZE_STATS;
    EXPECT_EQ(S.DATA_TOTAL, 230.0f);
    const auto& L = reports::detail::moduleState().TEXT_SCRATCH.LINE_BUFFERS;
    EXPECT_EQ(L(2).view().substr(10, 10), textio::padded(reports::RCHARLOD(S.DATA_TOTAL, "(1PG10.4)"), 10));
    EXPECT_EQ(L(4).view().substr(10, 9), textio::padded(reports::RCHARLOD(S.DATA_MEDIAN, "(1PG9.3)"), 9));
    EXPECT_EQ(L(5).view().substr(24, 10), " ---      ");
    EXPECT_EQ(L(5).view().substr(39, 10), " ---      ");
    EXPECT_EQ(L(8).view().substr(15, 9), textio::padded("0.0", 9));
}

// A folder, a pipe or a symbolic link (to a file or to none) under the
// file's name: nothing is written (no wait for a reader of the pipe), the
// link is not followed, and no summary is made.
TEST_F(GoodnessOfFit, NoSummaryWhenTheFileCannotBeWritten) {
    namespace fs = std::filesystem;
    range({10, 20}, {10, 20});
    std::ofstream("victim.txt") << "kept\n";
    const std::vector<std::function<void()>> makers = {
        [] { fs::create_directory("totchs0.edt"); },
        [] { ASSERT_EQ(::mkfifo("totchs0.edt", 0600), 0); },
        [] { fs::create_symlink(fs::absolute("victim.txt"), "totchs0.edt"); },
        [] { fs::create_symlink(fs::absolute("made.txt"), "totchs0.edt"); },
    };
    for (std::size_t i = 0; i < makers.size(); ++i) {
        SCOPED_TRACE(i);
        fs::remove_all("totchs0.edt");
        makers[i]();
        reports::detail::moduleState().TEXT_SCRATCH.LINE_BUFFERS(3) = "as it was";
        reports::TOTCHIS(model, 2);
        EXPECT_EQ(lineText(3), "as it was");
    }
    EXPECT_EQ(test_support::fileBytes("victim.txt"), "kept\n");
    EXPECT_FALSE(fs::exists("made.txt"));
}

}  // namespace
}  // namespace reports_test
