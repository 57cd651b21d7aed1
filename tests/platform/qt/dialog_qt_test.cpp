// The dialog module on real widgets, driven as a user would drive them.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <string>
#include <vector>

#include "platform/api/dialog.h"
#include "platform/qt/qt_dialogs.h"
#include "qt_app.h"

namespace platform::qt {
namespace {

// SetUp makes sure a Qt application exists and installs the Qt dialog runner with an empty script.
// TearDown closes both records and removes the runner, so no widget or script reaches the next
// test.
class QtDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::app();
        runner = installQtDialogs();
        runner->script = std::make_shared<DialogScript>();
    }
    void TearDown() override {
        DLGUNINIT(dlg);
        DLGUNINIT(page);
        setDialogRunner(nullptr);
    }
    // The helpers read one control value through the DLGGET calls. integer starts from -99, so a
    // failed read shows as -99.
    std::string text(DialogRecord& d, int id, int selector = DLG_DEFAULT) {
        std::string s;
        DLGGETCHAR(d, id, s, selector);
        return s;
    }
    int integer(DialogRecord& d, int id, int selector = DLG_DEFAULT) {
        int v = -99;
        DLGGETINT(d, id, v, selector);
        return v;
    }
    bool flag(DialogRecord& d, int id) {
        textio::logical v = 0;
        DLGGETLOG(d, id, v);
        return textio::isTrue(v);
    }
    std::shared_ptr<QtDialogRunner> runner;
    DialogRecord dlg, page;
};

