#pragma once
// The fit objective minimised for one data set, and the block that describes
// the model being fitted.
#include <cstdint>

#include "textio/array.h"
#include "textio/logical.h"

namespace engine {

// The model of the current curve fit, shared by the curve fit (which fills
// it), the initial estimates and the objective. Static storage of the
// library.
struct FitModel {
    std::int32_t FIRST = 0;  // first interval of the fit (always 1)
    std::int32_t LAST = 0;   // last interval of the fit (N)
    std::int32_t NM = 0;     // number of modes, 0 to 6
    // Type of each mode slot: 1 NORMAL, 2 LOGNORMAL, 3 ROSIN_RAMMLER, other
    // values add nothing to the model.
    textio::Vec<std::int32_t, 6> TYPES{};
};
extern FitModel FIT_MODEL;

// Computes STEPIT_CONTROL.CHISQ for the current variables X(1..18) (mode m:
// X(3m-2) mean or scale, X(3m-1) spread or shape, X(3m) total) against the
// data over the included intervals FIT_MODEL.FIRST..LAST:
//   CHISQ = sqrt( sum d^2/((M+D)/2 + 1e-30) / (sum D + 1e-30) )
//         * sqrt( sqrt(sum d^2) / (sum D + 1e-30) ),   d = M - D.
// edges(1..N+1), data(1..N), include(1..N): 1-based, passed as the address
// of element 1. Allocates nothing.
void BIMODE(const double* edges, const double* data, const textio::logical* include);

}  // namespace engine
