// The program's dialogs by keyboard, with real key events (QTest) on the
// real widgets of the running program (offscreen): Ctrl+Tab and
// Ctrl+Page Down/Up change tabs, Enter in the data editor's grid ends the
// cell's edit and moves down, a group of radio buttons is one Tab stop with
// the arrows moving within it, and the input-data and data-conditioning
// dialogs open with the keyboard on their first field.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "core/state.h"
#include "dialogs/data_conditioning.h"
#include "dialogs/data_editor.h"
#include "dialogs/tabbed_frame.h"
#include "platform/api/dialog.h"
#include "support/program_driver.h"

namespace dialogs {
namespace {

using platform::DialogAction;
using platform::DialogRecord;
using test_support::ProgramDriver;

// The dialog on screen, made the active window as the window system makes
// a modal dialog that opens.
QDialog* shownDialog() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(top); d && d->isVisible()) {
            if (!d->isActiveWindow()) {
                d->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            }
            return d;
        }
    ADD_FAILURE() << "no dialog shown";
    return nullptr;
}

// The name (control id) of the widget that has the keyboard focus.
QString focused() {
    QDialog* d = shownDialog();
    QWidget* w = d ? d->focusWidget() : nullptr;
    return w ? w->objectName() : QString("(none)");
}

// A key as the user presses it, where the keyboard is.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QDialog* d = shownDialog();
    ASSERT_NE(d, nullptr);
    QWidget* w = d->focusWidget() ? d->focusWidget() : d;
    QTest::keyClick(w, key, modifiers);
    QApplication::processEvents();
}

void typeInFocus(const QString& text) {
    QDialog* d = shownDialog();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->focusWidget(), nullptr);
    QTest::keyClick(d->focusWidget(), Qt::Key_A, Qt::ControlModifier);  // over what the field holds
    QTest::keyClicks(d->focusWidget(), text);
    QApplication::processEvents();
}

DialogAction look(std::function<void()> f) {
    return DialogAction::look([f = std::move(f)](DialogRecord&) { f(); });
}

// Opening: the keyboard on the page's first field, the particle density of
// the input-data page and the intervals per decade of the conditioning
// page, in the record (SetFocus) as on the widgets.
TEST(DialogKeys, TheInputDataAndConditioningDialogsOpenOnTheirFirstField) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    struct Case {
        int dialog;
        const char* menu;
        int tabControl;
        int field;
    };
    for (const Case& c :
         {Case{150, "&Input-data parameters...", 1312, 1010},
          Case{157, "&Data conditioning parameters...", 1335, conditioning_page::kMaxIntervalsPerDecade}}) {
        SCOPED_TRACE(c.menu);
        program.dialogs().runs.push_back({c.dialog,
                                          {DialogAction::look([c](DialogRecord& d) {
                                               EXPECT_EQ(d.focus().record, platform::pageShownIn(d, c.tabControl));
                                               EXPECT_EQ(d.focus().control, c.field);
                                               EXPECT_EQ(focused(), QString::number(c.field));
                                           }),
                                           DialogAction::cancel()}});
        program.chooseMenu("&Edit", c.menu);
    }
    EXPECT_EQ(program.dialogs().opened, (std::vector<int>{150, 157}));
}

