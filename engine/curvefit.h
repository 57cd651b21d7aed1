#pragma once
// Curve fit of a list of up to six modes to one data set: start values,
// parameter boxes, frozen parameters and five minimiser passes on the fit
// objective.
//
// Parameter rows of a mode are (1 total, 2 mean, 3 spread, 4 criterion);
// the minimiser's variables of mode m are X(3m-2) mean, X(3m-1) spread and
// X(3m) total. Arrays are caller-owned, 1-based, first index fastest; reals
// are 64-bit.
#include <cstdint>

#include "textio/logical.h"

namespace engine {

//   edges(1..N+1), mids(1..N), data(1..N), splits(1..6), types(1..6),
//   params(1..4, 1..6) in/out, include(1..N), and the caller's freeze flags,
//   fixed values, lower and upper bounds, each (1..6 rows, 1..6 modes) of
//   which rows 1..3 are read.
// On return rows 1..4 of params hold the fitted total, mean, spread and the
// criterion of modes 1..NM; later modes are left as they were.
void CURVEFIT(const double* edges, const double* mids, const double* data, std::int32_t n, std::int32_t nm,
              const double* splits, const std::int32_t* types, double* params, const textio::logical* include,
              const std::int32_t* freeze, const double* fixed, const double* lower, const double* upper);

// Frees the variables of every fitted mode of FIT_MODEL and boxes them by the
// range of the mode's function (combined with the bounds already in place);
// sets the minimiser's first steps and convergence sizes.
void FITINIT();

}  // namespace engine
