#include "engine/exponential.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

namespace {

// ---------------------------------------------------------------------------
// The constants and the table, derived at compile time in exact integer
// arithmetic.
//
// Numbers are unsigned fixed-point integers V (14 limbs of 32 bits, least
// significant first) standing for V * 2^-S at a scale S chosen per use.
//
// 2^(i/128): the roots R_m = 2^(2^-m), m = 1..7, come from repeated integer
// square roots, R_m = floor(sqrt(R_{m-1} * 2^192)) at scale 192, and
// 2^(i/128) is the product of R_{7-j} over the set bits j of i. Each floor
// loses less than one unit of 2^-192, so the product is within 2^10 units
// of the true value; each rounding below checks that its value lies
// farther than that bound from a rounding boundary, so the doubles are the
// correctly rounded ones. H_i is the nearest double to 2^(i/128) and
// T_i = (2^(i/128) - H_i)/H_i rounded to the nearest double.
//
// ln 2 = sum over k >= 1 of 1/(k 2^k), each term floored at scale 192
// (error below 2^8 units); from it N/ln2 and the split of ln2/N.

constexpr int kLimbs = 14;
constexpr int kFrac = 192;

// The fields of a double's bits.
constexpr std::uint64_t kFractionBits = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 52;
constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;

struct Fixed {
    std::uint32_t limb[kLimbs] = {};
};

constexpr Fixed fromInt(std::uint64_t v) {
    Fixed r;
    r.limb[0] = static_cast<std::uint32_t>(v);
    r.limb[1] = static_cast<std::uint32_t>(v >> 32);
    return r;
}

constexpr bool isZero(const Fixed& a) {
    for (auto l : a.limb)
        if (l != 0) return false;
    return true;
}

constexpr int bitLength(const Fixed& a) {
    for (int i = kLimbs - 1; i >= 0; --i)
        if (a.limb[i] != 0) return 32 * i + std::bit_width(a.limb[i]);
    return 0;
}

constexpr bool bitAt(const Fixed& a, int n) { return (a.limb[n / 32] >> (n % 32)) & 1u; }

constexpr void setBit(Fixed& a, int n) { a.limb[n / 32] |= 1u << (n % 32); }

constexpr int compare(const Fixed& a, const Fixed& b) {
    for (int i = kLimbs - 1; i >= 0; --i)
        if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
    return 0;
}

constexpr Fixed add(const Fixed& a, const Fixed& b) {
    Fixed r;
    std::uint64_t carry = 0;
    for (int i = 0; i < kLimbs; ++i) {
        const std::uint64_t s = std::uint64_t{a.limb[i]} + b.limb[i] + carry;
        r.limb[i] = static_cast<std::uint32_t>(s);
        carry = s >> 32;
    }
    if (carry != 0) throw "fixed-point overflow";
    return r;
}

// a - b for a >= b.
constexpr Fixed sub(const Fixed& a, const Fixed& b) {
    Fixed r;
    std::int64_t borrow = 0;
    for (int i = 0; i < kLimbs; ++i) {
        std::int64_t d = std::int64_t{a.limb[i]} - b.limb[i] - borrow;
        borrow = d < 0 ? 1 : 0;
        if (d < 0) d += std::int64_t{1} << 32;
        r.limb[i] = static_cast<std::uint32_t>(d);
    }
    if (borrow != 0) throw "fixed-point underflow";
    return r;
}

constexpr Fixed shiftLeft(const Fixed& a, int n) {
    if (bitLength(a) + n > 32 * kLimbs) throw "fixed-point overflow";
    Fixed r;
    const int limbs = n / 32, bits = n % 32;
    for (int i = kLimbs - 1; i >= limbs; --i) {
        std::uint64_t v = std::uint64_t{a.limb[i - limbs]} << bits;
        if (bits != 0 && i - limbs - 1 >= 0) v |= a.limb[i - limbs - 1] >> (32 - bits);
        r.limb[i] = static_cast<std::uint32_t>(v);
    }
    return r;
}

constexpr Fixed shiftRight(const Fixed& a, int n) {
    Fixed r;
    const int limbs = n / 32, bits = n % 32;
    for (int i = 0; i + limbs < kLimbs; ++i) {
        std::uint64_t v = a.limb[i + limbs] >> bits;
        if (bits != 0 && i + limbs + 1 < kLimbs)
            v |= std::uint64_t{a.limb[i + limbs + 1]} << (32 - bits);
        r.limb[i] = static_cast<std::uint32_t>(v);
    }
    return r;
}

constexpr Fixed multiply(const Fixed& a, const Fixed& b) {
    if (bitLength(a) + bitLength(b) > 32 * kLimbs) throw "fixed-point overflow";
    std::uint64_t acc[2 * kLimbs] = {};
    for (int i = 0; i < kLimbs; ++i) {
        if (a.limb[i] == 0) continue;
        std::uint64_t carry = 0;
        for (int j = 0; i + j < 2 * kLimbs && j < kLimbs; ++j) {
            const std::uint64_t t = std::uint64_t{a.limb[i]} * b.limb[j] + acc[i + j] + carry;
            acc[i + j] = t & 0xffffffffu;
            carry = t >> 32;
        }
        if (i + kLimbs < 2 * kLimbs) acc[i + kLimbs] += carry;
    }
    Fixed r;
    for (int i = 0; i < kLimbs; ++i) r.limb[i] = static_cast<std::uint32_t>(acc[i]);
    return r;
}

// floor(a b 2^-kFrac): the product of two numbers at scale kFrac.
constexpr Fixed multiplyScaled(const Fixed& a, const Fixed& b) {
    return shiftRight(multiply(a, b), kFrac);
}

// floor(sqrt(a)), digit by digit.
constexpr Fixed squareRoot(Fixed a) {
    Fixed root;
    int top = bitLength(a) - 1;
    if (top < 0) return root;
    top -= top % 2;
    Fixed bit;
    setBit(bit, top);
    while (!isZero(bit)) {
        const Fixed trial = add(root, bit);
        if (compare(a, trial) >= 0) {
            a = sub(a, trial);
            root = add(shiftRight(root, 1), bit);
        } else {
            root = shiftRight(root, 1);
        }
        bit = shiftRight(bit, 2);
    }
    return root;
}

// floor(a / b) by binary long division.
constexpr Fixed divide(const Fixed& a, const Fixed& b) {
    Fixed q, rem;
    for (int i = bitLength(a) - 1; i >= 0; --i) {
        rem = shiftLeft(rem, 1);
        if (bitAt(a, i)) rem.limb[0] |= 1u;
        if (compare(rem, b) >= 0) {
            rem = sub(rem, b);
            setBit(q, i);
        }
    }
    return q;
}

// floor(a / d) for a divisor below 2^62, bit by bit.
constexpr Fixed divideWord(const Fixed& a, std::uint64_t d) {
    Fixed q;
    std::uint64_t rem = 0;
    for (int i = bitLength(a) - 1; i >= 0; --i) {
        rem = (rem << 1) | (bitAt(a, i) ? 1u : 0u);
        if (rem >= d) {
            rem -= d;
            setBit(q, i);
        }
    }
    return q;
}

// floor(a / d) for a small divisor.
constexpr Fixed divideSmall(const Fixed& a, std::uint32_t d) {
    Fixed q;
    std::uint64_t rem = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
        const std::uint64_t cur = (rem << 32) | a.limb[i];
        q.limb[i] = static_cast<std::uint32_t>(cur / d);
        rem = cur % d;
    }
    return q;
}

