#include "engine/estimates.h"

#include <algorithm>
#include <cmath>

#include "engine/constants.h"
#include "engine/exponential.h"
#include "engine/logarithm.h"
#include "engine/model_functions.h"
#include "engine/module_state.h"
#include "engine/objective.h"
#include "engine/options.h"
#include "engine/stepit.h"
#include "textio/array.h"

namespace engine {

namespace {

// Shape of a Rosin-Rammler start when no line can be drawn through the
// segment's cumulative curve.
constexpr double kFallbackShape = 2.0;

constexpr int kMaxPoints = 99;  // MULTFIT3's capacity
constexpr int kMaxTerms = 6;

// Working storage of LUMP, kept for the life of the library like the rest
// of the engine's: the segment bounds b(0..NM) and the transformed
// Rosin-Rammler points of one segment (at most one per interval).
textio::Array<std::int32_t, textio::Bounds{0, 6}> segmentBound;
textio::Vec<double, 4002> rrX;
textio::Vec<double, 4002> rrY;

double roundToSingle(double v) { return static_cast<double>(static_cast<float>(v)); }

// Moments of a normal (linear sizes, amounts per unit size) or lognormal
// (log sizes, amounts) mode over the included intervals first..last. Mid
// sizes are floored at 1e-30 before their logarithms: a caller's edge of 0
// gives a mid size of 0, which would make the mean 0 and the spread NaN.
void estimateByMoments(int m, bool lognormal, int first, int last, textio::Span1<const double> E,
                       textio::Span1<const double> XM, textio::Span1<const double> Y,
                       textio::Span1<const textio::logical> I) {
    auto& c = STEPIT_CONTROL;
    double w0 = 0.0;
    double w1 = 0.0;
    double total = 0.0;
    auto weight = [&](int i) { return lognormal ? 1.0 : 1.0 / (E(i + 1) - E(i)); };
    for (int i = first; i <= last; ++i) {
        if (!textio::isTrue(I(i))) continue;
        const double w = weight(i);
        const double u = lognormal ? logarithm(std::max(XM(i), kTiny)) : XM(i);
        w0 += w * Y(i);
        w1 += w * u * Y(i);
        total += Y(i);
    }
    c.X(3 * m) = total;
    if (w0 >= 0.0) c.X(3 * m - 2) = lognormal ? exponential(w1 / (w0 + kTiny)) : w1 / (w0 + kTiny);

    const double mu = c.X(3 * m - 2);
    double w2 = 0.0;
    for (int i = first; i <= last; ++i) {
        if (!textio::isTrue(I(i))) continue;
        if (lognormal) {
            const double l = logarithm(std::max(XM(i), kTiny) / mu);
            w2 += Y(i) * (l * l);
        } else {
            const double d = XM(i) - mu;
            w2 += weight(i) * Y(i) * (d * d);
        }
    }
    const double root = std::sqrt(w2 / (w0 + kTiny));
    c.X(3 * m - 1) = lognormal ? exponential(root) : root;
}

// Rosin-Rammler mode: a straight line through the cumulative curve in
// log10 ln(1/(1-F)) against log10 of the intervals' lower edges.
void estimateRosinRammler(int m, int first, int last, textio::Span1<const double> E, textio::Span1<const double> Y,
                          textio::Span1<const textio::logical> I) {
    auto& c = STEPIT_CONTROL;
    // The total counts every interval of the segment, so the fractions of
    // the included ones end below 1 when some are left out.
    double total = 0.0;
    for (int i = first; i <= last; ++i) total += Y(i);
    c.X(3 * m) = total;

    double running = 0.0;
    std::int32_t points = 0;
    for (int i = first; i <= last; ++i) {
        if (!textio::isTrue(I(i))) continue;
        running += Y(i);
        const double f = std::clamp(running / total, kCumulativeMin, kCumulativeMax);
        ++points;
        rrX(points) = logarithm10(E(i));
        rrY(points) = logarithm10(logarithm(1.0 / (1.0 - f)));
    }

    double a = 0.0, b = 0.0, unusedSecond = 0.0, unusedDeviation = 0.0;
    double coefficients[10] = {};
    double scale = 0.0;
    bool determined = false;
    if (points >= 2) {
        MULTFIT3(points, rrX.data(), rrY.data(), a, b, unusedSecond, unusedDeviation, ROSIN_RAMMLER, coefficients);
        if (b != 0.0 && std::isfinite(a) && std::isfinite(b)) {
            scale = power(10.0, -a / b);
            determined = std::isfinite(scale);
        }
    }
    if (!determined) {
        // No line through the points (fewer than two, all at one size, or a
        // flat cumulative curve): start at the segment's geometric middle
        // with a moderate shape.
        c.X(3 * m - 2) = std::sqrt(E(first) * E(last + 1));
        c.X(3 * m - 1) = kFallbackShape;
        return;
    }
    c.X(3 * m - 1) = b;
    c.X(3 * m - 2) = scale;
}

}  // namespace

void LUMP(const double* edges, const double* mids, const double* data, const double* splits,
          const textio::logical* include) {
    if (!textio::isTrue(ENGINE_OPTIONS.AUTO_ESTIMATE)) return;

    const int first = FIT_MODEL.FIRST;
    const int last = FIT_MODEL.LAST;
    const int nm = std::clamp<int>(FIT_MODEL.NM, 0, 6);
    const textio::Span1<const double> E(edges);
    const textio::Span1<const double> XM(mids);
    const textio::Span1<const double> Y(data);
    const textio::Span1<const double> S(splits);
    const textio::Span1<const textio::logical> I(include);

    // Segment bounds: b(m) is the first interval whose upper edge reaches
    // split size m, so an interval holding a split belongs to both
    // neighbouring segments; 0 when no interval reaches it.
    segmentBound(0) = first;
    segmentBound(nm) = last;
    for (int m = 1; m <= nm - 1; ++m) {
        segmentBound(m) = 0;
        for (int i = first; i <= last; ++i) {
            if (E(i + 1) >= S(m)) {
                segmentBound(m) = i;
                break;
            }
        }
    }

    for (int m = 1; m <= nm; ++m) {
        const std::int32_t type = FIT_MODEL.TYPES(m);
        if (type != NORMAL && type != LOGNORMAL && type != ROSIN_RAMMLER) continue;
        STEPIT_CONTROL.X(3 * m) = 0.0;
        const int upper = segmentBound(m);
        if (upper == 0) continue;  // keeps its mean and spread
        // A split size beyond the last edge leaves the previous bound at 0:
        // the segment after it starts at the set's last interval.
        const int lower = segmentBound(m - 1) == 0 ? last : segmentBound(m - 1);
        if (type == ROSIN_RAMMLER)
            estimateRosinRammler(m, lower, upper, E, Y, I);
        else
            estimateByMoments(m, type == LOGNORMAL, lower, upper, E, XM, Y, I);
    }
}

void MULTFIT3(std::int32_t& n, const double* x, const double* y, double& intercept, double& slope, double& second,
              double& meanRelativeDeviation, std::int32_t code, double* coefficients) {
    if (n > kMaxPoints) n = kMaxPoints;

    int terms = 1;
    bool powers = false, logX = false, logY = false;
    switch (code) {
        case LOGNORMAL:
            terms = 2;
            powers = true;
            break;
        case ROSIN_RAMMLER:
        case LINEAR: break;
        case LOGARITHMIC: logX = true; break;
        case POWER:
            logX = true;
            logY = true;
            break;
        case EXPONENTIAL: logY = true; break;
        default: intercept = slope = second = meanRelativeDeviation = 0.0; return;
    }

    // Accepted points: their terms t(j, k), fitted value v(k) and own x, y.
    static textio::Array<double, textio::Bounds{1, kMaxTerms}, textio::Bounds{1, kMaxPoints + 1}> t;
    static textio::Vec<double, kMaxPoints + 1> v;
    static textio::Vec<double, kMaxPoints + 1> ownX;
    static textio::Vec<double, kMaxPoints + 1> ownY;
    int accepted = 0;
    for (int k = 1; k <= n; ++k) {
        const double xk = x[k - 1];
        const double yk = y[k - 1];
        if (logX && xk <= kTiny) continue;
        if (logY && yk <= kTiny) continue;
        ++accepted;
        if (powers) {
            t(1, accepted) = xk;
            t(2, accepted) = xk * xk;
        } else {
            t(1, accepted) = logX ? logarithm(xk) : xk;
        }
        v(accepted) = logY ? logarithm(yk) : yk;
        ownX(accepted) = xk;
        ownY(accepted) = yk;
    }
    if (accepted == 0) {
        intercept = slope = second = meanRelativeDeviation = 0.0;
        for (int j = 0; j < terms; ++j) coefficients[j] = 0.0;
        return;
    }

    // Centred normal equations M b = R.
    double sumT[kMaxTerms + 1] = {};
    double sumV = 0.0;
    for (int k = 1; k <= accepted; ++k) {
        for (int j = 1; j <= terms; ++j) sumT[j] += t(j, k);
        sumV += v(k);
    }
    double M[kMaxTerms + 1][kMaxTerms + 1] = {};
    double R[kMaxTerms + 1] = {};
    const double na = accepted;
    for (int j = 1; j <= terms; ++j) {
        double tv = 0.0;
        for (int k = 1; k <= accepted; ++k) tv += t(j, k) * v(k);
        R[j] = na * tv - sumV * sumT[j];
        for (int l = j; l <= terms; ++l) {
            double tt = 0.0;
            for (int k = 1; k <= accepted; ++k) tt += t(j, k) * t(l, k);
            M[j][l] = na * tt - sumT[j] * sumT[l];
            M[l][j] = M[j][l];
        }
    }
    // Gaussian elimination in the order of the terms, without pivoting.
    for (int p = 1; p <= terms; ++p) {
        for (int r = p + 1; r <= terms; ++r) {
            const double f = M[r][p] / M[p][p];
            for (int l = p; l <= terms; ++l) M[r][l] -= f * M[p][l];
            R[r] -= f * R[p];
        }
    }
    double b[kMaxTerms + 1] = {};
    for (int p = terms; p >= 1; --p) {
        double s = R[p];
        for (int l = p + 1; l <= terms; ++l) s -= M[p][l] * b[l];
        b[p] = s / M[p][p];
    }
    double a0 = sumV / na;
    for (int j = 1; j <= terms; ++j) a0 -= b[j] * (sumT[j] / na);

    // Mean relative deviation in the units of y.
    double deviation = 0.0;
    for (int k = 1; k <= accepted; ++k) {
        double fitted;
        if (!logY) {
            fitted = a0;
            for (int j = 1; j <= terms; ++j) fitted += b[j] * t(j, k);
        } else {
            fitted = exponential(a0);
            for (int j = 1; j <= terms; ++j)
                fitted *= logX ? power(ownX(k) + kTiny, b[j]) : exponential(b[j] * t(j, k));
        }
        deviation += std::abs(ownY(k) - fitted) / (ownY(k) + kTiny);
    }

    meanRelativeDeviation = roundToSingle(deviation / na);
    intercept = logY ? exponential(roundToSingle(a0)) : roundToSingle(a0);
    slope = roundToSingle(b[1]);
    second = terms >= 2 ? roundToSingle(b[2]) : 0.0;
    for (int j = 1; j <= terms; ++j) coefficients[j - 1] = b[j];
}

void detail::resetEstimatesState() {
    restoreInitial(segmentBound);
    restoreInitial(rrX);
    restoreInitial(rrY);
}

}  // namespace engine
