/*
 * Keeps the module state in one function-local static and puts every process-wide block back to
 * its start value through resetCoreState.
 */
#include "core/module_state.h"

#include "core/code_tables.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/text_file.h"

namespace core {

detail::ModuleState& detail::moduleState() {
    // Built on the first call, so every caller shares this one instance.
    static ModuleState state;
    return state;
}

void resetCoreState() {
    resetInitialState();
    resetCodeTables();
    MESSAGE_STATUS = MESSAGE_STATUS_t{};
    detail::moduleState() = detail::ModuleState{};
    setWriteFaultForTests(WriteFault::None);
    resetRefusalsSaid();
}

}  // namespace core
