#pragma once
// The engine's own exponential e^x in 64-bit reals, used for every tail of
// the distribution functions. It gives, for every argument, the bits that
// the GNU C library's exp (version 2.28 and later) gives where it runs its
// variant compiled with fused multiply-add: the C library picks another
// variant on processors without FMA, whose results differ in the last bit
// now and then, and the fits follow every bit. Written with explicit fused
// multiply-adds, it gives the same bits on every x86-64 processor (where
// the hardware has no FMA, std::fma is the C library's exact emulation).
//
// The method, table-driven with N = 128:
//   x = k ln2/N + r, k = round(x N/ln2), |r| <= ln2/(2N) (plus rounding);
//   e^x = 2^(k/N) e^r,  2^(k/N) = 2^(k div N) * 2^((k mod N)/N),
//   2^(i/N) = H_i (1 + T_i)  (H_i the nearest double, T_i its relative error),
//   e^x ~= s + s * tmp,  s = 2^(k div N) H_i,
//   tmp = T_i + r + r^2 (C2 + r C3) + r^4 (C4 + r C5).
// The bits of s are formed by integer addition: the table holds, for each
// i, T_i and bits(H_i) - (i << 45), and k << 45 added to the latter puts
// k div N into the exponent field.
#include <cstdint>

namespace engine {

// e^x for every double x: 1 for |x| < 2^-54, 0 for x = -inf and below
// about -745.13, +inf for +inf and above about 709.78, NaN for NaN;
// subnormal results rounded once.
double exponential(double x);

namespace expo {

inline constexpr int kTableBits = 7;
inline constexpr int kN = 1 << kTableBits;

// N/ln2 rounded; -ln2/N split into a high part of 37 significant bits
// (k times it is exact for |k| < 2^16) and the rounded rest.
extern const double kInvLn2N;
extern const double kNegLn2HiN;
extern const double kNegLn2LoN;
// Adding 1.5 * 2^52 rounds to an integer, left in the low bits.
inline constexpr double kShift = 0x1.8p52;
// Minimax coefficients of (e^r - 1 - r)/r^2 ~= C2 + r C3 + r^2 C4 + r^3 C5
// on |r| <= ln2/256, published with the method (absolute error of e^r
// below 1.6 * 2^-66); close to 1/2, 1/6, 1/24 and 1/120.
inline constexpr double kC2 = 0x1.ffffffffffdbdp-2;
inline constexpr double kC3 = 0x1.555555555543cp-3;
inline constexpr double kC4 = 0x1.55555cf172b91p-5;
inline constexpr double kC5 = 0x1.1111167a4d017p-7;

// bits[2i] = bits of T_i, bits[2i + 1] = bits of H_i - (i << 45).
struct ExpTable {
    std::uint64_t bits[2 * kN];
};
extern const ExpTable kTable;

// Arguments with |x| in [2^-54, 512) take the ordinary path: the formula
// above with no further care. Others are the tiny, large and non-finite
// cases.
inline constexpr double kOrdinaryMin = 0x1p-54;
inline constexpr double kOrdinaryEnd = 512.0;

// The exponential by the same operations with every fused multiply-add
// emulated (what processors without FMA run), and that emulation: a b + c
// rounded once, for operands whose partial products stay in the normal
// range.
double exponentialWithoutFma(double x);
double emulatedFma(double a, double b, double c);

}  // namespace expo
}  // namespace engine
