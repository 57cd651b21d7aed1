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

// ---------------------------------------------------------------- file names in the program's text
// A file's name is the file system's bytes (UTF-8), kept whole for every
// file operation. Put into the program's text (a message, the status line, a
// window title, the multi-fit list) it goes in as nameText(name), which
// keeps each of its characters: one that Latin-1 holds as its byte, any
// other as kOutsideLatin1 followed by the character's UTF-8. Where the text
// leaves the program, textToUtf8 shows those characters as they are (the
// screen, report pages) and textToLatin1 as "?" (a set's title or label,
// the plain-text report, the program's files, all Latin-1).
//
// Text read from a file or typed (a title, a label, a value quoted in a
// message) is Latin-1 as it stands: any byte may come in it, kOutsideLatin1
// too, followed by whatever bytes. Shown, it goes through plainText, which
// makes each C1 control byte a visible U+FFFD, so that no byte of it is
// ever taken to introduce a character; the text itself keeps its bytes.

// The byte that introduces a character beyond Latin-1 in the program's
// text: a control character that no text of the program holds otherwise.
inline constexpr char kOutsideLatin1 = '\x9A';

// Whether the character is one of the bidirectional controls (U+061C,
// U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069), which would make the
// text around them read in another order.
bool isBidiControl(char32_t cp);

// The name as the program's text. Bytes that are not UTF-8, control
// characters (U+0000 to U+001F, U+007F to U+009F) and bidirectional
// controls become U+FFFD, visible where the name is shown.
std::string nameText(std::string_view name);
// Latin-1 text read from a file or typed (a set's title, label or caption, a
// value found in a file) as the program's text for showing it: each C1
// control byte (0x80 to 0x9F, kOutsideLatin1 among them) becomes U+FFFD;
// the other bytes stand as they are.
std::string plainText(std::string_view latin1);
// Text typed by the user (UTF-8) as the program's text: each character
// that Latin-1 holds as its byte, every other one, and each C1 control,
// marked as nameText marks a character beyond Latin-1, for the dialogs to
// refuse (firstOutsideLatin1). Bytes that are not UTF-8 become U+FFFD.
std::string utf8ToText(std::string_view utf8);
// The first character of the text beyond Latin-1 (0: none).
char32_t firstOutsideLatin1(std::string_view text);
// The program's text as UTF-8: each Latin-1 byte as its character, each
// character of a name beyond Latin-1 as itself. What no name shows comes
// out as U+FFFD: a C1 control byte that introduces no character, and one
// that introduces a control or a bidirectional control.
std::string textToUtf8(std::string_view text);
// The program's text as plain Latin-1: each character of a name beyond
// Latin-1 as "?".
std::string textToLatin1(std::string_view text);
// The name as a set's title or label, which is Latin-1: nameText's
// characters, those beyond Latin-1 as "?".
inline std::string nameInLatin1(std::string_view name) { return textToLatin1(nameText(name)); }

}  // namespace textio
