#pragma once
// The free-format import: a foreign text table read into one component data
// set under the free-format template (core::FREEFORMAT and the template's
// units in core::UNITS).
//
// After the template's leading rows, each row of the table gives one point:
// its first FF_LEADING_CHARS characters are dropped and its values are
// separated by blanks or by any of "," ":" ";" "<" ">" and TAB. The column
// map FF_COLUMN_KIND says which value is which (size, distribution data,
// size and data correction factors, error, include flag as T/F or 1/0). A
// row with fewer values than the template names columns holds the closing
// size boundary of classified data; without one the boundary continues the
// table's mean geometric step. The data end at a blank line or a line whose
// first value is no number (notes, totals), when no row of numbers follows
// it within the rows the template asks for, or when the first line with
// values after the table is a heading of words without a number: what
// follows it is another section of the file, not read. Rows with sizes of
// 0 or below are passed over, and said. Values are counted, not cells: a
// row with an empty cell ("," ";" or TAB at its start, or two with nothing
// between) before the last column read is read so, and said once, naming
// the first such line. A table is taken whole or not at all: a value that
// is no finite number ("nan", "inf", "1e39" and the like among them), a
// row with another count of values than the table's first row (but the
// closing boundary alone; empty cells are named, and a decimal comma is
// hinted at where the comma is not the table's delimiter), a row too short
// for its columns or a line that ends the data with rows of numbers after
// it, a size that repeats or turns back against the table's order, and a
// NUL byte refuse it, with its line and what was found there. Descending
// tables are reversed. Values in double quotes read as numbers; a UTF-8
// byte-order mark is passed over, a text in UTF-8 is read as such, and so
// is UTF-16 with its byte-order mark; a lone CR ends a line as LF does.
#include <string_view>

#include "core/outcome.h"
#include "core/state.h"

namespace files {

// Reads the table named by fileName (a name buffer as the file dialogs fill
// it, or a plain name) into component set k (1..4) and converts it; with
// FF_INSTRUMENT_EXPORT set the file goes to READ_JQX_ZAV instead. newSet
// true (the set held no data) resets the set's fit range and per-point
// flags even when its number of intervals is unchanged.
//
// The table is read whole first: a file that cannot be read (a folder, a
// device, a pipe, more than 64 MB or a line longer than 1 MB, a read error)
// changes nothing and the outcome says why ("File not read"). A table that
// is refused, one without a usable point, or a template naming no size or
// no data column, changes nothing and says so, naming the file. Rows beyond
// the room of the point store are left out with the data-limit message,
// which says the rows and sizes kept and the rows left out (counted to the
// table's end, not read);
// the later sets are re-packed behind the set, and nothing is written past
// the component part of the store. A new or resized set holds nothing of
// earlier data. Done when the set was loaded.
core::Outcome READFREEFORM(std::string_view fileName, core::Int k, core::logical newSet);

}  // namespace files
