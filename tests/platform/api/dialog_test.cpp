/*
 * Tests the dialog layer through scripted runs. The fixture points the layout folder at the tests'
 * own dialogs, installs a DialogScript and loads dialog 9001 and page 9002 into records. Values
 * set before a window exists are kept in the record and read back through the DLGGET calls.
 * DLGMODAL then plays the script's actions for that dialog and leaves the user's values in the
 * record. TearDown frees both records and clears the runner, so each test starts from the
 * fixture's state.
 */
#include "platform/api/dialog.h"

#include <gtest/gtest.h>

#include "platform/api/library.h"
#include "tests/temp_folder.h"
#include "textio/text.h"

#include <filesystem>
#include <string>
#include <vector>

namespace platform {
namespace {

using textio::logical;

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        setDialogResourceFolder(QUIBLEN_SOURCE_DIR "/tests/platform/api/dialogs");
        // The fixture keeps the shared script, so each test fills script->runs before calling
        // DLGMODAL.
        script = std::make_shared<DialogScript>();
        installScriptedDialogs(script);
        ASSERT_TRUE(DLGINIT(9001, dlg));
        ASSERT_TRUE(DLGINIT(9002, page));
    }
    void TearDown() override {
        DLGUNINIT(dlg);
        DLGUNINIT(page);
        // Cleared after both records are freed, so no scripted runner stays installed once the
        // test ends.
        setDialogRunner(nullptr);
    }
    // The frame's usual opening: tabs, the page shown in the tab control
    // from the dialog's own callback.
    void setUpTabs() {
        // The callback registered under the dialog's own id runs with DLG_INIT when the dialog
        // opens. It shows the page modelessly inside control 10 and selects tab 1.
        DLGSETSUB(dlg, 9001, [this](DialogRecord& d, int, int type) {
            if (type != DLG_INIT) return;
            DLGMODELESS(page, DLG_SHOWNOACTIVATE, GetDlgItem(d.hwnd(), 10));
            DLGSETINT(d, 10, 1, DLG_STATE);
        });
        // On the tab control the default selector sets the number of tabs; each tab i then gets
        // its caption and, as an integer, the page dialog 9002 it shows.
        DLGSETINT(dlg, 10, 3);
        for (int i = 1; i <= 3; ++i) {
            DLGSETCHAR(dlg, 10, "Data set " + std::to_string(i), i);
            DLGSETINT(dlg, 10, 9002, i);
        }
    }
    std::string text(DialogRecord& d, int id, int selector = DLG_DEFAULT) {
        std::string s;
        EXPECT_TRUE(DLGGETCHAR(d, id, s, selector));
        return s;
    }
    int integer(DialogRecord& d, int id, int selector = DLG_DEFAULT) {
        // Starts from a value the read must overwrite; EXPECT_TRUE records a failed read without
        // stopping the test.
        int v = -99;
        EXPECT_TRUE(DLGGETINT(d, id, v, selector));
        return v;
    }
    bool flag(DialogRecord& d, int id, int selector = DLG_DEFAULT) {
        logical v = 7;
        EXPECT_TRUE(DLGGETLOG(d, id, v, selector));
        return textio::isTrue(v);
    }
    std::shared_ptr<DialogScript> script;
    DialogRecord dlg, page;
};

