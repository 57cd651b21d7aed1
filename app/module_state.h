#pragma once
// What the main window's modules keep for the life of the process: their
// state blocks (app/state_blocks.h), the refresh's range and scale, the plot
// module, the multi-fit window's highlighted cells and last status text,
// whether the status text tells of a report page that could not be written,
// the pages handed to the browser, whether a multi-plot file was refused,
// and the test seams of the plot pass, the multi-plot reader and the mouse
// handlers. Each member's initialiser is its value as the process starts;
// resetAppState() assigns a new ModuleState.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/main_program.h"
#include "app/multifit_grid.h"
#include "app/plotdist.h"
#include "app/refresh.h"
#include "app/state_blocks.h"
#include "core/outcome.h"
#include "core/state.h"
#include "reports/fit_report.h"

namespace app {

void resetAppState();

namespace detail {

// refresh.cpp: kept from one refresh to the next, the pass range and the
// scale factor.
struct HubState {
    core::Int first = 0;
    core::Int last = 0;
    core::Real factor = 1.0f;
    // The multi-plot's last fit report page: a table per entry, in list
    // order, which the page of the next entry added carries.
    reports::FitReportPage listPage;
};

struct ModuleState {
    // The module's state blocks (app/state_blocks.h); the grid, some
    // megabytes, on the heap, so that a new ModuleState is no stack object
    // of that size.
    std::unique_ptr<MULTIFIT_GRID_t> MULTIFIT_GRID = std::make_unique<MULTIFIT_GRID_t>();
    HOT_SPOTS_t HOT_SPOTS{};
    MOUSE_STATE_t MOUSE_STATE{};
    WAITING_CLICK_t WAITING_CLICK{};
    PLOT_PLACEMENT_t PLOT_PLACEMENT{};
    LAST_DRAWING_t LAST_DRAWING{};
    CURSOR_STATE_t CURSOR_STATE{};
    SCREEN_METRICS_t SCREEN_METRICS{};
    PLOT_VIEWPORT_t PLOT_VIEWPORT{};
    MENU_POSITIONS_t MENU_POSITIONS{};
    PLOT_WINDOW_OPENED_t PLOT_WINDOW_OPENED = 0;
    CURRENT_DATA_FILE_t CURRENT_DATA_FILE{};
    MULTIFIT_WINDOW_t MULTIFIT_WINDOW = kFalse;
    PLOT_PASS_t PLOT_PASS{};
    PASS_MEMO_t PASS_MEMO{};
    // refresh.cpp
    PlotPass plotPass;                 // empty: DISTPLOT
    MultiPlotEntryReader entryReader;  // empty: the batch fitting's MULTIFIT(column, row, "doone")
    HubState hub;
    // main_program.cpp: the mouse handlers' seam
    MouseHandlers mouseHandlers;
    // plotdist.cpp
    PlotModuleState plot;
    // multifit.cpp: the highlighted cells of the grid; the status text a
    // "Fit All" run (or the end of a MultiPlot view) showed last, the file
    // the plot showed then and whether MultiPlot was on, while which it
    // holds; what the readers said of each listed file (by its path) since
    // the user last read it; the cell the window's keys stand on (a button
    // or a file) and the file they last stood on; the plot's width before
    // the window beside it narrowed it (0: not narrowed)
    std::vector<GridCell> highlightedCells;
    std::string batchStatus;
    std::string batchStatusFile;
    bool batchStatusMultiPlot = false;
    std::map<std::string, std::vector<core::Message>> notesSaid;
    std::optional<GridCell> keyCell;
    std::optional<GridCell> keyFile;
    int plotWidthBeforeList = 0;
    // the least time between the paints of a "doall" run, in ms (tests: 0
    // paints and draws after every file)
    int batchPaintIntervalMs = 40;
    // report_commands.cpp: whether the status text tells of a fit report
    // page that could not be written
    bool fitReportFailureShown = false;
    // page_not_shown.cpp: the pages handed to the browser
    std::set<std::string> pagesHandedOver;
    // multiplot.cpp: whether the multi-plot file last chosen was refused
    bool multiPlotReadRefused = false;
};

ModuleState& moduleState();

}  // namespace detail

}  // namespace app

// The module's blocks, each with where it lives: the state
// blocks above and the plot pass's drawing state. The tests' snapshot of
// the whole state takes every one (tests/support/module_blocks.cpp); a
// block added to the module state goes in this list too.
#define QUIBLEN_APP_BLOCKS(X)                                            \
    X(MULTIFIT_GRID, *app::detail::moduleState().MULTIFIT_GRID)          \
    X(HOT_SPOTS, app::detail::moduleState().HOT_SPOTS)                   \
    X(MOUSE_STATE, app::detail::moduleState().MOUSE_STATE)               \
    X(WAITING_CLICK, app::detail::moduleState().WAITING_CLICK)           \
    X(PLOT_PLACEMENT, app::detail::moduleState().PLOT_PLACEMENT)         \
    X(LAST_DRAWING, app::detail::moduleState().LAST_DRAWING)             \
    X(CURSOR_STATE, app::detail::moduleState().CURSOR_STATE)             \
    X(SCREEN_METRICS, app::detail::moduleState().SCREEN_METRICS)         \
    X(PLOT_VIEWPORT, app::detail::moduleState().PLOT_VIEWPORT)           \
    X(MENU_POSITIONS, app::detail::moduleState().MENU_POSITIONS)         \
    X(PLOT_WINDOW_OPENED, app::detail::moduleState().PLOT_WINDOW_OPENED) \
    X(CURRENT_DATA_FILE, app::detail::moduleState().CURRENT_DATA_FILE)   \
    X(MULTIFIT_WINDOW, app::detail::moduleState().MULTIFIT_WINDOW)       \
    X(PLOT_PASS, app::detail::moduleState().PLOT_PASS)                   \
    X(PASS_MEMO, app::detail::moduleState().PASS_MEMO)                   \
    X(PLOT_DRAWING, app::detail::moduleState().plot)
