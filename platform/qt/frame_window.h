#pragma once
// The frame window: a menu bar mirrored from the menu model, an area of
// child windows (one per open unit, each showing the unit's canvas; the run
// time's default window, unit 0, which the program never writes into, has
// none), and a status bar.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QPointF>
#include <QPointer>

#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "platform/api/menus.h"
#include "platform/api/mouse.h"
#include "platform/api/windows.h"

class QEventLoop;
class QMdiArea;
class QMdiSubWindow;
class QScrollArea;

namespace platform::qt {

class UnitView;

// Device pixels from a unit view's top-left corner to where its canvas is
// drawn, each way from 0 to below 1: where the scale factor places the
// view between two device pixels (at 1.5, an odd number of Qt's pixels
// from the window's corner), the canvas starts at the next whole one, so
// that each of its pixels is one of the device's and mouse positions map
// to the pixel shown under them.
QPointF canvasOffset(const QWidget* view);

class FrameWindow : public QMainWindow {
public:
    FrameWindow();
    ~FrameWindow() override;

    // Window-model events.
    void openUnit(int unit, const std::string& titleLatin1);
    void closeUnit(int unit);
    void applyConfig(int unit, const WindowConfig& config);
    void applyPlacement(int unit, const WindowPlacement& placement);
    void focusUnit(int unit);
    void repaintUnit(int unit);
    // The widest canvas the unit's window shows whole across, in device
    // pixels (see platform::windowViewWidth); 0 for a unit without a window
    // shown.
    int unitViewWidth(int unit) const;
    // The tallest canvas it shows whole down (platform::windowViewHeight).
    int unitViewHeight(int unit) const;
    // Scrolls a unit's window so that the part of its canvas (device
    // pixels) is in view.
    void showUnitPart(int unit, const QRect& devicePart);
    void showStatus(int message, const std::string& latin1);
    // Offers a unit window's close box, or shows that the window cannot be
    // closed (no close box, no Close in its window menu).
    void offerCloseBox(int unit, bool offered);
    void rebuildMenus();
    void runBuiltin(MenuBuiltin command);
    // The mouse cursor over the units' windows; the hourglass over all of
    // the program's windows until another shape is set.
    void setUnitCursor(CursorShape shape);

    // The blocking wait for a mouse event of the mask in the focused unit.
    // Button events that came while no wait was there to take them (the
    // program was busy, or a dialog that a press opened was running) are
    // taken first, in the order they came.
    MouseEvent waitForMouse(int mask);
    // From the unit views: every mouse event.
    void mouseEventFrom(const MouseEvent& e);
    // Tests: a wait that finds no event once the pending events are
    // processed throws MouseScriptExhausted instead of blocking.
    void setWaitsEndWhenIdle(bool on) { waitsEndWhenIdle_ = on; }
    // Forgets the button events no wait has taken.
    void discardMouseEvents();

    // Input held off while the program runs a batch (platform::InputBlock):
    // presses, double clicks, wheel and keys are discarded unless a modal
    // window has the input; closing the frame is remembered and carried out
    // when the block ends, after the input that came meanwhile is discarded.
    void blockInput(bool blocked);
    bool inputBlocked() const { return inputBlocked_; }
    bool closeRequested() const { return closeRequested_; }

    // The borders and title bar that the window system has put around the
    // frame (none known before it has: all 0).
    FrameMargins knownFrameMargins() const;

    bool closing() const { return closing_; }
    UnitView* viewOf(int unit) const;
    QMdiSubWindow* subWindowOf(int unit) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Borders and a title bar that the window system adds after the frame
    // was placed: the placement is made again with them.
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The units' windows close when the program closes their units; a
    // click on an offered close box is handed to the program.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Before the frame is painted, the views that a batch scrolled follow
    // their bars.
    bool event(QEvent* event) override;

private:
    std::optional<QSize> unitViewRoom(int unit) const;
    void placeSubWindow(int unit, QMdiSubWindow* sub, const WindowPlacement& placement);
    // The frame's client area for a placement: the whole frame within the
    // screen's available area.
    void placeFrame(const WindowPlacement& placement);
    void placeFrameAgainIfMarginsChanged();
    void queueButtonEvent(const MouseEvent& e);
    void offerButtonEvents();
    // Whether the bar has the model's menus and items (separators in their
    // places), so that only texts and states need to follow it.
    bool menusMatchModel() const;
    // The bar's menus as built, with one action per model item
    // (separators included).
    struct MirroredMenu {
        QPointer<QMenu> menu;
        std::vector<QPointer<QAction>> actions;
    };
    std::vector<MirroredMenu> menuMirror_;
    struct Unit {
        QPointer<QMdiSubWindow> sub;
        UnitView* view = nullptr;
        QScrollArea* scroll = nullptr;
        // The bars were moved while input was blocked; the view has not
        // followed them yet.
        bool viewBehindBars = false;
    };
    void moveViewsToBars();
    struct PendingWait {
        int mask = 0;
        bool done = false;
        MouseEvent event;
        QEventLoop* loop = nullptr;
    };
    QMdiArea* mdi_ = nullptr;
    std::map<int, Unit> units_;
    std::vector<PendingWait*> waits_;
    // Button events of the focused unit not yet taken by a wait.
    std::deque<MouseEvent> buttonEvents_;
    // The last left press seen while no release has come since.
    std::optional<MouseEvent> leftHeld_;
    bool waitsEndWhenIdle_ = false;
    // The filter on the application that discards input while blocked.
    QObject* inputDiscarder_ = nullptr;
    bool inputBlocked_ = false;
    bool closeRequested_ = false;
    bool closing_ = false;
    bool focusing_ = false;
    Qt::CursorShape cursor_ = Qt::ArrowCursor;
    bool busy_ = false;  // the hourglass is set over the program
    // The frame's last placement (kind 4) and the margins it was made with.
    std::optional<WindowPlacement> framePlacement_;
    FrameMargins placedMargins_;
    bool placingFrame_ = false;
};

}  // namespace platform::qt
