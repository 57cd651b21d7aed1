/*
 * Keeps one function-local ModuleState for the whole process, built on the first call.
 */
#include "app/module_state.h"

namespace app {

detail::ModuleState& detail::moduleState() {
    static ModuleState state;
    return state;
}

// Assigning a fresh ModuleState frees the old grid through its unique_ptr.
void resetAppState() { detail::moduleState() = detail::ModuleState{}; }

}  // namespace app
