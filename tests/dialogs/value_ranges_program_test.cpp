// Values that make no sense for their setting, typed into the dialogs of
// the running program: OK is refused with one message naming the field and
// the range the settings file reader also keeps, the dialog stays open at
// the field, and the sets, the settings and the settings file keep their
// bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/data_conditioning.h"
#include "dialogs/data_set_page.h"
#include "dialogs/fit_parameters_page.h"
#include "dialogs/page_setup.h"
#include "support/program_driver.h"
#include "support/same_state.h"

namespace dialogs {
namespace {

using platform::DialogAction;
using test_support::Message;
using test_support::ProgramDriver;

constexpr int kFreeFormatDensity = 1010;

TEST(ValueRangesInTheProgram, ValuesOutsideTheirSettingsRangeAreRefusedAndChangeNothing) {
    const std::string intervals = "Data set 1, Max number of intervals per decade: ";
    const struct Case {
        const char* item;
        int dialog;
        std::vector<DialogAction> before;  // what makes the field count (a limit in use)
        int field;
        const char* text;
        std::string message;
    } cases[] = {
        {"&Data conditioning parameters...",
         157,
         {},
         conditioning_page::kMaxIntervalsPerDecade,
         "0",
         intervals + "\"0\" is refused: it must be from 1 to 99999999."},
        {"&Data conditioning parameters...",
         157,
         {},
         conditioning_page::kMaxIntervalsPerDecade,
         "-5",
         intervals + "\"-5\" is refused: it must be from 1 to 99999999."},
        {"&Data conditioning parameters...",
         157,
         {},
         conditioning_page::kMaxIntervalsPerDecade,
         "100000000",
         intervals + "\"100000000\" is refused: it must be from 1 to 99999999."},
        {"&Data conditioning parameters...",
         157,
         {},
         conditioning_page::kCutoffRatio,
         "-1",
         "Data set 1, Cutoff ratio (Ymax/Y): \"-1\" is refused: it must be 0 or more."},
        {"&Fitting parameters...",
         144,
         {},
         fit_page::kTarget,
         "-0.5",
         "Data set 1, Target fitting parameter: \"-0.5\" is refused: it must be 0 or more."},
        {"&Plot setup...",
         page_setup::kDialog,
         {},
         page_setup::kFontSize[0],
         "-3",
         "Axes numbers size: \"-3\" is refused: it must be from 1 to 99999999."},
        {"&Plot setup...",
         page_setup::kDialog,
         {DialogAction::check(page_setup::kLogYAxis), DialogAction::check(page_setup::kUseLimit[3])},
         page_setup::kAxisLimit[3],
         "-5",
         "YMax: \"-5\" is refused: it must be above 0."},
        {"&Plot setup...",
         page_setup::kDialog,
         {DialogAction::check(page_setup::kUseLimit[0])},
         page_setup::kAxisLimit[0],
         "0",
         "XMin: \"0\" is refused: it must be above 0."},
        {"&Free-format file parameters...",
         113,
         {},
         kFreeFormatDensity,
         "-2",
         "Particle density: \"-2\" is refused: it must be above 0."},
        {"&Input-data parameters...",
         150,
         {},
         data_page::kDensity,
         "-1",
         "Data set 1, Particle density: \"-1\" is refused: it must be above 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " \"" + c.text + "\"");
        ProgramDriver program;
        program.start();
        ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
        program.clearMessages();
        const auto settings = program.folder() / "Quiblen.PRM";
        const test_support::StateSnapshot before(settings);
        std::vector<DialogAction> actions = c.before;
        actions.push_back(DialogAction::type(c.field, c.text));
        actions.push_back(DialogAction::press(1));
        actions.push_back(DialogAction::look([&](platform::DialogRecord& d) {
            EXPECT_EQ(d.focus().control, c.field);
            EXPECT_EQ(program.messages(), (std::vector<Message>{{"Value refused", c.message}}));
            test_support::expectSameState(before, test_support::StateSnapshot(settings));
        }));
        actions.push_back(DialogAction::cancel());
        program.dialogs().runs.push_back({c.dialog, actions});
        ASSERT_TRUE(program.chooseMenu("&Edit", c.item));
        EXPECT_EQ(program.dialogs().opened, std::vector<int>{c.dialog});
        test_support::expectSameState(before, test_support::StateSnapshot(settings));
    }
}

}  // namespace
}  // namespace dialogs
