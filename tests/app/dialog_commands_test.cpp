// What the commands do once a dialog is accepted, and Edit "&Restore
// default Quiblen parameters...".
#include "app/dialog_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "command_fixture.h"
#include "core/state.h"
#include "support/set_layout.h"

namespace {

using dialogs::DialogResult;
using dialogs::FollowUp;
using textio::isTrue;
using textio::kFalse;

class DialogCommands : public app::testing::CommandFixture {};

// The follow-ups run in the order the dialog gives them: a refresh that
// comes first sees no settings file yet, one that comes after the save
// sees it; a cancelled dialog asks for nothing.
TEST_F(DialogCommands, FollowUpsRunInTheirOrderAndOnlyAfterOk) {
    test_support::placeComponentSet(1, 10);
    std::vector<bool> fileAtPass;
    app::replacePlotPass([&](const app::PassRequest&) { fileAtPass.push_back(std::filesystem::exists(settingsFile)); });
    struct Case {
        DialogResult result;
        bool accepted;
        std::vector<bool> fileAtPass;
        bool fileAfter;
    } const cases[] = {
        {DialogResult::accepted({FollowUp::Refresh, FollowUp::SaveSettings}), true, {false}, true},
        {DialogResult::accepted({FollowUp::SaveSettings, FollowUp::Refresh}), true, {true}, true},
        {DialogResult::accepted({FollowUp::SaveSettings}), true, {}, true},
        {DialogResult::accepted(), true, {}, false},
        {DialogResult::cancelled(), false, {}, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(settingsFile);
        fileAtPass.clear();
        EXPECT_EQ(app::carryOut(c.result), c.accepted);
        EXPECT_EQ(fileAtPass, c.fileAtPass);
        EXPECT_EQ(std::filesystem::exists(settingsFile), c.fileAfter);
    }
}

TEST_F(DialogCommands, DefaultsWithoutDataChangeTheSettingsOnly) {
    ASSERT_EQ(core::DATASET_INFO.PRESENT(1), 0);
    core::PLOT_SETTINGS.COLOR_PLOTS = kFalse;
    core::CONDITIONING.TARGET_CRITERION(2) = 0.5f;
    core::APP_STATE.DEFAULT_EXTENSION = "TXT";
    EXPECT_TRUE(isTrue(app::QUIBLEN_DEFAULT_PARAMETERS()));
    EXPECT_TRUE(isTrue(core::PLOT_SETTINGS.COLOR_PLOTS));
    EXPECT_EQ(core::CONDITIONING.TARGET_CRITERION(2), 0.02f);
    EXPECT_TRUE(core::APP_STATE.DEFAULT_EXTENSION == "DAT");
    EXPECT_TRUE(passes.empty());
    EXPECT_FALSE(std::filesystem::exists(settingsFile));

    // With data the plot follows at once.
    test_support::placeComponentSet(1, 10);
    app::QUIBLEN_DEFAULT_PARAMETERS();
    EXPECT_EQ(passes.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(settingsFile));
}

}  // namespace
