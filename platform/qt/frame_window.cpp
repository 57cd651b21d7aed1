#include "platform/qt/frame_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/api/file_dialog.h"
#include "platform/api/graphics.h"
#include "platform/api/message_box.h"
#include "platform/qt/qt_platform.h"
#include "textio/latin1.h"

namespace platform::qt {

// The program's text (Latin-1, with the characters of file names beyond it
// as textio::nameText marks them) as the user reads it.
QString fromLatin1(const std::string& s) { return QString::fromStdString(textio::textToUtf8(s)); }

namespace {

// Qt's (logical) pixels from the program's device pixels: a size or place,
// and the part of the screen a rectangle of device pixels covers whole.
int qtPixels(double devicePixels) { return int(std::lround(devicePixels / devicePixelsPerPixel())); }
QRect qtRectWithin(int x, int y, int width, int height) {
    const double r = devicePixelsPerPixel();
    const QPoint from(int(std::ceil(x / r)), int(std::ceil(y / r)));
    const QPoint to(int(std::floor((x + width) / r)), int(std::floor((y + height) / r)));
    return QRect(from, QSize(std::max(1, to.x() - from.x()), std::max(1, to.y() - from.y())));
}

// A unit window's scroll area, which can be told to move its view to where
// its bars stand.
class UnitScrollArea : public QScrollArea {
public:
    void followBars() { scrollContentsBy(0, 0); }  // the view placed by the bars' values
};

// A unit window's title bar: title, minimise and maximise always; the close
// box and the window menu (which also closes) only where offered.
Qt::WindowFlags windowFlagsFor(bool closeBox) {
    Qt::WindowFlags f = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint;
    if (closeBox) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return f;
}

// Discards the user's input to every window of the program but a modal
// one. Releases pass (a release without its press does nothing, and widgets
// that saw the press before the block began get theirs).
class InputDiscarder : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::NonClientAreaMouseButtonPress:
            case QEvent::NonClientAreaMouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TabletPress:
                return QApplication::activeModalWidget() == nullptr && QApplication::activePopupWidget() == nullptr;
            default: return false;
        }
    }
};

// The keys a unit's key routine may take: the arrows, Home, End, Enter and
// Space without a modifier, Tab and Shift+Tab.
std::optional<UnitKey> unitKeyOf(const QKeyEvent& e) {
    const Qt::KeyboardModifiers mods = e.modifiers() & ~Qt::KeypadModifier;
    if (e.key() == Qt::Key_Backtab || (e.key() == Qt::Key_Tab && mods == Qt::ShiftModifier)) return UnitKey::Backtab;
    if (mods != Qt::NoModifier) return std::nullopt;
    switch (e.key()) {
        case Qt::Key_Up: return UnitKey::Up;
        case Qt::Key_Down: return UnitKey::Down;
        case Qt::Key_Left: return UnitKey::Left;
        case Qt::Key_Right: return UnitKey::Right;
        case Qt::Key_Home: return UnitKey::Home;
        case Qt::Key_End: return UnitKey::End;
        case Qt::Key_Return:
        case Qt::Key_Enter: return UnitKey::Enter;
        case Qt::Key_Space: return UnitKey::Space;
        case Qt::Key_Tab: return UnitKey::Tab;
        default: return std::nullopt;
    }
}

}  // namespace

QPointF canvasOffset(const QWidget* view) {
    const double r = devicePixelsPerPixel();
    const QPoint at = view->mapTo(view->window(), QPoint(0, 0));
    const auto past = [r](int logical) {
        const double device = logical * r;
        const double offset = std::ceil(device) - device;
        return offset < 1e-6 || offset > 1.0 - 1e-6 ? 0.0 : offset;
    };
    return {past(at.x()), past(at.y())};
}

