#include "app/refresh.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "app/distplot.h"
#include "app/hotspot_action.h"
#include "app/menus.h"
#include "app/module_state.h"
#include "app/multifit.h"
#include "app/multifit_grid.h"
#include "core/convert_data.h"
#include "core/scoped_value.h"
#include "platform/api/mouse.h"
#include "platform/api/windows.h"
#include "textio/logical.h"

namespace app {
namespace {

using core::Int;
using core::Real;
using textio::isTrue;
using textio::kFalse;
using textio::kTrue;

PlotPass& plotPass() {
    static PlotPass pass;
    return pass;
}

MultiPlotEntryReader& entryReader() {
    // Empty: the batch fitting's MULTIFIT(column, row, "doone").
    static MultiPlotEntryReader reader;
    return reader;
}

void readEntry(Int column, Int row) {
    if (entryReader())
        entryReader()(column, row);
    else
        MULTIFIT(column, row, "doone");
}

void runPass(const PassRequest& request) {
    if (plotPass())
        plotPass()(request);
    else
        DISTPLOT(request);
}

// Kept from one refresh to the next: the pass range and the scale factor.
struct HubState {
    Int first = 0;
    Int last = 0;
    Real factor = 1.0f;
};
HubState g_hub;

// Whether the composite view builds the composite once.
bool g_compositeBuiltOnce = true;

constexpr Real kLn10 = 2.302585f;

// The largest value of set k as the plot shows it: per interval, or for
// classified data per natural-log width of the interval (times ln 10 with
// log10 normalisation).
Real largestPlotted(Int k, Real ymax) {
    const auto& info = core::DATASET_INFO;
    const auto& pts = core::DATASET_POINTS;
    for (Int i = info.FIRST(k); i < info.FIRST(k) + info.N_CONV(k); ++i) {
        Real y = pts.CONV_DATA(i);
        if (info.DATA_TYPE_DISP(k) == 1)
            y = y / (std::log(pts.CONV_SIZE(i + 1)) - std::log(pts.CONV_SIZE(i))) * g_hub.factor;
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
    g_hub.factor = isTrue(core::PLOT_SETTINGS.NORMALIZE_LOG10) ? kLn10 : 1.0f;
    range.COMMON_RANGE(4) = largestPlotted(k, range.COMMON_RANGE(4));
}

void singlePlotPasses(const RefreshRequest& refresh) {
    auto& info = core::DATASET_INFO;
    auto& range = core::PLOT_RANGE;
    auto& pts = core::DATASET_POINTS;

    // 4. The shown set; the composite view starts at set 1 and draws only
    // its own pass.
    core::CONVERTDATA(info.CURRENT_SET);
    info.PAGE_SET = info.CURRENT_SET;
    g_hub.first = info.CURRENT_SET;
    const bool compositeView = info.CURRENT_SET == core::kCompositeSet;
    if (compositeView) {
        g_hub.first = 1;
        info.CURRENT_SET = 1;
        range.SHOW_ALL_SETS = kTrue;
    }
    g_hub.last = g_hub.first;

    // 5. Common range of the set.
    const Int k = info.CURRENT_SET;
    commonRangeOf(k);

    // 6. Later present sets join a Base set shown with all sets; the
    // drawing overlays them while MULTIPLOT_MODE is 1.
    std::optional<core::ScopedValue<Int>> overlay;
    if (isTrue(range.SHOW_ALL_SETS) && info.CURRENT_SET < 4 && info.OVERLAY_MODE(k) == 1) {
        for (Int s = g_hub.first + 1; s <= core::kComponentSets; ++s) {
            if (info.PRESENT(s) <= 0) continue;
            core::CONVERTDATA(s);
            g_hub.last = s;
            if (!overlay) overlay.emplace(core::MULTIPLOT_LIST.MULTIPLOT_MODE, 1);
            range.COMMON_RANGE(1) = std::min(range.COMMON_RANGE(1), pts.CONV_SIZE(info.FIRST(s)));
            range.COMMON_RANGE(2) = std::max(range.COMMON_RANGE(2), pts.CONV_SIZE(info.LAST(s) + 1));
            range.COMMON_RANGE(4) = largestPlotted(s, range.COMMON_RANGE(4));
        }
    }

    // 7. The passes, first to last (absent sets in between included).
    range.USE_COMMON_RANGE(1) = kTrue;
    range.USE_COMMON_RANGE(2) = kTrue;
    info.N_SETS = 0;
    for (Int s = 1; s <= core::kComponentSets; ++s)
        if (info.PRESENT(s) > 0) ++info.N_SETS;
    if (!(info.N_SETS != 1 && info.CURRENT_SET == 1)) range.SHOW_ALL_SETS = kFalse;
    auto& mp = core::MULTIPLOT_LIST;
    mp.MULTIPLOT_COUNT = 0;
    // The composite view draws none of these passes: only the last one
    // fits the sets together.
    const Int combining = compositeView && g_compositeBuiltOnce ? g_hub.last : 0;
    for (Int s = g_hub.first; s <= g_hub.last; ++s) {
        ++mp.MULTIPLOT_COUNT;
        runPass({.set = s,
                 .refit = refresh.refit,
                 .draw = !compositeView,
                 .allSets = isTrue(range.SHOW_ALL_SETS),
                 .fitAlone = s < combining});
    }
    info.CURRENT_SET = info.PAGE_SET;
    overlay.reset();
    // The passes updated the menus while the overlay borrowed the multi-plot
    // mode; with MultiPlot off again, its items must say so.
    if (g_hub.last > g_hub.first) SETMENUOPTIONS();
    if (compositeView) {
        mp.MULTIPLOT_COUNT = 1;
        range.SHOW_ALL_SETS = kFalse;
        range.USE_COMMON_RANGE(1) = kFalse;
        range.USE_COMMON_RANGE(2) = kFalse;
        runPass({.set = core::kCompositeSet, .refit = refresh.refit, .allSets = false});
    }
}

}  // namespace

PlotPass replacePlotPass(PlotPass pass) { return std::exchange(plotPass(), std::move(pass)); }

void takeCommonRangeOf(Int k) {
    core::CONVERTDATA(k);
    commonRangeOf(k);
    core::PLOT_RANGE.USE_COMMON_RANGE(1) = kTrue;
    core::PLOT_RANGE.USE_COMMON_RANGE(2) = kTrue;
}

bool setCompositeBuiltOnce(bool once) { return std::exchange(g_compositeBuiltOnce, once); }

MultiPlotEntryReader replaceMultiPlotEntryReader(MultiPlotEntryReader reader) {
    return std::exchange(entryReader(), std::move(reader));
}

void MULTIPLOTREFRESH(const RefreshRequest& refresh) {
    auto& mp = core::MULTIPLOT_LIST;
    const Int n = mp.MULTIPLOT_COUNT;
    core::DATASET_INFO.CURRENT_SET = 1;
    mp.MULTIPLOT_COUNT = 0;
    for (Int i = 1; i <= std::min<Int>(n, core::kMultiPlotMax); ++i) {
        ++mp.MULTIPLOT_COUNT;
        const GridCell cell = cellOfEntry(mp.MULTIPLOT_ENTRY(i));
        readEntry(cell.column, cell.row);
        runPass({.set = core::DATASET_INFO.CURRENT_SET,
                 .refit = refresh.refit,
                 .allSets = isTrue(core::PLOT_RANGE.SHOW_ALL_SETS)});
    }
    mp.MULTIPLOT_COUNT = std::max<Int>(mp.MULTIPLOT_COUNT, 1);
}

void MULTIPLOTREFRESH() { MULTIPLOTREFRESH(RefreshRequest{}); }

void PLOTREFRESH() { PLOTREFRESH(RefreshRequest{}); }

void PLOTREFRESH(const RefreshRequest& request) {
    // 1. No data, no refresh.
    if (core::DATASET_INFO.PRESENT(1) == 0) return;
    // 2. Wait state.
    DOWAIT(kTrue);
    // 3-7. Multi-plot list or the shown set(s).
    if (core::MULTIPLOT_LIST.MULTIPLOT_MODE != 0)
        MULTIPLOTREFRESH(request);
    else
        singlePlotPasses(request);
    // 8. Closing steps.
    platform::focusWindowUnit(platform::kPlotUnit);
    DOWAIT(kFalse);
    platform::focusWindowUnit(platform::kPlotUnit);
}

void DOWAIT(core::logical flag) {
    auto& cursor = core::CURSOR_STATE;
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
    enableMenuItem(kEditMenu, core::MENU_POSITIONS.EDIT_PARAMETERS);
}

void DOCURSORWAIT(core::Int, core::Int, core::Int, core::Int, core::Int) {
    platform::setMouseCursor(platform::loadSystemCursor(platform::CursorShape::Wait));
}

void detail::resetRefreshState() {
    plotPass() = nullptr;
    entryReader() = nullptr;
    g_hub = HubState{};
    g_compositeBuiltOnce = true;
}

}  // namespace app
