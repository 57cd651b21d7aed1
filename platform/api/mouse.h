#pragma once
// Mouse events of the window units: the blocking wait for a button event,
// routines registered per unit and event, and the mouse cursor.
//
// Everything runs on the one GUI thread. The blocking wait is served by a
// MouseWaitSource: the Qt layer's runs a nested event loop until a matching
// event arrives in the window that has the focus (menu commands, dialogs
// and registered routines run inside it); tests install a scripted source.
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>

namespace platform {

// Event bits (for waits, registrations and the event argument of routines).
inline constexpr int kMouseLeftDown = 0x01;
inline constexpr int kMouseLeftUp = 0x02;
inline constexpr int kMouseLeftDoubleClick = 0x04;
inline constexpr int kMouseRightDown = 0x08;
inline constexpr int kMouseRightUp = 0x10;
inline constexpr int kMouseRightDoubleClick = 0x20;
inline constexpr int kMouseMove = 0x40;

// Key state bits: the buttons held and the modifier keys held, after the
// event (a left press reports 1, its release 0, a right press 2).
inline constexpr int kKeyLeftButton = 0x01;
inline constexpr int kKeyRightButton = 0x02;
inline constexpr int kKeyShift = 0x04;
inline constexpr int kKeyControl = 0x08;

struct MouseEvent {
    int unit = 0;
    int event = 0;  // one of the event bits
    int keystate = 0;
    int x = 0;  // window pixels (viewport coordinates of the unit)
    int y = 0;
};

// Thrown by a scripted source when it has no event left, so that a test
// can leave a loop that never ends by itself.
struct MouseScriptExhausted : std::runtime_error {
    MouseScriptExhausted() : std::runtime_error("mouse script exhausted") {}
};

class MouseWaitSource {
public:
    virtual ~MouseWaitSource() = default;
    // Blocks until an event of the mask arrives in the focused unit.
    virtual MouseEvent wait(int eventMask) = 0;
};

// Events in the given order; events outside the mask are skipped, as the
// blocking wait ignores them.
class ScriptedMouse : public MouseWaitSource {
public:
    std::deque<MouseEvent> events;
    MouseEvent wait(int eventMask) override;
};

std::shared_ptr<MouseWaitSource> setMouseWaitSource(std::shared_ptr<MouseWaitSource> source);

// The blocking wait in the focused unit. Returns the event bit that
// occurred; keystate and (x, y) receive the key state and position.
int waitOnMouseEvent(int eventMask, int& keystate, int& x, int& y);

// Routines per unit and event bit; registering again replaces, an empty
// routine removes. Returns 0.
using MouseRoutine = std::function<void(int unit, int event, int keystate, int x, int y)>;
int registerMouseEvent(int unit, int event, MouseRoutine routine);
int unregisterMouseEvent(int unit, int event);
// Calls the routine registered for the event's unit and bit, if any;
// returns whether one ran. The Qt layer calls it for every mouse event.
bool dispatchMouseEvent(const MouseEvent& e);

// Mouse cursors. A handle stands for one shape (the run time loads them by
// name and keeps the handles).
enum class CursorShape { Arrow, Wait, IBeam, SizeAll, No };
using CursorHandle = CursorShape;
CursorHandle loadSystemCursor(CursorShape shape);
// Sets the cursor over the window units; returns the previous one.
CursorHandle setMouseCursor(CursorHandle cursor);
CursorHandle currentMouseCursor();
// The Qt layer shows cursor changes.
void setCursorObserver(std::function<void(CursorShape)> observer);

// Forgets every registration, the cursor and the wait source (tests).
void resetMouse();

}  // namespace platform
