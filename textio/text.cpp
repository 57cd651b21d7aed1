// Blank-padded fixed-length text.
#include "textio/text.h"

#include <cstring>

namespace textio {

std::string_view trimRight(std::string_view s) {
    // Fixed-length fields are mostly blanks (a text box holds 65000
    // characters): their blank tails are passed over a block at a time.
    static const std::string blanks(64, ' ');
    std::size_t n = s.size();
    while (n >= blanks.size() && std::memcmp(s.data() + n - blanks.size(), blanks.data(), blanks.size()) == 0)
        n -= blanks.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return s.substr(0, n);
}

std::size_t lenTrim(std::string_view s) { return trimRight(s).size(); }

std::string padded(std::string_view s, std::size_t n) {
    std::string out(s.substr(0, n));
    out.resize(n, ' ');
    return out;
}

bool equalPadded(std::string_view a, std::string_view b) {
    if (a.size() < b.size()) std::swap(a, b);
    if (a.substr(0, b.size()) != b) return false;
    for (std::size_t i = b.size(); i < a.size(); ++i)
        if (a[i] != ' ') return false;
    return true;
}

std::string withoutLineEnds(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

}  // namespace textio
