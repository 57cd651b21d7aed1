#include "reports/statistics.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "core/code_tables.h"
#include "core/distributions.h"
#include "core/gauss_quadrature.h"
#include "core/size_conversion.h"
#include "reports/module_state.h"

namespace reports {

namespace {

using core::CONVERSION_TABLES;
using core::DATASET_INFO;
using core::DATASET_POINTS;
using core::FIT_RESULTS;
using core::kTiny;
using core::SIZE_STATS;
using core::UNIT_FACTORS;
using core::UNITS;

// a / b, or 0 when b is 1e-30 or less.
Real ratio(Real a, Real b) { return b > kTiny ? a / b : 0.0f; }

// ln rounded to a 32-bit real, as every logarithm of the statistics.
Real ln(Real x) { return std::log(x); }

// ---------------------------------------------------------------- module state
// Densities per store index of the last data pass and the interval lookups
// of the two efficiency curves.
Real density[core::kPointStoreSize + 2];
Int lookupLn = 1;
Int lookupPol = 1;

// The converted intervals of set k: store indexes first..last, boundaries
// first..last + 1, all inside the point store.
struct SetRange {
    Int first = 1;
    Int last = 0;
    bool empty() const { return last < first; }
};
SetRange convertedRange(Int k) {
    const Int first = DATASET_INFO.FIRST(k);
    Int last = first + DATASET_INFO.N_CONV(k) - 1;
    last = std::min(last, core::kPointStoreSize - 1);
    if (first < 1) return {1, 0};
    return {first, last};
}

// The statistics range first..last clipped to the set's converted intervals.
SetRange clippedRange(Int k, Int first, Int last) {
    const SetRange set = convertedRange(k);
    return {std::max(first, set.first), std::min(last, set.last)};
}

// Density per unit of ln size of interval i from the amount y, 0 for an
// interval that is not accepted (amount or data correction at or below
// 1e-30) or has no logarithmic width.
Real intervalDensity(Int i, Real y) {
    const auto& P = DATASET_POINTS;
    if (!(y > kTiny) || !(P.DATA_CORR(i) > kTiny)) return 0.0f;
    const Real width = ln(P.CONV_SIZE(i + 1)) - ln(P.CONV_SIZE(i));
    return ratio(y, width);
}

// Steps 2 to 5 of the data statistics over the store indexes of range, the
// amounts read from `amount` (FIT_DATA for the report, CONV_DATA for the
// text report).
void dataStatistics(Int k, SetRange range, const core::PointColumn<Real>& amount) {
    auto& P = DATASET_POINTS;
    auto& S = SIZE_STATS;

    // First pass: total, mean logarithmic size, densities.
    Real total = 0.0f;
    Real sumLn = 0.0f;
    for (Int i = range.first; i <= range.last; ++i) {
        const Real y = amount(i);
        density[i] = intervalDensity(i, y);
        if (!(y > kTiny) || !(P.DATA_CORR(i) > kTiny)) continue;
        total += y;
        sumLn += y * ln(P.CONV_SIZE2(i));
    }
    S.DATA_TOTAL = total;
    const bool hasData = total > kTiny;
    S.DATA_GEO_MEAN = hasData ? std::exp(sumLn / (total + kTiny)) : 0.0f;

    // Second pass: share below 1 micrometre, median, densest interval,
    // spread.
    const Real cut = 1e-6f / CONVERSION_TABLES.SIZE_UNIT_FACTOR(core::SIZE_DP, UNITS.SIZE_UNITS_DISP(k));
    const Real half = total / 2.0f;
    Real below = 0.0f;
    Real cumulative = 0.0f;
    Real densest = 0.0f;
    Real squares = 0.0f;
    Int modeIndex = 0;
    S.DATA_MEDIAN = 0.0f;
    for (Int i = range.first; i <= range.last; ++i) {
        const Real y = amount(i);
        if (!(y > kTiny) || !(P.DATA_CORR(i) > kTiny)) continue;
        const Real x0 = P.CONV_SIZE(i);
        const Real x1 = P.CONV_SIZE(i + 1);
        if (x0 < cut) below += x1 < cut ? y : y * (cut - x0) / (x1 - x0);
        const Real next = cumulative + y;
        if (cumulative <= half && half <= next)
            S.DATA_MEDIAN = (cumulative == half && next == half) ? P.CONV_SIZE2(i)
                                                                 : x0 + (x1 - x0) * (half - cumulative) / y;
        if (density[i] > densest) {
            densest = density[i];
            modeIndex = i;
        }
        cumulative = next;
        const Real d = ln(P.CONV_SIZE2(i) / S.DATA_GEO_MEAN);
        squares += y * (d * d);
    }
    S.DATA_GEO_STD = hasData ? std::exp(std::sqrt(squares / (cumulative + kTiny))) : 0.0f;
    S.DATA_BELOW_1UM = ratio(below, total);
    S.DATA_ABOVE_1UM = hasData ? 1.0f - S.DATA_BELOW_1UM : 0.0f;

    // Mode: the vertex of the parabola through the densities of the densest
    // interval and its neighbours, in ln size.
    S.DATA_MODE = 0.0f;
    if (modeIndex > 0) {
        S.DATA_MODE = P.CONV_SIZE2(modeIndex);
        const SetRange set = convertedRange(k);
        if (set.first < modeIndex && modeIndex < set.last) {
            const Int j = modeIndex - 1;
            double L[4], Y[3];
            for (int t = 0; t < 4; ++t) L[t] = ln(P.CONV_SIZE(j + t));
            for (int t = 0; t < 3; ++t) Y[t] = intervalDensity(j + t, amount(j + t));
            double a = 0.0, b = 0.0, c = 0.0;
            PARABOL(L, Y, a, b, c);
            const double vertex = -b / (2.0 * c);
            if (c < 0.0 && std::isfinite(vertex) && vertex >= L[0] && vertex <= L[3])
                S.DATA_MODE = static_cast<Real>(std::exp(vertex));
        }
    }

    // ACGIH fractions: the boundaries as aerodynamic diameters in
    // micrometres, nine sub-intervals per included interval.
    const SetRange set = convertedRange(k);
    const Int nEdges = set.last - set.first + 2;
    if (nEdges >= 2) {
        core::MOMCNVRT(P.CONV_SIZE.at(set.first), P.REPORT_SIZE.at(set.first), DATASET_INFO.SIZE_TYPE_DISP(k),
                       core::SIZE_AERO, nEdges, P.POINT_DENSITY.at(set.first),
                       CONVERSION_TABLES.GAS_MEAN_FREE_PATH, P.SIZE_CORR.at(set.first), UNITS.SIZE_UNITS_DISP(k), 2);
    }
    Real acgihLn = 0.0f;
    Real acgihPol = 0.0f;
    Real includedTotal = 0.0f;
    for (Int i = range.first; i <= range.last; ++i) {
        if (!textio::isTrue(P.FIT_INCLUDE(i))) continue;
        includedTotal += P.CONV_DATA(i);
        const Real a = ln(P.REPORT_SIZE(i));
        const Real b = ln(P.REPORT_SIZE(i + 1));
        const Real step = (b - a) / 9.0f;
        Real lower = a;
        for (int s = 0; s < 9; ++s) {
            const Real upper = lower + step;
            const Real mid = (lower + upper) / 2.0f;
            acgihLn += ACGIHLN(mid, 0) / 9.0f;
            acgihPol += ACGIHPOL(mid, 0) / 9.0f;
            lower = upper;
        }
    }
    S.DATA_ACGIH_LN = hasData ? ratio(acgihLn, includedTotal) : 0.0f;
    S.DATA_ACGIH_POL = hasData ? ratio(acgihPol, includedTotal) : 0.0f;
    // The boundaries stay as geometric diameters in the display unit.
    if (nEdges >= 2) {
        core::MOMCNVRT(P.CONV_SIZE.at(set.first), P.REPORT_SIZE.at(set.first), DATASET_INFO.SIZE_TYPE_DISP(k),
                       core::SIZE_DP, nEdges, P.POINT_DENSITY.at(set.first), CONVERSION_TABLES.GAS_MEAN_FREE_PATH,
                       P.SIZE_CORR.at(set.first), UNITS.SIZE_UNITS_DISP(k), UNITS.SIZE_UNITS_DISP(k));
    }
}

// One pass over the fitted modes into its eight fields of SIZE_STATS.
void storeFitted(Int rangeFlag, Int fitWeighting, Real& total, Real& geoMean, Real& median, Real& geoStd,
                 Real& acgihLn, Real& acgihPol, Real& below, Real& above) {
    core::STATS_RANGE_FLAG = rangeFlag;
    const FittedStats f = ANYLPARM(fitWeighting, 1);
    total = f.total;
    geoMean = f.geoMean;
    median = f.median;
    geoStd = f.geoStd;
    acgihLn = f.acgihLn;
    acgihPol = f.acgihPol;
    below = f.below1um;
    above = f.above1um;
}

// Both passes over the fitted modes into the FIT_ and FITINF_ fields.
void fittedStatistics(Int fitWeighting) {
    auto& S = SIZE_STATS;
    storeFitted(0, fitWeighting, S.FIT_TOTAL, S.FIT_GEO_MEAN, S.FIT_MEDIAN, S.FIT_GEO_STD, S.FIT_ACGIH_LN,
                S.FIT_ACGIH_POL, S.FIT_BELOW_1UM, S.FIT_ABOVE_1UM);
    storeFitted(1, fitWeighting, S.FITINF_TOTAL, S.FITINF_GEO_MEAN, S.FITINF_MEDIAN, S.FITINF_GEO_STD,
                S.FITINF_ACGIH_LN, S.FITINF_ACGIH_POL, S.FITINF_BELOW_1UM, S.FITINF_ABOVE_1UM);
}

// ---------------------------------------------------------------- fitted modes
// The amount per particle of diameter D (m) in weighting t with its unit u,
// 64-bit so that no tail size underflows; rho the density (kg/m3) for mass.
double amountPerParticle(Int t, Int u, double D, double rho) {
    const auto& ct = CONVERSION_TABLES;
    double a = double(ct.WEIGHT_FACTOR(t)) * std::pow(D, double(ct.WEIGHT_EXPONENT(t))) /
               double(ct.WEIGHT_UNIT_FACTOR(t, u));
    if (t == core::WEIGHT_MASS) a *= rho;
    return a;
}

bool validWeighting(Int t) { return t >= core::WEIGHT_NUMBER && t <= core::WEIGHT_MASS; }
bool validWeightUnit(Int u) { return u >= 1 && u <= core::kWeightUnits; }

// The span of one mode in ln size and its natural width, from which the
// panels are cut. q is the difference of the weight exponents of the
// report's weighting and the fit's, by which a mode's amounts move along
// the size axis.
struct Span {
    double lo = 0.0;
    double hi = 0.0;
    double scale = 1.0;
};

// Sizes outside [1e-20, 1e20] display units are far beyond any particle
// and beyond what the 32-bit densities can take.
constexpr double kLnSizeLimit = 46.0;

bool modeSpan(Int code, double mean, double spread, double q, Span& s) {
    switch (code) {
        case core::FUNCTION_LOGNORMAL: {
            if (!(mean > 0.0) || !(spread > 1.0) || !std::isfinite(mean) || !std::isfinite(spread)) return false;
            const double w = std::log(spread);
            const double centre = std::log(mean) + q * w * w;
            s = {centre - 8.0 * w, centre + 8.0 * w, w};
            break;
        }
        case core::FUNCTION_NORMAL: {
            if (!(spread > 0.0) || !std::isfinite(mean) || !std::isfinite(spread)) return false;
            const double hi = mean + (8.0 + std::max(q, 0.0)) * spread;
            if (!(hi > 0.0)) return false;
            // The lower tail reaches size 0; below a millionth of the upper
            // end nothing measurable is left (unless the report's weighting
            // grows without bound towards 0).
            const double lo = std::max(mean - 8.0 * spread, hi * 1e-6);
            s = {std::log(lo), std::log(hi), std::clamp(spread / std::max(mean, spread), 1e-6, 1.0)};
            break;
        }
        case core::FUNCTION_ROSIN_RAMMLER: {
            if (!(mean > 0.0) || !(spread > 0.0) || !std::isfinite(mean) || !std::isfinite(spread)) return false;
            // u = (x/a)^b; the amount per ln x weighted by x^q goes as
            // u^kappa e^-u with kappa = 1 + q/b.
            const double kappa = 1.0 + q / spread;
            const double lnUHigh = std::log(std::max(kappa, 1.0) + 12.0 * std::sqrt(std::max(kappa, 1.0)) + 40.0);
            const double lnULow = kappa > 0.0 ? std::max(-30.0 / kappa, -60.0) : -60.0;
            s = {std::log(mean) + lnULow / spread, std::log(mean) + lnUHigh / spread, 1.0 / spread};
            break;
        }
        default:
            return false;
    }
    s.lo = std::max(s.lo, -kLnSizeLimit);
    s.hi = std::min(s.hi, kLnSizeLimit);
    return s.hi > s.lo;
}

// Whether the amount of a mode, moved into another weighting by the factor
// d^q, grows so fast towards size 0 that its integral from 0 does not
// converge. A Rosin-Rammler mode's amount per ln size goes as u^(1 + q/b)
// for small u = (d/a)^b; a normal mode whose span reaches size 0 keeps a
// finite amount per size there, which d^q turns into d^q per size; a
// lognormal mode always converges.
bool divergesAtZero(Int code, double mean, double spread, double q) {
    switch (code) {
        case core::FUNCTION_ROSIN_RAMMLER:
            return spread > 0.0 && 1.0 + q / spread <= 0.0;
        case core::FUNCTION_NORMAL:
            return spread > 0.0 && q <= -1.0 && mean - 8.0 * spread <= 0.0;
        default:
            return false;
    }
}

// The fitted modes of a set as one integrand in ln size: each mode in the
// report's weighting (its amount per ln size times the factor between the
// two weightings), and the mode's span cut into Gauss-Legendre panels of
// width 2h with the integral of each.
class FittedModel {
public:
    struct Mode {
        Int code = 0;
        Real total = 0.0f;
        Real mean = 0.0f;
        Real spread = 0.0f;
        double lo = 0.0;
        double hi = 0.0;
        Real h = 0.0f;
        std::vector<double> before;  // before[p]: the integral over panels 0 .. p-1
    };

