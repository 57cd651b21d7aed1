// X-y data series: PLOTDATA, PLOTMULTIDATA and DATATOWINDOW.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/messages.h"
#include "platform/api/graphics.h"
#include "plot/defaults.h"
#include "plot/draw.h"
#include "plot/graph.h"
#include "plot/lowlevel.h"
#include "plot/mapping.h"

namespace plot {

// Caches the two most recent axis scales, keyed by the axis function and the exact bits of both
// limits. Failed lookups are cached too, so a repeated axis skips axisScale whether or not it has
// a scale.
std::optional<AxisScale> knownAxisScale(const AXIS_SETTINGS& a) {
    struct Known {
        std::int32_t function;
        std::uint64_t low, high;  // the limits' bits
        std::optional<AxisScale> scale;
    };
    // Two slots shared by every call. The slot to overwrite is chosen by next, so the older of the
    // two entries is replaced.
    static std::array<std::optional<Known>, 2> known;
    static std::size_t next = 0;
    // Limits are compared by their bits rather than as doubles, so a NaN limit matches itself and
    // 0.0 is told apart from -0.0.
    const auto low = std::bit_cast<std::uint64_t>(a.low);
    const auto high = std::bit_cast<std::uint64_t>(a.high);
    for (const auto& k : known)
        if (k && k->function == a.function && k->low == low && k->high == high) return k->scale;
    const std::optional<AxisScale> scale = axisScale(a);
    known[next] = Known{a.function, low, high, scale};
    // Alternates 0, 1, 0, … so that two axes used in turn (x then y) both stay cached.
    next = 1 - next;
    return scale;
}

namespace {

// Colour of a point whose y is negative: it is drawn at |y| in this colour.
constexpr std::int32_t kNegativeColor = 4;

// Data coordinates to window units: the cartesian frame mapping of the two
// axes, or the polar mapping (X the radius, Y the angle) of graph type 6.
struct SeriesMapping {
    // polar selects which fields are used: radiusScale, angleScale and start for the polar
    // mapping, x and y for the cartesian one.
    bool polar = false;
    AxisScale x, y;
    double radiusScale = 0.0, angleScale = 0.0, start = 0.0;

