// The free-format import of foreign text tables.
#include "files/freeform_import.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/code_tables.h"
#include "core/convert_data.h"
#include "core/data_sets.h"
#include "core/messages.h"
#include "core/strings.h"
#include "core/text_file.h"
#include "files/export_reader.h"
#include "files/file_text.h"
#include "files/set_loading.h"
#include "textio/latin1.h"
#include "textio/text.h"

namespace files {

namespace {

constexpr std::size_t kLineWidth = 255;  // characters of a row that count
constexpr int kCountedLines = 100000;    // lines the row count looks at

// One row of the table as read, by column kind.
struct Row {
    Real size = 0.0f;
    Real data = 0.0f;
    Real sizeCorr = 1.0f;
    Real dataCorr = 1.0f;
    Real error = 0.0f;
    logical include = core::kTrue;
};

// Where a row keeps the value of each column kind of numbers, by the kind's
// code (core::kColumnKinds); the include flags go to include.
constexpr Real Row::*kRowValue[] = {&Row::size, &Row::data, &Row::sizeCorr, &Row::dataCorr, &Row::error};
static_assert(std::size(kRowValue) == core::COLUMN_ERROR && core::kColumnKinds[core::COLUMN_INCLUDE - 1].includeFlags,
              "a place in the row for every column kind of numbers, the include flags last");

struct Table {
    bool titleRead = false;
    std::string title;
    std::vector<Row> rows;
    bool boundaryRead = false;  // a row with the closing boundary alone
    Real boundary = 0.0f;
    Int passedOver = 0;                    // rows with a size of 0 or below
    Int firstPassedOver = 0;               // the line of the first of them
    std::optional<core::Message> refusal;  // why the table is refused
    Int stoppedAt = 0;                     // and the line where
    // The rows beyond the rows read (the room of the point store), counted
    // to the table's end or the rows asked for, and their sizes' range.
    Int rowsBeyond = 0;
    Real beyondLow = 0.0f, beyondHigh = 0.0f;
};

// An include flag: T or F (after an optional point), or 1 or 0.
bool readIncludeFlag(std::string_view token, logical& v) {
    if (token == "1" || token == "0") {
        v = token == "1" ? core::kTrue : core::kFalse;
        return true;
    }
    return readFlag(token, v);
}

bool kindInMap(Int kind) {
    for (Int j = 1; j <= 10; ++j)
        if (core::FREEFORMAT.FF_COLUMN_KIND(j) == kind) return true;
    return false;
}

// The rows of data: N from the template, or every line after the leading
// rows (at most the first 100000 lines looked at).
Int rowCount(const std::string& text) {
    const auto& ff = core::FREEFORMAT;
    if (ff.FF_INTERVALS > 0) return ff.FF_INTERVALS;
    // Lines as a line reader counts them: a last line without its end counts.
    Int n = 0;
    std::size_t start = 0;
    while (n < kCountedLines && start < text.size()) {
        const std::size_t end = text.find('\n', start);
        ++n;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return n - ff.FF_LEADING_ROWS;
}

// The lines of the table, numbered from 1, with the next one in view.
class TableLines {
public:
    explicit TableLines(const std::string& text) : in_(text) { advance(); }
    bool next(std::string& line) {
        if (!hasNext_) return false;
        line = std::move(next_);
        ++number_;
        advance();
        return true;
    }
    const std::string* peek() const { return hasNext_ ? &next_ : nullptr; }
    Int number() const { return number_; }

private:
    void advance() { hasNext_ = lines_.next(next_); }
    std::istringstream in_;
    core::LineReader lines_{in_, kLineWidth};
    std::string next_;
    bool hasNext_ = false;
    Int number_ = 0;
};

// The values of a data row: its first FF_LEADING_CHARS characters dropped,
// the delimiters and double quotes (around a value, "21.3131") read as
// blanks.
std::vector<std::string> rowValues(const std::string& line, std::size_t leadingChars) {
    std::string work = textio::padded(line, kLineWidth);
    std::fill_n(work.begin(), leadingChars, ' ');
    std::replace(work.begin(), work.end(), '"', ' ');
    core::REPLACEDELIMETERS(work, ' ');
    std::vector<std::string> values;
    std::istringstream words(work);
    for (std::string w; words >> w;) values.push_back(w);
    return values;
}

// Whether a "," stands between two digits in the line (a decimal comma, or
// a thousands separator, which the delimiters split into two values).
bool commaBetweenDigits(std::string_view line) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t i = 1; i + 1 < line.size(); ++i)
        if (line[i] == ',' && digit(line[i - 1]) && digit(line[i + 1])) return true;
    return false;
}

// The delimiters that spreadsheets write between the cells of a row.
bool cellDelimiter(char c) { return c == ',' || c == ';' || c == '\t'; }

// The row as its values are taken: cut to the line width, its first
// leadingChars characters dropped.
std::string rowText(const std::string& line, std::size_t leadingChars) {
    std::string work = line.substr(0, kLineWidth);
    std::fill_n(work.begin(), std::min(leadingChars, work.size()), ' ');
    return work;
}

// Whether a row of a table read by its values holds an empty cell with a
// value after it (a leading delimiter, or two delimiters with nothing but
// blanks or quotes between), for the message of a row that has another
// count of values.
bool holdsEmptyCell(const std::string& line, std::size_t leadingChars) {
    const std::string work = rowText(line, leadingChars);
    bool empty = false;
    std::size_t start = 0;
    while (start <= work.size()) {
        std::size_t end = start;
        while (end < work.size() && !cellDelimiter(work[end])) ++end;
        const bool values = !rowValues(work.substr(start, end - start), 0).empty();
        if (values && empty) return true;
        if (!values && end < work.size()) empty = true;
        start = end + 1;
    }
    return false;
}

// The count of a row's values as blanks alone separate them, double
// quotes read as blanks.
std::size_t blankSeparated(std::string work) {
    std::replace(work.begin(), work.end(), '"', ' ');
    std::istringstream words(work);
    std::size_t tokens = 0;
    for (std::string w; words >> w;) ++tokens;
    return tokens;
}

// Whether a row's values are separated by commas: it holds a comma, no ";"
// or TAB, and not every comma stands between digits inside values that
// blanks separate (decimal commas, "0,063 12,5").
bool commaSeparated(const std::string& line, std::size_t leadingChars) {
    std::string work = rowText(line, leadingChars);
    std::replace(work.begin(), work.end(), '"', ' ');
    if (work.find(',') == std::string::npos || work.find_first_of(";\t") != std::string::npos) return false;
    if (blankSeparated(work) < 2) return true;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t i = 0; i < work.size(); ++i)
        if (work[i] == ',' && (i == 0 || i + 1 == work.size() || !digit(work[i - 1]) || !digit(work[i + 1])))
            return true;
    return false;
}

