#include "platform/api/module_state.h"

#include "platform/api/detail/module_state.h"

namespace platform {

detail::ModuleState& detail::moduleState() {
    static ModuleState state;
    return state;
}

void resetPlatformState() {
    // The GUI-thread poster is an atomic apart from the module state.
    detail::clearGuiThreadPoster();
    detail::moduleState() = detail::ModuleState{};
}

}  // namespace platform
