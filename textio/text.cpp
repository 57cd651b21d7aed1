// Blank-padded fixed-length text.
#include "textio/text.h"

#include <array>
#include <cstring>

namespace textio {

std::string_view trimRight(std::string_view s) {
    // Long fields (a text box of 65000 characters) are mostly blanks: they
    // are passed over 64, then 8 at a time, before the last few one by one.
    static constexpr auto kBlanks = [] {
        std::array<char, 64> a{};
        a.fill(' ');
        return a;
    }();
    std::size_t n = s.size();
    while (n >= kBlanks.size() && std::memcmp(s.data() + n - kBlanks.size(), kBlanks.data(), kBlanks.size()) == 0)
        n -= kBlanks.size();
    while (n >= 8 && std::memcmp(s.data() + n - 8, kBlanks.data(), 8) == 0) n -= 8;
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
