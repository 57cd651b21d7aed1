// Drawing primitives of the series routines: fills, bars, markers, error
// bars and the legend.
#include "plot/draw.h"

#include <algorithm>
#include <array>
#include <span>

#include "plot/lowlevel.h"
#include "textio/text.h"

namespace plot {

namespace {

using platform::Shape;
using platform::WindowPoint;

// Indexed directly by fill kind; both users check the 0 to 6 range before indexing.
constexpr platform::FillMask kFillMasks[7] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // 0 none
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // 1 none
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // 2 solid
    {0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x01},  // 3 diagonal one way
    {0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01, 0x80},  // 4 diagonal the other way
    {0x28, 0x50, 0xA0, 0x41, 0x82, 0x05, 0x0A, 0x14},  // 5 dense, one way
    {0x14, 0x0A, 0x05, 0x82, 0x41, 0xA0, 0x50, 0x28},  // 6 dense, the other way
};

// Half-sizes of the markers, window units.
constexpr double kSquare = 48.0;
constexpr double kPoint = 64.0;
constexpr double kCircle = 32.0;
// The x and y offset of the four slanted corners of the kind 10 octagon, whose other corners lie
// kCircle from the centre.
constexpr double kOctagonDiagonal = 22.624;
// Half-width of an error bar's caps.
constexpr double kCap = 80.0;

void drawPolygon(Shape shape, std::span<const WindowPoint> points) { platform::polygon(shape, points); }

// The marker geometry, in the colour, line style and mask in force.
void markerShape(double x, double y, std::int32_t kind) {
    // Kinds 7 and up fill the polygon. Kinds 1 to 3 outline it. Kind 10 fills regardless of this
    // value.
    const Shape shape = kind >= 7 ? Shape::FillInterior : Shape::Border;
    switch (kind) {
        case 1:
        case 7: {
            const std::array<WindowPoint, 4> p{{{x - kSquare, y - kSquare},
                                                {x + kSquare, y - kSquare},
                                                {x + kSquare, y + kSquare},
                                                {x - kSquare, y + kSquare}}};
            drawPolygon(shape, p);
            break;
        }
        case 2:
        case 8: {
            const std::array<WindowPoint, 3> p{{{x, y - kPoint}, {x + kPoint, y + kPoint}, {x - kPoint, y + kPoint}}};
            drawPolygon(shape, p);
            break;
        }
        case 3:
        case 9: {
            const std::array<WindowPoint, 4> p{{{x, y + kPoint}, {x + kPoint, y}, {x, y - kPoint}, {x - kPoint, y}}};
            drawPolygon(shape, p);
            break;
        }
        // Kind 4 is the only round marker; the circle is always a border of radius kCircle.
        case 4: SCICIRCLE_W(x, y, kCircle, 1, static_cast<std::int16_t>(Shape::Border)); break;
        case 5:
            platform::moveTo(x - kPoint, y);
            platform::lineTo(x + kPoint, y);
            platform::moveTo(x, y - kPoint);
            platform::lineTo(x, y + kPoint);
            break;
        case 6:
            platform::moveTo(x - kPoint, y + kPoint);
            platform::lineTo(x + kPoint, y - kPoint);
            platform::moveTo(x + kPoint, y + kPoint);
            platform::lineTo(x - kPoint, y - kPoint);
            break;
        case 10: {
            constexpr double d = kOctagonDiagonal;
            const std::array<WindowPoint, 8> p{{{x, y + kCircle},
                                                {x + d, y + d},
                                                {x + kCircle, y},
                                                {x + d, y - d},
                                                {x, y - kCircle},
                                                {x - d, y - d},
                                                {x - kCircle, y},
                                                {x - d, y + d}}};
            drawPolygon(Shape::FillInterior, p);
            break;
        }
        default: break;
    }
}

}  // namespace

// An out-of-range kind yields the solid mask here, whereas SCISETFILLTYPE leaves the current mask
// unchanged for such kinds.
platform::FillMask fillMaskOf(std::int32_t fillKind) {
    if (fillKind < 0 || fillKind > 6) return platform::kSolidFill;
    return kFillMasks[fillKind];
}

void SCISETFILLTYPE(std::int32_t fillKind) {
    if (fillKind < 0 || fillKind > 6) return;
    platform::setFillMask(kFillMasks[fillKind]);
}

