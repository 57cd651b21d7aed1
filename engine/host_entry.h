#pragma once
// Helpers of the host entry ZAV_QSB_INTERFACE (declared in exports.h).
#include <cstdint>

namespace engine {

// A returned mode is degenerate, and comes back to the host with result 0,
// when its spread, total or mean is at most 1e-30, or when it is lognormal
// (type 2) with a geometric standard deviation of at most 1.
bool hostModeDegenerate(std::int32_t type, double total, double mean, double spread);

}  // namespace engine
