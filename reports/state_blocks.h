#pragma once
// The state blocks that only reports uses: the scratch lines of one
// operation, the report statistics, the text report's sections and the
// typed cells' target. Each is a member of its module state, named like
// the block (reports/module_state.h: detail::moduleState().TEXT_SCRATCH);
// the arrays are those of core/state.h.
#include "core/state.h"

namespace reports {

using namespace core::block_terms;

inline constexpr int kLineBuffers = 20;
inline constexpr int kLineBufferLength = 120;

// Scratch text of one operation; carries nothing from one to the next.
struct TEXT_SCRATCH_t {
    textio::Vec<textio::FixedString<kLineBufferLength>, kLineBuffers> LINE_BUFFERS{};
};

// The statistics of the current data set in one size type and weighting,
// from its data and from its fitted functions (reports/statistics.h). A
// computation writes the fields it reaches; the others keep their values.
struct SIZE_STATS_t {
    Int STATS_FIRST = 0;  // store index of the first interval of the range
    Int STATS_LAST = 0;   // store index of the last interval of the range
    Int STATS_SIZE_TYPE = 0;
    Int STATS_WEIGHTING = 0;
    // from the data (sizes in the display size unit)
    Real DATA_TOTAL = 0.0f;
    Real DATA_GEO_MEAN = 0.0f;
    Real DATA_MEDIAN = 0.0f;
    Real DATA_MODE = 0.0f;
    Real DATA_GEO_STD = 0.0f;
    Real DATA_ACGIH_LN = 0.0f;
    Real DATA_ACGIH_POL = 0.0f;
    // fitted functions over the data intervals
    Real FIT_TOTAL = 0.0f;
    Real FIT_GEO_MEAN = 0.0f;
    Real FIT_MEDIAN = 0.0f;
    Real FIT_GEO_STD = 0.0f;
    Real FIT_ACGIH_LN = 0.0f;
    Real FIT_ACGIH_POL = 0.0f;
    // fractions below and above 1 micrometre
    Real DATA_BELOW_1UM = 0.0f;
    Real DATA_ABOVE_1UM = 0.0f;
    Real FIT_BELOW_1UM = 0.0f;
    Real FIT_ABOVE_1UM = 0.0f;
    // fitted functions from 0 to infinity
    Real FITINF_TOTAL = 0.0f;
    Real FITINF_GEO_MEAN = 0.0f;
    Real FITINF_MEDIAN = 0.0f;
    Real FITINF_GEO_STD = 0.0f;
    Real FITINF_ACGIH_LN = 0.0f;
    Real FITINF_ACGIH_POL = 0.0f;
    Real FITINF_BELOW_1UM = 0.0f;
    Real FITINF_ABOVE_1UM = 0.0f;
};

// The table of the HTML data report: (weighting 1..5, set 1..5, statistic
// 1 total, 2 geometric mean, 3 median, 4 mode, 5 geometric standard
// deviation, source 1 data, 2 fit over the data intervals, 3 fit from 0 to
// infinity).
using REPORT_STATS_t =
    textio::Array<Real, textio::Bounds{1, 5}, textio::Bounds{1, kSets}, textio::Bounds{1, 5}, textio::Bounds{1, 3}>;

// 0 while the fitted functions are integrated over the data intervals, 1
// while from 0 to infinity.
using STATS_RANGE_FLAG_t = Int;

// The sizes (display unit) and amounts of the last fraction computation.
struct CUMULATIVE_BOUNDS_t {
    textio::Vec<Real, 3> SIZE{};
    textio::Vec<Real, 2> AMOUNT{};
};

// The sections of the text data report (reports/text_report.h): 80 on/off
// switches, 1 on, all on at start.
using REPORT_SECTIONS_t = textio::Vec<Int, 80>;

// Where the typed-cell dispatchers send a cell (reports/cells.h): 0 a
// record of a direct-access file, 1 a text line, any other value nowhere.
using CELL_TARGET_t = Int;
}  // namespace reports