// Corners are summed in double, so x + width is not rounded back to float. For example, x 100, y
// 200, width 50, height -30 gives the rectangle (100, 200)-(150, 170).
void SCIDRAWBAR(float x, float y, float width, float height, std::int32_t fillKind, std::int32_t color) {
    const double x1 = x;
    const double y1 = y;
    const double x2 = static_cast<double>(x) + width;
    const double y2 = static_cast<double>(y) + height;
    if (fillKind != 2) {
        platform::setColor(0);
        platform::setFillMask(platform::kSolidFill);
        platform::rectangle(Shape::FillInterior, x1, y1, x2, y2);
    }
    // The order matters: the erase comes first, then the fill in the bar's colour over it, then
    // the border, so the outline sits on top of the hatch.
    platform::setColor(color);
    // For a kind outside 0 to 6 this call does nothing, so the solid mask set for the erase stays
    // and the bar is filled solid in its colour.
    SCISETFILLTYPE(fillKind);
    platform::rectangle(Shape::FillInterior, x1, y1, x2, y2);
    platform::rectangle(Shape::Border, x1, y1, x2, y2);
}

void SCIDRAWMARKER(float x, float y, std::int32_t markerKind, std::int32_t color) {
    platform::setColor(color);
    // Open markers and the plus and cross strokes draw with line kind 1, whatever line kind the
    // series used before.
    SCISETLINETYPE(1);
    platform::setFillMask(platform::kSolidFill);
    markerShape(x, y, markerKind);
}

void SCIDRAWERRORBARS(float x, float y, float lowerY, float upperY, std::int32_t style, std::int32_t color) {
    // The colour is set before the style check, so even an ignored style changes the colour.
    platform::setColor(color);
    if (style != 1 && style != 2) return;
    // Style 1 draws with line kind 1 and style 2 with line kind 6. Each cap runs kCap to either
    // side of x.
    const std::int32_t kind = style == 1 ? 1 : 6;
    const double xc = x;
    SCILINE_W(kind, xc, y, xc, upperY);
    SCILINE_W(kind, xc - kCap, upperY, xc + kCap, upperY);
    SCILINE_W(kind, xc, y, xc, lowerY);
    SCILINE_W(kind, xc - kCap, lowerY, xc + kCap, lowerY);
}

void SCIDRAWLEGEND(float xscale, float yscale, std::int32_t entry, std::int32_t total, std::int32_t lineKind,
                   std::int32_t lineColor, std::int32_t markerKind, std::int32_t markerColor, std::int32_t fillKind,
                   std::int32_t fillColor, std::int32_t textColor, std::string_view title, std::int32_t frameColor) {
    (void)xscale;
    // 1. At most 8 entries.
    if (total > 8 || entry < 1 || entry > total) return;
    // 2. Up to 4 entries in one row, 5 to 8 in two; the box below the frame.
    const std::int32_t rows = (total - 1) / 4 + 1;
    // For example, a total of 6 gives rows = 5 / 4 + 1 = 2 and cols = 5 / 2 + 1 = 3. A total of 4
    // gives 1 row of 4.
    const std::int32_t cols = (total - 1) / rows + 1;
    // This centres the box. With 3 columns, (6040 - 6000) / 2 + 2100 = 2120.
    const double left = (6040.0 - 2000.0 * cols) / 2.0 + 2100.0;
    const double top = 6032.0 + 640.0 + 16.0 * static_cast<double>(yscale);
    // Entries fill each row left to right. With 3 columns, entry 5 lands in row 2, col 1, so ex =
    // 2120 + 160 + 2000 = 4280 and ey = top + 480.
    const std::int32_t row = (entry - 1) / cols + 1;
    const std::int32_t col = (entry - 1) % cols;
    const double ex = left + 160.0 + 2000.0 * col;
    const double ey = top + (row - 0.5) * 320.0;
    platform::setColor(frameColor);
    // Every call redraws the whole frame, so drawing any one entry also draws the box.
    platform::rectangle(Shape::Border, left, top, left + 2000.0 * cols, top + 320.0 * rows);
    if (fillKind != 0) {
        // 3. A square drawn like a bar of the series.
        SCIDRAWBAR(static_cast<float>(ex), static_cast<float>(ey - 80.0), 160.0f, 160.0f, fillKind, fillColor);
    } else {
        // 4. A line sample (none for line kind 0) with the marker on it.
        if (lineKind != 0) {
            platform::setColor(lineColor);
            SCILINE_W(lineKind, ex, ey, ex + 240.0, ey);
        }
        // The marker sits at the middle of the 240-unit line sample.
        SCIDRAWMARKER(static_cast<float>(ex + 120.0), static_cast<float>(ey), markerKind, markerColor);
    }
    // 5. The title as plain text, centred on the entry's line.
    platform::setColor(textColor);
    const double h = static_cast<double>(static_cast<float>(SCIGETTEXTHEIGHT()) * yscale);
    // The text starts 32 units past the end of the sample. It is raised by half its scaled height
    // so that it centres on ey.
    platform::moveTo(ex + 272.0, ey - h / 2.0);
    // Trailing blanks are trimmed after the cut to 20 characters, so a blank title draws no text.
    const std::string_view shown = textio::trimRight(title.substr(0, std::min<std::size_t>(title.size(), 20)));
    if (!shown.empty()) platform::outText(shown);
}

}  // namespace plot
