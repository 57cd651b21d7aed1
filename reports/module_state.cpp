#include "reports/module_state.h"

#include "reports/fit_report.h"

namespace reports {

void resetReportsState() {
    resetFitReportUnits();
    detail::resetDataReportState();
    detail::resetReportFramesState();
}

}  // namespace reports