// A value V 2^-scale known to within `error` units, rounded to the nearest
// number of `digits` significant bits: returns the bits of that number as a
// double (negated when `negative`). Fails to compile when the value lies so
// near a rounding boundary that the error could decide it.
constexpr std::uint64_t roundToDouble(const Fixed& v, int scale, const Fixed& error,
                                      bool negative = false, int digits = 53) {
    if (isZero(v)) return negative ? kSignBit : 0;
    const int length = bitLength(v);
    const int drop = length - digits;
    if (drop < 2) throw "too few bits to round";
    Fixed mantissa = shiftRight(v, drop);
    Fixed rest = sub(v, shiftLeft(mantissa, drop));
    Fixed half;
    setBit(half, drop - 1);
    const Fixed gap = compare(rest, half) >= 0 ? sub(rest, half) : sub(half, rest);
    if (compare(gap, error) <= 0) throw "value too near a rounding boundary";
    int exponent = length - 1 - scale;
    if (compare(rest, half) > 0) {
        mantissa = add(mantissa, fromInt(1));
        if (bitLength(mantissa) > digits) {
            mantissa = shiftRight(mantissa, 1);
            ++exponent;
        }
    }
    // Widen to 53 bits and pack as a normal double.
    mantissa = shiftLeft(mantissa, 53 - digits);
    if (exponent < -1022 || exponent > 1023) throw "outside the normal range";
    const std::uint64_t m = std::uint64_t{mantissa.limb[0]} | std::uint64_t{mantissa.limb[1]} << 32;
    const std::uint64_t bits = (std::uint64_t(exponent + 1023) << 52) | (m & kFractionBits);
    return negative ? bits | kSignBit : bits;
}

