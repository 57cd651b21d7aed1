#include "dialogs/module_state.h"

namespace dialogs {

void resetDialogsState() {
    // The records first: the shown texts and items are kept by record.
    detail::resetFitDialogsState();
    detail::resetPlotLabelsState();
    detail::resetPageSetupState();
    detail::resetProgramParametersState();
    detail::resetTabbedFrameState();
    detail::resetDataSetListsState();
    detail::resetDisplayDataState();
}

}  // namespace dialogs
