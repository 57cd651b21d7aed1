#pragma once
// Formatted output by edit descriptors, as the program's files, reports and
// dialogs write numbers. Every function returns exactly the field (w
// characters, right-aligned); a value that does not fit gives w asterisks.
// Reals are rounded correctly from their exact binary value (as printf
// does); a float argument is widened exactly to double first.
//
//   Iw       integer
//   Fw.d     fixed point, d decimals
//   Ew.d     0.ddddE+xx            (scale 0)
//   1PEw.d   d.ddddE+xx            (scale 1)
//   Gw.d / 1PGw.d  general form with d significant digits: zero as fixed form
//            with d-1 decimals followed by 4 blanks; a value whose magnitude,
//            rounded to d significant digits, lies from 0.1 up to below 10^d
//            as fixed form with d significant digits followed by 4 blanks;
//            otherwise Ew.d (scale 0) or 1PEw.d (scale 1)
//   Lw       T or F right-aligned
// A negative value carries its minus sign even when its digits round to
// zero ("-0.00"); an exact -0.0 is written as zero without sign. Infinity
// and NaN are written "Infinity" (or "Inf" in a narrow field) and "NaN".
//   Aw       text cut to w or padded with blanks on the left (output)
//   nX       n blanks
// A digit count (d, the m of Iw.m) or scale factor above kMaxDigits in
// magnitude gives w asterisks: no field of a real file comes near it, and
// the bound keeps the work and memory of one field small.
#include <cstdint>
#include <string>
#include <string_view>

#include "textio/logical.h"

namespace textio {

inline constexpr int kMaxDigits = 1000;

std::string formatI(std::int64_t v, int w);
// Iw.m: at least m digits (leading zeros).
std::string formatI(std::int64_t v, int w, int m);
std::string formatF(double v, int w, int d);
// Exponent form; scale is the P factor (0 for Ew.d, 1 for 1PEw.d).
std::string formatE(double v, int w, int d, int scale = 0);
// General form; scale as for formatE (applies only when the E form is used).
std::string formatG(double v, int w, int d, int scale = 0);
// 1PGw.d, the form most numbers of the program's files take.
inline std::string format1PG(double v, int w, int d) { return formatG(v, w, d, 1); }
inline std::string format1PE(double v, int w, int d) { return formatE(v, w, d, 1); }
// A 32-bit real in 1PGw.d when that text reads back (as a 32-bit real) to
// the same value, otherwise in 1PGw.d' with the fewest more digits d' that
// does, and as the last resort 1PE with nine significant digits, which
// always does where it fits; in the same w columns. So values of few digits
// keep the form of 1PGw.d and no value comes back changed. A value that is
// not finite is written as 1PGw.d writes it.
std::string format1PGExact(float v, int w, int d);
std::string formatL(logical v, int w);
// Aw on output: text longer than w keeps its first w characters, shorter
// text is right-aligned (padded with blanks on the left).
std::string formatA(std::string_view s, int w);
inline std::string blanks(int n) { return std::string(n > 0 ? static_cast<std::size_t>(n) : 0, ' '); }

// One edit descriptor given as text at run time ("F8.3", "1PG15.4", "I5",
// "E12.4", "1PE11.3", "G10.3", also in parentheses and in either case, as
// "(1pg9.3)" or "(i4)"), used where a format is built at run time. A scale
// factor kP applies to E and G as above and multiplies the value by 10^k
// under F (k >= 0). Returns false for text that is not such a descriptor.
bool formatByDescriptor(std::string_view descriptor, double v, std::string& out);

// Builds one record field by field: a fluent form of the edit descriptors
// Iw and Aw with the position descriptors Tn (column n, 1-based) and nX.
// Tn and nX only move the position: skipped columns become blanks
// when a later field is written beyond them, a field written at an earlier
// column overwrites, and a trailing nX adds nothing to the record (write
// A(blanks(n)) for blanks that must stand at the end).
class RecordWriter {
public:
    RecordWriter& I(std::int64_t v, int w);
    // Aw; with w < 0 the text as it stands (the plain A descriptor).
    RecordWriter& A(std::string_view s, int w = -1);
    RecordWriter& X(int n);
    RecordWriter& T(int column);
    const std::string& str() const { return rec_; }

private:
    void put(const std::string& field);
    std::string rec_;
    std::size_t pos_ = 0;
};

// List-directed output of one record: a leading blank, then the values; an
// empty record is an empty line.
std::string listDirected(std::string_view text);

}  // namespace textio
