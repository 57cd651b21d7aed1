// The plot-and-fit pass.
#include "app/distplot.h"

#include <algorithm>
#include <array>
#include <optional>

#include "app/fit_sources.h"
#include "app/include_flags.h"
#include "app/krvplot.h"
#include "app/menus.h"
#include "app/module_state.h"
#include "app/pass_forms.h"
#include "app/plot_points.h"
#include "app/report_commands.h"
#include "core/code_tables.h"
#include "core/convert_data.h"
#include "core/data_forms.h"
#include "core/data_sets.h"
#include "core/messages.h"
#include "core/scoped_value.h"
#include "core/startup.h"
#include "core/state.h"
#include "engine/exports.h"
#include "platform/api/library.h"
#include "reports/fit_report.h"

namespace app {

namespace {

using core::DATASET_INFO;
using core::DATASET_POINTS;
using core::FIT_RESULTS;
using core::FIT_SETTINGS;
using core::Int;
using textio::isTrue;

// The library's fitting entry, by its exported declaration.
using AutofitSetup = decltype(&AUTOFIT_SETUP);

constexpr Int kReportUnit = 5;
constexpr Int kMultiFitReportUnit = 13;
constexpr const char* kReportPage = "Fit_Report.htm";
constexpr double kModeCriterionLimit = 100000.0;

// Step 1: the library bound again, its entries looked up; a box for each
// one missing. Returns the fitting entry (null when missing).
AutofitSetup bindFittingLibrary() {
    void* library = platform::bindLibrary(platform::fittingLibraryPath());
    auto autofit = reinterpret_cast<AutofitSetup>(platform::libraryEntry(library, "AUTOFIT_SETUP"));
    if (!autofit) core::POPUP_MESSAGE("cannot find autofit_setup", "Cannot find autofit_setup");
    if (!platform::libraryEntry(library, "FITTINGPARAM"))
        core::POPUP_MESSAGE("cannot find fittingparam", "Cannot find fittingparam");
    if (!platform::libraryEntry(library, "ZAV_QSB_INTERFACE"))
        core::POPUP_MESSAGE("cannot find ZAV_QSB_INTERFACE", "Cannot find ZAV_QSB_INTERFACE");
    return autofit;
}

// The library call with the shared arrays as they lie (all sets back to
// back in the point columns) and the most modes the library may fit in each
// set; combine is argument 25: fit sets 1 to the selector together and
// build the composite. The library counts the modes it fitted in
// modesFitted.
void callAutofit(AutofitSetup autofit, Int selector, Int lastSet, core::logical combine,
                 const core::PerSet<Int>& modeLimits, core::PerSet<Int>& modesFitted) {
    static const Int kParamsPerMode = core::kParams;
    static const Int kModesPerSet = core::kModes;
    static const Int kSetCount = core::kSets;
    auto& I = DATASET_INFO;
    auto& P = DATASET_POINTS;
    // The library writes into the point store only the composite it builds.
    const core::OwnStretchOnly own(core::kCompositeSet);
    autofit(&kParamsPerMode, &kModesPerSet, &kSetCount, &selector, &lastSet, I.PRESENT.data(), I.OVERLAY_MODE.data(),
            I.RESCALE_MODE.data(), I.FIRST.data(), I.LAST.at(1), I.N_CONV.data(), P.CONV_SIZE.data(), P.FIT_DATA.data(),
            P.FIT_INCLUDE.data(), FIT_SETTINGS.FIT_FUNCTION.data(), FIT_RESULTS.MODE_RESULT.data(),
            FIT_SETTINGS.FREEZE.data(), FIT_SETTINGS.PARAM.data(), FIT_SETTINGS.PARAM_MIN.data(),
            FIT_SETTINGS.PARAM_MAX.data(), modeLimits.data(), core::CONDITIONING.TARGET_CRITERION.data(),
            modesFitted.data(), FIT_RESULTS.FIT_PARAMS.data(), &combine, &FIT_SETTINGS.COMPOSITE_MODE_SOURCE);
}

// Intervals of a fit range that the fit includes.
Int includedIn(IntervalRange range) {
    Int n = 0;
    for (Int i = range.first; i <= range.last; ++i)
        if (i >= 1 && isTrue(DATASET_POINTS.FIT_INCLUDE(i))) ++n;
    return n;
}

// Whether set s is fitted with automatic or held-back modes (a function
// code above 100); never the composite.
bool automaticModes(Int s) {
    if (s == core::kCompositeSet) return false;
    for (Int m = 1; m <= core::kModes; ++m)
        if (FIT_SETTINGS.FIT_FUNCTION(m, s) > 100) return true;
    return false;
}

// The most modes the library may fit in set s over `intervals` included
// intervals: MAX_MODES, and with automatic modes no more than one per three
// intervals beyond the first.
Int modeLimitOf(Int s, Int intervals) {
    const Int most = FIT_SETTINGS.MAX_MODES(s);
    return automaticModes(s) ? std::min((intervals - 1) / 3, most) : most;
}

// The mode limits of a library call, from the settings in force and the
// intervals each set's fit includes now: `ownIntervals` for the pass's set
// k; none held back for the composite the call builds (`combine`: the first
// composite a program builds has none either, so that the same sets give
// the same composite every time).
core::PerSet<Int> modeLimitsOfCall(Int k, Int ownIntervals, bool combine) {
    core::PerSet<Int> limits{};
    for (Int s = 1; s <= core::kSets; ++s) limits(s) = modeLimitOf(s, s == k ? ownIntervals : core::intervalsToFit(s));
    if (combine) limits(core::kCompositeSet) = 0;
    return limits;
}

// The library's counts of fitted modes as a call starts: those the sets
// hold; the library writes the counts of the sets it fits.
core::PerSet<Int> modeCountsOfCall() { return FIT_RESULTS.N_MODES_FITTED; }

// A set with nothing to fit has no fit: every mode slot empty, as the
// library leaves a slot it does not fill, and no interval in a fit.
void forgetFit(Int k) {
    constexpr core::Real kEmptySlot[core::kParams] = {1e-30f, 1.0f, 1.001f, 0.0f, 1e-30f, 1e30f};
    for (Int m = 1; m <= core::kModes; ++m) {
        for (int p = 1; p <= core::kParams; ++p) FIT_RESULTS.FIT_PARAMS(p, m, k) = kEmptySlot[p - 1];
        FIT_RESULTS.MODE_RESULT(m, k) = 0;
        FIT_RESULTS.MODE_SHOWN(m, k) = 0;
    }
    FIT_RESULTS.N_MODES_FITTED(k) = 0;
    FIT_RESULTS.INTERVALS_IN_FIT(k) = 0;
    FIT_RESULTS.FIT_SIZE_RANGE(1, k) = 0.0f;
    FIT_RESULTS.FIT_SIZE_RANGE(2, k) = 0.0f;
}

// A set that is not fitted keeps no fit: with nothing to fit it has none
// (forgetFit); with too few intervals (the library fits none below 3) it
// has none either, and keeps the count of its intervals and the sizes they
// cover, which the plot and the reports give beside the reason.
void forgetFitOfSetNotFitted(Int k) {
    switch (core::whyNotFitted(k)) {
        case core::NoFit::Fitted: return;
        case core::NoFit::NothingToFit: forgetFit(k); return;
        case core::NoFit::TooFewIntervals: {
            const Int intervals = FIT_RESULTS.INTERVALS_IN_FIT(k);
            const core::Real low = FIT_RESULTS.FIT_SIZE_RANGE(1, k), high = FIT_RESULTS.FIT_SIZE_RANGE(2, k);
            forgetFit(k);
            FIT_RESULTS.INTERVALS_IN_FIT(k) = intervals;
            FIT_RESULTS.FIT_SIZE_RANGE(1, k) = low;
            FIT_RESULTS.FIT_SIZE_RANGE(2, k) = high;
            return;
        }
    }
}

// The sizes the fit of set k covers: from the lower edge of the first
// interval the library fits to the upper edge of the last (0 when it fits
// none).
void keepFittedSizeRange(Int k) {
    const Int first = std::max(DATASET_INFO.FIRST(k), 1);
    const Int last = std::min(DATASET_INFO.LAST(k), core::kPointStoreSize - 1);
    Int low = 0, high = 0;
    for (Int i = first; i <= last; ++i) {
        if (!isTrue(DATASET_POINTS.FIT_INCLUDE(i))) continue;
        if (low == 0) low = i;
        high = i;
    }
    FIT_RESULTS.FIT_SIZE_RANGE(1, k) = low > 0 ? DATASET_POINTS.CONV_SIZE(low) : 0.0f;
    FIT_RESULTS.FIT_SIZE_RANGE(2, k) = low > 0 ? DATASET_POINTS.CONV_SIZE(high + 1) : 0.0f;
}

// The sets a pass had the library fit (the composite when it was built).
using FittedSets = std::array<bool, core::kSets + 1>;

// Step 13's library call for sets 1 to k (k alone unless all sets are
// shown), after which every set it refit, and the composite when the call
// built one, counts the intervals of that fit and keeps the sizes it
// covered. The library hands back the composite's number of modes only
// when it builds the composite. Returns the library's count of set k's
// fitted modes, -1 when the set was not handed to the library.
Int fitComponentSets(AutofitSetup autofit, const PassRequest& request, Int intervals, FittedSets& fitted) {
    const Int k = request.set;
    // Below the pass that builds the composite, the set is fitted alone (the
    // library's results for it are the same).
    const core::logical combine = textio::toLogical(request.kind == PassKind::AllSets);
    // A set fitted alone with nothing to fit is not handed to the library.
    if (!isTrue(combine) && !core::hasAmountToFit(k)) return -1;
    const core::PerSet<Int> limits = modeLimitsOfCall(k, intervals, isTrue(combine));
    // The library counts the composite's modes only when it builds the
    // composite: a count it leaves at -1 tells that it did not.
    core::PerSet<Int> modesOut = modeCountsOfCall();
    modesOut(core::kCompositeSet) = -1;
    callAutofit(autofit, k, k, combine, limits, modesOut);
    const bool compositeBuilt = modesOut(core::kCompositeSet) >= 0;
    const bool joint = isTrue(combine);
    for (Int s = joint ? 1 : k; s <= k; ++s) {
        if (DATASET_INFO.PRESENT(s) <= 0) continue;
        FIT_RESULTS.INTERVALS_IN_FIT(s) = core::intervalsToFit(s);
        keepFittedSizeRange(s);
        fitted[static_cast<std::size_t>(s)] = true;
        forgetFitOfSetNotFitted(s);
    }
    if (compositeBuilt) {
        FIT_RESULTS.INTERVALS_IN_FIT(core::kCompositeSet) = core::intervalsToFit(core::kCompositeSet);
        keepFittedSizeRange(core::kCompositeSet);
        fitted[core::kCompositeSet] = true;
    }
    return modesOut(k);
}

void plotParamsFromFit(Int m, Int k) {
    for (int p = 1; p <= 4; ++p)
        app::detail::moduleState().PLOT_PASS.PLOT_PARAMS(m, p) = FIT_RESULTS.FIT_PARAMS(p, m, k);
}

// The range of set k as the user chose it (its fitting boundaries as the
// conversion located them on its intervals), inside the set.
IntervalRange chosenRange(Int k) {
    const auto& I = DATASET_INFO;
    return {std::max(I.FIT_FIRST(k), I.FIRST(k)), std::min(I.FIT_LAST(k), I.LAST(k))};
}

// The include flags conditioned for the pass of set k on the pass's ranges
// of the component sets, set k's the one the user chose; returns the range
// set k's fit uses. The conditioning trims the range of every present set
// to the intervals that hold data, and a joint fit takes the ranges of the
// sets' last fits. The trimmed ranges are the pass's own values, one
// conditioning going on from the ranges the one before left: the sets keep
// the ranges their boundaries give, so that a trimmed range is never taken
// for the user's and a boundary nobody set never becomes an edge of a
// trimmed range. The composite is not conditioned: its fit uses its range.
IntervalRange conditionForPass(Int k, FitRanges& ranges) {
    const IntervalRange chosen = chosenRange(k);
    const bool component = k <= core::kComponentSets;
    if (component) ranges.set(k, chosen);
    conditionIncludeFlags(k, ranges);
    return component ? ranges.of(k) : chosen;
}

// The range set k's fit used, recorded once when the pass fits it; a
// joint fit of later sets leaves out of set k what lies outside it.
void recordFittedRange(Int k, IntervalRange used) {
    DATASET_INFO.FITTED_RANGE(1, k) = used.first;
    DATASET_INFO.FITTED_RANGE(2, k) = used.last;
}
// The range set s's last fit used, when it was fitted.
std::optional<IntervalRange> fittedRange(Int s) {
    const IntervalRange r{DATASET_INFO.FITTED_RANGE(1, s), DATASET_INFO.FITTED_RANGE(2, s)};
    if (r.first <= 0 || r.last <= 0) return std::nullopt;
    return r;
}

// Step 14: the composite's converted values become its input, it is
// converted and conditioned, the library is called for it alone, and it is
// converted and conditioned again with set 1's display settings.
// Steps 14.1 and 14.2: the composite as the library built it (its
// intervals and data in the converted columns) becomes its input. A
// composite that holds nothing (marked present before any pass built it)
// is not taken: its stretch would reach into set 1's points.
void takeCompositeAsInput() {
    constexpr Int k = core::kCompositeSet;
    auto& I = DATASET_INFO;
    auto& P = DATASET_POINTS;
    const core::OwnStretchOnly own(k);
    if (!core::takeCompositeAsBuilt()) return;
    // Its range is all of it, as its conversion locates it.
    core::locateFitRange(k);
    for (Int i = I.FIRST(k); i <= I.LAST(k); ++i) {
        P.POINT_SIZE(i) = P.CONV_SIZE(i);
        P.MOMENT_SIZE(i) = P.CONV_SIZE(i);
        P.SIZE_CORR(i) = 1.0f;
        P.CONV_DATA(i) = P.FIT_DATA(i);
        P.CONV_WORK(i) = P.FIT_DATA(i);
        P.POINT_DATA(i) = P.FIT_DATA(i);
    }
    P.POINT_SIZE(I.LAST(k) + 1) = P.CONV_SIZE(I.LAST(k) + 1);
    P.FIT_INCLUDE(I.LAST(k) + 1) = core::kFalse;
}

// The composite as its own pass leaves it, but for the drawing: in set 1's
// display types, units and density (the library builds it from the sets'
// converted sizes), converted, with its fitting boundaries at its outer
// edges (as its conversion places them) and its modes counted. A composite
// that a joint fit built is settled at once, so that whatever reads it
// before it is shown (the data report, a save, the fit report of the view
// that built it) gives what it gives once shown. Only the composite's own
// state changes: the pass's set, its points and the plot's state stay as
// they are. It is converted in the form the pass shows it in.
void settleComposite(const PassForms& forms) {
    constexpr Int k = core::kCompositeSet;
    const core::OwnStretchOnly own(k);
    core::COPYDATAPARAMS(1, k);
    core::CONVERTDATA(k, forms(k));
    core::DATCONV(k, core::Conversion::DisplayForm, forms(k));
    FIT_RESULTS.N_MODES_FITTED(k) = 0;
    for (Int m = 1; m <= core::kModes; ++m) {
        const bool result = FIT_RESULTS.MODE_RESULT(m, k) != 0;
        FIT_RESULTS.MODE_SHOWN(m, k) = result ? 1 : 0;
        if (result) FIT_RESULTS.N_MODES_FITTED(k) += 1;
    }
}

// What a pass found of its set's fit range: the range the fit uses and
// where the drawing marks its boundaries.
struct PassRange {
    IntervalRange used;
    PlottedBoundaries plotted;
};

PassRange fitComposite(AutofitSetup autofit, const PassRequest& request, const PassForms& forms, FitRanges& ranges) {
    constexpr Int k = core::kCompositeSet;
    auto& I = DATASET_INFO;
    auto& P = DATASET_POINTS;
    takeCompositeAsInput();
    core::CONVERTDATA(k, forms(k));
    const Int intervals = includedIn(conditionForPass(k, ranges));
    buildPlotPoints(k, forms(k));
    if (autofit && core::hasAmountToFit(k)) {
        core::PerSet<Int> modesOut = modeCountsOfCall();
        callAutofit(autofit, -k, I.N_SETS, textio::toLogical(request.allSets()), modeLimitsOfCall(k, intervals, false),
                    modesOut);
    }
    core::COPYDATAPARAMS(1, k);
    for (Int m = 1; m <= core::kModes; ++m) {
        plotParamsFromFit(m, k);
        FIT_RESULTS.MODE_SHOWN(m, k) = FIT_RESULTS.MODE_RESULT(m, k) != 0 ? 1 : 0;
    }

    core::CONVERTDATA(k, forms(k));
    const IntervalRange used = conditionForPass(k, ranges);
    // The composite was fitted when the component pass built it; the count
    // of that fit stays.
    const bool frequency = forms(k) == core::DATA_FREQUENCY;
    return {used,
            {frequency ? P.CONV_SIZE2(used.first) : P.CONV_SIZE(used.first),
             frequency ? P.CONV_SIZE2(used.last) : P.CONV_SIZE(used.last + 1)}};
}

// Step 15: the fit report, one table per set that holds data: appended to a
// batch fit's report, or the page of the plots written anew; or, for a
// multi-plot, the table of the set shown appended to the plot's page.
void writeFitReport(FitReportTarget target, Int k, reports::TableHeading heading) {
    if (target == FitReportTarget::None) return;
    const auto& I = DATASET_INFO;
    const std::string name(app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE.trimmed());
    if (target == FitReportTarget::PlotList) {
        if (I.PRESENT(k) > 0) reports::appendFitTable(kReportUnit, name, k, heading);
        return;
    }
    Int present = 0;
    for (Int s = 1; s <= core::kSets; ++s)
        if (I.PRESENT(s) > 0) ++present;
    const bool multifit = target == FitReportTarget::BatchReport;
    bool opened = false;
    for (Int s = 1; s <= core::kSets; ++s) {
        if (I.PRESENT(s) <= 0) continue;
        if (multifit) {
            reports::FIT_REPORT(kReportPage, name, kMultiFitReportUnit, 0, s, present, heading);
        } else {
            reports::FIT_REPORT(kReportPage, name, kReportUnit, opened ? 0 : 1, s, present, heading);
            opened = true;
        }
    }
    if (!multifit) showFitReportWritten(reports::FIT_REPORT(kReportPage, name, kReportUnit, -1, 1, present));
}

// Step 17: the modes drawn are those with a result.
void modesForDrawing(Int k) {
    auto& pass = app::detail::moduleState().PLOT_PASS;
    FIT_RESULTS.N_MODES_FITTED(k) = 0;
    for (Int m = 1; m <= core::kModes; ++m) {
        if (FIT_RESULTS.MODE_RESULT(m, k) != 0) {
            FIT_RESULTS.N_MODES_FITTED(k) += 1;
            FIT_RESULTS.MODE_SHOWN(m, k) = 1;
            plotParamsFromFit(m, k);
        } else {
            FIT_RESULTS.MODE_SHOWN(m, k) = 0;
            pass.PLOT_PARAMS(m, 1) = double(1e-30f);
            pass.PLOT_PARAMS(m, 2) = 1.0;
            pass.PLOT_PARAMS(m, 3) = double(1.0001f);
            pass.PLOT_PARAMS(m, 4) = 0.0;
        }
    }
}

void fitStaleSets(const PassRequest& request);
void fitStaleSetsBut(FittedSets covered);

}  // namespace

CommonRange CommonRange::ofState() {
    const auto& R = core::PLOT_RANGE;
    return {.x = isTrue(R.USE_COMMON_RANGE(1)),
            .y = isTrue(R.USE_COMMON_RANGE(2)),
            .xMin = R.COMMON_RANGE(1),
            .xMax = R.COMMON_RANGE(2),
            .yMin = R.COMMON_RANGE(3),
            .yMax = R.COMMON_RANGE(4)};
}

bool refitStaleSets() {
    const auto& I = DATASET_INFO;
    if (I.PRESENT(1) <= 0) return false;
    bool stale = false;
    for (Int s = 1; s <= core::kSets; ++s) stale = stale || (I.PRESENT(s) > 0 && !fitIsCurrent(s));
    if (!stale) return false;
    // Without the fitting entry nothing can be fitted (and a pass would say
    // so once per set).
    void* library = platform::bindLibrary(platform::fittingLibraryPath());
    if (!platform::libraryEntry(library, "AUTOFIT_SETUP")) return false;
    fitStaleSetsBut(FittedSets{});
    return true;
}

void writePlotFitReportPage() { writeFitReport(FitReportTarget::Page, 1, reports::TableHeading::BySet); }

PlotClick withWaitingClick(PlotClick click) {
    auto& waiting = app::detail::moduleState().WAITING_CLICK;
    // A pass of a refresh that no click started drops a click that waits.
    if (click.any()) {
        click.left = click.left || isTrue(waiting.LEFT);
        click.right = click.right || isTrue(waiting.RIGHT);
    }
    waiting = {};
    return click;
}

void leaveClickWaiting(const PlotClick& click) {
    auto& waiting = app::detail::moduleState().WAITING_CLICK;
    if (click.left) waiting.LEFT = core::kTrue;
    if (click.right) waiting.RIGHT = core::kTrue;
}

namespace {

// A plot-area click while all sets are shown is dropped; true when one was.
bool dropClickOnAllSets(const PassRequest& request) { return request.click.any() && request.allSets(); }

// The saved default text box, every interval of the set in the fit, the
// automatic or held-back modes, texts and points, and the click (what it
// cannot apply yet stays in `click`); a toggle in merged data starts
// again. A boundary click sets the boundaries the user chose.
void prepareSet(const PassRequest& request, PlotClick& click, bool present, const PassForms& forms) {
    auto& I = DATASET_INFO;
    auto& P = DATASET_POINTS;
    const Int k = request.set;
    for (;;) {
        // 4. The saved default text box, once.
        core::tell(core::DEFAULTS());
        // 5. Every interval of the set in the fit.
        if (present)
            for (Int i = I.FIRST(k); i <= I.LAST(k); ++i) P.FIT_INCLUDE(i) = core::kTrue;
        // 6. Automatic or held-back modes.
        FIT_SETTINGS.FIT_MODE_FLAG(k) = automaticModes(k) ? 1 : 0;
        if (!present) break;
        // 7. Texts and points.
        makePlotTexts(k, forms(k), request.multiPlot);
        buildPlotPoints(k, forms(k));
        // 8. The click, tested against the last drawing; a toggle in merged
        // data starts again at step 4.
        const LAST_DRAWING_t& drawn = app::detail::moduleState().LAST_DRAWING;
        if (applyBarClick(k, forms(k), click, drawn)) continue;
        applyBoundaryClicks(k, forms(k), click, drawn);
        break;
    }
}

// The range the user chose, conditioned: the range the fit uses, and where
// the drawing marks its boundaries.
PassRange setFitRange(Int k, const PassForms& forms, FitRanges& ranges) {
    // 9.-10. The range the user chose, and the conditioning.
    const IntervalRange used = conditionForPass(k, ranges);
    // 11. Where the drawing marks the range the fit uses.
    return {used, setFitBoundaries(k, forms(k), used)};
}

// The component fit over `intervals` included intervals of the set, sets 1
// to k taking the ranges of their last fits.
void fitComponents(const AutofitSetup& autofit, const PassRequest& request, FittedSets& fitted, const PassForms& forms,
                   const FitRanges& ranges, IntervalRange used, Int intervals) {
    const auto& I = DATASET_INFO;
    const Int k = request.set;
    // The library fits every interval whose flag is set: the sets before k
    // leave out what lies outside the ranges of their own fits (the end dips
    // their own passes dropped), as those fits did; a set without a fit of
    // its own, outside its range in this pass.
    for (Int s = 1; s < k; ++s) {
        const IntervalRange r = fittedRange(s).value_or(ranges.of(s));
        excludeOutsideFitRange(s, r.first, r.last);
    }
    if (!autofit) return;
    recordFittedRange(k, used);
    const Int modesFitted = fitComponentSets(autofit, request, intervals, fitted);
    // Sets fitted together rebuild the composite; as its input it is
    // converted like any set (the data report, the display-data dialog)
    // also before the composite is shown.
    if (request.allSets() && I.PRESENT(core::kCompositeSet) > 0) takeCompositeAsInput();
    if (fitted[core::kCompositeSet]) settleComposite(forms);
    if (FIT_RESULTS.FIT_PARAMS(4, 1, k) < kModeCriterionLimit) {
        for (Int m = 1; m <= core::kModes; ++m) {
            plotParamsFromFit(m, k);
            FIT_RESULTS.MODE_SHOWN(m, k) = FIT_RESULTS.MODE_RESULT(m, k) != 0 ? 1 : 0;
        }
        if (modesFitted >= 0) FIT_RESULTS.N_MODES_FITTED(k) = modesFitted;
    }
}

// The data in their display form (the cumulative forms summed from the
// ends of the range the fit used), the modes drawn, and the drawing, which
// marks the fitting boundaries at their plotted x.
void showSet(const PassRequest& request, const PassForms& forms, PassRange range) {
    const Int k = request.set;
    // 16. The data in their display form.
    {
        const core::OwnStretchOnly own(k);
        core::DATCONV(k, core::Conversion::DisplayForm, core::DisplayForm{forms(k), range.used.first, range.used.last});
        rebuildPlotPoints(k, forms(k));
    }
    // 17. The modes drawn.
    modesForDrawing(k);
    // 18. The drawing.
    if (request.draw) {
        SetDrawing drawing = drawingOfSet(k, forms);
        drawing.pass = request.pass;
        drawing.multiPlot = request.multiPlot;
        drawing.range = request.range;
        drawing.fitBoundaries = range.plotted;
        KRVPLOT(drawing);
    }
}

}  // namespace

void DISTPLOT(const PassRequest& request) {
    const auto& I = DATASET_INFO;
    const Int k = request.set;
    if (k < 1 || k > core::kSets) {
        leaveClickWaiting(request.click);
        return;
    }
    // 1. The library.
    const AutofitSetup autofit = bindFittingLibrary();

    // 2. A plot-area click while all sets are shown is dropped.
    if (dropClickOnAllSets(request)) return;

    // A set is fitted whether or not its fitted functions are drawn: the
    // parameter table, the reports and a save give its fit all the same, and
    // no fit of data it held before stays with it.
    const bool fitting = request.refit;
    // The report this pass writes shows no stale fit of another set.
    if (fitting && autofit && request.refitOthers) fitStaleSets(request);
    // The component sets' ranges as the pass conditions them.
    FitRanges ranges = FitRanges::ofSets();

    // A set without data (passed over by an overlay, or the composite before
    // any pass built it) is only fitted: none of its stretch is read, changed
    // or drawn.
    const bool present = I.PRESENT(k) > 0 && (k != core::kCompositeSet || core::compositeBuilt());
    // The set is fitted as it is now: converted from its points and
    // settings (the composite, which the library builds, converts itself).
    // Its range and boundaries stay those the user chose (or the conversion
    // located): the pass's range is a value of the pass.
    if (present && k <= core::kComponentSets) core::CONVERTDATA(k);
    FittedSets fitted{};
    // The click, while the pass cannot apply it, waits for a later pass.
    PlotClick click = request.click;
    {
        // 3. The forms the pass shows the sets in: frequencies on a
        // logarithmic y axis. The sets' own forms stay as the user chose
        // them (19. nothing to put back).
        const PassForms forms = PassForms::now();

        // 4.-8. The set prepared for its fit.
        prepareSet(request, click, present, forms);
        // 9.-11. The range the fit uses, and where the drawing marks it.
        PassRange range{};
        if (present) range = setFitRange(k, forms, ranges);
        // The intervals this pass's fit will use; INTERVALS_IN_FIT keeps the
        // count of the fit whose results are shown until a fit replaces them.
        const Int intervals = present ? includedIn(range.used) : FIT_RESULTS.INTERVALS_IN_FIT(k);

        if (fitting && k <= core::kComponentSets) {
            // 12.-13. The component fit, with the most modes the library may
            // fit.
            fitComponents(autofit, request, fitted, forms, ranges, range.used, intervals);
        } else if (fitting && present) {
            // 14. The composite.
            range = fitComposite(autofit, request, forms, ranges);
        }
        // A set with no positive amount to fit, or too few intervals, is not
        // fitted: no fit of data it held before stays with it.
        if (present) forgetFitOfSetNotFitted(k);

        // 15. The fit report.
        writeFitReport(request.report, k, request.heading);

        // 16.-18. The set shown.
        if (present) showSet(request, forms, range);
    }

    leaveClickWaiting(click);

    // 20. The menus.
    SETMENUOPTIONS();
    // 21. The same-set memo. (The set's range and boundaries are the ones
    // the user chose: nothing to put back.)
    app::detail::moduleState().PASS_MEMO.SAME_SET = core::kTrue;
    // What the fits were made from, as the pass leaves the sets.
    for (Int s = 1; s <= core::kSets; ++s)
        if (fitted[static_cast<std::size_t>(s)]) recordFit(s);
}

namespace {

// Fits, undrawn and unreported, every present set that the pass of the
// request does not fit and whose fit no longer matches what it holds: a
// stale composite through the composite view's passes (component sets 1 to
// the last present one, or set 1 alone when its overlay is not Base, the
// composite built at the last), then each component set still stale, alone.
// A click stays with the pass that shows its set.
void fitStaleSets(const PassRequest& request) {
    const Int k = request.set;
    const bool joint = k <= core::kComponentSets && request.kind == PassKind::AllSets;
    FittedSets covered{};
    if (k == core::kCompositeSet || joint) covered[core::kCompositeSet] = true;
    for (Int s = joint ? 1 : k; s <= std::min<Int>(k, core::kComponentSets); ++s)
        covered[static_cast<std::size_t>(s)] = true;
    fitStaleSetsBut(covered);
}

// Fits, undrawn and unreported, every present set not covered whose fit no
// longer matches what it holds (see fitStaleSets).
void fitStaleSetsBut(FittedSets covered) {
    const auto& I = DATASET_INFO;
    // The same-set memo tells whether a pass draws the set the drawing
    // before showed. These passes draw nothing: among themselves they keep
    // and read it as any pass does, and the next pass that draws finds it as
    // the last drawing left it.
    const core::ScopedValue memo(app::detail::moduleState().PASS_MEMO);
    const auto undrawn = [](Int s, PassKind kind) {
        DISTPLOT({.set = s, .draw = false, .kind = kind, .report = FitReportTarget::None, .refitOthers = false});
    };
    if (!covered[core::kCompositeSet] && !fitIsCurrent(core::kCompositeSet)) {
        Int last = 1;
        if (I.OVERLAY_MODE(1) == core::OVERLAY_BASE)
            for (Int s = 1; s <= core::kComponentSets; ++s)
                if (I.PRESENT(s) > 0) last = s;
        for (Int s = 1; s <= last; ++s) {
            undrawn(s, s < last ? PassKind::AllSetsFitAlone : PassKind::AllSets);
            covered[static_cast<std::size_t>(s)] = true;
        }
        undrawn(core::kCompositeSet, PassKind::OneSet);
    }
    for (Int s = 1; s <= core::kComponentSets; ++s)
        if (!covered[static_cast<std::size_t>(s)] && !fitIsCurrent(s)) undrawn(s, PassKind::OneSet);
}

}  // namespace

}  // namespace app