TEST_F(DialogTest, ValuesSetBeforeTheWindowExistsAreKeptAndRead) {
    EXPECT_EQ(text(dlg, 11), "start");  // the layout's text
    DLGSETCHAR(dlg, 11, "12.5");
    DLGSETLOG(dlg, 12, textio::kTrue);
    DLGSETLOG(dlg, 14, 1, DLG_STATE);  // lowest bit set: true
    DLGSETLOG(dlg, 15, 2);             // lowest bit clear: false
    // The item count comes first; selection 2 then makes the default text "xx", as read back
    // below.
    DLGSETINT(dlg, 16, 3, DLG_NUMITEMS);
    for (int i = 1; i <= 3; ++i) DLGSETCHAR(dlg, 16, std::string(i, 'x'), i);
    DLGSETINT(dlg, 16, 2, DLG_STATE);
    // Only the maximum, big step and position are set; the minimum and small step read back as 1.
    DLGSETINT(dlg, 19, 1001, DLG_RANGEMAX);
    DLGSETINT(dlg, 19, 15, DLG_BIGSTEP);
    DLGSETINT(dlg, 19, 987, DLG_POSITION);
    DLGSETLOG(dlg, 20, textio::kFalse, DLG_ENABLE);

    EXPECT_EQ(text(dlg, 11), "12.5");
    EXPECT_TRUE(flag(dlg, 12));
    EXPECT_TRUE(flag(dlg, 14));
    EXPECT_FALSE(flag(dlg, 13));
    EXPECT_FALSE(flag(dlg, 15));
    EXPECT_EQ(integer(dlg, 16, DLG_NUMITEMS), 3);
    EXPECT_EQ(integer(dlg, 16, DLG_STATE), 2);
    EXPECT_EQ(text(dlg, 16), "xx");
    EXPECT_EQ(text(dlg, 16, 3), "xxx");
    EXPECT_EQ(integer(dlg, 19, DLG_POSITION), 987);
    EXPECT_EQ(integer(dlg, 19, DLG_RANGEMAX), 1001);
    EXPECT_EQ(integer(dlg, 19, DLG_BIGSTEP), 15);
    EXPECT_EQ(integer(dlg, 19, DLG_RANGEMIN), 1);
    EXPECT_EQ(integer(dlg, 19, DLG_SMALLSTEP), 1);
    EXPECT_FALSE(flag(dlg, 20, DLG_ENABLE));

    // Fixed-length fields are blank-padded or cut.
    textio::FixedString<25> number;
    ASSERT_TRUE(DLGGETCHAR(dlg, 11, number));
    // A FixedString<25> receives the text blank-padded to 25 characters.
    EXPECT_EQ(number.view(), "12.5                     ");
    char field[8];
    DLGSETCHAR(dlg, 11, "123456789012");
    // A span of 8 receives the first 8 characters with no terminator, which is why exactly 8 bytes
    // are compared.
    ASSERT_TRUE(DLGGETCHAR(dlg, 11, std::span<char>(field)));
    EXPECT_EQ(std::string(field, 8), "12345678");

    // Radio groups: checking one clears the others of its group only.
    DLGSETLOG(dlg, 15, textio::kTrue);
    // Controls 13 and 14 are one group and 15 is in another: checking 13 clears 14, set at the top
    // of the test, while 15, checked just before, stays.
    DLGSETLOG(dlg, 13, textio::kTrue);
    EXPECT_TRUE(flag(dlg, 13));
    EXPECT_FALSE(flag(dlg, 14));
    EXPECT_TRUE(flag(dlg, 15));

    // Unknown controls and selectors that do not apply fail.
    int v;
    EXPECT_FALSE(DLGGETINT(dlg, 999, v));
    // Controls 12 and 11 are given selectors that do not apply to them: a range maximum on control
    // 12, which takes logicals, and an item index on edit 11.
    EXPECT_FALSE(DLGSETINT(dlg, 12, 5, DLG_RANGEMAX));
    EXPECT_FALSE(DLGSETCHAR(dlg, 11, "x", 2));
}

TEST_F(DialogTest, OutOfListSelectionIsKeptUntilTheUserChooses) {
    DLGSETINT(dlg, 16, 2, DLG_NUMITEMS);
    DLGSETCHAR(dlg, 16, "a", 1);
    DLGSETCHAR(dlg, 16, "b", 2);
    // A selection past the two items is kept as 25 and reads as empty text. It is still 25 while
    // the dialog runs, until the script selects item 2.
    DLGSETINT(dlg, 16, 25, DLG_STATE);
    EXPECT_EQ(integer(dlg, 16, DLG_STATE), 25);
    EXPECT_EQ(text(dlg, 16), "");
    script->runs = {{9001,
                     {DialogAction::look([&](DialogRecord& d) { EXPECT_EQ(integer(d, 16, DLG_STATE), 25); }),
                      DialogAction::select(16, 2), DialogAction::press(1)}}};
    EXPECT_EQ(DLGMODAL(dlg), 1);
    EXPECT_EQ(integer(dlg, 16, DLG_STATE), 2);
}

