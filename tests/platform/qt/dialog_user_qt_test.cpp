// The scripted user on real widgets reaches only what a user could: a
// disabled control, or a control on a disabled page, takes no action, and a
// scroll bar stops at its last page as the record's own runner does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/api/dialog.h"
#include "textio/logical.h"
#include "platform/qt/qt_dialogs.h"
#include "qt_app.h"

namespace platform::qt {
namespace {

TEST(QtDialogUser, DisabledControlsTakeNoScriptedAction) {
    testing::app();
    auto runner = installQtDialogs();
    runner->script = std::make_shared<DialogScript>();
    setDialogResourceFolder(QUIBLEN_SOURCE_DIR "/tests/platform/api/dialogs");
    DialogRecord dlg;
    ASSERT_TRUE(DLGINIT(9001, dlg));
    DLGSETINT(dlg, 16, 3, DLG_NUMITEMS);
    for (int i = 1; i <= 3; ++i) DLGSETCHAR(dlg, 16, "item " + std::to_string(i), i);
    DLGSETINT(dlg, 16, 2, DLG_STATE);
    DLGSETINT(dlg, 19, 1001, DLG_RANGEMAX);
    DLGSETINT(dlg, 19, 15, DLG_BIGSTEP);
    std::vector<int> fired;
    for (int id : {11, 12, 16, 19}) DLGSETSUB(dlg, id, [&](DialogRecord&, int id, int) { fired.push_back(id); });
    for (int id : {11, 12, 16}) DLGSETLOG(dlg, id, textio::kFalse, DLG_ENABLE);
    runner->script->runs = {{9001,
                             {DialogAction::type(11, "typed"), DialogAction::check(12), DialogAction::select(16, 3),
                              DialogAction::scroll(19, 5000), DialogAction::press(1)}}};
    EXPECT_EQ(DLGMODAL(dlg), DLG_IDOK);
    std::string s;
    DLGGETCHAR(dlg, 11, s);
    EXPECT_EQ(s, "start");
    textio::logical v = 0;
    DLGGETLOG(dlg, 12, v);
    EXPECT_FALSE(textio::isTrue(v));
    int n = 0;
    DLGGETINT(dlg, 16, n, DLG_STATE);
    EXPECT_EQ(n, 2);
    DLGGETINT(dlg, 19, n, DLG_POSITION);
    EXPECT_EQ(n, 987);
    EXPECT_EQ(fired, std::vector<int>{19});
    DLGUNINIT(dlg);
    setDialogRunner(nullptr);
}

}  // namespace
}  // namespace platform::qt
