/*
 * Keeps per-unit raster graphics state, draws into each unit's pixel canvas, and reports the calls
 * to a pluggable backend. A unit's UnitGraphics is created on first use at its window size and
 * reached through cur() for the active unit. Setters change its viewport, window, clip, colour,
 * styles and font. Drawing calls map window coordinates to viewport pixels and then to canvas
 * pixels, following emit, begin, the raster work, then finish, which sets the status and tells the
 * backend the canvas changed. Fonts and text bitmaps come from the backend, which defaults to
 * RecordingGraphics.
 */
#include "platform/api/graphics.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <utility>

#include "platform/api/detail/module_state.h"
#include "platform/api/detail/units.h"
#include "platform/api/font_options.h"
#include "platform/api/recording_graphics.h"
#include "platform/api/windows.h"

namespace platform {
namespace {

using detail::kErrorInvalid;
using detail::kErrorNoFont;
using detail::kFarPixels;
using detail::kOk;
using detail::kPalette;
using detail::kWarnClipped;
using detail::kWarnDirection;
using detail::UnitGraphics;

// The module state is assigned anew in place when it is reset: its
// graphics stay where they are.
detail::GraphicsState& state() {
    // Bound once on the first call; later calls skip the module-state lookup.
    static detail::GraphicsState& graphics = detail::moduleState().graphics;
    return graphics;
}

UnitGraphics& unitGraphics(int unit) {
    // try_emplace creates an entry only for an unknown unit, and only then is the canvas sized
    // from the window configuration. An existing canvas changes size only through
    // resizeUnitCanvas.
    auto [it, inserted] = state().units.try_emplace(unit);
    if (inserted) {
        WindowConfig c = getWindowConfig(unit);
        it->second.resize(c.numxpixels, c.numypixels);
    }
    return it->second;
}

// The active unit's graphics: every call asks for them, so the last ones
// found are kept.
UnitGraphics& cur() {
    detail::GraphicsState& s = state();
    // The cached pointer is refreshed when the active unit changes, or after resetGraphics or
    // dropUnitGraphics set it to null.
    if (!s.activeGraphics || s.activeUnit != s.active) {
        s.activeGraphics = &unitGraphics(s.active);
        s.activeUnit = s.active;
    }
    return *s.activeGraphics;
}

// Window -> viewport pixel: the pixel that contains the point. A tiny
// allowance keeps exact pixel edges from falling one pixel short through
// rounding in the division.
int toPixel(double w, double origin, double span, int pixels) {
    // For a window from 0 to 10 over 100 pixels, w = 2.5 gives v = 25.
    double v = (w - origin) * pixels / span;
    // Points far off the window (or not numbers at all) stay far off, in
    // the range of int.
    if (std::isnan(v)) v = -kFarPixels;
    v = std::clamp(v, -kFarPixels, kFarPixels);
    // The floor, within the range of int: truncated, then one less for a
    // negative value with a fraction.
    const double t = v + 1e-7;
    const int i = int(t);
    return double(i) > t ? i - 1 : i;
}

PixelPoint toViewport(const UnitGraphics& g, double x, double y) {
    PixelPoint p;
    p.x = toPixel(x, g.originX(), g.spanX(), g.vw());
    // With invert, rows count from the bottom: in a 100-row viewport, row 0 from the origin
    // becomes row 99.
    if (g.invert)
        p.y = g.vh() - 1 - toPixel(y, g.originY(), g.spanY(), g.vh());
    else
        p.y = toPixel(y, g.originY(), g.spanY(), g.vh());
    return p;
}

WindowPoint toWindow(const UnitGraphics& g, PixelPoint v) {
    WindowPoint w;
    // The inverse of toViewport. It gives the pixel's edge nearest the origin, so pixel 25 in the
    // example above maps back to 2.5.
    w.x = g.originX() + double(v.x) * g.spanX() / g.vw();
    int row = g.invert ? g.vh() - 1 - v.y : v.y;
    w.y = g.originY() + double(row) * g.spanY() / g.vh();
    return w;
}

// Viewport pixels are offset by the viewport's top-left corner to give canvas pixels.
PixelPoint toPhysical(const UnitGraphics& g, PixelPoint v) { return {v.x + g.vx1, v.y + g.vy1}; }
PixelPoint physicalOfWindow(const UnitGraphics& g, double x, double y) { return toPhysical(g, toViewport(g, x, y)); }

// Tells the backend of a call, when it wants to know.
void emit(UnitGraphics& g, std::string_view op, std::span<const double> args, std::string_view text = {}) {
    GraphicsBackend& backend = graphicsBackend();
    // Nothing is built for a backend that does not want calls.
    if (!backend.wantsCalls()) return;
    GraphicsCall c;
    c.unit = state().active;
    c.op = op;
    c.args.assign(args.begin(), args.end());
    c.text = text;
    c.color = g.color;
    c.lineStyle = g.lineStyle;
    c.fillMask = g.fill;
    // Before any font is set, the font field is empty.
    c.font = g.hasFont ? g.font.options : std::string();
    c.directionX = g.dirX;
    c.directionY = g.dirY;
    backend.called(c);
}

void emit(UnitGraphics& g, std::string_view op, std::initializer_list<double> args, std::string_view text = {}) {
    emit(g, op, std::span<const double>(args.begin(), args.size()), text);
}

// Starts a drawing call: writes a pending clear, clears the raster flags.
void begin(UnitGraphics& g) {
    g.settle();
    // Reset here so that finish reports only what this call drew.
    g.drewAny = false;
    g.drewClipped = false;
}

int finish(UnitGraphics& g) {
    // The clip warning is set if any pixel fell outside the clip. The backend is notified, and 1
    // is returned, only when something was drawn.
    g.status = g.drewClipped ? kWarnClipped : kOk;
    if (g.drewAny) graphicsBackend().canvasChanged(state().active);
    return g.drewAny ? 1 : 0;
}

std::string hex4(unsigned v) {
    char b[8];
    // Masked to 16 bits, so the output is always four hex digits; 0xF0F0 gives F0F0.
    std::snprintf(b, sizeof b, "%04X", v & 0xFFFF);
    return b;
}

}  // namespace

// An out-of-range index clamps to the nearest entry, so -3 gives entry 0.
Rgb paletteColor(int index) { return kPalette[std::size_t(std::clamp(index, 0, kPaletteSize - 1))]; }

// ---------------------------------------------------------------- state
void setViewport(int x1, int y1, int x2, int y2) {
    UnitGraphics& g = cur();
    // Corners are ordered so that x1 <= x2 and y1 <= y2. The clip then resets to the whole
    // viewport, and the position to the viewport origin, whose window coordinates are recomputed.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    g.vx1 = x1;
    g.vy1 = y1;
    g.vx2 = x2;
    g.vy2 = y2;
    g.cx1 = x1;
    g.cy1 = y1;
    g.cx2 = x2;
    g.cy2 = y2;
    g.pos = {0, 0};
    g.wpos = toWindow(g, g.pos);
    g.status = kOk;
    emit(g, "viewport", {double(x1), double(y1), double(x2), double(y2)});
}

int setWindow(bool invert, double x1, double y1, double x2, double y2) {
    UnitGraphics& g = cur();
    // A zero span or a non-finite corner would make the pixel mapping divide by zero or yield NaN.
    // Such a window is refused and the previous one is kept.
    if (x1 == x2 || y1 == y2 || !std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y1) || !std::isfinite(y2)) {
        g.status = kErrorInvalid;
        return 0;
    }
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    g.hasWindow = true;
    // The window maps onto the viewport with y growing downward unless invert is set.
    g.invert = invert;
    g.wx1 = x1;
    g.wy1 = y1;
    g.wx2 = x2;
    g.wy2 = y2;
    g.status = kOk;
    emit(g, "window", {invert ? 1.0 : 0.0, x1, y1, x2, y2});
    return 1;
}

