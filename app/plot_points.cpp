// Plot texts, plot points and plot-area clicks of the plot-and-fit pass.
#include "app/plot_points.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/module_state.h"
#include "core/code_tables.h"
#include "core/convert_data.h"
#include "core/strings.h"
#include "textio/beyond_latin1.h"
#include "textio/latin1.h"

namespace app {

namespace {

using core::DATASET_INFO;
using core::DATASET_POINTS;
using core::Int;
using core::Real;
using textio::isTrue;

constexpr Real kLn10 = 2.302585f;

std::string trimmed(std::string_view s) { return std::string(textio::trimRight(s)); }

std::string typeLabel(Int index) {
    if (index < 0 || index > 22) return std::string();
    return trimmed(core::NAME_TABLES.TYPE_LABELS(index).view());
}
std::string sizeUnitScreen(Int type, Int unit) {
    if (type < 1 || type > core::kSizeTypes || unit < 1 || unit > core::kSizeUnits) return std::string();
    return trimmed(core::UNIT_NAMES.SIZE_UNIT_NAMES_SCREEN(type, unit).view());
}
std::string weightUnitScreen(Int w, Int unit) {
    if (w < 1 || w > core::kWeightings || unit < 1 || unit > core::kWeightUnits) return std::string();
    return trimmed(core::UNIT_NAMES.WEIGHT_UNIT_NAMES_SCREEN(w, unit).view());
}

Real normalisation() { return isTrue(core::PLOT_SETTINGS.NORMALIZE_LOG10) ? kLn10 : 1.0f; }

// x and y of point j (1..n) of set k shown in data form `type` as both
// builds take them; y is the display value, per ln of size for classified
// data.
void pointXY(Int k, Int type, Int j, double& x, double& y) {
    const auto& P = DATASET_POINTS;
    const Int i = DATASET_INFO.FIRST(k) + j - 1;
    x = type == core::DATA_FREQUENCY ? P.CONV_SIZE2(i) : P.CONV_SIZE(i);
    Real v = P.CONV_DATA(i) * normalisation();
    if (type == core::DATA_CLASSIFIED) v = v / (std::log(P.CONV_SIZE(i + 1)) - std::log(P.CONV_SIZE(i)) + core::kTiny);
    y = v;
}

// Points of the set that fit in PLOT_POINTS.
Int storedPoints(Int k, Int form) { return std::min(plotPointCount(k, form), Int{core::kPlotPoints}); }
Int convertedIntervals(Int k) { return std::min(DATASET_INFO.N_CONV(k), Int{core::kPlotPoints - 1}); }

double pointX(Int j) { return app::detail::moduleState().PLOT_PASS.PLOT_POINTS(1, j); }

// The drawing's positions, when they are those of set k as drawn now.
bool positionsOf(Int k, Int form, const LAST_DRAWING_t& drawing) {
    const bool classified = form == core::DATA_CLASSIFIED;
    return drawing.BAR_SET == k && drawing.BAR_COUNT > 0 && isTrue(drawing.BAR_CLASSIFIED) == classified &&
           drawing.BAR_COUNT == storedPoints(k, form);
}

// Midpoint j exists (bar centres 1..n of classified data, midpoints 1..n
// of the points otherwise).
bool hasMid(const LAST_DRAWING_t& drawing, Int j) {
    const Int mids = isTrue(drawing.BAR_CLASSIFIED) ? drawing.BAR_COUNT - 1 : drawing.BAR_COUNT;
    return j >= 1 && j <= mids;
}

}  // namespace

void makePlotTexts(Int k, Int form, bool multiPlot) {
    const auto& I = DATASET_INFO;
    const auto& T = core::DATASET_TEXT;
    auto& labels = app::detail::moduleState().PLOT_PASS.PLOT_LABELS;

    // The plot's texts are the program's text: a title made from the file's
    // name (a table read without one) shows the name with every character,
    // the texts read or typed (Latin-1) go through plainText.
    labels(1, k) = textio::shownAsName(T.PLOT_TITLE(k).view(), core::fileNamePart(T.DATA_FILE_NAME(k).trimmed()));

    const std::string sizeName = typeLabel(I.SIZE_TYPE_DISP(k));
    if (textio::lenTrim(T.X_CAPTION(k).view()) > 0) {
        labels(2, k) = textio::plainText(T.X_CAPTION(k).view());
    } else {
        labels(2, k) = sizeName + " [" + sizeUnitScreen(I.SIZE_TYPE_DISP(k), core::UNITS.SIZE_UNITS_DISP(k)) + "]";
    }

    if (textio::lenTrim(T.Y_CAPTION(k).view()) > 0) {
        labels(3, k) = textio::plainText(T.Y_CAPTION(k).view());
    } else {
        const Int w = I.WEIGHTING_DISP(k);
        const bool log10 = isTrue(core::PLOT_SETTINGS.NORMALIZE_LOG10);
        labels(3, k) = "d" + typeLabel(6 + w) + (log10 ? "/dlog10(" : "/dln(") + sizeName + ") [" +
                       weightUnitScreen(w, core::UNITS.WEIGHT_UNITS_DISP(k)) + "]";
        // A weighting outside 1 to 5 has no word.
        static constexpr const char* kWords[] = {"number", "length", "surface area", "volume", "mass"};
        const std::string word = w >= 1 && w <= 5 ? kWords[w - 1] : "";
        if (form == core::DATA_CUM_LESS || form == core::DATA_NORM_CUM_LESS)
            labels(3, k) = "Cumulative " + word + " less than [%]";
        else if (form == core::DATA_CUM_GREATER || form == core::DATA_NORM_CUM_GREATER)
            labels(3, k) = "Cumulative " + word + " greater than [%]";
    }

    if (multiPlot) {
        for (int t = 1; t <= 3; ++t) {
            const auto& label = core::PLOT_SETTINGS.DISTPLOT_LABELS(t);
            if (textio::lenTrim(label.view()) > 0) labels(t, k) = textio::plainText(label.view());
        }
    }
}

Int plotPointCount(Int k, Int form) {
    const Int n = DATASET_INFO.N_CONV(k);
    return form == core::DATA_CLASSIFIED ? n + 1 : n;
}

void buildPlotPoints(Int k, Int form) {
    auto& P = DATASET_POINTS;
    auto& pts = app::detail::moduleState().PLOT_PASS.PLOT_POINTS;
    const Int n = convertedIntervals(k);
    const Int last = DATASET_INFO.LAST(k);
    const Real f = normalisation();
    const bool errors = DATASET_INFO.SHOW_ERROR_BARS(k) == 1;

    for (Int j = 1; j <= n; ++j) {
        const Int i = DATASET_INFO.FIRST(k) + j - 1;
        pointXY(k, form, j, pts(1, j), pts(2, j));
        Real e = errors ? P.CONV_ERROR(i) * f : 0.0f;
        if (form == core::DATA_CLASSIFIED)
            e = e / (std::log(P.CONV_SIZE(i + 1)) - std::log(P.CONV_SIZE(i)) + core::kTiny);
        pts(3, j) = e;
    }
    pts(1, n + 1) = P.CONV_SIZE(last + 1);
    pts(2, n + 1) = form == core::DATA_NORM_CUM_GREATER ? P.CONV_DATA(last + 1) : 0.0f;
    pts(3, n + 1) = 0.0;
    if (form == core::DATA_CLASSIFIED) P.CONV_DATA(last + 1) = 0.0f;

    // Same set as the pass before: its first and last size unchanged.
    auto& memo = app::detail::moduleState().PASS_MEMO;
    const bool same =
        memo.FIRST_SIZE == P.POINT_SIZE(DATASET_INFO.FIRST(k)) && memo.LAST_SIZE == P.POINT_SIZE(last + 1);
    if (!same) memo.SAME_SET = core::kFalse;
    memo.FIRST_SIZE = P.CONV_SIZE(DATASET_INFO.FIRST(k));
    memo.LAST_SIZE = P.CONV_SIZE(last + 1);
}

void rebuildPlotPoints(Int k, Int form) {
    const auto& P = DATASET_POINTS;
    auto& pts = app::detail::moduleState().PLOT_PASS.PLOT_POINTS;
    const Int n = convertedIntervals(k);
    const Int last = DATASET_INFO.LAST(k);
    for (Int j = 1; j <= n; ++j) pointXY(k, form, j, pts(1, j), pts(2, j));
    pts(1, n + 1) = P.CONV_SIZE(last + 1);
    pts(2, n + 1) = form == core::DATA_FREQUENCY ? 0.0f : P.CONV_DATA(last + 1);
}

bool applyBarClick(Int k, Int form, PlotClick& click, const LAST_DRAWING_t& drawing) {
    const Int n = convertedIntervals(k);
    if (!click.left || n < 1) return false;
    // Only bars take clicks: points drawn as markers leave a click to the
    // fitting boundaries.
    if (form != core::DATA_CLASSIFIED || !positionsOf(k, form, drawing)) return false;

    auto& P = DATASET_POINTS;
    const Int first = DATASET_INFO.FIRST(k);
    for (Int j = 1; j <= n; ++j) {
        const bool onBar =
            drawing.BAR_X(j) <= click.x && click.x <= drawing.BAR_X(j + 1) && click.y > drawing.BAR_TOP(j);
        if (!onBar) continue;
        if (core::CONDITIONING.USED_MERGE_RATIO(k) > 1) {
            for (Int i = first; i <= DATASET_INFO.LAST(k); ++i)
                if (P.CONV_INDEX(i) == j) P.POINT_INCLUDE(i) = textio::toLogical(!isTrue(P.POINT_INCLUDE(i)));
            click.left = false;
            core::CONVERTDATA(k, form);
            return true;
        }
        // A click on the edge two bars share toggles both.
        P.POINT_INCLUDE(first + j - 1) = textio::toLogical(!isTrue(P.POINT_INCLUDE(first + j - 1)));
        click.left = false;
    }
    return false;
}

void applyBoundaryClicks(Int k, Int form, PlotClick& click, const LAST_DRAWING_t& drawing) {
    auto& I = DATASET_INFO;
    auto& P = DATASET_POINTS;
    const Int n = convertedIntervals(k);
    const Int first = I.FIRST(k);
    const bool tested = positionsOf(k, form, drawing);
    const bool frequency = form == core::DATA_FREQUENCY;
    // A set new to the pass without a range yet takes the one its
    // boundaries give; a click waits for the next pass.
    if (!isTrue(app::detail::moduleState().PASS_MEMO.SAME_SET) && (I.FIT_FIRST(k) <= 0 || I.FIT_LAST(k) <= 0)) {
        core::locateFitRange(k);
        return;
    }
    // The intervals the click chooses; the range itself follows from the
    // boundaries they give, the edges of those intervals.
    Int F = I.FIT_FIRST(k), L = I.FIT_LAST(k);
    Real low = I.FIT_START(k), high = I.FIT_END(k);

    if (click.left) {
        if (tested) {
            if (hasMid(drawing, 1) && click.x < drawing.BAR_MID_X(1)) F = first;
            for (Int j = 2; j <= n - 1; ++j) {
                if (!hasMid(drawing, j)) break;
                if (first + j - 1 < L - 1 && pointX(j) < drawing.FIT_HIGH_X && drawing.BAR_MID_X(j - 1) <= click.x &&
                    click.x < drawing.BAR_MID_X(j))
                    F = first + j - 1;
            }
            if (F != I.FIT_FIRST(k)) low = P.CONV_SIZE(F);
        }
        click.left = false;
    }

    if (click.right) {
        if (tested) {
            if (hasMid(drawing, n) && click.x > drawing.BAR_MID_X(n)) L = first + n - 1;
            for (Int j = n; j >= 2; --j) {
                if (!hasMid(drawing, j)) continue;
                const Int c = frequency ? first + j - 1 : first + j - 2;
                if (c > F + 1 && pointX(j) > drawing.FIT_LOW_X && drawing.BAR_MID_X(j - 1) <= click.x &&
                    click.x < drawing.BAR_MID_X(j))
                    L = c;
            }
            if (L != I.FIT_LAST(k)) high = P.CONV_SIZE(L + 1);
        }
        click.right = false;
    }

    if (low != I.FIT_START(k) || high != I.FIT_END(k)) {
        core::chooseFitBoundaries(k, low, high);
        core::locateFitRange(k);
    }
}

PlottedBoundaries setFitBoundaries(Int k, Int form, IntervalRange range) {
    const Int first = DATASET_INFO.FIRST(k);
    // Points 1 to n + 1 are built for every display form.
    const Int count = convertedIntervals(k) + 1;
    auto x = [&](Int j) { return pointX(std::clamp(j, Int{1}, count)); };
    const double low = x(range.first - first + 1);
    const Int upper = range.last - first + (form == core::DATA_FREQUENCY ? 1 : 2);
    return {low, x(upper)};
}

void recordPlotPositions(Int k, PlottedBoundaries boundaries, bool classified, Int count, const double* x,
                         const double* y) {
    auto& D = app::detail::moduleState().LAST_DRAWING;
    D.FIT_LOW_X = boundaries.low;
    D.FIT_HIGH_X = boundaries.high;
    count = std::clamp(count, Int{0}, Int{core::kPlotPoints});
    D.BAR_SET = k;
    D.BAR_CLASSIFIED = textio::toLogical(classified);
    D.BAR_COUNT = count;
    for (Int j = 1; j <= count; ++j) {
        D.BAR_X(j) = x[j - 1];
        D.BAR_TOP(j) = y[j - 1];
    }
    for (Int j = 1; j < count; ++j) D.BAR_MID_X(j) = (D.BAR_X(j) + D.BAR_X(j + 1)) / 2.0;
    // The last point of markers is its own midpoint, so that a click beyond
    // it reaches the end of the set.
    if (!classified && count > 0) D.BAR_MID_X(count) = D.BAR_X(count);
}

}  // namespace app
