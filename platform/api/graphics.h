#pragma once
// Procedural graphics of the numbered window units.
//
// Every call acts on the active graphics unit (the unit that last got the
// focus, see windows.h; unit 40 when none did). Each unit owns a pixel
// canvas of its configured size (0xFFRRGGBB per pixel) and a graphics state:
//
//   physical coordinates  pixels of the canvas, (0, 0) top-left;
//   viewport coordinates  pixels relative to the viewport's top-left corner;
//   window coordinates    real-valued, mapped linearly onto the viewport.
//
// A window (x1, y1)-(x2, y2) spans the viewport's W x H pixels exactly:
// window units per pixel are (x2 - x1) / W horizontally and (y2 - y1) / H
// vertically, and a window point lies in the pixel that contains it
// (truncation toward minus infinity), so x2 itself lies one pixel beyond the
// right edge. Not inverted, y grows downward; inverted, y grows upward.
//
// Drawing is never anti-aliased: every pixel written is a palette colour
// (or the background colour). Colours are indices 0 to 15 of the fixed
// 16-colour palette. Line dash masks are 16 bits, most significant bit
// first, restarted at each segment's first pixel; fill masks are 8 x 8 bits
// (eight bytes, top row first, bit 7 the leftmost pixel), aligned to
// physical pixels, and 0-bits leave pixels untouched.
//
// Fonts are chosen by option strings: "t'face'" the face, "hN" the
// character height and "wN" the character width in pixels, "i" italic,
// "e" bold, "u" underline; blanks separate nothing and are ignored (see
// font_options.h). Texts are Latin-1 bytes. Text output starts at the
// current position, the top-left corner of the character cell.
//
// A backend (the Qt one, or the recording one for tests) supplies the font
// engine and is told of every call; tests read the recorded calls as text.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct PixelPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

struct WindowPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const WindowPoint&, const WindowPoint&) = default;
};

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
    std::uint32_t argb() const { return 0xFF000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b; }
};

