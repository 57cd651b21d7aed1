// The Qt layer's windows: units as child windows, the menu bar mirror, the
// blocking mouse wait as a nested event loop, message boxes, and closing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <string>
#include <tuple>
#include <vector>

#include "platform/api/graphics.h"
#include "platform/api/menus.h"
#include "platform/api/message_box.h"
#include "platform/api/mouse.h"
#include "platform/api/os_services.h"
#include "platform/api/windows.h"
#include "platform/qt/frame_window.h"
#include "platform/qt/qt_platform.h"
#include "qt_app.h"
#include "support/fresh_start.h"
#include "textio/latin1.h"

namespace platform::qt {
namespace {

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::app();
        frame = &installQtPlatform();
        frame->resize(1000, 800);
        frame->show();
        openWindowUnit(kPlotUnit, "Plot");
        WindowConfig c;
        c.numxpixels = 400;
        c.numypixels = 300;
        c.fontsize = (6 << 16) | 9;
        setWindowConfig(kPlotUnit, c);
        focusWindowUnit(kPlotUnit);
        QApplication::processEvents();
    }
    FrameWindow* frame = nullptr;
};

TEST_F(FrameTest, MenuBarMirrorsTheModel) {
    resetMenuBar();
    std::vector<bool> chosen;
    insertMenuItem(1, 1, kMenuSeparator, "", menuNothing);
    insertMenuItem(1, 1, kMenuGrayed, "&Read component data set 2...", menuNothing);
    insertMenuItem(1, 1, kMenuEnabled, "&New data set...", [&](bool checked) { chosen.push_back(checked); });
    deleteMenuItem(3, 0);
    QTest::qWait(20);
    QList<QAction*> menus = frame->menuBar()->actions();
    ASSERT_EQ(menus.size(), 5);
    EXPECT_EQ(menus[0]->text(), "&File");
    EXPECT_EQ(menus[2]->text(), "&State");
    QList<QAction*> file = menus[0]->menu()->actions();
    ASSERT_EQ(file.size(), 6);
    EXPECT_EQ(file[0]->text(), "&New data set...");
    EXPECT_FALSE(file[1]->isEnabled());
    EXPECT_TRUE(file[2]->isSeparator());
    file[0]->trigger();
    QTest::qWait(20);
    EXPECT_EQ(chosen, std::vector<bool>{false});
    resetMenuBar();
}

// Changes of texts and states reach the bar's own menus and items: a
// program that changes them at every refresh leaves no menus behind.
TEST_F(FrameTest, MenuBarFollowsTextsAndStatesInPlace) {
    resetMenuBar();
    insertMenuItem(1, 1, kMenuGrayed, "&Read component data set 2...", menuNothing);
    QTest::qWait(20);
    const QList<QMenu*> menusBefore = frame->menuBar()->findChildren<QMenu*>();
    QAction* item = frame->menuBar()->actions()[0]->menu()->actions()[0];
    for (int i = 0; i < 50; ++i) {
        modifyMenuFlags(1, 1, i % 2 ? kMenuEnabled : kMenuGrayed | kMenuChecked);
        modifyMenuText(1, 1, i % 2 ? "&Read component data set 2..." : "&Read data set 2...");
        modifyMenuFlags(3, 0, i % 2 ? kMenuEnabled : kMenuGrayed);
        QTest::qWait(1);
    }
    modifyMenuFlags(1, 1, kMenuGrayed | kMenuChecked);
    modifyMenuText(1, 1, "&Read data set 2...");
    modifyMenuFlags(3, 0, kMenuGrayed);
    QTest::qWait(20);
    EXPECT_EQ(frame->menuBar()->findChildren<QMenu*>(), menusBefore);
    ASSERT_EQ(frame->menuBar()->actions()[0]->menu()->actions()[0], item);
    EXPECT_EQ(item->text(), "&Read data set 2...");
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(item->isChecked());
    EXPECT_FALSE(frame->menuBar()->actions()[2]->isEnabled());

    // A new item changes the bar's make-up: it is built anew, without the
    // menus it had.
    appendMenuItem(2, kMenuEnabled, "&Input data...", menuNothing);
    QTest::qWait(20);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->menuBar()->findChildren<QMenu*>().size(), menusBefore.size());
    const QList<QAction*> edit = frame->menuBar()->actions()[1]->menu()->actions();
    ASSERT_EQ(edit.size(), 6);
    EXPECT_EQ(edit[5]->text(), "&Input data...");
    resetMenuBar();
}