// A double as a fixed-point number at the given scale (exact).
constexpr Fixed toFixed(double x, int scale) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x) & ~kSignBit;
    const int exponent = static_cast<int>(bits >> 52) - 1023;
    const std::uint64_t mantissa = (bits & kFractionBits) | kHiddenBit;
    const int shift = exponent - 52 + scale;
    if (shift < 0) throw "not exact at this scale";
    return shiftLeft(fromInt(mantissa), shift);
}

// ln 2 at scale kFrac, within 2^8 units.
constexpr Fixed ln2() {
    Fixed sum;
    for (int k = 1; k < kFrac; ++k) {
        Fixed term;
        setBit(term, kFrac - k);
        sum = add(sum, divideSmall(term, static_cast<std::uint32_t>(k)));
    }
    return sum;
}

struct ExpConstants {
    std::uint64_t invLn2N, negLn2HiN, negLn2LoN;
};

constexpr ExpConstants deriveConstants() {
    const Fixed ln2Value = ln2();
    const Fixed ln2Error = fromInt(1 << 8);
    ExpConstants c{};
    // 2^(2 kFrac) over ln 2 at scale kFrac is 1/ln2 at scale kFrac, and so
    // N/ln2 at scale kFrac - 7 (N = 2^7); its error is below 2^10 units.
    Fixed numerator;
    setBit(numerator, 2 * kFrac);
    c.invLn2N =
        roundToDouble(divide(numerator, ln2Value), kFrac - expo::kTableBits, fromInt(1 << 10));
    // ln2/N is ln2's value at scale kFrac + 7.
    const int scale = kFrac + expo::kTableBits;
    c.negLn2HiN = roundToDouble(ln2Value, scale, ln2Error, true, 37);
    const Fixed hi = toFixed(std::bit_cast<double>(c.negLn2HiN), scale);
    const bool below = compare(ln2Value, hi) >= 0;  // the high part was rounded down
    c.negLn2LoN =
        roundToDouble(below ? sub(ln2Value, hi) : sub(hi, ln2Value), scale, ln2Error, below);
    return c;
}

constexpr ExpConstants kConstants = deriveConstants();

constexpr expo::ExpTable deriveTable() {
    // roots[m] = 2^(2^-m) at scale kFrac.
    Fixed roots[expo::kTableBits + 1];
    roots[0] = shiftLeft(fromInt(2), kFrac);
    for (int m = 1; m <= expo::kTableBits; ++m)
        roots[m] = squareRoot(shiftLeft(roots[m - 1], kFrac));
    const Fixed error = fromInt(1 << 10);
    // T_i = |2^(i/N) - H_i| / H_i at scale kFrac + 88: the difference is
    // below 2^139 units and within 2^10 of its value, so the quotient keeps
    // more than 80 significant bits and is within 2^99 of its value.
    constexpr int tailScale = kFrac + 88;
    Fixed tailError;
    setBit(tailError, 99);

    expo::ExpTable table{};
    for (int i = 0; i < expo::kN; ++i) {
        Fixed v = shiftLeft(fromInt(1), kFrac);
        for (int j = 0; j < expo::kTableBits; ++j)
            if ((i >> j) & 1) v = multiplyScaled(v, roots[expo::kTableBits - j]);
        const std::uint64_t h = roundToDouble(v, kFrac, error);
        const Fixed hFixed = toFixed(std::bit_cast<double>(h), kFrac);
        const bool below = compare(hFixed, v) <= 0;  // H_i <= 2^(i/N): T_i >= 0
        const Fixed difference = below ? sub(v, hFixed) : sub(hFixed, v);
        // H_i = mantissa 2^(kFrac - 52) units, so the quotient is
        // difference 2^(tailScale - kFrac + 52) / mantissa.
        const std::uint64_t mantissa = (h & kFractionBits) | kHiddenBit;
        table.bits[2 * i] =
            isZero(difference)
                ? 0
                : roundToDouble(divideWord(shiftLeft(difference, tailScale - kFrac + 52), mantissa),
                                tailScale, tailError, !below);
        table.bits[2 * i + 1] = h - (static_cast<std::uint64_t>(i) << (52 - expo::kTableBits));
    }
    return table;
}

}  // namespace

