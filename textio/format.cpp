// Formatted output by edit descriptors.
//
// Digits come from std::to_chars with an explicit precision, which rounds
// the exact binary value correctly (ties to even on the exact value) and,
// unlike printf, does not depend on the C locale's decimal point: the Qt
// front end sets the locale from the environment.
#include "textio/format.h"

#include "textio/ascii.h"
#include "textio/read.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace textio {

namespace {

std::string stars(int w) { return std::string(static_cast<std::size_t>(std::max(w, 0)), '*'); }

// Digit counts and scale factors beyond the bound give asterisks.
bool beyondDigits(int d, int scale = 0) { return d > kMaxDigits || scale > kMaxDigits || scale < -kMaxDigits; }

// Right-aligns body in w characters, or w asterisks when it does not fit.
// w <= 0 asks for the minimal width (the body as it stands).
std::string rightAligned(const std::string& body, int w) {
    if (w <= 0) return body;
    const auto uw = static_cast<std::size_t>(w);
    if (body.size() > uw) return stars(w);
    return std::string(uw - body.size(), ' ') + body;
}

// Infinity and NaN in a field: "NaN", and "Infinity" ("Inf" where fewer
// than 8 columns are left beside the sign), right-aligned.
std::string nonFinite(double v, int w) {
    std::string s;
    if (std::isnan(v)) {
        s = "NaN";
    } else {
        const bool neg = std::signbit(v);
        const int room = w <= 0 ? 9 : w - (neg ? 1 : 0);
        s = room >= 8 ? "Infinity" : "Inf";
        if (neg) s.insert(s.begin(), '-');
    }
    return rightAligned(s, w);
}

// A negative value, not zero, carries a minus sign even when its digits
// round to zero ("-0.00"); an exact -0.0 is written as zero.
bool negativeSign(double v) { return v < 0.0; }

// The most digits a field can ask of std::to_chars: d and the scale factor
// are each at most kMaxDigits (beyondDigits), and a double has at most 309
// digits before the point.
constexpr std::size_t kDigitRoom = 330 + 2 * static_cast<std::size_t>(kMaxDigits);

// |v| in fixed point with d decimals ("123.456", "0.500", "0").
std::string fixedDigits(double a, int d) {
    char buf[kDigitRoom];
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, std::clamp(d, 0, 2 * kMaxDigits));
    return std::string(buf, r.ptr);
}

// |v| rounded to n significant digits (n >= 1): the digits and the decimal
// exponent of the first one (a = 0.d1d2... x 10^(e10 + 1)).
struct Sig {
    std::string digits;
    int e10 = 0;
};
Sig significant(double a, int n) {
    // One digit, the point, n - 1 digits, "e", the sign and at most three
    // exponent digits.
    const int precision = std::clamp(n - 1, 0, 2 * kMaxDigits);
    char buf[kDigitRoom];
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, precision);
    const std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
    Sig out;
    const auto epos = s.find('e');
    out.digits.reserve(epos);
    for (std::size_t i = 0; i < epos; ++i)
        if (s[i] != '.') out.digits.push_back(s[i]);
    std::from_chars(s.data() + epos + (s[epos + 1] == '+' ? 2 : 1), s.data() + s.size(), out.e10);
    return out;
}

// The F field body of v scaled by 10^scale (scale >= 0; the P factor of an
// F descriptor multiplies the value). The decimal point is moved in the digit
// text, so the scaling is exact.
std::string fixedBody(double v, int w, int d, int scale = 0) {
    const bool neg = negativeSign(v);
    std::string digits = fixedDigits(std::fabs(v), d + scale);  // "0.500", "300", "0"
    if (scale > 0) {
        const auto point = digits.find('.');
        std::string whole = digits.substr(0, point) + digits.substr(point + 1, static_cast<std::size_t>(scale));
        const std::string frac = digits.substr(point + 1 + static_cast<std::size_t>(scale));
        const auto nz = whole.find_first_not_of('0');
        whole = nz == std::string::npos ? "0" : whole.substr(nz);
        digits = d > 0 ? whole + "." + frac : whole;
    }
    if (d == 0) digits += '.';
    std::string body = (neg ? "-" : "") + digits;
    // The zero before the point of a magnitude below one is optional: it goes
    // when the field is too narrow for it, unless it is the only digit.
    if (w > 0 && static_cast<int>(body.size()) > w && d > 0) {
        const auto zero = body.find("0.");
        if (zero == (neg ? 1u : 0u)) body.erase(zero, 1);
    }
    return body;
}

