#include "platform/api/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <utility>

#include "platform/api/detail/process_start.h"
#include "platform/api/detail/units.h"
#include "platform/api/font_options.h"
#include "platform/api/recording_graphics.h"
#include "platform/api/windows.h"

namespace platform {
namespace {

constexpr std::array<Rgb, kPaletteSize> kPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0x80},
    {0x00, 0x80, 0x00},
    {0x00, 0x80, 0x80},
    {0x80, 0x00, 0x00},
    {0x80, 0x00, 0x80},
    {0x80, 0x80, 0x00},
    {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80},
    {0x00, 0x00, 0xFF},
    {0x00, 0xFF, 0x00},
    {0x00, 0xFF, 0xFF},
    {0xFF, 0x00, 0x00},
    {0xFF, 0x00, 0xFF},
    {0xFF, 0xFF, 0x00},
    {0xFF, 0xFF, 0xFF},
}};

// Status codes of the last call.
constexpr int kOk = 0;
constexpr int kErrorInvalid = -1;
constexpr int kErrorNoFont = -2;
constexpr int kWarnClipped = 1;
constexpr int kWarnDirection = 2;

// Pixel coordinates are kept within this distance of the canvas.
constexpr double kFarPixels = 1e8;
// Segments reaching further than this beyond the canvas are clipped before
// they are rasterised, so that no loop runs over far-off pixels.
constexpr int kNearMargin = 16384;

struct UnitGraphics {
    int width = 0, height = 0;
    std::vector<std::uint32_t> px;
    // Viewport and clipping rectangle, physical pixels, inclusive.
    int vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0;
    int cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
    // Window coordinate system; without one, window = viewport pixels.
    bool hasWindow = false;
    bool invert = false;
    double wx1 = 0, wy1 = 0, wx2 = 1, wy2 = 1;
    int color = 15;
    Rgb background{0, 0, 0};
    std::uint16_t lineStyle = kSolidLine;
    FillMask fill = kSolidFill;
    PixelPoint pos;    // viewport pixels
    WindowPoint wpos;  // window units, exact as last moved to
    bool hasFont = false;
    FontRequest font;
    FontInfo fontInfo;
    int dirX = 1, dirY = 0;
    int status = kOk;
    bool drewClipped = false;  // set by the raster when a pixel fell outside the clip
    bool drewAny = false;

    void resize(int w, int h) {
        std::vector<std::uint32_t> n(std::size_t(w) * h, background.argb());
        for (int y = 0; y < std::min(h, height); ++y)
            std::copy_n(px.begin() + std::size_t(y) * width, std::min(w, width), n.begin() + std::size_t(y) * w);
        px = std::move(n);
        bool wasFull = width == 0 || (vx1 == 0 && vy1 == 0 && vx2 == width - 1 && vy2 == height - 1);
        width = w;
        height = h;
        if (wasFull) {
            vx1 = vy1 = 0;
            vx2 = w - 1;
            vy2 = h - 1;
            cx1 = cy1 = 0;
            cx2 = w - 1;
            cy2 = h - 1;
        }
    }
    int vw() const { return vx2 - vx1 + 1; }
    int vh() const { return vy2 - vy1 + 1; }
    double spanX() const { return hasWindow ? wx2 - wx1 : vw(); }
    double spanY() const { return hasWindow ? wy2 - wy1 : vh(); }
    double originX() const { return hasWindow ? wx1 : 0; }
    double originY() const { return hasWindow ? wy1 : 0; }

