#pragma once
// Line-by-line reading and record building shared by the readers and writers
// of the program's own files (data files, fitting profiles).
//
// Reading goes by line position: a keyed line's key is skipped by its width
// and its value taken from the columns behind it; rows of numbers are read
// in free layout (values separated by blanks or commas, a row may continue
// on the next line). Every read reports whether it succeeded; the first
// read that fails (end of file, a field that does not hold what it must)
// ends what the caller is reading.
//
// Writing builds each record field by field at the columns of its layout. A
// number too wide for its field is never written as asterisks: the field
// widens just enough, the fields after it move right and stay separated by
// a blank, so that a reader of the free layout still finds every field.
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>

#include "core/outcome.h"
#include "core/state.h"
#include "core/text_file.h"

namespace files {

using core::Int;
using core::logical;
using core::Real;

// ---------------------------------------------------------------- input

// A text file read whole for reading line by line (it must exist; nothing
// is created), or a text already read. The name is taken as a name buffer
// holds it (up to a NUL, without trailing blanks). A file that is no
// regular file, passes the kind's limits or cannot be read is not open.
class LineInput {
public:
    LineInput(std::string_view fileName, core::FileLimits limits);
    explicit LineInput(std::string text);
    bool isOpen() const { return contents_.ok(); }
    // Why the file could not be read, naming it ("File not read",
    // core::notReadMessage).
    core::Message notReadMessage() const;
    // The next line without its line end ("\n" or "\r\n"); false at the end
    // of the file. Lines are cut at kLineWidth characters.
    bool next(std::string& line);
    // Skips n lines; false when the file ends first.
    bool skip(Int n = 1);
    // The number of the last line read (from 1; 0 before the first), and
    // whether a read found the end of the file (the number is then that of
    // the file's last line).
    Int lineNumber() const { return lineNumber_; }
    bool ended() const { return ended_; }
    // What was found where a read failed ("\"abc\" is not a number", "the
    // file ends before the 4 intervals it announces"), for the message of a
    // refused file; each line read clears it.
    void setFault(std::string what) { fault_ = std::move(what); }
    const std::string& fault() const { return fault_; }