// Shows one unit's canvas pixel for pixel on the device (the canvas counts
// device pixels) and turns mouse input into the layer's events (positions
// in canvas pixels).
class UnitView : public QWidget {
public:
    UnitView(FrameWindow* frame, int unit) : frame_(frame), unit_(unit) {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        fitToCanvas();
    }
    void fitToCanvas() {
        CanvasView v = canvasOf(unit_);
        const double r = devicePixelsPerPixel();
        setFixedSize(std::max(1, int(std::ceil(v.width / r))), std::max(1, int(std::ceil(v.height / r))));
    }

    // The canvas changed: the view is painted again once, however many
    // drawing calls change it before the paint comes (a hidden view is
    // painted whole when shown).
    void canvasChanged() {
        if (paintPending_) return;
        paintPending_ = true;
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        paintPending_ = false;
        CanvasView v = canvasOf(unit_);
        QImage img(reinterpret_cast<const uchar*>(v.pixels), v.width, v.height, v.width * 4, QImage::Format_RGB32);
        QPainter p(this);
        const double r = devicePixelsPerPixel();
        if (r == 1.0) {
            p.drawImage(e->rect(), img, e->rect());
            return;
        }
        // Each canvas pixel on one device pixel, from the first whole
        // device pixel of the view (at a scale of 1.5 a view can start
        // between two); the painter keeps to the part to paint.
        p.fillRect(e->rect(), palette().dark());
        img.setDevicePixelRatio(r);
        p.drawImage(canvasOffset(this) / r, img);
    }
    void mousePressEvent(QMouseEvent* e) override { send(e, true); }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        // A double click is a second press for the wait; routines for
        // double clicks get it as such.
        send(e, true);
        int bit = e->button() == Qt::LeftButton    ? kMouseLeftDoubleClick
                  : e->button() == Qt::RightButton ? kMouseRightDoubleClick
                                                   : 0;
        if (bit) dispatchMouseEvent({unit_, bit, keys(e), atX(e), atY(e)});
    }
    void mouseReleaseEvent(QMouseEvent* e) override { send(e, false); }
    void mouseMoveEvent(QMouseEvent* e) override {
        frame_->mouseEventFrom({unit_, kMouseMove, keys(e), atX(e), atY(e)});
    }

private:
    int atX(const QMouseEvent* e) const {
        return int(std::floor(e->position().x() * devicePixelsPerPixel() - canvasOffset(this).x()));
    }
    int atY(const QMouseEvent* e) const {
        return int(std::floor(e->position().y() * devicePixelsPerPixel() - canvasOffset(this).y()));
    }
    static int keys(const QMouseEvent* e) {
        int k = 0;
        if (e->buttons() & Qt::LeftButton) k |= kKeyLeftButton;
        if (e->buttons() & Qt::RightButton) k |= kKeyRightButton;
        if (e->modifiers() & Qt::ShiftModifier) k |= kKeyShift;
        if (e->modifiers() & Qt::ControlModifier) k |= kKeyControl;
        return k;
    }
    void send(QMouseEvent* e, bool press) {
        int bit = 0;
        if (e->button() == Qt::LeftButton)
            bit = press ? kMouseLeftDown : kMouseLeftUp;
        else if (e->button() == Qt::RightButton)
            bit = press ? kMouseRightDown : kMouseRightUp;
        if (!bit) return;
        if (press && focusedWindowUnit() != unit_) focusWindowUnit(unit_);
        frame_->mouseEventFrom({unit_, bit, keys(e), atX(e), atY(e)});
    }
    FrameWindow* frame_;
    int unit_;
    bool paintPending_ = false;
};

FrameWindow::FrameWindow() {
    mdi_ = new QMdiArea(this);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    statusBar();
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (!sub || focusing_) return;
        for (auto& [unit, u] : units_)
            if (u.sub == sub && focusedWindowUnit() != unit) {
                focusing_ = true;
                focusWindowUnit(unit);
                focusing_ = false;
            }
    });
    rebuildMenus();
}

FrameWindow::~FrameWindow() {
    // The units' windows go with the area: nothing of this window may hear
    // of it any more.
    if (mdi_) mdi_->disconnect(this);
}

