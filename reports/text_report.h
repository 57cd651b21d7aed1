#pragma once
// The text data report: a plain-text page on the current data set
// (CURRENT_SET) in its display form: title, date and data file, the types
// and the interval range of the converted data, the measures of central
// tendency from the data, from the fitted modes over the data intervals and
// from the fitted modes from 0 to infinity, the fitted modes with their
// parameters, the fractions below and above 1 micrometre, and the table of
// the converted data beside the fitted model. Which parts are written is
// chosen by REPORT_SECTIONS (reports/state_blocks.h), all on at start.
//
//   core::DATASET_INFO.CURRENT_SET = 1;
//   reports::REPORT("set1_report.txt");
//
// Texts are single-byte Latin-1 (the header of the mode table carries a
// superscript two, byte 0xB2); lines end in LF.
#include <string>
#include <string_view>

#include "core/outcome.h"
#include "core/state.h"

namespace reports {

using core::Int;
using core::Real;

// Writes the report of the current set to the file named by `file` (a
// name buffer: the text up to a NUL, trailing blanks dropped), created or
// replaced. First copies the set's fitting range FIT_FIRST..FIT_LAST into
// SIZE_STATS.STATS_FIRST..STATS_LAST and, with section 4 on, computes the
// statistics (REPORT2("DISPLAY")); sets sections 17 and 19 to whether the
// set's input and display forms agree. Writes nothing when the file cannot
// be written, and fails with the message of a file not written, naming it
// (core::notWrittenOutcome); a blank name fails without a message.
//
// The model column REPORT_MODEL of the set (the amounts of its fitted modes
// in each converted interval, raised to 1e-30) is computed whenever modes
// were fitted; the data table lists the set's converted intervals.
core::Outcome REPORT(std::string_view file);

// x written with the edit descriptor `form` ("(1PG9.3)", "(F7.2)", ...),
// left-justified and shortened (trailing zeros of the mantissa and
// redundant exponent characters removed, as KZZERO1 does). A value too
// wide for the descriptor's field keeps its digits (it is written in a
// wider field, never as asterisks). The text has no trailing blanks and at
// least one character; its size is the used length. A statistic that does
// not exist (NaN, reports::isUndefined) is written "---".
std::string RCHARLOD(Real x, std::string_view form);

// i written with the edit descriptor `form` ("(i4)"), left-justified,
// without trailing blanks, at least one character; a value too wide for
// the field keeps its digits.
std::string ICHARLOD(Int i, std::string_view form);

}  // namespace reports
