// Labelled-value series (graph types 1 to 3): PLOTLABELDATA and
// PLOTLABELMULTIDATA. Slot p covers x from p - 1 to p on the X axis.
#include <optional>

#include "platform/api/graphics.h"
#include "plot/defaults.h"
#include "plot/draw.h"
#include "plot/graph.h"
#include "plot/lowlevel.h"
#include "plot/mapping.h"

namespace plot {

namespace {

// Gap between the X axis line and the slot labels' line, window units.
constexpr double kSlotLabelGap = 342.0;
// Bars are narrower than their share of the slot by this much.
constexpr double kBarGap = 16.0;

}  // namespace

// The single series record is passed on as a one-element span with a count of 1, so every check
// and drawing step is that of PLOTLABELMULTIDATA.
std::int32_t PLOTLABELDATA(GRAPH_SETTINGS& graph, std::span<const std::string> labels, std::span<const float> data,
                           const DATA_SETTINGS& series, const AXIS_SETTINGS& xAxis, const AXIS_SETTINGS& yAxis) {
    return PLOTLABELMULTIDATA(graph, labels, data, 1, std::span<const DATA_SETTINGS>(&series, 1), xAxis, yAxis);
}

// Works on a copy g of the graph record and copies it back only at the end, so any early return
// leaves the caller's record, including seriesDrawn, as it was. The order is: checks, then bars or
// lines, then slot labels, then legend entries.
std::int32_t PLOTLABELMULTIDATA(GRAPH_SETTINGS& graph, std::span<const std::string> labels, std::span<const float> data,
                                std::int32_t seriesCount, std::span<const DATA_SETTINGS> series,
                                const AXIS_SETTINGS& xAxis, const AXIS_SETTINGS& yAxis) {
    // 1.
    if (seriesCount < 1 || series.size() < static_cast<std::size_t>(seriesCount)) return kBadCount;
    // Only the first seriesCount records are used; any further records in the span are ignored.
    const auto all = series.first(static_cast<std::size_t>(seriesCount));
    GRAPH_SETTINGS g = graph;
    if (g.graphDrawnCount == 0) return kGraphNotDrawn;
    if (SCISETFONT(g.titleFontKind, g.titleFontFace, g.titleFontSize) < 1) return kBadFont;
    // 2.
    for (const DATA_SETTINGS& d : all)
        if (d.points < 1 || d.elementsPerPoint < 1 || d.elementsPerPoint > 2) return kBadSeriesShape;
    // 3. One slot per point of the first series.
    const std::int32_t slots = all[0].points;
    // For a first series of 5 points the X axis must be linear, low 0, high 5, step 1; any other X
    // axis returns kBadAxis before anything is drawn.
    if (xAxis.function != kLinear || xAxis.low != 0.0 || xAxis.step != 1.0 || xAxis.high != slots) return kBadAxis;
    const auto xs = axisScale(xAxis);
    const auto ys = axisScale(yAxis);
    if (!xs || !ys) return kBadAxis;
    auto wx = [&](double x) { return frameX(*xs->fraction(x)); };
    // wy gives nullopt for a value the Y axis cannot map, and every caller skips such a point.
    auto wy = [&](double y) -> std::optional<double> {
        const auto f = ys->fraction(y);
        return f ? std::optional<double>(frameY(*f)) : std::nullopt;
    };
    // Reads element e of point p of series s, all 1-based, through that series' own record.
    auto value = [&](std::int32_t s, std::int32_t p, std::int32_t e) {
        return static_cast<double>(readPackedElement(data, all[static_cast<std::size_t>(s - 1)], s, p, e));
    };

    if (g.graphType == kLabelBars) {
        // 4. Grouped bars: each series' bar 1 / (N + 0.5) of a slot wide,
        // the group a quarter bar into the slot.
        const double share = 1.0 / (seriesCount + 0.5);
        // Example: with 2 series, share is 1 / 2.5 = 0.4, so the bars start 0.1 and 0.5 into the
        // slot and the group ends 0.1 short of the next slot. With the 7040-unit frame and 4
        // slots, slotWidth is 1760 and each bar is 704 - 16 = 688 units wide.
        const double slotWidth = kFrameWidth / (xs->hi - xs->lo);
        const double barWidth = slotWidth * share - kBarGap;
        // Bars rise from the frame bottom when Y starts at 0 or above. Otherwise they rise from y
        // = 0, or from the frame bottom if 0 cannot be mapped.
        const double baseline = yAxis.low >= 0.0 ? kFrameBottom : wy(0.0).value_or(kFrameBottom);
        for (std::int32_t p = 1; p <= slots; ++p) {
            for (std::int32_t s = 1; s <= seriesCount; ++s) {
                const DATA_SETTINGS& d = all[static_cast<std::size_t>(s - 1)];
                // A series shorter than the first leaves its bars out of the later slots.
                if (p > d.points) continue;
                const double left = wx(p - 1 + 0.25 * share + (s - 1) * share);
                const auto top = wy(value(s, p, 1));
                if (!top) continue;
                SCIDRAWBAR(static_cast<float>(left), static_cast<float>(baseline), static_cast<float>(barWidth),
                           static_cast<float>(*top - baseline), d.fillKind, d.fillColor);
            }
        }
    } else if (g.graphType == kLabelLines || g.graphType == kLabelErrors) {
        // 5. Slot centres joined by lines, then error bars and markers.
        for (std::int32_t s = 1; s <= seriesCount; ++s) {
            const DATA_SETTINGS& d = all[static_cast<std::size_t>(s - 1)];
            platform::setColor(d.lineColor);
            // A series with line kind 0 gets no line here, but its markers are still drawn in the
            // second pass.
            if (d.lineKind == 0) continue;  // no line
            std::optional<double> previousY;
            for (std::int32_t p = 1; p <= d.points; ++p) {
                const auto y = wy(value(s, p, 1));
                // Joins the centre of the previous slot (p - 1.5) to this slot's centre. An
                // unmappable point resets previousY, so the line breaks around it.
                if (y && previousY) SCILINE_W(d.lineKind, wx(p - 1.5), *previousY, wx(p - 0.5), *y);
                previousY = y;
            }
        }
        // Markers come in a separate pass after all the lines, so they sit over the lines of every
        // series.
        for (std::int32_t s = 1; s <= seriesCount; ++s) {
            const DATA_SETTINGS& d = all[static_cast<std::size_t>(s - 1)];
            for (std::int32_t p = 1; p <= d.points; ++p) {
                const double v = value(s, p, 1);
                const auto y = wy(v);
                if (!y) continue;
                const double x = wx(p - 0.5);
                // Element 2 is the half-length e of the error bar. An end that cannot be mapped,
                // such as v - e of 0 or less on a log axis, falls to the frame bottom.
                if (g.graphType == kLabelErrors && d.elementsPerPoint >= 2) {
                    const double e = value(s, p, 2);
                    SCIDRAWERRORBARS(static_cast<float>(x), static_cast<float>(*y),
                                     static_cast<float>(wy(v - e).value_or(kFrameBottom)),
                                     static_cast<float>(wy(v + e).value_or(kFrameBottom)), d.errorBarStyle,
                                     d.errorBarColor);
                }
                SCIDRAWMARKER(static_cast<float>(x), static_cast<float>(*y), d.markerKind, d.markerColor);
            }
        }
    }

    // 6. Slot labels under (or over) the X axis.
    const float xscale = static_cast<float>(kWindowWidth / (g.screenRight - g.screenLeft + 1));
    const float yscale = static_cast<float>(kWindowHeight / (g.screenBottom - g.screenTop + 1));
    if (SCISETFONT(xAxis.labelFontKind, xAxis.labelFontFace, xAxis.labelFontSize) < 1) return kBadFont;
    platform::setColor(xAxis.axisColor);
    // Labels sit 342 units beyond the frame edge on the X axis's side.
    const double labelLine = xAxis.position == kTop ? kFrameTop - kSlotLabelGap : kFrameBottom + kSlotLabelGap;
    // Labels past the slot count are ignored, and slots without a label stay blank.
    for (std::int32_t p = 1; p <= slots && static_cast<std::size_t>(p) <= labels.size(); ++p) {
        const double x = wx(p - 0.5);
        // Equal bounds centre each label on the slot centre at the label line.
        SCICENTER(xscale, yscale, x, x, labelLine, labelLine, labels[static_cast<std::size_t>(p - 1)]);
    }

    // 7. A legend entry per series.
    for (const DATA_SETTINGS& d : all) {
        ++g.seriesDrawn;
        // The count runs across calls. Going past the announced count returns before g is written
        // back, so the bars and labels already drawn remain but the count is not stored.
        if (g.seriesDrawn > g.seriesAnnounced) return kBadGraphType;
        if (SCISETFONT(d.fontKind, d.fontFace, d.fontSize) < 1) return kBadFont;
        SCIDRAWLEGEND(xscale, yscale, g.seriesDrawn, g.seriesAnnounced, d.lineKind, d.lineColor, d.markerKind,
                      d.markerColor, d.fillKind, d.fillColor, d.color, d.title.view(), g.axisColor);
    }
    // 8.
    graph = g;
    return kDone;
}

}  // namespace plot
