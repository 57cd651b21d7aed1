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

}  // namespace textio
