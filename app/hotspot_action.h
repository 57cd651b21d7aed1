#pragma once
// The plot window's mouse: button handlers of the main loop and the
// mouse-move routine.
#include "core/state.h"

namespace app {

// Button handlers, called by the main program's mouse loop with the key
// state and the position in plot-window pixels.
void DOLEFTMOUSEBUTTON(core::Int& keystate, core::Int& x, core::Int& y);
void DOLEFTMOUSEBUTTONUP(core::Int& keystate, core::Int& x, core::Int& y);
void DORIGHTMOUSEBUTTON(core::Int& keystate, core::Int& x, core::Int& y);

// Mouse-move routine of units 40 and 0 outside the wait state.
void DOCURSOR(core::Int unit, core::Int event, core::Int keystate, core::Int x, core::Int y);

}  // namespace app
