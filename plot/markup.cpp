// Reading of the label mark-up and the named-character table.
#include "plot/markup.h"

#include <algorithm>
#include <array>
#include <utility>

#include "textio/text.h"

namespace plot {

namespace {

struct NamedSymbol {
    std::string_view name;
    unsigned char code;  // character code in the Symbol font's encoding
};

// Greek letters take the Latin letter the Symbol font puts in their place.
constexpr std::array<NamedSymbol, 63> kNamedSymbols{{
    {"alpha", 97},        {"beta", 98},          {"chi", 99},         {"delta", 100},       {"Delta", 68},
    {"epsilon", 101},     {"phi", 102},          {"Phi", 70},         {"gamma", 103},       {"Gamma", 71},
    {"eta", 104},         {"iota", 105},         {"varphi", 106},     {"kappa", 107},       {"lambda", 108},
    {"Lambda", 76},       {"mu", 109},           {"nu", 110},         {"omicron", 111},     {"pi", 112},
    {"Pi", 80},           {"theta", 113},        {"Theta", 81},       {"rho", 114},         {"sigma", 115},
    {"varsigma", 86},     {"Sigma", 83},         {"tau", 116},        {"upsilon", 117},     {"varpi", 118},
    {"omega", 119},       {"Omega", 87},         {"xi", 120},         {"Xi", 88},           {"psi", 121},
    {"Psi", 89},          {"zeta", 122},         {"integral", 242},   {"tm1", 228},         {"copyright1", 227},
    {"registered1", 226}, {"dotproduct", 215},   {"tm2", 212},        {"copyright2", 211},  {"registered2", 210},
    {"grad", 209},        {"approx", 187},       {"equivalent", 186}, {"notequal", 185},    {"bullet", 183},
    {"partial", 182},     {"proportional", 181}, {"times", 180},      {"doubleprime", 178}, {"plusMinus", 177},
    {"degree", 176},      {"downarrow", 175},    {"rightarrow", 174}, {"uparrow", 173},     {"leftarrow", 172},
    {"doublearrow", 171}, {"infinity", 165},     {"prime", 162},
}};

struct FixedTag {
    std::string_view tag;
    LabelItemKind kind;
    char glyph;
    double raise;
};

constexpr std::array<FixedTag, 18> kFixedTags{{
    {"</u>", LabelItemKind::UnderlineOff, ' ', 0.0},
    {"<u>", LabelItemKind::UnderlineOn, ' ', 0.0},
    {"</b>", LabelItemKind::BoldOff, ' ', 0.0},
    {"<b>", LabelItemKind::BoldOn, ' ', 0.0},
    {"<i>", LabelItemKind::ItalicOn, ' ', 0.0},
    {"</i>", LabelItemKind::ItalicOff, ' ', 0.0},
    {"<//sup>", LabelItemKind::CloseAll, ' ', 0.0},
    {"</sup>", LabelItemKind::CloseScript, ' ', 0.0},
    {"<sup>", LabelItemKind::Superscript, ' ', 0.0},
    {"<//sub>", LabelItemKind::CloseAll, ' ', 0.0},
    {"<sub>", LabelItemKind::Subscript, ' ', 0.0},
    {"</sub>", LabelItemKind::CloseScript, ' ', 0.0},
    {"<Overcaret>", LabelItemKind::Accent, '^', 0.28},
    {"<overcaret>", LabelItemKind::Accent, '^', 0.22},
    {"<Overdot>", LabelItemKind::Accent, '.', 0.6},
    {"<overdot>", LabelItemKind::Accent, '.', 0.5},
    {"<overbar>", LabelItemKind::Accent, '_', 0.85},
    {"<Overbar>", LabelItemKind::Accent, '_', 0.95},
}};

LabelItem tagItem(std::string_view tag) {
    for (const FixedTag& t : kFixedTags) {
        if (tag == t.tag) return LabelItem{t.kind, {}, t.glyph, t.raise};
    }
    LabelItem item{LabelItemKind::Named, {}, ' ', 0.0};
    // A "<font" tag has no meaning of its own: it draws nothing and takes no
    // room, like an unknown name.
    if (tag.substr(0, 5) != "<font") item.glyph = CONVERTSTRING(tag);
    return item;
}

}  // namespace

char CONVERTSTRING(std::string_view tag) {
    const std::string_view t = textio::trimRight(tag);
    if (t.size() < 2) return ' ';
    const std::string_view name = textio::trimRight(t.substr(1, t.size() - 2));
    for (const NamedSymbol& s : kNamedSymbols) {
        if (name == s.name) return static_cast<char>(s.code);
    }
    return ' ';
}

std::vector<LabelItem> parseLabelMarkup(std::string_view text) {
    // The work buffer: every handled part (a run, a tag) is blanked, so that
    // the next search for "<" finds the next unhandled tag.
    std::string buf(text.substr(0, std::min(text.size(), kLabelBufferLength)));
    std::vector<LabelItem> items;
    auto blank = [&buf](std::size_t from, std::size_t to) {  // [from, to)
        std::fill(buf.begin() + static_cast<std::ptrdiff_t>(from), buf.begin() + static_cast<std::ptrdiff_t>(to), ' ');
    };
    auto addText = [&items](std::string_view run) {
        items.push_back(LabelItem{LabelItemKind::Text, std::string(run)});
    };

    std::size_t pos = 0;
    std::size_t next = buf.find('<');
    for (;;) {
        const std::size_t last = buf.find_last_not_of(' ');  // npos: all blank
        if (last == std::string::npos) break;
        if (next == std::string::npos) {
            // No tag left: the rest of the line is one run.
            addText(std::string_view(buf).substr(pos, last + 1 - pos));
            break;
        }
        // The run before the tag (possibly empty).
        if (next > pos) addText(std::string_view(buf).substr(pos, next - pos));
        blank(pos, next);
        const std::size_t close = buf.find('>', next + 1);
        if (close == std::string::npos) {
            // A "<" with no ">" after it: the rest is plain text.
            addText(std::string_view(buf).substr(next, last + 1 - next));
            break;
        }
        items.push_back(tagItem(std::string_view(buf).substr(next, close + 1 - next)));
        blank(next, close + 1);
        pos = close + 1;
        next = buf.find('<', pos);
    }
    return items;
}

}  // namespace plot