    static constexpr std::size_t kLineWidth = 65536;

private:
    std::string name_;
    core::TextFileContents contents_;
    std::istringstream in_;
    core::LineReader lines_{in_, kLineWidth};
    Int lineNumber_ = 0;
    bool ended_ = false;
    std::string fault_;
};

// A text as a file holds it, made ready for reading: a UTF-8 byte-order
// mark at its start is dropped.
void dropByteOrderMark(std::string& text);

// A message about a file: its wording, then a line naming the file and,
// where known (line above 0), the line where reading stopped: "File:
// <name>, line <n>", or at the end of the file "File: <name>, which ends at
// line <n>".
core::Message aboutFile(core::Message m, std::string_view file, Int line = 0, bool atEnd = false);
// The same at the line where reading of `in` stopped.
core::Message aboutFile(core::Message m, std::string_view file, const LineInput& in);
// The messages of an outcome about a file, each naming it (see aboutFile).
core::Outcome aboutFile(const core::Outcome& outcome, std::string_view file);

// A value of a table as text: a finite number (read as a 32-bit real, with
// the forms of textio::readF: "1.5", "1.5E3", "1.5D3", "+15"), a text that
// reads as a number but is none the program can hold ("nan", "inf",
// "-Infinity", "1e39", "1e308"), or no number at all.
enum class NumberText { Finite, NotFinite, NotANumber };
NumberText readNumber(std::string_view token, Real& v);

// The first line of a text, without its line end and cut as LineInput
// cuts lines.
std::string firstLineOf(std::string_view text);

// Columns first .. first + width - 1 of the line (1-based), blank-padded
// past its end.
std::string columns(std::string_view line, int first, int width);
// The value field of a keyed line: from column first to the end of the
// line, and at least width columns; a value that a writer widened is thus
// taken whole.
std::string valueField(std::string_view line, int first, int width);
// The text of the line from column first (empty when the line is shorter).
std::string_view textFrom(std::string_view line, int first);

// Field reads (blanks ignored; an all-blank number field is 0). Reals
// without a point or exponent take `decimals` implied decimals.
bool readInt(std::string_view field, Int& v);
bool readReal(std::string_view field, int decimals, Real& v);
bool readFlag(std::string_view field, logical& v);

// What a field or value that does not read holds, for a message: the text
// found (trimmed, cut after 30 characters) and why it does not read as a
// number ("\"abc\" is not a number", "\"nan\" is not a finite number") or
// a flag ("\"x\" is not T or F").
std::string notANumberText(std::string_view found);
std::string notAFlagText(std::string_view found);

// The field reads of a line that `in` gave, keeping what was found as the
// input's fault when the field does not read.
bool readInt(LineInput& in, std::string_view field, Int& v);
bool readReal(LineInput& in, std::string_view field, int decimals, Real& v);

// Keyed lines: the key (the columns before valueColumn) is skipped unread
// and the value taken from valueColumn to the end of the line. Reals take
// `decimals` implied decimals when written without a point or exponent.
bool keyedInt(LineInput& in, int valueColumn, Int& v);
bool keyedReal(LineInput& in, int valueColumn, int decimals, Real& v);
bool keyedFlag(LineInput& in, int valueColumn, logical& v);

// A code or count read from a file is taken only inside its domain; outside
// it the target keeps its value.
inline void keepIf(bool valid, Int& target, Int v) {
    if (valid) target = v;
}

// Reads lines until one that begins with the marker; false at the end of
// the file.
bool findLineStarting(LineInput& in, std::string_view marker, std::string& line);

// One value of a free-layout row: where it goes and as what.
struct FreeValue {
    enum class Kind { Real, Flag, Skip };
    Kind kind;
    void* target;
};
inline FreeValue realValue(Real& r) { return {FreeValue::Kind::Real, &r}; }
inline FreeValue flagValue(logical& f) { return {FreeValue::Kind::Flag, &f}; }
inline FreeValue skippedValue() { return {FreeValue::Kind::Skip, nullptr}; }

// Reads one row of values in free layout, starting on the next line and
// going on to further lines while values are still due. An empty value (two
// commas) leaves its target as it was. False, with the targets read so far
// changed, at the end of the file or at a value of the wrong kind (kept as
// the input's fault).
bool readFreeRow(LineInput& in, std::initializer_list<FreeValue> values);

// ---------------------------------------------------------------- output

// One record built at fixed columns. A number field that had to widen
// keeps its start column and pushes what follows it on, always leaving a
// blank between the two.
class Record {
public:
    // The text from the given column (1-based); skipped columns become
    // blanks.
    Record& at(int column, std::string_view text);
    // Number fields of the edit descriptors Iw, 1PGw.d and Lw, and Fw.d
    // where it reads back to the value (fieldFHeld).
    Record& I(int column, Int v, int w);
    Record& FHeld(int column, Real v, int w, int d);
    Record& PG(int column, Real v, int w, int d);
    Record& L(int column, logical v, int w);
    Record& append(std::string_view text);
    const std::string& str() const { return text_; }

private:
    Record& place(int column, std::string_view text, int width);
    std::string text_;
    bool widened_ = false;  // the last field is wider than its descriptor
};

// Number fields of the edit descriptors, right-aligned in w characters,
// widened to the least width that holds the value instead of asterisks.
std::string fieldI(Int v, int w);
std::string fieldF(Real v, int w, int d);
std::string field1PG(Real v, int w, int d);
// Fw.d where its text reads back to v; otherwise the shortest text that
// reads back to v where it fits in w characters; otherwise the text of at
// most w characters (fixed point or exponent form, with a point) that
// reads back nearest to v. A value Fw.d would round to another (3E-05 to
// 0.0000 in F7.4) keeps its digits in the field: "3.0E-05".
std::string fieldFHeld(Real v, int w, int d);
// Lw: T or F (bit 0 of the logical) right-aligned.
std::string fieldL(logical v, int w);

// The shortest decimal text that reads back to the same 32-bit value,
// always with a point (readers of a field without one would imply
// decimals) and an upper-case exponent: at most 15 characters. A value
// that is not finite is written as core::numberText writes it.
std::string shortestText(Real v);
// The shortest text right-aligned in w characters, widened instead of cut
// when it is longer.
std::string shortestField(Real v, int w);

// The values a writer puts into a file, each looked at on its way: the
// first that is not a finite number is kept with its name. Its reader would
// refuse the file ("\"Infinity\" is not a finite number"), so such a file is
// not written at all.
class FiniteValues {
public:
    // v itself; name() (called only for the first value that is not finite)
    // names it for the message: "Data set 1, input row 3, particle density
    // in kg/m3".
    template <typename Name>
    Real operator()(Real v, const Name& name) {
        if (!std::isfinite(v) && field_.empty()) field_ = name();
        return v;
    }
    bool ok() const { return field_.empty(); }
    // The refusal of the file: "File not written", "The file <file> was not
    // written: <field> is not a finite number."
    core::Outcome refusal(const std::string& file) const;

private:
    std::string field_;
};

// Text for one line of a file: line ends and other control characters (but
// the form feed and the tab) become blanks, so that a text can never break
// the line structure of the file it is written into.
std::string lineSafe(std::string_view text);

// A free-layout record: one blank and the text; an empty text gives an
// empty line.
std::string freeLine(std::string_view text);

}  // namespace files