    FittedModel(Int k, Int fitWeighting, const core::PerParamModeSet<Real>& params)
        : k_(k), metresPerUnit_(CONVERSION_TABLES.SIZE_UNIT_FACTOR(core::SIZE_DP, UNITS.SIZE_UNITS_DISP(k))) {
        const auto& P = DATASET_POINTS;
        const auto& ct = CONVERSION_TABLES;
        // Weighting of the fit (v) and of the report (r): the factor between
        // them at each size; 1 when either is not a weighting 1..5.
        v_ = fitWeighting;
        r_ = DATASET_INFO.WEIGHTING_DISP(k);
        uv_ = validWeighting(v_) ? UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(v_, k) : 0;
        ur_ = validWeighting(r_) ? UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(r_, k) : 0;
        convert_ = validWeighting(v_) && validWeighting(r_) && validWeightUnit(uv_) && validWeightUnit(ur_);
        needsDensity_ = convert_ && (v_ == core::WEIGHT_MASS || r_ == core::WEIGHT_MASS);
        q_ = convert_ ? double(ct.WEIGHT_EXPONENT(r_)) - double(ct.WEIGHT_EXPONENT(v_)) : 0.0;

        // The density table: the set's mid sizes and densities over its range.
        const Int fitFirst = std::max(DATASET_INFO.FIT_FIRST(k), 1);
        const Int fitLast = std::min(DATASET_INFO.FIT_LAST(k), core::kPointStoreSize - 1);
        const std::size_t nTable = fitLast >= fitFirst ? static_cast<std::size_t>(fitLast - fitFirst + 1) : 0;
        sizeTable_ = std::span<const Real>(P.CONV_SIZE2.at(fitFirst), nTable);
        rhoTable_ = std::span<const Real>(P.POINT_DENSITY.at(fitFirst), nTable);
        hasRange_ = nTable > 0;
        if (hasRange_) {
            rangeLo_ = ln(P.CONV_SIZE(fitFirst));
            rangeHi_ = ln(P.CONV_SIZE(fitLast + 1));
        }

        const Int nModes = std::clamp(FIT_RESULTS.N_MODES_FITTED(k), 0, core::kModes);
        for (int m = 1; m <= nModes; ++m) {
            Mode mode;
            mode.code = FIT_RESULTS.MODE_RESULT(m, k);
            mode.total = params(1, m, k);
            mode.mean = params(2, m, k);
            mode.spread = params(3, m, k);
            if (mode.total > kTiny && divergesAtZero(mode.code, mode.mean, mode.spread, q_)) divergent_ = true;
            modes_.push_back(mode);
        }
    }

