/*
 * Keeps the mouse registrations, the cursor and the wait source in the module state's mouse part.
 * Waits go to the installed source. Registrations are stored as one entry per unit and single
 * event bit, and dispatch looks a routine up by that bit. Each cursor change is passed to the
 * observer.
 */
#include "platform/api/mouse.h"

#include <map>
#include <utility>

#include "platform/api/detail/module_state.h"
#include "platform/api/windows.h"

namespace platform {
namespace {

detail::MouseState& ms() { return detail::moduleState().mouse; }

}  // namespace

MouseEvent ScriptedMouse::wait(int eventMask) {
    while (!events.empty()) {
        MouseEvent e = events.front();
        events.pop_front();
        // Events outside the mask are dropped for good; a later wait with a wider mask will not
        // see them.
        if (e.event & eventMask) return e;
    }
    throw MouseScriptExhausted();
}

std::shared_ptr<MouseWaitSource> setMouseWaitSource(std::shared_ptr<MouseWaitSource> source) {
    return std::exchange(ms().source, std::move(source));
}

int waitOnMouseEvent(int eventMask, int& keystate, int& x, int& y) {
    // Without a source, a fresh empty ScriptedMouse is created, so the first wait throws
    // MouseScriptExhausted.
    if (!ms().source) ms().source = std::make_shared<ScriptedMouse>();
    MouseEvent e = ms().source->wait(eventMask);
    keystate = e.keystate;
    x = e.x;
    y = e.y;
    return e.event;
}

int registerMouseEvent(int unit, int event, MouseRoutine routine) {
    if (!routine) return unregisterMouseEvent(unit, event);
    // The mask is split into bits 0x01 to kMouseMove: event 0x03 stores the same routine under
    // (unit, 0x01) and (unit, 0x02).
    for (int bit = 1; bit <= kMouseMove; bit <<= 1)
        if (event & bit) ms().routines[{unit, bit}] = routine;
    return 0;
}

int unregisterMouseEvent(int unit, int event) {
    for (int bit = 1; bit <= kMouseMove; bit <<= 1)
        if (event & bit) ms().routines.erase({unit, bit});
    return 0;
}

bool dispatchMouseEvent(const MouseEvent& e) {
    // The key is the event field as it is, so an event with two bits set finds no routine.
    auto it = ms().routines.find({e.unit, e.event});
    if (it == ms().routines.end()) return false;
    // A copy: the routine may register another in its place.
    MouseRoutine r = it->second;
    r(e.unit, e.event, e.keystate, e.x, e.y);
    return true;
}

CursorHandle loadSystemCursor(CursorShape shape) { return shape; }

CursorHandle setMouseCursor(CursorHandle cursor) {
    CursorShape previous = std::exchange(ms().cursor, cursor);
    if (ms().observer) ms().observer(cursor);
    return previous;
}

CursorHandle currentMouseCursor() { return ms().cursor; }

void setCursorObserver(std::function<void(CursorShape)> observer) { ms().observer = std::move(observer); }

void resetMouse() {
    ms().routines.clear();
    ms().cursor = CursorShape::Arrow;
    ms().source.reset();
}

}  // namespace platform
