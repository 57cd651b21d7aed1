/*
 * Builds, once per process, the list of ModuleBlock entries for every module the test program
 * links. It expands each module's exported block-list macro with a local macro that turns a name
 * and a place into a moduleBlock entry. The layers are listed from the top down: the windowed
 * modules first, then the display-free ones, then the engine.
 */
#include "support/module_blocks.h"

// Each module's list under the condition of the fresh start library that
// links the module (as in fresh_start.cpp).
#if QUIBLEN_FRESH_START_WINDOWS
#include "app/module_state.h"
#include "dialogs/module_state.h"
#endif
#if QUIBLEN_FRESH_START_PROGRAM
#include "platform/api/detail/module_state.h"
#include "plot/module_state.h"
#include "reports/module_state.h"
#endif
#if QUIBLEN_FRESH_START_ENGINE
#include "engine/autofit_setup.h"
#include "engine/module_state.h"
#include "engine/objective.h"
#include "engine/options.h"
#include "engine/stepit.h"
#include "engine/workset.h"
#endif

namespace test_support {

const std::vector<ModuleBlock>& everyModuleBlock() {
    // The list is made on the first call and kept for the life of the process. Each entry's place
    // still evaluates the module's expression on every call, so a block that a fresh start moves
    // is found where it now lives.
    static const std::vector<ModuleBlock> blocks = [] {
        std::vector<ModuleBlock> list;
// Each list macro hands this a name and an lvalue expression. #name gives the label, and decltype
// without its reference gives moduleBlock the block's own type. The captureless lambda evaluates
// the expression each time it is called, not once when the list is built.
#define QUIBLEN_MODULE_BLOCK(name, place)                                 \
    list.push_back(moduleBlock<std::remove_reference_t<decltype(place)>>( \
        #name, []() -> std::remove_reference_t<decltype(place)>& { return place; }));
#if QUIBLEN_FRESH_START_WINDOWS
        // Under each condition only the modules of the linked fresh start library appear; core's
        // blocks are listed elsewhere and never here.
        QUIBLEN_APP_BLOCKS(QUIBLEN_MODULE_BLOCK)
        QUIBLEN_DIALOGS_BLOCKS(QUIBLEN_MODULE_BLOCK)
#endif
#if QUIBLEN_FRESH_START_PROGRAM
        QUIBLEN_PLOT_BLOCKS(QUIBLEN_MODULE_BLOCK)
        QUIBLEN_REPORTS_BLOCKS(QUIBLEN_MODULE_BLOCK)
        QUIBLEN_PLATFORM_BLOCKS(QUIBLEN_MODULE_BLOCK)
#endif
#if QUIBLEN_FRESH_START_ENGINE
        QUIBLEN_ENGINE_BLOCKS(QUIBLEN_MODULE_BLOCK)
#endif
#undef QUIBLEN_MODULE_BLOCK
        return list;
    }();
    return blocks;
}

}  // namespace test_support
