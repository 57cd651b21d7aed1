/*
 * Defines the library's single workset and composite blocks, and a reset that restores both to
 * their initial state.
 */
#include "engine/workset.h"

#include "engine/module_state.h"

namespace engine {

FitWorkset FIT_WORKSET;
CompositeSet COMPOSITE_SET;

void detail::resetWorksetState() {
    restoreInitial(FIT_WORKSET);
    restoreInitial(COMPOSITE_SET);
}

}  // namespace engine
