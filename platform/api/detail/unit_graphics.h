#pragma once
// The graphics of one window unit: its canvas, viewport, clipping
// rectangle, window coordinates, drawing attributes and raster. The
// platform's module state keeps one for each unit drawn into.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/api/font_options.h"
#include "platform/api/graphics.h"

namespace platform::detail {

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

// Writes n pixels of one colour. The C library's fill of wide characters
// (32-bit units here) writes them with the processor's widest stores, about
// twice as fast as the compiler's loop on rows as long as a canvas's.
inline void fillPixels(std::uint32_t* first, std::size_t n, std::uint32_t argb) {
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
    std::wmemset(reinterpret_cast<wchar_t*>(first), static_cast<wchar_t>(argb), n);
}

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
    // A clear of the viewport not written yet: the rectangle on the canvas
    // (physical pixels, inclusive) and its colour. A graph clears its
    // viewport and at once fills it with its own background; the clear is
    // written before anything else draws or reads the canvas, and not at
    // all when a solid fill covers it first.
    struct Clear {
        int x1, y1, x2, y2;
        std::uint32_t argb;
    };
    std::optional<Clear> pendingClear;

    // Writes the pending clear.
    void settle() {
        if (!pendingClear) return;
        const Clear c = *pendingClear;
        pendingClear.reset();
        for (int y = c.y1; y <= c.y2; ++y) {
            std::uint32_t* line = px.data() + std::size_t(y) * width;
            fillPixels(line + c.x1, std::size_t(c.x2 - c.x1 + 1), c.argb);
        }
    }
    // A fill of the rectangle (x1, y1)-(x2, y2) is about to be drawn: the
    // pending clear is dropped when the fill writes every pixel of it.
    void fillWillCover(int x1, int y1, int x2, int y2) {
        if (!pendingClear || fill != kSolidFill) return;
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        // The pixels fillRect writes.
        const int lx = std::max({x1, cx1, 0}), hx = std::min({x2, cx2, width - 1});
        const int ly = std::max({y1, cy1, 0}), hy = std::min({y2, cy2, height - 1});
        const Clear& c = *pendingClear;
        if (lx <= c.x1 && hx >= c.x2 && ly <= c.y1 && hy >= c.y2) pendingClear.reset();
    }

    void resize(int w, int h) {
        settle();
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
            fillPixels(line + a, std::size_t(b - a + 1), argb);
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
    // The pixels of the Bresenham path from (x0, y0) to (x1, y1), in order,
    // less the first and the last where asked.
    template <typename Visit>
    static void walk(int x0, int y0, int x1, int y1, bool skipFirst, bool skipLast, Visit visit) {
        int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        bool first = true;
        for (;;) {
            bool last = x0 == x1 && y0 == y1;
            if (!(first && skipFirst) && !(last && skipLast)) visit(x0, y0);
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
    // Bresenham from (x0, y0) to (x1, y1) in physical pixels. phase counts
    // the pixels of the path for the dash mask; skipFirst leaves out the
    // start pixel (a joint already drawn by the previous segment), skipLast
    // the end pixel.
    void stroke(int x0, int y0, int x1, int y1, int& phase, bool skipFirst, bool patternFill, bool skipLast = false) {
        if (!clipFar(x0, y0, x1, y1, phase, skipFirst)) return;
        // Counted and drawn in locals, which the pixels written cannot
        // change.
        int n = phase;
        const std::uint32_t argb = ink();
        const std::uint16_t dashes = lineStyle;
        auto dashed = [dashes](int n) { return (dashes >> (15 - (n & 15))) & 1; };
        // The path stays within the box of its ends: when that lies on the
        // canvas inside the clipping rectangle, no pixel needs the tests of
        // plot().
        const bool inside = std::min(x0, x1) >= std::max(cx1, 0) && std::max(x0, x1) <= std::min(cx2, width - 1) &&
                            std::min(y0, y1) >= std::max(cy1, 0) && std::max(y0, y1) <= std::min(cy2, height - 1);
        if (patternFill) {
            walk(x0, y0, x1, y1, skipFirst, skipLast, [&](int x, int y) {
                plotFill(x, y);
                ++n;
            });
        } else if (inside) {
            std::uint32_t* const pixels = px.data();
            const std::size_t w = std::size_t(width);
            bool any = false;
            walk(x0, y0, x1, y1, skipFirst, skipLast, [&](int x, int y) {
                if (dashed(n)) {
                    pixels[std::size_t(y) * w + std::size_t(x)] = argb;
                    any = true;
                }
                ++n;
            });
            if (any) drewAny = true;
        } else {
            walk(x0, y0, x1, y1, skipFirst, skipLast, [&](int x, int y) {
                if (dashed(n)) plot(x, y, argb);
                ++n;
            });
        }
        phase = n;
    }
    void strokePath(std::span<const PixelPoint> pts, bool closed, bool patternFill) {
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
    void fillPolygon(std::span<const PixelPoint> pts) {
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

}  // namespace platform::detail