// The line with what stands in double quotes, the quotes included, made
// blanks.
std::string outsideQuotes(std::string line) {
    bool quoted = false;
    for (char& c : line) {
        if (c == '"') quoted = !quoted;
        if (quoted || c == '"') c = ' ';
    }
    return line;
}

// The delimiter between the cells of a table, told by its first line: a
// TAB, else ";", else "," where commas separate its values (not decimal
// commas inside values that blanks separate); 0 for a table whose values
// blanks separate. Delimiters inside double quotes are part of a cell.
char tableDelimiter(const std::string& line, std::size_t leadingChars) {
    const std::string bare = outsideQuotes(rowText(line, leadingChars));
    if (bare.find('\t') != std::string::npos) return '\t';
    if (bare.find(';') != std::string::npos) return ';';
    return commaSeparated(bare, 0) ? ',' : 0;
}

// The text without the blanks and TABs around it.
std::string withoutBlanksAround(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// The cells of a row of a table read by its cells, by column from 1: the
// texts between its delimiters, without the blanks around them. A cell
// that begins with a double quote runs to the closing quote, delimiters
// and all, a doubled quote inside standing for one.
std::vector<std::string> rowCells(const std::string& line, std::size_t leadingChars, char delimiter) {
    const std::string work = rowText(line, leadingChars);
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    auto close = [&] {
        cells.push_back(withoutBlanksAround(cell));
        cell.clear();
    };
    for (std::size_t i = 0; i < work.size(); ++i) {
        const char c = work[i];
        if (quoted) {
            if (c != '"')
                cell += c;
            else if (i + 1 < work.size() && work[i + 1] == '"')
                cell += work[++i];
            else
                quoted = false;
        } else if (c == delimiter) {
            close();
        } else if (c == '"' && withoutBlanksAround(cell).empty()) {
            quoted = true;
        } else {
            cell += c;
        }
    }
    close();
    return cells;
}

// A cell as a number: a cell with a blank inside ("1 234") is none.
NumberText cellNumber(std::string_view cell, Real& v) {
    if (cell.find_first_of(" \t") != std::string_view::npos) return NumberText::NotANumber;
    return readNumber(cell, v);
}

// A cell written with a decimal comma: no point, and a number where its
// commas are points ("12,5", not "1,500,000").
bool decimalCommaCell(std::string cell) {
    if (cell.find('.') != std::string::npos || !commaBetweenDigits(cell)) return false;
    std::replace(cell.begin(), cell.end(), ',', '.');
    Real scratch = 0.0f;
    return cellNumber(cell, scratch) != NumberText::NotANumber;
}

const std::string kNoCell;

// Cell j (from 1) of a row, empty where the row ends before it.
const std::string& cellAt(const std::vector<std::string>& cells, Int j) {
    return j >= 1 && std::size_t(j) <= cells.size() ? cells[std::size_t(j - 1)] : kNoCell;
}

// The column kind of a column the template names with a kind the import
// reads, or nullptr.
const core::ColumnKind* kindOf(Int code) {
    return code >= 1 && code <= static_cast<Int>(core::kColumnKinds.size()) ? &core::kColumnKinds[std::size_t(code - 1)]
                                                                            : nullptr;
}

std::string columnText(Int j) { return "Column " + std::to_string(j); }

constexpr std::string_view kDecimalCommaHint =
    " A \",\" between digits separates two values: the table must write decimal points, not decimal commas.";

// What a table read by its values is told of its empty cells, naming the
// first row that holds one.
std::string emptyCellsText(Int line) {
    return "The table holds empty cells, the first at line " + std::to_string(line) +
           ", but its first line separates its values by blanks: its rows are read by their values, and empty "
           "cells are not counted as columns.";
}

// A line of words that heads another section of the file: values, none of
// them a number, and a word of two letters or more among them (a typo in a
// row of numbers, "O.33 l.5", is none).
bool isHeading(const std::vector<std::string>& values) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    bool word = false;
    Real scratch = 0.0f;
    for (const std::string& v : values) {
        if (readNumber(v, scratch) != NumberText::NotANumber) return false;
        for (std::size_t i = 1; i < v.size(); ++i) word = word || (letter(v[i - 1]) && letter(v[i]));
    }
    return word;
}

