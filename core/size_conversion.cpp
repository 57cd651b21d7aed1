#include "core/size_conversion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/code_tables.h"
#include "textio/text.h"

namespace core {

namespace {

using textio::Span1;

constexpr Real kReferenceDensity = 1000.0f;  // kg/m3 of the aerodynamic diameter
constexpr Real kZeroAmount = 1e-29f;         // amounts and boundaries at or below count as unset
constexpr int kSecantSteps = 50;
constexpr double kResidual = 1e-6;

bool finite(Real v) { return std::isfinite(v); }

// The Cunningham slip correction of a Knudsen number, in the precision of T.
template <typename T>
T slipCorrection(T kn) {
    if (kn == T(0)) return T(1);
    return T(1) + kn * (T(1.17f) + T(0.525f) * std::exp(-T(0.78f) / kn));
}

// Secant iteration for g(x) = target from x0 and 1.1 x0 until the relative
// residual is below 1e-6 or 50 steps are done; a step that would leave the
// positive sizes is halved back toward the last point. Returns the latest x.
double solveSecant(double target, const std::function<double(double)>& g, double x0) {
    double g0 = g(x0);
    if (std::fabs(g0 - target) <= kResidual * std::fabs(target)) return x0;
    double x1 = 1.1 * x0;
    double g1 = g(x1);
    for (int step = 0; step < kSecantSteps; ++step) {
        if (std::fabs(g1 - target) < kResidual * std::fabs(target)) break;
        const double slope = (g1 - g0) / (x1 - x0);
        if (!std::isfinite(slope) || slope == 0.0) break;
        double x2 = x1 + (target - g1) / slope;
        if (!std::isfinite(x2)) break;
        if (x2 <= 0.0) x2 = 0.5 * x1;
        x0 = x1;
        g0 = g1;
        x1 = x2;
        g1 = g(x1);
    }
    return x1;
}

bool validSizeType(Int t) { return t >= 1 && t <= kSizeTypes; }
bool validSizeUnit(Int u) { return u >= 1 && u <= kSizeUnits; }

// Metres per size unit u of size type t; 0 when the table has no entry.
Real sizeUnitFactor(Int t, Int u) {
    if (!validSizeType(t) || !validSizeUnit(u)) return 0.0f;
    return CONVERSION_TABLES.SIZE_UNIT_FACTOR(t, u);
}

// Only size types with unit factors (the geometric and aerodynamic diameter)
// and a formula can be converted; anything else keeps its number, times the
// size correction, so that no infinite or undefined size results.
Real convertSize(Real x, Real c, Real rho, Real lambda, Int t1, Int u1, Int t2, Int u2) {
    const Real unchanged = x * c;
    const Real f1 = sizeUnitFactor(t1, u1);
    const Real f2 = sizeUnitFactor(t2, u2);
    if (!(f1 > 0.0f) || !(f2 > 0.0f)) return finite(unchanged) ? unchanged : kTiny;
    const auto& ct = CONVERSION_TABLES;
    Real out;
    if (t1 == t2) {
        out = x * c * f1 / f2;
    } else {
        // Geometric diameter in metres first.
        Real d;
        if (t1 >= 1 && t1 <= 3)
            d = f1 * std::pow(x / ct.SIZE_TYPE_FACTOR(t1), 1.0f / ct.SIZE_TYPE_EXPONENT(t1));
        else if (t1 == SIZE_AERO)
            d = GEOAERO(x * f1, rho, lambda, "GEO ");
        else
            return finite(unchanged) ? unchanged : kTiny;
        if (t2 >= 1 && t2 <= 3)
            out = ct.SIZE_TYPE_FACTOR(t2) * c * std::pow(d, ct.SIZE_TYPE_EXPONENT(t2)) / f2;
        else if (t2 == SIZE_AERO)
            out = GEOAERO(d, rho, lambda, "AERO") * c / f2;
        else
            return finite(unchanged) ? unchanged : kTiny;
    }
    return finite(out) ? out : kTiny;
}

bool validWeighting(Int w, Int v) {
    if (w < 1 || w > kWeightings || v < 1 || v > kWeightUnits) return false;
    const Real f = CONVERSION_TABLES.WEIGHT_UNIT_FACTOR(w, v);
    return f > 0.0f && finite(f);
}

// Strictly inside the 0.1 % window around a fitting boundary.
bool nearBoundary(Real x, Real boundary) { return x > 0.999f * boundary && x < 1.001f * boundary; }

}  // namespace

FitRange locateFitRange(const Real* edges, Int m, Real start, Real end) {
    if (m < 1) return {1, 1, false};
    auto edge = [edges](Int j) { return edges[j - 1]; };  // edge j: lower edge of interval j
    const bool startSet = start > kZeroAmount && finite(start);
    const bool endSet = end > kZeroAmount && finite(end);
    Int low = startSet ? 0 : 1;
    for (Int j = m; low == 0 && j >= 1; --j)
        if (nearBoundary(edge(j), start)) low = j;
    for (Int j = 1; low == 0 && j <= m; ++j)
        if (edge(j + 1) > 1.001f * start) low = j;
    Int high = endSet ? 0 : m;
    for (Int j = m; high == 0 && j >= 1; --j)
        if (nearBoundary(edge(j + 1), end)) high = j;
    for (Int j = m; high == 0 && j >= 1; --j)
        if (edge(j) < 0.999f * end) high = j;
    if (low == 0 || high == 0 || low > high) return {1, m, true};
    return {low, high, false};
}

namespace {

// The arrays of a merging and weighting conversion as 1-based views, with
// the boundaries b (N + 1 values) already in the display size type and unit.
struct MergeArrays {
    MergeArrays(const ConvdisArgs& a, const std::vector<Real>& bv)
        : n(std::max<Int>(a.nIn, 0)),
          bv(bv),
          sizeOut(a.sizeOut, n + 1),
          midOut(a.midOut, std::max<Int>(n, 1)),
          midMetres(a.midMetres, n),
          y(a.amountIn, n),
          amountOut(a.amountOut, std::max<Int>(n, 1)),
          err(a.errorIn, n),
          errorOut(a.errorOut, std::max<Int>(n, 1)),
          rho(a.density, n + 1),
          dataCorr(a.dataCorr, n + 1),
          includeOut(a.includeOut, std::max<Int>(n, 1)),
          includeIn(a.includeIn, n),
          convIndex(a.convIndex, n) {}