// The clip rectangle is in canvas pixels, as drawing compares it with physical points, and is not
// intersected with the viewport here.
void setClipRect(int x1, int y1, int x2, int y2) {
    UnitGraphics& g = cur();
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    g.cx1 = x1;
    g.cy1 = y1;
    g.cx2 = x2;
    g.cy2 = y2;
    g.status = kOk;
    emit(g, "clip", {double(x1), double(y1), double(x2), double(y2)});
}

int setColor(int index) {
    UnitGraphics& g = cur();
    int previous = g.color;
    // An invalid index leaves the colour unchanged. The previous colour is returned either way, so
    // a caller can restore it.
    if (index < 0 || index >= kPaletteSize) {
        g.status = kErrorInvalid;
        return previous;
    }
    g.color = index;
    g.status = kOk;
    emit(g, "color", {double(index)});
    return previous;
}

int getColor() { return cur().color; }

Rgb setBackgroundColor(Rgb rgb) {
    UnitGraphics& g = cur();
    Rgb previous = g.background;
    g.background = rgb;
    g.status = kOk;
    emit(g, "bkcolor", {double(rgb.r), double(rgb.g), double(rgb.b)});
    return previous;
}

// Line style and fill mask emit no call of their own; each drawing call carries them.
void setLineStyle(std::uint16_t mask) {
    UnitGraphics& g = cur();
    g.lineStyle = mask;
    g.status = kOk;
}

