// Fitted curves of the set being drawn.
#include "app/krvplot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "app/module_state.h"
#include "app/plotdist.h"
#include "core/code_tables.h"
#include "core/convert_data.h"
#include "core/distributions.h"
#include "platform/api/windows.h"

namespace app {

namespace {

using core::Int;
using core::Real;
using textio::isTrue;

constexpr Real kLn10 = 2.302585f;
constexpr double kSqrt2Pi = 2.5066282746;
constexpr float kValueFloor = 1e-20f;

// 10^p for an integer p, by repeated multiplication (and the reciprocal for
// a negative p), in 32-bit reals.
Real powerOfTen(int p) {
    Real r = 1.0f;
    for (int i = 0; i < std::abs(p); ++i) r *= 10.0f;
    return p < 0 ? 1.0f / r : r;
}

// The decimal logarithm of a size, truncated toward zero; sizes at or below
// 1e-30 (or not numbers) take 1e-30 and an infinite size the largest
// finite one, so that it is always defined.
int log10Truncated(Real v) {
    const Real size = v > core::kTiny ? std::min(v, std::numeric_limits<Real>::max()) : core::kTiny;
    return static_cast<int>(std::trunc(std::log10(size)));
}

bool frequencyType(Int d) { return d == core::DATA_CLASSIFIED || d == core::DATA_FREQUENCY; }
bool cumulativeLess(Int d) { return d == core::DATA_CUM_LESS || d == core::DATA_NORM_CUM_LESS; }
bool cumulativeGreater(Int d) { return d == core::DATA_CUM_GREATER || d == core::DATA_NORM_CUM_GREATER; }

// Amount of mode m per ln of size at size x times the grid factor G; 0 for
// a mode without a result and for parameters outside the function's domain
// (no division by zero, nothing unmappable).
double modeValue(const PlotParams& p, Int result, int m, Real x, Real G) {
    const double total = p(m, 1);
    const double mean = p(m, 2);
    const double spread = p(m, 3);
    if (!(mean > 0.0)) return 0.0;
    const double r = std::max(x / mean, 1e-10);
    switch (result) {
        case core::FUNCTION_LOGNORMAL: {
            if (!(spread > 1.0)) return 0.0;
            const double lnS = std::log(spread);
            const double z = std::log(r) / lnS;
            return total / (lnS * kSqrt2Pi) * std::exp(-0.5 * z * z) * G;
        }
        case core::FUNCTION_ROSIN_RAMMLER: {
            if (!(spread > 0.0)) return 0.0;
            const double u = std::pow(r + 1e-30, spread);
            return total * spread * u * std::exp(-u) * G;
        }
        case core::FUNCTION_NORMAL:
            // The program's normal density per ln of size, as the conversion
            // and the reports integrate it.
            return double(core::NORM4(Real(total), Real(mean), Real(spread), x, "LOG")) * G;
        default: return 0.0;
    }
}

// The amount of all modes between two sizes (DISCPAR on one interval, with
// 32-bit copies of the parameters).
Real amountBetween(const PlotParams& p, std::span<const Int> modeResult, Real lo, Real hi) {
    std::array<float, core::kParams * core::kModes> params{};
    std::array<std::int32_t, core::kModes> codes{};
    for (int m = 1; m <= core::kModes; ++m) {
        for (int q = 1; q <= 3; ++q)
            params[static_cast<std::size_t>((q - 1) + core::kParams * (m - 1))] = Real(p(m, q));
        codes[static_cast<std::size_t>(m - 1)] = modeResult[static_cast<std::size_t>(m - 1)];
    }
    std::array<float, 2> edges{lo, hi};
    float amount = 0.0f;
    core::DISCPAR(edges.data(), params.data(), &amount, 1, codes.data());
    return amount;
}

// Steps 7 to 9 of the curve computation on a table whose sizes are set:
// P points for classified and frequency data, P - 1 evaluation points for
// cumulative data.
void evaluateCurves(CurveTable& t, Int d, const PlotParams& p, Int nModesFitted, std::span<const Int> modeResult,
                    bool log10) {
    const int P = t.points();
    const Real F = log10 ? kLn10 : 1.0f;
    const bool perSize = frequencyType(d);
    const int evaluated = perSize ? P : P - 1;
    const Real G = perSize ? 1.0f : std::log(t.size(1, 2) / t.size(1, 1));
    auto result = [&](int m) { return modeResult[static_cast<std::size_t>(m - 1)]; };

    t.value(1, 1) = 0.0f;
    t.value(1, P) = 0.0f;
    if (cumulativeLess(d)) t.value(1, 1) = amountBetween(p, modeResult, core::kTiny, t.size(1, 1));
    if (cumulativeGreater(d)) t.value(1, P) = amountBetween(p, modeResult, t.size(1, P), core::kHuge);

    auto evaluate = [&](int i) {
        const Real x = t.size(1, i);
        // Mode 1 sets the sum.
        const Real y = Real(modeValue(p, result(1), 1, x, G));
        if (perSize)
            t.value(1, i) = y * F;
        else if (cumulativeLess(d))
            t.value(1, i + 1) = t.value(1, i) + y;
        else if (cumulativeGreater(d))
            t.value(1, i) = t.value(1, i + 1) + y;
        t.value(1, i) = std::max(t.value(1, i), kValueFloor);
        t.value(2, i) = t.value(1, i);

        if (nModesFitted < 2) return;
        for (int m = 2; m <= core::kModes; ++m) {
            if (!(p(m, 1) > 1e-30) || result(m) == 0) continue;
            const Real ym = Real(modeValue(p, result(m), m, x, G));
            t.value(m + 1, i) = ym;
            if (perSize) {
                t.value(m + 1, i) = ym * F;
                t.value(1, i) += t.value(m + 1, i);
            } else if (cumulativeLess(d)) {
                t.value(1, i + 1) += ym;
            } else if (cumulativeGreater(d)) {
                t.value(1, i) += ym;
            }
            t.value(m + 1, i) = std::max(t.value(m + 1, i), kValueFloor);
        }
    };
    if (cumulativeGreater(d)) {
        for (int i = evaluated; i >= 1; --i) evaluate(i);
    } else {
        for (int i = 1; i <= evaluated; ++i) evaluate(i);
    }
}

}  // namespace

SetDrawing drawingOfSet(Int k, const PassForms& forms) {
    auto& I = core::DATASET_INFO;
    auto& pass = app::detail::moduleState().PLOT_PASS;
    SetDrawing d;
    d.k = k;
    d.overlayMode = {I.OVERLAY_MODE.data(), core::kSets};
    d.dataTypeDisp = forms.all();
    d.fitModeFlag = core::FIT_SETTINGS.FIT_MODE_FLAG(k);
    d.present = {I.PRESENT.data(), core::kSets};
    d.usedMergeRatio = core::CONDITIONING.USED_MERGE_RATIO(k);
    d.maxIntPerDecade = core::CONDITIONING.MAX_INT_PER_DECADE(k);
    d.plotParams = &pass.PLOT_PARAMS;
    d.title = &pass.PLOT_LABELS(1, k);
    d.xCaption = &pass.PLOT_LABELS(2, k);
    d.yCaption = &pass.PLOT_LABELS(3, k);
    d.points = &pass.PLOT_POINTS;
    const Int first = std::clamp(I.FIRST(k), Int{1}, Int{core::kPointStoreSize});
    d.fitInclude = {core::DATASET_POINTS.FIT_INCLUDE.at(first), core::kPointStoreSize - first + 1};
    d.freeze = core::FIT_SETTINGS.FREEZE.at(1, 1, k);
    const Int count = forms(k) == core::DATA_CLASSIFIED ? I.N_CONV(k) + 1 : I.N_CONV(k);
    d.pointCount = std::clamp(count, Int{0}, Int{core::kPlotPoints});
    d.modeResult = {core::FIT_RESULTS.MODE_RESULT.at(1, k), core::kModes};
    for (Int m = 1; m <= core::kModes; ++m)
        if (core::FIT_RESULTS.MODE_RESULT(m, k) != 0) d.modeLimit = m;
    d.intervalsInFit = core::FIT_RESULTS.INTERVALS_IN_FIT(k);
    d.nModesFitted = core::FIT_RESULTS.N_MODES_FITTED(k);
    d.target = core::CONDITIONING.TARGET_CRITERION(k);
    const core::NoFit noFit = core::whyNotFitted(k);
    d.nothingToFit = noFit != core::NoFit::Fitted;
    d.notFitted = noFit == core::NoFit::TooFewIntervals ? core::tooFewIntervalsText(k) : "Nothing to fit";
    d.zerosFlag = core::CONDITIONING.ZEROS_FLAG(k);
    d.normalizeLog10 = core::PLOT_SETTINGS.NORMALIZE_LOG10;
    return d;
}

void curveRange(const SetDrawing& d, Real& xmin, Real& xmax) {
    const auto& S = core::PLOT_SETTINGS;
    const Real firstSize = d.pointCount >= 1 ? Real(d.point(1, 1)) : core::kTiny;
    const Real lastSize = d.pointCount >= 1 ? Real(d.point(1, d.pointCount)) : core::kTiny;

    // 2. The data's range, or the common range of overlaid component sets.
    if (d.range.x && d.k <= core::kComponentSets) {
        xmin = d.range.xMin;
        xmax = d.range.xMax;
    } else {
        xmin = firstSize;
        xmax = lastSize;
    }
    if (isTrue(S.USE_LIMIT(1))) xmin = S.AXIS_LIMIT(1);
    if (isTrue(S.USE_LIMIT(2))) xmax = S.AXIS_LIMIT(2);

    // 3. Rounded down.
    const Real N = std::min(xmin, firstSize);
    int t = log10Truncated(N);
    if (N < 0.1f)
        xmin = powerOfTen(t - 1) * 1.01f;
    else if (N >= 10.0f)
        xmin = powerOfTen(t) * 1.01f;
    else if (N < 1.0f)
        xmin = 0.101f;
    else
        xmin = 1.01f;
    if (isTrue(S.USE_LIMIT(1))) xmin = S.AXIS_LIMIT(1);

    // 4. Rounded up.
    const Real Pmax = std::max(xmax, lastSize);
    t = log10Truncated(Pmax);
    if (Pmax <= 0.1f)
        xmax = powerOfTen(t) * 1.01f;
    else if (Pmax > 10.0f)
        xmax = powerOfTen(t + 1) * 1.01f;
    else if (Pmax <= 1.0f)
        xmax = 1.0f;
    else
        xmax = 10.0f;
    if (isTrue(S.USE_LIMIT(2))) xmax = S.AXIS_LIMIT(2);

    // Sizes reach a logarithmic axis: an axis limit of 0 or less (or not a
    // number) takes the floor.
    if (!(xmin > core::kTiny)) xmin = core::kTiny;
    if (!(xmax > core::kTiny)) xmax = core::kTiny;
}

void fillCurveGrid(CurveTable& table, Real xmin, Real xmax) {
    const Real ratio = xmax / xmin;
    const int P = table.points();
    for (int j = 1; j <= kCurves; ++j)
        for (int i = 1; i <= P; ++i) table.size(j, i) = xmin * std::pow(ratio, Real(i - 1) / Real(P));
}

void MAKEDIST(Int k, std::span<const Int> dataTypes, const PlotParams& params, CurveTable& table, Int nModesFitted,
              std::span<const Int> modeResult, core::logical normalizeLog10) {
    if (table.points() < 2) return;
    evaluateCurves(table, dataTypes[static_cast<std::size_t>(k - 1)], params, nModesFitted, modeResult,
                   isTrue(normalizeLog10));
}

void KRVPLOT(const SetDrawing& d) {
    // The drawing takes which set of the graph it is from d.pass; the
    // count of the multi-plot list is the list's.
    Real xmin = 0.0f;
    Real xmax = 0.0f;
    curveRange(d, xmin, xmax);

    // 5. The plot window's set-up, once before the first drawing.
    prepareFirstDrawing(d.pass);

    // 6. The grid.
    CurveTable table;
    fillCurveGrid(table, xmin, xmax);

    // 7 to 9. The curves.
    evaluateCurves(table, d.dataType(), *d.plotParams, d.nModesFitted,
                   std::span<const Int>(d.modeResult.data(), core::kModes), isTrue(d.normalizeLog10));

    PLOTDIST(d, table);
    platform::setEndOfProgramBehaviour(platform::kEndStaysOpen);
}

}  // namespace app