    // Whether some mode's integral from size 0 does not converge.
    bool divergent() const { return divergent_; }
    bool hasRange() const { return hasRange_; }

    // Cuts every mode's span, within the data intervals when `dataRange`,
    // into panels and integrates them; returns the total.
    double integrate(bool dataRange) {
        double total = 0.0;
        for (Mode& mode : modes_) {
            Span span;
            mode.before.assign(1, 0.0);
            if (!modeSpan(mode.code, mode.mean, mode.spread, q_, span)) continue;
            if (dataRange) {
                span.lo = std::max(span.lo, rangeLo_);
                span.hi = std::min(span.hi, rangeHi_);
            }
            if (!(span.hi > span.lo)) continue;
            // Panels about two natural widths wide, at least four per mode.
            const int panels =
                static_cast<int>(std::clamp(std::ceil((span.hi - span.lo) / (2.0 * span.scale)), 4.0, 256.0));
            mode.lo = span.lo;
            mode.hi = span.hi;
            mode.h = static_cast<Real>((span.hi - span.lo) / (2.0 * panels));
            for (int p = 0; p < panels; ++p) {
                const Real centre = static_cast<Real>(span.lo + (2.0 * p + 1.0) * double(mode.h));
                double panel = 0.0;
                for (int n = 1; n <= 40; ++n) {
                    const double u = static_cast<Real>(mode.h * CONVERSION_TABLES.GAUSS_TABLE(n, 1) + centre);
                    const double wf = double(mode.h) * CONVERSION_TABLES.GAUSS_TABLE(n, 2) * at(mode, u);
                    nodes_.push_back({u, wf});
                    panel += wf;
                }
                mode.before.push_back(mode.before.back() + panel);
            }
            total += mode.before.back();
        }
        return total;
    }

