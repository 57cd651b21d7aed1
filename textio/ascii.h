#pragma once
// Case of the ASCII letters A..Z and a..z alone, the same in every locale:
// extensions, keys, edit descriptors and font names compare and change case
// so, never through the C library's locale (under a Turkish locale its
// toupper leaves 'i' as it is), and the other Latin-1 letters keep theirs.
#include <algorithm>
#include <string>
#include <string_view>

namespace textio {

constexpr char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string asciiUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = asciiUpper(c);
    return out;
}

inline std::string asciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = asciiLower(c);
    return out;
}

// Equal but for the case of ASCII letters.
inline bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return asciiUpper(x) == asciiUpper(y); });
}

}  // namespace textio
