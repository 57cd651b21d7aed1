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
    detail::DialogRecords& r = *detail::moduleState().records;
    platform::resetDialogRecord(r.fit.tabbed.main);
    platform::resetDialogRecord(r.fit.tabbed.page);
    platform::resetDialogRecord(r.fit.targetPage);
    platform::resetDialogRecord(r.singleSetFit);
    platform::resetDialogRecord(r.plotLabels.main);
    platform::resetDialogRecord(r.plotLabels.page);
    platform::resetDialogRecord(r.pageSetup);
    platform::resetDialogRecord(r.programParameters);
    platform::resetDialogRecord(r.data.main);
    platform::resetDialogRecord(r.data.page);
    detail::moduleState() = detail::ModuleState{};
}

}  // namespace dialogs
