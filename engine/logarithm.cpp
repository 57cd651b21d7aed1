#include "engine/logarithm.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/exponential_core.h"
#include "engine/fixed_point.h"

namespace engine {

namespace {

using namespace fixed;

// ---------------------------------------------------------------------------
// The constants and the table, derived at compile time in exact integer
// arithmetic (fixed_point.h), at scale kFrac = 192.
//
// ln v for v = m/2^q near 1: ln v = 2 atanh(s), s = (v - 1)/(v + 1),
// atanh s = s + s^3/3 + s^5/5 + ..., with |s| < 0.19 here; s is the floored
// quotient, every power and term floored, and the terms summed until they
// vanish (about 40): the sum is within 2^8 units of the true value, so ln v
// within 2^9.
//
// ln2 comes from exponential's series (within 2^8 units); ln10 = 3 ln2 +
// ln(5/4) within 2^11 units, and 1/ln10 = 2^384/ln10 at scale 192 within
// 2^10 units.
//
// Interval i of the reduced argument z is [A/256, (A + 1)/256) with
// A = 176 + i for i < 80 (z below 1), and [A/128, (A + 1)/128) with
// A = 48 + i for i >= 80. invc_i = m/2^q (q = 7 below 1, 8 above) with m
// the integer nearest to 2^q 2/(a + b) for the interval [a, b), which makes
// the largest |r| the least (at most 0.0047); intervals 79 and 80, beside 1, take invc = 1
// (so that ln c = 0 and ln x = ln(1 + r) near 1; there r runs from
// -2^-8 up to 2^-7).
// z = M 2^-53 below 1 and M 2^-52 above, so z invc - 1 = (M m - 2^60)
// 2^-60: an integer times 2^-60 below 2^53 in magnitude while |r| < 2^-7,
// which the derivation checks: a double. It checks too that where k = 0
// and ln c is not 0, |ln c_hi| is at least |r| and |ln c_hi| - |r| at
// least r^2/2, the conditions of the two fast two-sums of the evaluation.

struct Signed {
    Fixed magnitude;
    bool negative = false;
};

// ln(m/2^q) for m/2^q in (0.5, 2).
constexpr Signed lnOfRatio(std::uint64_t m, int q) {
    const std::uint64_t one = std::uint64_t{1} << q;
    Signed result;
    if (m == one) return result;
    result.negative = m < one;
    const std::uint64_t distance = m < one ? one - m : m - one;
    const Fixed s = divideWord(shiftLeft(fromInt(distance), kFrac), m + one);
    const Fixed s2 = multiplyScaled(s, s);
    Fixed sum = s;
    Fixed power = s;
    for (std::uint32_t k = 1;; ++k) {
        power = multiplyScaled(power, s2);
        const Fixed term = divideSmall(power, 2 * k + 1);
        if (isZero(term)) break;
        sum = add(sum, term);
    }
    result.magnitude = shiftLeft(sum, 1);
    return result;
}

constexpr Fixed kLnError = fromInt(1 << 10);

// A signed value split into a multiple of 2^-42 (nearest) and the rest
// rounded to the nearest double.
struct Split {
    std::uint64_t hi, lo;
};

constexpr Split splitAt42(const Signed& v) {
    constexpr int drop = kFrac - 42;
    Fixed half;
    setBit(half, drop - 1);
    const Fixed n = shiftRight(add(v.magnitude, half), drop);
    const Fixed hiFixed = shiftLeft(n, drop);
    const std::uint64_t count = std::uint64_t{n.limb[0]} | std::uint64_t{n.limb[1]} << 32;
    if (count >= std::uint64_t{1} << 53) throw "high part too large";
    const double hi = static_cast<double>(count) * 0x1p-42;
    Split s{};
    s.hi = std::bit_cast<std::uint64_t>(v.negative ? -hi : hi);
    // The rest, v - hi: of the sign of v where |hi| is below |v|.
    const bool hiBelow = compare(v.magnitude, hiFixed) >= 0;
    const Fixed rest = hiBelow ? sub(v.magnitude, hiFixed) : sub(hiFixed, v.magnitude);
    s.lo = roundToDouble(rest, kFrac, kLnError, hiBelow ? v.negative : !v.negative);
    return s;
}

struct LogConstants {
    Split ln2;
    std::uint64_t invLn10Hi, invLn10Lo;
};

constexpr LogConstants deriveLogConstants() {
    LogConstants c{};
    const Fixed ln2Value = ln2();
    c.ln2 = splitAt42(Signed{ln2Value, false});
    const Fixed ln10 = add(add(shiftLeft(ln2Value, 1), ln2Value), lnOfRatio(5, 2).magnitude);
    Fixed numerator;
    setBit(numerator, 2 * kFrac);
    const Fixed inverse = divide(numerator, ln10);
    c.invLn10Hi = roundToDouble(inverse, kFrac, kLnError);
    const Fixed hi = toFixed(std::bit_cast<double>(c.invLn10Hi), kFrac);
    const bool hiBelow = compare(inverse, hi) >= 0;
    c.invLn10Lo = roundToDouble(hiBelow ? sub(inverse, hi) : sub(hi, inverse), kFrac, kLnError, !hiBelow);
    return c;
}

constexpr LogConstants kLogConstants = deriveLogConstants();

constexpr logs::LogTable deriveLogTable() {
    logs::LogTable table{};
    constexpr std::int64_t kUnit = std::int64_t{1} << 15;  // r in units of 2^-15
    for (int i = 0; i < logs::kN; ++i) {
        // z from A/D to (A + 1)/D, invc = m/2^q, D 2^q = 2^15.
        const bool below = i < 80;
        const std::int64_t a = below ? 176 + i : 48 + i;
        const int q = below ? 7 : 8;
        // m nearest to 2^q 2/(a/D + (a + 1)/D) = 2^16/(2A + 1), never half
        // an integer.
        std::int64_t m = (2 * (std::int64_t{1} << 16) + (2 * a + 1)) / (2 * (2 * a + 1));
        if (i == 79 || i == 80) m = std::int64_t{1} << q;
        const std::int64_t rLow = a * m - kUnit;
        const std::int64_t rHigh = (a + 1) * m - kUnit;
        const std::int64_t rLowMagnitude = rLow < 0 ? -rLow : rLow;
        const std::int64_t rHighMagnitude = rHigh < 0 ? -rHigh : rHigh;
        // z stays below the interval's end: there r may reach 2^-7.
        if (rLowMagnitude >= kUnit / 128 || rHighMagnitude > kUnit / 128) throw "|r| reaches 2^-7";
        const std::int64_t rMax = std::max(rLowMagnitude, rHighMagnitude);
        const double invc = static_cast<double>(m) / static_cast<double>(std::int64_t{1} << q);
        // ln c = -ln invc.
        const Signed lnInvc = lnOfRatio(static_cast<std::uint64_t>(m), q);
        const bool positive = lnInvc.negative;
        const Split lnc = splitAt42(Signed{lnInvc.magnitude, !positive && !isZero(lnInvc.magnitude)});
        const double hi = std::bit_cast<double>(lnc.hi);
        const double r = static_cast<double>(rMax) / static_cast<double>(kUnit);
        if (hi != 0.0) {
            const double h = hi < 0 ? -hi : hi;
            if (h < r || h - r < r * r / 2) throw "fast two-sum condition fails";
        }
        table.bits[4 * i] = std::bit_cast<std::uint64_t>(invc);
        table.bits[4 * i + 1] = lnc.hi;
        table.bits[4 * i + 2] = lnc.lo;
        table.bits[4 * i + 3] = 0;
    }
    return table;
}

}  // namespace

namespace logs {
constexpr double kLn2Hi = std::bit_cast<double>(kLogConstants.ln2.hi);
constexpr double kLn2Lo = std::bit_cast<double>(kLogConstants.ln2.lo);
constexpr double kInvLn10Hi = std::bit_cast<double>(kLogConstants.invLn10Hi);
constexpr double kInvLn10Lo = std::bit_cast<double>(kLogConstants.invLn10Lo);
constexpr LogTable kTable = deriveLogTable();
}  // namespace logs

namespace {

using expo::fusedMultiplyAdd;

constexpr std::uint64_t kOneBits = 0x3ff0000000000000u;
constexpr std::uint64_t kInfBits = 0x7ff0000000000000u;
constexpr std::uint64_t kAbsMask = 0x7fffffffffffffffu;

// ln x in two parts, hi + lo, for the bits of a positive normal x (or of a
// subnormal one scaled by 2^52, with 52 taken from its exponent field).
// The vector kernels perform the same operations in the same order.
template <bool kHardware>
[[gnu::always_inline]] inline double logarithmParts(std::uint64_t ix, double& lo) {
    using namespace logs;
    const std::uint64_t tmp = ix - kOffsetBits;
    const std::uint64_t i = (tmp >> (52 - kTableBits)) % kN;
    const std::int64_t k = static_cast<std::int64_t>(tmp) >> 52;
    const double z = std::bit_cast<double>(ix - (tmp & (std::uint64_t{0xfff} << 52)));
    const double kd = static_cast<double>(k);
    const double invc = std::bit_cast<double>(kTable.bits[4 * i]);
    const double lncHi = std::bit_cast<double>(kTable.bits[4 * i + 1]);
    const double lncLo = std::bit_cast<double>(kTable.bits[4 * i + 2]);

    const double r = fusedMultiplyAdd<kHardware>(z, invc, -1.0);  // exact
    const double t1 = kd * kLn2Hi + lncHi;                        // exact
    const double t2 = t1 + r;
    const double lo1 = kd * kLn2Lo + lncLo;
    const double lo2 = t1 - t2 + r;
    const double ar = -0.5 * r;
    const double ar2 = r * ar;
    const double lo3 = fusedMultiplyAdd<kHardware>(ar, r, -ar2);  // exact
    const double hi = t2 + ar2;
    const double lo4 = t2 - hi + ar2;
    // r^3 (A3 + A4 r + ... + A11 r^8), the powers of r paired.
    const double r2 = r * r;
    const double r4 = r2 * r2;
    const double q0 = kA3 + kA4 * r;
    const double q1 = kA5 + kA6 * r;
    const double q2 = kA7 + kA8 * r;
    const double q3 = kA9 + kA10 * r;
    const double poly = (q0 + q1 * r2) + r4 * ((q2 + q3 * r2) + r4 * kA11);
    const double p = r2 * r * poly;
    lo = lo1 + lo2 + lo3 + lo4 + p;
    return hi;
}

// The special arguments of the logarithms: NaN for x < 0 and NaN, -inf for
// zeros, +inf for +inf; for subnormal x it gives the bits to take instead.
inline bool logarithmSpecial(double x, std::uint64_t& ix, double& result) {
    ix = std::bit_cast<std::uint64_t>(x);
    if (ix - 0x0010000000000000u < kInfBits - 0x0010000000000000u) return false;
    if ((ix & kAbsMask) == 0) {
        result = -std::numeric_limits<double>::infinity();
    } else if (ix == kInfBits) {
        result = x;
    } else if ((ix >> 63) != 0 || (ix & kInfBits) == kInfBits) {
        result = std::numeric_limits<double>::quiet_NaN();
    } else {
        ix = std::bit_cast<std::uint64_t>(x * 0x1p52) - (std::uint64_t{52} << 52);
        return false;
    }
    return true;
}

template <bool kHardware>
[[gnu::always_inline]] inline double logarithmOf(double x) {
    std::uint64_t ix;
    double special;
    if (logarithmSpecial(x, ix, special)) return special;
    double lo;
    const double hi = logarithmParts<kHardware>(ix, lo);
    return hi + lo;
}

template <bool kHardware>
[[gnu::always_inline]] inline double logarithm10Of(double x) {
    using namespace logs;
    std::uint64_t ix;
    double special;
    if (logarithmSpecial(x, ix, special)) return special;
    double lo;
    const double hi = logarithmParts<kHardware>(ix, lo);
    const double lnHi = hi + lo;
    const double lnLo = hi - lnHi + lo;
    const double p = lnHi * kInvLn10Hi;
    const double e = fusedMultiplyAdd<kHardware>(lnHi, kInvLn10Hi, -p);  // exact
    return p + (e + (lnHi * kInvLn10Lo + lnLo * kInvLn10Hi));
}

// 0 when the bits iy are not an integer, 1 for an odd and 2 for an even one.
inline int integerKind(std::uint64_t iy) {
    const int e = static_cast<int>(iy >> 52 & 0x7ff);
    if (e < 0x3ff) return 0;
    if (e > 0x3ff + 52) return 2;
    const std::uint64_t unit = std::uint64_t{1} << (0x3ff + 52 - e);
    if ((iy & (unit - 1)) != 0) return 0;
    return (iy & unit) != 0 ? 1 : 2;
}

// y = +-0, +-inf or NaN (from its bits).
inline bool zeroInfOrNan(std::uint64_t i) { return 2 * i - 1 >= 2 * kInfBits - 1; }

// Exponent fields of 2^-65 and 2^63: |y| outside [2^-65, 2^63) is tiny or
// huge for every x.
constexpr std::uint32_t kTinyY = 0x3be;
constexpr std::uint32_t kHugeY = 0x43e;

template <bool kHardware>
[[gnu::always_inline]] inline double powerOf(double x, double y) {
    std::uint64_t ix = std::bit_cast<std::uint64_t>(x);
    const std::uint64_t iy = std::bit_cast<std::uint64_t>(y);
    std::uint32_t topx = static_cast<std::uint32_t>(ix >> 52);  // with the sign
    const std::uint32_t topy = static_cast<std::uint32_t>(iy >> 52) & 0x7ff;
    bool negate = false;
    if (topx - 0x001 >= 0x7ff - 0x001 || topy - kTinyY >= kHugeY - kTinyY) {
        // x negative, zero, subnormal, infinite or NaN; or y tiny, huge,
        // zero, infinite or NaN.
        if (zeroInfOrNan(iy)) {
            if (2 * iy == 0) return 1.0;
            if (ix == kOneBits) return 1.0;
            if (2 * ix > 2 * kInfBits || 2 * iy > 2 * kInfBits) return x + y;
            if (2 * ix == 2 * kOneBits) return 1.0;  // (-1)^+-inf
            if ((2 * ix < 2 * kOneBits) == ((iy >> 63) == 0)) return 0.0;
            return std::numeric_limits<double>::infinity();
        }
        if (zeroInfOrNan(ix)) {
            double x2 = x * x;
            if ((ix >> 63) != 0 && integerKind(iy) == 1) x2 = -x2;
            return (iy >> 63) != 0 ? 1.0 / x2 : x2;
        }
        // x and y finite and not zero.
        if ((ix >> 63) != 0) {
            const int kind = integerKind(iy);
            if (kind == 0) return std::numeric_limits<double>::quiet_NaN();
            negate = kind == 1;
            ix &= kAbsMask;
            topx &= 0x7ff;
        }
        if (topy - kTinyY >= kHugeY - kTinyY) {
            if (ix == kOneBits) return negate ? -1.0 : 1.0;
            // |y| < 2^-65: x^y rounds to 1 (+-1 ulp by the sign of y ln x).
            if (topy < kTinyY) return ix > kOneBits ? 1.0 + y : 1.0 - y;
            // |y| >= 2^63 (an even integer): |y ln x| >= 2^10.
            return (ix > kOneBits) == ((iy >> 63) == 0) ? std::numeric_limits<double>::infinity() : 0.0;
        }
        if (topx == 0)
            ix = std::bit_cast<std::uint64_t>(std::bit_cast<double>(ix) * 0x1p52) - (std::uint64_t{52} << 52);
    }
    double lo;
    const double hi = logarithmParts<kHardware>(ix, lo);
    const double lnHi = hi + lo;
    const double lnLo = hi - lnHi + lo;
    const double ehi = y * lnHi;
    const double elo = y * lnLo + fusedMultiplyAdd<kHardware>(y, lnHi, -ehi);
    const double result = expo::exponentialOf<kHardware, true>(ehi, elo);
    return negate ? -result : result;
}

[[gnu::target("fma")]] double logarithmWithFma(double x) { return logarithmOf<true>(x); }
[[gnu::target("fma")]] double logarithm10WithFma(double x) { return logarithm10Of<true>(x); }
[[gnu::target("fma")]] double powerWithFma(double x, double y) { return powerOf<true>(x, y); }

bool detectFma() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma");
}

// Until this is set (by the library's static initialisation), every call
// takes the emulated path, which gives the same bits.
const bool kHasFma = detectFma();

}  // namespace

namespace logs {
double logarithmWithoutFma(double x) { return logarithmOf<false>(x); }
double logarithm10WithoutFma(double x) { return logarithm10Of<false>(x); }
double powerWithoutFma(double x, double y) { return powerOf<false>(x, y); }
}  // namespace logs

double logarithm(double x) { return kHasFma ? logarithmWithFma(x) : logs::logarithmWithoutFma(x); }

double logarithm10(double x) { return kHasFma ? logarithm10WithFma(x) : logs::logarithm10WithoutFma(x); }

double power(double x, double y) { return kHasFma ? powerWithFma(x, y) : logs::powerWithoutFma(x, y); }

}  // namespace engine