std::uint16_t getLineStyle() { return cur().lineStyle; }

void setFillMask(const FillMask& mask) {
    UnitGraphics& g = cur();
    g.fill = mask;
    g.status = kOk;
}

FillMask getFillMask() { return cur().fill; }

int graphicsStatus() { return cur().status; }

// ---------------------------------------------------------------- conversions
PixelPoint viewportFromWindow(WindowPoint w) { return toViewport(cur(), w.x, w.y); }
WindowPoint windowFromViewport(PixelPoint v) { return toWindow(cur(), v); }
PixelPoint physicalFromViewport(PixelPoint v) { return toPhysical(cur(), v); }

// ---------------------------------------------------------------- drawing
void clearViewport() {
    UnitGraphics& g = cur();
    // Any clear already pending is written first. The new area is the viewport intersected with
    // the canvas, and nothing is recorded when they do not overlap.
    g.settle();
    // Written when the canvas is next drawn on or read (see UnitGraphics).
    const int x1 = std::max(0, g.vx1), x2 = std::min(g.width - 1, g.vx2);
    const int y1 = std::max(0, g.vy1), y2 = std::min(g.height - 1, g.vy2);
    if (x1 <= x2 && y1 <= y2) g.pendingClear = UnitGraphics::Clear{x1, y1, x2, y2, g.background.argb()};
    g.pos = {0, 0};
    g.wpos = toWindow(g, g.pos);
    g.status = kOk;
    emit(g, "clear", {});
    // The backend is told now, although the pixels change only when the clear is written.
    graphicsBackend().canvasChanged(state().active);
}

WindowPoint moveTo(double x, double y) {
    UnitGraphics& g = cur();
    WindowPoint previous = g.wpos;
    g.wpos = {x, y};
    // Nothing is drawn. The viewport pixel is derived from the window point, so the two positions
    // stay in step.
    g.pos = toViewport(g, x, y);
    g.status = kOk;
    emit(g, "move", {x, y});
    return previous;
}

PixelPoint moveToViewport(int x, int y) {
    UnitGraphics& g = cur();
    PixelPoint previous = g.pos;
    g.pos = {x, y};
    g.wpos = toWindow(g, g.pos);
    g.status = kOk;
    emit(g, "move_v", {double(x), double(y)});
    return previous;
}

