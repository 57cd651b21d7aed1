#pragma once
// The program-wide state: named blocks of plain data that several subsystems
// of the program read and write in place. A block that one module alone uses
// is a member of that module's state (app/state_blocks.h,
// dialogs/state_blocks.h, reports/state_blocks.h). Nobody keeps a copy and
// there are no accessors; the routines that own a value (conversion,
// settings file, dialogs, readers) store into these blocks directly; where a
// data set lies in the point store (FIRST, LAST, N_INTERVALS, PRESENT) only
// core/data_sets.h assigns.
//
// How to use it
//   - One struct type per block, named <BLOCK>_t, and one global instance of
//     it named like the block, in namespace core:
//         core::DATASET_INFO.FIRST(k)        core::FIT_SETTINGS.PARAM(p, m, k)
//   - Field names are those of the block tables, exactly.
//   - Arrays are textio::Array / textio::Vec: 1-based unless a lower bound is
//     given (LAST(0:5), the name tables from 0), column-major (first index
//     fastest), bounds-checked in Debug builds. Per-mode arrays are
//     (mode, set), per-parameter arrays (parameter, mode, set); a column's
//     data() may be handed to the fitting library as it stands.
//   - Element types: Int = 32-bit integer, Real = 32-bit float (the program
//     computes in single precision), double only where noted (window units of
//     the mouse and hot spots); logical = 32-bit word, -1 true, 0 false,
//     tested on bit 0 (textio/logical.h); texts are textio::FixedString<N>,
//     blank-padded.
//   - Every field starts with its initial value (the default member
//     initialisers below). Start-up then applies the built-in defaults
//     (RESTORE_DEFAULTS, core/defaults.h) and the settings file.
//     resetInitialState() puts every block back to its initial value (tests).
//
// Index: which block holds a name (where the descriptions of the program
// spread one name over two blocks, the block chosen is given here).
//   DATASET_POINTS  the 8004-point columns (POINT_SIZE ... REPORT_MODEL)
//   DATASET_INFO    CURRENT_SET, N_SETS, PAGE_SET, PRESENT, FIRST, LAST,
//                   N_INTERVALS, N_CONV, types, DENSITY, OVERLAY_MODE, fit
//                   range, PEG_DISPLAY, CONV_SETTING_X ...
//   CONDITIONING    TARGET_CRITERION, intervals per decade, merging, zeros
//   FIT_SETTINGS    FIT_FUNCTION, FREEZE, PARAM, PARAM_MIN/MAX, MAX_MODES,
//                   COMPOSITE_MODE_SOURCE, FIT_MODE_FLAG
//   FIT_RESULTS     FIT_PARAMS, REPORT_PARAMS, MODE_RESULT, MODE_SHOWN, ...
//   UNITS           per-set units, and the free-format template's units and
//                   error type FF_SIZE_UNITS, FF_WEIGHT_UNITS,
//                   FF_DENSITY_UNITS, FF_ERROR_TYPE
//   UNIT_FACTORS    the remembered unit choices SIZE_UNITS_BY_TYPE (t, k) and
//                   WEIGHT_UNITS_BY_WEIGHTING (w, k) (the constant factor
//                   tables themselves are in core/code_tables.h)
//   DATASET_TEXT    PLOT_TITLE, X_CAPTION, Y_CAPTION, X_AXIS_MODE,
//                   DATA_FILE_NAME, MODE_TYPE_WORDS, TEXT_BOX
//   PLOT_SETTINGS   COLOR_PLOTS (true = black and white), SHOW_FLAGS, axis
//                   limits, grid, ticks, fonts, number format, DISTPLOT_LABELS
//   PLOT_RANGE      SHOW_ALL_SETS, COMMON_RANGE, USE_COMMON_RANGE
//   MULTIPLOT_LIST  MULTIPLOT_MODE, MULTIPLOT_COUNT, MULTIPLOT_ENTRY,
//                   MULTIPLOT_FILE, SET_LABEL
//   FREEFORMAT      the free-format template; FF_KIND_COLUMN(n) is the file
//                   column of column kind n (the settings file's
//                   "Column with ..." lines), FF_COLUMN_KIND(j) its inverse
//   APP_STATE       paths, DEFAULT_EXTENSION, AUTO_REFIT, SAVE_FLAGS and the
//                   other settings-file switches, TEXT_BOX_DEFAULTS_LOADED,
//                   MULTIFIT_RUNNING
//   DIALOG_STATE    FF_DIALOG_OPTION
//   CONVERSION_MEMO the interval errors of each set's last conversion
// The code and name tables (TYPE_LABELS, OVERLAY_NAMES, FUNCTION_NAMES,
// UNIT_NAMES, DENSITY_FACTOR, ...) are in core/code_tables.h; they are
// constant but for the entries named there (the oldest data files' reader
// writes the overlay words of FUNCTION_KEYWORDS).
#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "textio/array.h"
#include "textio/logical.h"
#include "textio/text.h"