TEST_F(DialogTest, CallbacksRunForUserActionsOnly) {
    std::vector<std::string> calls;
    auto record = [&](const char* name) {
        return [&calls, name](DialogRecord&, int id, int type) {
            calls.push_back(std::string(name) + ":" + std::to_string(id) + ":" + std::to_string(type));
        };
    };
    for (int id : {11, 12, 13, 16, 19}) DLGSETSUB(dlg, id, record("cb"));
    // Control 3's callback runs on the press and sets 11 from inside a callback, which fires no
    // further callback; that value is what 11 keeps after the dialog closes.
    DLGSETSUB(dlg, 3, [&](DialogRecord& d, int id, int type) {
        calls.push_back("apply:" + std::to_string(id) + ":" + std::to_string(type));
        DLGSETCHAR(d, 11, "from apply");  // a program set inside a callback: no callback
    });
    DLGSETCHAR(dlg, 11, "program");
    DLGSETLOG(dlg, 12, textio::kTrue);
    DLGSETINT(dlg, 16, 2, DLG_NUMITEMS);  // a user chooses among the items there are
    DLGSETINT(dlg, 16, 1, DLG_STATE);
    // The program's own sets before DLGMODAL fired no callback.
    EXPECT_TRUE(calls.empty());
    script->runs = {
        {9001,
         {DialogAction::type(11, "typed"), DialogAction::uncheck(12), DialogAction::check(13),
          DialogAction::select(16, 1), DialogAction::scroll(19, 40), DialogAction::press(3), DialogAction::press(1)}}};
    EXPECT_EQ(DLGMODAL(dlg), 1);
    // Each entry is name:id:type; the type follows the action: 2 for the typed edit, 1 for the
    // check boxes and the button, 3 for the list selection, 4 for the scroll.
    std::vector<std::string> expected = {"cb:11:2", "cb:12:1", "cb:13:1", "cb:16:3", "cb:19:4", "apply:3:1"};
    EXPECT_EQ(calls, expected);
    // The user's values stay in the record after the dialog has closed.
    EXPECT_EQ(text(dlg, 11), "from apply");
    EXPECT_FALSE(flag(dlg, 12));
    EXPECT_EQ(integer(dlg, 19, DLG_POSITION), 40);
}

TEST_F(DialogTest, TabsShareOnePageThatKeepsItsValuesAfterTheDialog) {
    setUpTabs();
    std::vector<int> tabs;
    // Runs only for the user's tab choices: tab 1, selected by the program in the init callback,
    // adds nothing, so only 2 and 3 are recorded.
    DLGSETSUB(dlg, 10, [&](DialogRecord& d, int id, int) {
        int k = 0;
        DLGGETINT(d, id, k, DLG_STATE);
        tabs.push_back(k);
        SetFocus(GetDlgItem(d.hwnd(), 10));
    });
    // Set on the page's record before the dialog opens; the typed "edited" then replaces it and
    // survives the close.
    DLGSETCHAR(page, 21, "set 1");
    script->runs = {{9001,
                     {DialogAction::look([&](DialogRecord& d) {
                          // pageShownIn gives the page record that control 10 displays.
                          EXPECT_EQ(pageShownIn(d, 10), &page);
                          EXPECT_TRUE(page.isOpen());
                          EXPECT_EQ(integer(d, 10, DLG_STATE), 1);
                          EXPECT_EQ(integer(d, 10, 2), 9002);
                          EXPECT_EQ(text(d, 10, 3), "Data set 3");
                      }),
                      DialogAction::type(21, "edited"), DialogAction::selectTab(10, 2), DialogAction::check(22),
                      DialogAction::selectTab(10, 3), DialogAction::press(1)}}};
    EXPECT_EQ(DLGMODAL(dlg), 1);
    EXPECT_EQ(tabs, (std::vector<int>{2, 3}));
    // After DLGMODAL the page is closed and the dialog has no window. Yet the page record holds
    // the typed text and the checked box across both tab switches, as one page record serves all
    // three tabs.
    EXPECT_FALSE(page.isOpen());
    EXPECT_EQ(text(page, 21), "edited");
    EXPECT_TRUE(flag(page, 22));
    EXPECT_FALSE(dlg.hwnd());
}

