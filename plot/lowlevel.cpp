// The low-level module: drawing set-up, lines and circles of the ten line
// kinds, font selection by font kind and text measures.
#include "plot/lowlevel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/api/graphics.h"
#include "platform/api/windows.h"
#include "plot/defaults.h"
#include "plot/module_state.h"
#include "textio/format.h"
#include "textio/text.h"

namespace plot {

namespace {

// Dash masks of line kinds 1 to 5 (6 to 10 repeat them, drawn thick).
constexpr std::uint16_t kDashMasks[5] = {0xFFFF, 0xEEEE, 0xECEC, 0xECCC, 0xAAAA};
// Distance of the extra strokes of thick lines, window units.
constexpr double kThickOffset = 6.0;

bool isThick(std::int32_t kind) { return kind >= 6 && kind <= 10; }

// Face-and-size texts of font kinds 2 to 10 at script levels 0, 1 and 2.
constexpr const char* kFontTexts[9][3] = {
    {"t'Courier New'h20", "t'Courier New'h16w9", "t'Courier New'h14w8"},                   // 2
    {"t'Courier New'h16w9", "t'Courier New'h14w8", "t'Courier New'h12w7"},                 // 3
    {"t'Times New Roman'h26w13", "t'Times New Roman'h22w11", "t'Times New Roman'h20w10"},  // 4
    {"t'Times New Roman'h16w9", "t'Times New Roman'h14w8", "t'Times New Roman'h12w7"},     // 5
    {"t'MS Sans Serif'h24w12", "t'MS Sans Serif'h20w10", "t'MS Sans Serif'h18w9"},         // 6
    {"t'Small Fonts'h11w5", "t'Small Fonts'h9w4", "t'Small Fonts'h8w4"},                   // 7
    {"t'Symbol'h20w10", "t'Symbol'h16w9", "t'Symbol'h14w8"},                               // 8
    {"t'Symbol'h16w9", "t'Symbol'h14w8", "t'Symbol'h12w7"},                                // 9
    {"t'Courier New'h14w8", "t'Courier New'h12w7", "t'Courier New'h12w7"},                 // 10
};
constexpr const char* kOtherFontText = "t'Courier New'h20";
// Kind 11: faces 1 to 4, the height follows.
constexpr const char* kCustomFaces[4] = {"t'Arial'h", "t'Courier New'h", "t'Palatino Linotype'h", "t'Roman'h"};

// The 53-character option text: style letters, then the face text padded
// to 50 characters. (Fonts are selected several times in every drawing:
// the text is built without taking memory.)
using OptionText = textio::FixedString<53>;
OptionText optionText(std::string_view faceText) {
    const FontState& f = fontState();
    OptionText s(faceText.substr(0, 50));
    std::copy_backward(s.begin(), s.end() - 3, s.end());
    s[0] = f.ITALIC_ON == 1 ? 'i' : ' ';
    s[1] = f.BOLD_ON == 1 ? 'e' : ' ';
    s[2] = f.UNDERLINE_ON == 1 ? 'u' : ' ';
    return s;
}

// The face text of kind 11: the face, then the height as I3 moved to the
// left of its three characters (blank-padded to the 50 characters of the
// option text's face).
using FaceText = textio::FixedString<50>;
FaceText customFaceText(std::int32_t face, std::int32_t height) {
    const std::string_view prefix = kCustomFaces[face - 1];
    const std::string h = textio::formatI(height, 3);
    const auto first = h.find_first_not_of(' ');
    FaceText s(prefix);
    if (first != std::string::npos)
        std::copy_n(h.begin() + std::ptrdiff_t(first), std::min<std::size_t>(h.size() - first, 3),
                    s.begin() + prefix.size());
    return s;
}

// Height of kind 11 at a script level: the 32-bit factors 0.9 and 0.8, the
// product (taken exactly) truncated toward zero, so 10 gives 8 at level 1.
std::int32_t customHeight(std::int32_t size, std::int32_t level) {
    if (level == 1) return static_cast<std::int32_t>(static_cast<double>(size) * static_cast<double>(0.9f));
    if (level == 2) return static_cast<std::int32_t>(static_cast<double>(size) * static_cast<double>(0.8f));
    return size;
}

std::int32_t selectOption(std::string_view faceText) {
    FontState& f = fontState();
    f.FONT_STATUS = platform::setFont(optionText(faceText).view());
    return f.FONT_STATUS;
}

}  // namespace

FontState& fontState() { return moduleState().font; }

LabelState& labelState() { return moduleState().label; }

bool SCIGRAPHICSMODE(const GRAPH_SETTINGS& graph) {
    const int unit = platform::activeGraphicsUnit();
    // 2. The first drawing of a graph that asks for it takes the largest
    // window the run time offers.
    if (textio::isTrue(graph.setWindowSize) && graph.graphDrawnCount == 0) {
        if (!platform::setWindowConfig(unit, platform::WindowConfig{})) return false;
    }
    // 3. The graph's rectangle must lie within the window (and hold at
    // least one pixel, so that the window units per pixel are finite).
    const platform::WindowConfig c = platform::getWindowConfig(unit);
    if (graph.screenRight > c.numxpixels || graph.screenBottom > c.numypixels || graph.screenLeft < 0 ||
        graph.screenTop < 0 || graph.screenRight < graph.screenLeft || graph.screenBottom < graph.screenTop) {
        return false;
    }
    // 4. Viewport, cleared, solid line and fill.
    platform::setViewport(graph.screenLeft, graph.screenTop, graph.screenRight, graph.screenBottom);
    platform::clearViewport();
    platform::setLineStyle(platform::kSolidLine);
    platform::setFillMask(platform::kSolidFill);
    // 5. Background of the graph's rectangle, then the axis colour.
    platform::setColor(graph.backgroundColor);
    platform::rectangleViewport(platform::Shape::FillInterior, 0, 0, graph.screenRight - graph.screenLeft,
                                graph.screenBottom - graph.screenTop);
    platform::setColor(graph.axisColor);
    // 6. The fixed window, y downward.
    platform::setWindow(false, 0.0, 0.0, kWindowWidth, kWindowHeight);
    return true;
}

void SCIMOVETO_W(double x, double y) { platform::moveTo(x, y); }

bool SCISETLINETYPE(std::int32_t kind) {
    if (kind < 1 || kind > 10) return false;
    platform::setLineStyle(kDashMasks[(kind - 1) % 5]);
    return isThick(kind);
}

void SCILINE_W(std::int32_t kind, double x1, double y1, double x2, double y2) {
    const bool thick = SCISETLINETYPE(kind);
    platform::moveTo(x1, y1);
    platform::lineTo(x2, y2);
    if (!thick) return;
    // Two more strokes on either side, across the segment's main direction.
    double ox = 0.0;
    double oy = 0.0;
    if (y1 == y2) {
        oy = kThickOffset;
    } else if (x1 == x2) {
        ox = kThickOffset;
    } else {
        const double dx = x2 - x1;
        const double dy = y2 - y1;
        if (std::abs(dy) <= std::abs(dx)) {
            oy = dx >= 0.0 ? -kThickOffset : kThickOffset;
        } else {
            ox = dy >= 0.0 ? kThickOffset : -kThickOffset;
        }
    }
    platform::moveTo(x1 + ox, y1 + oy);
    platform::lineTo(x2 + ox, y2 + oy);
    platform::moveTo(x1 - ox, y1 - oy);
    platform::lineTo(x2 - ox, y2 - oy);
}

void SCICIRCLE_W(double x, double y, double r, std::int32_t kind, std::int16_t control) {
    const bool thick = SCISETLINETYPE(kind);
    const auto shape = static_cast<platform::Shape>(control);
    platform::ellipse(shape, x - r, y - r, x + r, y + r);
    if (thick) {
        const double r2 = r + kThickOffset;
        platform::ellipse(shape, x - r2, y - r2, x + r2, y + r2);
    }
}

void SGSETMAXRES() { platform::setWindowConfig(platform::activeGraphicsUnit(), platform::WindowConfig{}); }

std::string fontOptionText(std::int32_t kind, std::int32_t face, std::int32_t size, std::int32_t level) {
    const std::int32_t lv = (level == 1 || level == 2) ? level : 0;
    if (kind >= 2 && kind <= 10) return std::string(optionText(kFontTexts[kind - 2][lv]).view());
    if (kind == 11) {
        if (face < 1 || face > 4) return {};
        return std::string(optionText(customFaceText(face, customHeight(size, lv)).view()).view());
    }
    return std::string(optionText(kOtherFontText).view());
}

std::string symbolOptionText(std::int32_t height) {
    height = std::clamp(height, 1, 999);
    const std::string face = "t'Symbol'h" + std::to_string(height) + "w" + std::to_string(std::max(1, height / 2));
    return std::string(optionText(face).view());
}

std::int32_t SCISETFONT(std::int32_t kind, std::int32_t face, std::int32_t size) {
    FontState& f = fontState();
    f.FONT_KIND = kind;
    const std::int32_t level = f.SCRIPT_LEVEL;
    if (kind >= 2 && kind <= 10) {
        // The base font first, then the reduced one of the script level.
        selectOption(kFontTexts[kind - 2][0]);
        if (level == 1 || level == 2) selectOption(kFontTexts[kind - 2][level]);
    } else if (kind == 11) {
        f.CUSTOM_FACE = face;
        f.CUSTOM_SIZE = size;
        if (face < 1 || face > 4) return f.FONT_STATUS;
        selectOption(customFaceText(face, size).view());
        if (level == 1 || level == 2) selectOption(customFaceText(face, customHeight(size, level)).view());
    } else {
        selectOption(kOtherFontText);
    }
    return f.FONT_STATUS;
}

std::int32_t SCIGETTEXTHEIGHT() {
    platform::FontInfo info;
    platform::getFontInfo(info);
    if (info.type != 0 && info.pixheight <= 0) return 16;
    return info.pixheight;
}

std::int32_t SCIGETTEXTLENGTH(std::string_view text, bool rotated, bool stacked) {
    if (rotated && stacked) {
        // The text written as a column of characters.
        const auto n = static_cast<std::int32_t>(textio::lenTrim(text));
        platform::FontInfo info;
        platform::getFontInfo(info);
        return n * info.pixheight;
    }
    return platform::textExtent(text);
}

}  // namespace plot
