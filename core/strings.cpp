// Text handling on fixed-length blank-padded fields. Positions in comments
// are 1-based; the code indexes the span from 0.
#include "core/strings.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

#include "textio/format.h"
#include "textio/latin1.h"
#include "textio/text.h"

namespace core {

namespace {

std::string_view view(std::span<const char> s) { return std::string_view(s.data(), s.size()); }

// Copies src into the field, cut or padded with blanks.
void assignField(std::span<char> field, std::string_view src) {
    const std::size_t n = std::min(field.size(), src.size());
    std::copy_n(src.begin(), n, field.begin());
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(n), field.end(), ' ');
}

// Deletes the character at 0-based index i: the rest moves one place left
// and a blank enters at the end.
void deleteAt(std::span<char> t, std::size_t i) {
    std::copy(t.begin() + static_cast<std::ptrdiff_t>(i) + 1, t.end(), t.begin() + static_cast<std::ptrdiff_t>(i));
    t.back() = ' ';
}

bool isWhite(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void LOWCASE(std::span<char> text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

void UPLOWCASE(std::span<char> text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

std::int32_t KZLEN(std::string_view text) {
    const auto n = textio::lenTrim(text);
    return n == 0 ? 1 : static_cast<std::int32_t>(n);
}

void KZSPACE1(std::span<char> text) {
    std::size_t first = 0;
    while (first < text.size() && isWhite(text[first])) ++first;
    if (first == 0 || first == text.size()) return;  // nothing to move, or all white
    std::copy(text.begin() + static_cast<std::ptrdiff_t>(first), text.end(), text.begin());
    std::fill(text.end() - static_cast<std::ptrdiff_t>(first), text.end(), ' ');
}

void KZSPACE2(std::span<char> text) {
    auto out = std::remove(text.begin(), text.end(), ' ');
    std::fill(out, text.end(), ' ');
}

void KZZERO1(std::span<char> t) {
    // 1-based access to the field.
    const int n = static_cast<int>(t.size());
    auto at = [&](int pos) -> char& { return t[static_cast<std::size_t>(pos - 1)]; };

    KZSPACE1(t);
    const int L = KZLEN(view(t));
    if (L < 3 || n < 3) return;
    // An exponent of three digits is written without its "E" ("1.0000+100");
    // the passes below would take its digits for trailing zeros of the
    // mantissa, so such a text stays as it is.
    if (view(t).substr(1, static_cast<std::size_t>(L - 1)).find_first_of("+-") != std::string_view::npos &&
        view(t).find('E') == std::string_view::npos)
        return;

    // Trailing pass: blank the trailing zeros of the mantissa. A zero with an
    // "E" three places before it is an exponent digit and ends the pass; a
    // zero right after a sign takes the sign and the "E" with it ("E+0").
    int endedAt = 0;
    for (int K = L; K >= 3; --K) {
        const char c = at(K);
        if (c == ' ') continue;
        if (c != '0' || at(std::max(K - 3, 1)) == 'E') {
            endedAt = K;
            break;
        }
        if (at(K - 1) == '+' || at(K - 1) == '-') {
            at(K) = at(K - 1) = at(K - 2) = ' ';
        } else {
            at(K) = ' ';
        }
    }

    // Exponent pass: leading zero and "+" of the exponent deleted, then the
    // zeros just before the "E" down to one digit after the point.
    for (int J = endedAt; J >= 4; --J) {
        const char c = at(J);
        if (c == '0' && at(J - 2) == 'E') {
            deleteAt(t, static_cast<std::size_t>(J - 1));
        } else if (c == '+') {
            deleteAt(t, static_cast<std::size_t>(J - 1));
        } else if (c == 'E') {
            int z = J - 1;
            while (z >= 2 && at(z) == '0' && at(z - 1) != '.') {
                deleteAt(t, static_cast<std::size_t>(z - 1));
                --z;
            }
            break;
        }
    }

    // Finishing touches. Where the field has no room for an added "0" the
    // text stays as it is.
    if (view(t).substr(0, 5) == "0.E-1") {
        assignField(t, "0.0");
        return;
    }
    if (at(1) == '.' && at(n) == ' ') {
        std::copy_backward(t.begin(), t.end() - 1, t.end());
        at(1) = '0';
    }
    const int last = static_cast<int>(textio::lenTrim(view(t)));
    if (last >= 1 && at(last) == '.' && last < n) at(last + 1) = '0';
}

void PERIOD(std::span<char> text, std::int32_t& count) {
    if (text.empty()) return;
    const auto stop = std::find_if(text.begin(), text.end(), [](char c) { return c == '.' || c == ' '; });
    count = static_cast<std::int32_t>(stop - text.begin());
    std::fill(stop, text.end(), ' ');
}

std::int32_t MOVETOCHAR(std::string_view line, std::string_view chars) {
    if (textio::lenTrim(line) == 0) return 0;
    const std::string_view hay = line.substr(0, static_cast<std::size_t>(KZLEN(line)));
    const std::string_view want = chars.substr(0, std::min(chars.size(), static_cast<std::size_t>(KZLEN(chars))));
    if (want.empty()) return 0;
    std::size_t from = 0;
    for (char c : want) {
        const auto hit = hay.find(c, from);
        if (hit == std::string_view::npos) return 0;
        from = hit + 1;
    }
    return static_cast<std::int32_t>(from) + 1;
}

void LOADCHR(float value, std::span<char> text, std::int32_t mode, std::int32_t width, std::int32_t digits) {
    const int w = std::clamp(width, 1, 99);
    const int d = std::clamp(digits, 0, 9);
    std::string field;
    if (mode == 2) {
        field = textio::format1PE(value, w, d);
    } else if (mode == 0) {
        // 10^-d in 32-bit arithmetic: 1 / 10^d, where 10^d is exact.
        float p = 1.0f;
        for (int i = 0; i < d; ++i) p *= 10.0f;
        const float low = 1.0f / p;
        field = (value >= low && value <= 10000.0f) ? textio::formatF(value, w, d) : textio::format1PG(value, w, d);
    } else {
        field = textio::formatF(value, w, d);
    }
    // Work on a field at least as wide as the number so that shortening sees
    // all of it, then hand back what fits the caller's text.
    std::string work = field;
    work.resize(std::max(field.size(), text.size()), ' ');
    KZSPACE1(work);
    if (mode != 2) KZZERO1(work);
    assignField(text, work);
}

void LOADICHR(std::int32_t value, std::span<char> text, std::int32_t width) {
    std::string work = textio::formatI(value, std::max(width, 1));
    work.resize(std::max(work.size(), text.size()), ' ');
    KZSPACE1(work);
    assignField(text, work);
}

void REPLACEDELIMETERS(std::span<char> line, char replacement) {
    KZSPACE1(line);
    for (char& c : line) {
        switch (c) {
            case ',':
            case ':':
            case ';':
            case '<':
            case '>':
            case '\t': c = replacement; break;
            default: break;
        }
    }
}

void REPLACEDELIMETERS(std::span<char> line, std::string_view replacement) {
    REPLACEDELIMETERS(line, replacement.empty() ? ' ' : replacement.front());
}

void REMOVEONEVALUE(std::span<char> line) {
    KZSPACE1(line);
    const auto blank = std::find(line.begin(), line.end(), ' ');
    if (blank == line.end()) return;
    std::fill(line.begin(), blank + 1, ' ');
    KZSPACE1(line);
}

std::int32_t COUNTDATAVALUES(std::string_view line) {
    const std::string_view s = line.substr(0, std::min<std::size_t>(line.size(), 255));
    std::int32_t count = 0;
    bool inValue = false;
    for (char c : s) {
        const bool blank = c == ' ';
        if (!blank && !inValue) ++count;
        inValue = !blank;
    }
    return count;
}

void CLEAN1(std::string_view input, std::span<char> output, std::int32_t maxLength) {
    std::fill(output.begin(), output.end(), ' ');
    const int m = std::min<int>(maxLength, static_cast<int>(output.size()));
    if (m <= 0) return;
    const std::string_view in = input.substr(0, std::min(input.size(), static_cast<std::size_t>(KZLEN(input))));
    int pos = 0;  // characters written
    for (char ch : in) {
        if (pos >= m) break;
        const auto c = static_cast<unsigned char>(ch);
        if (c == 16 || c == 17 || c == 30 || c == 31) continue;
        if (c == 229) {
            if (pos + 1 == m) {  // no room for two characters: kept as it is
                output[static_cast<std::size_t>(pos++)] = ch;
                break;
            }
            output[static_cast<std::size_t>(pos++)] = 'S';
            output[static_cast<std::size_t>(pos++)] = 'D';
        } else if (c == 230) {
            output[static_cast<std::size_t>(pos++)] = 'u';
        } else {
            output[static_cast<std::size_t>(pos++)] = ch;
        }
    }
}

void WAIT(float seconds) {
    if (!(seconds >= 0.0f)) return;  // negative or NaN: no wait
    const double s = std::min(static_cast<double>(seconds), 86400.0);
    const auto start = std::chrono::steady_clock::now();
    const auto until =
        start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(s));
    // "More than" the given time: sleep to the deadline, then past it.
    while (std::chrono::steady_clock::now() <= until)
        std::this_thread::sleep_until(until + std::chrono::microseconds(1));
}

void CLOCK(float& seconds) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    seconds =
        static_cast<float>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) + static_cast<float>(ms) * 0.001f;
}

std::string numberText(float value, std::int32_t mode, std::int32_t width, std::int32_t digits) {
    std::string t(static_cast<std::size_t>(std::clamp(width, 1, 99)) + 1, ' ');
    LOADCHR(value, t, mode, width, digits);
    return std::string(textio::trimRight(t));
}

std::string integerText(std::int32_t value, std::int32_t width) {
    std::string t(static_cast<std::size_t>(std::max(width, 1)), ' ');
    LOADICHR(value, t, width);
    return std::string(textio::trimRight(t));
}

std::string htmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

namespace {

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// One character of a report page: escaped, or a control character's
// visible stand-in.
void appendHtmlCharacter(std::string& out, char32_t c) {
    switch (c) {
        case '&': out += "&amp;"; return;
        case '<': out += "&lt;"; return;
        case '>': out += "&gt;"; return;
        case '"': out += "&quot;"; return;
        case '\'': out += "&#39;"; return;
        default: break;
    }
    if (c < 0x20)
        c += 0x2400;  // the control pictures: U+241B for ESC
    else if (c == 0x7F)
        c = 0x2421;
    else if ((c >= 0x80 && c <= 0x9F) || textio::isBidiControl(c))
        c = 0xFFFD;
    textio::appendUtf8(out, c);
}

}  // namespace

std::string htmlText(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size());
    // The characters of file names beyond Latin-1 (textio::nameText) as themselves.
    const std::string utf8 = textio::textToUtf8(latin1);
    for (std::size_t i = 0; i < utf8.size();) {
        const textio::Utf8Sequence c = textio::utf8SequenceAt(utf8, i);
        appendHtmlCharacter(out, c.cp);
        i += c.length;
    }
    return out;
}

