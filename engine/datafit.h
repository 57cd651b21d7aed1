#pragma once
// Fit of the requested modes to one data set: the search over the function
// combinations of automatic modes, the split-size trials, the activation of
// held-back modes, and the per-interval well-fitted flags.
//
// Arrays are caller-owned, 1-based, first index fastest; reals 64-bit, flags
// 32-bit logicals read on bit 0.
#include <cstdint>
#include <functional>

#include "textio/logical.h"

namespace engine {

// Requested function codes beyond the fitted types 0..3.
inline constexpr std::int32_t AUTO_TYPE = 999;
inline constexpr std::int32_t DEFERRED_TYPE_OFFSET = 1000;

// The request codes the library's entries accept: none, normal, lognormal,
// Rosin-Rammler, automatic, and a held-back mode of each (1000 is held back
// and never activated).
constexpr bool isRequestCode(std::int32_t code) {
    return (code >= 0 && code <= 3) || code == AUTO_TYPE ||
           (code >= DEFERRED_TYPE_OFFSET && code <= DEFERRED_TYPE_OFFSET + 3);
}

//   edges(1..N+1), mids(1..N), data(1..N), include(1..N), n,
//   requested(1..6) in/out, target, modeLimit, model(1..N) out,
//   nModes out, types(1..6) out, params(1..4, 1..6) in/out, hasModel out,
//   wellFitted(1..N) out, and the freeze flags, fixed values, lower and upper
//   bounds per requested mode, each (1..6 rows, 1..6 modes).
void DATAFIT(const double* edges, const double* mids, const double* data, const textio::logical* include,
             std::int32_t n, std::int32_t* requested, double target, std::int32_t modeLimit, double* model,
             std::int32_t& nModes, std::int32_t* types, double* params, textio::logical& hasModel,
             textio::logical* wellFitted, const std::int32_t* freeze, const double* fixed, const double* lower,
             const double* upper);

// The mode limits with which DATAFIT's last call would have run as it did,
// step for step: the limit is read only where a mode held back could be
// activated while the target is missed, and any limit on the same side of
// the number of modes at each such point gives the same fit. A side
// without a bound holds the smallest or largest 32-bit integer.
struct ModeLimitRange {
    std::int32_t low = 0;
    std::int32_t high = 0;
    bool contains(std::int32_t limit) const { return limit >= low && limit <= high; }
};
ModeLimitRange datafitModeLimitRange();

// Test seam: the curve fit that DATAFIT runs for every trial (CURVEFIT's
// argument list). Empty means CURVEFIT. Tests install a recorder here to see
// the order of the trials, their slot functions and split sizes.
using CurveFitRoutine =
    std::function<void(const double* edges, const double* mids, const double* data, std::int32_t n, std::int32_t nm,
                       const double* splits, const std::int32_t* types, double* params, const textio::logical* include,
                       const std::int32_t* freeze, const double* fixed, const double* lower, const double* upper)>;
// Installs a routine and returns the one in place before.
CurveFitRoutine setDatafitCurveFit(CurveFitRoutine routine);
// Whether a stand-in curve fit is installed.
bool datafitCurveFitReplaced();

}  // namespace engine
