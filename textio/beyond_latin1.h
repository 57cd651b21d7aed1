#pragma once
// Text the user wrote in UTF-8 (in the text editor) that the program keeps
// in Latin-1: typographic quotes, dashes and the ellipsis, which editors
// put in by themselves, turned into their plain forms; the first character
// Latin-1 still lacks found and named, so that it can be refused aloud
// instead of becoming a "?" without a word.
//
//   const textio::PlainText plain = textio::plainTypography("d\xE2\x80\x99\xC3\xA9t\xC3\xA9");
//   // plain.text == "d'\xC3\xA9t\xC3\xA9", plain.replaced == {"\xE2\x80\x99"}
#include <string>
#include <string_view>
#include <vector>

namespace textio {

struct PlainText {
    std::string text;                   // UTF-8, the typographic characters in their plain forms
    std::vector<std::string> replaced;  // each character replaced (UTF-8), once, in the order met
};

// Quotes (U+2018 to U+201F, U+2032, U+2033) as ' and ", dashes (U+2010 to
// U+2015, U+2212) as -, the ellipsis (U+2026) as "..."; a byte-order mark
// at the start is dropped. Every other byte stands as it is.
PlainText plainTypography(std::string_view utf8);

// The first character beyond Latin-1 of UTF-8 text (0: none); bytes that
// are not UTF-8 count as the Latin-1 characters they are.
char32_t firstBeyondLatin1(std::string_view utf8);

// The character in quotes and its code, as messages name it, in the
// program's text: "\"<c>\" (U+7C92)".
std::string quotedWithCode(char32_t c);

// A title or label made from a file's name holds the name's Latin-1 form
// (nameInLatin1: "?" for each character Latin-1 lacks); shown, it is the
// name itself with every character (nameText). Any other text is Latin-1 as
// read or typed, shown through plainText.
std::string shownAsName(std::string_view text, std::string_view name);

// The first n characters of the program's text, a character beyond
// Latin-1 (nameText's) counting as one.
std::string firstCharacters(std::string_view text, std::size_t n);

}  // namespace textio