UnitView* FrameWindow::viewOf(int unit) const {
    auto it = units_.find(unit);
    return it == units_.end() ? nullptr : it->second.view;
}

QMdiSubWindow* FrameWindow::subWindowOf(int unit) const {
    auto it = units_.find(unit);
    return it == units_.end() ? nullptr : it->second.sub.data();
}

void FrameWindow::openUnit(int unit, const std::string& titleLatin1) {
    if (units_.count(unit) && (units_[unit].sub || units_[unit].view)) return;
    Unit u;
    if (unit == kDefaultUnit) {
        // The run time's default window has nothing to show: the program
        // never writes into it, only minimises it out of the way. It gets
        // no window, so that no nameless empty one stands in the frame.
        u.view = new UnitView(this, unit);
        u.view->hide();
        units_[unit] = u;
        return;
    }
    u.view = new UnitView(this, unit);
    u.view->setCursor(cursor_);
    u.scroll = new UnitScrollArea;
    u.scroll->setWidget(u.view);
    u.scroll->setWidgetResizable(false);
    u.scroll->setBackgroundRole(QPalette::Dark);
    u.scroll->installEventFilter(this);  // the keys of a unit with a key routine
    u.sub = mdi_->addSubWindow(u.scroll, windowFlagsFor(false));
    u.sub->setAttribute(Qt::WA_DeleteOnClose, false);
    u.sub->installEventFilter(this);
    u.sub->setWindowTitle(fromLatin1(titleLatin1).trimmed());
    u.sub->resize(640, 480);
    units_[unit] = u;
    focusing_ = true;
    u.sub->show();
    focusing_ = false;
    focusUnit(focusedWindowUnit());
}

void FrameWindow::offerCloseBox(int unit, bool offered) {
    QMdiSubWindow* sub = subWindowOf(unit);
    if (!sub || sub->windowFlags() == windowFlagsFor(offered)) return;
    // A sub-window's title bar keeps the buttons it was added with: it is
    // added again with the new ones, where it was.
    const QRect geometry = sub->geometry();
    const bool shown = sub->isVisible();
    focusing_ = true;
    mdi_->removeSubWindow(sub);
    mdi_->addSubWindow(sub, windowFlagsFor(offered));
    sub->setGeometry(geometry);
    if (shown) sub->show();
    focusing_ = false;
    focusUnit(focusedWindowUnit());
}

void FrameWindow::closeUnit(int unit) {
    auto it = units_.find(unit);
    if (it == units_.end()) return;
    focusing_ = true;
    if (it->second.sub) {
        mdi_->removeSubWindow(it->second.sub);
        delete it->second.sub.data();
    } else {
        delete it->second.view;  // a unit without a window of its own
    }
    units_.erase(it);
    focusing_ = false;
}

void FrameWindow::applyConfig(int unit, const WindowConfig& c) {
    if (unit == kFrameWindow) {
        if (!c.title.empty()) setWindowTitle(fromLatin1(c.title).trimmed());
        return;
    }
    auto it = units_.find(unit);
    if (it == units_.end()) return;
    if (!c.title.empty() && it->second.sub) it->second.sub->setWindowTitle(fromLatin1(c.title).trimmed());
    it->second.view->fitToCanvas();
    it->second.view->update();
}

void FrameWindow::applyPlacement(int unit, const WindowPlacement& p) {
    if (unit == kFrameWindow) {
        if (p.kind == kPlaceMinimize) {
            showMinimized();
            return;
        }
        placeFrame(p);
        return;
    }
    QMdiSubWindow* sub = subWindowOf(unit);
    if (!sub) return;
    // The area activates windows as they change; the focus stays where the
    // program put it.
    focusing_ = true;
    placeSubWindow(unit, sub, p);
    focusing_ = false;
    focusUnit(focusedWindowUnit());
}

