#pragma once
// The program's main routine: start-up (state, fitting-library test, frame
// window, menu bar, plot window with its banner), then the mouse loop on the
// plot window, for ever.
#include <functional>

#include "core/state.h"

namespace app {

// Start-up, then the mouse loop; never returns (the platform ends the
// process when the frame window closes).
void QUIBLEN2();

// The mouse loop of QUIBLEN2: gives the plot window the focus, waits for a
// left press, left release or right press and hands it to the plot
// window's handlers. A left press is handled once; its release only after a
// handled press (LEFT_DOWN_LATCH); a right press on the press; any other key
// state (both buttons, a key held) is dropped. Leaves only by an exception
// of the mouse wait.
void runMouseLoop();

// Frame-window set-up: title, size (at most 1280 x 1024), placement at the
// top-left corner, DOCURSOR for unit 0's mouse moves.
void GRAPHICSMODE();

// The height the plot window leaves free below itself on a screen of the
// given height: 120 up to 1024, 75 below 1100, else 0.
core::Int heightAllowance(core::Int screenHeight);

// The fitting library's presence test at start-up: binds it by its absolute
// path in the program's folder; when it cannot be loaded, one message box,
// and start-up goes on.
void testFittingLibrary();

// ---- seam for tests: the button handlers the loop calls (each empty
// member: the plot window's own handler). Returns the previous set.
struct MouseHandlers {
    std::function<void(core::Int& keystate, core::Int& x, core::Int& y)> leftDown;
    std::function<void(core::Int& keystate, core::Int& x, core::Int& y)> leftUp;
    std::function<void(core::Int& keystate, core::Int& x, core::Int& y)> rightDown;
};
MouseHandlers replaceMouseHandlers(MouseHandlers handlers);

}  // namespace app
