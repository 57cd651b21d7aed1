/*
 * Keeps one ModuleState, created on first use; resetReportsState overwrites it with defaults.
 */
#include "reports/module_state.h"

namespace reports {

detail::ModuleState& detail::moduleState() {
    static ModuleState state;
    return state;
}

void resetReportsState() { detail::moduleState() = detail::ModuleState{}; }

}  // namespace reports