std::string exponentBody(double v, int w, int d, int scale) {
    const bool neg = negativeSign(v);
    const double a = std::fabs(v);
    // Significant digits: d + 1 with a positive scale (k digits before the
    // point, d - k + 1 after), d + k with zero or negative scale (-k zeros
    // after the point first).
    const int nsig = scale > 0 ? d + 1 : d + scale;
    if (nsig <= 0 || (scale > 0 && scale >= d + 2)) return std::string();
    Sig sig;
    int exponent = 0;
    if (a == 0.0) {
        sig.digits.assign(static_cast<std::size_t>(nsig), '0');
    } else {
        sig = significant(a, nsig);
        exponent = sig.e10 + 1 - scale;
    }
    std::string mant;
    bool optionalZero = false;
    if (scale > 0) {
        mant = sig.digits.substr(0, static_cast<std::size_t>(scale)) + "." +
               sig.digits.substr(static_cast<std::size_t>(scale));
    } else {
        mant = "0." + std::string(static_cast<std::size_t>(-scale), '0') + sig.digits;
        optionalZero = true;
    }
    const int ae = std::abs(exponent);
    std::string exp;
    if (ae <= 99) {
        exp = std::string("E") + (exponent < 0 ? '-' : '+') + (ae < 10 ? "0" : "") + std::to_string(ae);
    } else if (ae <= 999) {
        exp = std::string(1, exponent < 0 ? '-' : '+') + std::to_string(ae);
    } else {
        return std::string();
    }
    std::string body = (neg ? "-" : "") + mant + exp;
    if (optionalZero && w > 0 && static_cast<int>(body.size()) > w) body.erase(neg ? 1 : 0, 1);
    return body;
}

}  // namespace

std::string formatI(std::int64_t v, int w) { return rightAligned(std::to_string(v), w); }

std::string formatI(std::int64_t v, int w, int m) {
    if (beyondDigits(m)) return stars(w);
    if (m <= 0 && v == 0) return blanks(w);  // Iw.0 writes zero as blanks
    const bool neg = v < 0;
    // Magnitude as unsigned so that the most negative value is safe.
    const std::uint64_t mag = neg ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    std::string digits = std::to_string(mag);
    if (static_cast<int>(digits.size()) < m) digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
    return rightAligned((neg ? "-" : "") + digits, w);
}

std::string formatF(double v, int w, int d) {
    if (!std::isfinite(v)) return nonFinite(v, w);
    if (beyondDigits(d)) return stars(w);
    return rightAligned(fixedBody(v, w, d), w);
}

std::string formatE(double v, int w, int d, int scale) {
    if (!std::isfinite(v)) return nonFinite(v, w);
    if (beyondDigits(d, scale)) return stars(w);
    const std::string body = exponentBody(v, w, d, scale);
    if (body.empty()) return stars(w);
    return rightAligned(body, w);
}

std::string formatG(double v, int w, int d, int scale) {
    if (!std::isfinite(v)) return nonFinite(v, w);
    if (beyondDigits(d, scale)) return stars(w);
    if (d <= 0) return formatE(v, w, d, scale);
    const int fw = w > 0 ? w - 4 : 0;
    if (v == 0.0) {
        const std::string f = fixedBody(0.0, fw, d - 1);
        if (w > 0 && static_cast<int>(f.size()) > fw) return stars(w);
        return rightAligned(f, fw) + "    ";
    }
    // Fixed form when |v| rounded to d significant digits lies in
    // [0.1, 10^d): its first digit then stands at decimal exponent -1 .. d-1.
    const Sig sig = significant(std::fabs(v), d);
    if (sig.e10 >= -1 && sig.e10 <= d - 1) {
        const int decimals = d - 1 - sig.e10;
        const std::string f = fixedBody(v, fw, decimals);
        if (w > 0 && static_cast<int>(f.size()) > fw) return stars(w);
        return rightAligned(f, fw) + "    ";
    }
    return formatE(v, w, d, scale);
}

std::string formatL(logical v, int w) { return rightAligned(isTrue(v) ? "T" : "F", w <= 0 ? 1 : w); }

