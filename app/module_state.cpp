#include "app/module_state.h"

#include "app/plotdist.h"

namespace app {

void resetAppState() {
    detail::resetRefreshState();
    detail::resetMainProgramState();
    detail::resetMultiFitState();
    detail::resetReportCommandsState();
    detail::resetPagesShownState();
    resetPlotModule();
}

}  // namespace app