void FrameWindow::placeFrame(const WindowPlacement& p) {
    // The placement gives the whole frame; the window system adds its
    // borders and title bar around the client area set here.
    framePlacement_ = p;
    placedMargins_ = frameMargins();
    const ScreenArea outer = frameOuterArea(p);
    const FrameMargins& m = placedMargins_;
    placingFrame_ = true;
    showNormal();
    setGeometry(qtRectWithin(outer.x + m.left, outer.y + m.top, outer.width - m.left - m.right,
                             outer.height - m.top - m.bottom));
    placingFrame_ = false;
}

FrameMargins FrameWindow::knownFrameMargins() const {
    const QRect outer = frameGeometry(), inner = geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

void FrameWindow::placeFrameAgainIfMarginsChanged() {
    if (placingFrame_ || !framePlacement_ || isMinimized() || isMaximized()) return;
    if (frameMargins() != placedMargins_) placeFrame(*framePlacement_);
}

void FrameWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    placeFrameAgainIfMarginsChanged();
}

void FrameWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    placeFrameAgainIfMarginsChanged();
}

void FrameWindow::placeSubWindow(int unit, QMdiSubWindow* sub, const WindowPlacement& p) {
    if (p.kind == kPlaceMinimize) {
        sub->showMinimized();
        return;
    }
    // Child windows are placed in character cells of their font (device
    // pixels), within the frame's client area.
    WindowConfig c = getWindowConfig(unit);
    int cw = std::max(1, (c.fontsize >> 16) & 0xFFFF), ch = std::max(1, c.fontsize & 0xFFFF);
    QSize area = mdi_->viewport()->size();
    int x = std::clamp(qtPixels(double(p.x) * cw), 0, std::max(0, area.width() - 40));
    int y = std::clamp(qtPixels(double(p.y) * ch), 0, std::max(0, area.height() - 40));
    long w = std::clamp(long(qtPixels(double(p.width) * cw)), 40L, long(std::max(40, area.width() - x)));
    long h = std::clamp(long(qtPixels(double(p.height) * ch)), 40L, long(std::max(40, area.height() - y)));
    sub->showNormal();
    sub->setGeometry(x, y, int(w), int(h));
}

void FrameWindow::focusUnit(int unit) {
    QMdiSubWindow* sub = subWindowOf(unit);
    // A batch that takes no input moves the focus between its windows to
    // draw into them: their activation, which repaints both, waits for the
    // block's end.
    if (!sub || focusing_ || inputBlocked_) return;
    // A window that takes keys keeps the keyboard while the program draws
    // in or waits on another: only the user moves it away.
    if (QMdiSubWindow* active = mdi_->activeSubWindow(); active && active != sub)
        for (const auto& [other, u] : units_)
            if (u.sub == active && hasUnitKeyRoutine(other)) return;
    focusing_ = true;
    if (!sub->isMinimized()) mdi_->setActiveSubWindow(sub);
    focusing_ = false;
}

void FrameWindow::repaintUnit(int unit) {
    if (UnitView* v = viewOf(unit)) v->canvasChanged();
}

// The room a unit's window shows of its view, less a scroll bar that the
// view's other extent calls for; none when the window is not shown.
std::optional<QSize> FrameWindow::unitViewRoom(int unit) const {
    auto it = units_.find(unit);
    if (it == units_.end() || !it->second.scroll || !it->second.sub || !it->second.sub->isVisible() ||
        it->second.sub->isMinimized())
        return std::nullopt;
    QScrollArea* scroll = it->second.scroll;
    // The window's placement has been laid out into its scroll area.
    if (QLayout* layout = it->second.sub->layout()) layout->activate();
    const QSize room = scroll->maximumViewportSize();
    const QSize view = it->second.view->size();
    return QSize(
        room.width() - (view.height() > room.height() ? scroll->verticalScrollBar()->sizeHint().width() : 0),
        room.height() - (view.width() > room.width() ? scroll->horizontalScrollBar()->sizeHint().height() : 0));
}

int FrameWindow::unitViewWidth(int unit) const {
    const std::optional<QSize> room = unitViewRoom(unit);
    return room ? std::max(1, int(std::floor(room->width() * devicePixelsPerPixel()))) : 0;
}