    // ------------------------------------------------ raster
    void plot(int x, int y, std::uint32_t argb) {
        if (x < cx1 || x > cx2 || y < cy1 || y > cy2 || x < 0 || y < 0 || x >= width || y >= height) {
            drewClipped = true;
            return;
        }
        px[std::size_t(y) * width + x] = argb;
        drewAny = true;
    }
    std::uint32_t ink() const { return kPalette[color].argb(); }
    static bool maskBit(std::uint8_t row, int x) { return (row >> (7 - (x & 7))) & 1; }
    void plotFill(int x, int y) {
        if (maskBit(fill[std::size_t(y & 7)], x))
            plot(x, y, ink());
        else if (x < cx1 || x > cx2 || y < cy1 || y > cy2)
            drewClipped = true;
    }
    // plotFill for the pixels xa..xb of row y, a row at a time: the colour
    // is taken once and a solid row is written whole. The flags come out as
    // the pixels would set them one by one: a pixel outside the clipping
    // rectangle is a clipped one whatever its mask bit, a pixel inside it
    // but off the canvas only when its bit is set.
    void fillSpan(int y, int xa, int xb) {
        if (xa > xb) return;
        if (y < cy1 || y > cy2) {
            drewClipped = true;
            return;
        }
        if (xa < cx1 || xb > cx2) drewClipped = true;
        const int lo = std::max(xa, cx1), hi = std::min(xb, cx2);
        const std::uint8_t row = fill[std::size_t(y & 7)];
        if (lo > hi || row == 0) return;
        // The part on the canvas, a..b (empty when a > b); the mask repeats
        // every eight pixels, so eight pixels tell whether a part off the
        // canvas has a bit set.
        int a = lo, b = lo - 1;
        if (y >= 0 && y < height) {
            a = std::max(lo, 0);
            b = std::min(hi, width - 1);
        }
        auto anyBitSet = [row](int from, int to) {
            for (int x = from; x <= std::min(to, from + 7); ++x)
                if (maskBit(row, x)) return true;
            return false;
        };
        if (a > b) {
            if (anyBitSet(lo, hi)) drewClipped = true;
            return;
        }
        if (anyBitSet(lo, a - 1) || anyBitSet(b + 1, hi)) drewClipped = true;
        std::uint32_t* line = px.data() + std::size_t(y) * width;
        const std::uint32_t argb = ink();
        if (row == 0xFF) {
            std::fill(line + a, line + b + 1, argb);
            drewAny = true;
            return;
        }
        for (int x = a; x <= b; ++x)
            if (maskBit(row, x)) {
                line[x] = argb;
                drewAny = true;
            }
    }
    bool near(int x, int y) const {
        return x >= -kNearMargin && y >= -kNearMargin && x <= width + kNearMargin && y <= height + kNearMargin;
    }
    // Cuts a far-reaching segment down to the clipping rectangle (one pixel
    // around it), keeping the dash phase of the pixels it leaves out.
    // Returns false when nothing of it is left.
    bool clipFar(int& x0, int& y0, int& x1, int& y1, int& phase, bool& skipFirst) {
        if (near(x0, y0) && near(x1, y1)) return true;
        drewClipped = true;
        double ax = x0, ay = y0, dx = double(x1) - x0, dy = double(y1) - y0;
        double t0 = 0, t1 = 1;
        auto edge = [&](double p, double q) {
            if (p == 0) return q >= 0;
            double r = q / p;
            if (p < 0) {
                if (r > t1) return false;
                t0 = std::max(t0, r);
            } else {
                if (r < t0) return false;
                t1 = std::min(t1, r);
            }
            return true;
        };
        if (!edge(-dx, ax - (cx1 - 1)) || !edge(dx, (cx2 + 1) - ax) || !edge(-dy, ay - (cy1 - 1)) ||
            !edge(dy, (cy2 + 1) - ay))
            return false;
        int nx0 = int(std::lround(ax + t0 * dx)), ny0 = int(std::lround(ay + t0 * dy));
        int nx1 = int(std::lround(ax + t1 * dx)), ny1 = int(std::lround(ay + t1 * dy));
        if (t0 > 0) {
            long skipped = std::max(std::labs(long(nx0) - x0), std::labs(long(ny0) - y0));
            phase = int((phase + skipped) & 0xFFFF);
            skipFirst = false;
        }
        x0 = nx0, y0 = ny0, x1 = nx1, y1 = ny1;
        return true;
    }
    // Bresenham from (x0, y0) to (x1, y1) in physical pixels. phase counts
    // the pixels of the path for the dash mask; skipFirst leaves out the
    // start pixel (a joint already drawn by the previous segment), skipLast
    // the end pixel.
    void stroke(int x0, int y0, int x1, int y1, int& phase, bool skipFirst, bool patternFill, bool skipLast = false) {
        if (!clipFar(x0, y0, x1, y1, phase, skipFirst)) return;
        int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        bool first = true;
        for (;;) {
            bool last = x0 == x1 && y0 == y1;
            if (!(first && skipFirst) && !(last && skipLast)) {
                if (patternFill)
                    plotFill(x0, y0);
                else if ((lineStyle >> (15 - (phase & 15))) & 1)
                    plot(x0, y0, ink());
                ++phase;
            }
            first = false;
            if (last) break;
            int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    void strokePath(const std::vector<PixelPoint>& pts, bool closed, bool patternFill) {
        if (pts.empty()) return;
        int phase = 0;
        if (pts.size() == 1) {
            stroke(pts[0].x, pts[0].y, pts[0].x, pts[0].y, phase, false, patternFill);
            return;
        }
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            stroke(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, phase, i > 0, patternFill);
        if (closed && pts.size() > 2 && !(pts.back() == pts.front())) {
            // The closing segment's last pixel is the path's first: leave it.
            const PixelPoint& a = pts.back();
            const PixelPoint& b = pts.front();
            stroke(a.x, a.y, b.x, b.y, phase, true, patternFill, true);
        }
    }
    void fillRect(int x1, int y1, int x2, int y2) {
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        // Only the part inside the clipping rectangle is visited.
        int lx = std::max({x1, cx1, 0}), hx = std::min({x2, cx2, width - 1});
        int ly = std::max({y1, cy1, 0}), hy = std::min({y2, cy2, height - 1});
        if (lx != x1 || hx != x2 || ly != y1 || hy != y2) drewClipped = true;
        for (int y = ly; y <= hy; ++y) fillSpan(y, lx, hx);
    }
    // Even-odd scanline fill at pixel centres, then the outline in the fill
    // pattern so that thin shapes keep their border pixels.
    void fillPolygon(const std::vector<PixelPoint>& pts) {
        if (pts.size() < 2) {
            strokePath(pts, false, true);
            return;
        }
        int ymin = pts[0].y, ymax = pts[0].y;
        for (const auto& p : pts) {
            ymin = std::min(ymin, p.y);
            ymax = std::max(ymax, p.y);
        }
        ymin = std::max(ymin, cy1);
        ymax = std::min(ymax, cy2);
        std::vector<double> xs;
        for (int y = ymin; y <= ymax; ++y) {
            xs.clear();
            for (std::size_t i = 0; i < pts.size(); ++i) {
                const PixelPoint& a = pts[i];
                const PixelPoint& b = pts[(i + 1) % pts.size()];
                if ((a.y <= y && b.y > y) || (b.y <= y && a.y > y))
                    xs.push_back(a.x + double(y - a.y) * (b.x - a.x) / double(b.y - a.y));
            }
            std::sort(xs.begin(), xs.end());
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
                int xa = int(std::ceil(xs[i])), xb = int(std::floor(xs[i + 1]));
                xa = std::max(xa, cx1 - 1);
                xb = std::min(xb, cx2 + 1);
                fillSpan(y, xa, xb);
            }
        }
        strokePath(pts, true, true);
    }
    // Ellipse in the box (x1, y1)-(x2, y2), physical pixels inclusive.
    void drawEllipse(bool filled, int x1, int y1, int x2, int y2) {
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        double cx = 0.5 * (x1 + x2), cy = 0.5 * (y1 + y2);
        double a = 0.5 * (x2 - x1), b = 0.5 * (y2 - y1);
        if (filled) {
            for (int y = std::max(y1, cy1 - 1); y <= std::min(y2, cy2 + 1); ++y) {
                double half = a;
                if (b > 0) {
                    double t = (y - cy) / b;
                    half = a * std::sqrt(std::max(0.0, 1.0 - t * t));
                }
                int xa = int(std::lround(cx - half)), xb = int(std::lround(cx + half));
                fillSpan(y, std::max(xa, cx1 - 1), std::min(xb, cx2 + 1));
            }
            return;
        }
        // Outline as a closed path fine enough that consecutive vertices are
        // neighbouring pixels; the dash mask runs along it.
        int n = int(std::clamp(std::ceil(8.0 * std::max(a, b)), 8.0, 200000.0));
        std::vector<PixelPoint> pts;
        pts.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            double t = 2.0 * M_PI * i / n;
            PixelPoint p{int(std::lround(cx + a * std::cos(t))), int(std::lround(cy - b * std::sin(t)))};
            if (pts.empty() || !(pts.back() == p)) pts.push_back(p);
        }
        strokePath(pts, true, false);
    }
};