namespace core {

using Int = std::int32_t;
using Real = float;  // 32-bit real of the program
using textio::kFalse;
using textio::kTrue;
using textio::logical;

// ---------------------------------------------------------------- sizes
inline constexpr int kPointStoreSize = 8004;  // all data sets together
inline constexpr int kSets = 5;               // 1..4 components, 5 composite
inline constexpr int kComponentSets = 4;
inline constexpr int kCompositeSet = 5;
inline constexpr int kModes = 6;
inline constexpr int kParams = 6;
inline constexpr int kComponentLastIndex = 4001;  // a component set ends here at most
inline constexpr int kComponentFirstCap = 4000;   // a component set starts here at most
inline constexpr int kCompositeFirst = 4002;      // FIRST(5)
inline constexpr int kPointLimit = 4000;          // the limit the data-limit message names
inline constexpr int kTextBoxLength = 65000;
inline constexpr int kMultiPlotMax = 15;
// Plot points of the largest set (the composite's 4002 intervals and its
// upper edge); also the positions of one drawing's points.
inline constexpr int kPlotPoints = 4003;
// Paths are held in fields wide enough for any path the system accepts
// (PATH_MAX 4096) plus the fixed names appended to a folder, so that no path
// is ever cut.
inline constexpr int kPathLength = 4200;

inline constexpr Real kTiny = 1e-30f;  // floor of sizes and data, the "empty" value
inline constexpr Real kHuge = 1e30f;   // an absent upper bound

// ---------------------------------------------------------------- array shapes
// An array type with Bounds arguments is named through an alias before it
// stands inside a member's initialiser: clang 14 cannot read
// "filledWith<textio::Array<T, textio::Bounds{...}>>(...)" within a class.
template <typename T>
using PerSet = textio::Vec<T, kSets>;
template <typename T>
using PerModeSet = textio::Array<T, textio::Bounds{1, kModes}, textio::Bounds{1, kSets}>;
template <typename T>
using PerParamModeSet =
    textio::Array<T, textio::Bounds{1, kParams}, textio::Bounds{1, kModes}, textio::Bounds{1, kSets}>;
// LAST(0:5): set 0 stands before set 1.
template <typename T>
using PerSetFrom0 = textio::Array<T, textio::Bounds{0, kSets}>;
// (size type or weighting, set) of the remembered unit choices.
template <typename T, int N>
using PerKindSet = textio::Array<T, textio::Bounds{1, N}, textio::Bounds{1, kSets}>;
template <typename T>
using PointColumn = textio::Vec<T, kPointStoreSize>;

// An array with every element set to v.
template <typename A>
A filledWith(typename A::value_type v) {
    A a;
    a.fill(v);
    return a;
}
// An array whose first elements (in storage order) are the listed values,
// the rest value-initialised.
template <typename A>
A listOf(std::initializer_list<typename A::value_type> v) {
    A a;
    std::copy(v.begin(), v.begin() + std::min(v.size(), A::size()), a.begin());
    return a;
}

// ============================================================== point store
// Parallel columns, index i the same point in every column. Component set k
// occupies FIRST(k)..LAST(k) plus the extra boundary at LAST(k) + 1; set 1
// starts at 1 and each later component set at LAST(k-1) + 2, components end
// at 4001 at most; the composite starts at 4002.
struct DATASET_POINTS_t {
    // input columns (input units and types)
    PointColumn<Real> POINT_SIZE = filledWith<PointColumn<Real>>(kTiny);   // boundaries (classified, cumulative)
    PointColumn<Real> POINT_SIZE2 = filledWith<PointColumn<Real>>(kTiny);  // point sizes (frequency) / mid sizes
    PointColumn<Real> POINT_DATA = filledWith<PointColumn<Real>>(kTiny);
    PointColumn<Real> POINT_ERROR{};  // absolute or fractional by ERROR_TYPE
    PointColumn<Real> POINT_BLANK{};  // kept for the data files only
    PointColumn<Real> DATA_CORR = filledWith<PointColumn<Real>>(1.0f);
    PointColumn<Real> SIZE_CORR = filledWith<PointColumn<Real>>(1.0f);  // "Shape Fact" of the data file
    PointColumn<logical> POINT_INCLUDE = filledWith<PointColumn<logical>>(kTrue);
    PointColumn<Real> POINT_DENSITY{};  // kg/m3
    // converted columns (display types and units), from FIRST(k) on
    PointColumn<Real> CONV_SIZE = filledWith<PointColumn<Real>>(kTiny);   // interval edges (library's edges)
    PointColumn<Real> CONV_SIZE2 = filledWith<PointColumn<Real>>(kTiny);  // mid sizes
    PointColumn<Real> CONV_DATA = filledWith<PointColumn<Real>>(kTiny);   // display data form
    PointColumn<Real> FIT_DATA{};                                         // data handed to the fit
    PointColumn<Real> CONV_ERROR{};
    PointColumn<logical> FIT_INCLUDE = filledWith<PointColumn<logical>>(kTrue);
    PointColumn<Int> CONV_INDEX{};  // converted interval of each input point, from 1 within the set
    // work columns
    PointColumn<Real> MOMENT_SIZE{};
    PointColumn<Real> MOMENT_SIZE2{};  // input mid sizes, geometric diameter in metres
    PointColumn<Real> CONV_WORK{};     // amount per input interval, input weighting and unit
    PointColumn<Real> ERROR_WORK{};    // fractional error of each input point
    // report scratch
    PointColumn<Real> REPORT_SIZE{};
    PointColumn<Real> REPORT_MODEL{};
};
extern DATASET_POINTS_t DATASET_POINTS;

// ============================================================== per-set records
struct DATASET_INFO_t {
    Int CURRENT_SET = 1;    // set shown in the main window (1..5)
    Int N_SETS = 1;         // component sets that hold data
    Int PAGE_SET = 0;       // set on the page of the open tabbed dialog
    PerSet<Int> PRESENT{};  // 1 holds data, 0 not
    PerSet<Int> FIRST = listOf<PerSet<Int>>({1, 1, 1, 1, kCompositeFirst});
    PerSetFrom0<Int> LAST = listOf<PerSetFrom0<Int>>({-1, 1, 1, 1, 1, 1});
    PerSet<Int> N_INTERVALS = listOf<PerSet<Int>>({10, 2, 2, 2, 2});
    PerSet<Int> N_CONV{};
    PerSet<Int> DISPLAY_DATA = filledWith<PerSet<Int>>(1);
    PerSet<Int> DATA_TYPE_IN = filledWith<PerSet<Int>>(1);
    PerSet<Int> DATA_TYPE_DISP = filledWith<PerSet<Int>>(1);
    PerSet<Int> SIZE_TYPE_IN = filledWith<PerSet<Int>>(1);
    PerSet<Int> SIZE_TYPE_DISP = filledWith<PerSet<Int>>(1);
    PerSet<Int> WEIGHTING_IN = filledWith<PerSet<Int>>(1);
    PerSet<Int> WEIGHTING_DISP = filledWith<PerSet<Int>>(1);
    PerSet<Int> ERROR_TYPE = filledWith<PerSet<Int>>(1);  // 1 absolute, 2 fractional
    PerSet<Int> SHOW_ERROR_BARS = filledWith<PerSet<Int>>(1);
    PerSet<Real> DENSITY = filledWith<PerSet<Real>>(1.0f);       // in DENSITY_UNITS_IN(k)
    PerSet<Real> DENSITY_KGM3 = filledWith<PerSet<Real>>(1.0f);  // kg/m3
    PerSet<Int> OVERLAY_MODE = listOf<PerSet<Int>>({1, 2, 2, 2, 1});
    PerSet<Int> RESCALE_MODE = filledWith<PerSet<Int>>(2);
    // The fitting boundaries: the one stored form of a set's fit range,
    // sizes (at or below 1e-29 unset: the set's end) in the size type and
    // unit FIT_BOUNDS_SIZE_TYPE/UNIT (0: not yet known, taken to be those
    // shown); the conversion carries them into the display size type and
    // unit and derives FIT_FIRST..FIT_LAST from them on the set's grid.
    PerSet<Real> FIT_START{};
    PerSet<Real> FIT_END{};
    PerSet<Int> FIT_BOUNDS_SIZE_TYPE{};
    PerSet<Int> FIT_BOUNDS_SIZE_UNIT{};
    PerSet<Int> FIT_FIRST{};  // store index of the first converted interval in the fit range
    PerSet<Int> FIT_LAST{};
    // True when the boundaries hold no converted interval of the set (the
    // range is then given as the whole set, and nothing is fitted).
    PerSet<logical> FIT_RANGE_EMPTY{};
    // (which, set): the first (1) and last (2) converted interval, store
    // indexes, of the range the set's last fit used (0 before a fit), as
    // its conditioning trimmed it: recorded once when a pass fits the set.
    textio::Array<Int, textio::Bounds{1, 2}, textio::Bounds{1, kSets}> FITTED_RANGE{};
    Int PEG_DISPLAY = 1;             // sets 2..4 take the display parameters of set 1
    PerSet<Int> WEIGHT_TECHNIQUE{};  // data files only
    PerSet<Int> CONV_SETTING_X{};    // per-set conversion value kept with the display settings
};
extern DATASET_INFO_t DATASET_INFO;

struct CONDITIONING_t {
    PerSet<Real> TARGET_CRITERION = listOf<PerSet<Real>>({0.02f, 0.02f, 0.02f, 0.02f, 1e-6f});
    PerSet<Int> MAX_INT_PER_DECADE = listOf<PerSet<Int>>({30, 30, 30, 30, 100});
    PerSet<Int> AVG_INT_PER_DECADE = filledWith<PerSet<Int>>(100);
    PerSet<Int> MERGE_METHOD = filledWith<PerSet<Int>>(1);
    PerSet<Int> MIN_MERGE_RATIO = filledWith<PerSet<Int>>(1);  // 1 by ints/decade, n >= 2 n:1
    PerSet<Int> USED_MERGE_RATIO = filledWith<PerSet<Int>>(1);
    PerSet<Real> MIN_FREQ_VALUE = filledWith<PerSet<Real>>(0.0f);
    PerSet<Real> MAXMIN_FREQ_RATIO = filledWith<PerSet<Real>>(1000.0f);
    PerSet<Int> ZEROS_FLAG = filledWith<PerSet<Int>>(1);  // 1 zeros left out, 0 real data
    PerSet<Int> AUTO_CONDITIONING = filledWith<PerSet<Int>>(1);
};
extern CONDITIONING_t CONDITIONING;

// Fitting-function codes (requested): 0 none, 1 normal, 2 lognormal,
// 3 Rosin-Rammler, 999 automatic, 1002/1003 held back.
PerModeSet<Int> initialFitFunctions();

struct FIT_SETTINGS_t {
    PerModeSet<Int> FIT_FUNCTION = initialFitFunctions();  // (mode, set)
    PerParamModeSet<Int> FREEZE{};                         // 1 held at PARAM
    PerParamModeSet<Real> PARAM{};                         // fixed or start value
    PerParamModeSet<Real> PARAM_MIN = filledWith<PerParamModeSet<Real>>(kTiny);
    PerParamModeSet<Real> PARAM_MAX = filledWith<PerParamModeSet<Real>>(kHuge);
    PerSet<Int> MAX_MODES = filledWith<PerSet<Int>>(3);
    Int COMPOSITE_MODE_SOURCE = 1;  // 1 modes of the component fits, 0 own settings
    PerSet<Int> FIT_MODE_FLAG = filledWith<PerSet<Int>>(1);
};
extern FIT_SETTINGS_t FIT_SETTINGS;

struct FIT_RESULTS_t {
    PerParamModeSet<Real> FIT_PARAMS{};  // (parameter, mode, set)
    PerParamModeSet<Real> REPORT_PARAMS{};
    PerModeSet<Int> MODE_RESULT{};  // 0 none/degenerate, 1 normal, 2 lognormal, 3 RR
    PerModeSet<Int> MODE_SHOWN = filledWith<PerModeSet<Int>>(1);
    PerSet<Int> N_MODES_FITTED{};
    PerSet<Int> INTERVALS_IN_FIT{};
    // (edge, set): the sizes the set's last fit covered, the lower edge of
    // its first interval (1) and the upper edge of its last (2), in the
    // set's display size unit; 0 before a fit.
    textio::Array<Real, textio::Bounds{1, 2}, textio::Bounds{1, kSets}> FIT_SIZE_RANGE{};
    // What the set's last fit was made from: a fingerprint of its data,
    // settings and results as that fit left them (app/fit_sources.h); 0
    // before a fit.
    PerSet<std::uint64_t> FITTED_FROM{};
};
extern FIT_RESULTS_t FIT_RESULTS;

struct UNITS_t {
    PerSet<Int> SIZE_UNITS_IN = filledWith<PerSet<Int>>(2);  // micron
    PerSet<Int> SIZE_UNITS_DISP = filledWith<PerSet<Int>>(2);
    PerSet<Int> WEIGHT_UNITS_IN = filledWith<PerSet<Int>>(1);
    PerSet<Int> WEIGHT_UNITS_DISP = filledWith<PerSet<Int>>(1);
    PerSet<Int> DENSITY_UNITS_IN = filledWith<PerSet<Int>>(1);  // 1 gm/cm3, 2 kg/m3
    // the free-format template's own units and error type
    Int FF_SIZE_UNITS = 2;
    Int FF_WEIGHT_UNITS = 1;
    Int FF_DENSITY_UNITS = 1;
    Int FF_ERROR_TYPE = 1;
};
extern UNITS_t UNITS;

// The unit last chosen per size type and per weighting of each set.
struct UNIT_FACTORS_t {
    // (size type 1..6, set)
    PerKindSet<Int, 6> SIZE_UNITS_BY_TYPE = filledWith<PerKindSet<Int, 6>>(2);
    // (weighting 1..5, set): 1, 3, 3, 3, 4 for number, length, surface, volume, mass
    PerKindSet<Int, 5> WEIGHT_UNITS_BY_WEIGHTING =
        listOf<PerKindSet<Int, 5>>({1, 3, 3, 3, 4, 1, 3, 3, 3, 4, 1, 3, 3, 3, 4, 1, 3, 3, 3, 4, 1, 3, 3, 3, 4});
};
extern UNIT_FACTORS_t UNIT_FACTORS;

using Text255 = textio::FixedString<255>;
using PathText = textio::FixedString<kPathLength>;

PerModeSet<textio::FixedString<4>> initialModeTypeWords();

struct DATASET_TEXT_t {
    textio::Vec<Text255, kSets> PLOT_TITLE = filledWith<textio::Vec<Text255, kSets>>(Text255("Title"));
    textio::Vec<Text255, kSets> X_CAPTION{};
    textio::Vec<Text255, kSets> Y_CAPTION{};
    textio::Vec<textio::FixedString<240>, kSets> X_AXIS_MODE =
        filledWith<textio::Vec<textio::FixedString<240>, kSets>>(textio::FixedString<240>("LOG"));
    textio::Vec<PathText, kSets> DATA_FILE_NAME{};  // file the set was read from
    // "LNDF", "NORM", "RSRM" or "NONE" by (mode, set)
    PerModeSet<textio::FixedString<4>> MODE_TYPE_WORDS = initialModeTypeWords();
    // the plot's text box; lines separated by the four characters "{\n}"
    textio::FixedString<kTextBoxLength> TEXT_BOX{};
};
extern DATASET_TEXT_t DATASET_TEXT;

// ============================================================== page and plot
using FontName = textio::FixedString<40>;

struct PLOT_SETTINGS_t {
    logical COLOR_PLOTS = kTrue;  // true: black and white, false: colour
    // 1 data, 2 superimposed functions, 3 added functions, 4 legend,
    // 5 text box, 6 fitting boundaries
    textio::Vec<logical, 6> SHOW_FLAGS = listOf<textio::Vec<logical, 6>>({kTrue, kFalse, kTrue, kTrue, kTrue, kTrue});
    logical NORMALIZE_LOG10 = kFalse;
    textio::Vec<Real, 4> AXIS_LIMIT{};  // x min, x max, y min, y max
    textio::Vec<logical, 4> USE_LIMIT{};
    logical GRID = kTrue;
    logical TICKS_INSIDE = kTrue;
    logical PAGE_OPTION_A = kFalse;  // logarithmic y axis
    logical CUSTOM_FONTS = kFalse;
    // axis numbers, axis labels, plot title, text box
    textio::Vec<Int, 4> FONT_CHOICE = listOf<textio::Vec<Int, 4>>({1, 1, 1, 2});
    textio::Vec<Int, 4> FONT_SIZE = listOf<textio::Vec<Int, 4>>({28, 30, 32, 20});
    textio::Vec<FontName, 5> FONT_NAMES = listOf<textio::Vec<FontName, 5>>(
        {FontName("Arial"), FontName("Courier"), FontName("Palatino"), FontName("Roman"), FontName("NONE")});
    logical CUSTOM_NUMBER_FORMAT = kFalse;
    textio::Vec<Int, 2> NUMBER_TYPE{};  // x axis, y axis
    textio::Vec<Int, 2> NUMBER_DIGITS{};
    textio::Vec<Text255, 3> DISTPLOT_LABELS{};  // title, x and y caption in multi-plot mode
};
extern PLOT_SETTINGS_t PLOT_SETTINGS;

struct PLOT_RANGE_t {
    logical SHOW_ALL_SETS = kTrue;        // composite view; the library's combine-all flag
    textio::Vec<Real, 4> COMMON_RANGE{};  // x min, x max, y min (0), y max
    textio::Vec<logical, 2> USE_COMMON_RANGE{};
};
extern PLOT_RANGE_t PLOT_RANGE;

struct MULTIPLOT_LIST_t {
    Int MULTIPLOT_MODE = 0;
    Int MULTIPLOT_COUNT = 1;
    textio::Vec<Int, kMultiPlotMax> MULTIPLOT_ENTRY{};      // (column - 1) x 510 + row
    textio::Vec<PathText, kMultiPlotMax> MULTIPLOT_FILE{};  // data file of each entry
    // 1..5 the labels of the data sets; entry i the second name of entry i
    textio::Vec<Text255, kMultiPlotMax> SET_LABEL{};
};
extern MULTIPLOT_LIST_t MULTIPLOT_LIST;

// How a foreign text table is read. The units and error type of the
// template are in UNITS (FF_SIZE_UNITS ...).
struct FREEFORMAT_t {
    Int FF_LEADING_ROWS = 0;
    Int FF_LEADING_CHARS = 0;
    Int FF_INTERVALS = 0;  // 0: as many as the file holds
    // for column kind n (1 size, 2 data, 3 size corr., 4 data corr., 5 error,
    // 6 include; 7..10 unused) the file column, 0 for none
    textio::Vec<Int, 10> FF_KIND_COLUMN = listOf<textio::Vec<Int, 10>>({1, 2});
    // for file column j the kind it holds, 0 none (derived from FF_KIND_COLUMN)
    textio::Vec<Int, 10> FF_COLUMN_KIND{};
    Int FF_DATA_TYPE = 1;
    Int FF_SIZE_TYPE = 1;
    Int FF_WEIGHTING = 1;
    Real FF_DENSITY = 1.0f;  // in FF_DENSITY_UNITS
    Int FF_TITLE_ROW = 0;    // 1: the first leading row becomes the title
    logical FF_INSTRUMENT_EXPORT = kFalse;
};
extern FREEFORMAT_t FREEFORMAT;

struct APP_STATE_t {
    PathText SETTINGS_PATH{};       // "<start folder>/Quiblen.PRM"
    PathText PROGRAM_FOLDER{};      // start folder, "/" separators, ending in "/"
    PathText PROGRAM_FOLDER_URL{};  // the same (kept for the report pages)
    PathText HTML_FOLDER{};         // PROGRAM_FOLDER_URL + "HTML_Report_Files/"
    textio::FixedString<20> DEFAULT_EXTENSION{"DAT"};
    Int AUTO_REFIT = 1;
    // 1 retain, 2 page section, 3 free-format section, 4 fit section
    textio::Vec<Int, 4> SAVE_FLAGS = filledWith<textio::Vec<Int, 4>>(1);
    Int SAVE_COLOR_SCHEME = 1;
    Int SAVE_PLOT_COMPONENTS = 1;
    Int SAVE_GRAPHICS_PARAMS = 1;
    logical TEXT_BOX_DEFAULTS_LOADED = kFalse;
    logical MULTIFIT_RUNNING = kFalse;
};
extern APP_STATE_t APP_STATE;

// The free-format dialog's "Don't show this dialog again", which the
// table import reads too. (The data dialogs' own state is the dialogs'
// DATA_DIALOGS.)
struct DIALOG_STATE_t {
    logical FF_DIALOG_OPTION = kFalse;
};
extern DIALOG_STATE_t DIALOG_STATE;

// ============================================================== conversion
// The interval errors of the last conversion of each set, by store index:
// the cumulative display forms accumulate from these instead of from
// CONV_ERROR itself, which already holds the running sums after a first
// pass (core/data_forms.h).
struct CONVERSION_MEMO_t {
    PointColumn<Real> INTERVAL_ERRORS{};
};
extern CONVERSION_MEMO_t CONVERSION_MEMO;

// FF_COLUMN_KIND rebuilt from FF_KIND_COLUMN: for file column j the kind
// n whose FF_KIND_COLUMN(n) is j, the highest such kind when several name
// the same column, 0 when none does. Run after anything that sets the
// template's columns (settings file, built-in defaults, template file,
// free-format dialog).
void rebuildFreeFormatColumnMap();

// Puts every block above back to its initial value (the state at process
// start, before the built-in defaults and the settings file), copied from
// an image of the initial values made at the first call. A new block is
// added to the list of core/state_blocks.h, which makes its definition,
// its place in the image and in a refused read's checkpoint.
void resetInitialState();

// The names a module's own state blocks are written in (app/, dialogs/
// and reports/ state_blocks.h take them with one using-directive).
namespace block_terms {
using core::filledWith;
using core::Int;
using core::kComponentSets;
using core::kFalse;
using core::kModes;
using core::kParams;
using core::kPlotPoints;
using core::kSets;
using core::kTrue;
using core::logical;
using core::PathText;
using core::Real;
using core::Text255;
}  // namespace block_terms

}  // namespace core