int FrameWindow::unitViewHeight(int unit) const {
    const std::optional<QSize> room = unitViewRoom(unit);
    return room ? std::max(1, int(std::floor(room->height() * devicePixelsPerPixel()))) : 0;
}

void FrameWindow::showUnitPart(int unit, const QRect& devicePart) {
    auto it = units_.find(unit);
    if (it == units_.end() || !it->second.scroll) return;
    const double r = devicePixelsPerPixel();
    const QRect part(QPoint(int(std::floor(devicePart.left() / r)), int(std::floor(devicePart.top() / r))),
                     QPoint(int(std::ceil(devicePart.right() / r)), int(std::ceil(devicePart.bottom() / r))));
    const QPoint c = part.center();
    QScrollArea* scroll = it->second.scroll;
    if (!inputBlocked_) {
        scroll->ensureVisible(c.x(), c.y(), part.width() / 2 + 1, part.height() / 2 + 1);
        return;
    }
    // A batch shows a part at each of its steps and paints now and then:
    // the bars take their values at once, the view follows them when the
    // frame is painted next (or the batch ends), not at every step.
    const QSignalBlocker holdH(scroll->horizontalScrollBar()), holdV(scroll->verticalScrollBar());
    scroll->ensureVisible(c.x(), c.y(), part.width() / 2 + 1, part.height() / 2 + 1);
    it->second.viewBehindBars = true;
}

void FrameWindow::moveViewsToBars() {
    for (auto& entry : units_) {
        Unit& u = entry.second;
        if (std::exchange(u.viewBehindBars, false) && u.scroll) static_cast<UnitScrollArea*>(u.scroll)->followBars();
    }
}

bool FrameWindow::event(QEvent* event) {
    if (event->type() == QEvent::UpdateRequest) moveViewsToBars();
    return QMainWindow::event(event);
}

void FrameWindow::showStatus(int message, const std::string& latin1) {
    if (message == kStatusMouseWait && waits_.empty()) return;
    statusBar()->showMessage(fromLatin1(latin1).trimmed());
}

bool FrameWindow::menusMatchModel() const {
    const auto& menus = platform::menuBar();
    if (menus.size() != menuMirror_.size()) return false;
    for (std::size_t m = 0; m < menus.size(); ++m) {
        const MirroredMenu& mirror = menuMirror_[m];
        if (!mirror.menu || mirror.actions.size() != menus[m].items.size()) return false;
        for (std::size_t i = 0; i < menus[m].items.size(); ++i)
            if (!mirror.actions[i] || mirror.actions[i]->isSeparator() != menus[m].items[i].separator()) return false;
    }
    return true;
}

void FrameWindow::rebuildMenus() {
    QMenuBar* bar = menuBar();
    const auto& menus = platform::menuBar();
    if (!menusMatchModel()) {
        // The bar's menus and items in the model's order. The menus of the
        // previous bar go with their items and connections.
        bar->clear();
        for (MirroredMenu& old : menuMirror_)
            if (old.menu) old.menu->deleteLater();
        menuMirror_.clear();
        for (std::size_t m = 0; m < menus.size(); ++m) {
            MirroredMenu mirror;
            mirror.menu = bar->addMenu(fromLatin1(menus[m].title));
            for (std::size_t i = 0; i < menus[m].items.size(); ++i) {
                if (menus[m].items[i].separator()) {
                    mirror.actions.push_back(mirror.menu->addSeparator());
                    continue;
                }
                QAction* a = mirror.menu->addAction(QString());
                int menuNo = int(m) + 1, itemNo = int(i) + 1;
                // Queued: the routine may change this very menu.
                connect(
                    a, &QAction::triggered, this, [menuNo, itemNo] { chooseMenuItem(menuNo, itemNo); },
                    Qt::QueuedConnection);
                mirror.actions.push_back(a);
            }
            menuMirror_.push_back(std::move(mirror));
        }
    }
    // Titles, texts and states, changed in place.
    for (std::size_t m = 0; m < menus.size(); ++m) {
        QMenu* menu = menuMirror_[m].menu;
        const QString title = fromLatin1(menus[m].title);
        if (menu->title() != title) menu->setTitle(title);
        menu->setEnabled(!(menus[m].state & kMenuGrayed));
        for (std::size_t i = 0; i < menus[m].items.size(); ++i) {
            const MenuItem& item = menus[m].items[i];
            if (item.separator()) continue;
            QAction* a = menuMirror_[m].actions[i];
            const QString text = fromLatin1(item.text);
            if (a->text() != text) a->setText(text);
            a->setEnabled(!item.grayed());
            a->setCheckable(item.checked());
            a->setChecked(item.checked());
        }
    }
}

