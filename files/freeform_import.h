#pragma once
// The free-format import: a foreign text table read into one component data
// set under the free-format template (core::FREEFORMAT and the template's
// units in core::UNITS).
//
// After the template's leading rows, each row of the table gives one point,
// its first FF_LEADING_CHARS characters dropped; the column map
// FF_COLUMN_KIND says which column is which (size, distribution data, size
// and data correction factors, error, include flag as T/F or 1/0).
//
// A table whose first line separates its cells by TAB, ";" or "," (not
// decimal commas inside values that blanks separate) is read by its cells,
// as a spreadsheet saved as CSV shows them: column n is the row's n-th
// cell, empty or not, with the blanks inside it; a cell in double quotes
// holds its delimiters. Only the columns the template names are read: the
// other cells may hold words, be empty or be missing. A row with its size
// and no data is the closing size boundary of classified data when it is
// the table's last row; a row with nothing in the named columns, or words
// where the first of them holds nothing else, ends the table. A named cell
// that is empty or does not read, inside the table, refuses it, naming the
// line and the column. A line without the delimiter (a size alone) is read
// by its values.
//
// Any other table is read by its values, separated by blanks or by any of
// "," ":" ";" "<" ">" and TAB: column n is a row's n-th value, and every
// row has as many values as the first (an empty cell or a blank inside a
// number would shift the columns), but a row with fewer values than the
// template names columns, which holds the closing size boundary. The data
// end at a blank line or a line whose first value is no number.
//
// Without a closing boundary the classified table's boundary continues its
// mean geometric step. Lines of words after the table end it (notes,
// totals), unless a row of numbers follows them within the rows the
// template asks for; when the first line with values after the table (in a
// table read by cells, in the columns the template names) is a heading of
// words without a number, what follows it is another section of the file,
// not read. Rows with sizes of 0 or below are passed over, and
// said. A table is taken whole or not at all: a value that is no finite
// number ("nan", "inf", "1e39" and the like among them), a row of the
// wrong shape, a line that ends the data with rows of numbers after it, a
// size that repeats or turns back against the table's order, a decimal
// comma (a "," between digits where no point is written: in a named cell,
// or anywhere in the rows of a table read by its values) and a NUL byte
// refuse it, with its line and what was found there. Descending tables are
// reversed. Values in double quotes read as numbers; a UTF-8 byte-order
// mark is passed over, a text in UTF-8 is read as such, and so is UTF-16
// with its byte-order mark; a lone CR ends a line as LF does.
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
