// Text placement and the label writer of the low-level module.
//
// The label writer draws one line of mark-up (markup.h) from a pen in window
// units: runs in the font in force, style tags and script levels by
// reselecting the font of the text's own kind, accents over the preceding
// letter, named characters from the Symbol font. Widths reported in pixels
// become window units through xscale and heights through yscale, upright
// and rotated alike: rotated text advances along y by its width times
// xscale, and its script shifts move it along x by heights times yscale.
#include <algorithm>
#include <string>

#include "platform/api/graphics.h"
#include "plot/lowlevel.h"
#include "plot/markup.h"

namespace plot {

namespace {

std::string_view trimmedText(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(' ');
    return s.substr(first, last + 1 - first);
}

// Pixels times a 32-bit scale, in 32-bit arithmetic as the measures are kept.
double scaled(std::int32_t pixels, float scale) { return static_cast<double>(static_cast<float>(pixels) * scale); }

// Reselects the text's own font kind at the current level and style (for
// kind 11 with the stored face and size).
void reselectLabelFont() {
    const FontState& f = fontState();
    SCISETFONT(labelState().LABEL_FONT_KIND, f.CUSTOM_FACE, f.CUSTOM_SIZE);
}

// Base-line shifts are recorded for levels 1 and 2 only; deeper levels
// write at base size on the current base line.
double levelShift(std::int32_t level) { return level == 1 || level == 2 ? labelState().SCRIPT_SHIFT[level] : 0.0; }

// Start of the turned placements: the text direction turned upward and
// the trimmed text's length along y in window units (32-bit). A run time
// that cannot turn the text (failed) gets a column of upright characters,
// whose length is the characters times the character height.
struct TurnedLine {
    bool failed;
    float wy;
};

TurnedLine turnUpward(std::string_view trimmed, float yscale) {
    platform::setTextDirection(0, 1);
    const bool failed = platform::graphicsStatus() != 0;
    return {failed, static_cast<float>(SCIGETTEXTLENGTH(trimmed, true, failed)) * yscale};
}

// The column fallback: the characters stacked down from the upper end of
// the line whose lower end is y0.
void writeColumn(double x0, double y0, float wy, std::string_view trimmed) {
    platform::moveTo(x0, y0 - static_cast<double>(wy));
    SCIVERTTEXT(trimmed);
}

}  // namespace

void PRINTQUIBLENLABELS(float xscale, float yscale, double& x, double& y, bool draw, std::string_view text,
                        std::string_view mode) {
    const bool rotated = mode.size() >= 2 && mode[1] == 'R';
    FontState& f = fontState();
    LabelState& L = labelState();

    // 1. A text starts on the base line, plain, in the font in force.
    f.SCRIPT_LEVEL = 0;
    f.ITALIC_ON = 0;
    f.BOLD_ON = 0;
    f.UNDERLINE_ON = 0;
    L.LABEL_FONT_KIND = f.FONT_KIND;
    L.LAST_ITEM = LabelLastItem::Nothing;

    double& along = rotated ? y : x;
    double& across = rotated ? x : y;
    // Upright text runs toward larger x, rotated text toward smaller y.
    auto advance = [&](std::int32_t pixels) {
        const double d = scaled(pixels, xscale);
        along += rotated ? -d : d;
    };

    for (const LabelItem& item : parseLabelMarkup(text)) {
        switch (item.kind) {
            case LabelItemKind::Text: {
                platform::moveTo(x, y);
                if (draw) platform::outText(item.text);
                advance(platform::textExtent(item.text));
                if (item.text.find_first_not_of(' ') != std::string::npos) L.LAST_ITEM = LabelLastItem::TextRun;
                break;
            }
            case LabelItemKind::ItalicOn:
            case LabelItemKind::ItalicOff:
                f.ITALIC_ON = item.kind == LabelItemKind::ItalicOn ? 1 : 0;
                reselectLabelFont();
                break;
            case LabelItemKind::BoldOn:
            case LabelItemKind::BoldOff:
                f.BOLD_ON = item.kind == LabelItemKind::BoldOn ? 1 : 0;
                reselectLabelFont();
                break;
            case LabelItemKind::UnderlineOn:
            case LabelItemKind::UnderlineOff:
                f.UNDERLINE_ON = item.kind == LabelItemKind::UnderlineOn ? 1 : 0;
                reselectLabelFont();
                break;
            case LabelItemKind::Subscript:
            case LabelItemKind::Superscript: {
                // The shift is a share of the height of the font in force
                // before the tag: 0.3 down for a subscript, 0.2 up for a
                // superscript. The level stays within the ten levels.
                const std::int32_t h = SCIGETTEXTHEIGHT();
                if (f.SCRIPT_LEVEL < 10) ++f.SCRIPT_LEVEL;
                const std::int32_t level = f.SCRIPT_LEVEL;
                if (level == 1 || level == 2) {
                    const float hs = static_cast<float>(h) * yscale;
                    L.SCRIPT_SHIFT[level] = item.kind == LabelItemKind::Subscript ? static_cast<double>(hs * 0.3f)
                                                                                  : -static_cast<double>(hs * 0.2f);
                }
                across += levelShift(level);
                // A script right after a closed one stands over or under it.
                if (L.LAST_ITEM == LabelLastItem::CloseScript) along = L.SCRIPT_START;
                L.SCRIPT_START = along;
                reselectLabelFont();
                break;
            }
            case LabelItemKind::CloseScript:
                // A closing tag on the base line has nothing to close.
                if (f.SCRIPT_LEVEL >= 1) {
                    across -= levelShift(f.SCRIPT_LEVEL);
                    --f.SCRIPT_LEVEL;
                }
                L.LAST_ITEM = LabelLastItem::CloseScript;
                reselectLabelFont();
                break;
            case LabelItemKind::CloseAll:
                // Back to the base line: take back the shifts of the levels
                // actually entered.
                for (std::int32_t level = std::min(f.SCRIPT_LEVEL, 2); level >= 1; --level) across -= levelShift(level);
                f.SCRIPT_LEVEL = 0;
                L.LAST_ITEM = LabelLastItem::CloseScript;
                reselectLabelFont();
                break;
            case LabelItemKind::Accent: {
                // Drawn back over the end of what came before and raised by
                // a share of the character height; takes no room.
                L.ACCENT_CHAR = item.glyph;
                L.ACCENT_FRACTION = item.raise;
                const std::string glyph(1, item.glyph);
                const double dx = scaled(platform::textExtent(glyph), xscale);
                const double dy = scaled(SCIGETTEXTHEIGHT(), yscale) * L.ACCENT_FRACTION;
                const double x0 = x;
                const double y0 = y;
                along += rotated ? dx : -dx;
                across -= dy;
                platform::moveTo(x, y);
                if (draw) platform::outText(glyph);
                x = x0;
                y = y0;
                L.LAST_ITEM = LabelLastItem::Accent;
                break;
            }
            case LabelItemKind::Named: {
                // The Symbol face in the cell of the text around it, in the
                // current style, on the same base line: its top lowered by
                // the difference of the two ascents.
                platform::FontInfo text;
                platform::getFontInfo(text);
                f.FONT_STATUS = platform::setFont(symbolOptionText(SCIGETTEXTHEIGHT()));
                f.FONT_KIND = 8;
                platform::FontInfo symbol;
                platform::getFontInfo(symbol);
                const double drop = scaled(text.ascent - symbol.ascent, yscale);
                across += drop;
                platform::moveTo(x, y);
                if (item.glyph != ' ') {
                    const std::string glyph(1, item.glyph);
                    if (draw) platform::outText(glyph);
                    advance(platform::textExtent(glyph));
                }
                across -= drop;
                reselectLabelFont();
                L.LAST_ITEM = LabelLastItem::Named;
                break;
            }
        }
    }
}

void SCICENTER(float xscale, float yscale, double x1, double x2, double y1, double y2, std::string_view text) {
    const std::string_view t = trimmedText(text);
    if (t.empty()) return;
    // 1. A first placement by the raw extent; y0 is the top of the line.
    const std::int32_t w = platform::textExtent(t);
    const std::int32_t h = SCIGETTEXTHEIGHT();
    double x0 = x1 + ((x2 - x1) - scaled(w, xscale)) / 2.0;
    const double y0 = y1 + ((y2 - y1) - scaled(h, yscale)) / 2.0;
    platform::moveTo(x0, y0);
    // 2.-3. Centred by the length with its mark-up applied.
    double width = 0.0;
    double ym = y0;
    PRINTQUIBLENLABELS(xscale, yscale, width, ym, false, t, "CU");
    x0 = x1 + ((x2 - x1) - width) / 2.0;
    // 4. Drawn.
    double yd = y0;
    PRINTQUIBLENLABELS(xscale, yscale, x0, yd, true, t, "CU");
}

void SCIENDCENTER(float xscale, float yscale, double x, bool atEnd, double y1, double y2, double& xAfter,
                  double& yAfter, bool draw, std::string_view text, double& width) {
    const std::string_view t = trimmedText(text);
    if (t.empty()) return;
    const std::int32_t w = platform::textExtent(t);
    const std::int32_t h = SCIGETTEXTHEIGHT();
    double x0 = atEnd ? x - scaled(w, xscale) : x;
    double y0 = y1 + ((y2 - y1) - scaled(h, yscale)) / 2.0;
    if (atEnd) {
        // Measured, then drawn so that it ends at x.
        platform::moveTo(x0, y0);
        double len = 0.0;
        double ym = y0;
        PRINTQUIBLENLABELS(xscale, yscale, len, ym, false, t, "CU");
        width = len;
        x0 = x - len;
        PRINTQUIBLENLABELS(xscale, yscale, x0, y0, true, t, "CU");
    } else {
        PRINTQUIBLENLABELS(xscale, yscale, x0, y0, draw, t, "CU");
    }
    xAfter = x0;
    yAfter = y0;
}

void SCIROTCENTER(float xscale, float yscale, double x1, double x2, double y1, double y2, std::string_view text) {
    const std::string_view t = trimmedText(text);
    if (t.empty()) return;
    const TurnedLine line = turnUpward(t, yscale);
    // 3. The lower end of the upward-reading line, its height centred in x.
    double y0 = y1 + ((y2 - y1) + static_cast<double>(line.wy)) / 2.0;
    double x0 = x1 + ((x2 - x1) - scaled(SCIGETTEXTHEIGHT(), xscale)) / 2.0;
    platform::moveTo(x0, y0);
    if (line.failed) {
        writeColumn(x0, y0, line.wy, t);
    } else {
        // 5. Centred by the marked-up length of the whole text, so that
        // leading blanks take their room at the lower end.
        double xm = x0;
        double yl = 0.0;
        PRINTQUIBLENLABELS(xscale, yscale, xm, yl, false, text, "CR");
        y0 = y1 + ((y2 - y1) - yl) / 2.0;
        PRINTQUIBLENLABELS(xscale, yscale, x0, y0, true, text, "CR");
    }
    // 6.
    platform::setTextDirection(1, 0);
}

void SCIROTENDCENTER(float xscale, float yscale, double x, bool atEnd, double y1, double y2, std::string_view text) {
    const std::string_view t = trimmedText(text);
    if (t.empty()) return;
    const TurnedLine line = turnUpward(t, yscale);
    const double y0 = y1 + ((y2 - y1) + static_cast<double>(line.wy)) / 2.0;
    // The turned line is a band one character height wide from its pen x
    // toward larger x.
    const double x0 = atEnd ? x - scaled(SCIGETTEXTHEIGHT(), xscale) : x;
    platform::moveTo(x0, y0);
    if (line.failed) {
        writeColumn(x0, y0, line.wy, t);
    } else {
        platform::outText(t);  // plain text: tags appear as written
    }
    platform::setTextDirection(1, 0);
}

void SCIVERTTEXT(std::string_view text) {
    // Pixels: each character centred on the font's character width, one
    // character height below the previous one.
    const platform::PixelPoint p = platform::currentPositionViewport();
    platform::FontInfo info;
    platform::getFontInfo(info);
    int py = p.y;
    for (char c : text) {
        const std::string one(1, c);
        const int wc = platform::textExtent(one);
        platform::moveToViewport(p.x + (info.pixwidth - wc) / 2, py);
        platform::outText(one);
        py += info.pixheight;
    }
    platform::moveToViewport(p.x, py);
}

}  // namespace plot