void FrameWindow::runBuiltin(MenuBuiltin command) {
    // Save, Print and Copy take the plot, whichever window has the focus
    // (the multi-fit window's file list is no plot).
    const int unit = subWindowOf(kPlotUnit) ? kPlotUnit : focusedWindowUnit();
    switch (command) {
        case MenuBuiltin::Exit: close(); break;
        case MenuBuiltin::SavePlot: {
            FileDialogRequest r;
            r.save = true;
            r.title = "Save As";
            r.filters = {{"Bitmap Files", "*.bmp"}, {"All Files", "*.*"}};
            r.defaultExtension = "bmp";
            r.overwritePrompt = true;
            // The program's file writer replaces the file in one step (or says
            // why it did not).
            if (auto name = runFileDialog(r)) writeBuiltinFile(*name, unitAsBmp(unit));
            break;
        }
        case MenuBuiltin::Copy: QGuiApplication::clipboard()->setImage(unitImage(unit)); break;
        case MenuBuiltin::Print: {
            QPrinter printer;
            QPrintDialog dialog(&printer, this);
            if (dialog.exec() != QDialog::Accepted) break;
            QImage img = unitImage(unit);
            QPainter p(&printer);
            QRect page = p.viewport();
            QSize size = img.size().scaled(page.size(), Qt::KeepAspectRatio);
            p.setViewport(page.x(), page.y(), size.width(), size.height());
            p.setWindow(img.rect());
            p.drawImage(0, 0, img);
            break;
        }
        case MenuBuiltin::SelectAll:  // Copy always takes the whole window
        case MenuBuiltin::SelectText:
        case MenuBuiltin::SelectGraphics:
        case MenuBuiltin::Paste:
        case MenuBuiltin::None: break;
    }
}

void FrameWindow::setUnitCursor(CursorShape shape) {
    // The hourglass covers every window of the program, and at once: the
    // refresh that asks for it goes on working on this thread without
    // taking events, so a shape that waits for the pointer to come over the
    // plot, as the others do, would never show.
    const bool busy = shape == CursorShape::Wait;
    if (busy != busy_) {
        busy_ = busy;
        if (busy) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            // Hand the change to the window system before the work starts.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        } else {
            QGuiApplication::restoreOverrideCursor();
        }
    }
    switch (shape) {
        case CursorShape::Arrow: cursor_ = Qt::ArrowCursor; break;
        case CursorShape::Wait: cursor_ = Qt::WaitCursor; break;
        case CursorShape::IBeam: cursor_ = Qt::IBeamCursor; break;
        case CursorShape::SizeAll: cursor_ = Qt::SizeAllCursor; break;
        case CursorShape::No: cursor_ = Qt::ForbiddenCursor; break;
    }
    for (auto& [unit, u] : units_)
        if (u.view) u.view->setCursor(cursor_);
}

MouseEvent FrameWindow::waitForMouse(int mask) {
    if (closing_) throw ApplicationClosing();
    QEventLoop loop;
    PendingWait w;
    w.mask = mask;
    w.loop = &loop;
    waits_.push_back(&w);
    offerButtonEvents();
    std::string text = statusText(kStatusMouseWait);
    statusBar()->showMessage(fromLatin1(text).trimmed());
    if (waitsEndWhenIdle_) {
        constexpr int kRounds = 5;
        for (int i = 0; i < kRounds && !w.done && !closing_; ++i) QCoreApplication::processEvents();
    } else {
        while (!w.done && !closing_) loop.exec();
    }
    waits_.erase(std::find(waits_.begin(), waits_.end(), &w));
    if (w.done) return w.event;
    if (closing_) throw ApplicationClosing();
    throw MouseScriptExhausted();
}

