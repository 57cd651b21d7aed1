// The scripted user on real widgets reaches only what a user could: a
// disabled control, or a control on a disabled page, takes no action, and a
// scroll bar stops at its last page as the record's own runner does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QRadioButton>

#include "platform/api/dialog.h"
#include "platform/qt/qt_dialogs.h"
#include "qt_app.h"
#include "textio/logical.h"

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

// On the display page the weighting buttons alternate with their unit
// combo boxes; they are still one group, on the widgets as in the record.
TEST(QtDialogUser, WeightingButtonsBetweenComboBoxesAreOneGroup) {
    testing::app();
    auto runner = installQtDialogs();
    runner->script = std::make_shared<DialogScript>();
    setDialogResourceFolder(QUIBLEN_SOURCE_DIR "/resources/dialogs");
    DialogRecord main, page;
    ASSERT_TRUE(DLGINIT(145, main));
    ASSERT_TRUE(DLGINIT(146, page));
    DLGSETSUB(main, 145, [&](DialogRecord& d, int, int type) {
        if (type == DLG_INIT) DLGMODELESS(page, DLG_SHOWNOACTIVATE, GetDlgItem(d.hwnd(), 1312));
    });
    DLGSETLOG(page, 1323, textio::kTrue, DLG_STATE);  // "Number"
    auto checked = [](int id) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<QDialog*>(top); dlg && dlg->isVisible())
                if (auto* b = dlg->findChild<QRadioButton*>(QString::number(id))) return b->isChecked();
        ADD_FAILURE() << "no radio button " << id;
        return false;
    };
    runner->script->runs = {{145,
                             {DialogAction::look([&](DialogRecord&) { EXPECT_TRUE(checked(1323)); }),
                              DialogAction::check(1320),  // "Volume"
                              DialogAction::look([&](DialogRecord&) {
                                  EXPECT_FALSE(checked(1323));
                                  EXPECT_TRUE(checked(1320));
                              }),
                              DialogAction::press(1)}}};
    EXPECT_EQ(DLGMODAL(main), DLG_IDOK);
    for (int id : {1323, 1322, 1321, 1320, 1319}) {
        textio::logical v = 0;
        DLGGETLOG(page, id, v);
        EXPECT_EQ(textio::isTrue(v), id == 1320) << id;
    }
    DLGUNINIT(main);
    DLGUNINIT(page);
    setDialogRunner(nullptr);
}

}  // namespace
}  // namespace platform::qt