TEST_F(QtDialogTest, UserActionsReachTheRecordAndRunCallbacks) {
    setDialogResourceFolder(QUIBLEN_SOURCE_DIR "/tests/platform/api/dialogs");
    ASSERT_TRUE(DLGINIT(9001, dlg));
    ASSERT_TRUE(DLGINIT(9002, page));
    std::vector<std::string> calls;
    // A callback under the dialog's own id runs at startup with type 0. It embeds the page in tab
    // control 10 and selects tab 2.
    DLGSETSUB(dlg, 9001, [&](DialogRecord& d, int, int type) {
        calls.push_back("init:" + std::to_string(type));
        DLGMODELESS(page, DLG_SHOWNOACTIVATE, GetDlgItem(d.hwnd(), 10));
        DLGSETINT(d, 10, 2, DLG_STATE);
        DLGSETCHAR(page, 21, "page text");  // set while shown: no callback
    });
    // The plain value of the tab control is its tab count; each label is then set by tab index.
    DLGSETINT(dlg, 10, 3);
    for (int i = 1; i <= 3; ++i) DLGSETCHAR(dlg, 10, "Tab " + std::to_string(i), i);
    DLGSETINT(dlg, 16, 3, DLG_NUMITEMS);
    for (int i = 1; i <= 3; ++i) DLGSETCHAR(dlg, 16, "item " + std::to_string(i), i);
    // A state of 7 is outside the three items, but the record keeps it, as the first look
    // confirms.
    DLGSETINT(dlg, 16, 7, DLG_STATE);  // outside the list: kept
    DLGSETINT(dlg, 19, 1001, DLG_RANGEMAX);
    DLGSETINT(dlg, 19, 15, DLG_BIGSTEP);
    DLGSETINT(dlg, 19, 5, DLG_POSITION);
    auto log = [&](const char* name) {
        return [&calls, name](DialogRecord&, int id, int type) {
            calls.push_back(std::string(name) + ":" + std::to_string(id) + ":" + std::to_string(type));
        };
    };
    for (int id : {10, 11, 12, 14, 16, 19}) DLGSETSUB(dlg, id, log("user"));
    DLGSETSUB(page, 22, log("page"));
    // Actions run in order against the shown widgets. The look runs before any user action and
    // checks what the init callback set up.
    runner->script->runs = {
        {9001,
         {DialogAction::look([&](DialogRecord& d) {
              EXPECT_EQ(integer(d, 16, DLG_STATE), 7);
              EXPECT_EQ(integer(d, 10, DLG_STATE), 2);
              EXPECT_EQ(pageShownIn(d, 10), &page);
          }),
          DialogAction::type(11, "typed"), DialogAction::check(12), DialogAction::check(14),
          DialogAction::select(16, 3), DialogAction::scroll(19, 40), DialogAction::type(21, "on page"),
          DialogAction::check(22), DialogAction::selectTab(10, 3), DialogAction::press(1)}}};
    EXPECT_EQ(DLGMODAL(dlg), 1);
    // Each action fires its control's callback with a change type. Typing in 21 fires nothing
    // because no callback is registered for it, and press(1) closes the dialog without a callback,
    // giving 1.
    std::vector<std::string> expected = {"init:0",    "user:11:2", "user:12:1", "user:14:1",
                                         "user:16:3", "user:19:4", "page:22:1", "user:10:3"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(text(dlg, 11), "typed");
    EXPECT_TRUE(flag(dlg, 12));
    EXPECT_TRUE(flag(dlg, 14));
    EXPECT_FALSE(flag(dlg, 13));
    EXPECT_EQ(integer(dlg, 16, DLG_STATE), 3);
    EXPECT_EQ(integer(dlg, 19, DLG_POSITION), 40);
    EXPECT_EQ(integer(dlg, 10, DLG_STATE), 3);
    EXPECT_EQ(text(page, 21), "on page");
    EXPECT_TRUE(flag(page, 22));
    // The page closes together with the dialog that holds it.
    EXPECT_FALSE(page.isOpen());
}

TEST_F(QtDialogTest, EscAndDisabledControlsAndMissingLayouts) {
    setDialogResourceFolder(QUIBLEN_SOURCE_DIR "/tests/platform/api/dialogs");
    ASSERT_TRUE(DLGINIT(9001, dlg));
    DLGSETLOG(dlg, 3, textio::kFalse, DLG_ENABLE);
    // One run for each DLGMODAL call, taken in order.
    runner->script->runs = {{9001, {DialogAction::press(3), DialogAction::type(11, "x"), DialogAction::cancel()}},
                            {9001, {DialogAction::press(3)}}};
    // The disabled button 3 is ignored; the typing still reaches the record before Esc cancels.
    EXPECT_EQ(DLGMODAL(dlg), DLG_IDCANCEL);  // a disabled button does nothing; Esc cancels
    EXPECT_EQ(text(dlg, 11), "x");
    DLGSETLOG(dlg, 3, textio::kTrue, DLG_ENABLE);
    EXPECT_EQ(DLGMODAL(dlg), 3);  // a button without a callback closes with its id
    DialogRecord none;
    // No layout exists for 4242, so init fails and a modal run gives DLG_FAILED.
    EXPECT_FALSE(DLGINIT(4242, none));
    EXPECT_EQ(DLGMODAL(none), DLG_FAILED);
}

// A dialog of the program, filled with realistic values and pictured.
TEST_F(QtDialogTest, DataConditioningDialogLooksLikeADialog) {
    setDialogResourceFolder(QUIBLEN_SOURCE_DIR "/resources/dialogs");
    ASSERT_TRUE(DLGINIT(157, dlg));
    DLGSETSUB(dlg, 157, [&](DialogRecord& d, int, int type) {
        if (type != DLG_INIT) return;
        DLGMODELESS(page, DLG_SHOWNOACTIVATE, GetDlgItem(d.hwnd(), 1335));
        DLGSETINT(d, 1335, 1, DLG_STATE);
    });
    DLGSETINT(dlg, 1335, 4);
    for (int i = 1; i <= 4; ++i) {
        DLGSETCHAR(dlg, 1335, "Data set " + std::to_string(i), i);
        // An int set with a tab index gives that tab its page id, here 158 for all four tabs.
        DLGSETINT(dlg, 1335, 158, i);
    }
    ASSERT_TRUE(DLGINIT(158, page));
    DLGSETCHAR(page, 1339, "20");
    DLGSETINT(page, 1159, 20, DLG_NUMITEMS);
    DLGSETCHAR(page, 1159, "Specify max ints/decade", 1);
    // Item 1 is a prompt; items 2 to 20 read "2:1" through "20:1".
    for (int n = 2; n <= 20; ++n) DLGSETCHAR(page, 1159, std::to_string(n) + ":1", n);
    DLGSETINT(page, 1159, 1, DLG_STATE);
    DLGSETLOG(page, 1163, textio::kTrue);
    DLGSETCHAR(page, 1336, "1.0000E-30");
    DLGSETCHAR(page, 1337, "300.");
    QImage shot;
    runner->script->runs = {{157,
                             {DialogAction::look([&](DialogRecord& d) { shot = grabDialog(d); }),
                              DialogAction::select(1159, 7), DialogAction::press(1)}}};
    EXPECT_EQ(DLGMODAL(dlg), 1);
    EXPECT_EQ(integer(page, 1159, DLG_STATE), 7);
    ASSERT_FALSE(shot.isNull());
    QDir().mkpath(QUIBLEN_BINARY_DIR "/test_output");
    EXPECT_TRUE(shot.save(QUIBLEN_BINARY_DIR "/test_output/dialog_157_filled.png"));
    // The width check shows the picture holds a real laid-out dialog and not an empty widget.
    EXPECT_GT(shot.width(), 400);
}

}  // namespace
}  // namespace platform::qt