struct State {
    std::map<int, UnitGraphics> units;
    int active = kPlotUnit;
    std::shared_ptr<GraphicsBackend> backend;
};

State& state() {
    static State s;
    return s;
}

UnitGraphics& unitGraphics(int unit) {
    auto [it, inserted] = state().units.try_emplace(unit);
    if (inserted) {
        WindowConfig c = getWindowConfig(unit);
        it->second.resize(c.numxpixels, c.numypixels);
    }
    return it->second;
}

UnitGraphics& cur() { return unitGraphics(state().active); }

// Window -> viewport pixel: the pixel that contains the point. A tiny
// allowance keeps exact pixel edges from falling one pixel short through
// rounding in the division.
int toPixel(double w, double origin, double span, int pixels) {
    double v = (w - origin) * pixels / span;
    // Points far off the window (or not numbers at all) stay far off, in
    // the range of int.
    if (std::isnan(v)) v = -kFarPixels;
    v = std::clamp(v, -kFarPixels, kFarPixels);
    return int(std::floor(v + 1e-7));
}

PixelPoint toViewport(const UnitGraphics& g, double x, double y) {
    PixelPoint p;
    p.x = toPixel(x, g.originX(), g.spanX(), g.vw());
    if (g.invert)
        p.y = g.vh() - 1 - toPixel(y, g.originY(), g.spanY(), g.vh());
    else
        p.y = toPixel(y, g.originY(), g.spanY(), g.vh());
    return p;
}

