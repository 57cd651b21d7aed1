#include "platform/api/font_options.h"
#include "textio/ascii.h"

#include <array>
#include <cctype>

namespace platform {
namespace {

char lower(char c) { return textio::asciiLower(c); }

// Reads the digits after a number letter; false when there are none or the
// value is beyond any sensible pixel size.
bool readNumber(std::string_view s, std::size_t& i, int& value) {
    std::size_t start = i;
    long v = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        v = v * 10 + (s[i] - '0');
        if (v > 10000) return false;
        ++i;
    }
    if (i == start) return false;
    value = static_cast<int>(v);
    return true;
}

}  // namespace

std::optional<FontRequest> parseFontOptions(std::string_view s) {
    FontRequest r;
    r.options = std::string(s);
    std::size_t i = 0;
    while (i < s.size()) {
        char c = lower(s[i]);
        ++i;
        int number = 0;
        switch (c) {
            case ' ':
            case '\0': break;
            case 't': {
                if (i >= s.size() || s[i] != '\'') return std::nullopt;
                std::size_t close = s.find('\'', i + 1);
                if (close == std::string_view::npos) return std::nullopt;
                r.face = std::string(s.substr(i + 1, close - i - 1));
                i = close + 1;
                break;
            }
            case 'h':
                if (!readNumber(s, i, number)) return std::nullopt;
                r.height = number;
                break;
            case 'w':
                if (!readNumber(s, i, number)) return std::nullopt;
                r.width = number;
                break;
            case 'n':
                if (!readNumber(s, i, number)) return std::nullopt;
                break;
            case 'i': r.italic = true; break;
            case 'e': r.bold = true; break;
            case 'u': r.underline = true; break;
            case 'b':
            case 'f':
            case 'p':
            case 'r':
            case 'v': break;
            default: return std::nullopt;
        }
    }
    return r;
}

bool isSymbolFace(std::string_view face) {
    if (face.size() != 6) return false;
    constexpr std::string_view symbol = "symbol";
    for (std::size_t i = 0; i < 6; ++i)
        if (lower(face[i]) != symbol[i]) return false;
    return true;
}

char32_t symbolToUnicode(unsigned char code) {
    // The Symbol encoding: ASCII punctuation and digits where they stand,
    // Greek letters at the Latin letters, signs in the upper half.
    static constexpr std::array<char32_t, 64> upperLetters = {
        // 0x40 to 0x7F
        0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,  // @ A B C D E F G
        0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,  // H I J K L M N O
        0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,  // P Q R S T U V W
        0x039E, 0x03A8, 0x0396, '[',    0x2234, ']',    0x22A5, '_',     // X Y Z [ \ ] ^ _
        0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,  // ` a b c d e f g
        0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,  // h i j k l m n o
        0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9,  // p q r s t u v w
        0x03BE, 0x03C8, 0x03B6, '{',    '|',    '}',    0x223C, 0x007F,  // x y z { | } ~ DEL
    };
    static constexpr std::array<char32_t, 96> upperHalf = {
        // 0xA0 to 0xFF
        0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191,
        0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248,
        0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283,
        0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,
        0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211,
        0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA, 0x00F0, 0x232A, 0x222B, 0x2320,
        0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0x00FF,
    };
    switch (code) {
        case 0x22: return 0x2200;  // for all
        case 0x24: return 0x2203;  // there exists
        case 0x27: return 0x220B;  // contains as member
        case 0x2A: return 0x2217;  // asterisk operator
        case 0x2D: return 0x2212;  // minus
        default: break;
    }
    if (code >= 0x40 && code <= 0x7F) return upperLetters[code - 0x40];
    if (code >= 0xA0) return upperHalf[code - 0xA0];
    return code;
}

}  // namespace platform