namespace platform::qt {
namespace {

// Every dialog of the program builds from its layout (with its page inside
// the tab control), and a picture of each is kept for inspection.
TEST(QtDialogLayouts, EveryProgramDialogBuilds) {
    testing::app();
    auto runner = installQtDialogs();
    runner->script = std::make_shared<DialogScript>();
    setDialogResourceFolder(QUIBLEN_SOURCE_DIR "/resources/dialogs");
    struct Case {
        int main;
        int tab;
        int page;
    };
    // Each case gives a dialog, its tab control and the page shown in it; 0 for tab and page means
    // the dialog has no page.
    const Case cases[] = {{157, 1335, 158}, {145, 1312, 146}, {154, 1312, 147}, {150, 1312, 171}, {112, 1334, 155},
                          {144, 1184, 172}, {114, 0, 0},      {137, 0, 0},      {115, 0, 0},      {127, 0, 0},
                          {113, 0, 0},      {103, 0, 0},      {104, 0, 0},      {106, 0, 0}};
    QDir().mkpath(QUIBLEN_BINARY_DIR "/test_output");
    for (const Case& c : cases) {
        DialogRecord dlg, page;
        ASSERT_TRUE(DLGINIT(c.main, dlg)) << c.main;
        // Dialogs with a page get two tabs and an init callback that embeds the page in the tab
        // control.
        if (c.page) {
            ASSERT_TRUE(DLGINIT(c.page, page)) << c.page;
            DLGSETINT(dlg, c.tab, 2);
            DLGSETCHAR(dlg, c.tab, "Data set 1", 1);
            DLGSETCHAR(dlg, c.tab, "Data set 2", 2);
            DLGSETSUB(dlg, c.main, [&](DialogRecord& d, int, int type) {
                if (type == DLG_INIT) DLGMODELESS(page, DLG_SHOWNOACTIVATE, GetDlgItem(d.hwnd(), c.tab));
            });
        }
        QImage shot;
        // A fresh script each round, so no run left over from an earlier case is used.
        runner->script = std::make_shared<DialogScript>();
        runner->script->runs = {
            {c.main, {DialogAction::look([&](DialogRecord& d) { shot = grabDialog(d); }), DialogAction::press(1)}}};
        EXPECT_EQ(DLGMODAL(dlg), 1) << c.main;
        ASSERT_FALSE(shot.isNull()) << c.main;
        shot.save(QString(QUIBLEN_BINARY_DIR "/test_output/dialog_%1.png").arg(c.main));
        DLGUNINIT(dlg);
    }
    setDialogRunner(nullptr);
}

}  // namespace
}  // namespace platform::qt
