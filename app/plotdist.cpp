// The plot composition: graph, data and curves.
#include "app/plotdist.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "app/module_state.h"
#include "app/plot_annotations.h"
#include "app/plot_points.h"
#include "app/plot_window.h"
#include "core/code_tables.h"
#include "core/messages.h"
#include "core/state.h"
#include "platform/api/graphics.h"
#include "platform/api/windows.h"
#include "plot/defaults.h"
#include "plot/draw.h"
#include "plot/graph.h"
#include "plot/lowlevel.h"
#include "plot/mapping.h"

namespace app {

namespace {

using core::Int;
using core::PLOT_SETTINGS;
using textio::isTrue;

// Styles of the sets of one graph, by the set's place in it (wrapping past
// their ends).
constexpr std::array<int, 15> kPassColors{15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
constexpr std::array<int, 10> kPassLineKinds{6, 7, 8, 9, 10, 6, 7, 8, 9, 10};
constexpr std::array<int, 10> kPassFillColors{8, 7, 9, 11, 8, 7, 9, 11, 8, 7};

template <std::size_t N>
int passEntry(const std::array<int, N>& table, Int count) {
    const Int i = std::max(count, Int{1}) - 1;
    return table[static_cast<std::size_t>(i % static_cast<Int>(N))];
}

constexpr int kExcludedColor = 4;
// Values above it reach a logarithmic Y axis (the curves' floor).
constexpr double kValueFloor = 1e-20;

bool blackAndWhite() { return isTrue(PLOT_SETTINGS.COLOR_PLOTS); }
bool cumulative(Int d) { return d >= core::DATA_CUM_LESS && d <= core::DATA_NORM_CUM_GREATER; }
bool showFlag(int i) { return isTrue(PLOT_SETTINGS.SHOW_FLAGS(i)); }

// Sets the clipping rectangle to a rectangle given in window units.
void clipToWindowRect(double x1, double y1, double x2, double y2) {
    const platform::PixelPoint a = platform::physicalFromViewport(platform::viewportFromWindow({x1, y1}));
    const platform::PixelPoint b = platform::physicalFromViewport(platform::viewportFromWindow({x2, y2}));
    platform::setClipRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// The whole plot window again (PLOT_VIEWPORT, or the graph's rectangle
// before the window was placed).
void clipToViewport() {
    const auto& v = app::detail::moduleState().PLOT_VIEWPORT;
    const PlotModuleState& s = plotModule();
    if (v.X2 > v.X1 && v.Y2 > v.Y1)
        platform::setClipRect(v.X1, v.Y1, v.X2, v.Y2);
    else
        platform::setClipRect(0, 0, s.graph.screenRight, s.graph.screenBottom);
}

void clipToFrame() { clipToWindowRect(plot::kFrameLeft, plot::kFrameTop, plot::kFrameRight, plot::kFrameBottom); }

// A two-point line drawn as a series of graph type 2 with the given
// settings (markers off).
void seriesLine(PlotModuleState& s, plot::DATA_SETTINGS settings, double x1, double y1, double x2, double y2) {
    const std::array<float, 4> pts{float(x1), float(y1), float(x2), float(y2)};
    settings.points = 2;
    settings.elementsPerPoint = 2;
    settings.markerKind = 0;
    s.graph.graphType = plot::kLabelLines;
    plot::PLOTDATA(s.graph, pts, settings, s.axes[0], s.axes[1]);
}

// The hatching lines of one bar, drawn as one series of graph type 2: each
// line's two points, then a point that maps nowhere (not a number), so that
// no line joins the next; flushed before the clip changes. Once the graph holds the series it announced,
// every further series draws its lines and stops at its count, leaving the
// graph's record as it was: the lines, their order and colour are then
// those of a series for each line, the per-series work done once. Before
// that, and for a line with a negative end (drawn in colour 4), each line
// is a series of its own.
class HatchLines {
public:
    explicit HatchLines(PlotModuleState& s) : s_(s) {}
    HatchLines(const HatchLines&) = delete;
    HatchLines& operator=(const HatchLines&) = delete;

    void line(double x1, double y1, double x2, double y2) {
        const std::array<float, 4> ends{float(x1), float(y1), float(x2), float(y2)};
        if (s_.graph.seriesDrawn < s_.graph.seriesAnnounced || ends[1] < 0.0f || ends[3] < 0.0f) {
            flush();
            seriesLine(s_, s_.dataSeries, x1, y1, x2, y2);
            return;
        }
        constexpr float kNowhere = std::numeric_limits<float>::quiet_NaN();
        points_.insert(points_.end(), ends.begin(), ends.end());
        points_.insert(points_.end(), {kNowhere, kNowhere});
    }

    void flush() {
        if (points_.empty()) return;
        plot::DATA_SETTINGS settings = s_.dataSeries;
        settings.points = static_cast<std::int32_t>(points_.size() / 2);
        settings.elementsPerPoint = 2;
        settings.markerKind = 0;
        s_.graph.graphType = plot::kLabelLines;
        plot::PLOTDATA(s_.graph, points_, settings, s_.axes[0], s_.axes[1]);
        points_.clear();
    }

private:
    PlotModuleState& s_;
    std::vector<float> points_;
};

// The x and y range of a series of (x, y, error) points, the error bars
// included.
void rangesOfPoints(const std::vector<float>& data, int points, plot::DATA_SETTINGS& d) {
    for (int p = 0; p < points; ++p) {
        const double x = data[std::size_t(3 * p)];
        const double y = data[std::size_t(3 * p + 1)];
        const double e = data[std::size_t(3 * p + 2)];
        if (p == 0) {
            d.xMin = d.xMax = x;
            d.yMin = y - e;
            d.yMax = y + e;
            continue;
        }
        d.xMin = std::min(d.xMin, x);
        d.xMax = std::max(d.xMax, x);
        d.yMin = std::min(d.yMin, y - e);
        d.yMax = std::max(d.yMax, y + e);
    }
}

// The texts drawn while it is installed, with their boxes in window
// units (the graphics backend in between, forwarding everything).
class TextCapture final : public platform::GraphicsBackend {
public:
    struct Box {
        double x1, y1, x2, y2;
        bool upward;
    };
    TextCapture(float xscale, float yscale) : xscale_(xscale), yscale_(yscale) {}
    void install(std::shared_ptr<TextCapture> self) {
        platform::graphicsBackend();  // the backend in use exists
        inner_ = platform::setGraphicsBackend(std::move(self));
    }
    void uninstall() { platform::setGraphicsBackend(inner_); }

    bool selectFont(const platform::FontRequest& r, platform::FontInfo& info) override {
        const bool ok = inner_->selectFont(r, info);
        if (ok) height_ = info.pixheight;
        return ok;
    }
    int textWidth(std::string_view t) override { return inner_->textWidth(t); }
    const platform::TextBitmap& renderText(std::string_view t) override { return inner_->renderText(t); }
    bool canTurnText() override { return inner_->canTurnText(); }
    int fontCount() override { return inner_->fontCount(); }
    void canvasChanged(int unit) override { inner_->canvasChanged(unit); }
    void called(const platform::GraphicsCall& c) override {
        if (c.op == "text" && c.args.size() >= 2 && textio::lenTrim(c.text) > 0) {
            const double w = inner_->textWidth(c.text);
            const double h = height_;
            const bool up = c.directionY != 0;
            const double x = c.args[0], y = c.args[1];
            if (up)
                boxes.push_back({x, y - w * yscale_, x + h * xscale_, y, true});
            else
                boxes.push_back({x, y, x + w * xscale_, y + h * yscale_, false});
        }
        inner_->called(c);
    }
    std::vector<Box> boxes;

private:
    std::shared_ptr<platform::GraphicsBackend> inner_;
    float xscale_, yscale_;
    int height_ = 16;
};

// The boxes of the title and the two captions as PLOTGRAPH drew them.
CaptionBoxes captionBoxesOf(const std::vector<TextCapture::Box>& boxes) {
    CaptionBoxes c;
    auto take = [](std::optional<std::array<double, 4>>& into, const TextCapture::Box& b) {
        if (!into) {
            into = std::array<double, 4>{b.x1, b.x2, b.y1, b.y2};
            return;
        }
        auto& r = *into;
        r = {std::min(r[0], b.x1), std::max(r[1], b.x2), std::min(r[2], b.y1), std::max(r[3], b.y2)};
    };
    // The X caption is the lowest line of text below the frame (the tick
    // labels stand above it); its runs may sit a little up or down.
    double lowest = -1e30;
    double height = 0.0;
    for (const auto& b : boxes)
        if (!b.upward && b.y1 > plot::kFrameBottom && b.y1 > lowest) {
            lowest = b.y1;
            height = b.y2 - b.y1;
        }
    for (const auto& b : boxes) {
        if (b.upward)
            take(c.yCaption, b);
        else if (b.y2 < plot::kFrameTop)
            take(c.title, b);
        else if (b.y1 > plot::kFrameBottom && b.y1 > lowest - 0.75 * height)
            take(c.xCaption, b);
    }
    return c;
}

// Window x and y of a value; the frame's edge for a value an axis cannot
// map.
double windowX(const PlotModuleState& s, double x) {
    const auto xs = plot::knownAxisScale(s.axes[0]);
    const auto f = xs ? xs->fraction(x) : std::nullopt;
    return f ? plot::frameX(*f) : plot::kFrameLeft;
}
double windowY(const PlotModuleState& s, double y) {
    const auto ys = plot::knownAxisScale(s.axes[1]);
    const auto f = ys ? ys->fraction(y) : std::nullopt;
    return f ? plot::frameY(*f) : plot::kFrameBottom;
}

// The colour the composition gives the data's lines, outlines and hatching
// ("colour 0"): black on a black-and-white plot; on a colour plot, whose
// graph is black, the white that index 0 stood for once the background had
// been set to white.
int dataInk() { return blackAndWhite() ? 0 : 15; }

double xOf(const std::vector<float>& data, int j) { return data[std::size_t(3 * (j - 1))]; }
double yOf(const std::vector<float>& data, int j) { return std::abs(data[std::size_t(3 * (j - 1) + 1)]); }
double eOf(const std::vector<float>& data, int j) { return data[std::size_t(3 * (j - 1) + 2)]; }

// Error bars: a vertical line from y - e (not below the graph's smallest
// value) to y + e with caps, centred on the point or, for bars, on the
// bar's geometric middle.
void drawErrorBars(PlotModuleState& s, const std::vector<float>& data, int P, bool classified) {
    plot::DATA_SETTINGS E = s.dataSeries;
    E.lineKind = 1;
    E.lineColor = blackAndWhite() ? 0 : s.dataSeries.markerColor;
    const int last = classified ? P - 1 : P;
    double r = 1.07;
    for (int i = 1; i <= last; ++i) {
        const double x = xOf(data, i);
        // The last point of markers has no next point: it keeps the factor
        // of the point before it.
        if (i < P) r = std::min(0.9 * std::sqrt(xOf(data, i + 1) / x), 1.07);
        const double e = eOf(data, i);
        if (!(e > 0.0) || !(x > 0.0)) continue;
        const double xc = classified ? std::sqrt(x * xOf(data, i + 1)) : x;
        const double y = yOf(data, i);
        const double lo = std::max(y - e, double(s.Y_RANGE_MIN));
        const double hi = y + e;
        seriesLine(s, E, xc / r, lo, xc * r, lo);
        seriesLine(s, E, xc / r, hi, xc * r, hi);
        seriesLine(s, E, xc, lo, xc, hi);
    }
}

// Bars of the second and later sets of a graph: not filled but hatched,
// rising (second set), falling (third) or upright (fourth, and so on in
// turn), 1/80 of the axes apart; a bar left out of the fit solid in
// colour 4.
void hatchBars(PlotModuleState& s, const SetDrawing& d, const std::vector<float>& data, int P, Int count) {
    const auto& X = s.axes[0];
    const auto& Y = s.axes[1];
    const double xl = X.low, xh = X.high, yl = Y.low, yh = Y.high;
    if (!(xl > 0.0) || !(xh > xl)) return;
    const double dy = (yh - yl) / 80.0;
    const double g = std::pow(xh / xl, 1.0 / 80.0);
    const double logSpan = std::log(xh / xl);
    const int family = int((count - 2) % 3);  // 0 rising, 1 falling, 2 upright
    const double bottom = Y.function != plot::kLinear ? yl : 0.0;
    HatchLines lines(s);
    for (int j = 1; j < P; ++j) {
        const double a = xOf(data, j), b = xOf(data, j + 1), v = yOf(data, j);
        if (!(a > 0.0) || !(b > a)) continue;
        // A bar beside the axis' range shows nothing.
        if (!(b > xl && a < xh)) continue;
        if (!isTrue(d.fitInclude(j))) {
            const double x1 = windowX(s, std::max(a, xl)), x2 = windowX(s, std::min(b, xh));
            const double top = windowY(s, std::min(v, yh)), base = windowY(s, bottom);
            plot::SCIDRAWBAR(float(x1), float(top), float(x2 - x1), float(base - top), 2, kExcludedColor);
            continue;
        }
        const double top = std::clamp(v, yl, yh);
        clipToWindowRect(windowX(s, std::max(a, xl)), windowY(s, top), windowX(s, std::min(b, xh)), plot::kFrameBottom);
        const double rise = (yh - yl) * std::log(b / a) / logSpan;
        for (int n = 0; n < 100; ++n) {
            const double y = yl + n * dy;
            if (n > 0 && !(y < v)) break;
            if (family == 0) lines.line(a, y, b, y + rise);
            if (family == 1) lines.line(b, y, a, y + rise);
            if (family == 2) lines.line(a, y, a, y + rise);
        }
        if (v > yl) {
            for (int n = 1; n <= 100; ++n) {
                const double gk = std::pow(g, n);
                if (family == 1) {
                    if (b / gk <= a) break;
                    lines.line(b / gk, yl, a / gk, yl + rise);
                } else {
                    if (a * gk >= b) break;
                    if (family == 0) lines.line(a * gk, yl, b * gk, yl + rise);
                    if (family == 2) lines.line(a * gk, yl, a * gk, top);
                }
            }
        }
        lines.flush();
        clipToFrame();
    }
}

// Step 13: the data, their error bars, the positions that plot-area
// clicks are tested against, and the outlines (or hatching) of bars.
void drawData(PlotModuleState& s, const SetDrawing& d, const std::vector<float>& data, int P, bool classified,
              Int count) {
    plot::DATA_SETTINGS& D = s.dataSeries;
    D.elementsPerPoint = 3;
    D.lineColor = dataInk();
    const bool hatched = classified && count > 1;
    if (!hatched) plot::PLOTDATA(s.graph, data, D, s.axes[0], s.axes[1]);
    drawErrorBars(s, data, P, classified);

    std::vector<double> wx(static_cast<std::size_t>(P)), wy(static_cast<std::size_t>(P));
    for (int j = 1; j <= P; ++j) {
        wx[std::size_t(j - 1)] = windowX(s, xOf(data, j));
        wy[std::size_t(j - 1)] = windowY(s, yOf(data, j));
    }
    recordPlotPositions(d.k, d.fitBoundaries, classified, P, wx.data(), wy.data());
    if (!classified) return;

    plot::DATA_SETTINGS O = D;
    O.lineKind = 1;
    const double bottom = s.axes[1].function != plot::kLinear ? s.axes[1].low : 0.0;
    for (int j = 1; j < P; ++j) {
        const double a = xOf(data, j), b = xOf(data, j + 1), v = yOf(data, j);
        if (b > s.axes[0].high) break;
        seriesLine(s, O, a, bottom, a, v);
        seriesLine(s, O, a, v, b, v);
        seriesLine(s, O, b, v, b, bottom);
    }
    if (hatched) hatchBars(s, d, data, P, count);
}

// The anchor of the set's MultiPlot legend entry on a curve, among the
// curve's points that the graph shows (inside the axes' ranges, so that
// the entry's line stays inside the frame): its first highest point
// (frequency-type data), its last point at 50 % or more (cumulative less
// than) or above 50 % (cumulative greater than). No anchor (not a number)
// when the graph shows none of them.
void legendAnchor(PlotModuleState& s, std::span<const float> curve, Int type, Int count) {
    if (count < 1 || count > core::kMultiPlotMax) return;
    const auto& X = s.axes[0];
    const auto& Y = s.axes[1];
    auto shown = [&](int i) {
        const double x = curve[std::size_t(2 * i - 2)], v = curve[std::size_t(2 * i - 1)];
        return x >= std::min(X.low, X.high) && x <= std::max(X.low, X.high) && v >= std::min(Y.low, Y.high) &&
               v <= std::max(Y.low, Y.high);
    };
    int best = 0;
    for (int i = 1; i <= kCurvePoints; ++i) {
        if (!shown(i)) continue;
        const double v = curve[std::size_t(2 * i - 1)];
        if (type == core::DATA_CLASSIFIED || type == core::DATA_FREQUENCY) {
            if (best == 0 || v > curve[std::size_t(2 * best - 1)]) best = i;
        } else if (type == core::DATA_CUM_LESS || type == core::DATA_NORM_CUM_LESS) {
            if (v >= 50.0) best = i;
        } else if (v > 50.0) {
            best = i;
        }
    }
    if (best == 0) {
        s.MULTIPLOT_ANCHOR_X[std::size_t(count)] = std::numeric_limits<double>::quiet_NaN();
        s.MULTIPLOT_ANCHOR_Y[std::size_t(count)] = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    s.MULTIPLOT_ANCHOR_X[std::size_t(count)] = windowX(s, curve[std::size_t(2 * best - 2)]);
    s.MULTIPLOT_ANCHOR_Y[std::size_t(count)] = windowY(s, curve[std::size_t(2 * best - 1)]);
}

}  // namespace

PlotModuleState& plotModule() { return detail::moduleState().plot; }

platform::ScreenSize plotScreen() {
    const auto& metrics = app::detail::moduleState().SCREEN_METRICS;
    return {metrics.SCREEN_WIDTH, metrics.SCREEN_HEIGHT};
}

int colourOr0(int c) { return blackAndWhite() ? 0 : c; }

int passLineKind(Int count) { return passEntry(kPassLineKinds, count); }

void prepareFirstDrawing(Int pass) {
    auto& cursor = app::detail::moduleState().CURSOR_STATE;
    if (pass == 1 && isTrue(cursor.PLOT_WINDOW_UNTOUCHED)) {
        INITIALIZEGRAPHICS();
        cursor.PLOT_WINDOW_UNTOUCHED = core::kFalse;
    }
    platform::focusWindowUnit(platform::kPlotUnit);
}

namespace {

// What every step of drawing one set reads.
struct PlotStep {
    const SetDrawing& d;
    const CurveTable& table;
    Int k;
    Int type;
    Int count;
    bool first;
    bool classified;
    bool bw;
    int P;
};

// Opens the plot window for drawing; false (and said) when it is not open.
bool focusPlotWindow(PlotModuleState& s) {
    if (!platform::isWindowUnitOpen(platform::kPlotUnit)) {
        core::POPUP_MESSAGE("Window Not Open", "The plot window is not open: the plot cannot be drawn.");
        return false;
    }
    platform::focusWindowUnit(platform::kPlotUnit);
    const platform::WindowConfig config = platform::getWindowConfig(platform::kPlotUnit);
    s.windowWidth = config.numxpixels;
    s.windowHeight = config.numypixels;
    return true;
}

// Cumulative data in per cent of the fitted total. Without any fitted
// amount the data's own largest value is the whole.
double cumulativeScaleOf(const PlotStep& p) {
    const SetDrawing& d = p.d;
    double cumulativeScale = 1.0;
    if (cumulative(p.type)) {
        double total = 0.0;
        bool fitted = false;
        for (int m = 1; m <= core::kModes; ++m) {
            total += (*d.plotParams)(m, 1);
            fitted = fitted || d.modeResult(m) != 0;
        }
        if (!fitted || !(total > 0.0)) {
            total = 0.0;
            for (int j = 1; j <= p.P; ++j) total = std::max(total, std::abs(d.point(2, j)));
            if (!(total > 0.0)) total = 1.0;
        }
        cumulativeScale = total / 100.0;
    }
    return cumulativeScale;
}

// The values of a graph: the smallest positive and the largest value of its
// first set (in the set's units until the value scale divides them), and
// whether any lies above the floor of the data (a set with no positive
// amount has none).
struct ValueRange {
    float yMin = 1e30f;
    float yMax = 0.0f;
    bool anyValue = false;
};

// The value range of the graph, taken from its first set (a later set
// starts from the graph's, in plotted units), and the set's points as (x,
// y, error) triples in per cent where cumulative.
ValueRange valueRange(const PlotModuleState& s, const PlotStep& p, bool curvesShown, double cumulativeScale,
                      std::vector<float>& dataCopy) {
    const SetDrawing& d = p.d;
    const bool first = p.first;
    const int P = p.P;
    ValueRange v;
    if (!first) {
        v.yMin = s.Y_RANGE_MIN;
        v.yMax = s.Y_RANGE_MAX;
    }
    if (first && curvesShown)
        for (int i = 1; i <= kCurvePoints; ++i) v.yMax = std::max(v.yMax, p.table.value(1, i));
    for (int j = 1; j <= P; ++j) {
        const double y = d.point(2, j);
        dataCopy[std::size_t(3 * (j - 1))] = float(d.point(1, j));
        dataCopy[std::size_t(3 * (j - 1) + 1)] = float(y / cumulativeScale);
        dataCopy[std::size_t(3 * (j - 1) + 2)] = float(d.point(3, j) / cumulativeScale);
        if (first && y > kValueFloor) {
            v.yMin = std::min(v.yMin, float(y));
            v.yMax = std::max(v.yMax, float(y));
        }
    }
    const CommonRange& R = d.range;
    v.anyValue = v.yMax > float(kValueFloor) || (R.y && R.yMax > float(kValueFloor));
    if (R.y && R.yMax > 1e-30f) v.yMax = std::max(v.yMax, R.yMax) * 1.01f;
    return v;
}

// The value scale: a power of ten that brings the largest value near the
// axis' unit, for the first set of a graph (later ones keep the graph's,
// `power`); cumulative data are in per cent already.
double valueScale(const PlotStep& p, const ValueRange& v, double power) {
    if (p.first) {
        int e10 = 0;
        if (v.anyValue && v.yMax > 0.0f && std::isfinite(v.yMax)) {
            const int e = static_cast<int>(std::trunc(std::log10(v.yMax)));
            e10 = e <= 0 ? e - 1 : e;
            if (v.yMax > 1.0f && v.yMax < 10.0f) e10 += 1;
        }
        power = std::pow(10.0, e10);
    }
    if (cumulative(p.type)) power = 1.0;
    return power;
}

// Data and curves in the plotted units (divided by the value scale).
void toPlottedUnits(PlotModuleState& s, const PlotStep& p, double power, double cumulativeScale,
                    std::vector<float>& dataCopy) {
    for (int j = 0; j < p.P; ++j) {
        dataCopy[std::size_t(3 * j + 1)] = float(dataCopy[std::size_t(3 * j + 1)] / power);
        dataCopy[std::size_t(3 * j + 2)] = float(dataCopy[std::size_t(3 * j + 2)] / power);
    }
    s.PLOT_CURVES.fill(0.0f);
    for (int c = 1; c <= kCurves; ++c)
        for (int i = 1; i <= kCurvePoints; ++i) {
            const std::size_t at = std::size_t(2 * ((c - 1) * kCurvePoints + (i - 1)));
            s.PLOT_CURVES[at] = p.table.size(c, i);
            s.PLOT_CURVES[at + 1] = float(p.table.value(c, i) / (power * cumulativeScale));
        }
}

// The graph's value range and scale, kept for its later sets: the first
// set's range in plotted units.
void keepGraphScale(PlotModuleState& s, const PlotStep& p, const ValueRange& v, double power) {
    if (p.first) {
        s.Y_RANGE_MIN = float(v.yMin / power);
        s.Y_RANGE_MAX = float(v.yMax / power);
    } else {
        s.Y_RANGE_MAX = v.yMax;
    }
    s.SCALE_POWER = power;
}

// The graph's own settings: size, background and title, in the text font
// of the window's width (or the custom one).
void setUpGraph(PlotModuleState& s, const SetDrawing& d, bool bw, int textFont) {
    const auto& S = PLOT_SETTINGS;
    plot::GETGRAPHDEFAULTS(plot::kXYMarkers, s.graph);
    s.graph.backgroundColor = bw ? 15 : 0;
    s.graph.setWindowSize = core::kFalse;
    platform::ScreenSize screen{app::detail::moduleState().SCREEN_METRICS.SCREEN_WIDTH,
                                app::detail::moduleState().SCREEN_METRICS.SCREEN_HEIGHT};
    if (screen.width <= 0 || screen.height <= 0) screen = platform::screenSize();
    s.graph.screenRight = std::min(s.windowWidth, std::min(screen.width, 1280)) - 1;
    s.graph.screenBottom = std::min(s.windowHeight, std::min(screen.height, 1024)) - 1;
    s.graph.title = d.title->view().substr(0, 160);
    s.graph.titleFontKind = textFont;
    if (isTrue(S.CUSTOM_FONTS)) {
        s.graph.titleFontKind = 11;
        s.graph.titleFontFace = S.FONT_CHOICE(3);
        s.graph.titleFontSize = S.FONT_SIZE(3);
    }
    s.graph.titleColor = bw ? 0 : 15;
}

// The x range of the data series: its points (errors included), the
// common range, the axis limits the user set; floored for a logarithmic
// axis.
void dataXRange(PlotModuleState& s, const PlotStep& p, const std::vector<float>& dataCopy) {
    const auto& S = PLOT_SETTINGS;
    const CommonRange& R = p.d.range;
    rangesOfPoints(dataCopy, std::max(p.P, 1), s.dataSeries);
    if (R.x) {
        s.dataSeries.xMin = R.xMin * 1.0001;
        s.dataSeries.xMax = R.xMax * 0.9999;
    }
    if (isTrue(S.USE_LIMIT(1))) s.dataSeries.xMin = S.AXIS_LIMIT(1) * 1.0001;
    if (isTrue(S.USE_LIMIT(2))) s.dataSeries.xMax = S.AXIS_LIMIT(2) * 0.9999;
    // Sizes reach a logarithmic axis: floored, and a single size gets a
    // decade to stand in.
    s.dataSeries.xMin = std::max(s.dataSeries.xMin, 1e-30);
    if (!(s.dataSeries.xMax > s.dataSeries.xMin)) s.dataSeries.xMax = s.dataSeries.xMin * 10.0;
}

// The y range of the data series in plotted units. True when Plot setup's
// YMin is the axis' lower end.
bool dataYRange(PlotModuleState& s, const PlotStep& p, bool anyValue) {
    const auto& S = PLOT_SETTINGS;
    const CommonRange& R = p.d.range;
    s.dataSeries.yMax = std::max(s.dataSeries.yMax, double(s.Y_RANGE_MAX)) * 1.01;
    if (R.y && R.yMax > 1e-30f) s.dataSeries.yMax = std::max(double(s.Y_RANGE_MAX), R.yMax / s.SCALE_POWER) * 1.01;
    if (isTrue(S.USE_LIMIT(4))) s.dataSeries.yMax = S.AXIS_LIMIT(4) / s.SCALE_POWER * 0.9999;
    if (cumulative(p.type)) s.dataSeries.yMax = 100.0;
    const bool logY = isTrue(S.PAGE_OPTION_A);
    s.dataSeries.yMin = logY ? double(s.Y_RANGE_MIN) : 0.0;
    if (!(s.dataSeries.yMax > s.dataSeries.yMin)) s.dataSeries.yMax = logY ? s.dataSeries.yMin * 10.0 : 1.0;
    // No value above the floor of the data and no curve (a set with no
    // positive amount): the axis shows 0 to 1 (0.1 to 1 on a
    // logarithmic axis), not the floor magnified.
    if (!anyValue && !cumulative(p.type) && !isTrue(S.USE_LIMIT(4))) {
        s.dataSeries.yMin = logY ? 0.1 : 0.0;
        s.dataSeries.yMax = 1.0;
    }
    // Plot setup's YMin, in the data's own units, is the axis' lower
    // end; a logarithmic axis starts at its decade (as for XMin, just
    // above it, so that a whole decade stays one). One the axis cannot
    // show (not positive on a logarithmic axis, not below the upper
    // end) is passed over.
    bool yMinGiven = false;
    if (isTrue(S.USE_LIMIT(3))) {
        const double yMin = double(S.AXIS_LIMIT(3)) / s.SCALE_POWER * (logY ? 1.0001 : 1.0);
        yMinGiven = std::isfinite(yMin) && (!logY || yMin > 0.0) && yMin < s.dataSeries.yMax;
        if (yMinGiven) s.dataSeries.yMin = yMin;
    }
    return yMinGiven;
}

// The curve and data series of the graph, and the data series' ranges.
// True when Plot setup's YMin is the y axis' lower end.
bool setUpSeries(PlotModuleState& s, const PlotStep& p, bool anyValue, std::span<const float> curve1,
                 const std::vector<float>& dataCopy) {
    plot::GETDATADEFAULTS(s.graph, kCurvePoints, curve1, s.curveSeries);
    s.curveSeries.lineKind = 6;
    s.curveSeries.markerKind = 0;

    plot::GETDATADEFAULTS(s.graph, std::max(p.P, 1), dataCopy, s.dataSeries);
    // The points carry their errors: the ranges are taken over
    // (x, y, error) triples, the errors included.
    s.dataSeries.elementsPerPoint = 3;
    dataXRange(s, p, dataCopy);
    s.dataSeries.lineKind = 6;
    s.dataSeries.markerKind = 0;
    const bool yMinGiven = dataYRange(s, p, anyValue);
    s.dataSeries.lineColor = p.bw ? 0 : 14;
    return yMinGiven;
}

// Ticks, grid, fonts, number format and (black and white) colours of an
// axis (1 x, 2 y).
void styleAxis(plot::AXIS_SETTINGS& a, int axis, int textFont, bool bw) {
    const auto& S = PLOT_SETTINGS;
    a.tickStyle = isTrue(S.TICKS_INSIDE) ? plot::kTicksInside : plot::kTicksOutside;
    a.gridStyle = isTrue(S.GRID) ? plot::kGridMajor : plot::kNoGrid;
    a.gridLineKind = 5;
    a.gridColor = 9;
    a.labelFontKind = textFont;
    if (isTrue(S.CUSTOM_FONTS)) {
        a.captionFontKind = 11;
        a.captionFontFace = S.FONT_CHOICE(2);
        a.captionFontSize = S.FONT_SIZE(2);
        a.labelFontKind = 11;
        a.labelFontFace = S.FONT_CHOICE(1);
        a.labelFontSize = S.FONT_SIZE(1);
    }
    if (isTrue(S.CUSTOM_NUMBER_FORMAT)) {
        a.labelNumberMode = S.NUMBER_TYPE(axis);
        a.decimals = S.NUMBER_DIGITS(axis);
    }
    if (bw) {
        a.axisColor = 0;
        a.majorTickColor = 0;
        a.minorTickColor = 0;
        a.gridColor = 0;
        a.captionColor = 0;
    }
}

// The axes: logarithmic sizes, values linear or logarithmic (Page option
// A), each with its caption and style.
void setUpAxes(PlotModuleState& s, const SetDrawing& d, bool yMinGiven, int textFont, bool bw) {
    const bool logY = isTrue(PLOT_SETTINGS.PAGE_OPTION_A);
    plot::AXIS_SETTINGS& X = s.axes[0];
    plot::AXIS_SETTINGS& Y = s.axes[1];
    plot::GETAXISDEFAULTS(s.graph, s.dataSeries, plot::kAxisX, plot::kLog10, X);
    X.caption = d.xCaption->view().substr(0, 160);
    X.labelNumberMode = 0;
    X.decimals = 1;
    styleAxis(X, 1, textFont, bw);
    plot::GETAXISDEFAULTS(s.graph, s.dataSeries, plot::kAxisY, logY ? plot::kLog10 : plot::kLinear, Y);
    // A linear axis widens its range to whole units; from a YMin it
    // starts there exactly and takes as many of its steps as reach the
    // upper end.
    if (yMinGiven && !logY && Y.step > 0.0 && Y.low != s.dataSeries.yMin) {
        const double steps = std::max(1.0, std::ceil((Y.high - s.dataSeries.yMin) / Y.step - 1e-6));
        Y.low = s.dataSeries.yMin;
        Y.high = Y.low + steps * Y.step;
    }
    Y.axisColor = 3;
    Y.minorTickColor = 13;
    Y.caption = d.yCaption->view().substr(0, 160);
    Y.labelNumberMode = 0;
    styleAxis(Y, 2, textFont, bw);
}

// The graph drawn with its axes and value scale; the boxes of its title
// and captions answer clicks.
void drawAxes(PlotModuleState& s) {
    const plot::AXIS_SETTINGS& X = s.axes[0];
    const plot::AXIS_SETTINGS& Y = s.axes[1];
    const std::array<float, 4> frame{float(X.low), float(Y.high), float(X.high), float(Y.low)};
    plot::GETDATADEFAULTS(s.graph, 2, frame, s.frameSeries);

    s.xscale = float(plot::kWindowWidth / (s.graph.screenRight - s.graph.screenLeft + 1));
    s.yscale = float(plot::kWindowHeight / (s.graph.screenBottom - s.graph.screenTop + 1));
    auto capture = std::make_shared<TextCapture>(s.xscale, s.yscale);
    capture->install(capture);
    plot::PLOTGRAPH(s.graph, 2, s.axes, 1, s.SCALE_POWER);
    capture->uninstall();
    setFixedHotSpots(captionBoxesOf(capture->boxes));
}

// The graph, axes and value scale, for the first set of a graph.
void drawGraph(PlotModuleState& s, const PlotStep& p, bool anyValue, std::span<const float> curve1,
               const std::vector<float>& dataCopy) {
    // Only what this graph shows answers clicks: the places of the
    // drawing before it go with it.
    clearHotSpots();
    const int textFont = s.windowWidth >= 1024 ? 2 : 3;
    setUpGraph(s, p.d, p.bw, textFont);
    const bool yMinGiven = setUpSeries(s, p, anyValue, curve1, dataCopy);
    setUpAxes(s, p.d, yMinGiven, textFont, p.bw);
    drawAxes(s);
}

// This set's styles.
void setStyles(PlotModuleState& s, const PlotStep& p) {
    const Int count = p.count;
    const bool bw = p.bw;
    plot::DATA_SETTINGS& D = s.dataSeries;
    plot::DATA_SETTINGS& C = s.curveSeries;
    D.points = std::max(p.P, 1);
    C.lineColor = 7;
    D.markerKind = 10;
    s.graph.graphType = plot::kLabelLines;
    D.fillKind = count <= 1 ? 2 : 0;
    platform::setBackgroundColor({255, 255, 255});
    if (p.classified) {
        s.graph.graphType = plot::kLabelBars;
        D.fillColor = passEntry(kPassFillColors, count);
        D.markerKind = 0;
        D.lineKind = 6;
    }
    if (bw) {
        C.lineColor = 0;
        D.lineColor = 0;
        D.fillColor = 7;
        D.lineKind = passEntry(kPassLineKinds, count);
        D.markerColor = 0;
    }
    if (!p.classified) D.lineKind = 0;
}

// Intervals left out of the fit: drawn in colour 4 (negative y).
void markLeftOut(const PlotStep& p, std::vector<float>& dataCopy) {
    for (int j = 1; j <= p.P; ++j)
        if (!isTrue(p.d.fitInclude(j)))
            dataCopy[std::size_t(3 * (j - 1) + 1)] = -std::abs(dataCopy[std::size_t(3 * (j - 1) + 1)]);
}

// The sum of the modes.
void drawModeSum(PlotModuleState& s, const PlotStep& p, std::span<const float> curve1) {
    const Int count = p.count;
    const bool bw = p.bw;
    plot::DATA_SETTINGS& C = s.curveSeries;
    if (showFlag(3) && !p.d.nothingToFit) {
        s.graph.graphType = plot::kLabelLines;
        C.lineKind = bw ? passEntry(kPassLineKinds, count) : 6;
        C.lineColor = bw ? 0 : passEntry(kPassColors, count);
        C.points = kCurvePoints;
        plot::PLOTDATA(s.graph, curve1, C, s.axes[0], s.axes[1]);
        if (p.d.multiPlot) legendAnchor(s, curve1, p.type, count);
    }
}

// The modes with a result.
void drawModes(PlotModuleState& s, const PlotStep& p) {
    const SetDrawing& d = p.d;
    const Int count = p.count;
    const bool bw = p.bw;
    plot::DATA_SETTINGS& C = s.curveSeries;
    if (showFlag(2) && d.nModesFitted > 0) {
        for (int m = 1; m <= core::kModes; ++m) {
            if (d.modeResult(m) == 0) continue;
            const std::span<const float> curve(s.PLOT_CURVES.data() + 2 * m * kCurvePoints,
                                               std::size_t(2 * kCurvePoints));
            s.graph.graphType = plot::kLabelLines;
            C.lineKind = bw ? (count <= 1 ? 7 : passEntry(kPassLineKinds, count)) : 7;
            C.lineColor = bw ? 0 : passEntry(kPassColors, count);
            C.points = kCurvePoints;
            plot::PLOTDATA(s.graph, curve, C, s.axes[0], s.axes[1]);
            if (d.multiPlot) legendAnchor(s, curve, p.type, count);
        }
    }
}

// The frame over everything.
void drawFrame(const PlotStep& p) {
    clipToViewport();
    plot::SCISETLINETYPE(6);
    platform::setColor(p.bw ? 0 : 15);
    platform::rectangle(platform::Shape::Border, plot::kFrameLeft, plot::kFrameTop, plot::kFrameRight,
                        plot::kFrameBottom);
}

// The fitting boundaries of a component set.
void drawFitBoundaries(PlotModuleState& s, const PlotStep& p, bool curvesShown, std::span<const float> curve1) {
    const bool bw = p.bw;
    plot::DATA_SETTINGS& D = s.dataSeries;
    if (showFlag(1) && showFlag(6) && !p.d.multiPlot && p.k <= core::kComponentSets) {
        const bool logY = s.axes[1].function != plot::kLinear;
        const double bottom = logY ? s.axes[1].low : 0.0;
        double top = 0.9 * D.yMax;
        if (curvesShown) {
            double highest = 0.0;
            for (int i = 1; i <= kCurvePoints; ++i) highest = std::max(highest, double(curve1[std::size_t(2 * i - 1)]));
            top = std::min(highest, 0.9 * D.yMax);
        }
        if (cumulative(p.type)) top = 90.0;
        plot::DATA_SETTINGS B = D;
        B.lineKind = 6;
        B.lineColor = bw ? 0 : 14;
        clipToFrame();
        for (double x : {p.d.fitBoundaries.low, p.d.fitBoundaries.high}) {
            const double at = std::max(x, 1e-30);
            seriesLine(s, B, at, bottom, at, top);
        }
        clipToViewport();
    }
}

}  // namespace

void PLOTDIST(const SetDrawing& d, const CurveTable& table) {
    PlotModuleState& s = plotModule();
    const Int type = d.dataType();
    const PlotStep p{d,
                     table,
                     d.k,
                     type,
                     d.pass,
                     d.pass == 1,
                     type == core::DATA_CLASSIFIED,
                     blackAndWhite(),
                     std::clamp(d.pointCount, Int{0}, Int{core::kPlotPoints})};

    // 1. The plot window. A drawing without one is skipped and reported.
    if (!focusPlotWindow(s)) return;
    // 2. Cumulative data in per cent of the fitted total.
    const double cumulativeScale = cumulativeScaleOf(p);
    // 3.-6. The value range of the graph. A set with nothing to fit has no
    // fitted curve to show.
    const bool curvesShown = (showFlag(2) || showFlag(3)) && !d.nothingToFit;
    std::vector<float> dataCopy(std::size_t(3 * std::max(p.P, 1)), 0.0f);
    const ValueRange values = valueRange(s, p, curvesShown, cumulativeScale, dataCopy);
    const bool anyValue = values.anyValue;
    // 7. The value scale.
    const double power = valueScale(p, values, s.SCALE_POWER);
    // 8. (and 10.) Data and curves in the plotted units.
    toPlottedUnits(s, p, power, cumulativeScale, dataCopy);
    keepGraphScale(s, p, values, power);
    const std::span<const float> curve1(s.PLOT_CURVES.data(), std::size_t(2 * kCurvePoints));
    // 9. The graph, axes and value scale, for the first set of a graph.
    if (p.first) drawGraph(s, p, anyValue, curve1, dataCopy);
    // 10. This set's styles.
    setStyles(s, p);
    // 11. Intervals left out of the fit.
    markLeftOut(p, dataCopy);
    // 12. Everything from here on stays inside the frame.
    clipToFrame();
    // 13. The data.
    if (showFlag(1) && p.P > 0)
        drawData(s, d, dataCopy, p.P, p.classified, p.count);
    else
        recordPlotPositions(p.k, d.fitBoundaries, p.classified, 0, nullptr, nullptr);
    // 14. The sum of the modes.
    drawModeSum(s, p, curve1);
    // 15. The modes with a result.
    drawModes(s, p);
    // 16. The frame over everything.
    drawFrame(p);
    // 17. The fitting boundaries of a component set.
    drawFitBoundaries(s, p, curvesShown, curve1);
    // 18. Text box, parameter table, selectors, legend and hot spots.
    drawAnnotations(d);
}

}  // namespace app