PixelPoint currentPositionViewport() { return cur().pos; }

int lineTo(double x, double y) {
    UnitGraphics& g = cur();
    // Emitted before begin, so the recording holds the segment even when no pixel lands on the
    // canvas.
    emit(g, "line", {g.wpos.x, g.wpos.y, x, y});
    begin(g);
    const PixelPoint end = toViewport(g, x, y);
    const PixelPoint a = toPhysical(g, g.pos), b = toPhysical(g, end);
    // The path of one segment, its dash pattern from the start.
    int phase = 0;
    g.stroke(a.x, a.y, b.x, b.y, phase, false, false);
    // The end point becomes the current position in both coordinate systems, so consecutive lineTo
    // calls chain.
    g.wpos = {x, y};
    g.pos = end;
    return finish(g);
}

namespace {
int drawRect(UnitGraphics& g, Shape shape, PixelPoint a, PixelPoint b) {
    // Called before begin, while any pending clear is still unwritten.
    if (shape == Shape::FillInterior) g.fillWillCover(a.x, a.y, b.x, b.y);
    begin(g);
    if (shape == Shape::FillInterior) {
        g.fillRect(a.x, a.y, b.x, b.y);
    } else {
        // The border is stroked as a closed path through four corners in canvas pixels, whatever
        // order the two corners came in.
        int x1 = std::min(a.x, b.x), x2 = std::max(a.x, b.x), y1 = std::min(a.y, b.y), y2 = std::max(a.y, b.y);
        const std::array<PixelPoint, 4> corners{{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}};
        g.strokePath(corners, true, false);
    }
    return finish(g);
}

// The call's name for a shape drawn filled or as its border.
const char* shapeOp(Shape s, const char* filled, const char* border) {
    return s == Shape::FillInterior ? filled : border;
}
}  // namespace

int rectangle(Shape shape, double x1, double y1, double x2, double y2) {
    UnitGraphics& g = cur();
    emit(g, shapeOp(shape, "rect_fill", "rect_border"), {x1, y1, x2, y2});
    return drawRect(g, shape, physicalOfWindow(g, x1, y1), physicalOfWindow(g, x2, y2));
}

int rectangleViewport(Shape shape, int x1, int y1, int x2, int y2) {
    UnitGraphics& g = cur();
    emit(g, shapeOp(shape, "rect_v_fill", "rect_v_border"), {double(x1), double(y1), double(x2), double(y2)});
    return drawRect(g, shape, toPhysical(g, {x1, y1}), toPhysical(g, {x2, y2}));
}

int ellipse(Shape shape, double x1, double y1, double x2, double y2) {
    UnitGraphics& g = cur();
    emit(g, shapeOp(shape, "ellipse_fill", "ellipse_border"), {x1, y1, x2, y2});
    begin(g);
    PixelPoint a = physicalOfWindow(g, x1, y1), b = physicalOfWindow(g, x2, y2);
    g.drawEllipse(shape == Shape::FillInterior, a.x, a.y, b.x, b.y);
    return finish(g);
}

int polygon(Shape shape, std::span<const WindowPoint> points) {
    UnitGraphics& g = cur();
    // The argument list, as x, y pairs, is built only for a backend that wants calls.
    if (graphicsBackend().wantsCalls()) {
        std::vector<double> args;
        args.reserve(2 * points.size());
        for (const auto& p : points) {
            args.push_back(p.x);
            args.push_back(p.y);
        }
        emit(g, shapeOp(shape, "polygon_fill", "polygon_border"), args);
    }
    // An empty list is still reported to the backend before it is refused.
    if (points.empty()) {
        g.status = kErrorInvalid;
        return 0;
    }
    begin(g);
    // Markers have a few corners: those need no allocation.
    std::array<PixelPoint, 16> few;
    std::vector<PixelPoint> many;
    if (points.size() > few.size()) many.resize(points.size());
    // Up to 16 points use the stack array. More, for example a 20-point polygon, use the heap
    // vector.
    const std::span<PixelPoint> pts = many.empty() ? std::span(few).first(points.size()) : std::span(many);
    for (std::size_t i = 0; i < points.size(); ++i) pts[i] = physicalOfWindow(g, points[i].x, points[i].y);
    if (shape == Shape::FillInterior)
        g.fillPolygon(pts);
    else
        g.strokePath(pts, true, false);
    return finish(g);
}

