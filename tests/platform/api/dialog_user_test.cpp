// What a scripted user can and cannot do: the runner without a display must
// allow only what a user at the widgets could (no action on a disabled
// control, no choice outside the list, no scroll past the last page), or a
// dialog test could pass with a path no user can take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/api/dialog.h"
#include "textio/logical.h"

namespace platform {
namespace {

class DialogUser : public ::testing::Test {
protected:
    void SetUp() override {
        setDialogResourceFolder(QUIBLEN_SOURCE_DIR "/tests/platform/api/dialogs");
        fired.clear();
        script = std::make_shared<DialogScript>();
        installScriptedDialogs(script);
        ASSERT_TRUE(DLGINIT(9001, dlg));
        DLGSETINT(dlg, 16, 3, DLG_NUMITEMS);
        for (int i = 1; i <= 3; ++i) DLGSETCHAR(dlg, 16, "item " + std::to_string(i), i);
        DLGSETINT(dlg, 16, 2, DLG_STATE);
        DLGSETINT(dlg, 19, 1001, DLG_RANGEMAX);
        DLGSETINT(dlg, 19, 15, DLG_BIGSTEP);
        DLGSETINT(dlg, 19, 1, DLG_POSITION);
        for (int id : {11, 12, 14, 16, 19})
            DLGSETSUB(dlg, id, [this](DialogRecord&, int id, int) { fired.push_back(id); });
    }
    void TearDown() override {
        DLGUNINIT(dlg);
        setDialogRunner(nullptr);
    }
    int run(std::vector<DialogAction> actions) {
        script->runs.push_back({9001, std::move(actions)});
        return DLGMODAL(dlg);
    }
    std::shared_ptr<DialogScript> script;
    DialogRecord dlg;
    std::vector<int> fired;
};

TEST_F(DialogUser, DisabledControlsTakeNoUserAction) {
    for (int id : {3, 11, 12, 14, 16, 19}) DLGSETLOG(dlg, id, textio::kFalse, DLG_ENABLE);
    bool applied = false;
    DLGSETSUB(dlg, 3, [&](DialogRecord&, int, int) { applied = true; });
    EXPECT_EQ(run({DialogAction::type(11, "typed"), DialogAction::check(12), DialogAction::check(14),
                   DialogAction::select(16, 3), DialogAction::scroll(19, 40), DialogAction::press(3),
                   DialogAction::press(1)}),
              DLG_IDOK);
    std::string s;
    DLGGETCHAR(dlg, 11, s);
    EXPECT_EQ(s, "start");
    textio::logical v = 0;
    DLGGETLOG(dlg, 12, v);
    EXPECT_FALSE(textio::isTrue(v));
    DLGGETLOG(dlg, 14, v);
    EXPECT_FALSE(textio::isTrue(v));
    int n = 0;
    DLGGETINT(dlg, 16, n, DLG_STATE);
    EXPECT_EQ(n, 2);
    DLGGETINT(dlg, 19, n, DLG_POSITION);
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(fired.empty());
    EXPECT_FALSE(applied);
}

TEST_F(DialogUser, ChoicesStayInsideWhatTheControlsOffer) {
    struct Case {
        DialogAction action;
        int control, selector, expected;
        std::vector<int> fired;
    };
    const std::vector<Case> cases = {
        {DialogAction::select(16, 4), 16, DLG_STATE, 2, {}},  // past the last item
        {DialogAction::select(16, 0), 16, DLG_STATE, 2, {}},  // no item
        {DialogAction::select(16, 3), 16, DLG_STATE, 3, {16}},
        {DialogAction::scroll(19, 1001), 19, DLG_POSITION, 987, {19}},  // the last page starts at 987
        {DialogAction::scroll(19, -5), 19, DLG_POSITION, 1, {}},        // already at the top
        {DialogAction::scroll(19, 500), 19, DLG_POSITION, 500, {19}},
    };
    for (const Case& c : cases) {
        SetUp();
        EXPECT_EQ(run({c.action, DialogAction::press(1)}), DLG_IDOK);
        int v = 0;
        DLGGETINT(dlg, c.control, v, c.selector);
        EXPECT_EQ(v, c.expected) << "control " << c.control << " value " << c.action.value;
        EXPECT_EQ(fired, c.fired) << "control " << c.control << " value " << c.action.value;
        TearDown();
    }
}

}  // namespace
}  // namespace platform
