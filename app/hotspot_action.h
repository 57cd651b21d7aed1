#pragma once
// The plot window's mouse: the button handlers of the main loop, what each
// hot spot does, and the mouse-move routine that gives the cursor its shape.
//
//   hot spot                         left press                 cursor
//   1-3  modes 1-3 of the table      fitting parameters of the  I-beam
//                                    set shown (single-set form)
//   4    fit lines of the table      fitting parameters (tabs)  I-beam
//   5    conditioning lines          data-conditioning dialog   I-beam
//   6-8  title, x and y caption      plot-labels dialog         I-beam
//   9    the table's handle          drag the table             size-all
//   10   the text box                text box in the editor     I-beam
//   11   the text box's handle       drag the text box          size-all
//   12-16 selectors of sets 1-4, C   show that set              arrow, or
//                                                                no-entry when absent
// A left or right press inside the graph frame (not on a hot spot) starts a
// refresh with that click in its request (RefreshRequest::click), which its
// pass applies: a left click toggles an interval or sets the first fitted
// interval, a right click the last.
// Positions arrive in plot-window pixels and are turned into window units.
#include "core/state.h"

namespace app {

// Button handlers, called by the main program's mouse loop with the key
// state (not read) and the position in plot-window pixels.
void DOLEFTMOUSEBUTTON(core::Int& keystate, core::Int& x, core::Int& y);
void DOLEFTMOUSEBUTTONUP(core::Int& keystate, core::Int& x, core::Int& y);
void DORIGHTMOUSEBUTTON(core::Int& keystate, core::Int& x, core::Int& y);
// A right release (not passed on by the main loop): ends the wait state.
void DORIGHTMOUSEBUTTONUP(core::Int& keystate, core::Int& x, core::Int& y);

// The action of the hot spot in MOUSE_STATE.HOTSPOT_INDEX.
void HOTSPOT_ACTION();

// Mouse-move routine of units 40 and 0 outside the wait state.
void DOCURSOR(core::Int unit, core::Int event, core::Int keystate, core::Int x, core::Int y);

}  // namespace app
