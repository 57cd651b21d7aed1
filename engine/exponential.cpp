#include "engine/exponential.h"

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
// arithmetic (fixed_point.h).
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
    c.invLn2N = roundToDouble(divide(numerator, ln2Value), kFrac - expo::kTableBits, fromInt(1 << 10));
    // ln2/N is ln2's value at scale kFrac + 7.
    const int scale = kFrac + expo::kTableBits;
    c.negLn2HiN = roundToDouble(ln2Value, scale, ln2Error, true, 37);
    const Fixed hi = toFixed(std::bit_cast<double>(c.negLn2HiN), scale);
    const bool below = compare(ln2Value, hi) >= 0;  // the high part was rounded down
    c.negLn2LoN = roundToDouble(below ? sub(ln2Value, hi) : sub(hi, ln2Value), scale, ln2Error, below);
    return c;
}

constexpr ExpConstants kConstants = deriveConstants();

constexpr expo::ExpTable deriveTable() {
    // roots[m] = 2^(2^-m) at scale kFrac.
    Fixed roots[expo::kTableBits + 1];
    roots[0] = shiftLeft(fromInt(2), kFrac);
    for (int m = 1; m <= expo::kTableBits; ++m) roots[m] = squareRoot(shiftLeft(roots[m - 1], kFrac));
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
        table.bits[2 * i] = isZero(difference)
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

[[gnu::target("fma")]] double exponentialWithFma(double x) { return expo::exponentialOf<true>(x); }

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

double exponential(double x) { return kHasFma ? exponentialWithFma(x) : expo::exponentialWithoutFma(x); }

}  // namespace engine