TEST_F(FrameTest, MouseWaitReturnsPressReleaseAndRightPressOfTheFocusedUnit) {
    UnitView* view = frame->viewOf(kPlotUnit);
    ASSERT_NE(view, nullptr);
    auto* widget = reinterpret_cast<QWidget*>(view);
    std::vector<std::string> moves;
    registerMouseEvent(kPlotUnit, kMouseMove, [&](int, int, int, int x, int y) {
        moves.push_back(std::to_string(x) + "," + std::to_string(y));
    });
    int mask = kMouseLeftDown | kMouseLeftUp | kMouseRightDown;
    struct Step {
        Qt::MouseButton button;
        bool press;
        int event;
        int keystate;
    };
    for (Step s : {Step{Qt::LeftButton, true, kMouseLeftDown, 1}, Step{Qt::LeftButton, false, kMouseLeftUp, 0},
                   Step{Qt::RightButton, true, kMouseRightDown, 2}}) {
        QTimer::singleShot(10, [&] {
            QTest::mouseMove(widget, QPoint(50, 60));
            if (s.press)
                QTest::mousePress(widget, s.button, Qt::NoModifier, QPoint(30, 40));
            else
                QTest::mouseRelease(widget, s.button, Qt::NoModifier, QPoint(31, 41));
        });
        int k = -1, x = -1, y = -1;
        int e = waitOnMouseEvent(mask, k, x, y);
        EXPECT_EQ(e, s.event);
        EXPECT_EQ(k, s.keystate);
        EXPECT_EQ(x, s.press ? 30 : 31);
        EXPECT_EQ(y, s.press ? 40 : 41);
        if (s.button == Qt::RightButton) QTest::mouseRelease(widget, Qt::RightButton, Qt::NoModifier, QPoint(30, 40));
    }
    EXPECT_FALSE(moves.empty());
    unregisterMouseEvent(kPlotUnit, kMouseMove);
}

TEST_F(FrameTest, MessageBoxIsModalWithTrimmedTexts) {
    QString caption, text;
    QTimer::singleShot(20, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        box->accept();
    });
    showMessageBox("Fitting routines not found.   ", "  Problem with dll          ");
    EXPECT_EQ(caption, "Fitting routines not found.");
    EXPECT_EQ(text, "Problem with dll");
}

// A file's name in a message, the status line and a window title shows its
// characters, those beyond Latin-1 too, and a direction mark as U+FFFD; the
// program's Latin-1 around it stays as it is.
TEST_F(FrameTest, FileNamesShowTheirCharactersInBoxesTheStatusLineAndTitles) {
    const std::string name = textio::nameText(
        "/tmp/donn\xC3\xA9"
        "es \xE6\x97\xA5\xE6\x9C\xAC/\xE2\x80\xAE"
        "cass\xC3\xA9.qbl");
    const QString shown = QString::fromUtf8(
        "/tmp/donn\xC3\xA9"
        "es \xE6\x97\xA5\xE6\x9C\xAC/\xEF\xBF\xBD"
        "cass\xC3\xA9.qbl");
    QString text;
    QTimer::singleShot(20, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        box->accept();
    });
    showMessageBox("File not read", "The file " + name + " could not be read (\xB5m).");
    EXPECT_EQ(text, "The file " + shown + QString::fromUtf8(" could not be read (\xC2\xB5m)."));

    setStatusText(kStatusMouseWait + 1, "Fitting file 1 of 2: " + name);
    QApplication::processEvents();
    EXPECT_EQ(frame->statusBar()->currentMessage(), "Fitting file 1 of 2: " + shown);

    openWindowUnit(kMultiFitUnit, name);
    QApplication::processEvents();
    QMdiSubWindow* sub = frame->subWindowOf(kMultiFitUnit);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->windowTitle(), shown);
}