// Reads the leading rows and at most rowsLeft rows of data by the template
// ff, the table's rows by their values or, where its first line separates
// its cells by TAB, ";" or ",", by their cells. Rows with a size of 0 or
// below are passed over and counted. When the rows read fill rowsLeft, the
// rows of the table beyond them (up to rowsAsked in all) are counted.
//
// Read by values (blanks and every delimiter separate them), the data end
// at the end of the file, a blank line, or a line whose first value is no
// number; a row with fewer values than the template's columns closes them
// (its first value is the closing boundary). A row with a value that is no
// finite number (or no include flag), a row with another count of values
// than the table's first row (but the closing boundary alone), a short row
// with rows of numbers after it, and a table written with decimal commas
// refuse the table.
//
// Read by cells, column n is the row's n-th cell, empty or not, and only
// the columns the template names are looked at. The data end at a line
// with nothing in them, or with words where the first of them holds
// nothing else; a row whose size cell holds a number and whose data cell
// is empty is the closing boundary when no row of numbers follows it. In a
// row of the table, a named cell that is empty or does not read (a
// decimal comma among them) refuses the table, naming its column. A line
// without the table's delimiter (a size alone, "40 3.5") is read by its
// values, each value a cell.
//
// Either way a line that ends the data with rows of numbers after it
// (within the rows asked for) and a size that repeats or turns back refuse
// the table; but when the first line with values after the table's end (in
// a table read by cells, values in the columns named) is a heading of
// words, what follows it is another section of the file, not read.
class TableReader {
public:
    TableReader(const std::string& text, const core::FREEFORMAT_t& ff) : ff_(ff), text_(text), lines_(text) {}
    Table read(Int rowsLeft, Int rowsAsked);

private:
    // What a line of the table did to the reading.
    enum class Step { Next, End, Refused };
    // What the columns the template names hold in a line read by cells.
    enum class Named { Nothing, Words, Values };

    bool readLeadingRows();
    char firstLineDelimiter() const;
    Int firstDecimalComma(Int rowsAsked) const;
    void takeColumns();
    const std::string& firstValue(const std::vector<std::string>& values) const;
    std::vector<std::string> cellsOf(const std::string& line) const;
    Named named(const std::vector<std::string>& cells, Int* wordsAt = nullptr) const;
    std::vector<std::string> valuesLookedAt(const std::string& line) const;
    bool isDataLine(const std::string& l, std::vector<std::string>& values);
    Int rowsAfter(Int budget, const std::string& ending);
    Step takeLine(const std::string& line, Int& rowsLeft);
    Step takeCells(const std::string& line, Int& rowsLeft);
    Step takeRow(const Row& row, Int& rowsLeft);
    Step endOfData(const std::string& line, const std::string& what, Int rowsLeft);
    Step closingRow(const std::string& size, Int rowsLeft);
    bool readRow(Row& row);
    bool wholeRow() const;
    void countRowsBeyond(Int budget);
    Step refuseAt(std::string why, Int at);
    Step refuse(std::string why) { return refuseAt(std::move(why), lines_.number()); }
    Step notFinite(std::string_view found, bool flag, Int column = 0);

    const core::FREEFORMAT_t& ff_;
    const std::string& text_;
    TableLines lines_;
    Table t_;
    // the kinds given a column; the highest column named; the first column
    // read, the size and the data column; the characters before a row's
    // values
    Int kinds_ = 0, columns_ = 0, firstColumn_ = 0, sizeColumn_ = 0, dataColumn_ = 0;
    std::size_t leadingChars_ = 0;
    char delimiter_ = 0;               // between cells; 0: the rows are read by their values
    std::size_t firstRowValues_ = 0;   // values of the table's first row of numbers
    std::vector<std::string> values_;  // of the line read last, or its cells
    SizeOrder order_;
    bool sizeSeen_ = false;
    bool commaTable_ = false;  // the first row's values separated by commas
    Int firstEmptyCell_ = 0;   // the first row with an empty cell before a value
};

Table TableReader::read(Int rowsLeft, Int rowsAsked) {
    takeColumns();
    delimiter_ = firstLineDelimiter();
    if (!readLeadingRows()) return std::move(t_);
    if (const Int at = delimiter_ ? 0 : firstDecimalComma(rowsAsked); at > 0) {
        refuseAt("The table writes decimal commas." + std::string(kDecimalCommaHint), at);
        return std::move(t_);
    }
    const Int rowsToRead = rowsLeft;
    std::string line;
    while (rowsLeft > 0 && lines_.next(line)) {
        const Step step = delimiter_ ? takeCells(line, rowsLeft) : takeLine(line, rowsLeft);
        if (step == Step::Refused) return std::move(t_);
        if (step == Step::End) break;
    }
    // The rows filled the room: the table's rows beyond it are counted.
    if (rowsLeft == 0 && sizeColumn_ > 0) countRowsBeyond(rowsAsked - rowsToRead);
    return std::move(t_);
}

// The delimiter of the table's first line after the leading rows that is
// not blank.
char TableReader::firstLineDelimiter() const {
    TableLines lines(text_);
    std::string line;
    for (Int r = 0; r < ff_.FF_LEADING_ROWS; ++r)
        if (!lines.next(line)) return 0;
    while (lines.next(line))
        if (textio::lenTrim(rowText(line, leadingChars_)) > 0) return tableDelimiter(line, leadingChars_);
    return 0;
}

// A table written with decimal commas ("2 1,033"): its rows of numbers,
// up to the first line that is none, separate their values by blanks, not
// one of them holds a decimal point, and a "," stands between two digits.
// Each such comma would split a number in two, and where every row holds
// one the rows still split evenly: the table is refused as a whole. The
// line of the first such comma, or 0. A table with decimal points
// anywhere, or whose values commas separate, reads as it stands. A value
// alone on its line (the closing boundary, "5,0") tells nothing of the
// delimiter.
Int TableReader::firstDecimalComma(Int rowsAsked) const {
    TableLines lines(text_);
    std::string line;
    for (Int r = 0; r < ff_.FF_LEADING_ROWS; ++r) lines.next(line);
    Int first = 0;
    std::vector<std::string> values;
    auto isRow = [&](const std::string& l) {
        if (textio::lenTrim(l) == 0) return false;
        values = rowValues(l, leadingChars_);
        Real scratch = 0.0f;
        return !values.empty() && readNumber(firstValue(values), scratch) != NumberText::NotANumber;
    };
    for (Int rows = 0; rows < rowsAsked && lines.next(line) && isRow(line); ++rows) {
        if (blankSeparated(rowText(line, leadingChars_)) < 2) continue;
        if (commaSeparated(line, leadingChars_)) return 0;
        for (const std::string& v : values)
            if (v.find('.') != std::string::npos) return 0;
        if (first == 0 && commaBetweenDigits(rowText(line, leadingChars_))) first = lines.number();
    }
    return first;
}