    // The nodes of the last integration: ln size and weight times integrand.
    struct Node {
        double u;
        double wf;
    };
    const std::vector<Node>& nodes() const { return nodes_; }

    // The integral of the modes from the lower end of their spans up to ln
    // size t: the whole panels below t, and the panel that holds t from its
    // lower end to t by the same 40-point rule.
    double cumulative(double t) const {
        double sum = 0.0;
        for (const Mode& mode : modes_) {
            const int panels = static_cast<int>(mode.before.size()) - 1;
            if (panels < 1 || t <= mode.lo) continue;
            if (t >= mode.hi) {
                sum += mode.before.back();
                continue;
            }
            const int p = std::clamp(static_cast<int>((t - mode.lo) / (2.0 * double(mode.h))), 0, panels - 1);
            const double a = mode.lo + 2.0 * p * double(mode.h);
            const double half = (t - a) / 2.0;
            double part = 0.0;
            for (int n = 1; n <= 40; ++n) {
                const double u = half * CONVERSION_TABLES.GAUSS_TABLE(n, 1) + a + half;
                part += half * CONVERSION_TABLES.GAUSS_TABLE(n, 2) * at(mode, u);
            }
            sum += mode.before[static_cast<std::size_t>(p)] + part;
        }
        return sum;
    }

