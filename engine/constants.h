#pragma once
// Numeric constants of the fitting library.
//
// The library computes in 64-bit reals, but every real literal of it is a
// single-precision value widened exactly to 64 bits: 1e-30 is
// 1.0000000031710769e-30, 0.2 is 0.20000000298023224, 0.01 is
// 0.009999999776482582. Results depend on these widened values to the last
// bit, so every such literal lives here, spelled as double(<float literal>),
// and the routines use the names below, never a bare literal.

namespace engine {

// --- floors and sentinels -------------------------------------------------

// Added to denominators; the floor of sizes and amounts before logarithms
// and divisions; the smallest amount that counts as data.
inline constexpr double kTiny = double(1e-30f);
// An absent upper bound; the best-trial criterion's starting value; the
// split size of the last mode.
inline constexpr double kHuge = double(1e30f);
// Twice kHuge, as the composite builder uses it.
inline constexpr double kHuge2 = double(2e30f);
// Starting value of the best criterion over combinations of functions.
inline constexpr double kBestCriterionStart = double(1e20f);
// The value the minimiser gives a trial point outside its box; also the
// "no bound" the minimiser puts on a variable whose box is empty.
inline constexpr double kOutsideBox = double(1e38f);

// --- minimiser --------------------------------------------------------------

// Reflection, contraction and expansion coefficients (exact in any width).
inline constexpr double kReflect = double(1.0f);
inline constexpr double kContract = double(0.5f);
inline constexpr double kExpand = double(2.0f);
// A shrink halves the distance of every point to the best one.
inline constexpr double kShrink = double(0.5f);
// Default step and convergence size, as a fraction of the variable (and the
// step itself when the variable is 0).
inline constexpr double kStepFactor = double(0.01f);
// Reduction of the convergence sizes before the 2nd to 5th minimiser pass.
inline constexpr double kStepDown2 = double(0.03f);
inline constexpr double kStepDown3 = double(0.025f);
inline constexpr double kStepDown4 = double(0.03f);
inline constexpr double kStepDown5 = double(0.035f);

// --- own ranges of the fitted variables (curve-fit set-up) ------------------

inline constexpr double kLognormalSpreadMin = double(1.05f);
inline constexpr double kLognormalSpreadMax = double(6.0f);
inline constexpr double kRosinShapeMin = double(0.2f);
inline constexpr double kRosinShapeMax = double(20.0f);
inline constexpr double kRosinScaleFactor = double(100.0f);  // scale box m0/100 .. 100*m0
inline constexpr double kSpreadsPerMeanBox = double(8.0f);   // mean box +-8 spreads
inline constexpr double kTotalBoxFactor = double(6.0f);      // totals and normal spreads 0 .. 6*start

// --- initial estimates ----------------------------------------------------

// Clamp of the cumulative fraction before the Rosin-Rammler transform.
inline constexpr double kCumulativeMin = double(0.0001f);
inline constexpr double kCumulativeMax = double(0.9999f);

// --- data-set fit, driver and composite -----------------------------------

// An interval is fitted within tolerance when max(M/D, D/M) - 1 is below it.
inline constexpr double kAcceptTolerance = double(0.2f);
// Placeholder spread of a mode slot without a fitted mode (total kTiny,
// mean 1).
inline constexpr double kPlaceholderSpread = double(1.001f);
// Placeholder spread that the host entry pre-fills.
inline constexpr double kHostPlaceholderSpread = double(1.0001f);
// Two means of one type are one mode when they differ by at most this
// fraction of their sum.
inline constexpr double kDistinctModeFraction = double(0.1f);

// --- standard normal tail: Abramowitz and Stegun 26.2.17 --------------------

inline constexpr double kTailP = double(0.2316419f);
inline constexpr double kTailB1 = double(0.319381530f);
inline constexpr double kTailB2 = double(-0.356563782f);
inline constexpr double kTailB3 = double(1.781477937f);
inline constexpr double kTailB4 = double(-1.821255978f);
inline constexpr double kTailB5 = double(1.330274429f);
// pi as a single-precision literal; the density's 1/sqrt(2 pi) is formed
// from it in 64 bits.
inline constexpr double kPi = double(3.14159265f);
// Beyond h = x*x/2 = 70 the standard normal density is taken as 0 exactly.
inline constexpr double kDensityCutoff = double(70.0f);

}  // namespace engine