// The leading rows, the first of them the title where the template says
// so; false when the file ends among them.
bool TableReader::readLeadingRows() {
    std::string line;
    for (Int r = 0; r < ff_.FF_LEADING_ROWS; ++r) {
        if (!lines_.next(line)) return false;
        if (r == 0 && ff_.FF_TITLE_ROW == 1) {
            t_.titleRead = true;
            t_.title = line;
        }
    }
    return true;
}

void TableReader::takeColumns() {
    for (Int n = 1; n <= 10; ++n) {
        if (ff_.FF_KIND_COLUMN(n) > 0) ++kinds_;
        columns_ = std::max(columns_, std::min<Int>(ff_.FF_KIND_COLUMN(n), 10));
    }
    for (Int j = columns_; j >= 1; --j) {
        if (ff_.FF_COLUMN_KIND(j) != 0) firstColumn_ = j;
        if (ff_.FF_COLUMN_KIND(j) == core::COLUMN_SIZE) sizeColumn_ = j;
        if (ff_.FF_COLUMN_KIND(j) == core::COLUMN_DATA) dataColumn_ = j;
    }
    leadingChars_ = static_cast<std::size_t>(std::clamp<Int>(ff_.FF_LEADING_CHARS, 0, kLineWidth));
}

const std::string& TableReader::firstValue(const std::vector<std::string>& values) const {
    return values[firstColumn_ >= 1 && values.size() >= std::size_t(firstColumn_) ? firstColumn_ - 1 : 0];
}

// The cells of a line of a table read by cells; a line without the
// table's delimiter gives its values.
std::vector<std::string> TableReader::cellsOf(const std::string& line) const {
    if (rowText(line, leadingChars_).find(delimiter_) == std::string::npos) return rowValues(line, leadingChars_);
    return rowCells(line, leadingChars_, delimiter_);
}

// What the named columns of a line read by cells hold: the first of them
// decides (a value of its kind makes the line a row of the table, words
// end the table); where it is empty, a value in another makes a row (with
// a cell missing), words a line of words. wordsAt is given the column of
// the words that decided.
TableReader::Named TableReader::named(const std::vector<std::string>& cells, Int* wordsAt) const {
    Named found = Named::Nothing;
    for (Int j = 1; j <= columns_; ++j) {
        const core::ColumnKind* kind = kindOf(ff_.FF_COLUMN_KIND(j));
        const std::string& cell = cellAt(cells, j);
        if (kind == nullptr || cell.empty()) continue;
        Real scratch = 0.0f;
        logical flag = core::kFalse;
        // A number with a decimal comma counts as one, to be refused.
        const bool value = kind->includeFlags
                               ? readIncludeFlag(cell, flag)
                               : cellNumber(cell, scratch) != NumberText::NotANumber || decimalCommaCell(cell);
        if (value) return Named::Values;
        if (found == Named::Nothing && wordsAt != nullptr) *wordsAt = j;
        if (j == firstColumn_) return Named::Words;
        found = Named::Words;
    }
    return found;
}

// A line of data: read by values, not blank, with values, the first value
// read a number ("nan", "inf" and numbers beyond a 32-bit real count as
// numbers, to be refused); read by cells, a value in a named column.
bool TableReader::isDataLine(const std::string& l, std::vector<std::string>& values) {
    if (textio::lenTrim(l) == 0) return false;
    if (delimiter_) {
        values = cellsOf(l);
        return named(values) == Named::Values;
    }
    values = rowValues(l, leadingChars_);
    Real scratch = 0.0f;
    return !values.empty() && readNumber(firstValue(values), scratch) != NumberText::NotANumber;
}

// What a line holds where the table is read: its values, or in a table
// read by its cells what stands in the columns the template names (the
// others may hold anything, a list or notes beside the table).
std::vector<std::string> TableReader::valuesLookedAt(const std::string& line) const {
    if (!delimiter_) return rowValues(line, leadingChars_);
    const std::vector<std::string> cells = cellsOf(line);
    std::vector<std::string> named;
    for (Int j = 1; j <= columns_; ++j)
        if (kindOf(ff_.FF_COLUMN_KIND(j)) != nullptr && !cellAt(cells, j).empty()) named.push_back(cellAt(cells, j));
    return named;
}

// The first row of numbers among the lines left of the rows asked for (the
// end of the table reads them; nothing else does): its line, or 0. Once the
// table has a row, the first line with values where the table is read after
// its end decides (`ending`, the line that ended it, when it is no row of
// the table): a heading of words begins another section, and no row after
// it counts. (A heading before any row is a header the leading rows missed:
// the rows after it refuse the table, naming it.)
Int TableReader::rowsAfter(Int budget, const std::string& ending) {
    std::vector<std::string> values;
    const bool afterRows = firstRowValues_ > 0;
    bool decided = false;
    auto heading = [&](const std::string& l) {
        if (!afterRows || decided || textio::lenTrim(l) == 0) return false;
        const std::vector<std::string> v = valuesLookedAt(l);
        if (v.empty()) return false;
        decided = true;
        return isHeading(v);
    };
    if (heading(ending)) return 0;
    std::string l;
    for (; budget > 0 && lines_.next(l); --budget) {
        if (isDataLine(l, values)) return lines_.number();
        if (heading(l)) return 0;
    }
    return 0;
}

TableReader::Step TableReader::refuseAt(std::string why, Int at) {
    t_.refusal = core::Message{"read error", std::move(why)};
    t_.stoppedAt = at;
    return Step::Refused;
}

// A value that does not read, in the column given (0: a table read by
// values).
TableReader::Step TableReader::notFinite(std::string_view found, bool flag, Int column) {
    constexpr std::string_view kNotFinite = "Values must be finite numbers (and include flags T, F, 1 or 0).";
    const std::string where = column > 0 ? columnText(column) + ": " : "";
    return refuse(where + (flag ? notAFlagText(found) : notANumberText(found)) + ". " + std::string(kNotFinite));
}

