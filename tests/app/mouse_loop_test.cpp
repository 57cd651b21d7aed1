// The main loop's handling of button events: a left press once, its
// release only after a handled press, a right press on the press, other key
// states dropped.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/main_program.h"
#include "app/module_state.h"
#include "core/state.h"
#include "platform/api/mouse.h"
#include "platform/api/windows.h"

namespace {

using platform::MouseEvent;

// One scripted run: the events fed to the loop and the handler calls expected, written as letter
// plus x separated by single spaces.
struct LatchCase {
    const char* name;
    std::vector<MouseEvent> events;
    const char* handled;  // D left press, U left release, R right press (with x)
    // When true, the press handler clears LEFT_DOWN_LATCH, so the release that follows is expected
    // to be dropped: the last case yields "D1", not "D1 U2".
    bool pressClearsLatch = false;
};

// Events go to the plot unit with y 0; x only tells the handler calls apart.
MouseEvent ev(int event, int keystate, int x = 0) { return {platform::kPlotUnit, event, keystate, x, 0}; }

TEST(MouseLoop, LatchTable) {
    using namespace platform;
    const LatchCase cases[] = {
        {"press, release", {ev(kMouseLeftDown, 1, 1), ev(kMouseLeftUp, 0, 2)}, "D1 U2"},
        {"lone release", {ev(kMouseLeftUp, 0)}, ""},
        {"press, press, release",
         {ev(kMouseLeftDown, 1, 1), ev(kMouseLeftDown, 1, 2), ev(kMouseLeftUp, 0, 3)},
         "D1 U3"},
        {"left press with the right button held", {ev(kMouseLeftDown, 3)}, ""},
        {"left press with shift", {ev(kMouseLeftDown, 1 | kKeyShift)}, ""},
        {"right press and its release", {ev(kMouseRightDown, 2, 4), ev(kMouseRightUp, 0, 5)}, "R4"},
        {"press in the plot area clears the latch", {ev(kMouseLeftDown, 1, 1), ev(kMouseLeftUp, 0, 2)}, "D1", true},
    };
    for (const LatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Core state, module mouse state and the mouse are reset for each case, so a latch set by
        // one case cannot carry into the next.
        core::resetInitialState();
        app::detail::moduleState().MOUSE_STATE = {};
        resetMouse();
        auto script = std::make_shared<ScriptedMouse>();
        script->events.assign(c.events.begin(), c.events.end());
        setMouseWaitSource(script);
        std::string handled;
        // Appends the letter and x, with a space before every entry but the first; a press at 1
        // and a release at 2 give "D1 U2".
        auto note = [&](const char* what, core::Int x) {
            handled += (handled.empty() ? "" : " ") + std::string(what) + std::to_string(x);
        };
        // The handlers in place before are kept and put back after the case.
        auto previous = app::replaceMouseHandlers({
            [&](core::Int&, core::Int& x, core::Int&) {
                note("D", x);
                if (c.pressClearsLatch) app::detail::moduleState().MOUSE_STATE.LEFT_DOWN_LATCH = textio::kFalse;
            },
            [&](core::Int&, core::Int& x, core::Int&) { note("U", x); },
            [&](core::Int&, core::Int& x, core::Int&) { note("R", x); },
        });
        // Each case ends when the scripted events run out, which throws MouseScriptExhausted out
        // of the loop.
        EXPECT_THROW(app::runMouseLoop(), MouseScriptExhausted);
        EXPECT_EQ(handled, c.handled);
        app::replaceMouseHandlers(std::move(previous));
    }
    resetMouse();
}

}  // namespace
