// PLOTGRAPH: the graph frame, its axes with ticks, grid lines, tick labels
// and captions, for cartesian and polar graphs.
#include "plot/graph.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/strings.h"
#include "platform/api/graphics.h"
#include "plot/lowlevel.h"
#include "plot/mapping.h"
#include "textio/format.h"
#include "textio/text.h"

namespace plot {

namespace {

// Line kind of frame lines and ticks: solid, thick.
constexpr std::int32_t kFrameLineKind = 6;
constexpr double kMajorTick = 240.0;
constexpr double kMinorTick = 80.0;
// Distances of labels and captions from the axis line and the label line.
constexpr double kXLabelGap = 144.0;
constexpr double kYLabelGap = 64.0;
constexpr double kXCaptionGap = 288.0;
constexpr double kYCaptionGapRotated = 352.0;
constexpr double kYCaptionGapUpright = 384.0;
constexpr double kBarLabelLine = 384.0;
constexpr double kTitleY = 392.0;
// An axis whose step would give more ticks than this cannot be drawn.
constexpr double kMaxTicks = 100000.0;

struct Scales {
    float x;
    float y;
};

// A cartesian axis' side: the axis line (y of a horizontal axis, x of a
// vertical one) and the inward direction d.
struct Side {
    bool horizontal;
    double line;
    double d;
};

Side sideOf(std::int32_t position) {
    switch (position) {
        case kBottom: return {true, kFrameBottom, -1.0};
        case kTop: return {true, kFrameTop, 1.0};
        case kLeft: return {false, kFrameLeft, 1.0};
        default: return {false, kFrameRight, -1.0};
    }
}

void drawFrameLine(std::int32_t position) {
    switch (position) {
        case kBottom: SCILINE_W(kFrameLineKind, kFrameLeft, kFrameBottom, kFrameRight, kFrameBottom); break;
        case kTop: SCILINE_W(kFrameLineKind, kFrameLeft, kFrameTop, kFrameRight, kFrameTop); break;
        case kLeft: SCILINE_W(kFrameLineKind, kFrameLeft, kFrameBottom, kFrameLeft, kFrameTop); break;
        case kRight: SCILINE_W(kFrameLineKind, kFrameRight, kFrameTop, kFrameRight, kFrameBottom); break;
        default: break;
    }
}

std::int32_t oppositePosition(std::int32_t position) {
    switch (position) {
        case kBottom: return kTop;
        case kTop: return kBottom;
        case kLeft: return kRight;
        default: return kLeft;
    }
}

// A tick at `at` along the axis, of length len, in the tick style.
void drawTick(const Side& s, std::int32_t style, double at, double len) {
    double a = 0.0;
    double b = 0.0;
    switch (style) {
        case kTicksInside:
            a = s.line + s.d * len;
            b = s.line;
            break;
        case kTicksOutside:
            a = s.line - s.d * len;
            b = s.line;
            break;
        case kTicksCross:
            a = s.line + s.d * len;
            b = s.line - s.d * len;
            break;
        default: return;
    }
    // Ticks of a horizontal axis run from a to b, those of a vertical axis
    // from b to a.
    if (s.horizontal) {
        SCILINE_W(kFrameLineKind, at, a, at, b);
    } else {
        SCILINE_W(kFrameLineKind, b, at, a, at);
    }
}

// Distance of the label line from the axis line: the gap beyond inside
// ticks (and for an axis without ticks), tick length + gap otherwise.
double labelDistance(std::int32_t style, double len, double gap) {
    return style == kTicksOutside || style == kTicksCross ? len + gap : gap;
}

// Grid lines run across the whole frame.
void drawGridLine(const Side& s, double at, const AXIS_SETTINGS& a) {
    platform::setColor(a.gridColor);
    if (s.horizontal) {
        SCILINE_W(a.gridLineKind, at, kFrameTop, at, kFrameBottom);
    } else {
        SCILINE_W(a.gridLineKind, kFrameLeft, at, kFrameRight, at);
    }
}

constexpr std::int32_t kMaxLabelDecimals = 9;
std::int32_t clampedDecimals(std::int32_t d) { return std::clamp(d, 0, kMaxLabelDecimals); }

// The digits after the point of a number text that are not trailing zeros
// (0 for a whole number and for an exponent form).
std::int32_t decimalsNeeded(std::string_view text) {
    const auto dot = text.find('.');
    if (dot == std::string_view::npos || text.find_first_of("Ee") != std::string_view::npos) return 0;
    const auto last = text.find_last_not_of("0 ");
    return last == std::string_view::npos || last <= dot ? 0 : static_cast<std::int32_t>(last - dot);
}

// LOADCHR's automatic form (width 15, 4 decimals), left-justified and
// shortened, with more decimals below 0.1 where four would round away one of
// the value's first four significant digits (0.00025, not 0.0003).
std::string automaticForm(double v) {
    textio::FixedString<16> t;
    core::LOADCHR(static_cast<float>(v), std::span<char>(t.data(), t.size()), 0, 15, 4);
    std::string s(textio::trimRight(t.view()));
    const double size = std::abs(static_cast<float>(v));
    if (!(size > 0.0 && size < 0.1) || s.find_first_of("Ee") != std::string::npos) return s;
    const auto decimals = std::clamp(3 - static_cast<std::int32_t>(std::floor(std::log10(size))), 4, kMaxLabelDecimals);
    std::string f = textio::formatF(static_cast<float>(v), 15, decimals);
    f.erase(0, std::min(f.find_first_not_of(' '), f.size()));
    f.resize(16, ' ');
    core::KZZERO1(f);
    return std::string(textio::trimRight(f));
}

// A tick label: the automatic form (automaticForm), or the axis' own mode
// and decimals (or more, where given). A whole value loses
// its decimal point (in the automatic form, and on an X axis in the
// axis' fixed form too); any other keeps the decimals it needs, or in the
// automatic form `shared` decimals (those the axis' labels need) where
// given, so that one axis writes its labels alike.
// With `exponent` the automatic form writes every number but 0 as an
// exponent (1.0E4, 7.5E3), shortened alike.
std::string tickLabel(double v, const AXIS_SETTINGS& a, bool yAxis, std::int32_t decimals = -1, bool exponent = false,
                      std::int32_t shared = 0) {
    textio::FixedString<16> t;
    std::span<char> field(t.data(), t.size());
    if (exponent && a.labelNumberMode == 0 && v != 0.0) {
        std::string e = textio::format1PE(static_cast<float>(v), 15, 4);
        core::KZZERO1(e);
        return std::string(textio::trimRight(e));
    }
    if (a.labelNumberMode > 0)
        core::LOADCHR(static_cast<float>(v), field, a.labelNumberMode, 15,
                      clampedDecimals(decimals >= 0 ? decimals : a.decimals));
    std::string s = a.labelNumberMode > 0 ? std::string(textio::trimRight(t.view())) : automaticForm(v);
    const bool fixed = s.find('.') != std::string::npos && s.find_first_of("Ee") == std::string::npos;
    const bool cut = a.labelNumberMode == 0 || (!yAxis && a.labelNumberMode != 2);
    if (!fixed || !cut) return s;
    if (decimalsNeeded(s) == 0) return s.substr(0, s.find('.'));
    if (a.labelNumberMode == 0 && shared > decimalsNeeded(s)) {
        const std::string f = textio::formatF(static_cast<float>(v), 15, shared);
        return f.substr(std::min(f.find_first_not_of(' '), f.size()));
    }
    return s;
}

// F10.d, the labels of polar axes.
std::string polarLabel(double v, std::int32_t decimals) { return textio::formatF(v, 10, clampedDecimals(decimals)); }

// A value that lies within rounding of zero is zero (the walk adds minor
// steps to the low end).
double snapToZero(double v, double step) { return std::abs(v) <= 1e-9 * std::abs(step) ? 0.0 : v; }

// Range of a cartesian axis as drawn: the nearest whole powers on a
// logarithmic axis.
struct AxisRange {
    bool log = false;
    double base = 1.0;
    double L = 0.0, H = 0.0;  // exponents of a logarithmic axis
    double lo = 0.0, hi = 0.0;
    std::int32_t minor = 1;
    double minorStep = 0.0;
    double ticks = 0.0;  // ticks after the first
};

AxisRange rangeOf(const AXIS_SETTINGS& a, std::int32_t graphType) {
    AxisRange r;
    r.minor = a.minorIntervals;
    if (a.function != kLinear) {
        r.log = true;
        r.base = logBase(a.function);
        r.L = std::nearbyint(logOfBaseValue(a.low, r.base));
        r.H = std::nearbyint(logOfBaseValue(a.high, r.base));
        r.lo = std::pow(r.base, r.L);
        r.hi = std::pow(r.base, r.H);
        r.minorStep = (r.lo * r.base - r.lo) / r.minor;
        r.ticks = std::trunc(static_cast<double>(r.minor) * (r.H - r.L));
    } else {
        r.lo = a.low;
        r.hi = a.high;
        if (a.axisType == kAxisX && graphType >= kLabelBars && graphType <= kLabelErrors) r.minor = 1;
        r.minorStep = a.step / r.minor;
        r.ticks = std::nearbyint((r.hi - r.lo) / r.minorStep);
    }
    return r;
}

// Axis checks beyond the usual ones that keep the drawing finite: finite
// limits and step, a logarithmic axis above 0 spanning at least one power,
// and a bounded number of ticks.
bool drawable(const AXIS_SETTINGS& a, std::int32_t graphType) {
    if (!std::isfinite(a.low) || !std::isfinite(a.high) || !std::isfinite(a.step)) return false;
    if (a.function != kLinear) {
        if (!(a.low > 0.0) || !(a.high > 0.0)) return false;
    }
    const AxisRange r = rangeOf(a, graphType);
    if (r.log && !(r.H > r.L)) return false;
    return std::isfinite(r.ticks) && std::abs(r.ticks) <= kMaxTicks;
}

// Whether a label reads as zero: no digit but 0 before its exponent.
bool readsAsZero(std::string_view label) {
    for (char c : label) {
        if (c == 'E' || c == 'e') break;
        if (c >= '1' && c <= '9') return false;
    }
    return true;
}

// The decimals of the decade labels of a logarithmic axis in the axis' own
// number format, one per power from the lowest: the axis' decimals at
// least, and more for a label that would read like a neighbour's (0.01 and
// 0.001 both "0.0" with one decimal) or as zero, which no point of the
// axis is. Empty for every other axis: its labels keep the axis' decimals.
std::vector<std::int32_t> decadeLabelDecimals(const AXIS_SETTINGS& a, const AxisRange& r, bool yAxis,
                                              double labelScale) {
    if (!r.log || a.labelNumberMode <= 0) return {};
    const auto count = static_cast<std::size_t>(r.H - r.L) + 1;
    std::vector<double> values(count);
    for (std::size_t p = 0; p < count; ++p) {
        const double v = std::pow(r.base, r.L + static_cast<double>(p));
        values[p] = yAxis ? v * labelScale : v;
    }
    std::vector<std::int32_t> decimals(count, clampedDecimals(a.decimals));
    for (std::size_t p = 0; p < count; ++p) {
        std::int32_t& d = decimals[p];
        const auto alike = [&] {
            const std::string own = tickLabel(values[p], a, yAxis, d);
            if (readsAsZero(own)) return true;
            if (p > 0 && tickLabel(values[p - 1], a, yAxis, d) == own) return true;
            return p + 1 < count && tickLabel(values[p + 1], a, yAxis, d) == own;
        };
        while (d < kMaxLabelDecimals && alike()) ++d;
    }
    return decimals;
}

// The values of an axis' major ticks, as its labels show them.
std::vector<double> majorValues(const AXIS_SETTINGS& a, const AxisRange& r, double labelScale) {
    std::vector<double> values;
    const double scale = a.axisType == kAxisY ? labelScale : 1.0;
    if (r.log) {
        for (double p = r.L; p <= r.H; ++p) values.push_back(std::pow(r.base, p) * scale);
        return values;
    }
    const auto n = static_cast<std::int64_t>(r.ticks);
    for (std::int64_t j = 0; j <= n; j += std::max<std::int32_t>(r.minor, 1))
        values.push_back(snapToZero(r.lo + static_cast<double>(j) * r.minorStep, r.minorStep) * scale);
    return values;
}

// Whether the automatic number form writes every label of the axis as an
// exponent: one form for the whole axis, the one its largest label needs
// (or the exponent where a label would otherwise read as 0).
bool exponentLabels(const AXIS_SETTINGS& a, const AxisRange& r, double labelScale) {
    if (a.labelNumberMode != 0) return false;
    const std::vector<double> values = majorValues(a, r, labelScale);
    if (values.empty()) return false;
    const bool yAxis = a.axisType == kAxisY;
    const double largest =
        *std::max_element(values.begin(), values.end(), [](double p, double q) { return std::abs(p) < std::abs(q); });
    if (tickLabel(largest, a, yAxis).find('E') != std::string::npos) return true;
    return std::any_of(values.begin(), values.end(), [&](double v) {
        const std::string label = tickLabel(v, a, yAxis);
        return label.find('E') != std::string::npos || (v != 0.0 && readsAsZero(label));
    });
}

// The decimals the automatic labels of a linear axis share: as many as its
// label that needs most (0.25 beside 0.5 gives 0.50). A logarithmic axis
// writes each power with its own.
std::int32_t sharedDecimals(const AXIS_SETTINGS& a, const AxisRange& r, double labelScale, bool exponent) {
    if (r.log || exponent || a.labelNumberMode != 0) return 0;
    std::int32_t most = 0;
    for (double v : majorValues(a, r, labelScale))
        most = std::max(most, decimalsNeeded(tickLabel(v, a, a.axisType == kAxisY)));
    return most;
}

// ---------------------------------------------------------------- cartesian

std::int32_t cartesianChecks(std::int32_t axisCount, std::span<const AXIS_SETTINGS> axes, std::int32_t graphType) {
    if (axisCount < 2 || axisCount > 4) return kBadAxis;
    bool taken[5] = {};
    for (std::int32_t i = 0; i < axisCount; ++i) {
        const AXIS_SETTINGS& a = axes[static_cast<std::size_t>(i)];
        if (a.axisType < kAxisX || a.axisType > kAxisTheta) return kBadAxis;
        if (a.position < kBottom || a.position > kRight) return kBadAxis;
        if (a.axisType == kAxisX && a.position != kBottom && a.position != kTop) return kBadAxis;
        if (a.axisType == kAxisY && a.position != kLeft && a.position != kRight) return kBadAxis;
        if (a.function < kLinear || a.function > kLog2) return kBadAxis;
        if (taken[a.position]) return kBadAxis;
        taken[a.position] = true;
        if (!(a.step > 0.0) || !(a.high > a.low)) return kBadAxis;
        if ((a.axisType == kAxisX || a.axisType == kAxisY) && !drawable(a, graphType)) return kBadAxis;
    }
    return kDone;
}

void zeroLine(const AXIS_SETTINGS& a, const AxisRange& r) {
    if (a.gridStyle != kGridZero && a.gridStyle != kGridMajorZero && a.gridStyle != kGridAllZero) return;
    // Only where zero lies on the axis.
    if (r.log || r.lo > 0.0 || r.hi < 0.0) return;
    platform::setColor(a.majorTickColor);
    if (a.axisType == kAxisX) {
        const double x0 = kFrameLeft - r.lo / (r.hi - r.lo) * kFrameWidth;
        SCILINE_W(a.gridLineKind, x0, kFrameTop, x0, kFrameBottom);
    } else {
        const double y0 = kFrameBottom + r.lo / (r.hi - r.lo) * kFrameHeight;
        SCILINE_W(a.gridLineKind, kFrameLeft, y0, kFrameRight, y0);
    }
}

// X axis of a labelled-value graph: one slot per minor step, ticks and grid
// in the slots' middles, no numbers (the series routine labels the slots).
std::int32_t slotAxis(const AXIS_SETTINGS& a, const AxisRange& r, Scales sc) {
    const Side s = sideOf(a.position);
    platform::setColor(a.majorTickColor);
    if (SCISETFONT(a.labelFontKind, a.labelFontFace, a.labelFontSize) < 0) return kBadFont;
    const std::int64_t n = static_cast<std::int64_t>(r.ticks);
    for (std::int64_t j = 0; j < n; ++j) {
        const double x = ((static_cast<double>(j) + 0.5) * r.minorStep / (r.hi - r.lo)) * kFrameWidth + kFrameLeft;
        if (a.gridStyle != kNoGrid && a.gridStyle != kGridZero) {
            drawGridLine(s, x, a);
            platform::setColor(a.majorTickColor);
        }
        drawTick(s, a.tickStyle, x, kMajorTick);
    }
    const double labelLine = s.line - s.d * kBarLabelLine;
    SCISETFONT(a.captionFontKind, a.captionFontFace, a.captionFontSize);
    platform::setColor(a.captionColor);
    const double captionY = labelLine - s.d * kXCaptionGap;
    SCICENTER(sc.x, sc.y, kFrameLeft, kFrameRight, captionY, captionY, a.caption.view());
    return kDone;
}

// A label's box in window units.
struct LabelBox {
    double x1, y1, x2, y2;
    bool meets(const LabelBox& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
};

// The box of a tick label centred on (x, y), or ending at x (atEnd) or
// starting there, centred on y.
LabelBox labelBox(Scales sc, double x, double y, std::string_view text, int align) {
    const double w = double(platform::textExtent(text)) * sc.x;
    const double h = double(SCIGETTEXTHEIGHT()) * sc.y;
    const double x1 = align < 0 ? x - w : align == 0 ? x - w / 2.0 : x;
    return {x1, y - h / 2.0, x1 + w, y + h / 2.0};
}

// The tick walk of an X or Y axis: minor ticks between the major ones,
// grid lines, labels at the major ticks, then the caption. A Y label that
// would come within a character's width of a number of an axis drawn
// before (the first numbers of the two axes at the origin) gives way; the
// labels drawn join `placed`.
std::int32_t numberedAxis(const AXIS_SETTINGS& a, const AxisRange& r, Scales sc, double labelScale,
                          std::vector<LabelBox>& placed) {
    const std::size_t before = placed.size();
    const bool yAxis = a.axisType == kAxisY;
    const Side s = sideOf(a.position);
    platform::setColor(a.minorTickColor);
    if (SCISETFONT(a.labelFontKind, a.labelFontFace, a.labelFontSize) < 0) return kBadFont;

    const std::int64_t n = static_cast<std::int64_t>(r.ticks);
    const double majorLabelAt = s.line - s.d * labelDistance(a.tickStyle, kMajorTick, yAxis ? kYLabelGap : kXLabelGap);
    const std::vector<std::int32_t> decadeDecimals = decadeLabelDecimals(a, r, yAxis, labelScale);
    const bool exponent = exponentLabels(a, r, labelScale);
    const std::int32_t shared = sharedDecimals(a, r, labelScale, exponent);
    double lastLabelWidth = 0.0;
    double v = r.lo;
    double minorStep = r.minorStep;
    std::int32_t k = 0;
    std::int32_t p = 0;
    for (std::int64_t j = 0; j <= n; ++j) {
        // 1. Position along the axis.
        const double f = r.log ? (logOfBaseValue(v, r.base) - r.L) / (r.H - r.L) : (v - r.lo) / (r.hi - r.lo);
        const double at = yAxis ? kFrameBottom - f * kFrameHeight : f * kFrameWidth + kFrameLeft;
        // 2.-3. Grid line and tick length.
        double len = kMinorTick;
        if (k != 0) {
            if (a.gridStyle == kGridMajorMinor || a.gridStyle == kGridAllZero) {
                drawGridLine(s, at, a);
                platform::setColor(a.minorTickColor);
            }
        } else {
            if (j != 0 && j != n && a.gridStyle != kNoGrid && a.gridStyle != kGridZero) drawGridLine(s, at, a);
            len = kMajorTick;
            platform::setColor(a.majorTickColor);
        }
        // 5. Tick.
        drawTick(s, a.tickStyle, at, len);
        // 4., 6. Label at a major tick.
        if (k == 0) {
            const double value = yAxis ? v * labelScale : v;
            const auto decade = static_cast<std::size_t>(p);
            const std::string text = tickLabel(
                value, a, yAxis, decade < decadeDecimals.size() ? decadeDecimals[decade] : -1, exponent, shared);
            // An upright label of a Y axis that would come within a
            // character's width of a number of an axis drawn before (the X
            // axis' first one, at the origin) steps aside, away from the
            // frame, until it stands that far from it.
            const bool upright = !yAxis || !textio::isTrue(a.rotateLabels);
            const int align = !yAxis ? 0 : a.position == kLeft ? -1 : 1;
            double labelAt = majorLabelAt;
            LabelBox box = yAxis ? labelBox(sc, labelAt, at, text, align) : labelBox(sc, at, labelAt, text, align);
            // Two numbers keep at least a character's width apart.
            const double gap = double(platform::textExtent("0"));
            for (std::size_t i = 0; yAxis && upright && i < before; ++i) {
                const LabelBox& o = placed[i];
                const LabelBox near{o.x1 - gap * sc.x, o.y1 - gap * sc.y, o.x2 + gap * sc.x, o.y2 + gap * sc.y};
                if (!box.meets(near)) continue;
                const double shift = align < 0 ? near.x1 - box.x2 : near.x2 - box.x1;
                labelAt += shift;
                box.x1 += shift;
                box.x2 += shift;
            }
            if (upright) placed.push_back(box);
            if (!yAxis) {
                SCICENTER(sc.x, sc.y, at, at, majorLabelAt, majorLabelAt, text);
            } else if (textio::isTrue(a.rotateLabels)) {
                SCIROTENDCENTER(sc.x, sc.y, majorLabelAt, a.position == kLeft, at, at, text);
            } else if (a.position == kLeft) {
                double xa = 0.0, ya = 0.0;
                SCIENDCENTER(sc.x, sc.y, labelAt, true, at, at, xa, ya, true, text, lastLabelWidth);
            } else {
                double xa = labelAt, ya = 0.0, unused = 0.0;
                SCIENDCENTER(sc.x, sc.y, labelAt, false, at, at, xa, ya, true, text, unused);
                lastLabelWidth = xa - majorLabelAt;
            }
            platform::setColor(a.minorTickColor);
        }
        // 7. Advance.
        ++k;
        if (k == r.minor) {
            k = 0;
            ++p;
            if (r.log) {
                v = std::pow(r.base, r.L + p);
                minorStep = (v * r.base - v) / r.minor;
            }
        }
        if (!r.log) {
            v = snapToZero(r.lo + static_cast<double>(j + 1) * minorStep, minorStep);
        } else if (k != 0) {
            v += minorStep;
        }
    }

    // Caption.
    SCISETFONT(a.captionFontKind, a.captionFontFace, a.captionFontSize);
    platform::setColor(a.captionColor);
    if (!yAxis) {
        const double captionY = majorLabelAt - s.d * kXCaptionGap;
        SCICENTER(sc.x, sc.y, kFrameLeft, kFrameRight, captionY, captionY, a.caption.view());
    } else {
        double captionX = 0.0;
        if (textio::isTrue(a.rotateLabels)) {
            captionX = majorLabelAt - s.d * kYCaptionGapRotated;
        } else {
            // Beyond the widest reach of the labels: the last label's width.
            captionX = std::trunc(majorLabelAt - s.d * (lastLabelWidth + kYCaptionGapUpright));
        }
        SCIROTCENTER(sc.x, sc.y, captionX, captionX, kFrameTop, kFrameBottom, a.caption.view());
    }
    return kDone;
}

std::int32_t cartesianGraph(const GRAPH_SETTINGS& g, std::int32_t axisCount, std::span<const AXIS_SETTINGS> axes,
                            Scales sc, double labelScale) {
    if (const std::int32_t c = cartesianChecks(axisCount, axes, g.graphType); c != kDone) return c;
    const auto used = axes.first(static_cast<std::size_t>(axisCount));

    // Frame lines; an axis also closes the opposite side when no axis holds it.
    for (const AXIS_SETTINGS& a : used) {
        platform::setColor(a.axisColor);
        drawFrameLine(a.position);
        const std::int32_t opposite = oppositePosition(a.position);
        const bool held =
            std::any_of(used.begin(), used.end(), [&](const AXIS_SETTINGS& o) { return o.position == opposite; });
        if (!held) drawFrameLine(opposite);
    }

    std::vector<LabelBox> placed;
    for (const AXIS_SETTINGS& a : used) {
        if (a.axisType != kAxisX && a.axisType != kAxisY) continue;  // R and theta: frame line only
        const AxisRange r = rangeOf(a, g.graphType);
        zeroLine(a, r);
        std::int32_t code = kDone;
        if (a.axisType == kAxisX && g.graphType >= kLabelBars && g.graphType <= kLabelErrors) {
            code = slotAxis(a, r, sc);
        } else {
            code = numberedAxis(a, r, sc, labelScale, placed);
        }
        if (code != kDone) return code;
    }
    return kDone;
}

// ---------------------------------------------------------------- polar

double startAngle(std::int32_t position) {
    switch (position) {
        case kBottom: return 3.0 * kPi / 2.0;
        case kTop: return kPi / 2.0;
        case kLeft: return kPi;
        default: return 0.0;
    }
}

// Cosine or sine with the rounding noise of the quarter turns removed.
double cleanTrig(double c) {
    constexpr double kEps = 2.220446049250313e-16;
    if (std::abs(c) < kEps) return 0.0;
    if (std::abs(std::abs(c) - 1.0) < kEps) return c > 0.0 ? 1.0 : -1.0;
    return c;
}

bool polarAxisDrawable(const AXIS_SETTINGS& a) {
    if (!std::isfinite(a.low) || !std::isfinite(a.high) || !std::isfinite(a.step)) return false;
    if (!(a.step > 0.0) || !(a.high > a.low) || a.minorIntervals < 1) return false;
    return (a.high - a.low) / (a.step / a.minorIntervals) <= kMaxTicks;
}

std::int32_t polarGraph(std::int32_t axisCount, std::span<const AXIS_SETTINGS> axes, Scales sc) {
    // 1. One radius and one angle axis, no zero line.
    if (axisCount != 2) return kBadAxis;
    const AXIS_SETTINGS* radius = nullptr;
    const AXIS_SETTINGS* angle = nullptr;
    for (std::size_t i = 0; i < 2; ++i) {
        if (axes[i].axisType == kAxisR) radius = &axes[i];
        if (axes[i].axisType == kAxisTheta) angle = &axes[i];
    }
    if (radius == nullptr || angle == nullptr) return kBadAxis;
    for (const AXIS_SETTINGS* a : {radius, angle}) {
        if (a->gridStyle == kGridZero || a->gridStyle == kGridAllZero) return kBadAxis;
        if (!polarAxisDrawable(*a)) return kBadAxis;
    }

    // 2. Cross and circle.
    platform::setColor(radius->axisColor);
    SCILINE_W(kFrameLineKind, kPolarCentreX - kPolarRadius, kPolarCentreY, kPolarCentreX + kPolarRadius, kPolarCentreY);
    SCILINE_W(kFrameLineKind, kPolarCentreX, 856.0, kPolarCentreX, 5976.0);
    platform::setColor(angle->axisColor);
    SCICIRCLE_W(kPolarCentreX, kPolarCentreY, kPolarRadius, kFrameLineKind,
                static_cast<std::int16_t>(platform::Shape::Border));

    // 3. Radius axis: ticks on both sides of the centre, grid circles.
    {
        const AXIS_SETTINGS& a = *radius;
        if (SCISETFONT(a.labelFontKind, a.labelFontFace, a.labelFontSize) < 0) return kBadFont;
        const double d = a.position == kTop ? 1.0 : -1.0;
        const double minorStep = a.step / a.minorIntervals;
        const std::int64_t n = static_cast<std::int64_t>(std::nearbyint((a.high - a.low) / minorStep));
        double lastR = 0.0;
        const double labelLine = kPolarCentreY - d * labelDistance(a.tickStyle, kMajorTick, kXLabelGap);
        std::int32_t k = 0;
        for (std::int64_t j = 0; j <= n; ++j) {
            const double v = snapToZero(a.low + static_cast<double>(j) * minorStep, minorStep);
            const double r = ((v - a.low) / (a.high - a.low)) * kPolarRadius;
            double len = kMinorTick;
            bool grid = false;
            if (k == 0) {
                platform::setColor(a.majorTickColor);
                len = kMajorTick;
                grid = j != 0 && j != n && a.gridStyle != kNoGrid && a.gridStyle != kGridZero;
            } else {
                platform::setColor(a.minorTickColor);
                grid = a.gridStyle == kGridMajorMinor || a.gridStyle == kGridAllZero;
            }
            if (grid) {
                const int tickColor = platform::setColor(a.gridColor);
                SCICIRCLE_W(kPolarCentreX, kPolarCentreY, r, a.gridLineKind,
                            static_cast<std::int16_t>(platform::Shape::Border));
                platform::setColor(tickColor);
            }
            const Side s{true, kPolarCentreY, d};
            drawTick(s, a.tickStyle, kPolarCentreX + r, len);
            drawTick(s, a.tickStyle, kPolarCentreX - r, len);
            if (k == 0) {
                SCICENTER(sc.x, sc.y, kPolarCentreX + r, kPolarCentreX + r, labelLine, labelLine,
                          polarLabel(v, a.decimals));
            }
            lastR = r;
            if (++k == a.minorIntervals) k = 0;
        }
        SCISETFONT(a.captionFontKind, a.captionFontFace, a.captionFontSize);
        platform::setColor(a.captionColor);
        const double captionY = labelLine - d * kXCaptionGap;
        SCICENTER(sc.x, sc.y, kPolarCentreX, kPolarCentreX + lastR, captionY, captionY, a.caption.view());
    }

    // 4. Angle axis: ticks around the circle, radial grid lines, labels
    // outside; its caption is not drawn.
    {
        const AXIS_SETTINGS& a = *angle;
        if (SCISETFONT(a.labelFontKind, a.labelFontFace, a.labelFontSize) < 0) return kBadFont;
        const double minorStep = a.step / a.minorIntervals;
        double angleStep = 2.0 * kPi / ((a.high - a.low) / minorStep);
        double start = startAngle(a.position);
        if (!textio::isTrue(a.angleDirection)) {
            angleStep = -angleStep;
            start = -start;
        }
        const std::int64_t n = static_cast<std::int64_t>(std::nearbyint((a.high - a.low) / minorStep));
        double ang = start;
        std::int32_t k = 0;
        for (std::int64_t j = 0; j < n; ++j) {
            const double c = cleanTrig(std::cos(ang));
            const double sn = cleanTrig(std::sin(ang));
            const bool major = k == 0;
            const double len = major ? kMajorTick : kMinorTick;
            platform::setColor(major ? a.majorTickColor : a.minorTickColor);
            double r1 = kPolarRadius - len, r2 = kPolarRadius, rl = kPolarRadius + len;
            if (a.tickStyle == kTicksOutside) {
                r1 = kPolarRadius;
                r2 = kPolarRadius + len;
                rl = kPolarRadius + 2.0 * len;
            } else if (a.tickStyle == kTicksCross) {
                r2 = kPolarRadius + len;
                rl = kPolarRadius + 2.0 * len;
            }
            const bool grid = major ? a.gridStyle != kNoGrid && a.gridStyle != kGridZero
                                    : a.gridStyle == kGridMajorMinor || a.gridStyle == kGridAllZero;
            if (grid) {
                const int tickColor = platform::setColor(a.gridColor);
                SCILINE_W(a.gridLineKind, kPolarCentreX, kPolarCentreY, kPolarCentreX + kPolarRadius * c,
                          kPolarCentreY + kPolarRadius * sn);
                platform::setColor(tickColor);
            }
            if (a.tickStyle != kNoTicks) {
                SCILINE_W(kFrameLineKind, kPolarCentreX + r1 * c, kPolarCentreY + r1 * sn, kPolarCentreX + r2 * c,
                          kPolarCentreY + r2 * sn);
            }
            if (major) {
                const double lx = kPolarCentreX + rl * c;
                const double ly = kPolarCentreY + rl * sn;
                const double value = snapToZero(a.low + static_cast<double>(j) * minorStep, minorStep);
                SCICENTER(sc.x, sc.y, lx, lx, ly, ly, polarLabel(value, a.decimals));
            }
            ang += angleStep;
            if (++k == a.minorIntervals) {
                k = 0;
                ang = static_cast<double>(j + 1) * angleStep + start;
            }
        }
    }
    return kDone;
}

}  // namespace

std::int32_t PLOTGRAPH(GRAPH_SETTINGS& graph, std::int32_t axisCount, std::span<const AXIS_SETTINGS> axes,
                       std::int32_t seriesCount, double labelScale) {
    // 1.
    if (axisCount < 1 || seriesCount < 1 || axes.size() < static_cast<std::size_t>(axisCount)) return kBadCount;
    GRAPH_SETTINGS g = graph;
    // 2. Window, viewport, background, window coordinates.
    if (!SCIGRAPHICSMODE(g)) return kNoGraphics;
    // 3. Outline of the whole window.
    platform::rectangle(platform::Shape::Border, 0.0, 0.0, kWindowWidth, kWindowHeight);
    const Scales sc{static_cast<float>(kWindowWidth / (g.screenRight - g.screenLeft + 1)),
                    static_cast<float>(kWindowHeight / (g.screenBottom - g.screenTop + 1))};
    platform::initializeFonts();
    platform::setTextDirection(1, 0);
    // 4. Title.
    if (SCISETFONT(g.titleFontKind, g.titleFontFace, g.titleFontSize) < 1) return kBadFont;
    platform::setColor(g.titleColor);
    SCICENTER(sc.x, sc.y, 0.0, kWindowWidth, kTitleY, kTitleY, g.title.view());
    // 5. The second title's font is selected, the text is not drawn.
    if (SCISETFONT(g.secondTitleFontKind, g.titleFontFace, g.titleFontSize) < 1) return kBadFont;
    platform::setColor(g.secondTitleColor);
    platform::setColor(g.axisColor);
    // 6.
    const std::int32_t code =
        g.graphType == kPolar ? polarGraph(axisCount, axes, sc) : cartesianGraph(g, axisCount, axes, sc, labelScale);
    if (code != kDone) return code;
    ++g.graphDrawnCount;
    g.seriesAnnounced += seriesCount;
    graph = g;
    return kDone;
}

}  // namespace plot
