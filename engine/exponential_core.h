#pragma once
// The computation of the exponential as inline templates, for the
// exponential itself (exponential.cpp) and for the power, which forms
// e^(y ln x) with y ln x carried in two parts (logarithm.cpp). kHardware
// chooses the processor's fused multiply-add or its exact emulation: both
// give the same bits. Included by those two files alone (never by the
// files compiled for wider instruction sets).
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/exponential.h"

namespace engine::expo {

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
inline constexpr std::uint32_t kTinyTop = 0x3c9;
inline constexpr std::uint32_t kLargeTop = 0x408;
inline constexpr std::uint32_t kHugeTop = 0x409;

// e^(x + xTail) where kWithTail, else e^x: the tail (|xTail| far below
// the last bit of x) joins the reduced argument. The tail is dropped where
// x alone decides the result (|x| < 2^-54, |x| >= 1024, infinite, NaN).
template <bool kHardware, bool kWithTail = false>
[[gnu::always_inline]] inline double exponentialOf(double x, double xTail = 0.0) {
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
    const double reduced =
        !kHardware && std::fabs(kd) < 0x1p16 ? x + kd * kNegLn2HiN : fusedMultiplyAdd<kHardware>(kd, kNegLn2HiN, x);
    double r = fusedMultiplyAdd<kHardware>(kd, kNegLn2LoN, reduced);
    if constexpr (kWithTail) r = r + xTail;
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

}  // namespace engine::expo
