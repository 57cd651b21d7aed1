#include "app/refresh.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/distplot.h"
#include "app/hotspot_action.h"
#include "app/menus.h"
#include "app/module_state.h"
#include "app/multifit.h"
#include "app/multifit_grid.h"
#include "app/report_commands.h"
#include "core/code_tables.h"
#include "core/convert_data.h"
#include "platform/api/mouse.h"
#include "platform/api/windows.h"
#include "reports/fit_report.h"
#include "textio/logical.h"

namespace app {
namespace {

using core::Int;
using core::Real;
using textio::isTrue;
using textio::kFalse;
using textio::kTrue;

// The seams of the pass and the entry reader (module state).
PlotPass& plotPass() { return detail::moduleState().plotPass; }

MultiPlotEntryReader& entryReader() { return detail::moduleState().entryReader; }

bool readEntry(Int column, Int row) {
    if (entryReader()) return entryReader()(column, row);
    return readListedFileAgain(column, row);
}

// Entry i taken out of the multi-plot list, the later ones moved up.
void dropEntry(Int i) {
    auto& mp = core::MULTIPLOT_LIST;
    const Int n = std::min<Int>(mp.MULTIPLOT_COUNT, core::kMultiPlotMax);
    for (Int j = i; j < n; ++j) {
        mp.MULTIPLOT_ENTRY(j) = mp.MULTIPLOT_ENTRY(j + 1);
        mp.MULTIPLOT_FILE(j) = mp.MULTIPLOT_FILE(j + 1);
        mp.SET_LABEL(j) = mp.SET_LABEL(j + 1);
    }
    if (n >= 1) {
        mp.MULTIPLOT_FILE(n) = "";
        mp.SET_LABEL(n) = "";
    }
    mp.MULTIPLOT_COUNT = std::max<Int>(n - 1, 0);
}

// A pass of a set shown, which applies the click that waits, if any.
void runPass(PassRequest request) {
    request.click = withWaitingClick(request.click);
    if (plotPass())
        plotPass()(request);
    else
        DISTPLOT(request);
}

constexpr Real kLn10 = 2.302585f;

// The fit report's page of the plots and its unit.
constexpr const char* kFitReportPage = "Fit_Report.htm";
constexpr core::Int kFitReportUnit = 5;

// The scale factor of classified values: ln 10 with log10 normalisation.
Real classifiedFactor() { return isTrue(core::PLOT_SETTINGS.NORMALIZE_LOG10) ? kLn10 : 1.0f; }

// The largest value of set k as the plot shows it: per interval, or for
// classified data per natural-log width of the interval (times ln 10 with
// log10 normalisation).
Real largestPlotted(Int k, Real ymax) {
    const auto& info = core::DATASET_INFO;
    const auto& pts = core::DATASET_POINTS;
    const Real factor = classifiedFactor();
    for (Int i = info.FIRST(k); i < info.FIRST(k) + info.N_CONV(k); ++i) {
        Real y = pts.CONV_DATA(i);
        if (info.DATA_TYPE_DISP(k) == 1) y = y / (std::log(pts.CONV_SIZE(i + 1)) - std::log(pts.CONV_SIZE(i))) * factor;
        ymax = std::max(ymax, y);
    }
    return ymax;
}

// The common range of set k alone.
void commonRangeOf(Int k) {
    const auto& info = core::DATASET_INFO;
    const auto& pts = core::DATASET_POINTS;
    auto& range = core::PLOT_RANGE;
    range.COMMON_RANGE(1) = pts.CONV_SIZE(info.FIRST(k));
    range.COMMON_RANGE(2) = pts.CONV_SIZE(info.LAST(k) + 1);
    range.COMMON_RANGE(3) = 0.0f;
    range.COMMON_RANGE(4) = -1.0f;
    range.COMMON_RANGE(4) = largestPlotted(k, range.COMMON_RANGE(4));
}

void singlePlotPasses(const RefreshRequest& refresh) {
    auto& info = core::DATASET_INFO;
    auto& range = core::PLOT_RANGE;
    auto& pts = core::DATASET_POINTS;

    // 4. The shown set; the composite view starts at set 1 and draws only
    // its own pass. The set shown stays CURRENT_SET: each pass is told its
    // own set.
    const Int shown = info.CURRENT_SET;
    core::CONVERTDATA(shown);
    info.PAGE_SET = shown;
    // The first and last set of the passes.
    Int first = shown;
    const bool compositeView = shown == core::kCompositeSet;
    if (compositeView) {
        first = 1;
        range.SHOW_ALL_SETS = kTrue;
        core::CONVERTDATA(1);
    }
    Int last = first;

    // 5. Common range of the set.
    const Int k = first;
    commonRangeOf(k);

    // 6. Later present sets join a Base set shown with all sets; the
    // drawing overlays them on the first.
    bool overlaid = false;
    if (isTrue(range.SHOW_ALL_SETS) && k < 4 && info.OVERLAY_MODE(k) == core::OVERLAY_BASE) {
        for (Int s = first + 1; s <= core::kComponentSets; ++s) {
            if (info.PRESENT(s) <= 0) continue;
            core::CONVERTDATA(s);
            last = s;
            overlaid = true;
            range.COMMON_RANGE(1) = std::min(range.COMMON_RANGE(1), pts.CONV_SIZE(info.FIRST(s)));
            range.COMMON_RANGE(2) = std::max(range.COMMON_RANGE(2), pts.CONV_SIZE(info.LAST(s) + 1));
            range.COMMON_RANGE(4) = largestPlotted(s, range.COMMON_RANGE(4));
        }
    }

    // 7. The passes, first to last (absent sets in between included), on
    // the common range.
    range.USE_COMMON_RANGE(1) = kTrue;
    range.USE_COMMON_RANGE(2) = kTrue;
    const CommonRange common = CommonRange::ofState();
    info.N_SETS = 0;
    for (Int s = 1; s <= core::kComponentSets; ++s)
        if (info.PRESENT(s) > 0) ++info.N_SETS;
    if (!(info.N_SETS != 1 && k == 1)) range.SHOW_ALL_SETS = kFalse;
    // MULTIPLOT_COUNT counts the passes for the plot window's handlers,
    // unless it is the count of the multi-plot list (MultiPlot on, its list
    // empty or left aside), which no refresh changes.
    auto& mp = core::MULTIPLOT_LIST;
    const bool countPasses = mp.MULTIPLOT_MODE == 0;
    if (countPasses) mp.MULTIPLOT_COUNT = 0;
    // While all sets are shown only the last pass fits the sets together
    // and builds the composite (which the fit report shows); the passes
    // before it fit their own set alone, as the library would fit it in the
    // joint fit. The composite view draws none of these passes. The last
    // pass of the refresh writes the fit report, when every set shown has
    // been fitted.
    const Int combining = last;
    PlotClick click = refresh.click;  // for the first pass
    for (Int s = first; s <= last; ++s) {
        if (countPasses) ++mp.MULTIPLOT_COUNT;
        const bool lastPass = s == last && !compositeView;
        runPass({.set = s,
                 .refit = refresh.refit,
                 .draw = !compositeView,
                 .pass = s - first + 1,
                 .multiPlot = overlaid,
                 .range = common,
                 .kind = !isTrue(range.SHOW_ALL_SETS) ? PassKind::OneSet
                         : s < combining              ? PassKind::AllSetsFitAlone
                                                      : PassKind::AllSets,
                 .click = std::exchange(click, {}),
                 .report = lastPass && refresh.report ? FitReportTarget::Page : FitReportTarget::None,
                 .refitOthers = lastPass && refresh.report});
    }
    if (compositeView) {
        if (countPasses) mp.MULTIPLOT_COUNT = 1;
        range.SHOW_ALL_SETS = kFalse;
        range.USE_COMMON_RANGE(1) = kFalse;
        range.USE_COMMON_RANGE(2) = kFalse;
        runPass({.set = core::kCompositeSet,
                 .refit = refresh.refit,
                 .report = refresh.report ? FitReportTarget::Page : FitReportTarget::None,
                 .refitOthers = refresh.report});
    }
}

}  // namespace

namespace {

// Closes the multi-plot's page of the fit report and keeps it for the next
// entry's.
void closeListPage() {
    showFitReportWritten(reports::FIT_REPORT(kFitReportPage, "", kFitReportUnit, -1, 1, 0));
    detail::moduleState().multiPlotPage = reports::lastFitReportPage();
}

}  // namespace

PlotPass replacePlotPass(PlotPass pass) { return std::exchange(plotPass(), std::move(pass)); }

void takeCommonRangeOf(Int k) {
    core::CONVERTDATA(k);
    commonRangeOf(k);
    core::PLOT_RANGE.USE_COMMON_RANGE(1) = kTrue;
    core::PLOT_RANGE.USE_COMMON_RANGE(2) = kTrue;
}

MultiPlotEntryReader replaceMultiPlotEntryReader(MultiPlotEntryReader reader) {
    return std::exchange(entryReader(), std::move(reader));
}

void MULTIPLOTREFRESH(const RefreshRequest& refresh) {
    auto& mp = core::MULTIPLOT_LIST;
    mp.MULTIPLOT_COUNT = std::clamp<Int>(mp.MULTIPLOT_COUNT, 0, core::kMultiPlotMax);
    const Int n = mp.MULTIPLOT_COUNT;
    core::DATASET_INFO.CURRENT_SET = 1;
    // The plot's fit report: a table for each file it shows, in list order,
    // headed by the file's name.
    if (n > 0) reports::FIT_REPORT(kFitReportPage, "", kFitReportUnit, 1, 1, 0);
    bool dropped = false;
    PlotClick click = refresh.click;  // for the first pass
    for (Int i = 1; i <= mp.MULTIPLOT_COUNT;) {
        const GridCell cell = cellOfEntry(mp.MULTIPLOT_ENTRY(i));
        // A file that can no longer be read (its reader said why) leaves
        // the list, so that it is said once and no entry shows the data
        // held in its place.
        if (!readEntry(cell.column, cell.row)) {
            dropEntry(i);
            dropped = true;
            continue;
        }
        // Each file is drawn on the range its reading took.
        runPass({.set = core::DATASET_INFO.CURRENT_SET,
                 .refit = refresh.refit,
                 .pass = i,
                 .multiPlot = mp.MULTIPLOT_MODE != 0,
                 .range = CommonRange::ofState(),
                 .kind = passKindOf(isTrue(core::PLOT_RANGE.SHOW_ALL_SETS)),
                 .click = std::exchange(click, {}),
                 .report = FitReportTarget::PlotList,
                 .refitOthers = false,
                 .heading = reports::TableHeading::ByFile});
        ++i;
    }
    if (n > 0) closeListPage();
    if (dropped) renumberEntries();
    leaveClickWaiting(click);  // no pass ran
}

void plotMultiPlotEntry(Int entry) {
    if (core::DATASET_INFO.PRESENT(1) <= 0) return;
    reports::FIT_REPORT(kFitReportPage, "", kFitReportUnit, 1, 1, 0);
    const reports::FitReportPage& listPage = detail::moduleState().multiPlotPage;
    const std::size_t kept = std::min<std::size_t>(std::max<Int>(entry - 1, 0), listPage.bodies.size());
    for (std::size_t i = 0; i < kept; ++i) reports::appendKeptFitTable(kFitReportUnit, listPage, i);
    runPass({.set = core::DATASET_INFO.CURRENT_SET,
             .pass = entry,
             .multiPlot = true,
             .range = CommonRange::ofState(),
             .kind = passKindOf(isTrue(core::PLOT_RANGE.SHOW_ALL_SETS)),
             .report = FitReportTarget::PlotList,
             .refitOthers = false,
             .heading = reports::TableHeading::ByFile});
    closeListPage();
}

void MULTIPLOTREFRESH() { MULTIPLOTREFRESH(RefreshRequest{}); }

void PLOTREFRESH() { PLOTREFRESH(RefreshRequest{}); }

void PLOTREFRESH(const RefreshRequest& request) {
    // 1. No data, no refresh; its click waits.
    if (core::DATASET_INFO.PRESENT(1) == 0) {
        leaveClickWaiting(request.click);
        return;
    }
    // 2. Wait state.
    DOWAIT(kTrue);
    // 3-7. Multi-plot list or the shown set(s). While MultiPlot is on and
    // its list is empty, the plot shows the sets held.
    const auto& mp = core::MULTIPLOT_LIST;
    if (mp.MULTIPLOT_MODE != 0 && mp.MULTIPLOT_COUNT > 0) MULTIPLOTREFRESH(request);
    if (mp.MULTIPLOT_MODE == 0 || mp.MULTIPLOT_COUNT <= 0) singlePlotPasses(request);
    // 8. Closing steps; the multi-fit window's highlight and status follow
    // the file shown.
    followFileShown();
    platform::focusWindowUnit(platform::kPlotUnit);
    DOWAIT(kFalse);
    platform::focusWindowUnit(platform::kPlotUnit);
}

void DOWAIT(core::logical flag) {
    auto& cursor = app::detail::moduleState().CURSOR_STATE;
    cursor.WAIT_FLAG = kFalse;
    const platform::CursorHandle hourglass = platform::loadSystemCursor(platform::CursorShape::Wait);
    if (isTrue(flag)) cursor.WAIT_FLAG = kTrue;
    if (isTrue(cursor.WAIT_FLAG)) {
        platform::registerMouseEvent(platform::kPlotUnit, platform::kMouseMove, DOCURSORWAIT);
        platform::setMouseCursor(hourglass);
    } else {
        platform::registerMouseEvent(platform::kPlotUnit, platform::kMouseMove, DOCURSOR);
        platform::setMouseCursor(platform::loadSystemCursor(platform::CursorShape::Arrow));
    }
    enableMenuItem(kEditMenu, app::detail::moduleState().MENU_POSITIONS.EDIT_PARAMETERS);
}

void DOCURSORWAIT(core::Int, core::Int, core::Int, core::Int, core::Int) {
    platform::setMouseCursor(platform::loadSystemCursor(platform::CursorShape::Wait));
}

}  // namespace app
