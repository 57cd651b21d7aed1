// Every dialog of the program on its widgets at the default font, as the
// program fills it, on a laptop screen of 1366 x 768, on the logical screen
// of 960 x 540 that a scale factor of 2 makes of 1920 x 1080, and on 1920 x
// 1080 itself: the dialog within the room the screen leaves (a desktop
// panel, its title bar), OK and Cancel in view outside anything that
// scrolls, nothing to scroll sideways, every control inside its dialog or
// page, clear of every other control and of the border of the group box
// around it, and as wide as its text needs. A picture of each dialog and
// page is kept in test_output/ for inspection.
#include <gtest/gtest.h>

#include <QtTest/qtestspontaneevent.h>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>
#include <QTabBar>
#include <QWheelEvent>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/state.h"
#include "dialogs/display_data.h"
#include "dialogs/fit_parameters_dialog.h"
#include "dialogs/fit_parameters_page.h"
#include "dialogs/generator_dialogs.h"
#include "dialogs/page_setup.h"
#include "platform/api/dialog.h"
#include "platform/qt/qt_dialogs.h"
#include "support/program_driver.h"

namespace {

using platform::DialogAction;
using test_support::ProgramDriver;

std::string nameOf(const QWidget* w) {
    const QString text = qobject_cast<const QAbstractButton*>(w) ? qobject_cast<const QAbstractButton*>(w)->text()
                         : qobject_cast<const QLabel*>(w)        ? qobject_cast<const QLabel*>(w)->text()
                                                                 : w->objectName();
    return std::string(w->metaObject()->className()) + " \"" + text.toStdString() + "\"";
}

// The controls of one dialog or page (the direct children of its host):
// inside the host, clear of each other and of the borders of their group
// boxes, their texts whole.
void expectRoomForEveryControl(QWidget* host) {
    std::vector<QGroupBox*> groups;
    std::vector<QWidget*> controls;
    for (QWidget* w : host->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible()) continue;
        if (auto* g = qobject_cast<QGroupBox*>(w))
            groups.push_back(g);
        else
            controls.push_back(w);
    }
    constexpr int kClearance = 2;  // pixels between a control and a border
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const QWidget* a = controls[i];
        const QRect r = a->geometry();
        SCOPED_TRACE(nameOf(a));
        EXPECT_TRUE(host->rect().contains(r)) << "outside its dialog";
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(r.intersects(controls[j]->geometry())) << "overlaps " << nameOf(controls[j]);
        for (const QGroupBox* g : groups) {
            if (g->geometry().intersects(r)) {
                EXPECT_TRUE(g->geometry().adjusted(kClearance, 0, -kClearance, -kClearance).contains(r))
                    << "touches the border of " << g->title().toStdString();
            }
        }
        // Texts, and the longest item of a list, are shown whole; a text
        // that wraps needs its lines' height.
        const auto* label = qobject_cast<const QLabel*>(a);
        if (label && label->wordWrap()) {
            EXPECT_LE(label->heightForWidth(r.width()), r.height()) << "cut";
        } else if (const auto* combo = qobject_cast<const QComboBox*>(a)) {
            // What a list with these items needs (a list's own size hint
            // keeps the items it was first shown with).
            QComboBox probe;
            probe.setFont(combo->font());
            for (int i = 0; i < combo->count(); ++i) probe.addItem(combo->itemText(i));
            EXPECT_LE(probe.sizeHint().width(), r.width()) << "cut";
        } else if (qobject_cast<const QAbstractButton*>(a) || label) {
            EXPECT_LE(a->sizeHint().width(), r.width()) << "cut";
        }
    }
    for (const QGroupBox* g : groups) {
        SCOPED_TRACE(nameOf(g));
        EXPECT_TRUE(host->rect().contains(g->geometry())) << "outside its dialog";
        EXPECT_LE(g->fontMetrics().horizontalAdvance(g->title()) + 16, g->width()) << "title cut";
    }
}

// OK and Cancel (those of the two the dialog has): in the dialog's window,
// in view, and in nothing that scrolls, so that they are there to press
// wherever the user has scrolled to.
void expectOkAndCancelInView(QWidget* dialog) {
    int found = 0;
    for (const char* id : {"1", "2"}) {
        auto* button = dialog->findChild<QPushButton*>(id);
        if (!button) continue;
        ++found;
        SCOPED_TRACE(nameOf(button));
        EXPECT_TRUE(button->isVisible());
        for (QWidget* w = button->parentWidget(); w && w != dialog; w = w->parentWidget())
            EXPECT_EQ(qobject_cast<QScrollArea*>(w), nullptr) << "inside an area that scrolls";
        const QRect r(button->mapTo(dialog, QPoint(0, 0)), button->size());
        EXPECT_TRUE(dialog->rect().contains(r)) << "beyond the dialog's window";
    }
    EXPECT_GE(found, 1) << "no OK button";
}