WindowPoint toWindow(const UnitGraphics& g, PixelPoint v) {
    WindowPoint w;
    w.x = g.originX() + double(v.x) * g.spanX() / g.vw();
    int row = g.invert ? g.vh() - 1 - v.y : v.y;
    w.y = g.originY() + double(row) * g.spanY() / g.vh();
    return w;
}

PixelPoint toPhysical(const UnitGraphics& g, PixelPoint v) { return {v.x + g.vx1, v.y + g.vy1}; }
PixelPoint physicalOfWindow(const UnitGraphics& g, double x, double y) { return toPhysical(g, toViewport(g, x, y)); }

// Tells the backend of a call, when it wants to know.
void emit(UnitGraphics& g, std::string_view op, std::span<const double> args, std::string_view text = {}) {
    GraphicsBackend& backend = graphicsBackend();
    if (!backend.wantsCalls()) return;
    GraphicsCall c;
    c.unit = state().active;
    c.op = op;
    c.args.assign(args.begin(), args.end());
    c.text = text;
    c.color = g.color;
    c.lineStyle = g.lineStyle;
    c.fillMask = g.fill;
    c.font = g.hasFont ? g.font.options : std::string();
    c.directionX = g.dirX;
    c.directionY = g.dirY;
    backend.called(c);
}

