// Formatted and list-directed input.
//
// Numbers are parsed into a canonical decimal text (digits and a decimal
// exponent) and converted with std::from_chars, which rounds correctly and
// does not depend on the C locale. A 32-bit real is converted from the
// decimal text straight to float, so no double rounding occurs.
#include "textio/read.h"
#include "textio/ascii.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

namespace textio {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A real number as read: sign, significant digits and the decimal exponent
// of the last digit.
struct Decimal {
    bool negative = false;
    std::string digits;  // without leading zeros; empty for zero
    long long exponent = 0;
};

// Parses a real field. With blanksIgnored, blanks anywhere count as nothing
// (formatted input); otherwise the text must hold no blanks. d is the number
// of implied decimals for a text with neither point nor exponent. An empty
// (all-blank) text is zero.
bool parseReal(std::string_view field, int d, bool blanksIgnored, Decimal& out) {
    std::string s;
    s.reserve(field.size());
    for (char c : field) {
        if (isBlank(c)) {
            if (!blanksIgnored) return false;
            continue;
        }
        s.push_back(c);
    }
    out = Decimal{};
    if (s.empty()) return true;
    std::size_t i = 0;
    if (s[i] == '+' || s[i] == '-') out.negative = s[i++] == '-';
    bool anyDigit = false;
    bool point = false;
    long long fraction = 0;  // digits after the point
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (isDigit(c)) {
            anyDigit = true;
            if (point) ++fraction;
            // Leading zeros are dropped: they do not change the exponent of
            // the last digit, which is all the value needs.
            if (!(out.digits.empty() && c == '0')) out.digits.push_back(c);
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit) return false;
    long long exponent = 0;
    bool hasExponent = false;
    if (i < s.size()) {
        hasExponent = true;
        const char c = asciiUpper(s[i]);
        if (c == 'E' || c == 'D' || c == 'Q') {
            ++i;
        } else if (c != '+' && c != '-') {
            return false;
        }
        int sign = 1;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) sign = s[i++] == '-' ? -1 : 1;
        if (i >= s.size()) return false;
        for (; i < s.size(); ++i) {
            if (!isDigit(s[i])) return false;
            if (exponent < 1000000000LL) exponent = exponent * 10 + (s[i] - '0');
        }
        exponent *= sign;
    }
    // Implied decimals apply only to a plain digit string: a text with a
    // point or an exponent is read as written.
    out.exponent = exponent - (point ? fraction : hasExponent ? 0 : d);
    return true;
}

template <typename T>
bool toReal(const Decimal& dec, T& out) {
    if (dec.digits.empty()) {
        out = dec.negative ? -T(0) : T(0);
        return true;
    }
    // Decimal exponent of the leading digit's magnitude: far outside the range
    // of the type the answer is known without converting.
    const long long lead = dec.exponent + static_cast<long long>(dec.digits.size());
    if (lead > 400) return false;
    if (lead < -400) {
        out = dec.negative ? -T(0) : T(0);
        return true;
    }
    std::string text = dec.digits + "e" + std::to_string(dec.exponent);
    T v{};
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        if (lead > 0) return false;  // overflow
        v = T(0);                    // underflow below the smallest denormal
    } else if (r.ec != std::errc() || !std::isfinite(v)) {
        return false;
    }
    out = dec.negative ? -v : v;
    return true;
}

template <typename T>
ReadStatus readInteger(std::string_view field, T& out, bool blanksIgnored) {
    bool negative = false;
    bool anyDigit = false;
    bool signSeen = false;
    unsigned long long mag = 0;
    const unsigned long long limit = static_cast<unsigned long long>(std::numeric_limits<T>::max()) + 1ULL;
    for (char c : field) {
        if (isBlank(c)) {
            if (!blanksIgnored) return ReadStatus::Error;
            continue;
        }
        if ((c == '+' || c == '-') && !signSeen && !anyDigit) {
            signSeen = true;
            negative = c == '-';
            continue;
        }
        if (!isDigit(c)) return ReadStatus::Error;
        anyDigit = true;
        // Tested before the step, so that the magnitude never wraps.
        const auto digit = static_cast<unsigned long long>(c - '0');
        if (mag > (limit - digit) / 10) return ReadStatus::Error;
        mag = mag * 10 + digit;
    }
    if (!anyDigit) {
        if (signSeen) return ReadStatus::Error;
        out = 0;
        return ReadStatus::Ok;
    }
    if (!negative && mag == limit) return ReadStatus::Error;
    out = negative ? static_cast<T>(0 - mag) : static_cast<T>(mag);
    return ReadStatus::Ok;
}

ReadStatus parseLogical(std::string_view field, logical& out) {
    std::size_t i = 0;
    while (i < field.size() && isBlank(field[i])) ++i;
    if (i < field.size() && field[i] == '.') ++i;
    if (i >= field.size()) return ReadStatus::Error;
    switch (field[i]) {
        case 'T':
        case 't': out = kTrue; return ReadStatus::Ok;
        case 'F':
        case 'f': out = kFalse; return ReadStatus::Ok;
        default: return ReadStatus::Error;
    }
}

}  // namespace

ReadStatus readI(std::string_view field, std::int32_t& out) { return readInteger(field, out, true); }

ReadStatus readF(std::string_view field, int d, double& out) {
    Decimal dec;
    if (!parseReal(field, d, true, dec)) return ReadStatus::Error;
    return toReal(dec, out) ? ReadStatus::Ok : ReadStatus::Error;
}

