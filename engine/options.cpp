/*
 * Holds the engine's option block and its single lock: USERFLAG rewrites all five settings, and
 * the reset returns the block to its load-time state.
 */
#include "engine/options.h"

#include "engine/constants.h"
#include "engine/module_state.h"

namespace engine {

EngineOptions ENGINE_OPTIONS;

void USERFLAG() {
    ENGINE_OPTIONS.ACCEPT_RULE = 1;
    ENGINE_OPTIONS.ACCEPT_TOLERANCE = kAcceptTolerance;
    ENGINE_OPTIONS.COMBINE_STRATEGY = 2;
    ENGINE_OPTIONS.AUTO_ESTIMATE = textio::kTrue;
    ENGINE_OPTIONS.TRIM_TO_INCLUDED = textio::kTrue;
}

std::mutex& engineMutex() {
    static std::mutex m;
    return m;
}

void detail::resetOptionsState() { restoreInitial(ENGINE_OPTIONS); }

}  // namespace engine
