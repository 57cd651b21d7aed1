/*
 * Keeps the plotting library's one state object and resets it to starting values.
 */
#include "plot/module_state.h"

namespace plot {

ModuleState& moduleState() {
    static ModuleState state;
    return state;
}

// Assigns in place, so references held from moduleState() stay valid.
void resetPlotModuleState() { moduleState() = ModuleState{}; }

}  // namespace plot