// The hourglass covers the program from the moment it is set (a busy
// refresh takes no events to show it later); a message box opened while
// busy shows the arrow; any other shape ends it, once however often the
// hourglass was set.
TEST_F(FrameTest, HourglassCoversTheProgramUntilAnotherShapeIsSet) {
    auto shape = [] {
        return QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : Qt::BitmapCursor;
    };
    auto* view = reinterpret_cast<QWidget*>(frame->viewOf(kPlotUnit));
    setMouseCursor(CursorShape::Wait);
    setMouseCursor(CursorShape::Wait);
    EXPECT_EQ(shape(), Qt::WaitCursor);
    Qt::CursorShape overBox = Qt::BitmapCursor;
    QTimer::singleShot(20, [&] {
        overBox = shape();
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
    });
    showMessageBox("Busy", "A message while busy");
    EXPECT_EQ(overBox, Qt::ArrowCursor);
    EXPECT_EQ(shape(), Qt::WaitCursor);
    setMouseCursor(CursorShape::IBeam);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(view->cursor().shape(), Qt::IBeamCursor);
    setMouseCursor(CursorShape::Arrow);
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(FrameTest, UnitsArePlacedInCellsWithinTheFrameAndSavedAsBitmaps) {
    placeWindow(kPlotUnit, {kPlaceRestore, 30, 0, 1024, 1280});
    QMdiSubWindow* sub = frame->subWindowOf(kPlotUnit);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->geometry().x(), 180);  // 30 cells of 6 pixels
    EXPECT_LE(sub->geometry().right(), frame->centralWidget()->width());
    // The run time's default window has nothing to show and no window:
    // placing it changes the model alone.
    placeWindow(kDefaultUnit, {kPlaceMinimize, 0, 0, 0, 0});
    EXPECT_TRUE(isWindowMinimized(kDefaultUnit));
    EXPECT_EQ(frame->subWindowOf(kDefaultUnit), nullptr);
    EXPECT_EQ(focusedWindowUnit(), kPlotUnit);  // placing a window leaves the focus

    setColor(12);
    rectangleViewport(Shape::FillInterior, 0, 0, 9, 9);
    const std::string bmp = unitAsBmp(kPlotUnit);
    ASSERT_EQ(bmp.substr(0, 2), "BM");
    const QImage back = QImage::fromData(QByteArray::fromStdString(bmp), "BMP");
    ASSERT_EQ(back.size(), QSize(400, 300));
    EXPECT_EQ(back.pixel(5, 5), paletteColor(12).argb());
}

TEST_F(FrameTest, OnlyAWindowWithACloseRoutineClosesFromItsCloseBox) {
    openWindowUnit(kMultiFitUnit, "MultiFit files");
    placeWindow(kMultiFitUnit, {kPlaceRestore, 0, 0, 20, 30});
    placeWindow(kPlotUnit, {kPlaceRestore, 40, 0, 40, 80});
    int asked = 0;
    setCloseBoxRoutine(kMultiFitUnit, [&] {
        ++asked;
        closeWindowUnit(kMultiFitUnit);
    });
    QMdiSubWindow* plot = frame->subWindowOf(kPlotUnit);
    QMdiSubWindow* list = frame->subWindowOf(kMultiFitUnit);
    ASSERT_TRUE(plot && list);
    EXPECT_FALSE(plot->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(list->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(list->isVisible());
    QApplication::processEvents();
    frame->grab().toImage().save(QUIBLEN_BINARY_DIR "/test_output/frame_close_boxes.png");

    // The plot window stays; the multi-fit window's routine closes it.
    plot->close();
    list->close();
    QTest::qWait(20);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(isWindowUnitOpen(kPlotUnit));
    EXPECT_NE(frame->subWindowOf(kPlotUnit), nullptr);
    EXPECT_FALSE(isWindowUnitOpen(kMultiFitUnit));
    EXPECT_EQ(frame->subWindowOf(kMultiFitUnit), nullptr);
}

TEST_F(FrameTest, UnitWindowShowsItsCanvasAndTheBanner) {
    overrideScreenSize({1024, 768});
    setColor(9);
    rectangleViewport(Shape::FillInterior, 0, 100, 399, 299);
    writeWindowLine(kPlotUnit, "Quiblen");
    placeWindow(kPlotUnit, {kPlaceRestore, 0, 0, 1024, 1280});
    QApplication::processEvents();
    auto* view = reinterpret_cast<QWidget*>(frame->viewOf(kPlotUnit));
    ASSERT_NE(view, nullptr);
    QImage shown = view->grab().toImage();
    EXPECT_EQ(shown.pixel(200, 200), paletteColor(9).argb());
    // The banner line is written in white at the top in the window's font.
    bool ink = false;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 50; ++x) ink = ink || shown.pixel(x, y) == paletteColor(15).argb();
    EXPECT_TRUE(ink);
    frame->grab().toImage().save(QUIBLEN_BINARY_DIR "/test_output/frame.png");
    overrideScreenSize({0, 0});
}

// Waits one after another, as the program's mouse loop does: each event
// as "event,keystate,x". A wait that nothing answers gets a right press at
// x = -1 after two seconds, rather than blocking for ever.
std::vector<std::string> nextWaits(QWidget* view, int n) {
    std::vector<std::string> taken;
    for (int i = 0; i < n; ++i) {
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, view, [view] {
            QApplication::postEvent(view, new QMouseEvent(QEvent::MouseButtonPress, QPointF(-1, 0), QPointF(-1, 0),
                                                          Qt::RightButton, Qt::RightButton, Qt::NoModifier));
        });
        guard.start(2000);
        int k = -1, x = -1, y = -1;
        const int e = waitOnMouseEvent(kMouseLeftDown | kMouseLeftUp | kMouseRightDown, k, x, y);
        taken.push_back(std::to_string(e) + "," + std::to_string(k) + "," + std::to_string(x));
    }
    return taken;
}