constexpr std::string_view kShortRow = "A row lacks values before the table's last row.";

// One line of a table read by values: a row read, passed over or closing
// the table, or the line after the data.
TableReader::Step TableReader::takeLine(const std::string& line, Int& rowsLeft) {
    if (!isDataLine(line, values_)) {
        const bool blank = textio::lenTrim(line) == 0 || values_.empty();
        return endOfData(line, blank ? "A blank line" : notANumberText(firstValue(values_)) + ", and the line",
                         rowsLeft);
    }
    const std::size_t v = values_.size();
    if (firstRowValues_ == 0) {
        firstRowValues_ = v;
        commaTable_ = commaSeparated(line, leadingChars_);
    }
    if (firstEmptyCell_ == 0 && holdsEmptyCell(line, leadingChars_)) firstEmptyCell_ = lines_.number();
    const bool boundaryAlone = v == 1 && sizeSeen_;
    // Every row has as many values as the first (an empty cell, a decimal
    // comma or a blank inside a number would shift the columns).
    if (v != firstRowValues_ && !boundaryAlone)
        return refuse("This row has " + std::to_string(v) + " values where the table's first row has " +
                      std::to_string(firstRowValues_) + "." +
                      (firstEmptyCell_ > 0 ? " " + emptyCellsText(firstEmptyCell_) : "") +
                      (!commaTable_ && commaBetweenDigits(line) ? std::string(kDecimalCommaHint) : ""));
    if (std::size_t(kinds_) > v || boundaryAlone) return closingRow(values_[0], rowsLeft);
    // Every column named: a row that runs out of values is the table's end
    // when it is its last line.
    if (std::size_t(columns_) > v) {
        const Int at = lines_.number();
        if (rowsAfter(rowsLeft - 1, {}) == 0) return Step::End;
        return refuseAt(std::string(kShortRow), at);
    }
    Row row;
    if (!readRow(row)) return Step::Refused;
    return takeRow(row, rowsLeft);
}

// One line of a table read by cells: a row read, passed over or closing
// the table, or the line after the data.
TableReader::Step TableReader::takeCells(const std::string& line, Int& rowsLeft) {
    values_ = cellsOf(line);
    Int wordsAt = 0;
    switch (named(values_, &wordsAt)) {
        case Named::Values: break;
        case Named::Words:
            return endOfData(line,
                             columnText(wordsAt) + ": " + notANumberText(cellAt(values_, wordsAt)) + ", and the line",
                             rowsLeft);
        case Named::Nothing:
            return endOfData(
                line,
                textio::lenTrim(line) == 0 ? "A blank line" : "A row with nothing in the columns the template names",
                rowsLeft);
    }
    if (firstRowValues_ == 0) firstRowValues_ = values_.size();
    const std::string& size = cellAt(values_, sizeColumn_);
    Real scratch = 0.0f;
    if (!size.empty() && cellAt(values_, dataColumn_).empty() && cellNumber(size, scratch) != NumberText::NotANumber)
        return closingRow(size, rowsLeft);
    Row row;
    if (!readRow(row)) return Step::Refused;
    return takeRow(row, rowsLeft);
}

// A row read: passed over for a size of 0 or below (the next line is read
// in its place), else taken when its size keeps the table's order.
TableReader::Step TableReader::takeRow(const Row& row, Int& rowsLeft) {
    if (!(row.size > 0.0f)) {
        if (t_.passedOver++ == 0) t_.firstPassedOver = lines_.number();
        return Step::Next;
    }
    if (!order_.take(row.size)) return refuse("read error: " + order_.fault(row.size) + ".");
    sizeSeen_ = true;
    t_.rows.push_back(row);
    --rowsLeft;
    return Step::Next;
}

// The data end at this line (`what` says what it is); rows of numbers after
// it mean that the table breaks off here.
TableReader::Step TableReader::endOfData(const std::string& line, const std::string& what, Int rowsLeft) {
    const Int end = lines_.number();
    if (const Int next = rowsAfter(rowsLeft - 1, line); next > 0)
        return refuseAt(
            what + " ends the table, but rows of numbers follow it, the first at line " + std::to_string(next) + ".",
            end);
    return Step::End;
}

// A row with a size and no data closes the table, the size its closing
// boundary, when it is the table's last row.
TableReader::Step TableReader::closingRow(const std::string& sizeText, Int rowsLeft) {
    const Int at = lines_.number();
    const Int sizeColumn = delimiter_ ? sizeColumn_ : 0;
    Real size = 0.0f;
    if (cellNumber(sizeText, size) != NumberText::Finite) return notFinite(sizeText, false, sizeColumn);
    if (const Int next = rowsAfter(rowsLeft - 1, {}); next > 0) {
        if (!delimiter_) return refuseAt(std::string(kShortRow), at);
        return refuseAt(columnText(dataColumn_) + " is empty, but rows of numbers follow, the first at line " +
                            std::to_string(next) + ": only the table's last row may hold its closing size alone.",
                        at);
    }
    if (!(size > 0.0f)) {
        if (t_.passedOver++ == 0) t_.firstPassedOver = at;
        return Step::End;
    }
    if (!t_.rows.empty() && !SizeOrder(order_).take(size))
        return refuseAt("read error: " + order_.fault(size) + ".", at);
    t_.boundaryRead = true;
    t_.boundary = size;
    return Step::End;
}