// ---------------------------------------------------------------- fonts and text
int initializeFonts() { return graphicsBackend().fontCount(); }

int setFont(std::string_view options) {
    UnitGraphics& g = cur();
    // The plot turns between a few fonts over and over: the option strings
    // read last are not read again.
    struct Read {
        std::string options;
        std::optional<FontRequest> request;
    };
    static std::array<std::optional<Read>, 8> read;
    static std::size_t next = 0;
    // A cache of the last eight distinct option strings, refilled round-robin, so the ninth new
    // string overwrites the oldest slot. Failed parses are cached too, so a malformed string is
    // refused again without being parsed.
    auto known = std::find_if(read.begin(), read.end(), [&](const auto& r) { return r && r->options == options; });
    if (known == read.end()) {
        known = read.begin() + std::ptrdiff_t(next);
        next = (next + 1) % read.size();
        *known = Read{std::string(options), parseFontOptions(options)};
    }
    const std::optional<FontRequest>& request = (*known)->request;
    // Filled by the backend from nothing; kept, so that its face name keeps
    // its room.
    static FontInfo info;
    info.type = info.ascent = info.pixwidth = info.pixheight = info.avgwidth = 0;
    info.facename.clear();
    // A malformed string, or one the backend cannot select, leaves the unit's previous font in
    // place and returns -1.
    if (!request || !graphicsBackend().selectFont(*request, info)) {
        g.status = kErrorNoFont;
        emit(g, "font_refused", {}, options);
        return -1;
    }
    // The unit's font, unless it has this one already.
    if (!g.hasFont || g.font.options != request->options) g.font = *request;
    g.hasFont = true;
    g.fontInfo = info;
    g.status = kOk;
    emit(g, "font", {}, options);
    return 1;
}

int getFontInfo(FontInfo& info) {
    UnitGraphics& g = cur();
    if (!g.hasFont) {
        // Without a font, info is reset and -1 is returned. There is no fallback to the default
        // font that text drawing uses.
        info = FontInfo{};
        return -1;
    }
    info = g.fontInfo;
    return 0;
}

namespace {
// The backend's font engine serves one font at a time: make sure it has
// this unit's.
bool ensureFont(UnitGraphics& g) {
    if (!g.hasFont) {
        // The default font of a window: the fixed-pitch face at the
        // configured cell size.
        FontRequest r;
        r.face = "Courier New";
        r.height = 16;
        r.width = 8;
        r.options = "t'Courier New'h16w8";
        FontInfo info;
        // If the backend refuses the default font, the unit stays without one. textExtent then
        // returns 0 and outText reports no font.
        if (!graphicsBackend().selectFont(r, info)) return false;
        g.hasFont = true;
        g.font = r;
        g.fontInfo = info;
        return true;
    }
    // The details are not used: kept room for them.
    static FontInfo unused;
    return graphicsBackend().selectFont(g.font, unused);
}
}  // namespace

int textExtent(std::string_view latin1) {
    UnitGraphics& g = cur();
    if (!ensureFont(g)) return 0;
    return graphicsBackend().textWidth(latin1);
}