    Real b(Int i) const { return bv[static_cast<std::size_t>(i - 1)]; }

    Int n;
    const std::vector<Real>& bv;
    Span1<Real> sizeOut;
    Span1<Real> midOut;
    Span1<const Real> midMetres;
    Span1<const Real> y;
    Span1<Real> amountOut;
    Span1<const Real> err;
    Span1<Real> errorOut;
    Span1<const Real> rho;
    Span1<Real> dataCorr;
    Span1<logical> includeOut;
    Span1<const logical> includeIn;
    Span1<Int> convIndex;
};

// Which fitting boundaries the caller gave, and the values of those it did
// not, to be put back once the intervals are merged.
struct GivenBoundaries {
    bool composite;
    bool startGiven;
    bool endGiven;
    Real startUnset;
    Real endUnset;
};

// The weighting conversion and the merging limits.
struct MergeSettings {
    Real pi6;
    Int w1;
    Int w2;
    bool convertible;
    bool asRead;  // the same weighting and unit in and out: nothing to convert
    Int m;
    Real r;
};

// Sums over the members of one converted interval.
struct IntervalSums {
    double amount = 0.0;
    double error = 0.0;
    double count = 0.0;
    Real density = 0.0f;  // the density sum is a 32-bit real
};

// Unset fitting boundaries (at or below 1e-29; those of the composite
// always) stand for the outer boundaries while the intervals are merged; the
// range is then taken from the interval indices.
GivenBoundaries standInForUnsetBoundaries(const ConvdisArgs& a, const MergeArrays& s) {
    Real& fitStart = *a.fitStart;
    Real& fitEnd = *a.fitEnd;
    GivenBoundaries g;
    g.composite = a.k == kCompositeSet;
    g.startGiven = !g.composite && fitStart > kZeroAmount && finite(fitStart);
    g.endGiven = !g.composite && fitEnd > kZeroAmount && finite(fitEnd);
    g.startUnset = finite(fitStart) ? fitStart : 0.0f;
    g.endUnset = finite(fitEnd) ? fitEnd : 0.0f;
    if (!g.startGiven) fitStart = s.b(1);
    if (!g.endGiven) fitEnd = s.b(s.n + 1);
    return g;
}

MergeSettings mergeSettings(const ConvdisArgs& a) {
    MergeSettings w;
    w.pi6 = CONVERSION_TABLES.PI / 6.0f;
    w.w1 = a.weightingIn;
    w.w2 = a.weightingOut;
    w.convertible = validWeighting(w.w1, a.weightUnitIn) && validWeighting(w.w2, a.weightUnitOut);
    w.asRead = w.convertible && w.w1 == w.w2 && a.weightUnitIn == a.weightUnitOut;
    w.m = a.mergeRatio;
    // With no sensible intervals-per-decade setting only the fitting end
    // limits an interval.
    w.r = a.maxPerDecade > 0 ? std::pow(10.0f, 1.0f / static_cast<Real>(a.maxPerDecade))
                             : std::numeric_limits<Real>::infinity();
    return w;
}

// A member closes the interval (and is not added, unless it is the first)
// when it is a left-out zero, an excluded point, or, after the first, starts
// on a fitting boundary.
bool stopsInterval(const ConvdisArgs& a, const MergeArrays& s, Int i, bool firstMember) {
    if (a.zerosFlag == 1 && s.y(i) <= kZeroAmount) return true;
    if (!textio::isTrue(s.includeIn(i))) return true;
    if (!firstMember && (nearBoundary(s.b(i), *a.fitStart) || nearBoundary(s.b(i), *a.fitEnd))) return true;
    return false;
}

// Adds input interval i to the sums: its particle count per cubic metre,
// then its amount in the output weighting and unit (for a set shown as
// read, its corrected amount in both).
void addMember(const ConvdisArgs& a, const MergeArrays& s, const MergeSettings& w, Int i, IntervalSums& sums) {
    const auto& ct = CONVERSION_TABLES;
    Real c = s.dataCorr(i);
    if (!(c > kTiny)) {
        s.dataCorr(i) = kTiny;
        c = 1.0f;
    }
    const Real x = s.midMetres(i);
    Real count;
    Real amount;
    if (w.asRead) {
        // Shown in the weighting and unit it was read in: the amount as read
        // (corrected), not taken through the particle count and back, which
        // in 32 bits would move it by an ulp with the density.
        count = c * s.y(i);
        amount = count;
    } else if (w.convertible) {
        if (w.w1 == WEIGHT_MASS)
            count = c * s.y(i) * ct.WEIGHT_UNIT_FACTOR(WEIGHT_MASS, a.weightUnitIn) / (s.rho(i) * w.pi6 * (x * x * x));
        else
            count = c * s.y(i) * ct.WEIGHT_UNIT_FACTOR(w.w1, a.weightUnitIn) /
                    (ct.WEIGHT_FACTOR(w.w1) * std::pow(x, ct.WEIGHT_EXPONENT(w.w1)));
        if (w.w2 == WEIGHT_MASS)
            amount = count * w.pi6 * (x * x * x);  // density applied per converted interval
        else
            amount = count * ct.WEIGHT_FACTOR(w.w2) * std::pow(x, ct.WEIGHT_EXPONENT(w.w2)) /
                     ct.WEIGHT_UNIT_FACTOR(w.w2, a.weightUnitOut);
    } else {
        // A weighting or unit without table entries is carried over
        // unconverted.
        count = c * s.y(i);
        amount = count;
    }
    sums.amount += amount;
    sums.error += amount * s.err(i);
    sums.count += count;
    sums.density += count * s.rho(i);
}

// Closes converted interval j from lower to upper; its boundaries are
// written over the input ones from the front, behind every boundary still
// to be read.
void closeInterval(const ConvdisArgs& a, const MergeArrays& s, const MergeSettings& w, Int j, Real lower, Real upper,
                   const IntervalSums& sums) {
    s.sizeOut(j) = lower;
    s.sizeOut(j + 1) = upper;
    Real mid = std::sqrt(s.sizeOut(j) * s.sizeOut(j + 1));
    s.midOut(j) = finite(mid) ? mid : kTiny;
    Real amountJ = static_cast<Real>(sums.amount);
    Real errorJ = static_cast<Real>(sums.error);
    if (w.convertible && !w.asRead && w.w2 == WEIGHT_MASS) {
        Real meanDensity = 1.0f;
        if (amountJ > kTiny) meanDensity = static_cast<Real>(sums.density / sums.count);
        if (!finite(meanDensity)) meanDensity = 1.0f;
        const Real f = CONVERSION_TABLES.WEIGHT_UNIT_FACTOR(WEIGHT_MASS, a.weightUnitOut);
        amountJ = amountJ * meanDensity / f;
        errorJ = errorJ * meanDensity / f;
    }
    // An amount that is not finite (a size or density of 0 met a division)
    // is stored as the empty value.
    if (!finite(amountJ) || amountJ <= kTiny) amountJ = kTiny;
    if (!finite(errorJ)) errorJ = 0.0f;
    s.amountOut(j) = amountJ;
    s.errorOut(j) = errorJ;
}

// Merges the input intervals into converted ones; returns their number.
Int mergeIntervals(const ConvdisArgs& a, const MergeArrays& s, const MergeSettings& w) {
    const Int n = s.n;
    Int mConv = 0;
    Int i = 1;
    while (i <= n) {
        const Int j = mConv + 1;
        mConv = j;
        const Real xs = s.b(i);
        const Int countLimit = w.m == 1 ? 1000000 : std::min(i + w.m - 1, n);
        const Real sizeLimit = w.m > 1 ? 1e30f : std::min(w.r * xs, *a.fitEnd);
        IntervalSums sums;
        Real upper = xs;
        bool stop = false;
        bool firstMember = true;
        while (firstMember || (!stop && i <= n && i <= countLimit && s.b(i) <= sizeLimit)) {
            s.convIndex(i) = j;
            stop = stopsInterval(a, s, i, firstMember);
            if (stop && !firstMember) break;  // begins the next interval
            firstMember = false;
            addMember(a, s, w, i, sums);
            upper = s.b(i + 1);
            ++i;
            if (stop) break;
        }
        closeInterval(a, s, w, j, xs, upper, sums);
    }
    return mConv;
}

// A converted interval stays included only while all its input points are
// (never set true here).
void carryInclusion(const MergeArrays& s) {
    for (Int p = 1; p <= s.n; ++p) {
        if (textio::isTrue(s.includeOut(s.convIndex(p)))) s.includeOut(s.convIndex(p)) = s.includeIn(p);
    }
}

// Fitting range, from the fitting boundaries alone on this grid (never from
// a range found on another one). Unset boundaries stay unset; the
// composite's are its outer edges.
void setFitRange(const ConvdisArgs& a, const MergeArrays& s, const GivenBoundaries& g, Int mConv) {
    Real& fitStart = *a.fitStart;
    Real& fitEnd = *a.fitEnd;
    const FitRange range =
        g.composite ? FitRange{1, std::max<Int>(mConv, 1), false}
                    : locateFitRange(a.sizeOut, mConv, g.startGiven ? fitStart : 0.0f, g.endGiven ? fitEnd : 0.0f);
    const Int lastConverted = a.first + std::max<Int>(mConv, 1) - 1;
    *a.fitFirst = std::clamp(a.first + range.first - 1, a.first, lastConverted);
    *a.fitLast = std::clamp(a.first + range.last - 1, a.first, lastConverted);
    if (a.fitRangeEmpty) *a.fitRangeEmpty = textio::toLogical(range.empty);
    // (A set without intervals has one boundary.)
    if (g.composite) {
        fitStart = s.sizeOut(1);
        fitEnd = s.sizeOut(std::min(mConv, s.n) + 1);
    } else {
        if (!g.startGiven) fitStart = g.startUnset;
        if (!g.endGiven) fitEnd = g.endUnset;
    }
}

// Merging and weighting conversion (CONVDIS steps 3 to 7) on boundaries b
// (1-based, N + 1 values) already in the display size type and unit.
void mergeAndWeight(const ConvdisArgs& a, const std::vector<Real>& bv) {
    const MergeArrays s(a, bv);
    const GivenBoundaries given = standInForUnsetBoundaries(a, s);
    const MergeSettings settings = mergeSettings(a);
    const Int mConv = mergeIntervals(a, s, settings);
    *a.nOut = mConv;
    carryInclusion(s);
    setFitRange(a, s, given, mConv);
}

}  // namespace

void CONVDIS(const ConvdisArgs& a) {
    // 1. X-Y data are not converted.
    *a.nOut = a.nIn;
    if (a.dataTypeIn == DATA_XY) return;
    const Int n = std::max<Int>(a.nIn, 0);

    // 2. Boundaries into the display size type and unit.
    std::vector<Real> b(static_cast<std::size_t>(n) + 1);
    for (Int i = 0; i <= n; ++i)
        b[static_cast<std::size_t>(i)] = convertSize(a.sizeIn[i], a.sizeCorr[i], a.density[i], a.meanFreePath,
                                                     a.sizeTypeIn, a.sizeUnitIn, a.sizeTypeOut, a.sizeUnitOut);
    for (Int i = 0; i <= n; ++i) a.sizeOut[i] = b[static_cast<std::size_t>(i)];
    mergeAndWeight(a, b);
}

void WGTCNVR1(const ConvdisArgs& a) {
    *a.nOut = a.nIn;
    if (a.dataTypeIn == DATA_XY) return;
    const Int n = std::max<Int>(a.nIn, 0);
    std::vector<Real> b(a.sizeIn, a.sizeIn + n + 1);
    mergeAndWeight(a, b);
}

void MOMCNVRT(const Real* sizesIn, Real* sizesOut, Int typeIn, Int typeOut, Int n, const Real* densities,
              Real meanFreePath, const Real* sizeCorr, Int unitIn, Int unitOut) {
    for (Int i = 0; i < n; ++i)
        sizesOut[i] =
            convertSize(sizesIn[i], sizeCorr[i], densities[i], meanFreePath, typeIn, unitIn, typeOut, unitOut);
}

Real GEOAERO(Real d, Real rho, Real lambda, std::string_view mode) {
    const bool toAero = textio::equalPadded(mode, "AERO") || textio::equalPadded(mode, "aero");
    const bool toGeo = textio::equalPadded(mode, "GEO") || textio::equalPadded(mode, "geo");
    if (!toAero && !toGeo) return d;
    if (!(d > 0.0f) || !finite(d) || !(rho > 0.0f) || !finite(rho) || !(lambda >= 0.0f) || !finite(lambda)) return d;

    const double lam = lambda;
    const double r0 = kReferenceDensity;
    auto x2cc = [lam](double x) { return x * x * slipCorrection(2.0 * lam / x); };
    // AERO: rho D^2 Cc(D) = rho0 x^2 Cc(x); GEO: rho0 D^2 Cc(D) = rho x^2 Cc(x).
    const double target = (toAero ? double(rho) : r0) * x2cc(d);
    const double factor = toAero ? r0 : double(rho);
    const double root = solveSecant(
        target, [&](double x) { return factor * x2cc(x); }, d);
    const Real result = static_cast<Real>(root);
    if (!(result > 0.0f) || !finite(result)) return d;
    return result;
}

Real SLIP(Real kn) { return slipCorrection(kn); }

void ITERATE(Real target, const std::function<Real(Real, Real)>& f, Real& x, Real p) {
    const double root = solveSecant(
        target, [&](double v) { return double(f(static_cast<Real>(v), p)); }, x);
    x = static_cast<Real>(root);
}

}  // namespace core