TEST_F(DialogTest, EscCancelsAndMissingOrBrokenLayoutsFail) {
    // Two runs are queued for 9001: the first cancels with Esc, and the second has no actions.
    script->runs = {{9001, {DialogAction::type(11, "x"), DialogAction::cancel()}}, {9001, {}}};
    EXPECT_EQ(DLGMODAL(dlg), DLG_IDCANCEL);
    EXPECT_EQ(DLGMODAL(dlg), DLG_IDCANCEL);  // a script that runs out cancels
    DialogRecord none;
    // Neither 4242 nor 9003 loads, so the record stays unusable.
    EXPECT_FALSE(DLGINIT(4242, none));
    EXPECT_FALSE(DLGINIT(9003, none));
    // DLGMODAL on a record that never loaded returns DLG_FAILED. It is neither true as a logical
    // nor the cancel code, so a caller testing for either sees neither.
    int r = DLGMODAL(none);
    EXPECT_EQ(r, DLG_FAILED);
    EXPECT_FALSE(textio::isTrue(r));  // never read as OK
    EXPECT_NE(r, DLG_IDCANCEL);
    // DLGINIT drops the previous registration of the dialog's callback.
    int inits = 0;
    DLGSETSUB(dlg, 9001, [&](DialogRecord&, int, int) { ++inits; });
    // Reloading 9001 drops the callback just registered, so pressing 2 closes the dialog with
    // inits still 0; DLGMODAL returns the pressed id.
    DLGINIT(9001, dlg);
    script->runs = {{9001, {DialogAction::press(2)}}};
    EXPECT_EQ(DLGMODAL(dlg), 2);
    EXPECT_EQ(inits, 0);
}

TEST(DialogLayouts, ParseAndReportErrorsWithTheirLine) {
    DialogLayout l;
    std::string error;
    // A '#' line is skipped and doubled quotes stand for one quote in a caption. Flags such as
    // group and disabled follow a control's text.
    ASSERT_TRUE(
        parseDialogLayout("# c\ndialog 5 100 50 9 \"Arial\" \"Say \"\"hi\"\"\"\n"
                          "radio 7 1 2 3 4 \"A\" group disabled\n",
                          l, &error))
        << error;
    EXPECT_EQ(l.caption, "Say \"hi\"");
    ASSERT_EQ(l.controls.size(), 1u);
    EXPECT_TRUE(l.controls[0].groupStart && l.controls[0].disabled);
    // An edit line with one number fewer fails, and the error names the line it is on.
    EXPECT_FALSE(parseDialogLayout("dialog 5 100 50 9 \"Arial\" \"x\"\nedit 7 1 2 3 \"A\"\n", l, &error));
    EXPECT_EQ(error.substr(0, 7), "line 2:");
    // The rejected cases: an unclosed quote, a control before any dialog line (912), and two
    // controls with id 7 (913).
    EXPECT_FALSE(parseDialogLayout("dialog 5 100 50 9 \"Arial\" \"x\nedit", l, &error));
    EXPECT_FALSE(parseDialogLayout("edit 7 1 2 3 4 \"A\"\n", l, &error));
    EXPECT_FALSE(
        parseDialogLayout("dialog 5 1 1 9 \"A\" \"x\"\nedit 7 1 2 3 4 \"\"\nedit 7 1 2 3 4 \"\"\n", l, &error));

    // The program's own layouts all parse.
    setDialogResourceFolder(QUIBLEN_SOURCE_DIR "/resources/dialogs");
    for (int id : {157, 158}) EXPECT_NE(findDialogLayout(id), nullptr) << id;
}

// Two programs started one after the other from different folders each
// find their layouts beside themselves: the one whose folder lacks a layout
// is told so, whatever the other read before.
TEST(DialogLayouts, EachProgramFolderHasItsOwn) {
    namespace fs = std::filesystem;
    // Only the first folder gets 9001.dlg. Each folder is made the program folder in turn, in both
    // orders, and the lookup must follow the current folder and not an earlier find.
    const fs::path withLayout = test_support::makeTempFolder("quiblen_layouts_");
    const fs::path without = test_support::makeTempFolder("quiblen_layouts_");
    fs::create_directories(withLayout / "dialogs");
    fs::create_directories(without / "dialogs");
    fs::copy_file(QUIBLEN_SOURCE_DIR "/tests/platform/api/dialogs/9001.dlg", withLayout / "dialogs" / "9001.dlg");
    // An empty resource folder makes lookups follow overrideProgramFolder below.
    setDialogResourceFolder("");  // beside the program
    for (const fs::path& first : {withLayout, without}) {
        const fs::path& second = first == withLayout ? without : withLayout;
        overrideProgramFolder(first.string());
        EXPECT_EQ(findDialogLayout(9001) != nullptr, first == withLayout) << first;
        overrideProgramFolder(second.string());
        EXPECT_EQ(findDialogLayout(9001) != nullptr, second == withLayout) << second;
    }
    // Reset before the temporary folders are removed.
    overrideProgramFolder("");
    fs::remove_all(withLayout);
    fs::remove_all(without);
}

}  // namespace
}  // namespace platform
