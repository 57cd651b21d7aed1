// Latin-1 <-> UTF-8 at the edges of the program (Qt, text editor).
#include "textio/latin1.h"

namespace textio {

std::string latin1ToUtf8(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size() + latin1.size() / 8);
    for (char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out.push_back(ch);
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

namespace {

using Sequence = Utf8Sequence;

}  // namespace

Utf8Sequence utf8SequenceAt(std::string_view text, std::size_t i) {
    const std::size_t n = text.size();
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) return {c, 1};
    // Length and lowest code point of a well-formed sequence led by c.
    std::size_t len = 0;
    char32_t min = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        len = 2, min = 0x80, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3, min = 0x800, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4, min = 0x10000, cp = c & 0x07;
    }
    if (len == 0) return {};
    for (std::size_t k = 1; k < len; ++k) {
        if (i + k >= n || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return {};
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
    return {cp, len};
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string utf8ToLatin1(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Sequence s = utf8SequenceAt(utf8, i);
        if (s.length == 0) {
            // Not UTF-8: the byte is taken as Latin-1 as it stands.
            out.push_back(utf8[i]);
            ++i;
            continue;
        }
        out.push_back(s.cp <= 0xFF ? static_cast<char>(s.cp) : '?');
        i += s.length;
    }
    return out;
}

bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Sequence s = utf8SequenceAt(text, i);
        if (s.length == 0) return false;
        i += s.length;
    }
    return true;
}

bool isBidiControl(char32_t cp) {
    return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}

namespace {

// Control characters: C0, DEL and C1.
bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

bool isC1(unsigned char c) { return c >= 0x80 && c < 0xA0; }

// A character that a name shows as itself.
bool shownInName(char32_t cp) { return !isControl(cp) && !isBidiControl(cp); }

// UTF-8 as the program's text; `shown` decides which characters stand as
// they are (the others become U+FFFD); with `markC1`, a C1 control that
// stands is marked as a character beyond Latin-1 is, never left as a byte
// that could be taken to introduce one.
template <typename Shown>
std::string markedText(std::string_view utf8, Shown shown, bool markC1) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Sequence s = utf8SequenceAt(utf8, i);
        i += s.length == 0 ? 1 : s.length;
        const char32_t cp = s.length > 0 && shown(s.cp) ? s.cp : char32_t{0xFFFD};
        if (cp <= 0xFF && !(markC1 && cp >= 0x80 && cp < 0xA0)) {
            out.push_back(static_cast<char>(cp));
        } else {
            out.push_back(kOutsideLatin1);
            appendUtf8(out, cp);
        }
    }
    return out;
}

}  // namespace

std::string nameText(std::string_view name) { return markedText(name, shownInName, false); }

std::string utf8ToText(std::string_view utf8) {
    return markedText(
        utf8, [](char32_t) { return true; }, true);
}

std::string plainText(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size() + 8);
    for (char c : latin1) {
        if (isC1(static_cast<unsigned char>(c))) {
            out.push_back(kOutsideLatin1);
            appendUtf8(out, 0xFFFD);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

namespace {

// The character that text[i] introduces (length 0: none; the length counts
// the introducing byte): one beyond Latin-1, or a C1 control typed.
Sequence outsideLatin1At(std::string_view text, std::size_t i) {
    if (text[i] != kOutsideLatin1 || i + 1 >= text.size()) return {};
    const Sequence s = utf8SequenceAt(text, i + 1);
    if (s.length == 0 || (s.cp <= 0xFF && !isC1(static_cast<unsigned char>(s.cp)))) return {};
    return {s.cp, s.length + 1};
}

}  // namespace

std::string textToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size();) {
        const Sequence s = outsideLatin1At(text, i);
        if (s.length > 0) {
            // Only a character that a name shows stands as itself.
            if (shownInName(s.cp))
                out.append(text.substr(i + 1, s.length - 1));
            else
                appendUtf8(out, 0xFFFD);
            i += s.length;
        } else {
            const auto c = static_cast<unsigned char>(text[i]);
            if (isC1(c))
                appendUtf8(out, 0xFFFD);
            else
                out += latin1ToUtf8(text.substr(i, 1));
            ++i;
        }
    }
    return out;
}

char32_t firstOutsideLatin1(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (const Sequence s = outsideLatin1At(text, i); s.length > 0) return s.cp;
    return 0;
}

std::string textToLatin1(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Sequence s = outsideLatin1At(text, i);
        out.push_back(s.length > 0 ? '?' : text[i]);
        i += s.length > 0 ? s.length : 1;
    }
    return out;
}

}  // namespace textio