TEST_F(FrameTest, ButtonEventsNoWaitTookComeToTheNextWaitsInOrder) {
    auto* view = reinterpret_cast<QWidget*>(frame->viewOf(kPlotUnit));
    ASSERT_NE(view, nullptr);
    // A press and its release handed over together, and a right click, all
    // while the program is busy: none is lost.
    for (auto [type, button, buttons, x] :
         {std::tuple{QEvent::MouseButtonPress, Qt::LeftButton, Qt::MouseButtons(Qt::LeftButton), 10},
          std::tuple{QEvent::MouseButtonRelease, Qt::LeftButton, Qt::MouseButtons(), 11},
          std::tuple{QEvent::MouseButtonPress, Qt::RightButton, Qt::MouseButtons(Qt::RightButton), 12},
          std::tuple{QEvent::MouseButtonRelease, Qt::RightButton, Qt::MouseButtons(), 13}})
        QApplication::postEvent(view, new QMouseEvent(type, QPointF(x, 5), view->mapToGlobal(QPointF(x, 5)), button,
                                                      buttons, Qt::NoModifier));
    QApplication::processEvents();
    EXPECT_EQ(nextWaits(view, 3), (std::vector<std::string>{"1,1,10", "2,0,11", "8,2,12"}));
}

TEST_F(FrameTest, AReleaseAModalDialogTookComesBackBeforeTheNextPress) {
    auto* view = reinterpret_cast<QWidget*>(frame->viewOf(kPlotUnit));
    ASSERT_NE(view, nullptr);
    QWindow* window = frame->windowHandle();
    ASSERT_NE(window, nullptr);
    auto at = [&](int x) { return view->mapTo(frame, QPoint(x, 5)); };
    // The press opens a dialog; the button comes up while the dialog has the
    // input, so the plot never hears of it.
    QTimer::singleShot(0, [&] { QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at(20)); });
    EXPECT_EQ(nextWaits(view, 1), std::vector<std::string>{"1,1,20"});
    QDialog dialog(frame);
    QTimer::singleShot(0, &dialog, [&] {
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at(21));
        dialog.reject();
    });
    dialog.exec();
    // The next click: its press brings the lost release first.
    QTimer::singleShot(0, [&] {
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at(30));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at(31));
    });
    EXPECT_EQ(nextWaits(view, 3), (std::vector<std::string>{"2,0,30", "1,1,30", "2,0,31"}));
}

