#pragma once
// Text handling of the program: case conversion, trimming and justification
// of fixed-length blank-padded texts, short number texts for reports, data
// files and plot labels, and the small parsers of the foreign-table readers.
//
// A text argument that a routine changes is the whole blank-padded field,
// passed as std::span<char> (a textio::FixedString<N> or a std::string
// converts to it); its length is the field's length and positions are
// 1-based in the comments. Read-only texts are std::string_view.
//
//   textio::FixedString<16> t;
//   core::LOADCHR(12.3456f, t, 0, 15, 3);      // t.trimmed() == "12.346"
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace core {

// Letters A..Z to a..z in place.
void LOWCASE(std::span<char> text);
// Letters a..z to A..Z in place (the name is the program's: upper case).
void UPLOWCASE(std::span<char> text);

// Position of the last non-blank character; 1 for an all-blank text or a
// field of length 0 (callers take at least one character).
std::int32_t KZLEN(std::string_view text);

// Leading white space removed, the text moved to position 1 and blanks
// appended. White space here is blanks and TABs: a leading TAB would
// otherwise survive as an empty first value once the delimiters of a line
// are replaced.
void KZSPACE1(std::span<char> text);
// Every blank removed; the other characters close up from position 1.
void KZSPACE2(std::span<char> text);
// Shortens a number text in place: left-justified, trailing zeros of the
// mantissa and redundant exponent characters removed, a leading "0" before a
// bare point and a trailing "0" after a final point ("1.2300E-05" ->
// "1.23E-5", "12.00" -> "12.0", ".500" -> "0.5"). A text shorter than three
// characters stays as it is ("2."), as does one with a three-digit exponent
// written without "E" ("1.0000+100").
void KZZERO1(std::span<char> text);

// Cuts the text at its first "." or blank (that character and all after it
// become blanks); count = the number of characters kept. A text with
// neither keeps its length as count.
void PERIOD(std::span<char> text, std::int32_t& count);

// Looks for the characters of chars (up to its trimmed length) one after
// another in line (up to its trimmed length), each after the match of the
// one before; returns the position just after the last match, 0 when they
// are not all met in order or the line is blank.
std::int32_t MOVETOCHAR(std::string_view line, std::string_view chars);

// The 32-bit real as a short left-justified text. mode 0: Fw.d when
// 10^-d <= value <= 10^4, else 1PGw.d; mode 2: 1PEw.d; other modes: Fw.d.
// Then left-justified and, unless mode is 2, shortened by KZZERO1. Width
// 1..99, digits 0..9; the text should be at least width long (a shorter
// field keeps the first characters).
void LOADCHR(float value, std::span<char> text, std::int32_t mode, std::int32_t width, std::int32_t digits);
// The integer in Iw (asterisks when it does not fit), left-justified.
void LOADICHR(std::int32_t value, std::span<char> text, std::int32_t width);

// Left-adjusts the line, then turns every "," ":" ";" "<" ">" and TAB into
// the replacement character.
void REPLACEDELIMETERS(std::span<char> line, char replacement);
// The same with the replacement given as a text: its first character (a
// blank for an empty text).
void REPLACEDELIMETERS(std::span<char> line, std::string_view replacement);
// Removes the first blank-separated value and the blanks after it; a line
// without any blank in its field is unchanged.
void REMOVEONEVALUE(std::span<char> line);
// Number of blank-separated values in the first 255 characters.
std::int32_t COUNTDATAVALUES(std::string_view line);

// Copy for plain-text output: output blanked, then the input's characters up
// to KZLEN copied, dropping codes 16, 17, 30 and 31, writing code 229 as
// "SD" and code 230 as "u", until maxLength characters are written (a 229
// arriving at position maxLength is copied as it stands and ends the copy).
void CLEAN1(std::string_view input, std::span<char> output, std::int32_t maxLength);

// Returns after more than the given number of seconds (at most a day). It
// sleeps on a steady clock rather than polling the time of day.
void WAIT(float seconds);
// Local time of day in seconds since midnight, with milliseconds.
void CLOCK(float& seconds);

// ---------------------------------------------------------------- helpers
// The LOADCHR text as a string without trailing blanks.
std::string numberText(float value, std::int32_t mode, std::int32_t width, std::int32_t digits);
// The LOADICHR text as a string without trailing blanks.
std::string integerText(std::int32_t value, std::int32_t width);
// Text for an HTML element or a quoted attribute: & < > " ' escaped.
std::string htmlEscape(std::string_view text);
// The program's text (Latin-1: titles, labels) for a report page, which is
// UTF-8: each character as UTF-8, & < > " ' escaped, and the control
// characters shown, never written as they are: codes 0 to 31 and 127 as
// their pictures (U+2400 to U+241F, U+2421: ESC shows as U+241B), codes
// 128 to 159 as U+FFFD; the characters of file names beyond Latin-1
// (textio::nameText) as themselves.
std::string htmlText(std::string_view latin1);
// A file's name (the file system's bytes) for a report page: its UTF-8 as it
// stands, each byte that is not UTF-8 and each bidirectional control
// (textio::isBidiControl) shown as U+FFFD, control characters and & < > " '
// as htmlText shows them.
std::string htmlFileName(std::string_view name);
// The line that declares a report page's character set, UTF-8.
inline constexpr std::string_view kHtmlCharsetLine = "<meta charset=\"utf-8\">";
// The program's text (Latin-1) for the plain-text report, which is Latin-1:
// control characters (codes 0 to 31, 127 to 159) and the characters of file
// names beyond Latin-1 shown as "?".
std::string reportText(std::string_view latin1);
// A file's name for the plain-text report: its UTF-8 as Latin-1, characters
// beyond Latin-1, bytes that are not UTF-8 and control characters shown as
// "?".
std::string reportFileName(std::string_view name);
// The part of a path after its last folder separator, "/" or "\\" (the
// whole path when it has none): the file's name.
std::string_view fileNamePart(std::string_view path);
// "file://" followed by the absolute path, percent-encoded byte by byte
// (every byte but letters, digits, "-", ".", "_", "~" and "/"). Trailing
// blanks of a blank-padded path are dropped, nothing else is cut.
std::string fileUrl(std::string_view path);

}  // namespace core