std::string htmlFileName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const textio::Utf8Sequence s = textio::utf8SequenceAt(name, i);
        appendHtmlCharacter(out, s.length == 0 ? char32_t{0xFFFD} : s.cp);
        i += s.length == 0 ? 1 : s.length;
    }
    return out;
}

std::string reportText(std::string_view latin1) {
    std::string out = textio::textToLatin1(latin1);
    for (char& c : out)
        if (isControl(static_cast<unsigned char>(c))) c = '?';
    return out;
}

std::string reportFileName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const textio::Utf8Sequence s = textio::utf8SequenceAt(name, i);
        const bool shown = s.length > 0 && s.cp <= 0xFF && !isControl(s.cp);
        out.push_back(shown ? static_cast<char>(s.cp) : '?');
        i += s.length == 0 ? 1 : s.length;
    }
    return out;
}

std::string_view fileNamePart(std::string_view path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string fileUrl(std::string_view path) {
    static const char kHex[] = "0123456789ABCDEF";
    const std::string_view p = textio::trimRight(path);
    std::string out = "file://";
    if (p.empty() || p.front() != '/') out.push_back('/');
    for (char ch : p) {
        const auto c = static_cast<unsigned char>(ch);
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~' || c == '/';
        if (keep) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

}  // namespace core
