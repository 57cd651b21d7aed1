// Saved values through the running program: "Save all data sets...", then
// "New data set..." and a read of the file give the user's fitting range,
// target criterion and text box back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/convert_data.h"
#include "core/state.h"
#include "dialogs/fit_parameters_page.h"
#include "platform/api/dialog.h"
#include "support/program_driver.h"

namespace {

using test_support::ProgramDriver;

TEST(SavedValues, ComeBackThroughSaveAndRead) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    auto& I = core::DATASET_INFO;
    const auto& P = core::DATASET_POINTS;
    // Sizes shown in mm, the user's fitting boundaries on two of the set's
    // converted boundaries (clicks beside the bars put them there), a
    // target criterion and a text box of one character.
    core::UNITS.SIZE_UNITS_DISP(1) = 3;
    core::CONVERTDATA(1);
    const core::Int first = I.FIRST(1);
    I.FIT_START(1) = P.CONV_SIZE(first + 1);
    I.FIT_END(1) = P.CONV_SIZE(first + 3);
    core::CONDITIONING.TARGET_CRITERION(1) = 0.00015f;
    core::DATASET_TEXT.TEXT_BOX = "X";
    program.answerFileDialog(program.folder() / "saved.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
    ASSERT_EQ(I.FIT_FIRST(1), first + 1);
    ASSERT_EQ(I.FIT_LAST(1), first + 2);
    ASSERT_LT(P.CONV_SIZE(first + 1), 0.01f);  // more digits than four decimals hold

    // Later: a new data set, the file read again.
    ASSERT_TRUE(program.chooseMenu("&File", "&New data set..."));
    core::CONDITIONING.TARGET_CRITERION(1) = 0.02f;
    I.FIT_FIRST(1) = first;
    I.FIT_LAST(1) = first + 5;
    program.answerFileDialog(program.folder() / "saved.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    EXPECT_TRUE(program.messages().empty());
    EXPECT_EQ(I.FIT_FIRST(1), first + 1);
    EXPECT_EQ(I.FIT_LAST(1), first + 2);
    EXPECT_EQ(core::CONDITIONING.TARGET_CRITERION(1), 0.00015f);
    EXPECT_EQ(core::DATASET_TEXT.TEXT_BOX.trimmed(), "X");
}

// Frozen values typed with more digits than the files' four: the data file
// and the settings file give each back to the bit (a value too wide for the
// data file's field is written whole), and the fit of the file read is the
// one saved.
TEST(SavedValues, FrozenValuesComeBackExactly) {
    using platform::DialogAction;
    namespace fit_page = dialogs::fit_page;
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    program.dialogs().runs.push_back(
        {144,
         {DialogAction::check(fit_page::kFreeze[0][1]), DialogAction::type(fit_page::kValue[0][1], "0.61234567"),
          DialogAction::check(fit_page::kFreeze[1][2]), DialogAction::type(fit_page::kValue[1][2], "1.23456789"),
          DialogAction::check(fit_page::kFreeze[0][0]), DialogAction::type(fit_page::kValue[0][0], "1234.5678E-8"),
          DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Fitting parameters..."));
    auto& fs = core::FIT_SETTINGS;
    const float mean = 0.61234567f, spread = 1.23456789f, total = 1234.5678e-8f;
    ASSERT_EQ(fs.PARAM(2, 1, 1), mean);
    ASSERT_EQ(fs.PARAM(3, 2, 1), spread);
    ASSERT_EQ(fs.PARAM(1, 1, 1), total);
    const core::FIT_RESULTS_t fitted = core::FIT_RESULTS;
    program.answerFileDialog(program.folder() / "saved.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
    std::filesystem::copy_file(program.folder() / "Quiblen.PRM", program.folder() / "kept.PRM");

    ASSERT_TRUE(program.chooseMenu("&File", "&New data set..."));
    for (int p = 1; p <= 3; ++p)
        for (int m = 1; m <= 2; ++m) fs.PARAM(p, m, 1) = 0.5f;
    program.answerFileDialog(program.folder() / "saved.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    EXPECT_TRUE(program.messages().empty());
    EXPECT_EQ(fs.PARAM(2, 1, 1), mean);
    EXPECT_EQ(fs.PARAM(3, 2, 1), spread);
    EXPECT_EQ(fs.PARAM(1, 1, 1), total);
    for (int m = 1; m <= 2; ++m)
        for (int p = 1; p <= 3; ++p)
            EXPECT_EQ(core::FIT_RESULTS.FIT_PARAMS(p, m, 1), fitted.FIT_PARAMS(p, m, 1)) << p << ", " << m;

    for (int p = 1; p <= 3; ++p)
        for (int m = 1; m <= 2; ++m) fs.PARAM(p, m, 1) = 0.5f;
    program.answerFileDialog(program.folder() / "kept.PRM");
    ASSERT_TRUE(program.chooseMenu("&File", "&Read Quiblen parameters..."));
    EXPECT_EQ(fs.PARAM(2, 1, 1), mean);
    EXPECT_EQ(fs.PARAM(3, 2, 1), spread);
    EXPECT_EQ(fs.PARAM(1, 1, 1), total);
}

}  // namespace