// The named cells of a whole row (read by values, its values) by the kinds
// of their columns; false, with the table refused, for a cell that is
// empty, holds a decimal comma, or no finite number or no include flag. A
// table read by its cells is told the column.
bool TableReader::readRow(Row& row) {
    for (Int j = 1; j <= columns_; ++j) {
        const core::ColumnKind* kind = kindOf(ff_.FF_COLUMN_KIND(j));
        if (kind == nullptr) continue;
        const std::string& cell = cellAt(values_, j);
        const Int column = delimiter_ ? j : 0;
        Real value = 0.0f;
        if (cell.empty()) {
            refuse(columnText(j) +
                   " is empty: each row of the table must hold a value in every column the template "
                   "names.");
            return false;
        }
        if (kind->includeFlags) {
            if (!readIncludeFlag(cell, row.include)) {
                notFinite(cell, true, column);
                return false;
            }
        } else if (cellNumber(cell, value) == NumberText::Finite) {
            row.*kRowValue[std::size_t(kind->code - 1)] = value;
        } else if (decimalCommaCell(cell)) {
            refuse("The table writes decimal commas: column " + std::to_string(j) + " holds \"" + cell +
                   "\". The table must write decimal points, not decimal commas.");
            return false;
        } else {
            notFinite(cell, false, column);
            return false;
        }
    }
    return true;
}

// Whether the line read last is a whole row of numbers: every column named
// holds a value (read by values, as many as the columns, and more than a
// size alone).
bool TableReader::wholeRow() const {
    if (!delimiter_) return values_.size() >= std::size_t(std::max(kinds_, columns_)) && values_.size() != 1;
    for (Int j = 1; j <= columns_; ++j)
        if (kindOf(ff_.FF_COLUMN_KIND(j)) != nullptr && cellAt(values_, j).empty()) return false;
    return true;
}

// The table's rows beyond the room, to its first line that is no whole row
// of numbers, are counted (not read, not checked); rows with sizes of 0 or
// below or no finite size are none.
void TableReader::countRowsBeyond(Int budget) {
    std::string line;
    while (budget > 0 && lines_.next(line)) {
        if (!isDataLine(line, values_) || !wholeRow()) break;
        Real size = 0.0f;
        if (cellNumber(cellAt(values_, sizeColumn_), size) != NumberText::Finite || !(size > 0.0f)) continue;
        t_.beyondLow = t_.rowsBeyond == 0 ? size : std::min(t_.beyondLow, size);
        t_.beyondHigh = t_.rowsBeyond == 0 ? size : std::max(t_.beyondHigh, size);
        ++t_.rowsBeyond;
        --budget;
    }
}

Table readTable(const std::string& text, const core::FREEFORMAT_t& ff, Int rowsLeft, Int rowsAsked) {
    return TableReader(text, ff).read(rowsLeft, rowsAsked);
}

bool isCumulative(Int form) { return form >= core::DATA_CUM_LESS && form <= core::DATA_NORM_CUM_GREATER; }

// The missing outer boundary of classified data continues the table's mean
// geometric step: after the last size of an ascending table, before the
// first of a descending one (the sizes then move up by one place).
void closingBoundary(Int first, Int last) {
    auto& s = core::DATASET_POINTS.POINT_SIZE;
    const Real a = s(first);
    const Real b = s(last);
    const Real q = 1.0f / static_cast<Real>(last - first);
    if (a <= b) {
        s(last + 1) = b * std::pow(b / a, q);
    } else {
        for (Int i = last; i >= first; --i) s(i + 1) = s(i);
        s(first) = s(first + 1) * std::pow(s(first + 1) / s(last + 1), q);
    }
}

// A text in UTF-8 as the program's texts hold it, in Latin-1: the
// superscript and subscript digits and signs beyond Latin-1 (the "⁻" of
// "cm⁻³") in the label mark-up, the minus sign as "-", any other character
// beyond Latin-1 as "?".
std::string fromUtf8(std::string text) {
    static const std::pair<std::string_view, std::string_view> kMarkedUp[] = {
        {"\u2070", "<sup>0</sup>"}, {"\u2074", "<sup>4</sup>"},
        {"\u2075", "<sup>5</sup>"}, {"\u2076", "<sup>6</sup>"},
        {"\u2077", "<sup>7</sup>"}, {"\u2078", "<sup>8</sup>"},
        {"\u2079", "<sup>9</sup>"}, {"\u207A", "<sup>+</sup>"},
        {"\u207B", "<sup>-</sup>"}, {"\u2080", "<sub>0</sub>"},
        {"\u2081", "<sub>1</sub>"}, {"\u2082", "<sub>2</sub>"},
        {"\u2083", "<sub>3</sub>"}, {"\u2084", "<sub>4</sub>"},
        {"\u2085", "<sub>5</sub>"}, {"\u2086", "<sub>6</sub>"},
        {"\u2087", "<sub>7</sub>"}, {"\u2088", "<sub>8</sub>"},
        {"\u2089", "<sub>9</sub>"}, {"\u208A", "<sub>+</sub>"},
        {"\u208B", "<sub>-</sub>"}, {"\u2212", "-"}};
    if (text.find('\xE2') != std::string::npos) {
        for (const auto& [utf8, latin1] : kMarkedUp)
            for (std::size_t at = text.find(utf8); at != std::string::npos; at = text.find(utf8, at + latin1.size()))
                text.replace(at, utf8.size(), latin1);
    }
    return textio::utf8ToLatin1(text);
}

// A UTF-16 text with its byte-order mark (FF FE little-endian, FE FF
// big-endian) in UTF-8, as the tables in UTF-8 are read; false when the
// text ends inside a character. Unpaired surrogates become "?".
bool utf16ToUtf8(std::string& text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const bool little = byte(0) == 0xFF;
    if (text.size() % 2 != 0) return false;
    std::string out;
    out.reserve(text.size());
    auto unit = [&](std::size_t i) -> char32_t {
        return little ? char32_t(byte(i) | (byte(i + 1) << 8)) : char32_t((byte(i) << 8) | byte(i + 1));
    };
    auto put = [&out](char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    };
    for (std::size_t i = 2; i < text.size(); i += 2) {
        const char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < text.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                put(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        put(c >= 0xD800 && c < 0xE000 ? U'?' : c);
    }
    text = std::move(out);
    return true;
}

bool hasUtf16Mark(const std::string& text) {
    return text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF'));
}

// The table's text made ready for its lines: UTF-16 with a byte-order mark
// read as UTF-8, a UTF-8 byte-order mark dropped, and a lone CR (the line
// end of old Mac files) ending a line as LF does. A text that ends inside
// a UTF-16 character, or holds a NUL byte (a binary file, UTF-16 without
// its mark), is refused, naming the line.
std::optional<core::Message> prepareText(std::string& text, const std::string& name) {
    if (hasUtf16Mark(text) && !utf16ToUtf8(text))
        return aboutFile({"read error", "The file is UTF-16 text that ends inside a character."}, name);
    dropByteOrderMark(text);
    std::string lf;
    lf.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            lf += text[i];
        } else if (i + 1 == text.size() || text[i + 1] != '\n') {
            lf += '\n';
        }
    }
    text = std::move(lf);
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
        const auto line = static_cast<Int>(std::count(text.begin(), text.begin() + static_cast<long>(nul), '\n') + 1);
        return aboutFile({"read error",
                          "The line holds a NUL byte: the file is no text table (or is UTF-16 text without its "
                          "byte-order mark)."},
                         name, line);
    }
    return std::nullopt;
}