    // Polar: radius r = xv·radiusScale, angle = yv·angleScale + start, measured around the polar
    // centre. Example: y limits 0..360, kTop, direction true: yv = 90 gives angle π/2 + π/2 = π.
    std::optional<platform::WindowPoint> point(double xv, double yv) const {
        if (polar) {
            const double r = xv * radiusScale;
            const double a = yv * angleScale + start;
            // Passing through float can overflow to infinity for a huge radius; the isfinite test
            // below drops such points instead of drawing them.
            const double wx = static_cast<float>(kPolarCentreX + r * std::cos(a));
            const double wy = static_cast<float>(kPolarCentreY + r * std::sin(a));
            if (!std::isfinite(wx) || !std::isfinite(wy)) return std::nullopt;
            return platform::WindowPoint{wx, wy};
        }
        // Cartesian: a point is dropped when either axis gives no fraction for its value.
        const auto fx = x.fraction(xv);
        const auto fy = y.fraction(yv);
        if (!fx || !fy) return std::nullopt;
        return platform::WindowPoint{frameX(*fx), frameY(*fy)};
    }
    // Single-axis forms, used for bar edges, bar tops and error-bar ends.
    std::optional<double> windowXOf(double xv) const {
        const auto f = x.fraction(xv);
        return f ? std::optional<double>(frameX(*f)) : std::nullopt;
    }
    std::optional<double> windowYOf(double yv) const {
        const auto f = y.fraction(yv);
        return f ? std::optional<double>(frameY(*f)) : std::nullopt;
    }
};

// Polar needs finite, distinct limits on both axes. Otherwise the cached cartesian scales of both
// axes are used, and a missing scale fails the whole mapping.
std::optional<SeriesMapping> mappingOf(const GRAPH_SETTINGS& g, const AXIS_SETTINGS& xAxis,
                                       const AXIS_SETTINGS& yAxis) {
    SeriesMapping m;
    if (g.graphType == kPolar) {
        m.polar = true;
        if (!std::isfinite(xAxis.low) || !std::isfinite(xAxis.high) || !std::isfinite(yAxis.low) ||
            !std::isfinite(yAxis.high) || xAxis.high == xAxis.low || yAxis.high == yAxis.low) {
            return std::nullopt;
        }
        m.radiusScale = kPolarRadius / (xAxis.high - xAxis.low);
        // The full y range maps onto one turn of 2π, whatever its width.
        m.angleScale = 2.0 * kPi / (yAxis.high - yAxis.low);
        switch (yAxis.position) {
            case kBottom: m.start = 3.0 * kPi / 2.0; break;
            case kTop: m.start = kPi / 2.0; break;
            case kLeft: m.start = kPi; break;
            default: m.start = 0.0; break;
        }
        // A false direction negates both the scale and the start angle, which mirrors every angle
        // (e.g. start 3π/2 becomes -3π/2).
        if (!textio::isTrue(yAxis.angleDirection)) {
            m.angleScale = -m.angleScale;
            m.start = -m.start;
        }
        return m;
    }
    const auto xs = knownAxisScale(xAxis);
    const auto ys = knownAxisScale(yAxis);
    if (!xs || !ys) return std::nullopt;
    m.x = *xs;
    m.y = *ys;
    return m;
}

// One point at least, each of x, y and optionally an error value.
bool seriesShapeOk(const DATA_SETTINGS& d) {
    return d.points >= 1 && (d.elementsPerPoint == 2 || d.elementsPerPoint == 3);
}

// The series routines' common body; series s (1-based) reads its stretch of
// the array with its own record.
std::int32_t drawXYSeries(GRAPH_SETTINGS& graph, std::span<const float> data, std::int32_t count,
                          std::span<const DATA_SETTINGS> series, const AXIS_SETTINGS& xAxis,
                          const AXIS_SETTINGS& yAxis) {
    // Only the first count records are used; extra records in the span are ignored.
    if (count < 1 || series.size() < static_cast<std::size_t>(count)) return kBadCount;
    const auto all = series.first(static_cast<std::size_t>(count));
    // The graph's record changes only in its count of series drawn, and
    // only when every series is drawn.
    const GRAPH_SETTINGS& g = graph;
    // Working copy of the count; it is written back only at the very end, so any early return
    // leaves the graph record unchanged.
    std::int32_t seriesDrawn = g.seriesDrawn;
    // 1. The graph must be drawn.
    if (g.graphDrawnCount < 1) return kGraphNotDrawn;
    // SCISETFONT results below 1 count as failure here and at every later font call.
    if (SCISETFONT(g.titleFontKind, g.titleFontFace, g.titleFontSize) < 1) return kBadFont;
    // 2. Every series' shape before anything is drawn.
    for (const DATA_SETTINGS& d : all)
        if (!seriesShapeOk(d)) return kBadSeriesShape;
    // 3. The mapping.
    const auto map = mappingOf(g, xAxis, yAxis);
    if (!map) return kBadAxis;
    // element(s, p, e): element e (1 x, 2 y, 3 error) of point p of series s, read through that
    // series' own record.
    auto element = [&](std::int32_t s, std::int32_t p, std::int32_t e) {
        return static_cast<double>(readPackedElement(data, all[static_cast<std::size_t>(s - 1)], s, p, e));
    };

    // 4. Lines (graph type 2); a negative point turns the rest of the line
    // to colour 4.
    if (g.graphType == kLabelLines) {
        for (std::int32_t s = 1; s <= count; ++s) {
            const DATA_SETTINGS& d = all[static_cast<std::size_t>(s - 1)];
            // lineKind 0 means the series has no line.
            if (d.lineKind == 0) continue;
            platform::setColor(d.lineColor);
            // Empty at each series' start, so the first point only sets a start. An unmappable
            // point also empties it, breaking the line there.
            std::optional<platform::WindowPoint> previous;
            for (std::int32_t p = 1; p <= d.points; ++p) {
                double y = element(s, p, 2);
                // The colour is never set back within a series, so every point after the first
                // negative one is drawn in colour 4. Only the next series' setColor resets it.
                if (y < 0.0) {
                    platform::setColor(kNegativeColor);
                    y = -y;
                }
                const auto w = map->point(element(s, p, 1), y);
                if (w && previous) SCILINE_W(d.lineKind, previous->x, previous->y, w->x, w->y);
                previous = w;
            }
        }
    }

    // 5. Markers, with error bars on graph types 3 and 5.
    const bool errorBars = g.graphType == kLabelErrors || g.graphType == kXYErrors;
    for (std::int32_t s = 1; s <= count; ++s) {
        const DATA_SETTINGS& d = all[static_cast<std::size_t>(s - 1)];
        if (d.markerKind == 0) continue;
        for (std::int32_t p = 1; p <= d.points; ++p) {
            double y = element(s, p, 2);
            // Unlike lines, the colour is chosen per point.
            std::int32_t color = d.markerColor;
            if (y < 0.0) {
                color = kNegativeColor;
                y = -y;
            }
            const auto w = map->point(element(s, p, 1), y);
            if (!w) continue;
            // Polar graphs never get error bars, and a two-element series has no error value to
            // draw them with.
            if (errorBars && !map->polar && d.elementsPerPoint >= 3) {
                const double e = element(s, p, 3);
                // An end without a logarithm lies on the frame's bottom.
                const double lower = map->windowYOf(y - e).value_or(kFrameBottom);
                const double upper = map->windowYOf(y + e).value_or(kFrameBottom);
                SCIDRAWERRORBARS(static_cast<float>(w->x), static_cast<float>(w->y), static_cast<float>(lower),
                                 static_cast<float>(upper), d.errorBarStyle, d.errorBarColor);
            }
            // Drawn after its error bar, so the marker lies on top of it.
            SCIDRAWMARKER(static_cast<float>(w->x), static_cast<float>(w->y), d.markerKind, color);
        }
    }

    // 6. Bars between successive x (graph type 1), from the value 0 (1 on a
    // logarithmic axis) to y.
    if (g.graphType == kLabelBars && !map->polar) {
        // Baseline in window units: the position of exponent 0 (value 1) on a log axis, otherwise
        // the position of value 0.
        const double baseline = map->y.log ? frameY(*map->y.fractionOfExponent(0.0)) : map->windowYOf(0.0).value();
        for (std::int32_t s = 1; s <= count; ++s) {
            const DATA_SETTINGS& d = all[static_cast<std::size_t>(s - 1)];
            // Bar p spans x of point p to x of point p+1, so n points give n−1 bars; the last y is
            // unused and a single point draws nothing.
            for (std::int32_t p = 1; p < d.points; ++p) {
                double y = element(s, p, 2);
                std::int32_t fill = d.fillKind;
                std::int32_t color = d.fillColor;
                if (y < 0.0) {
                    // Negative bars ignore the series' fill and use fill 2 in colour 4.
                    fill = 2;
                    color = kNegativeColor;
                    y = -y;
                }
                const auto x1 = map->windowXOf(element(s, p, 1));
                const auto x2 = map->windowXOf(element(s, p + 1, 1));
                const auto top = map->windowYOf(y);
                if (!x1 || !x2 || !top) continue;
                SCIDRAWBAR(static_cast<float>(*x1), static_cast<float>(baseline), static_cast<float>(*x2 - *x1),
                           static_cast<float>(*top - baseline), fill, color);
            }
        }
    }

    // 7. Count the series against the announced number.
    for (const DATA_SETTINGS& d : all) {
        // Exceeding the announced count returns kBadGraphType after everything has been drawn,
        // with the graph's count unchanged.
        ++seriesDrawn;
        if (seriesDrawn > g.seriesAnnounced) return kBadGraphType;
        // Each series' font is set in turn; the last one stays current.
        if (SCISETFONT(d.fontKind, d.fontFace, d.fontSize) < 1) return kBadFont;
    }
    // 8.
    graph.seriesDrawn = seriesDrawn;
    return kDone;
}

}  // namespace

std::int32_t PLOTDATA(GRAPH_SETTINGS& graph, std::span<const float> data, const DATA_SETTINGS& series,
                      const AXIS_SETTINGS& xAxis, const AXIS_SETTINGS& yAxis) {
    // The single record is wrapped as a one-element span with count 1.
    return drawXYSeries(graph, data, 1, std::span<const DATA_SETTINGS>(&series, 1), xAxis, yAxis);
}

std::int32_t PLOTMULTIDATA(GRAPH_SETTINGS& graph, std::span<const float> data, std::int32_t seriesCount,
                           std::span<const DATA_SETTINGS> series, const AXIS_SETTINGS& xAxis,
                           const AXIS_SETTINGS& yAxis) {
    return drawXYSeries(graph, data, seriesCount, series, xAxis, yAxis);
}

// Fills windowX[p-1] and windowY[p-1] with the window position of point p of the series, without
// drawing. The index argument is ignored and the data is read as series 1.
std::int32_t DATATOWINDOW(GRAPH_SETTINGS& graph, std::span<const float> data, std::int32_t /*seriesIndex*/,
                          const DATA_SETTINGS& series, const AXIS_SETTINGS& xAxis, const AXIS_SETTINGS& yAxis,
                          std::span<double> windowX, std::span<double> windowY) {
    // 1. The user sees this one.
    if (graph.graphDrawnCount == 0) {
        // Unlike drawXYSeries, which rejects any count below 1 silently, only a count of exactly 0
        // is caught here, and it raises a popup.
        core::POPUP_MESSAGE("not", "not");
        return kGraphNotDrawn;
    }
    // 2.
    if (SCISETFONT(graph.titleFontKind, graph.titleFontFace, graph.titleFontSize) < 1) return kBadFont;
    if (!seriesShapeOk(series)) return kBadSeriesShape;
    // 3.
    const auto map = mappingOf(graph, xAxis, yAxis);
    if (!map) return kBadAxis;
    // 4. Only for a series drawn as a line.
    if (series.lineKind != 0) {
        platform::setColor(series.lineColor);
        for (std::int32_t p = 1; p <= series.points; ++p) {
            const std::size_t i = static_cast<std::size_t>(p - 1);
            // Output stops at the shorter of the two spans. Unmappable points, and every point of
            // a series without a line, leave their entries untouched.
            if (i >= windowX.size() || i >= windowY.size()) break;
            const double x = readPackedElement(data, series, 1, p, 1);
            // The absolute value places the point where the drawing routines put a negative y.
            const double y = std::abs(static_cast<double>(readPackedElement(data, series, 1, p, 2)));
            const auto w = map->point(x, y);
            if (!w) continue;
            windowX[i] = w->x;
            windowY[i] = w->y;
        }
    }
    return kDone;
}

}  // namespace plot