namespace expo {
constexpr double kInvLn2N = std::bit_cast<double>(kConstants.invLn2N);
constexpr double kNegLn2HiN = std::bit_cast<double>(kConstants.negLn2HiN);
constexpr double kNegLn2LoN = std::bit_cast<double>(kConstants.negLn2LoN);
constexpr ExpTable kTable = deriveTable();
}  // namespace expo

namespace {

// a b + c rounded once, from exact pieces: a b = ph + pl (Dekker's
// product with Veltkamp's splitting), c + ph = th + tl (Knuth's two-sum),
// then th plus tl + pl rounded to odd, rounded to nearest: rounding to odd
// keeps the information that a second rounding needs (Boldo and
// Melquiond). Exact while no partial product falls below the normal
// range, which holds for every operand the exponential forms.
void twoSum(double a, double b, double& sum, double& error) {
    sum = a + b;
    const double bPart = sum - a;
    error = (a - (sum - bPart)) + (b - bPart);
}

void split(double a, double& high, double& low) {
    const double t = 134217729.0 * a;  // 2^27 + 1
    high = t - (t - a);
    low = a - high;
}

// a + b rounded to odd: the nearest sum, moved one unit towards the exact
// sum when it is inexact and its last bit is even.
double addRoundedToOdd(double a, double b) {
    double sum, error;
    twoSum(a, b, sum, error);
    std::uint64_t bits = std::bit_cast<std::uint64_t>(sum);
    if (error != 0.0 && (bits & 1u) == 0) {
        bits = std::signbit(sum) == std::signbit(error) ? bits + 1 : bits - 1;
        sum = std::bit_cast<double>(bits);
    }
    return sum;
}

}  // namespace

namespace expo {

double emulatedFma(double a, double b, double c) {
    const double ph = a * b;
    double th, tl;
    twoSum(c, ph, th, tl);
    // a b + c = th + tl + pl with |pl| <= |ph| 2^-53. When tl + pl lies
    // surely inside half the gap between th and its neighbours, th is the
    // rounded result (the bound is doubled for the rounding of the test).
    const std::uint64_t exponentBits = std::bit_cast<std::uint64_t>(th) & 0x7ff0000000000000u;
    if (exponentBits > std::uint64_t{53} << 52) {
        double halfGap = std::bit_cast<double>(exponentBits - (std::uint64_t{53} << 52));
        if ((std::bit_cast<std::uint64_t>(th) & kFractionBits) == 0) halfGap *= 0.5;
        if (std::fabs(tl) + std::fabs(ph) * 0x1p-52 < halfGap) return th;
    }
    double ah, al, bh, bl;
    split(a, ah, al);
    split(b, bh, bl);
    const double pl = ((ah * bh - ph) + ah * bl + al * bh) + al * bl;
    return th + addRoundedToOdd(tl, pl);
}

}  // namespace expo