std::string formatA(std::string_view s, int w) {
    if (w < 0) return std::string(s);
    const auto uw = static_cast<std::size_t>(w);
    if (s.size() >= uw) return std::string(s.substr(0, uw));
    return std::string(uw - s.size(), ' ') + std::string(s);
}

namespace {

// Reads a run of decimal digits at s[i]; -1 when there is none.
int takeNumber(std::string_view s, std::size_t& i) {
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
    int n = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        n = std::min(n * 10 + (s[i] - '0'), 100000);
        ++i;
    }
    return n;
}

}  // namespace

bool formatByDescriptor(std::string_view descriptor, double v, std::string& out) {
    std::string s;
    for (char c : descriptor)
        if (c != ' ' && c != '\t') s.push_back(asciiLower(c));
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') s = s.substr(1, s.size() - 2);
    std::size_t i = 0;
    int scale = 0;
    // Optional scale factor: [sign] digits P, optionally followed by a comma.
    {
        std::size_t j = 0;
        int sign = 1;
        if (j < s.size() && (s[j] == '-' || s[j] == '+')) {
            sign = s[j] == '-' ? -1 : 1;
            ++j;
        }
        const int k = takeNumber(s, j);
        if (k >= 0 && j < s.size() && s[j] == 'p') {
            scale = sign * k;
            i = j + 1;
            if (i < s.size() && s[i] == ',') ++i;
        }
    }
    if (i >= s.size()) return false;
    const char kind = s[i++];
    const int w = takeNumber(s, i);
    if (w < 0) return false;
    int d = -1;
    if (i < s.size() && s[i] == '.') {
        ++i;
        d = takeNumber(s, i);
        if (d < 0) return false;
    }
    if (i != s.size()) return false;
    switch (kind) {
        case 'i':
            if (!std::isfinite(v) || std::fabs(v) >= 9.2e18) {
                out = stars(w);
            } else {
                const auto iv = static_cast<std::int64_t>(v);
                out = d < 0 ? formatI(iv, w) : formatI(iv, w, d);
            }
            return true;
        case 'f':
            if (d < 0 || scale < 0) return false;
            if (!std::isfinite(v))
                out = nonFinite(v, w);
            else if (beyondDigits(d, scale))
                out = stars(w);
            else
                out = rightAligned(fixedBody(v, w, d, scale), w);
            return true;
        case 'e':
            if (d < 0) return false;
            out = formatE(v, w, d, scale);
            return true;
        case 'g':
            if (d < 0) return false;
            out = formatG(v, w, d, scale);
            return true;
        default: return false;
    }
}

void RecordWriter::put(const std::string& field) {
    if (rec_.size() < pos_) rec_.resize(pos_, ' ');
    rec_.replace(pos_, std::min(field.size(), rec_.size() - pos_), field);
    pos_ += field.size();
}

RecordWriter& RecordWriter::I(std::int64_t v, int w) {
    put(formatI(v, w));
    return *this;
}
RecordWriter& RecordWriter::A(std::string_view s, int w) {
    put(formatA(s, w));
    return *this;
}
// Position descriptors only move the position: the skipped columns become
// blanks when a later field is written beyond them, and a record never
// grows by a trailing nX or Tn alone.
RecordWriter& RecordWriter::X(int n) {
    if (n > 0) pos_ += static_cast<std::size_t>(n);
    return *this;
}
RecordWriter& RecordWriter::T(int column) {
    pos_ = static_cast<std::size_t>(std::max(column, 1) - 1);
    return *this;
}

std::string listDirected(std::string_view text) {
    if (text.empty()) return std::string();  // an empty record is an empty line
    std::string out;
    out.reserve(text.size() + 1);
    out.push_back(' ');
    out.append(text);
    return out;
}

std::string format1PGExact(float v, int w, int d) {
    const std::string first = format1PG(v, w, d);
    if (!std::isfinite(v)) return first;
    auto readsBack = [v](const std::string& text) {
        float back = 0;
        return text.find('*') == std::string::npos && readF(text, 0, back) == ReadStatus::Ok && back == v;
    };
    if (readsBack(first)) return first;
    // Nine significant digits tell every 32-bit real apart.
    for (int more = d + 1; more <= 9; ++more) {
        std::string text = format1PG(v, w, more);
        if (readsBack(text)) return text;
    }
    std::string text = format1PE(v, w, 8);
    return readsBack(text) ? text : first;
}

}  // namespace textio
