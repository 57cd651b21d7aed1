// The single definitions of the program-wide state blocks. Their initial
// values are the default member initialisers of core/state.h.
#include "core/state.h"

#include <memory>

namespace core {

PerModeSet<Int> initialFitFunctions() {
    PerModeSet<Int> f{};
    for (int k = 1; k <= kSets; ++k) {
        f(1, k) = 2;     // lognormal
        f(2, k) = 1002;  // held-back lognormal
        f(3, k) = 1002;
    }
    return f;
}

PerModeSet<textio::FixedString<4>> initialModeTypeWords() {
    PerModeSet<textio::FixedString<4>> w;
    for (int k = 1; k <= kSets; ++k)
        for (int m = 1; m <= kModes; ++m) w(m, k) = m <= 3 ? "LNDF" : "NONE";
    return w;
}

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

DATASET_POINTS_t DATASET_POINTS;
DATASET_INFO_t DATASET_INFO;
CONDITIONING_t CONDITIONING;
FIT_SETTINGS_t FIT_SETTINGS;
FIT_RESULTS_t FIT_RESULTS;
UNITS_t UNITS;
UNIT_FACTORS_t UNIT_FACTORS;
DATASET_TEXT_t DATASET_TEXT;
PLOT_SETTINGS_t PLOT_SETTINGS;
PLOT_RANGE_t PLOT_RANGE;
MULTIPLOT_LIST_t MULTIPLOT_LIST;
MULTIFIT_GRID_t MULTIFIT_GRID;
FREEFORMAT_t FREEFORMAT;
APP_STATE_t APP_STATE;
DIALOG_STATE_t DIALOG_STATE;
EDITOR_BUFFERS_t EDITOR_BUFFERS;
DATA_GENERATION_t DATA_GENERATION;
TEXT_SCRATCH_t TEXT_SCRATCH;
HOT_SPOTS_t HOT_SPOTS;
MOUSE_STATE_t MOUSE_STATE;
CURSOR_STATE_t CURSOR_STATE;
SCREEN_METRICS_t SCREEN_METRICS;
PLOT_VIEWPORT_t PLOT_VIEWPORT;
Int PLOT_WINDOW_OPENED = 0;
MENU_POSITIONS_t MENU_POSITIONS;
SIZE_STATS_t SIZE_STATS;
REPORT_STATS_t REPORT_STATS{};
Int STATS_RANGE_FLAG = 0;
CUMULATIVE_BOUNDS_t CUMULATIVE_BOUNDS;
REPORT_SECTIONS_t REPORT_SECTIONS = filledWith<REPORT_SECTIONS_t>(1);
Int CELL_TARGET = 0;
PLOT_PASS_t PLOT_PASS;
PASS_MEMO_t PASS_MEMO;

namespace {
// Assigns a freshly initialised block; built on the heap because some
// blocks are large (the point store is about 700 KB).
template <typename T>
void reinitialise(T& block) {
    const auto fresh = std::make_unique<T>();
    block = *fresh;
}
}  // namespace

void rebuildFreeFormatColumnMap() {
    auto& ff = FREEFORMAT;
    ff.FF_COLUMN_KIND.fill(0);
    for (Int j = 1; j <= 10; ++j)
        for (Int n = 1; n <= 10; ++n)
            if (ff.FF_KIND_COLUMN(n) == j) ff.FF_COLUMN_KIND(j) = n;
}

void resetInitialState() {
    reinitialise(DATASET_POINTS);
    reinitialise(DATASET_INFO);
    reinitialise(CONDITIONING);
    reinitialise(FIT_SETTINGS);
    reinitialise(FIT_RESULTS);
    reinitialise(UNITS);
    reinitialise(UNIT_FACTORS);
    reinitialise(DATASET_TEXT);
    reinitialise(PLOT_SETTINGS);
    reinitialise(PLOT_RANGE);
    reinitialise(MULTIPLOT_LIST);
    reinitialise(MULTIFIT_GRID);
    reinitialise(FREEFORMAT);
    reinitialise(APP_STATE);
    reinitialise(DIALOG_STATE);
    reinitialise(EDITOR_BUFFERS);
    reinitialise(DATA_GENERATION);
    reinitialise(TEXT_SCRATCH);
    HOT_SPOTS.fill(0.0);
    reinitialise(MOUSE_STATE);
    reinitialise(CURSOR_STATE);
    reinitialise(SCREEN_METRICS);
    reinitialise(PLOT_VIEWPORT);
    PLOT_WINDOW_OPENED = 0;
    reinitialise(MENU_POSITIONS);
    reinitialise(SIZE_STATS);
    REPORT_STATS.fill(0.0f);
    STATS_RANGE_FLAG = 0;
    reinitialise(CUMULATIVE_BOUNDS);
    REPORT_SECTIONS.fill(1);
    CELL_TARGET = 0;
    reinitialise(PLOT_PASS);
    reinitialise(PASS_MEMO);
}

}  // namespace core