core::Message cannotFindData(const std::string& name) {
    return {"Cannot find data", text255("Cannot find data in file " + textio::nameText(name))};
}

// Rows passed over for their sizes of 0 or below: how many, and the line of
// the first.
core::Message passedOver(const Table& t, const std::string& name) {
    const std::string first = std::to_string(t.firstPassedOver);
    const std::string text =
        t.passedOver == 1 ? "1 row with a size of 0 or below was passed over, at line " + first + "."
                          : std::to_string(t.passedOver) +
                                " rows with a size of 0 or below were passed over, the first at line " + first + ".";
    return aboutFile({"Rows passed over", text}, name);
}

// A range of the table's sizes, with the template's size unit: "sizes
// 0.005 to 0.01 \xB5m".
std::string sizeRange(Real low, Real high) {
    const auto& U = core::UNITS;
    const Int type = core::FREEFORMAT.FF_SIZE_TYPE, unit = U.FF_SIZE_UNITS;
    const std::string name = core::isSizeType(type) && core::isSizeUnit(unit)
                                 ? core::unitNameScreen(core::UNIT_NAMES.SIZE_UNIT_NAMES_FILE(type, unit).str())
                                 : "";
    const std::string units = name.empty() ? "" : " " + name;
    if (low == high) return "size " + shortestText(low) + units;
    return "sizes " + shortestText(low) + " to " + shortestText(high) + units;
}

// The data-limit message of a table that passes the store's limit, saying
// what is kept (the first `kept` rows read, their sizes) and what is left
// out (the rows read beyond them and the rows of the table after those).
core::Message keptAndLeftOut(const Table& t, std::size_t kept, const std::string& name) {
    core::Message m = core::dataLimitMessage();
    kept = std::min(kept, t.rows.size());
    auto range = [](auto from, auto to, Real& low, Real& high) {
        for (auto r = from; r != to; ++r) {
            low = std::min(low, r->size);
            high = std::max(high, r->size);
        }
    };
    Real keptLow = std::numeric_limits<Real>::max(), keptHigh = 0.0f;
    range(t.rows.begin(), t.rows.begin() + static_cast<long>(kept), keptLow, keptHigh);
    Real outLow = t.rowsBeyond > 0 ? t.beyondLow : std::numeric_limits<Real>::max();
    Real outHigh = t.rowsBeyond > 0 ? t.beyondHigh : 0.0f;
    range(t.rows.begin() + static_cast<long>(kept), t.rows.end(), outLow, outHigh);
    const std::size_t leftOut = t.rows.size() - kept + static_cast<std::size_t>(t.rowsBeyond);
    const std::string rows = kept == 1 ? "row" : std::to_string(kept) + " rows";
    if (kept == 0) {
        m.text += " No row of the table is kept.";
    } else if (leftOut == 0) {
        m.text +=
            std::string(kept == 1 ? " The table's one row is kept, " : " All " + rows + " of the table are kept, ") +
            sizeRange(keptLow, keptHigh) + ".";
    } else {
        m.text += " The first " + rows + " of the table " + (kept == 1 ? "is" : "are") + " kept, " +
                  sizeRange(keptLow, keptHigh) + "; " + std::to_string(leftOut) +
                  (leftOut == 1 ? " row is" : " rows are") + " left out, " + sizeRange(outLow, outHigh) + ".";
    }
    return aboutFile(m, name);
}

}  // namespace

