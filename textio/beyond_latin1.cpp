/*
 * Turns UTF-8 typed by the user toward what Latin-1 can hold and names what it cannot.
 * plainTypography and firstBeyondLatin1 walk the input one sequence at a time with utf8SequenceAt.
 * A byte that is not UTF-8 is stepped over alone, so no input stalls either loop. quotedWithCode
 * and shownAsName build display text through nameText and plainText. firstCharacters walks the
 * program's text, where kOutsideLatin1 introduces a character above 0xFF.
 */
#include "textio/beyond_latin1.h"

#include <algorithm>
#include <cstdio>

#include "textio/latin1.h"
#include "textio/text.h"

namespace textio {

namespace {

// The plain form of a typographic character; empty for any other.
std::string_view plainForm(char32_t c) {
    switch (c) {
        case 0x2018:
        case 0x2019:
        case 0x201A:
        case 0x201B:
        case 0x2032: return "'";
        case 0x201C:
        case 0x201D:
        case 0x201E:
        case 0x201F:
        case 0x2033: return "\"";
        case 0x2010:
        case 0x2011:
        case 0x2012:
        case 0x2013:
        case 0x2014:
        case 0x2015:
        case 0x2212: return "-";
        case 0x2026: return "...";
        default: return {};
    }
}

constexpr char32_t kByteOrderMark = 0xFEFF;

}  // namespace

PlainText plainTypography(std::string_view utf8) {
    PlainText out;
    out.text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Sequence s = utf8SequenceAt(utf8, i);
        const std::size_t length = s.length == 0 ? 1 : s.length;
        const std::string_view plain = s.length > 0 ? plainForm(s.cp) : std::string_view();
        // Only a byte-order mark at offset 0 is dropped; one further on is copied as text.
        if (i == 0 && s.length > 0 && s.cp == kByteOrderMark) {
            // dropped: an editor's mark of UTF-8, not text
        } else if (plain.empty()) {
            out.text.append(utf8.substr(i, length));
        } else {
            out.text.append(plain);
            const std::string c(utf8.substr(i, length));
            // The linear search keeps one entry per distinct character, in first-met order: two
            // U+2019 give a single entry.
            if (std::find(out.replaced.begin(), out.replaced.end(), c) == out.replaced.end()) out.replaced.push_back(c);
        }
        i += length;
    }
    return out;
}

char32_t firstBeyondLatin1(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Sequence s = utf8SequenceAt(utf8, i);
        if (s.length > 0 && s.cp > 0xFF) return s.cp;
        i += s.length == 0 ? 1 : s.length;
    }
    return 0;
}

std::string quotedWithCode(char32_t c) {
    std::string character;
    appendUtf8(character, c);
    char code[16];
    // %04X pads to at least four hex digits; a code point above 0xFFFF takes five or six, which
    // still fits the buffer.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return "\"" + nameText(character) + "\" (" + code + ")";
}

std::string shownAsName(std::string_view text, std::string_view name) {
    // Trailing blanks are trimmed first, so padding alone does not stop the text from matching the
    // name's Latin-1 form.
    const std::string_view trimmed = trimRight(text);
    if (name.empty() || trimmed != nameInLatin1(name)) return plainText(trimmed);
    return nameText(name);
}

std::string firstCharacters(std::string_view text, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t count = 0; count < n && i < text.size(); ++count) {
        const Utf8Sequence s =
            text[i] == kOutsideLatin1 && i + 1 < text.size() ? utf8SequenceAt(text, i + 1) : Utf8Sequence{};
        // A marker followed by the three bytes of U+7C92 advances four bytes as one character; a
        // marker not followed by a code point above 0xFF counts as one byte.
        i += s.length > 0 && s.cp > 0xFF ? s.length + 1 : 1;
    }
    return std::string(text.substr(0, i));
}

}  // namespace textio