    // The ln size at which the cumulative reaches `amount`, by bisection
    // between the lowest and the highest end of the spans, to 1e-12 in ln
    // size (far below the 32-bit result).
    double sizeReaching(double amount) const {
        double lo = kLnSizeLimit, hi = -kLnSizeLimit;
        for (const Mode& mode : modes_) {
            if (mode.before.size() < 2) continue;
            lo = std::min(lo, mode.lo);
            hi = std::max(hi, mode.hi);
        }
        if (!(hi > lo)) return 0.0;
        for (int i = 0; i < 200 && hi - lo > 1e-12; ++i) {
            const double mid = 0.5 * (lo + hi);
            if (cumulative(mid) < amount)
                lo = mid;
            else
                hi = mid;
        }
        return 0.5 * (lo + hi);
    }

private:
    // The integrand at ln size u: mode's amount per ln size in the fit's
    // weighting times the factor to the report's weighting.
    double at(const Mode& mode, double u) const {
        const Real d = static_cast<Real>(std::exp(u));
        double G = 1.0;
        if (convert_) {
            const double D = double(d) * metresPerUnit_;
            const double rho =
                needsDensity_ ? RHOPINTERP(d, sizeTable_, rhoTable_, DATASET_INFO.DENSITY_KGM3(k_)) : 0.0;
            const double av = amountPerParticle(v_, uv_, D, rho);
            G = av > 0.0 ? amountPerParticle(r_, ur_, D, rho) / av : 0.0;
        }
        Real f = 0.0f;
        switch (mode.code) {
            case core::FUNCTION_NORMAL: f = core::NORM4(mode.total, mode.mean, mode.spread, d, "LOG"); break;
            case core::FUNCTION_LOGNORMAL: f = core::LNDF(mode.total, mode.mean, mode.spread, d, "LOG"); break;
            case core::FUNCTION_ROSIN_RAMMLER: f = core::RSRM4(mode.total, mode.mean, mode.spread, d, "LOG"); break;
            default: break;
        }
        return G * double(f);
    }

