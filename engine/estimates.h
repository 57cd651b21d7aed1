#pragma once
// Start values of a curve fit from the data, and the small least-squares
// routine behind the Rosin-Rammler estimate.
//
// All arrays are caller-owned and 1-based (the pointer is the address of
// element 1); reals are 64-bit, flags 32-bit logicals read on bit 0.
#include <cstdint>

#include "textio/logical.h"

namespace engine {

// Curve codes of MULTFIT3 beyond the function codes 2 (quadratic) and
// 3 (straight line).
inline constexpr std::int32_t LINEAR = 10;
inline constexpr std::int32_t LOGARITHMIC = 11;
inline constexpr std::int32_t POWER = 12;
inline constexpr std::int32_t EXPONENTIAL = 13;

// Writes start values for modes 1..NM of FIT_MODEL into the minimiser's
// variables (X(3m-2) mean, X(3m-1) spread, X(3m) total), each mode from its
// own segment of intervals cut at the split sizes. Does nothing when
// AUTO_ESTIMATE is FALSE.
//   edges(1..N+1), mids(1..N), data(1..N), splits(1..NM-1), include(1..N)
void LUMP(const double* edges, const double* mids, const double* data, const double* splits,
          const textio::logical* include);

// Least-squares fit of y against x by the curve code (2 quadratic,
// 3 and 10 straight line, 11 logarithmic, 12 power, 13 exponential).
// n is lowered to 99 when larger, and written back. The intercept, the two
// coefficients and the mean relative deviation come back rounded to single
// precision; coefficients(1..terms) gets the coefficients unrounded.
// A code outside that list fits nothing and returns zeros.
void MULTFIT3(std::int32_t& n, const double* x, const double* y, double& intercept, double& slope, double& second,
              double& meanRelativeDeviation, std::int32_t code, double* coefficients);

}  // namespace engine