// Ctrl+Tab and Ctrl+Page Down show the next tab, Ctrl+Shift+Tab and
// Ctrl+Page Up the previous one, round the ends; each change stores the
// page as a click on the tab does.
TEST(DialogKeys, ControlTabAndControlPageKeysChangeTabs) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    std::vector<int> tabs;
    auto tab = [&](DialogRecord* main) { tabs.push_back(selectedTab(*main, 1335)); };
    DialogRecord* main = nullptr;
    program.dialogs().runs.push_back(
        {157,
         {DialogAction::look([&](DialogRecord& d) { main = &d; }), look([&] { typeInFocus("25"); }),
          look([&] { press(Qt::Key_Tab, Qt::ControlModifier); }), look([&] { tab(main); }),
          look([&] { EXPECT_EQ(core::CONDITIONING.MAX_INT_PER_DECADE(1), 25); }),  // stored by the change
          look([&] { press(Qt::Key_PageDown, Qt::ControlModifier); }), look([&] { tab(main); }),
          look([&] { press(Qt::Key_PageUp, Qt::ControlModifier); }), look([&] { tab(main); }),
          look([&] { press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier); }), look([&] { tab(main); }),
          look([&] { press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier); }), look([&] { tab(main); }),
          look([&] { press(Qt::Key_Tab, Qt::ControlModifier); }), look([&] { tab(main); }),
          look([&] { EXPECT_EQ(core::DATASET_INFO.PAGE_SET, 1); }), DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Data conditioning parameters..."));
    EXPECT_EQ(tabs, (std::vector<int>{2, 3, 2, 1, 4, 1}));
    EXPECT_EQ(core::CONDITIONING.MAX_INT_PER_DECADE(1), 25);

    // In the input-data dialog, from a cell of the data editor too.
    tabs.clear();
    program.dialogs().runs.push_back(
        {150,
         {DialogAction::look([&](DialogRecord& d) { main = &d; }), look([&] {
              QWidget* cell = shownDialog()->findChild<QWidget*>(QString::number(editor_grid::dataCell(2)));
              ASSERT_NE(cell, nullptr);
              cell->setFocus();
          }),
          look([&] { press(Qt::Key_PageDown, Qt::ControlModifier); }),
          look([&] { tabs.push_back(selectedTab(*main, 1312)); }), DialogAction::cancel()}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Input-data parameters..."));
    EXPECT_EQ(tabs, std::vector<int>{2});
    EXPECT_TRUE(program.messages().empty());
}

// Enter in a cell of the data editor ends its edit and moves to the cell
// below, the dialog open (no refit); Enter in another field presses OK.
TEST(DialogKeys, EnterInTheDataGridMovesDownAndElsewherePressesOk) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    bool closedByEnter = false;
    DialogRecord* main = nullptr;
    using editor_grid::dataCell;
    program.dialogs().runs.push_back(
        {150,
         {DialogAction::look([&](DialogRecord& d) { main = &d; }), look([&] {
              QWidget* cell = shownDialog()->findChild<QWidget*>(QString::number(dataCell(1)));
              ASSERT_NE(cell, nullptr);
              cell->setFocus();
          }),
          look([&] { typeInFocus("123"); }), look([&] { press(Qt::Key_Return); }), look([&] {
              EXPECT_FALSE(main->closeRequested());
              EXPECT_EQ(focused(), QString::number(dataCell(2)));
          }),
          look([&] { typeInFocus("456"); }), look([&] { press(Qt::Key_Enter, Qt::KeypadModifier); }), look([&] {
              EXPECT_FALSE(main->closeRequested());
              EXPECT_EQ(focused(), QString::number(dataCell(3)));
              shownDialog()->findChild<QWidget*>("1010")->setFocus();  // the particle density
          }),
          look([&] {
              press(Qt::Key_Return);
              closedByEnter = main->closeRequested();
          })}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Input-data parameters..."));
    EXPECT_TRUE(closedByEnter);  // OK, by Enter in the density
    const auto& I = core::DATASET_INFO;
    EXPECT_FLOAT_EQ(core::DATASET_POINTS.POINT_DATA(I.FIRST(1)), 123.0f);
    EXPECT_FLOAT_EQ(core::DATASET_POINTS.POINT_DATA(I.FIRST(1) + 1), 456.0f);
    EXPECT_TRUE(program.messages().empty());
}

// Every control that Tab reaches in turn from the dialog's focus, once
// round.
std::vector<QString> tabStops() {
    std::vector<QString> stops;
    const QString first = focused();
    for (int i = 0; i < 200; ++i) {
        stops.push_back(focused());
        press(Qt::Key_Tab);
        if (focused() == first) break;
    }
    return stops;
}

// How many of the stops belong to the radio group of control id.
int stopsInGroup(const std::vector<QString>& stops, int dialog, int id) {
    const std::vector<int> group = platform::radioGroupOf(*platform::findDialogLayout(dialog), id);
    return int(std::count_if(stops.begin(), stops.end(), [&](const QString& s) {
        return std::find(group.begin(), group.end(), s.toInt()) != group.end();
    }));
}

bool checkedOnScreen(int id) {
    auto* b = shownDialog()->findChild<QAbstractButton*>(QString::number(id));
    return b && b->isChecked();
}

// The free-format dialog's column grid (6 rows of 11 radio buttons) and its
// weighting buttons: each group one Tab stop, on its checked button; the
// arrows move within the row and check the button they reach, round its
// ends.
TEST(DialogKeys, EachGroupOfRadioButtonsIsOneTabStopOfTheFreeFormatDialog) {
    ProgramDriver program;
    program.start();
    std::vector<QString> stops;
    std::vector<bool> checks;
    const int row[] = {1176, 1187, 1198, 1209, 1230, 1376, 1119};  // a button of each group
    program.dialogs().runs.push_back(
        {113,
         {look([&] { shownDialog()->findChild<QWidget*>("1163")->setFocus(); }), look([&] { stops = tabStops(); }),
          look([&] {
              // The size data's group: from its checked button, Right twice
              // and Left once.
              for (int id : platform::radioGroupOf(*platform::findDialogLayout(113), 1176))
                  if (checkedOnScreen(id)) shownDialog()->findChild<QWidget*>(QString::number(id))->setFocus();
          }),
          look([&] {
              const QString from = focused();
              press(Qt::Key_Right);
              press(Qt::Key_Right);
              press(Qt::Key_Left);
              const std::vector<int> group = platform::radioGroupOf(*platform::findDialogLayout(113), 1176);
              const auto at = std::find(group.begin(), group.end(), from.toInt());
              ASSERT_NE(at, group.end());
              const int next = group[std::size_t((at - group.begin() + 1) % std::ptrdiff_t(group.size()))];
              EXPECT_EQ(focused(), QString::number(next));
              checks.push_back(checkedOnScreen(next));
              checks.push_back(checkedOnScreen(from.toInt()));
              press(Qt::Key_Tab);  // on to the next row's group
              EXPECT_EQ(stopsInGroup({focused()}, 113, 1187), 1);
          }),
          DialogAction::cancel()}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Free-format file parameters..."));
    ASSERT_FALSE(stops.empty());
    for (int id : row) EXPECT_EQ(stopsInGroup(stops, 113, id), 1) << "group of " << id;
    EXPECT_LT(stops.size(), std::size_t(30));
    EXPECT_EQ(checks, (std::vector<bool>{true, false}));
}

// The program parameters' Yes/No pairs: each pair one Tab stop; Down moves
// from Yes to No and chooses it.
TEST(DialogKeys, TheYesNoPairsOfTheProgramParametersAreOneTabStopEach) {
    ProgramDriver program;
    program.start();
    core::APP_STATE.AUTO_REFIT = 1;  // "Yes" checked
    std::vector<QString> stops;
    program.dialogs().runs.push_back({137,
                                      {look([&] { shownDialog()->findChild<QWidget*>("1200")->setFocus(); }),
                                       look([&] { stops = tabStops(); }), look([&] {
                                           shownDialog()->findChild<QWidget*>("1200")->setFocus();
                                           press(Qt::Key_Down);
                                           EXPECT_EQ(focused(), "1199");
                                           EXPECT_TRUE(checkedOnScreen(1199));
                                           EXPECT_FALSE(checkedOnScreen(1200));
                                       }),
                                       DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Edit Quiblen parameters..."));
    EXPECT_EQ(stopsInGroup(stops, 137, 1200), 1);
    EXPECT_EQ(stopsInGroup(stops, 137, 1192), 1);
    EXPECT_EQ(std::count(stops.begin(), stops.end(), "1200"), 1);  // the checked one
    EXPECT_EQ(core::APP_STATE.AUTO_REFIT, 0);                      // "No", chosen by the arrow
}

}  // namespace
}  // namespace dialogs
