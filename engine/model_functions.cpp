/*
 * ANALDATA adds, over six modes, each mode's total times its share between two sizes, sending each
 * mode by its code to NORM (normal, or lognormal after NORM takes the logarithms of mean and
 * spread) or to RSRM. SNORM standardises both sizes and passes them, with their tails, to
 * shareBetween. P and Z only forward to the inline bodies in detail, so they give the same bits as
 * the objective's inner loop. The single-precision incomplete gamma routines choose a series or a
 * continued fraction by comparing x with a + 1. Both scale by exp(-x + a ln x - ln Gamma(a)), and
 * every failure prints a line and yields NaN.
 */
#include "engine/model_functions.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/constants.h"
#include "engine/logarithm.h"

namespace engine {

namespace {

// Tails are taken of |z|, so a mode's two sides are told apart only by the signs; for example z1 =
// -1 and z2 = 1 straddle the mean and give 1 - 2Q(1).
double shareBetween(double z1, double z2) {
    return detail::shareBetween(z1, detail::tailOfAbs(z1), z2, detail::tailOfAbs(z2));
}

}  // namespace

double ANALDATA(double X1, double X2, const double* params, const std::int32_t* codes) {
    double amount = 0.0;
    // Each mode owns four consecutive params, of which the fourth (criterion) is never read; an
    // unknown code adds nothing.
    for (int m = 0; m < 6; ++m) {
        const double total = params[4 * m];
        const double mean = params[4 * m + 1];
        const double spread = params[4 * m + 2];
        switch (codes[m]) {
            case LOGNORMAL: amount = amount + total * NORM(LOGNORMAL, mean, spread, X1, X2); break;
            case NORMAL: amount = amount + total * NORM(NORMAL, mean, spread, X1, X2); break;
            case ROSIN_RAMMLER: amount = amount + total * RSRM(X1, X2, mean, spread); break;
            default: break;
        }
    }
    return amount;
}

double RSRM(double X1, double X2, double A, double B) {
    return exponential(-power(X1 / A, B)) - exponential(-power(X2 / A, B));
}

// The lognormal z = (ln X - ln mean) / ln spread is SNORM's with the
// logarithms taken here: the same operations, so the same bits.
double NORM(std::int32_t code, double mean, double spread, double X1, double X2) {
    // Every code other than NORMAL, Rosin-Rammler's included, takes the lognormal path here.
    if (code == NORMAL) return SNORM(NORMAL, mean, spread, X1, X2);
    return SNORM(code, logarithm(mean), logarithm(spread), X1, X2);
}

double SNORM(std::int32_t code, double mean, double spread, double X1, double X2) {
    double z1, z2;
    if (code == NORMAL) {
        z1 = (X1 - mean) / spread;
        z2 = (X2 - mean) / spread;
    } else {
        z1 = (logarithm(X1) - mean) / spread;
        z2 = (logarithm(X2) - mean) / spread;
    }
    return shareBetween(z1, z2);
}

double P(double X) { return detail::normalTail(X); }

double Z(double X) { return detail::normalDensity(X); }

// ---------------------------------------------------------------------------
// Incomplete gamma function, single precision. Not called by the engine.

namespace {

constexpr int kGammaMaxIterations = 100;
constexpr float kGammaAccuracy = 3e-7f;
constexpr float kGammaFloor = 1e-30f;

float gammaFailure(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    return std::numeric_limits<float>::quiet_NaN();
}

}  // namespace

float GAMMQ(float A, float X) {
    if (X < 0.0f || A <= 0.0f) return gammaFailure("GAMMQ: x < 0 or a <= 0");
    float gln = 0.0f;
    // Below a + 1 the lower function P(a, x) comes from the series and Q = 1 - P; otherwise the
    // continued fraction gives Q directly.
    if (X < A + 1.0f) {
        float gamser = 0.0f;
        GSER(gamser, A, X, gln);
        return 1.0f - gamser;
    }
    float gammcf = 0.0f;
    GCF(gammcf, A, X, gln);
    return gammcf;
}

void GSER(float& GAMSER, float A, float X, float& GLN) {
    GLN = GAMMLN(A);
    if (X <= 0.0f) {
        GAMSER = X < 0.0f ? gammaFailure("GSER: x < 0") : 0.0f;
        return;
    }
    float ap = A;
    // The series 1/a + x/(a(a+1)) + ... forms each term from the last by the factor x/ap and stops
    // once a term falls below 3e-7 of the sum.
    float sum = 1.0f / A;
    float del = sum;
    for (int n = 1; n <= kGammaMaxIterations; ++n) {
        ap = ap + 1.0f;
        del = del * X / ap;
        sum = sum + del;
        if (std::fabs(del) < std::fabs(sum) * kGammaAccuracy) {
            GAMSER = sum * std::exp(-X + A * std::log(X) - GLN);
            return;
        }
    }
    GAMSER = gammaFailure("A too large, ITMAX too small");
}

void GCF(float& GAMMCF, float A, float X, float& GLN) {
    GLN = GAMMLN(A);
    // Modified Lentz evaluation of the continued fraction.
    float b = X + 1.0f - A;
    // c starts huge to stand for an infinite first ratio; the floor replaces any d or c near zero
    // so neither reciprocal divides by zero.
    float c = 1.0f / kGammaFloor;
    float d = 1.0f / b;
    float h = d;
    for (int i = 1; i <= kGammaMaxIterations; ++i) {
        // Partial numerators -i(i - a) with denominators growing by 2 from x + 1 - a.
        const float an = -static_cast<float>(i) * (static_cast<float>(i) - A);
        b = b + 2.0f;
        d = an * d + b;
        if (std::fabs(d) < kGammaFloor) d = kGammaFloor;
        c = b + an / c;
        if (std::fabs(c) < kGammaFloor) c = kGammaFloor;
        d = 1.0f / d;
        const float del = d * c;
        h = h * del;
        if (std::fabs(del - 1.0f) < kGammaAccuracy) {
            GAMMCF = std::exp(-X + A * std::log(X) - GLN) * h;
            return;
        }
    }
    GAMMCF = gammaFailure("A too large, ITMAX too small");
}

// Requires XX > 0, since ser is divided by x.
float GAMMLN(float XX) {
    // Lanczos coefficients in their published double-precision form; the
    // series is summed in 64 bits and the result rounded to 32.
    static constexpr double cof[6] = {76.18009172947146,  -86.50532032941677,    24.01409824083091,
                                      -1.231739572450155, 0.1208650973866179e-2, -0.5395239384953e-5};
    constexpr double stp = 2.5066282746310005;
    const double x = XX;
    double y = x;
    double tmp = x + 5.5;
    tmp = (x + 0.5) * std::log(tmp) - tmp;
    double ser = 1.000000000190015;
    for (double c : cof) {
        y = y + 1.0;
        ser = ser + c / y;
    }
    return static_cast<float>(tmp + std::log(stp * ser / x));
}

}  // namespace engine
