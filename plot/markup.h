#pragma once
// The label mark-up of the plot's texts, read into a sequence of items:
// text runs and tags (style, sub- and superscript, accents, named Symbol
// characters). The label writer (lowlevel.h, PRINTQUIBLENLABELS) draws or
// measures the items.
//
// A tag runs from a "<" to the first ">" after it; it is matched exactly,
// letter case and blanks included, but for a named character, whose name is
// compared blank-padded. Text outside tags is plain, blanks included; a ">"
// outside a tag is plain text. Closing script tags do not check what they
// close. "{\n}" is not mark-up: callers cut multi-line texts at it.
//
// Reading survives any input: only the first 1000 characters are read, a
// "<" with no ">" after it is plain text (with everything after it), and a
// tag starting "<font" takes no room and draws nothing.
#include <string>
#include <string_view>
#include <vector>

namespace plot {

inline constexpr std::size_t kLabelBufferLength = 1000;

enum class LabelItemKind {
    Text,  // a run of plain text (possibly empty or all blanks)
    ItalicOn,
    ItalicOff,
    BoldOn,
    BoldOff,
    UnderlineOn,
    UnderlineOff,
    Subscript,    // "<sub>": one level down
    Superscript,  // "<sup>": one level up
    CloseScript,  // "</sub>", "</sup>": leave the current level
    CloseAll,     // "<//sub>", "<//sup>": back to the base line
    Accent,       // "<overbar>" and the like: a glyph over the preceding letter
    Named,        // a named character of the Symbol font (blank: unknown name)
};

struct LabelItem {
    LabelItemKind kind = LabelItemKind::Text;
    std::string text;    // Text: the run
    char glyph = ' ';    // Accent: the accent glyph; Named: the Symbol character
    double raise = 0.0;  // Accent: raise as a fraction of the character height
};

// Reads one line of mark-up into items, in order.
std::vector<LabelItem> parseLabelMarkup(std::string_view text);

// The Symbol-font character of a named-character tag: the name is the tag
// from its second character to the one before its last non-blank character
// ("<" and ">" cut off), matched exactly; a blank when the name is unknown.
char CONVERTSTRING(std::string_view tag);

}  // namespace plot
