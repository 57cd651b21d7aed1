#pragma once
// The state blocks that only app uses: the multi-fit window's grid of file
// cells, the plot window's mouse and cursor state, where the user placed
// the table and the text box, the record of the last drawing, the screen
// and the plot's viewport, the menu items' positions, whether the plot window was
// opened, the file read or saved last, and what the plot-and-fit pass hands
// to the curves and the drawing. Each is a member of its module state, named like the block
// (app/module_state.h: detail::moduleState().MULTIFIT_GRID); the arrays
// are those of core/state.h.
#include "core/state.h"

namespace app {

using namespace core::block_terms;

inline constexpr int kHotSpots = 100;

// The multi-fit window's grid of file cells, rebuilt at each opening of the
// window: 10 columns of 510 rows; column c, row r has the entry code
// (c - 1) x 510 + r of the multi-plot list. Row 1 holds the buttons in
// columns 1 to 3; files fill rows 3 to 501 of column 1 and rows 2 to 501 of
// the other columns, column by column (app/multifit_grid.h).
inline constexpr int kGridColumns = 10;
inline constexpr int kGridRows = 510;
template <typename T>
using GridCells = textio::Array<T, textio::Bounds{1, kGridColumns}, textio::Bounds{1, kGridRows}>;

using GridBoxes =
    textio::Array<Int, textio::Bounds{1, 4}, textio::Bounds{1, kGridColumns}, textio::Bounds{1, kGridRows}>;

struct MULTIFIT_GRID_t {
    // (edge, column, row): x-min, y-min, x-max, y-max in the window's pixels;
    // all -1 for a cell without content
    GridBoxes GRID_BOX = filledWith<GridBoxes>(-1);
    GridCells<Text255> GRID_NAME{};    // the listed file's name before its last "."
    GridCells<Text255> GRID_FILE{};    // the listed file's name as it stands in its folder
    GridCells<logical> GRID_LISTED{};  // a cell that holds a listed file
    // The listing's place while the grid is built: the x of the current
    // column, the y of the next row, the row counter and number of the
    // current column and its widest name (characters).
    struct GridLayout {
        Int COLUMN_X = 10;
        Int NEXT_Y = 13;
        Int ROW_COUNTER = 2;
        Int COLUMN = 1;
        Int WIDEST = 0;
    } GRID_LAYOUT;
    // The extension of the first file chosen (without its dot, upper case):
    // which files are listed and which reader reads them.
    Text255 MULTIFIT_EXTENSION{};
    PathText MULTIFIT_FOLDER{};  // the folder listed, where the files are read from
    Int GRID_LEFT_OUT = 0;       // files of the folder beyond the grid's 4999, not listed
};

// Rectangles in the plot's window units (10240 x 8000, y downward):
// HOT_SPOTS(edge, entry), edge 1 xmin, 2 xmax, 3 ymin, 4 ymax; entries 1..16
// are used (HotSpot below), all 0 at start.
using HOT_SPOTS_t = textio::Array<double, textio::Bounds{1, 4}, textio::Bounds{1, kHotSpots}>;

// The entries of HOT_SPOTS: what a click there opens or moves
// (app/plot_annotations.h places them).
namespace hot_spot {
inline constexpr int kFirstModeBlock = 1;  // 1 to 3: the blocks of modes 1 to 3 in the table
inline constexpr int kLastModeBlock = 3;
inline constexpr int kFitSettings = 4;   // the table's fit-settings lines and mode blocks
inline constexpr int kConditioning = 5;  // the table's conditioning lines
inline constexpr int kTitle = 6;
inline constexpr int kXCaption = 7;
inline constexpr int kYCaption = 8;
inline constexpr int kTableHandle = 9;
inline constexpr int kTextBox = 10;
inline constexpr int kTextBoxHandle = 11;
inline constexpr int kFirstSelector = 12;  // 12 to 16: the selectors of sets 1 to 4 and of the composite
inline constexpr int kLastSelector = 16;
}  // namespace hot_spot

// What the mouse did in the plot window: where it was last pressed,
// released or moved, which button's event it was, the latch of a left
// press, the hot spot pressed (and whether its release redraws) and where
// a drag started.
struct MOUSE_STATE_t {
    double CLICK_X = 0.0;
    double CLICK_Y = 0.0;
    logical LEFT_EVENT = kFalse;
    logical RIGHT_EVENT = kFalse;
    logical PRESS_EVENT = kFalse;
    logical RELEASE_EVENT = kFalse;
    logical LEFT_DOWN_LATCH = kFalse;
    Int HOTSPOT_INDEX = 0;
    logical HOTSPOT_REFRESH = kFalse;
    Real DRAG_START_X = 0.0f;
    Real DRAG_START_Y = 0.0f;
};

// The buttons of a plot-area click that no pass could apply yet: the set
// shown was new to its pass and had no fit range yet, or was absent, or no
// pass ran (no data). They wait for the next click in the plot area, whose
// pass takes them with its own buttons at that click's position; a pass of
// a refresh that no click started (a menu command, a dialog, a file read)
// drops them, so that a click never acts on a drawing it was not made on.
// The undrawn refits of stale sets leave them.
struct WAITING_CLICK_t {
    logical LEFT = kFalse;
    logical RIGHT = kFalse;
};

// Where the user placed the parameter table and the text box: the window
// position each is drawn from, moved by a drag of its handle and read by
// every drawing.
struct PLOT_PLACEMENT_t {
    Int TABLE_ANCHOR_X = 8640;
    Int TABLE_ANCHOR_Y = 800;
    Int TEXT_BOX_ANCHOR_X = 1600;
    Int TEXT_BOX_ANCHOR_Y = 800;
};

// The record of the last drawing of a set, which plot-area clicks are
// tested against: the plotted x (a size) of the fitting boundaries it was
// given, and the window positions of its points: x of point (or interval
// edge) j, y of value j, x midway between j and j + 1. BAR_COUNT points of
// set BAR_SET were recorded (0: the drawing made none); BAR_CLASSIFIED
// tells bars from markers.
struct LAST_DRAWING_t {
    double FIT_LOW_X = 0.0;
    double FIT_HIGH_X = 0.0;
    textio::Vec<double, kPlotPoints> BAR_X{};
    textio::Vec<double, kPlotPoints> BAR_TOP{};
    textio::Vec<double, kPlotPoints> BAR_MID_X{};
    Int BAR_COUNT = 0;
    Int BAR_SET = 0;
    logical BAR_CLASSIFIED = kFalse;
};

struct CURSOR_STATE_t {
    logical WAIT_FLAG = kFalse;
    logical PLOT_WINDOW_UNTOUCHED = kTrue;
};

struct SCREEN_METRICS_t {
    Int SCREEN_WIDTH = 0;      // pixels
    Int SCREEN_HEIGHT = 0;     // pixels
    Int HEIGHT_ALLOWANCE = 0;  // 120, 75 or 0
};

// The plot window's viewport in pixels (x1, y1, x2, y2), set when the window
// is placed at start-up; the curve drawing and the composition read it.
struct PLOT_VIEWPORT_t {
    std::int16_t X1 = 0;
    std::int16_t Y1 = 0;
    std::int16_t X2 = 0;
    std::int16_t Y2 = 0;
};

// The positions in their menus (File 1, Edit 2) of the menu items that the
// enable rules address; the menu set-up fills them from its table.
struct MENU_POSITIONS_t {
    // File
    Int NEW_DATASET = 0;
    Int READ_SET_1 = 0;
    Int READ_SET_2 = 0;
    Int READ_SET_3 = 0;
    Int READ_SET_4 = 0;
    Int SAVE_ALL_SETS = 0;
    Int MULTI_PLOT_FIT = 0;
    Int READ_MULTIPLOT = 0;
    Int SAVE_MULTIPLOT = 0;
    Int READ_FF_TEMPLATE = 0;
    Int SAVE_FF_TEMPLATE = 0;
    Int READ_FIT_PROFILE = 0;
    Int SAVE_FIT_PROFILE = 0;
    Int READ_PARAMETERS = 0;
    Int SAVE_PARAMETERS = 0;
    Int SHOW_DATA_REPORT = 0;
    Int SHOW_FIT_REPORT = 0;
    Int PRINT = 0;
    Int SAVE_PLOT = 0;
    // Edit
    Int EDIT_PARAMETERS = 0;
    Int RESTORE_DEFAULTS = 0;
    Int FF_PARAMETERS = 0;
    Int INPUT_PARAMETERS = 0;
    Int INPUT_DATA = 0;
    Int DISPLAY_PARAMETERS = 0;
    Int CONDITIONING_PARAMETERS = 0;
    Int FITTING_PARAMETERS = 0;
    Int PLOT_SETUP = 0;
    Int PLOT_LABELS = 0;
    Int PLOT_TEXT_BOX = 0;
    Int SELECT_ALL = 0;
    Int COPY = 0;
};

// 0 until the plot window has been opened and the start-up banner written,
// then 1.
using PLOT_WINDOW_OPENED_t = Int;

// The data file read or saved last (the name a save proposes, the page the
// fit report names) and the title of its report page (a file of the
// multi-fit window's). No reader writes them: the file commands set them
// when a read or save is done.
struct CURRENT_DATA_FILE_t {
    PathText CURRENT_FILE{};
    PathText CURRENT_FILE_TITLE{};
};

// Whether the multi-fit window is open (the menus' rules go by it).
using MULTIFIT_WINDOW_t = logical;

// What a pass of set k builds for the curve drawing and the plot
// composition, renewed at every pass of k before the drawing reads it;
// nothing of it is read by a later pass.
// (mode, parameter): total, mean, spread, fit criterion; a mode without a
// result holds (1e-30, 1.0, 1.0001, 0).
using PlotParams = textio::Array<double, textio::Bounds{1, kModes}, textio::Bounds{1, 4}>;
struct PLOT_PASS_t {
    PlotParams PLOT_PARAMS{};
    // (x, y, error) of each plot point, display units
    textio::Array<double, textio::Bounds{1, 3}, textio::Bounds{1, kPlotPoints}> PLOT_POINTS{};
    // (title, x caption, y caption; set)
    textio::Array<Text255, textio::Bounds{1, 3}, textio::Bounds{1, kSets}> PLOT_LABELS{};
};

// Whether the pass draws the same set as the one before (its first and last
// converted size).
struct PASS_MEMO_t {
    logical SAME_SET = kFalse;
    Real FIRST_SIZE = core::kHuge;
    Real LAST_SIZE = core::kTiny;
};

}  // namespace app
