#pragma once
// Distribution model functions: the share of one mode between two sizes for
// the normal, lognormal and Rosin-Rammler distribution functions, the
// standard normal tail and density beneath them, and the model amount of a
// set of modes in one size interval. Pure functions in 64-bit reals.
#include <cmath>
#include <cstdint>

#include "engine/constants.h"
#include "engine/exponential.h"

namespace engine {

// Fitted function codes of a mode. Any other code contributes nothing.
inline constexpr std::int32_t NORMAL = 1;
inline constexpr std::int32_t LOGNORMAL = 2;
inline constexpr std::int32_t ROSIN_RAMMLER = 3;

// Model amount between X1 and X2 of all six modes of a mode table.
// params: 4 rows per mode, column-major, mode 1 first (row 1 total, 2 mean
// or scale, 3 spread or shape, 4 criterion, not read), i.e. params[0] is
// (1,1) and params[4*(m-1) + r-1] is (r,m). codes: six function codes.
// Lognormal parameters are linear (geometric mean and geometric standard
// deviation).
double ANALDATA(double X1, double X2, const double* params, const std::int32_t* codes);

// Rosin-Rammler share between X1 and X2 with scale A and shape B:
// exp(-(X1/A)^B) - exp(-(X2/A)^B); negative when X1 > X2. The powers and
// both exponentials, like the one in Z, are the engine's own (logarithm.h,
// exponential.h), as are the logarithms of NORM and SNORM.
double RSRM(double X1, double X2, double A, double B);

// Normal (code 1) or lognormal (any other code) share between X1 and X2,
// never negative and symmetric in X1, X2. NORM takes the lognormal mean and
// spread linear, SNORM takes their natural logarithms.
double NORM(std::int32_t code, double mean, double spread, double X1, double X2);
double SNORM(std::int32_t code, double mean, double spread, double X1, double X2);

// Upper tail Q(X) of the standard normal distribution for X >= 0
// (Abramowitz and Stegun 26.2.17).
double P(double X);

// Standard normal density at X; exactly 0 when X*X/2 > 70.
double Z(double X);

namespace detail {

// The bodies of Z and P, inline for the fit objective's inner loop; P and Z
// are these and nothing else, so both give the same bits.
inline double normalDensity(double x) {
    const double h = x * x / 2.0;
    if (h > kDensityCutoff) return 0.0;  // exactly 0 beyond |x| = sqrt(140)
    return 1.0 / (std::sqrt(2.0 * kPi) * exponential(h));
}
inline double normalTail(double x) {
    const double t = 1.0 / (1.0 + kTailP * x);
    // Powers as integer powers are formed: t^3 = t^2 t, t^4 = (t^2)^2,
    // t^5 = t^4 t.
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double t4 = t2 * t2;
    const double t5 = t4 * t;
    return normalDensity(x) * (kTailB1 * t + kTailB2 * t2 + kTailB3 * t3 + kTailB4 * t4 + kTailB5 * t5);
}
// Upper tail of |z|, exactly 0.5 at the mean.
inline double tailOfAbs(double z) { return z == 0.0 ? 0.5 : normalTail(std::fabs(z)); }
// Share between two standardised sizes with their tails: across the mean
// the mass between the tails, on one side their difference.
inline double shareBetween(double z1, double q1, double z2, double q2) {
    if (z1 * z2 < 0.0) return 1.0 - (q1 + q2);
    return std::fabs(q2 - q1);
}

}  // namespace detail

// Regularised upper incomplete gamma function Q(a, x) in single precision
// (series for x < a + 1, continued fraction otherwise; 100 iterations at
// most, relative accuracy 3e-7). Nothing in the engine calls these. Where
// the computation cannot go on (x < 0, a <= 0, iterations exhausted) they
// write a line to standard error and return NaN: a library never stops to
// wait for its user.
float GAMMQ(float A, float X);
// Series of the lower function: GAMSER = P(a, x); GLN = ln Gamma(a).
void GSER(float& GAMSER, float A, float X, float& GLN);
// Continued fraction of the upper function: GAMMCF = Q(a, x); GLN = ln Gamma(a).
void GCF(float& GAMMCF, float A, float X, float& GLN);
// ln Gamma(XX) for XX > 0 (Lanczos series).
float GAMMLN(float XX);

}  // namespace engine
