#pragma once
// What the main window's modules keep for the life of the process: their
// state blocks (app/state_blocks.h), the multi-plot's last fit report
// page, the plot module, the multi-fit window's highlighted cells and last
// status text, whether the status text tells of a report page that could
// not be written, the pages handed to the browser, whether a multi-plot
// file was refused, and the test seams of the plot pass, the multi-plot
// reader and the mouse handlers. Each member's initialiser is its value as
// the process starts; resetAppState() assigns a new ModuleState.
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
#include "core/member_count.h"
#include "core/outcome.h"
#include "core/state.h"
#include "reports/fit_report.h"

namespace app {

void resetAppState();

namespace detail {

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
    // refresh.cpp. Not program state, seams of the tests: the pass the hub
    // runs (empty: DISTPLOT) and the multi-plot entries' reader (empty: the
    // batch fitting's MULTIFIT(column, row, "doone")).
    PlotPass plotPass;
    MultiPlotEntryReader entryReader;
    // The multi-plot's last fit report page: a table per entry, in list
    // order, which the page of the next entry added carries.
    reports::FitReportPage multiPlotPage;
    // main_program.cpp. Not program state, a seam of the tests: the mouse
    // handlers.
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
    // Not program state, a setting the tests change: the least time between
    // the paints of a "doall" run, in ms (0 paints and draws after every
    // file).
    int batchPaintIntervalMs = 40;
    // report_commands.cpp: whether the status text tells of a fit report
    // page that could not be written
    bool fitReportFailureShown = false;
    // page_not_shown.cpp: the pages handed to the browser
    std::set<std::string> pagesHandedOver;
    // multiplot.cpp: whether the multi-plot file last chosen was refused.
    // Not program state: the reader's answer to the command that started
    // it, written and read within that one request.
    bool multiPlotReadRefused = false;
};

ModuleState& moduleState();

}  // namespace detail

}  // namespace app

// The module's blocks, each with where it lives: the state blocks, the
// plot pass's drawing state and the other values the module keeps. The
// tests' snapshot of the whole state takes every one
// (tests/support/module_blocks.cpp). A member added to the module state goes
// in this list, or, when it is no program state (a seam or a setting of the
// tests, or a value that lives within one request), is marked so beside it,
// with the reason, and named in QUIBLEN_APP_OTHER_MEMBERS below: the check
// after the lists counts them.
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
    X(PLOT_DRAWING, app::detail::moduleState().plot)                     \
    QUIBLEN_APP_KEPT_VALUES(X)

// The other values the module keeps from one request to the next.
#define QUIBLEN_APP_KEPT_VALUES(X)                                                \
    X(MULTIPLOT_PAGE, app::detail::moduleState().multiPlotPage)                   \
    X(HIGHLIGHTED_CELLS, app::detail::moduleState().highlightedCells)             \
    X(BATCH_STATUS, app::detail::moduleState().batchStatus)                       \
    X(BATCH_STATUS_FILE, app::detail::moduleState().batchStatusFile)              \
    X(BATCH_STATUS_MULTIPLOT, app::detail::moduleState().batchStatusMultiPlot)    \
    X(NOTES_SAID, app::detail::moduleState().notesSaid)                           \
    X(KEY_CELL, app::detail::moduleState().keyCell)                               \
    X(KEY_FILE, app::detail::moduleState().keyFile)                               \
    X(PLOT_WIDTH_BEFORE_LIST, app::detail::moduleState().plotWidthBeforeList)     \
    X(FIT_REPORT_FAILURE_SHOWN, app::detail::moduleState().fitReportFailureShown) \
    X(PAGES_HANDED_OVER, app::detail::moduleState().pagesHandedOver)

// The members of the module state that are no program state.
#define QUIBLEN_APP_OTHER_MEMBERS(X) \
    X(plotPass) X(entryReader) X(mouseHandlers) X(batchPaintIntervalMs) X(multiPlotReadRefused)

#define QUIBLEN_APP_OTHER_MEMBER(member) static_assert(sizeof(&app::detail::ModuleState::member) > 0);
QUIBLEN_APP_OTHER_MEMBERS(QUIBLEN_APP_OTHER_MEMBER)
#undef QUIBLEN_APP_OTHER_MEMBER
static_assert(core::kMemberCount<app::detail::ModuleState> == 0 QUIBLEN_APP_BLOCKS(QUIBLEN_COUNT_MEMBER)
                                                                  QUIBLEN_APP_OTHER_MEMBERS(QUIBLEN_COUNT_MEMBER),
              "each member of app's module state is in QUIBLEN_APP_BLOCKS or QUIBLEN_APP_OTHER_MEMBERS");
