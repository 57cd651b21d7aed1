/*
 * Tests the menu bar layer: items are inserted, deleted, renamed and reflagged by menu and
 * position number, then checked through the text dump and by choosing them. SetUp and TearDown
 * both reset the bar, so what one test builds never reaches the next and each starts from the
 * default menus.
 */
#include "platform/api/menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

class MenusTest : public ::testing::Test {
protected:
    void SetUp() override { resetMenuBar(); }
    void TearDown() override { resetMenuBar(); }
};

TEST_F(MenusTest, PositionsCountSeparatorsAndMenusAreDeletedByNumber) {
    // Three items above the default File items, bottom-up at position 1.
    std::vector<int> chosen;
    // Each insert at position 1 pushes the earlier ones down, so the last inserted (&First) ends
    // at 1.1, &Second at 1.2 and the separator at 1.3.
    insertMenuItem(1, 1, kMenuSeparator, "", menuNothing);
    insertMenuItem(1, 1, kMenuGrayed, "&Second", [&](bool) { chosen.push_back(2); });
    insertMenuItem(1, 1, kMenuEnabled, "&First", [&](bool) { chosen.push_back(1); });
    // Menus 7 (absent), 6, 5, 4, 3 go; the File menu's item 5 is Save.
    for (int m : {7, 6, 5, 4, 3}) deleteMenuItem(m, 0);
    // The three inserts moved the default Save item from 2 to 5, between Print at 4 and Exit at 6.
    EXPECT_TRUE(modifyMenuText(1, 5, "&Save plot as BMP file..."));
    // Deleted from the highest position down for the same reason, leaving two Edit items.
    for (int i : {5, 2, 1}) deleteMenuItem(2, i);
    // Position 0 adds a whole menu, here becoming menu 3 because menus 3 to 6 are gone; position 1
    // then gives it a first item and append adds one after the last.
    insertMenuItem(3, 0, kMenuEnabled, "&Help", menuNothing);
    insertMenuItem(3, 1, kMenuEnabled, "&About", [&](bool) { chosen.push_back(3); });
    appendMenuItem(3, kMenuEnabled, "&More", menuNothing);
    std::vector<std::string> expected = {
        "1 &File",          "1.1 &First",    "1.2 &Second [grayed]",
        "1.3  [separator]", "1.4 &Print...", "1.5 &Save plot as BMP file...",
        "1.6 E&xit",        "2 &Edit",       "2.1 Select &All",
        "2.2 &Copy",        "3 &Help",       "3.1 &About",
        "3.2 &More",
    };
    // Each dump line is "menu[.item] text", with a bracketed note for grayed items and separators.
    EXPECT_EQ(menuBarDump(), expected);

    // chooseMenuItem is true only when an item's routine ran; the grayed item and the separator
    // give false and push nothing.
    EXPECT_TRUE(chooseMenuItem(1, 1));
    EXPECT_FALSE(chooseMenuItem(1, 2));  // grayed
    EXPECT_FALSE(chooseMenuItem(1, 3));  // separator
    modifyMenuFlags(1, 2, kMenuEnabled);
    EXPECT_TRUE(chooseMenuItem(1, 2));
    EXPECT_TRUE(chooseMenuItem(3, 1));
    // Only the three successful choices appear, in the order they were made.
    EXPECT_EQ(chosen, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(deleteMenuItem(9, 1));
    // A position past the end is refused rather than clamped to an append.
    EXPECT_FALSE(insertMenuItem(1, 99, kMenuEnabled, "x", menuNothing));
}

// The routine is passed whether its item is checked, and a default item's builtin goes to the host
// instead of a routine.
TEST_F(MenusTest, RoutineReceivesCheckedStateAndBuiltinsGoToTheHost) {
    struct Host : MenuHost {
        std::vector<MenuBuiltin> run;
        int changes = 0;
        void menuBarChanged() override { ++changes; }
        void runBuiltin(MenuBuiltin c) override { run.push_back(c); }
    };
    // The host is held by shared_ptr, so the test can still read its records after installing it.
    auto host = std::make_shared<Host>();
    setMenuHost(host);
    std::vector<bool> states;
    insertMenuItem(1, 1, kMenuChecked, "&Toggle", [&](bool checked) { states.push_back(checked); });
    chooseMenuItem(1, 1);
    modifyMenuFlags(1, 1, kMenuEnabled);
    chooseMenuItem(1, 1);
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    // The one insert at position 1 moved Save from 2 to 3.
    chooseMenuItem(1, 3);  // the default Save item, now at position 3
    EXPECT_EQ(host->run, (std::vector<MenuBuiltin>{MenuBuiltin::SavePlot}));
    // Two changes are the insert and the flag change; the choices do not count.
    EXPECT_EQ(host->changes, 2);
    setMenuHost(nullptr);
}

}  // namespace
}  // namespace platform