core::Outcome READFREEFORM(std::string_view fileName, Int k, logical newSet) {
    using core::Outcome;
    const auto& ff = core::FREEFORMAT;
    const std::string name = core::fileNameOf(fileName);
    if (textio::isTrue(ff.FF_INSTRUMENT_EXPORT)) return READ_JQX_ZAV(name, k, newSet);
    if (k < 1 || k > core::kComponentSets) return Outcome::failed();
    core::TextFileContents file = core::readTextFile(name, core::kTableFileLimits);
    if (!file.ok()) return Outcome::failed(core::notReadMessage(name, file));
    if (!kindInMap(core::COLUMN_SIZE) || !kindInMap(core::COLUMN_DATA))
        return Outcome::failed(
            aboutFile({"Cannot find data",
                       "The free-format template names no file column for the sizes or for the distribution data."},
                      name));
    if (const auto refused = prepareText(file.text, name)) return Outcome::failed(*refused);
    if (textio::isUtf8(file.text)) file.text = fromUtf8(file.text);

    // Read the table first: the set changes only when it holds a point.
    const core::SetRoom room = core::roomFor(k);
    if (room.intervals < 1)  // no room left behind the set before
        return Outcome::failed(aboutFile(core::dataLimitMessage(), name));
    Outcome read;
    const Int n = rowCount(file.text);
    const Int rowRoom = core::kCompositeFirst - room.first;
    Table table = readTable(file.text, ff, std::min<Int>(n, rowRoom), n);
    if (table.refusal) return Outcome::failed(aboutFile(*table.refusal, name, table.stoppedAt));
    const Int form = ff.FF_DATA_TYPE;
    const bool cumulative = isCumulative(form);
    // The set's stretch with its extra element must stay in the component
    // part of the store; the rows beyond are left out, and said.
    Int intervals = static_cast<Int>(table.rows.size()) - (cumulative ? 1 : 0);
    const bool cut = intervals > room.intervals;
    if (cut) intervals = room.intervals;
    if (n > rowRoom || cut)
        read.note(keptAndLeftOut(table, static_cast<std::size_t>(intervals + (cumulative ? 1 : 0)), name));
    if (cut) {
        table.rows.resize(static_cast<std::size_t>(intervals + (cumulative ? 1 : 0)));
        table.boundaryRead = false;
    }
    if (table.passedOver > 0) read.note(passedOver(table, name));
    const bool classified = form == core::DATA_CLASSIFIED;
    if (intervals < 1 || (classified && !table.boundaryRead && intervals < 2))
        return Outcome::failed(cannotFindData(name));

    auto& I = core::DATASET_INFO;
    auto& P = core::DATASET_POINTS;
    auto& U = core::UNITS;
    const Int oldIntervals = I.N_INTERVALS(k);
    const bool wasPresent = I.PRESENT(k) == 1;
    const bool resized = textio::isTrue(newSet) || intervals != oldIntervals;

    // Density, as entered and in kg/m3.
    I.DENSITY(k) = ff.FF_DENSITY;
    U.DENSITY_UNITS_IN(k) = U.FF_DENSITY_UNITS;
    I.DENSITY_KGM3(k) = ff.FF_DENSITY * core::CONVERSION_TABLES.DENSITY_FACTOR(U.FF_DENSITY_UNITS);

    // Place the set and re-pack the later sets behind it before its points
    // are written over their old places. A new or resized set holds nothing
    // of earlier data; a kept one (a batch fit's file of the same size)
    // keeps its flags and corrections.
    const core::Placement placed =
        core::placeSet(k, intervals, core::SetStart::Behind, resized ? core::SetEntry::Blank : core::SetEntry::Kept);
    read.note(aboutFile(placed.said(), name));
    core::DATASET_TEXT.DATA_FILE_NAME(k) = name;
    I.N_CONV(k) = intervals;
    const Int first = I.FIRST(k);

    // The template's types and units.
    I.SIZE_TYPE_IN(k) = ff.FF_SIZE_TYPE;
    I.DATA_TYPE_IN(k) = form;
    I.WEIGHTING_IN(k) = ff.FF_WEIGHTING;
    I.ERROR_TYPE(k) = U.FF_ERROR_TYPE;
    U.SIZE_UNITS_IN(k) = U.FF_SIZE_UNITS;
    U.WEIGHT_UNITS_IN(k) = U.FF_WEIGHT_UNITS;

    // A new or resized set is fitted over all of its intervals.
    if (resized) core::fitWholeSet(k);
    auto& T = core::DATASET_TEXT;
    if (ff.FF_TITLE_ROW == 0)
        T.PLOT_TITLE(k) = text255(textio::nameInLatin1(core::fileNamePart(name)));  // its name, no folders
    if (table.titleRead) T.PLOT_TITLE(k) = table.title;
    core::clearAxisCaptions(k);
    core::resetFitResultSlots(k);

    // The points. A column the template does not name leaves a kept set's
    // values, and gives a new or resized set the neutral ones.
    const bool hasSizeCorr = kindInMap(core::COLUMN_SIZE_CORR), hasDataCorr = kindInMap(core::COLUMN_DATA_CORR);
    const bool hasError = kindInMap(core::COLUMN_ERROR), hasInclude = kindInMap(core::COLUMN_INCLUDE);
    auto& sizes = form == core::DATA_FREQUENCY ? P.POINT_SIZE2 : P.POINT_SIZE;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const Row& row = table.rows[r];
        const Int i = first + static_cast<Int>(r);
        sizes(i) = row.size;
        P.POINT_DATA(i) = row.data;
        if (hasSizeCorr || resized) P.SIZE_CORR(i) = row.sizeCorr;
        if (hasDataCorr || resized) P.DATA_CORR(i) = row.dataCorr;
        if (hasError || resized) P.POINT_ERROR(i) = row.error;
        if (hasInclude || resized) P.POINT_INCLUDE(i) = row.include;
    }
    if (classified) {
        if (table.boundaryRead)
            P.POINT_SIZE(I.LAST(k) + 1) = table.boundary;
        else
            closingBoundary(first, I.LAST(k));
    }

    // Shown as read, unless a batch fit keeps the display of its files.
    // A table of another length has no fit range of the set before; one of
    // the same length keeps the fitting boundaries the user set.
    const bool anew = !wasPresent || resized;
    if (anew) core::fitWholeSet(k);
    if (!textio::isTrue(core::APP_STATE.MULTIFIT_RUNNING) && anew) core::showSetAsRead(k);
    if (I.PEG_DISPLAY == 1) {
        for (Int s = 2; s <= core::kComponentSets; ++s) {
            I.DATA_TYPE_DISP(s) = I.DATA_TYPE_DISP(1);
            I.SIZE_TYPE_DISP(s) = I.SIZE_TYPE_DISP(1);
            I.WEIGHTING_DISP(s) = I.WEIGHTING_DISP(1);
            U.SIZE_UNITS_DISP(s) = U.SIZE_UNITS_DISP(1);
            U.WEIGHT_UNITS_DISP(s) = U.WEIGHT_UNITS_DISP(1);
            const Int w = I.WEIGHTING_DISP(s);
            if (w >= 1 && w <= core::kWeightings)
                core::UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(w, s) = U.WEIGHT_UNITS_DISP(s);
        }
    }

    // Sizes in ascending order.
    const auto& order = form == core::DATA_FREQUENCY ? P.POINT_SIZE2 : P.POINT_SIZE;
    if (order(first) > order(I.LAST(k))) core::DATAINVERT(k);
    convertLoadedSet(k);
    return read;
}

}  // namespace files