void emit(UnitGraphics& g, std::string_view op, std::initializer_list<double> args, std::string_view text = {}) {
    emit(g, op, std::span<const double>(args.begin(), args.size()), text);
}

// Starts a drawing call: clears the raster flags.
void begin(UnitGraphics& g) {
    g.drewAny = false;
    g.drewClipped = false;
}

int finish(UnitGraphics& g) {
    g.status = g.drewClipped ? kWarnClipped : kOk;
    if (g.drewAny) graphicsBackend().canvasChanged(state().active);
    return g.drewAny ? 1 : 0;
}

std::string hex4(unsigned v) {
    char b[8];
    std::snprintf(b, sizeof b, "%04X", v & 0xFFFF);
    return b;
}

}  // namespace

Rgb paletteColor(int index) { return kPalette[std::size_t(std::clamp(index, 0, kPaletteSize - 1))]; }

// ---------------------------------------------------------------- state
void setViewport(int x1, int y1, int x2, int y2) {
    UnitGraphics& g = cur();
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
    if (x1 == x2 || y1 == y2 || !std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y1) || !std::isfinite(y2)) {
        g.status = kErrorInvalid;
        return 0;
    }
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    g.hasWindow = true;
    g.invert = invert;
    g.wx1 = x1;
    g.wy1 = y1;
    g.wx2 = x2;
    g.wy2 = y2;
    g.status = kOk;
    emit(g, "window", {invert ? 1.0 : 0.0, x1, y1, x2, y2});
    return 1;
}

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
PixelPoint viewportFromPhysical(PixelPoint p) {
    const UnitGraphics& g = cur();
    return {p.x - g.vx1, p.y - g.vy1};
}

// ---------------------------------------------------------------- drawing
void clearViewport() {
    UnitGraphics& g = cur();
    const std::uint32_t bk = g.background.argb();
    const int x1 = std::max(0, g.vx1), x2 = std::min(g.width - 1, g.vx2);
    if (x1 <= x2)
        for (int y = std::max(0, g.vy1); y <= std::min(g.height - 1, g.vy2); ++y) {
            std::uint32_t* line = g.px.data() + std::size_t(y) * g.width;
            std::fill(line + x1, line + x2 + 1, bk);
        }
    g.pos = {0, 0};
    g.wpos = toWindow(g, g.pos);
    g.status = kOk;
    emit(g, "clear", {});
    graphicsBackend().canvasChanged(state().active);
}

WindowPoint moveTo(double x, double y) {
    UnitGraphics& g = cur();
    WindowPoint previous = g.wpos;
    g.wpos = {x, y};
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
    emit(g, "line", {g.wpos.x, g.wpos.y, x, y});
    begin(g);
    PixelPoint a = toPhysical(g, g.pos), b = physicalOfWindow(g, x, y);
    g.strokePath({a, b}, false, false);
    g.wpos = {x, y};
    g.pos = toViewport(g, x, y);
    return finish(g);
}

int lineToViewport(int x, int y) {
    UnitGraphics& g = cur();
    emit(g, "line_v", {double(g.pos.x), double(g.pos.y), double(x), double(y)});
    begin(g);
    g.strokePath({toPhysical(g, g.pos), toPhysical(g, {x, y})}, false, false);
    g.pos = {x, y};
    g.wpos = toWindow(g, g.pos);
    return finish(g);
}

