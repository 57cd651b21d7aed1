#pragma once
// Font option strings of the graphics layer, and the Symbol face's
// character codes.
//
// An option string is a run of option letters; blanks are ignored:
//   t'face'  the face name between apostrophes
//   hN       character height in pixels
//   wN       character width in pixels (0 or absent: the face's own)
//   i e u    italic, bold ("emphasised"), underline
//   b f p r v  best fit, fixed pitch, proportional, raster, vector: accepted
//           and not used (faces are outline fonts)
//   nN       font number: accepted and not used
// Letters are case-insensitive.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct FontRequest {
    std::string face;  // as written, without the apostrophes; empty = default face
    int height = 0;    // pixels, 0 = default
    int width = 0;     // pixels, 0 = the face's own proportions
    bool italic = false;
    bool bold = false;
    bool underline = false;
    std::string options;  // the option string as given, for the record
};

// Returns nothing for a malformed string (an unknown letter, a face without
// its closing apostrophe, a number letter without digits or out of range).
std::optional<FontRequest> parseFontOptions(std::string_view options);

// True for the faces whose character codes stand for symbols ("Symbol").
bool isSymbolFace(std::string_view face);

// The Unicode character that a code of the Symbol face stands for (Greek
// letters at the Latin letters' places, the mathematical signs in the
// upper half); codes without a symbol of their own map to themselves.
char32_t symbolToUnicode(unsigned char code);

}  // namespace platform
