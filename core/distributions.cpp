#include "core/distributions.h"

#include <algorithm>
#include <cmath>

namespace core {

namespace {

// Abramowitz and Stegun 26.2.17, held in single precision.
constexpr float kP = 0.2316419f;
constexpr float kB1 = 0.319381530f;
constexpr float kB2 = -0.356563782f;
constexpr float kB3 = 1.781477937f;
constexpr float kB4 = -1.821255978f;
constexpr float kB5 = 1.330274429f;
constexpr float kSqrt2Pi = 2.5066282749f;  // 2.5066283 as a 32-bit real
constexpr float kLn10 = 2.3025851f;
constexpr float kTiny = 1e-30f;

// Standard normal density; 0 once x^2/2 reaches 87, where e^(x^2/2) would
// leave the 32-bit range. Every tail is thus exactly 0 from |x| = sqrt(174).
float normalDensity(float x) {
    const float h = x * x / 2.0f;
    if (h - 87.0f >= 0.0f || std::isnan(h)) return 0.0f;
    return 1.0f / (std::exp(h) * kSqrt2Pi);
}

// Q(a) by the 26.2.17 polynomial, t and its powers rounded to 32 bits.
float tailPolynomial(float a) {
    const float t = 1.0f / (1.0f + kP * a);
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float t4 = t3 * t;
    const float t5 = t4 * t;
    return normalDensity(a) * (kB1 * t + kB2 * t2 + kB3 * t3 + kB4 * t4 + kB5 * t5);
}

// Q(a) for a = |z|, exactly 0.5 at the centre.
float upperTail(float a) { return a == 0.0f ? 0.5f : tailPolynomial(a); }

// Share of a normal curve between two standardised sizes, in either order.
// A NaN (a size or width that makes no sense) shares nothing.
float shareBetween(float z1, float z2) {
    if (std::isnan(z1) || std::isnan(z2)) return 0.0f;
    const float q1 = upperTail(std::fabs(z1));
    const float q2 = upperTail(std::fabs(z2));
    if (z1 * z2 < 0.0f) return 1.0f - (q1 + q2);
    return std::fabs(q1 - q2);
}

// Fraction of a Rosin-Rammler distribution above x, exp(-(x/a)^b), with the
// exponent b ln(x/a) held within +-50.
float rosinRammlerAbove(float x, float a, float b) {
    float u = b * std::log(x / a);
    if (u < -50.0f) u = -50.0f;
    if (u > 50.0f) u = 50.0f;
    return std::exp(-std::exp(u));
}

bool finite(float v) { return std::isfinite(v); }

bool normalInDomain(float total, float mean, float sd) {
    return finite(total) && finite(mean) && finite(sd) && sd > 0.0f;
}
bool lognormalInDomain(float total, float gm, float gsd) {
    return finite(total) && finite(gm) && finite(gsd) && gm > 0.0f && gsd > 1.0f;
}
bool rosinRammlerInDomain(float total, float a, float b) {
    return finite(total) && finite(a) && finite(b) && a > 0.0f && b > 0.0f;
}

bool isLinearAxis(std::string_view axis) { return axis.substr(0, 3) == "LIN"; }

// A density per unit of ln x turned into the axis's measure.
float perAxisUnit(float value, float x, std::string_view axis) {
    if (x > kTiny && isLinearAxis(axis)) return value / (x * kLn10);
    return value;
}

}  // namespace

void DISCPAR(float* edges, const float* params, float* amounts, std::int32_t n, const std::int32_t* codes) {
    // 1. Tiny and zero edges are raised to the floor before any logarithm.
    for (std::int32_t i = 0; i <= n; ++i) {
        if (edges[i] <= kTiny) edges[i] = kTiny;
    }
    for (std::int32_t i = 0; i < n; ++i) amounts[i] = 0.0f;

    for (int m = 0; m < 6; ++m) {
        const std::int32_t code = codes[m];
        const float total = params[6 * m + 0];
        const float mean = params[6 * m + 1];
        const float spread = params[6 * m + 2];
        if (code == 1 || code == 2) {
            const bool lognormal = code == 2;
            if (lognormal ? !lognormalInDomain(total, mean, spread) : !normalInDomain(total, mean, spread)) continue;
            // Centre and inverse width in 64 bits, z rounded to 32 bits.
            double centre = mean;
            double width = spread;
            if (lognormal) {
                centre = std::log(centre);
                width = std::log(width);
            }
            const double inverseWidth = 1.0 / width;
            auto standardise = [&](float x) {
                const double v = lognormal ? double(std::log(x)) : double(x);
                return static_cast<float>((v - centre) * inverseWidth);
            };
            for (std::int32_t i = 0; i < n; ++i) {
                const float add = total * shareBetween(standardise(edges[i]), standardise(edges[i + 1]));
                if (finite(add)) amounts[i] += add;
            }
        } else if (code == 3) {
            if (!rosinRammlerInDomain(total, mean, spread)) continue;
            for (std::int32_t i = 0; i < n; ++i) {
                const float share =
                    rosinRammlerAbove(edges[i], mean, spread) - rosinRammlerAbove(edges[i + 1], mean, spread);
                const float add = total * share;
                if (finite(add)) amounts[i] += add;
            }
        }
    }
}

float APPROX4(std::string_view kind, double centre, double inverseWidth, float x1, float x2) {
    if (!std::isfinite(centre) || !std::isfinite(inverseWidth) || inverseWidth == 0.0) return 0.0f;
    const bool normal = kind.substr(0, 4) == "NORM";
    auto standardise = [&](float x) {
        const double v = normal ? double(x) : double(std::log(x));
        return static_cast<float>((v - centre) * inverseWidth);
    };
    return shareBetween(standardise(x1), standardise(x2));
}

float TNORM(std::int32_t code, float mean, float spread, float x1, float x2) {
    if (code == 0) {
        if (!normalInDomain(1.0f, mean, spread)) return 0.0f;
        return shareBetween((x1 - mean) / spread, (x2 - mean) / spread);
    }
    if (!lognormalInDomain(1.0f, mean, spread)) return 0.0f;
    const float lnWidth = std::log(std::max(spread, kTiny));
    return shareBetween(std::log(x1 / mean) / lnWidth, std::log(x2 / mean) / lnWidth);
}

float P4(float x) { return tailPolynomial(x); }

float Z4(float x) { return normalDensity(x); }

float EXACT4(float x1, float x2, float a, float b) {
    if (!rosinRammlerInDomain(1.0f, a, b)) return 0.0f;
    return rosinRammlerAbove(x1, a, b) - rosinRammlerAbove(x2, a, b);
}

float TRSRM(float x1, float x2, float a, float b) {
    if (!rosinRammlerInDomain(1.0f, a, b)) return 0.0f;
    return std::exp(-std::pow(x1 / a, b)) - std::exp(-std::pow(x2 / a, b));
}

float BEXP(float x) {
    if (x > 80.0f) return 1e30f;
    return std::exp(x);
}

float NORM4(float total, float mean, float sd, float x, std::string_view axis) {
    if (!normalInDomain(total, mean, sd) || !(x > 0.0f) || !finite(x)) return 0.0f;
    const float z = (x - mean) / sd;
    float value;
    if (std::fabs(z) >= 10.0f)
        value = kTiny;
    else
        value = total * x * std::exp(-z * z / 2.0f) / (sd * kSqrt2Pi);
    return perAxisUnit(value, x, axis);
}

float LNDF(float total, float gm, float gsd, float x, std::string_view axis) {
    // 1 + 2^-20 is the 32-bit value of 1.000001; the comparisons are written
    // so that NaN falls on the zero side too.
    if (!(gsd >= 1.000001f) || !(x >= 1e-20f) || !(gm >= 1e-20f)) return 0.0f;
    if (!finite(total) || !finite(gm) || !finite(gsd) || !finite(x)) return 0.0f;
    const float lnGsd = std::log(gsd);
    const float z = std::log((x + kTiny) / gm) / lnGsd;
    float value;
    if (std::fabs(z) >= 10.0f)
        value = kTiny;
    else
        value = total * std::exp(-z * z / 2.0f) / (lnGsd * kSqrt2Pi);
    return perAxisUnit(value, x, axis);
}

float RSRM4(float total, float a, float b, float x, std::string_view axis) {
    if (!rosinRammlerInDomain(total, a, b) || !(x > 0.0f) || !finite(x)) return 0.0f;
    const float u = std::pow(x / (a + kTiny), b);
    float value;
    if (u >= 10.0f)
        value = kTiny;
    else
        value = total * b * u * std::exp(-u);
    return perAxisUnit(value, x, axis);
}

}  // namespace core
