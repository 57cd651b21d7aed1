#pragma once
// The codes that describe data sets (data form, size type, weighting, units,
// overlay, rescale, fitting function, error type) and the tables that go
// with them: labels and keywords, unit names in their three forms, unit
// conversion factors and the constants of the conversions. The codes are
// stored in the settings and data files, so their values are part of the
// file formats.
//
// The tables are program-wide blocks like those of core/state.h (one global
// instance each, read in place). They are constant but for the entries that
// the program fills: the overlay words of FUNCTION_KEYWORDS (oldest data
// files), GAUSS_TABLE (quadrature set-up) and the screen unit names, which
// start-up fills again (LOADCHARS).
#include <array>
#include <string>
#include <string_view>

#include "core/state.h"

namespace core {

// ---------------------------------------------------------------- codes
// Data type (form of the distribution data); keywords "X-Y ", "HIST",
// "Freq", "CmL ", "NCmL", "CmG ", "NCmG".
inline constexpr Int DATA_XY = 0;
inline constexpr Int DATA_CLASSIFIED = 1;
inline constexpr Int DATA_FREQUENCY = 2;
inline constexpr Int DATA_CUM_LESS = 3;
inline constexpr Int DATA_NORM_CUM_LESS = 4;
inline constexpr Int DATA_CUM_GREATER = 5;
inline constexpr Int DATA_NORM_CUM_GREATER = 6;

// Size type: the size measure is factor x diameter^exponent.
inline constexpr Int SIZE_DP = 1;  // geometric diameter
inline constexpr Int SIZE_SP = 2;
inline constexpr Int SIZE_VP = 3;
inline constexpr Int SIZE_ST = 4;
inline constexpr Int SIZE_AERO = 5;  // aerodynamic diameter
inline constexpr Int SIZE_USER = 6;

// Weighting: the weight of a particle is factor x diameter^exponent (times
// the density for mass).
inline constexpr Int WEIGHT_USER = 0;
inline constexpr Int WEIGHT_NUMBER = 1;
inline constexpr Int WEIGHT_LENGTH = 2;
inline constexpr Int WEIGHT_SURFACE = 3;
inline constexpr Int WEIGHT_VOLUME = 4;
inline constexpr Int WEIGHT_MASS = 5;

// Size units 1 nm, 2 micron, 3 mm, 4 cm, 5 m; density units 1 gm/cm3,
// 2 kg/m3.
inline constexpr int kSizeUnits = 5;
inline constexpr int kSizeTypes = 6;
inline constexpr int kWeightings = 5;
inline constexpr int kWeightUnits = 10;
inline constexpr int kDensityUnits = 2;

// Weighting-unit code u (1..10) joins size unit s with a volume basis:
// odd u per cubic centimetre, even u per cubic metre. Number weighting has
// only codes 1 ("#/cc") and 2 ("#/m^3").
constexpr Int weightUnitCode(Int sizeUnit, bool perCubicMetre) { return 2 * (sizeUnit - 1) + (perCubicMetre ? 2 : 1); }
constexpr Int sizeUnitOfWeightUnit(Int u) { return (u + 1) / 2; }
constexpr bool isPerCubicMetre(Int u) { return u % 2 == 0; }

// Overlay codes (OVERLAY_CODES): how a set joins the composite.
inline constexpr Int OVERLAY_NONE = 0;
inline constexpr Int OVERLAY_BASE = 1;
inline constexpr Int OVERLAY_SUPERIMPOSED = 2;
inline constexpr Int OVERLAY_STACKED = 3;
inline constexpr Int OVERLAY_MERGED = 4;
inline constexpr Int OVERLAY_ADDED = 5;
inline constexpr Int OVERLAY_AVERAGED = 6;
inline constexpr Int OVERLAY_SUBTRACTED = 7;

// Rescale codes.
inline constexpr Int RESCALE_NONE = 0;
inline constexpr Int RESCALE_OVERLAPPING_DATA = 1;
inline constexpr Int RESCALE_OVERLAPPING_FUNCTIONS = 2;

// Fitting-function codes (requested); mode results use 0..3.
inline constexpr Int FUNCTION_NONE = 0;
inline constexpr Int FUNCTION_NORMAL = 1;
inline constexpr Int FUNCTION_LOGNORMAL = 2;
inline constexpr Int FUNCTION_ROSIN_RAMMLER = 3;
inline constexpr Int FUNCTION_FULL_AUTO = 999;
inline constexpr Int FUNCTION_AUTO_LOGNORMAL = 1002;
inline constexpr Int FUNCTION_AUTO_ROSIN_RAMMLER = 1003;
inline constexpr int kFunctionNamesLast = 1010;

// Error type.
inline constexpr Int ERROR_ABSOLUTE = 1;
inline constexpr Int ERROR_FRACTIONAL = 2;

// Free-format column kinds.
inline constexpr Int COLUMN_SIZE = 1;
inline constexpr Int COLUMN_DATA = 2;
inline constexpr Int COLUMN_SIZE_CORR = 3;
inline constexpr Int COLUMN_DATA_CORR = 4;
inline constexpr Int COLUMN_ERROR = 5;
inline constexpr Int COLUMN_INCLUDE = 6;

// The free-format column kinds, one row each in the order of their codes:
// whether the kind's values are include flags (the others are numbers),
// the settings file's key for the kind's file column and the version that
// line entered the file at, and the free-format template's key (the
// template holds the first four kinds; its keys of the third and fourth
// name other columns than the values they carry). The import, the
// free-format dialog's grid, the settings file and the template go by it.
struct ColumnKind {
    Int code;
    bool includeFlags;
    std::string_view settingsKey;
    Int settingsSince;
    std::string_view templateKey;  // empty: not in the template
};
inline constexpr std::array<ColumnKind, 6> kColumnKinds{{
    {COLUMN_SIZE, false, "Column with size data", 1, "File column with moment data"},
    {COLUMN_DATA, false, "Column with data", 1, "File column with weighting data"},
    {COLUMN_SIZE_CORR, false, "Column with size correction factor", 1,
     "File column with weighting data correction data"},
    {COLUMN_DATA_CORR, false, "Column with data correction factor", 1, "File column with include/exclude flags"},
    {COLUMN_ERROR, false, "Column with data error", 20083, ""},
    {COLUMN_INCLUDE, true, "Column with include flag", 20083, ""},
}};

// Domains of the codes: a code read from a file outside its domain is kept
// out (the readers keep the value they had).
constexpr bool isDataType(Int v) { return v >= DATA_XY && v <= DATA_NORM_CUM_GREATER; }
constexpr bool isSizeType(Int v) { return v >= SIZE_DP && v <= SIZE_USER; }
constexpr bool isWeighting(Int v) { return v >= WEIGHT_NUMBER && v <= WEIGHT_MASS; }
// Any weighting a data set may carry, the user weighting (no table entries,
// carried over unconverted) included.
constexpr bool isWeightingCode(Int v) { return v >= WEIGHT_USER && v <= WEIGHT_MASS; }
constexpr bool isSizeUnit(Int v) { return v >= 1 && v <= kSizeUnits; }
// Number weighting has only the weighting units 1 and 2.
constexpr bool isWeightUnit(Int weighting, Int v) {
    return v >= 1 && v <= (weighting == WEIGHT_NUMBER ? 2 : kWeightUnits);
}
constexpr bool isDensityUnit(Int v) { return v >= 1 && v <= kDensityUnits; }
constexpr bool isOverlayMode(Int v) { return v >= OVERLAY_NONE && v <= OVERLAY_SUBTRACTED; }
constexpr bool isRescaleMode(Int v) { return v >= RESCALE_NONE && v <= RESCALE_OVERLAPPING_FUNCTIONS; }
constexpr bool isErrorType(Int v) { return v == ERROR_ABSOLUTE || v == ERROR_FRACTIONAL; }
// Held-back modes are the function's code plus 1000 (1001 normal among
// them, which the oldest data files give).
constexpr bool isFittingFunction(Int v) {
    return (v >= FUNCTION_NONE && v <= FUNCTION_ROSIN_RAMMLER) || v == FUNCTION_FULL_AUTO ||
           (v >= FUNCTION_NORMAL + 1000 && v <= FUNCTION_ROSIN_RAMMLER + 1000);
}

// ---------------------------------------------------------------- names
using UnitName = textio::FixedString<25>;      // file and screen forms
using HtmlUnitName = textio::FixedString<50>;  // HTML form

// Unit names in three forms: file (plain ASCII: data, settings and template
// files), HTML (report pages) and screen (Latin-1: dialogs and the plot;
// micro sign 181, superscripts 178 and 179).
struct UNIT_NAMES_t {
    // (size type, size unit); only size types 1 and 5 are filled, alike
    textio::Array<UnitName, textio::Bounds{1, kSizeTypes}, textio::Bounds{1, kSizeUnits}> SIZE_UNIT_NAMES_FILE;
    textio::Array<HtmlUnitName, textio::Bounds{1, kSizeTypes}, textio::Bounds{1, kSizeUnits}> SIZE_UNIT_NAMES_HTML;
    textio::Array<UnitName, textio::Bounds{1, kSizeTypes}, textio::Bounds{1, kSizeUnits}> SIZE_UNIT_NAMES_SCREEN;
    // (weighting, weighting unit); number weighting only for units 1 and 2
    textio::Array<UnitName, textio::Bounds{1, kWeightings}, textio::Bounds{1, kWeightUnits}> WEIGHT_UNIT_NAMES_FILE;
    textio::Array<HtmlUnitName, textio::Bounds{1, kWeightings}, textio::Bounds{1, kWeightUnits}> WEIGHT_UNIT_NAMES_HTML;
    textio::Array<UnitName, textio::Bounds{1, kWeightings}, textio::Bounds{1, kWeightUnits}> WEIGHT_UNIT_NAMES_SCREEN;
    // file form only: 1 "gm/cm3", 2 "kg/m3"
    textio::Vec<UnitName, kDensityUnits> DENSITY_UNIT_NAMES;
};
extern UNIT_NAMES_t UNIT_NAMES;

// The HTML and screen forms of a unit name given in file form.
std::string unitNameHtml(std::string_view fileForm);
std::string unitNameScreen(std::string_view fileForm);
// Fills the screen forms of UNIT_NAMES (start-up).
void fillScreenUnitNames();

struct NAME_TABLES_t {
    // by overlay code 0..7
    textio::Array<textio::FixedString<20>, textio::Bounds{0, 7}> OVERLAY_NAMES;
    // 1..6 size-type labels, 7..11 weighting labels (weighting w: 6 + w)
    textio::Array<textio::FixedString<12>, textio::Bounds{0, 22}> TYPE_LABELS;
    // by fitting-function code 0..1010 (0..3, 999, 1002, 1003 filled)
    textio::Array<textio::FixedString<80>, textio::Bounds{0, kFunctionNamesLast}> FUNCTION_NAMES;
    // by weighting code 0..5
    textio::Array<textio::FixedString<80>, textio::Bounds{0, 5}> WEIGHTING_NAMES;
    // 1..5 the overlay words of the sets (oldest data files); from 6 rows of
    // seven: function keyword, its three parameter names, three blanks
    // (NORM, LNDF, RSRM, LIN, EXP, POW, LOG: entries 6..54); 55..60 blank,
    // 61 "NONE", 62.. the lognormal formula text in pieces of five.
    textio::Vec<textio::FixedString<5>, 80> FUNCTION_KEYWORDS;
    textio::Vec<textio::FixedString<24>, 17> HTML_COLOR_NAMES;
    textio::Vec<Int, 2> REPORT_COLORS;  // 13 "Silver", 15 "White"
};
extern NAME_TABLES_t NAME_TABLES;

// Packed keyword words.
struct KEYWORDS_t {
    textio::Vec<textio::FixedString<3>, 7> AXIS_WORDS;                            // PRB LIN LOG EXP POW DAT BAR
    textio::Vec<textio::FixedString<4>, 3> FUNCTION_WORDS;                        // LNDF NORM RSRM
    textio::Array<textio::FixedString<4>, textio::Bounds{0, 6}> DATA_TYPE_WORDS;  // by data type
    // DRAW, then NONE BASE SUPR STAK MERG "ADD " "SUB " "AVG " (entries 2..9)
    textio::Vec<textio::FixedString<4>, 9> OVERLAY_WORDS;
};
extern KEYWORDS_t KEYWORDS;

// ---------------------------------------------------------------- factors
struct CONVERSION_TABLES_t {
    Real TINY;
    Real PI;                  // pi rounded to a 32-bit real
    Real GAS_MEAN_FREE_PATH;  // metres
    textio::Vec<Real, kSizeTypes> SIZE_TYPE_EXPONENT;
    textio::Vec<Real, kSizeTypes> SIZE_TYPE_FACTOR;
    textio::Vec<Real, kWeightings> WEIGHT_EXPONENT;
    textio::Vec<Real, kWeightings> WEIGHT_FACTOR;
    textio::Vec<Real, kDensityUnits> DENSITY_FACTOR;  // to kg/m3
    // metres per size unit, (size type, unit); types 1 and 5 filled, others 0
    textio::Array<Real, textio::Bounds{1, kSizeTypes}, textio::Bounds{1, kSizeUnits}> SIZE_UNIT_FACTOR;
    // weighting unit to SI per cubic metre (count, m, m2, m3, kg per m3),
    // (weighting, unit)
    textio::Array<Real, textio::Bounds{1, kWeightings}, textio::Bounds{1, kWeightUnits}> WEIGHT_UNIT_FACTOR;
    // 40-point Gauss-Legendre rule: (i, 1) nodes, (i, 2) weights; 64-bit;
    // filled by the quadrature set-up (GAUSCON)
    textio::Array<double, textio::Bounds{1, 40}, textio::Bounds{1, 2}> GAUSS_TABLE;
};
extern CONVERSION_TABLES_t CONVERSION_TABLES;

// Puts every table above back as the process starts with it: the fixed
// contents, built once at static initialisation, and the quadrature's
// table empty (tests, through the fresh start).
void resetCodeTables();

}  // namespace core