namespace {

template <bool kHardware>
[[gnu::always_inline]] inline double fusedMultiplyAdd(double a, double b, double c) {
    if constexpr (kHardware)
        return std::fma(a, b, c);
    else
        return expo::emulatedFma(a, b, c);
}

// Results of arguments 512 <= |x| < 1024 (ordinary reduction, tmp and the
// bits of s already formed), where s itself may overflow or fall below the
// normal range: for k > 0, s 2^-1009 (1 + tmp) scaled back; for k < 0,
// s 2^1022 (1 + tmp) formed and rounded to the precision that is left
// before it is scaled into the subnormal range, so that it is rounded once.
template <bool kHardware>
double largeResult(double tmp, std::uint64_t sbits, std::uint64_t ki) {
    if ((ki & 0x80000000u) == 0) {
        const double scale = std::bit_cast<double>(sbits - (std::uint64_t{1009} << 52));
        return 0x1p1009 * fusedMultiplyAdd<kHardware>(scale, tmp, scale);
    }
    const double scale = std::bit_cast<double>(sbits + (std::uint64_t{1022} << 52));
    const double scaledTmp = scale * tmp;
    double y = scale + scaledTmp;
    if (y < 1.0) {
        double lo = scale - y + scaledTmp;
        const double hi = 1.0 + y;
        lo = 1.0 - hi + y + lo;
        y = (hi + lo) - 1.0;
        if (y == 0.0) y = 0.0;  // never -0
    }
    return 0x1p-1022 * y;
}

// Exponent fields (sign cleared) of 2^-54, 512 and 1024.
constexpr std::uint32_t kTinyTop = 0x3c9;
constexpr std::uint32_t kLargeTop = 0x408;
constexpr std::uint32_t kHugeTop = 0x409;

template <bool kHardware>
[[gnu::always_inline]] inline double exponentialOf(double x) {
    using namespace expo;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const std::uint32_t abstop = static_cast<std::uint32_t>(bits >> 52) & 0x7ffu;
    bool large = false;
    if (abstop - kTinyTop >= kLargeTop - kTinyTop) {
        if (abstop < kTinyTop) return 1.0 + x;  // |x| < 2^-54
        if (abstop >= kHugeTop) {               // |x| >= 1024, infinite or NaN
            if (x == -std::numeric_limits<double>::infinity()) return 0.0;
            if (abstop == 0x7ffu) return 1.0 + x;  // +inf, NaN
            return (bits >> 63) != 0 ? 0.0 : std::numeric_limits<double>::infinity();
        }
        large = true;
    }
    // k = round(x N/ln2), left in the low bits of `shifted`.
    const double shifted = fusedMultiplyAdd<kHardware>(x, kInvLn2N, kShift);
    const std::uint64_t ki = std::bit_cast<std::uint64_t>(shifted);
    const double kd = shifted - kShift;
    // kd * kNegLn2HiN is exact for |k| < 2^16 (37 significant bits): there
    // the plain product and sum are the fused operation.
    const double reduced = !kHardware && std::fabs(kd) < 0x1p16
                               ? x + kd * kNegLn2HiN
                               : fusedMultiplyAdd<kHardware>(kd, kNegLn2HiN, x);
    const double r = fusedMultiplyAdd<kHardware>(kd, kNegLn2LoN, reduced);
    const std::uint64_t i = ki % kN;
    const double tail = std::bit_cast<double>(kTable.bits[2 * i]);
    const std::uint64_t sbits = kTable.bits[2 * i + 1] + (ki << (52 - kTableBits));
    const double r2 = r * r;
    const double tmp = fusedMultiplyAdd<kHardware>(
        r2 * r2, fusedMultiplyAdd<kHardware>(r, kC5, kC4),
        fusedMultiplyAdd<kHardware>(fusedMultiplyAdd<kHardware>(r, kC3, kC2), r2, r + tail));
    if (large) return largeResult<kHardware>(tmp, sbits, ki);
    const double scale = std::bit_cast<double>(sbits);
    return fusedMultiplyAdd<kHardware>(scale, tmp, scale);
}

[[gnu::target("fma")]] double exponentialWithFma(double x) { return exponentialOf<true>(x); }

bool detectFma() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma");
}

// Until this is set (by the library's static initialisation), every call
// takes the emulated path, which gives the same bits.
const bool kHasFma = detectFma();

}  // namespace

namespace expo {
double exponentialWithoutFma(double x) { return exponentialOf<false>(x); }
}  // namespace expo

double exponential(double x) {
    return kHasFma ? exponentialWithFma(x) : expo::exponentialWithoutFma(x);
}

}  // namespace engine