void outText(std::string_view latin1) {
    UnitGraphics& g = cur();
    emit(g, "text", {g.wpos.x, g.wpos.y}, latin1);
    if (!ensureFont(g)) {
        g.status = kErrorNoFont;
        return;
    }
    begin(g);
    const TextBitmap& bm = graphicsBackend().renderText(latin1);
    PixelPoint o = toPhysical(g, g.pos);
    std::uint32_t inkColor = g.ink();
    // setTextDirection accepts only (1,0) and (0,1), so a nonzero dirY means the text runs upward.
    bool upward = g.dirY != 0;
    // The text's cell on the canvas inside the clipping rectangle (as most
    // are): its pixels need no tests.
    const int xEnd = o.x + (upward ? bm.height : bm.width) - 1;
    const int yTop = upward ? o.y - bm.width + 1 : o.y;
    const int yEnd = upward ? o.y : o.y + bm.height - 1;
    const bool inside = o.x >= std::max(g.cx1, 0) && xEnd <= std::min(g.cx2, g.width - 1) &&
                        yTop >= std::max(g.cy1, 0) && yEnd <= std::min(g.cy2, g.height - 1);
    if (inside && !upward) {
        // A row at a time, every pixel of the cell written (its own colour
        // where the text has no ink), without a branch per pixel.
        const std::size_t w = std::size_t(bm.width), stride = std::size_t(g.width);
        bool any = false;
        for (int v = 0; v < bm.height; ++v) {
            const std::uint8_t* ink = bm.ink.data() + std::size_t(v) * w;
            std::uint32_t* line = g.px.data() + std::size_t(o.y + v) * stride + std::size_t(o.x);
            for (std::size_t u = 0; u < w; ++u) {
                line[u] = ink[u] ? inkColor : line[u];
                any |= ink[u] != 0;
            }
        }
        // drewAny is set only if the text had ink, so blank text counts as nothing drawn.
        if (any) g.drewAny = true;
    } else {
        // Otherwise each inked pixel goes through plot. For upward text, bitmap column u goes to
        // canvas row o.y - u and bitmap row v to column o.x + v.
        for (int v = 0; v < bm.height; ++v)
            for (int u = 0; u < bm.width; ++u)
                if (bm.ink[std::size_t(v) * bm.width + u]) {
                    if (upward)
                        g.plot(o.x + v, o.y - u, inkColor);
                    else
                        g.plot(o.x + u, o.y + v, inkColor);
                }
    }
    // The position advances along the text direction, where upward means decreasing canvas y, and
    // the window position follows.
    if (upward)
        g.pos.y -= bm.advance;
    else
        g.pos.x += bm.advance;
    g.wpos = toWindow(g, g.pos);
    // The count is dropped; outText reports only through the status.
    finish(g);
}

void setTextDirection(int dx, int dy) {
    UnitGraphics& g = cur();
    // Only (1,0) and (0,1) are accepted. Upward text on a backend that cannot turn text gives a
    // warning and keeps the old direction.
    bool normal = dx == 1 && dy == 0;
    bool upward = dx == 0 && dy == 1;
    if (!normal && !upward) {
        g.status = kErrorInvalid;
        return;
    }
    if (upward && !graphicsBackend().canTurnText()) {
        g.status = kWarnDirection;
        return;
    }
    g.dirX = dx;
    g.dirY = dy;
    g.status = kOk;
    emit(g, "direction", {double(dx), double(dy)});
}

// ---------------------------------------------------------------- canvas access
CanvasView canvasOf(int unit) {
    UnitGraphics& g = unitGraphics(unit);
    // Any pending clear is written before the caller sees the pixels. The pointer refers to the
    // unit's own pixel storage.
    g.settle();
    return {g.width, g.height, g.px.data()};
}

int activeGraphicsUnit() { return state().active; }

