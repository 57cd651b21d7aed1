#include "app/hotspot_action.h"

namespace app {

// Placeholders until the real mouse handlers replace them.
void DOLEFTMOUSEBUTTON(core::Int&, core::Int&, core::Int&) {}
void DOLEFTMOUSEBUTTONUP(core::Int&, core::Int&, core::Int&) {}
void DORIGHTMOUSEBUTTON(core::Int&, core::Int&, core::Int&) {}
void DOCURSOR(core::Int, core::Int, core::Int, core::Int, core::Int) {}

}  // namespace app
