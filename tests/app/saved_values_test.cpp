// Saved values through the running program: "Save all data sets...", then
// "New data set..." and a read of the file give the user's fitting range,
// target criterion and text box back.
#include <gtest/gtest.h>

#include <string>

#include "core/convert_data.h"
#include "core/state.h"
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

}  // namespace
