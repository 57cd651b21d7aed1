#include "reports/statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// a / b, or 0 when b is 1e-30 or less.
Real ratio(Real a, Real b) { return b > kTiny ? a / b : 0.0f; }

// ln rounded to a 32-bit real, as every logarithm of the statistics.
Real ln(Real x) { return std::log(x); }

// The range of the statistics clipped to the set's intervals (0-based).
struct Range {
    Int first = 0;
    Int last = -1;
    bool empty() const { return last < first; }
    std::size_t count() const { return empty() ? 0 : static_cast<std::size_t>(last - first + 1); }
};
Range rangeOf(const ConvertedSet& set) { return {std::max(set.first, 0), std::min(set.last, set.intervals() - 1)}; }

std::size_t at(Int j) { return static_cast<std::size_t>(j); }

// The modes' parameters and codes as DISCPAR takes them (parameter, mode).
struct ModeArrays {
    float params[6 * core::kModes] = {};
    std::int32_t codes[core::kModes] = {};
    explicit ModeArrays(const FittedModes& modes) {
        for (std::size_t m = 0; m < modes.modes.size(); ++m) {
            params[6 * m + 0] = modes.modes[m].total;
            params[6 * m + 1] = modes.modes[m].mean;
            params[6 * m + 2] = modes.modes[m].spread;
            codes[m] = modes.modes[m].code;
        }
    }
};

// The amounts of the modes in the n intervals between edges[0..n] (edges at
// or below 1e-30 raised to 1e-30 in place).
void modeAmounts(const FittedModes& modes, Real* edges, Real* amounts, Int n) {
    ModeArrays a(modes);
    core::DISCPAR(edges, a.params, amounts, n, a.codes);
}

// ---------------------------------------------------------------- data

// Density per unit of ln size of interval j from the amount y, 0 for an
// interval that is not accepted (amount or data correction at or below
// 1e-30) or has no logarithmic width.
Real intervalDensity(const ConvertedSet& set, Int j, Real y) {
    if (!(y > kTiny) || !(set.dataCorr[at(j)] > kTiny)) return 0.0f;
    const Real width = ln(set.edges[at(j + 1)]) - ln(set.edges[at(j)]);
    return ratio(y, width);
}

// The converted interval of the set that holds size d: the first whose
// boundaries enclose it, else the last. The set has an interval.
Int holdingInterval(const ConvertedSet& set, Real d) {
    const Int n = set.intervals();
    const Real* edges = set.edges.data();
    const Int nEdges = n + 1;
    const Real* firstNotBelow = std::lower_bound(edges, edges + nEdges, d);
    const Int j = static_cast<Int>(firstNotBelow - edges);  // edges[j] >= d, all before < d
    if (j == nEdges || (j == 0 && edges[0] != d)) return n - 1;
    return std::max(j - 1, 0);
}

// Efficiency at d times the shown value of the interval that holds d; 0
// for an interval whose data correction factor is 1e-30 or less, or a set
// without intervals.
Real weightedByInterval(const ConvertedSet& set, Real d, Real (*efficiency)(Real)) {
    if (set.intervals() < 1) return 0.0f;
    const Int j = holdingInterval(set, d);
    if (!(set.dataCorr[at(j)] > kTiny)) return 0.0f;
    const Real e = efficiency(d);
    return set.shown[at(j)] * e;
}

Real weightedLn(const ConvertedSet& set, Real logSize) {
    return weightedByInterval(set, std::exp(logSize), lognormalEfficiency);
}
Real weightedPol(const ConvertedSet& set, Real logSize) {
    return weightedByInterval(set, std::exp(logSize), polynomialEfficiency);
}

