// Plot setup on its widgets at the default font, as the program fills it:
// every control inside the dialog, clear of every other control and of the
// border of the group box around it, and as wide as its text needs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <string>
#include <vector>

#include "dialogs/page_setup.h"
#include "platform/api/dialog.h"
#include "platform/qt/qt_dialogs.h"
#include "support/program_driver.h"

namespace {

using platform::DialogAction;
using test_support::ProgramDriver;

std::string nameOf(const QWidget* w) {
    const QString text = qobject_cast<const QAbstractButton*>(w) ? qobject_cast<const QAbstractButton*>(w)->text()
                         : qobject_cast<const QLabel*>(w)      ? qobject_cast<const QLabel*>(w)->text()
                                                               : w->objectName();
    return std::string(w->metaObject()->className()) + " \"" + text.toStdString() + "\"";
}

// The dialog open now, checked as described above.
void expectRoomForEveryControl() {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    std::vector<QGroupBox*> groups;
    std::vector<QWidget*> controls;
    for (QWidget* w : dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible()) continue;
        if (auto* g = qobject_cast<QGroupBox*>(w))
            groups.push_back(g);
        else
            controls.push_back(w);
    }
    ASSERT_GT(controls.size(), 50u);
    constexpr int kClearance = 2;  // pixels between a control and a border
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const QWidget* a = controls[i];
        const QRect r = a->geometry();
        SCOPED_TRACE(nameOf(a));
        EXPECT_TRUE(dialog->rect().contains(r));
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(r.intersects(controls[j]->geometry())) << "overlaps " << nameOf(controls[j]);
        for (const QGroupBox* g : groups) {
            if (g->geometry().intersects(r)) {
                EXPECT_TRUE(g->geometry().adjusted(kClearance, 0, -kClearance, -kClearance).contains(r))
                    << "touches the border of " << g->title().toStdString();
            }
        }
        // Texts, and the longest item of a list, are shown whole.
        if (qobject_cast<const QAbstractButton*>(a) || qobject_cast<const QLabel*>(a) ||
            qobject_cast<const QComboBox*>(a)) {
            EXPECT_LE(a->sizeHint().width(), r.width());
        }
    }
}

TEST(DialogRoom, PlotSetupGivesEveryControlTheRoomItsTextNeeds) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    namespace ps = dialogs::page_setup;
    program.dialogs().runs.push_back({ps::kDialog,
                                      {DialogAction::look([](platform::DialogRecord& d) {
                                           expectRoomForEveryControl();
                                           const QImage shot = platform::qt::grabDialog(d);
                                           shot.save(QString::fromStdString(
                                               (test_support::testOutputFolder() / "plot_setup_room.png").string()));
                                       }),
                                       DialogAction::cancel()}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot setup..."));
    EXPECT_EQ(program.dialogs().opened, std::vector<int>{ps::kDialog});
}

}  // namespace