// Input given while the program runs a batch (an InputBlock): presses on a
// unit's window and on the menu bar, keys and the wheel are discarded, not
// handed to a later wait or to the menus; a message box that the batch
// shows takes its input; once the block ends, input is taken again.
TEST_F(FrameTest, InputGivenWhileBlockedIsDiscarded) {
    resetMenuBar();
    std::vector<bool> chosen;
    insertMenuItem(1, 1, kMenuEnabled, "&New data set...", [&](bool checked) { chosen.push_back(checked); });
    QTest::qWait(20);
    auto* view = reinterpret_cast<QWidget*>(frame->viewOf(kPlotUnit));
    ASSERT_NE(view, nullptr);
    QMenuBar* bar = frame->menuBar();
    auto post = [](QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint at) {
        QApplication::postEvent(
            w, new QMouseEvent(type, QPointF(at), w->mapToGlobal(QPointF(at)), button,
                               type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier));
    };
    bool boxAnswered = false;
    {
        InputBlock block;
        EXPECT_TRUE(frame->inputBlocked());
        post(view, QEvent::MouseButtonPress, Qt::LeftButton, {10, 5});
        post(view, QEvent::MouseButtonRelease, Qt::LeftButton, {11, 5});
        post(view, QEvent::MouseButtonPress, Qt::RightButton, {12, 5});
        post(bar, QEvent::MouseButtonPress, Qt::LeftButton, bar->actionGeometry(bar->actions().front()).center());
        QApplication::postEvent(bar, new QKeyEvent(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier, "f"));
        QApplication::postEvent(
            view, new QWheelEvent(QPointF(5, 5), view->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
        paintWindows();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // The box's OK clicked as the user would.
        QTimer::singleShot(20, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
                boxAnswered = true;
            }
        });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->reject();
        });
        guard.start(2000);
        showMessageBox("Batch", "A message while the batch runs");
        post(view, QEvent::MouseButtonPress, Qt::LeftButton, {14, 5});
        EXPECT_FALSE(frameCloseRequested());
    }
    EXPECT_FALSE(frame->inputBlocked());
    EXPECT_TRUE(boxAnswered);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    QTest::qWait(20);
    EXPECT_TRUE(chosen.empty());
    // Nothing given during the block comes to the next wait: it gets the
    // guard's press at x = -1, then a press given now.
    EXPECT_EQ(nextWaits(view, 1), std::vector<std::string>{"8,2,-1"});
    post(view, QEvent::MouseButtonPress, Qt::LeftButton, {30, 5});
    post(view, QEvent::MouseButtonRelease, Qt::LeftButton, {31, 5});
    EXPECT_EQ(nextWaits(view, 2), (std::vector<std::string>{"1,1,30", "2,0,31"}));
    resetMenuBar();
}

// Closing the frame window while the program waits for the mouse unwinds
// the wait (the process would then end).
TEST_F(FrameTest, ClosingTheFrameEndsTheWait) {
    QTimer::singleShot(20, [&] { frame->close(); });
    int k, x, y;
    EXPECT_THROW(waitOnMouseEvent(kMouseLeftDown, k, x, y), ApplicationClosing);
    EXPECT_TRUE(frame->closing());
}

// The next program in the process, after a fresh start, gets a new frame
// window whose modal dialogs and mouse waits run again.
TEST_F(FrameTest, AfterClosingAFreshStartGivesAFrameThatRuns) {
    QTimer::singleShot(20, [&] { frame->close(); });
    int k, x, y;
    EXPECT_THROW(waitOnMouseEvent(kMouseLeftDown, k, x, y), ApplicationClosing);
    test_support::freshStart();
    FrameWindow& next = installQtPlatform();
    EXPECT_FALSE(next.closing());
    next.show();
    QDialog dialog(&next);
    QTimer::singleShot(0, &dialog, [&] { dialog.accept(); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    openWindowUnit(kPlotUnit, "Plot");
    focusWindowUnit(kPlotUnit);
    QApplication::processEvents();
    auto* view = reinterpret_cast<QWidget*>(next.viewOf(kPlotUnit));
    ASSERT_NE(view, nullptr);
    QApplication::postEvent(
        view, new QMouseEvent(QEvent::MouseButtonPress, QPointF(7, 5), view->mapToGlobal(QPointF(7, 5)), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier));
    EXPECT_EQ(nextWaits(view, 1), std::vector<std::string>{"1,1,7"});
}

}  // namespace
}  // namespace platform::qt