    Int k_;
    double metresPerUnit_;
    Int v_ = 0, r_ = 0, uv_ = 0, ur_ = 0;
    bool convert_ = false;
    bool needsDensity_ = false;
    double q_ = 0.0;
    std::span<const Real> sizeTable_, rhoTable_;
    bool hasRange_ = false;
    double rangeLo_ = -kLnSizeLimit, rangeHi_ = kLnSizeLimit;
    bool divergent_ = false;
    std::vector<Mode> modes_;
    std::vector<Node> nodes_;
};

}  // namespace

// ---------------------------------------------------------------- routines

void PARTSTATS(Int fitWeighting) {
    const Int k = DATASET_INFO.CURRENT_SET;
    if (k < 1 || k > core::kSets) return;
    auto& S = SIZE_STATS;
    S.STATS_FIRST = DATASET_INFO.FIT_FIRST(k);
    S.STATS_LAST = DATASET_INFO.FIT_LAST(k);
    S.STATS_SIZE_TYPE = DATASET_INFO.SIZE_TYPE_DISP(k);
    S.STATS_WEIGHTING = DATASET_INFO.WEIGHTING_DISP(k);
    dataStatistics(k, clippedRange(k, S.STATS_FIRST, S.STATS_LAST), DATASET_POINTS.FIT_DATA);
    fittedStatistics(fitWeighting);
}

void REPORT2(std::string_view kind) {
    const Int k = DATASET_INFO.CURRENT_SET;
    if (k < 1 || k > core::kSets) return;
    auto& S = SIZE_STATS;
    const bool display = !kind.empty() && kind.front() == 'D';
    S.STATS_SIZE_TYPE = display ? DATASET_INFO.SIZE_TYPE_DISP(k) : DATASET_INFO.SIZE_TYPE_IN(k);
    S.STATS_WEIGHTING = display ? DATASET_INFO.WEIGHTING_DISP(k) : DATASET_INFO.WEIGHTING_IN(k);
    dataStatistics(k, clippedRange(k, S.STATS_FIRST, S.STATS_LAST), DATASET_POINTS.CONV_DATA);
    fittedStatistics(DATASET_INFO.WEIGHTING_DISP(k));
}

FittedStats ANYLPARM(Int fitWeighting, Int selector) {
    FittedStats out;
    const Int k = DATASET_INFO.CURRENT_SET;
    if (k < 1 || k > core::kSets) return out;
    const auto& params = selector == 1 ? FIT_RESULTS.FIT_PARAMS : FIT_RESULTS.REPORT_PARAMS;
    bool anyTotal = false;
    bool anyShown = false;
    for (int m = 1; m <= core::kModes; ++m) {
        anyTotal = anyTotal || params(1, m, k) > kTiny;
        anyShown = anyShown || FIT_RESULTS.MODE_SHOWN(m, k) != 0;
    }
    if (!anyTotal || !anyShown) return out;

    FittedModel model(k, fitWeighting, params);
    const bool dataRange = core::STATS_RANGE_FLAG == 0;
    if (dataRange && !model.hasRange()) return out;

    if (!dataRange && model.divergent()) {
        // From 0 to infinity the sum has no total in this weighting, and so
        // no mean, median, spread or efficiency-weighted share either.
        out.total = out.geoMean = out.median = out.geoStd = out.acgihLn = out.acgihPol = kDivergent;
    } else {
        core::GAUSCON();
        const double total = model.integrate(dataRange);
        double sumLn = 0.0, sumLnEff = 0.0, sumPolEff = 0.0;
        for (const FittedModel::Node& node : model.nodes()) {
            sumLn += node.wf * node.u;
            sumLnEff += node.wf * ACGIHLN(node.u, 1);
            sumPolEff += node.wf * ACGIHPOL(node.u, 1);
        }
        const double s = total + kTiny;
        if (total > kTiny) {
            const double meanLn = sumLn / s;
            double variance = 0.0;
            for (const FittedModel::Node& node : model.nodes())
                variance += node.wf * (node.u - meanLn) * (node.u - meanLn);
            out.geoMean = static_cast<Real>(std::exp(meanLn));
            out.geoStd = static_cast<Real>(std::exp(std::sqrt(std::max(variance, 0.0) / s)));
            out.acgihLn = static_cast<Real>(sumLnEff / s);
            out.acgihPol = static_cast<Real>(sumPolEff / s);
            out.median = static_cast<Real>(std::exp(model.sizeReaching(0.5 * total)));
        }
        out.total = static_cast<Real>(total);
    }

    // Fractions below and above 1 micrometre in the fit's own weighting.
    const Real phi = static_cast<Real>(CONVERSION_TABLES.SIZE_UNIT_FACTOR(core::SIZE_DP, UNITS.SIZE_UNITS_DISP(k)));
    Real edges[3] = {1e-10f / phi, 1e-6f / phi, 1e10f / phi};
    Real amounts[2] = {0.0f, 0.0f};
    core::DISCPAR(edges, params.at(1, 1, k), amounts, 2, FIT_RESULTS.MODE_RESULT.at(1, k));
    const Real both = amounts[0] + amounts[1] + kTiny;
    out.below1um = ratio(amounts[0], both);
    out.above1um = ratio(amounts[1], both);
    for (int i = 1; i <= 3; ++i) core::CUMULATIVE_BOUNDS.SIZE(i) = edges[i - 1];
    core::CUMULATIVE_BOUNDS.AMOUNT(1) = amounts[0];
    core::CUMULATIVE_BOUNDS.AMOUNT(2) = amounts[1];
    return out;
}

Real FUN1(Real x, Real t) {
    const Int k = DATASET_INFO.CURRENT_SET;
    if (k < 1 || k > core::kSets) return 0.0f;
    auto& bounds = core::CUMULATIVE_BOUNDS;
    const auto& params = t > 0.0f ? FIT_RESULTS.FIT_PARAMS : FIT_RESULTS.REPORT_PARAMS;
    bounds.SIZE(2) = x;
    Real amount = 0.0f;
    core::DISCPAR(bounds.SIZE.at(1), params.at(1, 1, k), &amount, 1, FIT_RESULTS.MODE_RESULT.at(1, k));
    bounds.AMOUNT(1) = amount;
    Real shownTotal = 0.0f;
    for (int m = 1; m <= core::kModes; ++m)
        if (FIT_RESULTS.MODE_SHOWN(m, k) != 0) shownTotal += params(1, m, k);
    if (core::STATS_RANGE_FLAG == 0) return amount / (std::fabs(t) + kTiny);
    return amount / (shownTotal + kTiny);
}

void PARABOL(const double x[4], const double y[3], double& a, double& b, double& c) {
    double m1[3], m2[3];
    for (int t = 0; t < 3; ++t) {
        const double lo = x[t], hi = x[t + 1];
        m1[t] = (hi * hi - lo * lo) / (2.0 * (hi - lo));
        m2[t] = (hi * hi * hi - lo * lo * lo) / (3.0 * (hi - lo));
    }
    const double r = (y[1] - y[0]) / (m1[1] - m1[0]);
    const double q = (m2[1] - m2[0]) / (m1[1] - m1[0]);
    c = (r - (y[2] - y[0]) / (m1[2] - m1[0])) / (q - (m2[2] - m2[0]) / (m1[2] - m1[0]));
    b = r - q * c;
    a = y[0] - m1[0] * b - m2[0] * c;
}

namespace {

// The converted interval of the current set that holds size d: the first
// whose boundaries enclose it, else the last. The lookup stays as it was
// when the set has no converted interval.
Int lookupInterval(Real d, Int& lookup) {
    const auto& P = DATASET_POINTS;
    const SetRange set = convertedRange(DATASET_INFO.CURRENT_SET);
    if (set.empty()) return lookup;
    const Real* edges = P.CONV_SIZE.at(set.first);
    const Int nEdges = set.last - set.first + 2;
    const Real* firstNotBelow = std::lower_bound(edges, edges + nEdges, d);
    const Int j = static_cast<Int>(firstNotBelow - edges);  // edges[j] >= d, all before < d
    if (j == nEdges || (j == 0 && edges[0] != d))
        lookup = set.last;
    else
        lookup = set.first + std::max(j - 1, 0);
    return lookup;
}

// Efficiency e at exp(logSize), or e times the data of the interval that
// holds the size (flag 0).
Real weighted(double logSize, Int flag, Int& lookup, Real (*efficiency)(Real)) {
    const Real d = std::exp(static_cast<Real>(logSize));
    const Int i = lookupInterval(d, lookup);
    if (flag == 0 && !(DATASET_POINTS.DATA_CORR(i) > kTiny)) return 0.0f;
    const Real e = efficiency(d);
    return flag != 0 ? e : DATASET_POINTS.CONV_DATA(i) * e;
}

Real lognormalEfficiency(Real d) {
    float edges[2] = {1e-4f, d};
    float params[36] = {};
    params[0] = 1.0f;
    params[1] = 3.5f;
    params[2] = 1.5f;
    const std::int32_t codes[6] = {core::FUNCTION_LOGNORMAL, 0, 0, 0, 0, 0};
    float amount = 0.0f;
    core::DISCPAR(edges, params, &amount, 1, codes);
    return 1.0f - amount;
}

Real polynomialEfficiency(Real d) {
    if (d <= 2.0f) return 0.9f;
    if (d < 8.9f) return 1.7306f - 0.5129f * d + 0.0527f * d * d - 0.0019f * d * d * d;
    return 0.0f;
}

}  // namespace

Real ACGIHLN(double logSize, Int flag) { return weighted(logSize, flag, lookupLn, lognormalEfficiency); }

Real ACGIHPOL(double logSize, Int flag) { return weighted(logSize, flag, lookupPol, polynomialEfficiency); }

Real RHOPINTERP(Real d, std::span<const Real> x, std::span<const Real> rho, Real rhoDefault) {
    const std::size_t n = std::min(x.size(), rho.size());
    if (n == 0) return rhoDefault;
    Real r = rho[0];
    // The first j with x[j] < d <= x[j + 1]: x ascending, so it is the
    // first size not below d, less one.
    const auto it = std::lower_bound(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n), d);
    const std::size_t j1 = static_cast<std::size_t>(it - x.begin());
    if (j1 >= 1 && j1 < n) {
        const std::size_t j = j1 - 1;
        r = rho[j] + (d - x[j]) * (rho[j1] - rho[j]) / (x[j1] - x[j]);
    }
    if (d > x[n - 1]) r = rho[n - 1];
    if (r < 1e-10f) r = rhoDefault;
    return r;
}

void detail::resetStatisticsState() {
    std::fill(std::begin(density), std::end(density), 0.0f);
    lookupLn = 1;
    lookupPol = 1;
}

}  // namespace reports