void FrameWindow::mouseEventFrom(const MouseEvent& e) {
    // While input is blocked a release (its press was discarded) reaches no
    // routine and no wait.
    if (inputBlocked_ && e.event != kMouseMove) return;
    dispatchMouseEvent(e);
    switch (e.event) {
        case kMouseLeftDown:
            // Every press has its release. A release that no view saw (the
            // press opened a modal dialog, which took the input until the
            // button was up) is given back before the next press, so that the
            // program sees each press and release once, in order.
            if (leftHeld_) queueButtonEvent({leftHeld_->unit, kMouseLeftUp, 0, e.x, e.y});
            leftHeld_ = e;
            break;
        case kMouseLeftUp: leftHeld_.reset(); break;
        case kMouseRightDown:
        case kMouseRightUp: break;
        default: return;  // moves and double clicks go to the registered routines alone
    }
    queueButtonEvent(e);
}

void FrameWindow::queueButtonEvent(const MouseEvent& e) {
    // The wait takes the events of the window that has the focus.
    if (e.unit != focusedWindowUnit()) return;
    buttonEvents_.push_back(e);
    offerButtonEvents();
}

void FrameWindow::offerButtonEvents() {
    if (waits_.empty()) return;
    PendingWait* w = waits_.back();
    while (!w->done && !buttonEvents_.empty()) {
        const MouseEvent e = buttonEvents_.front();
        buttonEvents_.pop_front();
        if (!(e.event & w->mask)) continue;  // the wait ignores it
        w->event = e;
        w->done = true;
        w->loop->quit();
    }
}

void FrameWindow::discardMouseEvents() {
    buttonEvents_.clear();
    leftHeld_.reset();
}

bool FrameWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        for (const auto& [unit, u] : units_) {
            if (u.scroll != watched || !hasUnitKeyRoutine(unit)) continue;
            const std::optional<UnitKey> key = unitKeyOf(*static_cast<QKeyEvent*>(event));
            // The unit's routine may close the unit: nothing of it is used
            // after it ran.
            return key && unitKeyPressed(unit, *key);
        }
    }
    if (event->type() == QEvent::Close && qobject_cast<QMdiSubWindow*>(watched)) {
        event->ignore();
        // The program decides, once the window's own event is over (its
        // routine may close the unit and so delete this window).
        for (const auto& [unit, u] : units_)
            if (u.sub == watched && hasCloseBox(unit))
                QTimer::singleShot(0, this, [unit = unit] { closeBoxClicked(unit); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void FrameWindow::blockInput(bool blocked) {
    if (blocked == inputBlocked_) return;
    if (blocked) {
        if (!inputDiscarder_) inputDiscarder_ = new InputDiscarder(this);
        QCoreApplication::instance()->installEventFilter(inputDiscarder_);
        inputBlocked_ = true;
        return;
    }
    moveViewsToBars();
    // What the user gave meanwhile and the window system still holds is
    // discarded too, before input is taken again.
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(inputDiscarder_);
    inputBlocked_ = false;
    discardMouseEvents();
    focusUnit(focusedWindowUnit());
    if (std::exchange(closeRequested_, false)) close();
}

void FrameWindow::closeEvent(QCloseEvent* event) {
    if (inputBlocked_ && !closing_) {
        // The run in hand stops after its step; the frame closes at its end.
        closeRequested_ = true;
        event->ignore();
        return;
    }
    closing_ = true;
    for (PendingWait* w : waits_) w->loop->quit();
    event->accept();
    QCoreApplication::exit(0);
}

}  // namespace platform::qt
