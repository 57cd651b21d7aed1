// Reading the label mark-up into runs and tags, including hostile input.
#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "plot/markup.h"

namespace plot {
namespace {

// The items as a compact text: runs in quotes, tags by name, named
// characters by their code.
// An accent's raise in two decimals, with a point in any locale.
std::string raiseText(double raise) {
    // to_chars writes no terminator; the returned ptr marks the end of the digits, so the string
    // is built from that range.
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, raise, std::chars_format::fixed, 2).ptr);
}

// Concatenates one token per item, separated by single blanks, and gives an empty string for no
// items.
std::string describe(const std::vector<LabelItem>& items) {
    std::string out;
    for (const LabelItem& it : items) {
        if (!out.empty()) out += ' ';
        switch (it.kind) {
            case LabelItemKind::Text: out += '"' + it.text + '"'; break;
            case LabelItemKind::ItalicOn: out += "i+"; break;
            case LabelItemKind::ItalicOff: out += "i-"; break;
            case LabelItemKind::BoldOn: out += "b+"; break;
            case LabelItemKind::BoldOff: out += "b-"; break;
            case LabelItemKind::UnderlineOn: out += "u+"; break;
            case LabelItemKind::UnderlineOff: out += "u-"; break;
            case LabelItemKind::Subscript: out += "sub"; break;
            case LabelItemKind::Superscript: out += "sup"; break;
            case LabelItemKind::CloseScript: out += "close"; break;
            case LabelItemKind::CloseAll: out += "closeall"; break;
            // The accent's glyph and its raise to two decimals, e.g. "accent_0.85".
            case LabelItemKind::Accent: out += std::string("accent") + it.glyph + raiseText(it.raise); break;
            // The cast makes codes above 127 print as 162 or 242 rather than as negative numbers.
            case LabelItemKind::Named: out += "#" + std::to_string(static_cast<unsigned char>(it.glyph)); break;
        }
    }
    return out;
}

// Trailing blanks are dropped from runs and leading ones kept. Any name the table lacks, or a tag
// with a blank inside, becomes the blank character #32. "<//sub>" closes all levels at once.
TEST(LabelMarkup, RunsAndTags) {
    struct Case {
        const char* text;
        const char* items;
    } cases[] = {
        {"plain text", "\"plain text\""},
        {"  lead and trail  ", "\"  lead and trail\""},
        {"<sigma><sub>g</sub>", "#115 sub \"g\" close"},
        {"<i>d</i><overbar><sub>p</sub><sup>2</sup>", "i+ \"d\" i- accent_0.85 sub \"p\" close sup \"2\" close"},
        {"<integral><sub><sub>0<//sub>", "#242 sub sub \"0\" closeall"},
        {"<b>bold</b>", "b+ \"bold\" b-"},
        {"<u>u</u><Overbar><overdot><Overdot><overcaret><Overcaret>",
         "u+ \"u\" u- accent_0.95 accent.0.50 accent.0.60 accent^0.22 accent^0.28"},
        {"a > b", "\"a > b\""},
        {"x<sup>2</sup> + y", "\"x\" sup \"2\" close \" + y\""},
        {"<chi><sup>2</sup> Parameters", "#99 sup \"2\" close \" Parameters\""},
        {"<//sup>", "closeall"},
        // Unknown or mis-cased names, "<>" and blanks inside tags: no character.
        {"<Sigmaa><SIGMA><>< sigma><b >", "#32 #32 #32 #32 #32"},
        // Blanks between a name and its ">" are ignored.
        {"<sigma  >", "#115"},
        {"<font face=x>y", "#32 \"y\""},
        {"m<sup>3</sup>{\\n}next", "\"m\" sup \"3\" close \"{\\n}next\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(describe(parseLabelMarkup(c.text)), c.items);
    }
}

// An unterminated "<" turns the rest of the text into one run beginning at it. In "<a<b>c",
// "<a<b>" is read as one unknown tag. Empty or all-blank input gives no items.
TEST(LabelMarkup, HostileInputTerminatesAndKeepsItsText) {
    struct Case {
        std::string text;
        std::string items;
    } cases[] = {
        {"a<b", "\"a\" \"<b\""}, {"abc<", "\"abc\" \"<\""}, {"<", "\"<\""}, {"x<sub>2<sub", "\"x\" sub \"2\" \"<sub\""},
        {"<<<<", "\"<<<<\""},    {"<a<b>c", "#32 \"c\""},   {"", ""},       {"     ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(describe(parseLabelMarkup(c.text)), c.items);
    }
}

// 996 letters plus "<sub" fill exactly 1000 characters, so the ">" is never read.
TEST(LabelMarkup, OnlyTheFirstThousandCharactersAreRead) {
    // A tag straddling the cut becomes an unterminated "<".
    std::string text(996, 'a');
    text += "<sub>tail";
    const auto items = parseLabelMarkup(text);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].text, "<sub");
    // "<font" read near the end of the buffer stays inside it.
    std::string t2(997, ' ');
    t2 += "<fo";
    EXPECT_EQ(describe(parseLabelMarkup(t2)), "\"" + std::string(997, ' ') + "\" \"<fo\"");
}

// Maps a name in angle brackets to one character. Any name the table lacks, a mis-cased one, an
// empty name or a missing "<" gives a blank.
TEST(LabelMarkup, NamedCharacterTable) {
    EXPECT_EQ(CONVERTSTRING("<alpha>"), 'a');
    EXPECT_EQ(CONVERTSTRING("<Omega>"), 'W');
    EXPECT_EQ(CONVERTSTRING("<varsigma>"), 'V');
    EXPECT_EQ(static_cast<unsigned char>(CONVERTSTRING("<integral>")), 242);
    EXPECT_EQ(static_cast<unsigned char>(CONVERTSTRING("<plusMinus>")), 177);
    EXPECT_EQ(static_cast<unsigned char>(CONVERTSTRING("<prime>")), 162);
    EXPECT_EQ(CONVERTSTRING("<plusminus>"), ' ');
    EXPECT_EQ(CONVERTSTRING("<>"), ' ');
    EXPECT_EQ(CONVERTSTRING(">"), ' ');
    EXPECT_EQ(CONVERTSTRING(""), ' ');
}

}  // namespace
}  // namespace plot
