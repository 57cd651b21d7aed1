// The single definitions of the program-wide state blocks. Their initial
// values are the default member initialisers of core/state.h.
#include "core/state.h"

#include <type_traits>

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

// Every block as it stands at process start, made once (zero-filled, then
// the default member initialisers, as static storage starts) and copied
// back by resetInitialState(): the blocks are plain data, so a reset is a
// copy of about 4 MB, without an allocation after the first. A block
// defined above has its place here too, with the same initial value.
struct InitialBlocks {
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
    Int PLOT_WINDOW_OPENED;
    MENU_POSITIONS_t MENU_POSITIONS;
    SIZE_STATS_t SIZE_STATS;
    REPORT_STATS_t REPORT_STATS;
    Int STATS_RANGE_FLAG;
    CUMULATIVE_BOUNDS_t CUMULATIVE_BOUNDS;
    REPORT_SECTIONS_t REPORT_SECTIONS = filledWith<REPORT_SECTIONS_t>(1);  // as defined above
    Int CELL_TARGET;
    PLOT_PASS_t PLOT_PASS;
    PASS_MEMO_t PASS_MEMO;
};
static_assert(std::is_trivially_copyable_v<InitialBlocks>, "a reset copies the blocks as they stand");

const InitialBlocks& initialBlocks() {
    // Value-initialised: zeros first, then the member initialisers.
    static const InitialBlocks* const blocks = new InitialBlocks();
    return *blocks;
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
    const InitialBlocks& b = initialBlocks();
    DATASET_POINTS = b.DATASET_POINTS;
    DATASET_INFO = b.DATASET_INFO;
    CONDITIONING = b.CONDITIONING;
    FIT_SETTINGS = b.FIT_SETTINGS;
    FIT_RESULTS = b.FIT_RESULTS;
    UNITS = b.UNITS;
    UNIT_FACTORS = b.UNIT_FACTORS;
    DATASET_TEXT = b.DATASET_TEXT;
    PLOT_SETTINGS = b.PLOT_SETTINGS;
    PLOT_RANGE = b.PLOT_RANGE;
    MULTIPLOT_LIST = b.MULTIPLOT_LIST;
    MULTIFIT_GRID = b.MULTIFIT_GRID;
    FREEFORMAT = b.FREEFORMAT;
    APP_STATE = b.APP_STATE;
    DIALOG_STATE = b.DIALOG_STATE;
    EDITOR_BUFFERS = b.EDITOR_BUFFERS;
    DATA_GENERATION = b.DATA_GENERATION;
    TEXT_SCRATCH = b.TEXT_SCRATCH;
    HOT_SPOTS = b.HOT_SPOTS;
    MOUSE_STATE = b.MOUSE_STATE;
    CURSOR_STATE = b.CURSOR_STATE;
    SCREEN_METRICS = b.SCREEN_METRICS;
    PLOT_VIEWPORT = b.PLOT_VIEWPORT;
    PLOT_WINDOW_OPENED = b.PLOT_WINDOW_OPENED;
    MENU_POSITIONS = b.MENU_POSITIONS;
    SIZE_STATS = b.SIZE_STATS;
    REPORT_STATS = b.REPORT_STATS;
    STATS_RANGE_FLAG = b.STATS_RANGE_FLAG;
    CUMULATIVE_BOUNDS = b.CUMULATIVE_BOUNDS;
    REPORT_SECTIONS = b.REPORT_SECTIONS;
    CELL_TARGET = b.CELL_TARGET;
    PLOT_PASS = b.PLOT_PASS;
    PASS_MEMO = b.PASS_MEMO;
}

}  // namespace core
