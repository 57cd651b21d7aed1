#pragma once
// Small drawing primitives of the series routines: fill patterns, bars,
// point markers, error bars and the legend of labelled series. Coordinates
// are window units (32-bit reals); y grows downward. The primitives leave
// the colour, fill mask and (markers) line style as they set them.
#include <cstdint>
#include <string_view>

#include "platform/api/graphics.h"

namespace plot {

// The 8 x 8 mask of a fill kind: 0 and 1 none, 2 solid, 3 to 6 diagonal
// hatches (one byte per row, top row first).
platform::FillMask fillMaskOf(std::int32_t fillKind);

// Selects the fill mask of kinds 0 to 6; other values leave the mask.
void SCISETFILLTYPE(std::int32_t fillKind);
// A filled and outlined rectangle (x, y)-(x + width, y + height). Unless the
// fill is solid (2) the rectangle is first erased in colour 0, so that a
// hatched or empty bar shows colour 0 between its lines.
void SCIDRAWBAR(float x, float y, float width, float height, std::int32_t fillKind, std::int32_t color);
// One marker around (x, y): 1 open square, 2 open triangle, 3 open diamond,
// 4 open circle, 5 plus, 6 cross, 7 to 9 filled 1 to 3, 10 filled octagon;
// other kinds draw nothing (colour, line kind 1 and solid mask are still set).
void SCIDRAWMARKER(float x, float y, std::int32_t markerKind, std::int32_t color);
// A vertical error bar from (x, y) to both ends, with caps 160 units wide:
// style 1 thin, 2 thick; other styles draw nothing.
void SCIDRAWERRORBARS(float x, float y, float lowerY, float upperY, std::int32_t style, std::int32_t color);

// The legend box below the graph and one entry of it (at most 8 entries, in
// up to 2 rows of up to 4 columns): a line sample with its marker, or a fill
// sample, and the first 20 characters of the title as plain text. Entries
// outside 1..total, or a total above 8, draw nothing.
void SCIDRAWLEGEND(float xscale, float yscale, std::int32_t entry, std::int32_t total, std::int32_t lineKind,
                   std::int32_t lineColor, std::int32_t markerKind, std::int32_t markerColor, std::int32_t fillKind,
                   std::int32_t fillColor, std::int32_t textColor, std::string_view title, std::int32_t frameColor);

}  // namespace plot