ReadStatus readF(std::string_view field, int d, float& out) {
    Decimal dec;
    if (!parseReal(field, d, true, dec)) return ReadStatus::Error;
    return toReal(dec, out) ? ReadStatus::Ok : ReadStatus::Error;
}

// An all-blank logical field is an error: a blank flag in a file is a
// damaged line, not a false one.
ReadStatus readL(std::string_view field, logical& out) { return parseLogical(field, out); }

// ---------------------------------------------------------------------------
// List-directed input

bool ListReader::push(Item item) {
    if (values_ + item.count > kMaxListValues) {
        // A line that asks for more values than any file holds is damaged:
        // the values up to the cap stand, and the read after them is an
        // error.
        item.count = kMaxListValues - values_;
        if (item.count > 0) items_.push_back(item);
        items_.push_back({std::string(), Kind::Damaged, 1});
        values_ = kMaxListValues + 1;
        return false;
    }
    values_ += item.count;
    items_.push_back(std::move(item));
    return true;
}

ListReader::ListReader(std::string_view rec) {
    std::size_t i = 0;
    const std::size_t n = rec.size();
    auto skipBlanks = [&] {
        while (i < n && isBlank(rec[i])) ++i;
    };
    // A comma where a value is due (at the start, or right after the comma
    // that ended the previous value) stands for a null value. The end of the
    // line after a comma is no null value.
    bool valueDue = true;
    while (true) {
        skipBlanks();
        if (i >= n || rec[i] == '/') break;
        if (rec[i] == ',') {
            if (valueDue && !push({std::string(), Kind::Null, 1})) return;
            valueDue = true;
            ++i;
            continue;
        }
        std::string text;
        Item item;
        if (rec[i] == '\'' || rec[i] == '"') {
            // Quoted text, a doubled quote standing for one.
            const char q = rec[i++];
            while (i < n) {
                if (rec[i] == q) {
                    if (i + 1 < n && rec[i + 1] == q) {
                        text.push_back(q);
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text.push_back(rec[i++]);
            }
            item = {std::move(text), Kind::Value, 1};
        } else {
            while (i < n && !isBlank(rec[i]) && rec[i] != ',' && rec[i] != '/') text.push_back(rec[i++]);
            item = {text, Kind::Value, 1};
            // r*c repeats the value c r times and r* gives r null values; a
            // repeat is kept as its count.
            const std::size_t star = text.find('*');
            if (star != std::string::npos && star > 0 && star <= 6) {
                bool digits = true;
                for (std::size_t k = 0; k < star; ++k) digits = digits && isDigit(text[k]);
                const int r = digits ? std::stoi(text.substr(0, star)) : 0;
                if (r > 0) {
                    std::string c = text.substr(star + 1);
                    const Kind kind = c.empty() ? Kind::Null : Kind::Value;
                    item = {std::move(c), kind, static_cast<std::size_t>(r)};
                }
            }
        }
        if (!push(std::move(item))) return;
        valueDue = false;
        skipBlanks();
        if (i < n && rec[i] == ',') {
            valueDue = true;
            ++i;
        }
    }
}

std::size_t ListReader::remaining() const { return values_ - taken_; }

// The next value: End when none is left, Error past the cap of a damaged
// line; otherwise Ok with item pointing at it (a null value leaves the
// variable as it is).
ReadStatus ListReader::next(const Item*& item) {
    if (next_ >= items_.size()) return ReadStatus::End;
    item = &items_[next_];
    last_ = next_;
    ++taken_;
    if (++used_ == item->count) {
        ++next_;
        used_ = 0;
    }
    return item->kind == Kind::Damaged ? ReadStatus::Error : ReadStatus::Ok;
}

ReadStatus ListReader::read(std::int32_t& v) {
    const Item* it = nullptr;
    const ReadStatus status = next(it);
    if (status != ReadStatus::Ok || it->kind == Kind::Null) return status;
    std::int32_t t = 0;
    if (it->text.empty() || readInteger(std::string_view(it->text), t, false) != ReadStatus::Ok)
        return ReadStatus::Error;
    v = t;
    return ReadStatus::Ok;
}

template <typename T>
ReadStatus ListReader::readReal(T& v) {
    const Item* it = nullptr;
    const ReadStatus status = next(it);
    if (status != ReadStatus::Ok || it->kind == Kind::Null) return status;
    Decimal dec;
    T t = 0;
    if (it->text.empty() || !parseReal(it->text, 0, false, dec) || !toReal(dec, t)) return ReadStatus::Error;
    v = t;
    return ReadStatus::Ok;
}

ReadStatus ListReader::read(float& v) { return readReal(v); }
ReadStatus ListReader::read(double& v) { return readReal(v); }

ReadStatus ListReader::readLogical(logical& v) {
    const Item* it = nullptr;
    const ReadStatus status = next(it);
    if (status != ReadStatus::Ok || it->kind == Kind::Null) return status;
    logical t = kFalse;
    if (parseLogical(it->text, t) != ReadStatus::Ok) return ReadStatus::Error;
    v = t;
    return ReadStatus::Ok;
}

ReadStatus ListReader::read(std::string& v) {
    const Item* it = nullptr;
    const ReadStatus status = next(it);
    if (status != ReadStatus::Ok || it->kind == Kind::Null) return status;
    v = it->text;
    return ReadStatus::Ok;
}

}  // namespace textio
