#include "engine/module_state.h"

#include "engine/replacing_file.h"

namespace engine {

// Puts every part's lasting state back as at load, part by part, then forgets which refusals were
// already reported.
void resetEngineState() {
    detail::resetOptionsState();
    detail::resetStepitState();
    detail::resetObjectiveState();
    detail::resetLanesState();
    detail::resetEstimatesState();
    detail::resetDatafitState();
    detail::resetCombineState();
    detail::resetDriverState();
    detail::resetAutofitSetupState();
    detail::resetHostEntryState();
    detail::resetWorksetState();
    resetRefusalsReported();
}

}  // namespace engine
