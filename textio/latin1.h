#pragma once
// Texts are single-byte Latin-1 inside the program (unit names use the micro
// sign 181 and the superscripts 178 and 179). Conversion to and from UTF-8
// happens only where text meets Qt or a text editor.
#include <string>
#include <string_view>

namespace textio {

std::string latin1ToUtf8(std::string_view latin1);
// Characters outside Latin-1 become '?'; invalid UTF-8 bytes are taken as
// Latin-1 as they stand.
std::string utf8ToLatin1(std::string_view utf8);
// Whether the text is well-formed UTF-8 throughout (plain ASCII is).
bool isUtf8(std::string_view text);

// The code point of the well-formed UTF-8 sequence at text[i] (i within
// the text) and its length; length 0 when the bytes there are not one
// (overlong forms, surrogates and code points beyond U+10FFFF are not).
struct Utf8Sequence {
    char32_t cp = 0;
    std::size_t length = 0;
};
Utf8Sequence utf8SequenceAt(std::string_view text, std::size_t i);

// A code point as UTF-8.
void appendUtf8(std::string& out, char32_t cp);

}  // namespace textio