namespace {
int drawRect(UnitGraphics& g, Shape shape, PixelPoint a, PixelPoint b) {
    begin(g);
    if (shape == Shape::FillInterior) {
        g.fillRect(a.x, a.y, b.x, b.y);
    } else {
        int x1 = std::min(a.x, b.x), x2 = std::max(a.x, b.x), y1 = std::min(a.y, b.y), y2 = std::max(a.y, b.y);
        g.strokePath({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, true, false);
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
    if (graphicsBackend().wantsCalls()) {
        std::vector<double> args;
        args.reserve(2 * points.size());
        for (const auto& p : points) {
            args.push_back(p.x);
            args.push_back(p.y);
        }
        emit(g, shapeOp(shape, "polygon_fill", "polygon_border"), args);
    }
    if (points.empty()) {
        g.status = kErrorInvalid;
        return 0;
    }
    begin(g);
    std::vector<PixelPoint> pts;
    for (const auto& p : points) pts.push_back(physicalOfWindow(g, p.x, p.y));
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
    std::optional<FontRequest> request = parseFontOptions(options);
    FontInfo info;
    if (!request || !graphicsBackend().selectFont(*request, info)) {
        g.status = kErrorNoFont;
        emit(g, "font_refused", {}, options);
        return -1;
    }
    g.hasFont = true;
    g.font = *request;
    g.fontInfo = info;
    g.status = kOk;
    emit(g, "font", {}, options);
    return 1;
}

int getFontInfo(FontInfo& info) {
    UnitGraphics& g = cur();
    if (!g.hasFont) {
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
        if (!graphicsBackend().selectFont(r, info)) return false;
        g.hasFont = true;
        g.font = r;
        g.fontInfo = info;
        return true;
    }
    FontInfo info;
    return graphicsBackend().selectFont(g.font, info);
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
    TextBitmap bm = graphicsBackend().renderText(latin1);
    PixelPoint o = toPhysical(g, g.pos);
    std::uint32_t inkColor = g.ink();
    bool upward = g.dirY != 0;
    for (int v = 0; v < bm.height; ++v)
        for (int u = 0; u < bm.width; ++u)
            if (bm.ink[std::size_t(v) * bm.width + u]) {
                if (upward)
                    g.plot(o.x + v, o.y - u, inkColor);
                else
                    g.plot(o.x + u, o.y + v, inkColor);
            }
    if (upward)
        g.pos.y -= bm.advance;
    else
        g.pos.x += bm.advance;
    g.wpos = toWindow(g, g.pos);
    finish(g);
}

void setTextDirection(int dx, int dy) {
    UnitGraphics& g = cur();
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
    return {g.width, g.height, g.px.data()};
}

int activeGraphicsUnit() { return state().active; }

// ---------------------------------------------------------------- record text
std::string GraphicsCall::toString() const {
    std::string s = op;
    char b[40];
    for (double a : args) {
        std::snprintf(b, sizeof b, " %.10g", a);
        s += b;
    }
    if (!text.empty() || op == "text" || op == "font" || op == "font_refused") s += " \"" + text + "\"";
    bool draws = op.starts_with("line") || op.starts_with("rect") || op.starts_with("ellipse") ||
                 op.starts_with("polygon") || op == "text";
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
    return std::exchange(state().backend, std::move(backend));
}

GraphicsBackend& graphicsBackend() {
    auto& b = state().backend;
    if (!b) b = std::make_shared<RecordingGraphics>();
    return *b;
}

void detail::resetGraphicsState() { state() = State{}; }

void resetGraphics() {
    state().units.clear();
    state().active = focusedWindowUnit();
}

namespace detail {
void setActiveGraphicsUnit(int unit) { state().active = unit; }
void resizeUnitCanvas(int unit, int width, int height) {
    auto it = state().units.find(unit);
    if (it != state().units.end()) it->second.resize(width, height);
}
void writeTextRow(int unit, int row, const std::string& latin1, int cellWidth, int cellHeight) {
    UnitGraphics& g = unitGraphics(unit);
    FontRequest r;
    r.face = "Courier New";
    r.height = cellHeight;
    r.width = cellWidth;
    r.options = "t'Courier New'h" + std::to_string(cellHeight) + "w" + std::to_string(cellWidth);
    FontInfo info;
    if (!graphicsBackend().selectFont(r, info)) return;
    TextBitmap bm = graphicsBackend().renderText(latin1);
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
void dropUnitGraphics(int unit) { state().units.erase(unit); }
}  // namespace detail

}  // namespace platform