using FillMask = std::array<std::uint8_t, 8>;
inline constexpr FillMask kSolidFill{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
inline constexpr std::uint16_t kSolidLine = 0xFFFF;

// Shape control of rectangles, ellipses and polygons.
enum class Shape : short { Border = 2, FillInterior = 3 };

// The 16-colour palette: 0 black, 1 navy, 2 green, 3 teal, 4 maroon,
// 5 purple, 6 olive, 7 silver, 8 grey, 9 blue, 10 lime, 11 aqua, 12 red,
// 13 fuchsia, 14 yellow, 15 white.
Rgb paletteColor(int index);
inline constexpr int kPaletteSize = 16;

// Font information of the selected font (pixels). type is 1 for an
// outline (scalable) font, 0 when no font is selected.
struct FontInfo {
    int type = 0;
    int ascent = 0;
    int pixwidth = 0;   // character cell width (the requested width, or the average)
    int pixheight = 0;  // character cell height
    int avgwidth = 0;
    std::string facename;
};

// ---------------------------------------------------------------- state
// Viewport in physical pixels, corners inclusive. Also resets the clipping
// rectangle to the viewport and the current position to its origin.
void setViewport(int x1, int y1, int x2, int y2);
// Window coordinate system over the viewport. Returns 1, or 0 (and keeps
// the previous system) when x1 == x2 or y1 == y2.
int setWindow(bool invert, double x1, double y1, double x2, double y2);
// Clipping rectangle in physical pixels, corners inclusive.
void setClipRect(int x1, int y1, int x2, int y2);

// Colour index; returns the previous one. Indices outside 0..15 are refused
// (the colour stays, graphics status -1).
int setColor(int index);
int getColor();
// Background colour as RGB (used by the clears); returns the previous one.
Rgb setBackgroundColor(Rgb rgb);
void setLineStyle(std::uint16_t mask);
std::uint16_t getLineStyle();
void setFillMask(const FillMask& mask);
FillMask getFillMask();

// ---------------------------------------------------------------- status
// Status of the last graphics call: 0 success, negative an error (invalid
// argument, nothing drawn), positive a warning (drawn, partly clipped or
// direction not available).
int graphicsStatus();

// ---------------------------------------------------------------- conversions
PixelPoint viewportFromWindow(WindowPoint w);
WindowPoint windowFromViewport(PixelPoint v);
PixelPoint physicalFromViewport(PixelPoint v);

// ---------------------------------------------------------------- drawing
// Clears the viewport to the background colour.
void clearViewport();

// Current position. The moves return the previous position.
WindowPoint moveTo(double x, double y);
PixelPoint moveToViewport(int x, int y);
PixelPoint currentPositionViewport();

// Line from the current position, which moves to the end point. Returns 1
// when anything was drawn, 0 otherwise.
int lineTo(double x, double y);
int rectangle(Shape shape, double x1, double y1, double x2, double y2);
int rectangleViewport(Shape shape, int x1, int y1, int x2, int y2);
// Ellipse inscribed in the bounding box.
int ellipse(Shape shape, double x1, double y1, double x2, double y2);
int polygon(Shape shape, std::span<const WindowPoint> points);

// ---------------------------------------------------------------- fonts and text
// Makes the installed faces known; returns their number (at least 1 when
// fonts can be used). Selecting a font first does this itself.
int initializeFonts();
// Selects a font by option string; returns 1 or more when accepted, a
// negative value when the string is malformed or names no usable face
// (the previous font stays).
int setFont(std::string_view options);
// Font information of the selected font; returns 0 on success, -1 when no
// font is selected (info then holds type 0 and zero sizes).
int getFontInfo(FontInfo& info);
// Length of the text in pixels along its line in the selected font.
int textExtent(std::string_view latin1);
// Draws the text at the current position in the current colour and moves
// the current position to the text's end along its direction.
void outText(std::string_view latin1);
// Text direction: (1, 0) left to right, (0, 1) a quarter turn so that text
// reads upward. Any other vector leaves the direction and sets the graphics
// status to a failure; so does a backend whose fonts cannot be turned.
void setTextDirection(int dx, int dy);

// ---------------------------------------------------------------- canvas access
// The canvas of a unit (0xFFRRGGBB, row-major, width * height pixels),
// created at the unit's configured size when first needed.
struct CanvasView {
    int width = 0;
    int height = 0;
    const std::uint32_t* pixels = nullptr;
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};
CanvasView canvasOf(int unit);
// The unit graphics calls currently act on.
int activeGraphicsUnit();

// ---------------------------------------------------------------- backend
// One recorded call: its name, numeric arguments (window units for the
// window-coordinate calls, pixels for the others), text argument, and the
// state it ran with.
struct GraphicsCall {
    int unit = 0;
    std::string op;  // "line", "rect", "ellipse", "polygon", "text", "move", ...
    std::vector<double> args;
    std::string text;  // Latin-1 text of "text" and option string of "font"
    int color = 0;
    std::uint16_t lineStyle = kSolidLine;
    FillMask fillMask = kSolidFill;
    std::string font;  // option string of the selected font
    int directionX = 1, directionY = 0;
    // One line, e.g. "line 0 0 100 30 c=0 ls=EEEE" (fill masks and fonts
    // are added only for the calls they affect).
    std::string toString() const;
};

// A selected font as the backend sees it (parsed from the option string).
struct FontRequest;

// A text rendered by the backend: a cell of width x height pixels with the
// text upright, its top-left corner at the current position; non-zero
// bytes are ink. advance is the text's extent (the cell may be wider where
// a slanted last glyph leans out).
struct TextBitmap {
    int width = 0;
    int height = 0;
    int advance = 0;
    std::vector<std::uint8_t> ink;
};

class GraphicsBackend {
public:
    virtual ~GraphicsBackend() = default;
    // Returns false when no face of the request can be used.
    virtual bool selectFont(const FontRequest& request, FontInfo& info) = 0;
    virtual int textWidth(std::string_view latin1) = 0;
    // The picture stays as it is until the backend is called again.
    virtual const TextBitmap& renderText(std::string_view latin1) = 0;
    virtual bool canTurnText() { return true; }
    virtual int fontCount() { return 1; }
    // Whether the backend wants to be told of every call: the call's record
    // is built only when it does.
    virtual bool wantsCalls() { return true; }
    // Every call, after it has been applied to the canvas.
    virtual void called(const GraphicsCall& call) = 0;
    // The canvas of a unit changed (repaint cue).
    virtual void canvasChanged(int unit) { (void)unit; }
};

// Installs the backend and returns the previous one (null = the built-in
// recording backend with its deterministic metrics).
std::shared_ptr<GraphicsBackend> setGraphicsBackend(std::shared_ptr<GraphicsBackend> backend);
GraphicsBackend& graphicsBackend();

// Drops every unit's canvas and graphics state (tests).
void resetGraphics();

}  // namespace platform