// The open dialog: within the screen's room, OK and Cancel in view, every
// page shown in it, nothing that scrolls sideways, and (where told) its
// page area scrolled only where the dialog was too large for the room.
void expectRoom(platform::DialogRecord& d, const std::string& name, std::optional<bool> pageScrolls) {
    QApplication::processEvents();  // the scroll areas lay themselves out
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    SCOPED_TRACE(name);
    const QRect room = platform::qt::dialogRoom();
    EXPECT_TRUE(room.contains(dialog->geometry()))
        << dialog->geometry().x() << "," << dialog->geometry().y() << " " << dialog->width() << " x "
        << dialog->height() << " in " << room.width() << " x " << room.height();
    expectOkAndCancelInView(dialog);
    for (const QScrollArea* scroll : dialog->findChildren<QScrollArea*>())
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << "scrolls sideways";
    expectRoomForEveryControl(dialog);
    for (QWidget* page : dialog->findChildren<QWidget*>()) {
        const bool isPage = page->objectName().startsWith("page");
        if (!(isPage || page->objectName() == "body") || !page->isVisible()) continue;
        SCOPED_TRACE(page->objectName().toStdString());
        if (isPage && pageScrolls) {
            const auto* scroll = qobject_cast<const QScrollArea*>(page->parentWidget()->parentWidget()->parentWidget());
            ASSERT_NE(scroll, nullptr);
            EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), *pageScrolls);
        }
        expectRoomForEveryControl(page);
    }
    const QImage shot = platform::qt::grabDialog(d);
    shot.save(QString::fromStdString((test_support::testOutputFolder() / ("room_" + name + ".png")).string()));
}

DialogAction room(std::string name, std::optional<bool> pageScrolls) {
    return DialogAction::look([name, pageScrolls](platform::DialogRecord& d) { expectRoom(d, name, pageScrolls); });
}

// A dialog opened through the program, looked at on every tab.
struct Opening {
    int dialog;
    const char* name;
    std::function<void(ProgramDriver&)> open;
    int tabControl = 0;
    int tabs = 0;
    bool pageScrolls = false;  // too tall for a laptop's screen: its tab's page scrolls
};

// A screen the program sees, as a name for the pictures.
struct Screen {
    platform::ScreenSize size;
    const char* name;
    bool laptop;  // 1366 x 768: the pages that scroll are known
};

std::string screenName(const ::testing::TestParamInfo<Screen>& info) { return info.param.name; }

// The program on a screen of the test's.
class OnAScreen : public ::testing::TestWithParam<Screen> {
protected:
    OnAScreen() : program(options()) {}
    static test_support::ProgramOptions options() {
        test_support::ProgramOptions o;
        o.screen = GetParam().size;
        return o;
    }
    ProgramDriver program;
};

class DialogRoom : public OnAScreen {
protected:
    // The look at an open dialog on this screen; whether its page scrolls
    // is told on the laptop's screen.
    DialogAction look(const std::string& name, bool pageScrollsOnALaptop = false) const {
        const std::string shown = GetParam().laptop ? name : std::string(GetParam().name) + "_" + name;
        return room(shown, GetParam().laptop ? std::optional<bool>(pageScrollsOnALaptop) : std::nullopt);
    }
};

class DialogWheel : public OnAScreen {};

std::function<void(ProgramDriver&)> menu(const char* title, const char* item) {
    return [title, item](ProgramDriver& p) { ASSERT_TRUE(p.chooseMenu(title, item)); };
}

// Tutorial 2 (two sets: overlay and rescale shown), then every dialog the
// menus open, each looked at on every tab, then cancelled.
void openEveryDialog(ProgramDriver& program, const std::function<DialogAction(const std::string&, bool)>& look) {
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    const Opening openings[] = {
        {137, "program_parameters", menu("&Edit", "&Edit Quiblen parameters...")},
        {113, "free_format", menu("&Edit", "&Free-format file parameters...")},
        {150, "input_data", menu("&Edit", "&Input-data parameters..."), 1312, 4},
        {145, "display_data", menu("&Edit", "&Display-data parameters..."), 1312, 5},
        {157, "data_conditioning", menu("&Edit", "&Data conditioning parameters..."), 1335, 4},
        {144, "fitting_parameters", menu("&Edit", "&Fitting parameters..."), 1184, 5, true},
        {dialogs::page_setup::kDialog, "plot_setup", menu("&Edit", "&Plot setup...")},
        {112, "plot_labels", menu("&Edit", "&Plot labels..."), 1334, 5},
        {115, "about", menu("&Help", "&About Quiblen")},
        {dialogs::single_fit_dialog::kDialog, "single_set_fit",
         [](ProgramDriver&) { dialogs::FIT_PARAMETERS_DIALOG(); }},
    };
    for (const Opening& o : openings) {
        std::vector<DialogAction> actions{look(o.name, o.pageScrolls)};
        for (int t = 2; t <= o.tabs; ++t) {
            actions.push_back(DialogAction::selectTab(o.tabControl, t));
            actions.push_back(look(std::string(o.name) + "_" + std::to_string(t), o.pageScrolls));
        }
        actions.push_back(DialogAction::cancel());
        program.dialogs().runs.push_back({o.dialog, actions});
        o.open(program);
    }
    std::vector<int> opened;
    for (const Opening& o : openings) opened.push_back(o.dialog);
    EXPECT_EQ(program.dialogs().opened, opened);
    EXPECT_TRUE(program.messages().empty());
}