// ---------------------------------------------------------------- fitted modes
// The amount per particle of diameter D (m) in weighting t with its unit u,
// 64-bit so that no tail size underflows; rho the density (kg/m3) for mass.
double amountPerParticle(Int t, Int u, double D, double rho) {
    const auto& ct = CONVERSION_TABLES;
    double a =
        double(ct.WEIGHT_FACTOR(t)) * std::pow(D, double(ct.WEIGHT_EXPONENT(t))) / double(ct.WEIGHT_UNIT_FACTOR(t, u));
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
        default: return false;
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
        case core::FUNCTION_ROSIN_RAMMLER: return spread > 0.0 && 1.0 + q / spread <= 0.0;
        case core::FUNCTION_NORMAL: return spread > 0.0 && q <= -1.0 && mean - 8.0 * spread <= 0.0;
        default: return false;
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
        double scale = 1.0;  // its natural width in ln size
        Real h = 0.0f;
        std::vector<double> before;  // before[p]: the integral over panels 0 .. p-1
    };

    FittedModel(const ConvertedSet& set, const FittedModes& modes, Int fitWeighting)
        : metresPerUnit_(CONVERSION_TABLES.SIZE_UNIT_FACTOR(core::SIZE_DP, set.sizeUnit)),
          defaultDensity_(set.defaultDensity),
          aerodynamic_(set.sizeType == core::SIZE_AERO),
          meanFreePath_(set.meanFreePath) {
        const auto& ct = CONVERSION_TABLES;
        // Weighting of the fit (v) and of the report (r): the factor between
        // them at each size; 1 when either is not a weighting 1..5.
        v_ = fitWeighting;
        r_ = set.weighting;
        uv_ = validWeighting(v_) ? set.weightUnits[static_cast<std::size_t>(v_ - 1)] : 0;
        ur_ = validWeighting(r_) ? set.weightUnits[static_cast<std::size_t>(r_ - 1)] : 0;
        convert_ = validWeighting(v_) && validWeighting(r_) && validWeightUnit(uv_) && validWeightUnit(ur_) &&
                   !(v_ == r_ && uv_ == ur_);
        needsDensity_ = convert_ && (aerodynamic_ || v_ == core::WEIGHT_MASS || r_ == core::WEIGHT_MASS);
        q_ = convert_ ? double(ct.WEIGHT_EXPONENT(r_)) - double(ct.WEIGHT_EXPONENT(v_)) : 0.0;

        // The density table: the set's mid sizes and densities over its range.
        const Range range = rangeOf(set);
        const std::size_t nTable = range.count();
        const std::size_t from = static_cast<std::size_t>(range.first);
        if (nTable > 0) {
            sizeTable_ = set.mids.subspan(from, nTable);
            rhoTable_ = set.density.subspan(from, nTable);
        }
        hasRange_ = nTable > 0;
        if (hasRange_) {
            rangeLo_ = ln(set.edges[from]);
            rangeHi_ = ln(set.edges[from + nTable]);
        }

        // Every slot that holds a fit, wherever it stands: a mode the fit
        // left empty may come before a fitted one.
        for (const FittedMode& fitted : modes.modes) {
            if (fitted.code == 0) continue;
            Mode mode;
            mode.code = fitted.code;
            mode.total = fitted.total;
            mode.mean = fitted.mean;
            mode.spread = fitted.spread;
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
            mode.scale = span.scale;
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

    // The ln size at which the sum of the modes per ln size is highest,
    // within the spans of the last integration (cut to the data intervals
    // when it was over them): the highest of a grid of sixteen points per
    // natural width of the narrowest mode, refined by the vertices of
    // parabolas through three points about it, a grid step apart and then
    // half and a quarter of it. The sum, computed in 32 bits, is too flat at
    // its top for a search by values; its curvature over these distances is
    // not. NaN when no mode has a span.
    double densestSize() const {
        double lo = kLnSizeLimit, hi = -kLnSizeLimit, step = 1.0;
        for (const Mode& mode : modes_) {
            if (mode.before.size() < 2) continue;
            lo = std::min(lo, mode.lo);
            hi = std::max(hi, mode.hi);
            step = std::min(step, mode.scale / 16.0);
        }
        if (!(hi > lo)) return std::numeric_limits<double>::quiet_NaN();
        constexpr double kMostPoints = 100000.0;
        const int points = static_cast<int>(std::clamp(std::ceil((hi - lo) / step), 2.0, kMostPoints));
        step = (hi - lo) / points;
        double best = lo, highest = -1.0;
        for (int i = 0; i <= points; ++i) {
            const double u = lo + i * step;
            const double f = sum(u);
            if (f > highest) {
                highest = f;
                best = u;
            }
        }
        for (double h = step; h > step / 5.0; h /= 2.0) {
            const double a = sum(best - h), b = sum(best), c = sum(best + h);
            const double curvature = a - 2.0 * b + c;
            if (!(curvature < 0.0)) break;
            const double shift = std::clamp(0.5 * h * (a - c) / curvature, -h, h);
            best = std::clamp(best + shift, lo, hi);
        }
        return best;
    }

private:
    // The sum of the modes per ln size at ln size u, in the report's
    // weighting.
    double sum(double u) const {
        double f = 0.0;
        for (const Mode& mode : modes_) f += at(mode, u);
        return f;
    }

    // The integrand at ln size u: mode's amount per ln size in the fit's
    // weighting times the factor to the report's weighting. A particle's
    // amount goes by its geometric diameter, whatever size type the set is
    // shown in.
    double at(const Mode& mode, double u) const {
        const Real d = static_cast<Real>(std::exp(u));
        double G = 1.0;
        if (convert_) {
            const Real rho = needsDensity_ ? RHOPINTERP(d, sizeTable_, rhoTable_, defaultDensity_) : 0.0f;
            double D = double(d) * metresPerUnit_;
            if (aerodynamic_) D = core::GEOAERO(static_cast<Real>(D), rho, meanFreePath_, "GEO ");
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

    double metresPerUnit_;
    Real defaultDensity_;
    bool aerodynamic_;
    Real meanFreePath_;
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

// ---------------------------------------------------------------- the set

namespace {

// The view of set k whose converted columns start, each at the set's first
// point (store index first), at the given addresses.
struct ConvertedColumns {
    const Real* convSize;
    const Real* convSize2;
    const Real* fitData;
    const Real* convData;
    const Real* dataCorr;
    const core::logical* fitInclude;
    const Real* density;
    const Real* sizeCorr;
};
struct ConvertedValues {
    Int first;  // store index of the set's first point
    Int nConv;
    Int fitFirst;
    Int fitLast;
    Int sizeType;
    Int sizeUnit;
    Int weighting;
};
ConvertedSet viewOf(Int k, const ConvertedValues& v, const ConvertedColumns& c) {
    ConvertedSet set;
    const Int first = v.first;
    const Int last = std::min(first + v.nConv - 1, core::kPointStoreSize - 1);
    const std::size_t n = last >= first ? static_cast<std::size_t>(last - first + 1) : 0;
    set.edges = {c.convSize, n + 1};
    set.mids = {c.convSize2, n};
    set.amounts = {c.fitData, n};
    set.shown = {c.convData, n};
    set.dataCorr = {c.dataCorr, n};
    set.include = {c.fitInclude, n};
    set.density = {c.density, n + 1};
    set.sizeCorr = {c.sizeCorr, n + 1};
    set.first = v.fitFirst - first;
    set.last = v.fitLast - first;
    set.sizeType = v.sizeType;
    set.sizeUnit = v.sizeUnit;
    set.weighting = v.weighting;
    for (Int w = 1; w <= core::kWeightings; ++w)
        set.weightUnits[at(w - 1)] = core::UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(w, k);
    set.defaultDensity = DATASET_INFO.DENSITY_KGM3(k);
    set.meanFreePath = CONVERSION_TABLES.GAS_MEAN_FREE_PATH;
    return set;
}

}  // namespace

ConvertedSet convertedSet(Int k) {
    if (k < 1 || k > core::kSets) return {};
    const auto& I = DATASET_INFO;
    const auto& P = DATASET_POINTS;
    const Int first = I.FIRST(k);
    if (first < 1 || first > core::kPointStoreSize - 1) return {};
    return viewOf(k,
                  {first, I.N_CONV(k), I.FIT_FIRST(k), I.FIT_LAST(k), I.SIZE_TYPE_DISP(k),
                   core::UNITS.SIZE_UNITS_DISP(k), I.WEIGHTING_DISP(k)},
                  {P.CONV_SIZE.at(first), P.CONV_SIZE2.at(first), P.FIT_DATA.at(first), P.CONV_DATA.at(first),
                   P.DATA_CORR.at(first), P.FIT_INCLUDE.at(first), P.POINT_DENSITY.at(first), P.SIZE_CORR.at(first)});
}

ConvertedSet convertedSet(const core::ConvertedSet& s) {
    const Int k = s.k;
    if (k < 1 || k > core::kSets) return {};
    if (s.first < 1 || s.first > core::kPointStoreSize - 1) return {};
    // (The conversion gives no more intervals than the set's stretch holds.)
    const Int nConv = std::min(s.nConv, static_cast<Int>(s.convSize.size()) - 1);
    return viewOf(k, {s.first, nConv, s.fitFirst, s.fitLast, s.sizeType, s.sizeUnit, s.weighting},
                  {s.convSize.data(), s.convSize2.data(), s.fitData.data(), s.convData.data(), s.dataCorr.data(),
                   s.fitInclude.data(), s.pointDensity.data(), s.sizeCorr.data()});
}

FittedModes fittedModes(Int k, Int selector) {
    FittedModes modes;
    if (k < 1 || k > core::kSets) return modes;
    const auto& R = FIT_RESULTS;
    const auto& params = selector == 1 ? R.FIT_PARAMS : R.REPORT_PARAMS;
    for (int m = 1; m <= core::kModes; ++m) {
        FittedMode& mode = modes.modes[at(m - 1)];
        mode.code = R.MODE_RESULT(m, k);
        mode.total = params(1, m, k);
        mode.mean = params(2, m, k);
        mode.spread = params(3, m, k);
        mode.shown = R.MODE_SHOWN(m, k) != 0;
    }
    return modes;
}

// ---------------------------------------------------------------- the numerics

DataStats dataStatistics(const ConvertedSet& set, FirstPass firstPass, std::span<Real> reportSizes) {
    DataStats out;
    const Range range = rangeOf(set);
    const std::span<const Real> amount = firstPass == FirstPass::Amounts ? set.amounts : set.shown;
    const Int n = set.intervals();

    // First pass: total, mean logarithmic size, densities.
    std::vector<Real> density(at(std::max(n, 0)), 0.0f);
    Real total = 0.0f;
    Real sumLn = 0.0f;
    for (Int j = range.first; j <= range.last; ++j) {
        const Real y = amount[at(j)];
        density[at(j)] = intervalDensity(set, j, y);
        if (!(y > kTiny) || !(set.dataCorr[at(j)] > kTiny)) continue;
        total += y;
        sumLn += y * ln(set.mids[at(j)]);
    }
    out.total = total;
    const bool hasData = total > kTiny;
    out.geoMean = hasData ? std::exp(sumLn / (total + kTiny)) : 0.0f;

    // Second pass: share below 1 micrometre, median, densest interval,
    // spread.
    const Real cut = 1e-6f / CONVERSION_TABLES.SIZE_UNIT_FACTOR(core::SIZE_DP, set.sizeUnit);
    const Real half = total / 2.0f;
    Real below = 0.0f;
    Real cumulative = 0.0f;
    Real densest = 0.0f;
    Real squares = 0.0f;
    Int modeIndex = -1;
    for (Int j = range.first; j <= range.last; ++j) {
        const Real y = amount[at(j)];
        if (!(y > kTiny) || !(set.dataCorr[at(j)] > kTiny)) continue;
        const Real x0 = set.edges[at(j)];
        const Real x1 = set.edges[at(j + 1)];
        if (x0 < cut) below += x1 < cut ? y : y * (cut - x0) / (x1 - x0);
        const Real next = cumulative + y;
        if (cumulative <= half && half <= next)
            out.median =
                (cumulative == half && next == half) ? set.mids[at(j)] : x0 + (x1 - x0) * (half - cumulative) / y;
        if (density[at(j)] > densest) {
            densest = density[at(j)];
            modeIndex = j;
        }
        cumulative = next;
        const Real d = ln(set.mids[at(j)] / out.geoMean);
        squares += y * (d * d);
    }
    out.geoStd = hasData ? std::exp(std::sqrt(squares / (cumulative + kTiny))) : 0.0f;
    out.below1um = ratio(below, total);
    out.above1um = hasData ? 1.0f - out.below1um : 0.0f;

    // Mode: the vertex of the parabola through the densities of the densest
    // interval and its neighbours, in ln size.
    if (modeIndex >= 0) {
        out.mode = set.mids[at(modeIndex)];
        if (0 < modeIndex && modeIndex < n - 1) {
            const Int j = modeIndex - 1;
            double L[4], Y[3];
            for (int t = 0; t < 4; ++t) L[t] = ln(set.edges[at(j + t)]);
            for (int t = 0; t < 3; ++t) Y[t] = intervalDensity(set, j + t, amount[at(j + t)]);
            double a = 0.0, b = 0.0, c = 0.0;
            PARABOL(L, Y, a, b, c);
            const double vertex = -b / (2.0 * c);
            if (c < 0.0 && std::isfinite(vertex) && vertex >= L[0] && vertex <= L[3])
                out.mode = static_cast<Real>(std::exp(vertex));
        }
    }

    // ACGIH fractions: the boundaries as aerodynamic diameters in
    // micrometres, nine sub-intervals per included interval.
    const Int nEdges = n + 1;
    std::vector<Real> aerodynamic(at(std::max(nEdges, 0)), 0.0f);
    if (nEdges >= 2) {
        core::MOMCNVRT(set.edges.data(), aerodynamic.data(), set.sizeType, core::SIZE_AERO, nEdges, set.density.data(),
                       set.meanFreePath, set.sizeCorr.data(), set.sizeUnit, 2);
    }
    Real acgihLn = 0.0f;
    Real acgihPol = 0.0f;
    Real includedTotal = 0.0f;
    for (Int j = range.first; j <= range.last; ++j) {
        if (!textio::isTrue(set.include[at(j)])) continue;
        includedTotal += set.shown[at(j)];
        const Real a = ln(aerodynamic[at(j)]);
        const Real b = ln(aerodynamic[at(j + 1)]);
        const Real step = (b - a) / 9.0f;
        Real lower = a;
        for (int s = 0; s < 9; ++s) {
            const Real upper = lower + step;
            const Real mid = (lower + upper) / 2.0f;
            acgihLn += weightedLn(set, mid) / 9.0f;
            acgihPol += weightedPol(set, mid) / 9.0f;
            lower = upper;
        }
    }
    out.acgihLn = hasData ? ratio(acgihLn, includedTotal) : 0.0f;
    out.acgihPol = hasData ? ratio(acgihPol, includedTotal) : 0.0f;
    if (!hasData) {
        // Nothing to take a mean, median, mode, spread or share of.
        out.geoMean = out.median = out.mode = out.geoStd = kUndefined;
        out.acgihLn = out.acgihPol = out.below1um = out.above1um = kUndefined;
    }
    // The boundaries as geometric diameters in the display unit.
    if (nEdges >= 2 && reportSizes.size() >= at(nEdges)) {
        core::MOMCNVRT(set.edges.data(), reportSizes.data(), set.sizeType, core::SIZE_DP, nEdges, set.density.data(),
                       set.meanFreePath, set.sizeCorr.data(), set.sizeUnit, set.sizeUnit);
    }
    return out;
}

FittedStats fittedStatistics(const ConvertedSet& set, const FittedModes& modes, Int fitWeighting, FitRange range) {
    FittedStats out;
    bool anyTotal = false;
    bool anyShown = false;
    for (const FittedMode& mode : modes.modes) {
        anyTotal = anyTotal || mode.total > kTiny;
        anyShown = anyShown || mode.shown;
    }
    if (!anyTotal || !anyShown) return out;

    FittedModel model(set, modes, fitWeighting);
    const bool dataRange = range == FitRange::DataIntervals;
    if (dataRange && !model.hasRange()) return out;

    if (!dataRange && model.divergent()) {
        // From 0 to infinity the sum has no total in this weighting, and so
        // no mean, median, spread or efficiency-weighted share either.
        out.total = out.geoMean = out.median = out.mode = out.geoStd = out.acgihLn = out.acgihPol = kDivergent;
    } else {
        core::GAUSCON();
        const double total = model.integrate(dataRange);
        double sumLn = 0.0, sumLnEff = 0.0, sumPolEff = 0.0;
        for (const FittedModel::Node& node : model.nodes()) {
            const Real d = std::exp(static_cast<Real>(node.u));
            sumLn += node.wf * node.u;
            sumLnEff += node.wf * lognormalEfficiency(d);
            sumPolEff += node.wf * polynomialEfficiency(d);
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
            const double densest = model.densestSize();
            if (std::isfinite(densest)) out.mode = static_cast<Real>(std::exp(densest));
        }
        out.total = static_cast<Real>(total);
    }

    // Fractions below and above 1 micrometre in the fit's own weighting.
    const Real phi = static_cast<Real>(CONVERSION_TABLES.SIZE_UNIT_FACTOR(core::SIZE_DP, set.sizeUnit));
    Real edges[3] = {1e-10f / phi, 1e-6f / phi, 1e10f / phi};
    Real amounts[2] = {0.0f, 0.0f};
    modeAmounts(modes, edges, amounts, 2);
    const Real both = amounts[0] + amounts[1] + kTiny;
    out.below1um = ratio(amounts[0], both);
    out.above1um = ratio(amounts[1], both);
    out.fractions = true;
    out.boundSizes = {edges[0], edges[1], edges[2]};
    out.boundAmounts = {amounts[0], amounts[1]};
    return out;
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

// ---------------------------------------------------------------- one set k

namespace {

// REPORT_SIZE over set k's boundaries, where the data statistics leave them.
std::span<Real> reportSizesOf(Int k, const ConvertedSet& set) {
    if (set.edges.empty()) return {};
    return {DATASET_POINTS.REPORT_SIZE.at(DATASET_INFO.FIRST(k)), set.edges.size()};
}

// The data over dataSet's range (its boundaries into reportSizes where
// given), the fitted modes of set k over the intervals of `set`.
SetStatistics statistics(Int k, const ConvertedSet& dataSet, const ConvertedSet& set, FirstPass firstPass,
                         Int fitWeighting, std::span<Real> reportSizes) {
    SetStatistics s;
    s.data = dataStatistics(dataSet, firstPass, reportSizes);
    const FittedModes modes = fittedModes(k, 1);
    s.fit = fittedStatistics(set, modes, fitWeighting, FitRange::DataIntervals);
    s.fitInf = fittedStatistics(set, modes, fitWeighting, FitRange::ZeroToInfinity);
    return s;
}

}  // namespace

SetStatistics statisticsOfSet(Int k, Int fitWeighting) {
    if (k < 1 || k > core::kSets) return {};
    const ConvertedSet set = convertedSet(k);
    return statistics(k, set, set, FirstPass::Amounts, fitWeighting, reportSizesOf(k, set));
}

SetStatistics statisticsOfSet(const core::ConvertedSet& converted, Int fitWeighting) {
    const Int k = converted.k;
    if (k < 1 || k > core::kSets) return {};
    const ConvertedSet set = convertedSet(converted);
    return statistics(k, set, set, FirstPass::Amounts, fitWeighting, {});
}

SetStatistics textStatisticsOfSet(Int k, Int first, Int last) {
    if (k < 1 || k > core::kSets) return {};
    const ConvertedSet set = convertedSet(k);
    ConvertedSet range = set;
    range.first = first - DATASET_INFO.FIRST(k);
    range.last = last - DATASET_INFO.FIRST(k);
    return statistics(k, range, set, FirstPass::Shown, DATASET_INFO.WEIGHTING_DISP(k), reportSizesOf(k, range));
}

// ---------------------------------------------------------------- the program's routines

namespace {

void storeData(const DataStats& d) {
    auto& S = reports::detail::moduleState().SIZE_STATS;
    S.DATA_TOTAL = d.total;
    S.DATA_GEO_MEAN = d.geoMean;
    S.DATA_MEDIAN = d.median;
    S.DATA_MODE = d.mode;
    S.DATA_GEO_STD = d.geoStd;
    S.DATA_ACGIH_LN = d.acgihLn;
    S.DATA_ACGIH_POL = d.acgihPol;
    S.DATA_BELOW_1UM = d.below1um;
    S.DATA_ABOVE_1UM = d.above1um;
}

void keepBounds(const FittedStats& f) {
    if (!f.fractions) return;
    for (int i = 1; i <= 3; ++i) reports::detail::moduleState().CUMULATIVE_BOUNDS.SIZE(i) = f.boundSizes[at(i - 1)];
    for (int i = 1; i <= 2; ++i) reports::detail::moduleState().CUMULATIVE_BOUNDS.AMOUNT(i) = f.boundAmounts[at(i - 1)];
}

// Both passes over the fitted modes into the FIT_ and FITINF_ fields; the
// range flag and the bounds as the pass from 0 to infinity leaves them.
void storeFitted(const SetStatistics& s) {
    auto& S = reports::detail::moduleState().SIZE_STATS;
    const FittedStats& f = s.fit;
    S.FIT_TOTAL = f.total;
    S.FIT_GEO_MEAN = f.geoMean;
    S.FIT_MEDIAN = f.median;
    S.FIT_GEO_STD = f.geoStd;
    S.FIT_ACGIH_LN = f.acgihLn;
    S.FIT_ACGIH_POL = f.acgihPol;
    S.FIT_BELOW_1UM = f.below1um;
    S.FIT_ABOVE_1UM = f.above1um;
    const FittedStats& g = s.fitInf;
    S.FITINF_TOTAL = g.total;
    S.FITINF_GEO_MEAN = g.geoMean;
    S.FITINF_MEDIAN = g.median;
    S.FITINF_GEO_STD = g.geoStd;
    S.FITINF_ACGIH_LN = g.acgihLn;
    S.FITINF_ACGIH_POL = g.acgihPol;
    S.FITINF_BELOW_1UM = g.below1um;
    S.FITINF_ABOVE_1UM = g.above1um;
    keepBounds(f);
    keepBounds(g);
    reports::detail::moduleState().STATS_RANGE_FLAG = 1;
}

}  // namespace

void PARTSTATS(Int fitWeighting) {
    const Int k = DATASET_INFO.CURRENT_SET;
    if (k < 1 || k > core::kSets) return;
    auto& S = reports::detail::moduleState().SIZE_STATS;
    S.STATS_FIRST = DATASET_INFO.FIT_FIRST(k);
    S.STATS_LAST = DATASET_INFO.FIT_LAST(k);
    S.STATS_SIZE_TYPE = DATASET_INFO.SIZE_TYPE_DISP(k);
    S.STATS_WEIGHTING = DATASET_INFO.WEIGHTING_DISP(k);
    const SetStatistics s = statisticsOfSet(k, fitWeighting);
    storeData(s.data);
    storeFitted(s);
}

void REPORT2(std::string_view kind) { storeTextStatistics(DATASET_INFO.CURRENT_SET, kind); }

void storeTextStatistics(Int k, std::string_view kind) {
    if (k < 1 || k > core::kSets) return;
    auto& S = reports::detail::moduleState().SIZE_STATS;
    const bool display = !kind.empty() && kind.front() == 'D';
    S.STATS_SIZE_TYPE = display ? DATASET_INFO.SIZE_TYPE_DISP(k) : DATASET_INFO.SIZE_TYPE_IN(k);
    S.STATS_WEIGHTING = display ? DATASET_INFO.WEIGHTING_DISP(k) : DATASET_INFO.WEIGHTING_IN(k);
    const SetStatistics s = textStatisticsOfSet(k, S.STATS_FIRST, S.STATS_LAST);
    storeData(s.data);
    storeFitted(s);
}

FittedStats ANYLPARM(Int fitWeighting, Int selector) {
    const Int k = DATASET_INFO.CURRENT_SET;
    if (k < 1 || k > core::kSets) return {};
    const FitRange range =
        reports::detail::moduleState().STATS_RANGE_FLAG == 0 ? FitRange::DataIntervals : FitRange::ZeroToInfinity;
    const FittedStats out = fittedStatistics(convertedSet(k), fittedModes(k, selector), fitWeighting, range);
    keepBounds(out);
    return out;
}

Real FUN1(Real x, Real t) {
    const Int k = DATASET_INFO.CURRENT_SET;
    if (k < 1 || k > core::kSets) return 0.0f;
    auto& bounds = reports::detail::moduleState().CUMULATIVE_BOUNDS;
    const FittedModes modes = fittedModes(k, t > 0.0f ? 1 : 2);
    bounds.SIZE(2) = x;
    Real amount = 0.0f;
    modeAmounts(modes, bounds.SIZE.at(1), &amount, 1);
    bounds.AMOUNT(1) = amount;
    Real shownTotal = 0.0f;
    for (const FittedMode& mode : modes.modes)
        if (mode.shown) shownTotal += mode.total;
    if (reports::detail::moduleState().STATS_RANGE_FLAG == 0) return amount / (std::fabs(t) + kTiny);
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

// Efficiency at exp(logSize), or that times the shown value of the current
// set's interval that holds the size (flag 0).
Real weighted(double logSize, Int flag, Real (*efficiency)(Real)) {
    const Real d = std::exp(static_cast<Real>(logSize));
    if (flag != 0) return efficiency(d);
    return weightedByInterval(convertedSet(DATASET_INFO.CURRENT_SET), d, efficiency);
}

}  // namespace

Real ACGIHLN(double logSize, Int flag) { return weighted(logSize, flag, lognormalEfficiency); }

Real ACGIHPOL(double logSize, Int flag) { return weighted(logSize, flag, polynomialEfficiency); }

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

}  // namespace reports
