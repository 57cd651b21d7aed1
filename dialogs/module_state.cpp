#include "dialogs/module_state.h"

namespace dialogs {

GenModeParams initialGenModeParams() {
    GenModeParams p{};
    for (int t = 1; t <= kComponentSets; ++t) {
        for (int m = 1; m <= kModes; ++m) {
            p(1, m, t) = 0.0f;
            p(2, m, t) = 1.0f;
            p(3, m, t) = 1.5f;
        }
    }
    return p;
}

detail::ModuleState& detail::moduleState() {
    static ModuleState state;
    return state;
}

void resetDialogsState() {
    // The records are released from the dialog layer before they are
    // dropped.
    for (platform::DialogRecord* r : detail::moduleState().records->all()) platform::resetDialogRecord(*r);
    detail::moduleState() = detail::ModuleState{};
}

}  // namespace dialogs
