#pragma once
// The plot-and-fit pass of one data set (CURRENT_SET): binds the fitting
// library, applies a pending plot-area click, prepares the plot texts and
// points, conditions the include flags, has the library fit the set (or,
// for the composite, the composite), keeps the fitted modes and parameters,
// rewrites the HTML fit report page "Fit_Report.htm" (or, while a batch
// fit has its report open, appends to that), converts the data to the
// display form, draws data and
// curves (KRVPLOT) and updates the menus. The refresh hub runs it once per
// set to be fitted or shown; the text-box edit and the multi-fit window call
// it directly.
//
// A missing library or entry shows one box per missing entry
// ("cannot find autofit_setup" / "Cannot find autofit_setup", then
// fittingparam and ZAV_QSB_INTERFACE) at every pass; the plot and the
// report are still made from the results at hand. The library is bound by
// its absolute path in the program's folder (platform/api/library.h).
namespace app {

void DISTPLOT();

// While one lives, the passes leave the fit report as it is: the replot
// that ends a batch fit keeps the batch's report the fit report.
class KeepFitReport {
public:
    KeepFitReport();
    ~KeepFitReport();
    KeepFitReport(const KeepFitReport&) = delete;
    KeepFitReport& operator=(const KeepFitReport&) = delete;

private:
    bool previous_;
};

}  // namespace app
