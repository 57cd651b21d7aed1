#pragma once
// The engine's own natural logarithm, decimal logarithm and power in 64-bit
// reals, used for every logarithm and power that a fit depends on. The C
// library picks a variant of log and pow by processor (with or without
// fused multiply-add), whose results differ in the last bit now and then,
// and the fits follow every bit. These are written with explicit fused
// multiply-adds where an exact product error is needed, and plain
// operations elsewhere: they give the same bits on every x86-64 processor
// (where the hardware has no FMA, the emulation of exponential.h stands in
// for it, exactly). The logarithms are rounded once from a value of
// relative error below about 2^-65: they are the correctly rounded ones for
// nearly every argument (more often than the C library's). The power's
// exponential is the exponential's method, whose error before its last
// rounding is a few thousandths of a unit in the last place: it misses the
// correctly rounded result about as often as the C library's pow does
// (some 8 arguments in 10000, those that lie that near a rounding
// boundary).
//
// The logarithm, table-driven with N = 128:
//   x = 2^k z, z in [0.6875, 1.375); i = the 7 bits of z that follow
//   0.6875 (intervals of width 2^-8 below 1, 2^-7 above);
//   c_i near the middle of interval i, with 1/c_i = invc_i a number of 8
//   significant bits (a multiple of 2^-7 below 1, of 2^-8 above; exactly 1
//   for the intervals beside 1), so that r = z invc_i - 1 is a double and
//   one fused multiply-add forms it exactly; |r| < 2^-7;
//   ln x = k ln2 + ln c_i + ln(1 + r),
//   ln(1 + r) = r - r^2/2 + r^3 (1/3 - r/4 + ... + r^8/11)  (Taylor; the
//   rest is below 2^-87).
// k ln2 + ln c_i is carried in two parts: ln2 and ln c_i each split into a
// multiple of 2^-42 and a rest, so that k ln2_hi + lnc_hi is exact; the
// sum with r and with -r^2/2 keeps its rounding errors (the r^2/2 product
// through a fused multiply-add), and the small parts and the polynomial
// are added last. The logarithm is hi + lo rounded once; the power takes
// the two parts.
//
// The power x^y = e^(y ln x) for x > 0: y times the two parts of ln x in
// two parts (the product's error from a fused multiply-add), then the
// exponential (exponential_core.h) with the second part joining its reduced
// argument. Negative x with an integer y, zeros, infinities, NaN, tiny and
// huge y follow the C standard's rules for pow.
//
// The decimal logarithm is the two parts of ln x times 1/ln10 in two
// parts, rounded once.
//
// The constants and the table are derived at compile time in exact integer
// arithmetic (logarithm.cpp, fixed_point.h).
//
// This header is included by the files compiled for AVX2 and AVX-512: it
// must declare no inline function.
#include <cstdint>

namespace engine {

// ln x: -inf for +-0, NaN for x < 0 and NaN, +inf for +inf.
double logarithm(double x);
// log10 x, with the same special values.
double logarithm10(double x);
// x^y with the special values of the C standard's pow.
double power(double x, double y);

namespace logs {

inline constexpr int kTableBits = 7;
inline constexpr int kN = 1 << kTableBits;
// Bits of 0.6875, the start of the reduced argument's range.
inline constexpr std::uint64_t kOffsetBits = 0x3fe6000000000000u;

// ln2 = kLn2Hi + kLn2Lo, the first a multiple of 2^-42 (so k kLn2Hi is
// exact for |k| < 2^11).
extern const double kLn2Hi;
extern const double kLn2Lo;
// 1/ln10 = kInvLn10Hi + kInvLn10Lo.
extern const double kInvLn10Hi;
extern const double kInvLn10Lo;

// Coefficients of the Taylor polynomial of (ln(1 + r) - r + r^2/2)/r^3:
// 1/3, -1/4, ..., 1/11, each rounded to the nearest double.
inline constexpr double kA3 = 1.0 / 3.0;
inline constexpr double kA4 = -1.0 / 4.0;
inline constexpr double kA5 = 1.0 / 5.0;
inline constexpr double kA6 = -1.0 / 6.0;
inline constexpr double kA7 = 1.0 / 7.0;
inline constexpr double kA8 = -1.0 / 8.0;
inline constexpr double kA9 = 1.0 / 9.0;
inline constexpr double kA10 = -1.0 / 10.0;
inline constexpr double kA11 = 1.0 / 11.0;

// bits[4i] = bits of invc_i, bits[4i + 1] and bits[4i + 2] = the two parts
// of ln c_i = -ln invc_i (the first a multiple of 2^-42), bits[4i + 3] = 0.
struct LogTable {
    std::uint64_t bits[4 * kN];
};
extern const LogTable kTable;

// Positive x in [2^-1022, 2^1024) (normal, finite) takes the ordinary path
// of the logarithm; others are the special cases. The power's ordinary
// path needs in addition |y ln x| in [2^-54, 512), the exponential's.
inline constexpr double kOrdinaryMin = 0x1p-1022;

// The three functions by the same operations with every fused multiply-add
// emulated (what processors without FMA run).
double logarithmWithoutFma(double x);
double logarithm10WithoutFma(double x);
double powerWithoutFma(double x, double y);

}  // namespace logs
}  // namespace engine