TEST_P(DialogRoom, EveryDialogFitsTheScreenAndShowsItsTextsWhole) {
    openEveryDialog(program, [this](const std::string& name, bool pageScrolls) { return look(name, pageScrolls); });
}

// One notch of the mouse wheel over a widget, down (1) or up (-1), as the
// window system hands it over: what the widget does not take goes on to
// the widgets under it.
void wheel(QWidget* w, int notches) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(w, &e);
    QApplication::processEvents();
}

// In every part of the open dialog that scrolls down, every list the user
// has not given the focus: a notch of the wheel over it, down and back up,
// scrolls the page and leaves the list's choice as it was. Counts the lists.
void expectTheWheelToScrollPastLists(const std::string& name, int& lists) {
    QApplication::processEvents();
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    SCOPED_TRACE(name);
    for (QScrollArea* scroll : dialog->findChildren<QScrollArea*>()) {
        QScrollBar* bar = scroll->verticalScrollBar();
        if (!scroll->isVisible() || !bar->isVisible()) continue;
        for (QComboBox* list : scroll->widget()->findChildren<QComboBox*>()) {
            if (!list->isVisible() || !list->isEnabled()) continue;
            SCOPED_TRACE("list " + list->objectName().toStdString() + " \"" + list->currentText().toStdString() + "\"");
            dialog->setFocus();
            scroll->ensureWidgetVisible(list);
            const int choice = list->currentIndex();
            const int before = bar->value();
            wheel(list, 1);
            EXPECT_EQ(list->currentIndex(), choice) << "a notch down changed the list";
            const int down = bar->value();
            wheel(list, -1);
            EXPECT_EQ(list->currentIndex(), choice) << "a notch up changed the list";
            EXPECT_TRUE(down != before || bar->value() != down) << "the page did not scroll";
            ++lists;
        }
    }
}

// Where a dialog or its page is too tall for the screen and scrolls, the
// wheel over a list on the way scrolls the page and changes no setting.
TEST_P(DialogWheel, OverAListItScrollsThePageAndChangesNothing) {
    int lists = 0;
    openEveryDialog(program, [&lists](const std::string& name, bool) {
        return DialogAction::look(
            [name, &lists](platform::DialogRecord&) { expectTheWheelToScrollPastLists(name, lists); });
    });
    EXPECT_GT(lists, 0) << "no list in a page that scrolls";
}

// A list the user gave the focus (a click, the Tab key) takes the wheel.
TEST_P(DialogWheel, AListWithTheFocusTakesIt) {
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    int before = -1, after = -1;
    auto turn = [&](platform::DialogRecord&) {
        auto* list =
            QApplication::activeModalWidget()->findChild<QComboBox*>(QString::number(dialogs::fit_page::kFunction[3]));
        ASSERT_NE(list, nullptr);
        list->setFocus();
        QApplication::processEvents();
        before = list->currentIndex();
        wheel(list, 1);
        after = list->currentIndex();
    };
    program.dialogs().runs.push_back({144, {DialogAction::look(turn), DialogAction::cancel()}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Fitting parameters..."));
    EXPECT_EQ(after, before + 1);
}

// The dialogs that no command opens, kept ready with layouts of their own.
TEST_P(DialogRoom, TheDialogsNoCommandOpensFitToo) {
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    program.dialogs().runs.push_back({127, {look("display_data_one_page"), DialogAction::cancel()}});
    program.dialogs().runs.push_back({103, {look("generate_size_data"), DialogAction::cancel()}});
    program.dialogs().runs.push_back({104, {look("generate_weighting_data"), DialogAction::cancel()}});
    dialogs::DISPLAY_DATA_PARAMETERS_DIALOG();
    dialogs::GENERATE_MOMENT_DATA_DIALOG();
    dialogs::GENERATE_WEIGHTING_DATA_DIALOG();
    EXPECT_EQ(program.dialogs().opened, (std::vector<int>{127, 103, 104}));
}

// Set 1 too long for the editor: the form without it.
TEST_P(DialogRoom, TheInputDataFormWithoutTheEditorFitsToo) {
    program.start();
    ProgramDriver::loadLognormalSet(1, 1200);
    program.dialogs().runs.push_back({154, {look("input_data_without_editor"), DialogAction::cancel()}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Input-data parameters..."));
    EXPECT_EQ(program.dialogs().opened, std::vector<int>{154});
}

constexpr Screen kLaptop{{1366, 768}, "laptop", true};
// What a scale factor of 2 leaves of 1920 x 1080.
constexpr Screen kHalfOfFullHd{{960, 540}, "960x540", false};
constexpr Screen kFullHd{{1920, 1080}, "1920x1080", false};
INSTANTIATE_TEST_SUITE_P(Screens, DialogRoom, ::testing::Values(kLaptop, kHalfOfFullHd, kFullHd), screenName);
// The screens on which pages scroll.
INSTANTIATE_TEST_SUITE_P(Screens, DialogWheel, ::testing::Values(kLaptop, kHalfOfFullHd), screenName);

}  // namespace