// ---------------------------------------------------------------- record text
std::string GraphicsCall::toString() const {
    std::string s = op;
    char b[40];
    for (double a : args) {
        // A point whatever the C library's locale: recordings compare alike everywhere.
        b[0] = ' ';
        // Ten significant digits in general form: 0.5 gives " 0.5" and 1e20 gives " 1e+20".
        s.append(b, std::to_chars(b + 1, b + sizeof b, a, std::chars_format::general, 10).ptr);
    }
    // Text and font calls show their quoted text even when it is empty, so an empty string stays
    // visible in a recording.
    if (!text.empty() || op == "text" || op == "font" || op == "font_refused") s += " \"" + text + "\"";
    bool draws = op.starts_with("line") || op.starts_with("rect") || op.starts_with("ellipse") ||
                 op.starts_with("polygon") || op == "text";
    // Drawing calls carry the state that affects them. Colour always appears. Line style appears
    // for lines and borders. The fill mask appears for fills, and only when it is not solid. Font
    // and direction appear for text.
    if (draws) {
        s += " c=" + std::to_string(color);
        bool filled = op.ends_with("_fill");
        if (!filled && op != "text") s += " ls=" + hex4(lineStyle);
        if (filled && fillMask != kSolidFill) {
            s += " fm=";
            for (auto v : fillMask) {
                std::snprintf(b, sizeof b, "%02X", v);
                s += b;
            }
        }
        if (op == "text") {
            s += " font=" + font;
            if (directionY != 0) s += " up";
        }
    }
    return s;
}

// ---------------------------------------------------------------- backend
std::shared_ptr<GraphicsBackend> setGraphicsBackend(std::shared_ptr<GraphicsBackend> backend) {
    // Returns the previous backend, so it can be restored.
    return std::exchange(state().backend, std::move(backend));
}

GraphicsBackend& graphicsBackend() {
    auto& b = state().backend;
    // A recording backend is created the first time one is needed and none is installed.
    if (!b) b = std::make_shared<RecordingGraphics>();
    return *b;
}

void resetGraphics() {
    state().units.clear();
    state().activeGraphics = nullptr;
    // All canvases are dropped and recreated on demand at their window sizes. The focused window
    // becomes the active unit.
    state().active = focusedWindowUnit();
}

namespace detail {
// Only the unit number changes; cur() picks up that unit's graphics on its next call.
void setActiveGraphicsUnit(int unit) { state().active = unit; }
void resizeUnitCanvas(int unit, int width, int height) {
    auto it = state().units.find(unit);
    // Only a unit that already has graphics is resized. Any other unit gets its size when first
    // used.
    if (it != state().units.end()) it->second.resize(width, height);
}
// Draws a row of text in the fixed-pitch face at the cell size, in palette colour 15, from the
// canvas's left edge at y = row * cellHeight. Row 2 with 16-pixel cells starts at y 32. Viewport,
// clip and the unit's own font are ignored.
void writeTextRow(int unit, int row, const std::string& latin1, int cellWidth, int cellHeight) {
    UnitGraphics& g = unitGraphics(unit);
    g.settle();
    FontRequest r;
    r.face = "Courier New";
    r.height = cellHeight;
    r.width = cellWidth;
    r.options = "t'Courier New'h" + std::to_string(cellHeight) + "w" + std::to_string(cellWidth);
    FontInfo info;
    // This leaves the cell font selected in the backend. The next text call of a unit that has a
    // font reselects its own font through ensureFont.
    if (!graphicsBackend().selectFont(r, info)) return;
    const TextBitmap& bm = graphicsBackend().renderText(latin1);
    std::uint32_t ink = kPalette[15].argb();
    int y0 = row * cellHeight;
    for (int v = 0; v < bm.height; ++v)
        for (int u = 0; u < bm.width; ++u)
            if (bm.ink[std::size_t(v) * bm.width + u]) {
                int x = u, y = y0 + v;
                if (x >= 0 && y >= 0 && x < g.width && y < g.height) g.px[std::size_t(y) * g.width + x] = ink;
            }
    graphicsBackend().canvasChanged(unit);
}
void dropUnitGraphics(int unit) {
    state().units.erase(unit);
    // The cached pointer may refer to the erased entry, so it is cleared.
    state().activeGraphics = nullptr;
}
}  // namespace detail

}  // namespace platform
