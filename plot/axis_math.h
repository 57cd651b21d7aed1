#pragma once
// Logarithms and powers of the axis functions, shared by the axis defaults,
// the graph frame and the series mapping.
#include <cmath>
#include <cstdint>

#include "plot/records.h"

namespace plot {

// Base of a logarithmic axis function: 10, the 32-bit value of e
// (2.7182817) or 2; 1 for a linear axis.
inline double logBase(std::int32_t function) {
    switch (function) {
        case kLog10: return 10.0;
        case kLogE: return static_cast<double>(2.7182817f);
        case kLog2: return 2.0;
        default: return 1.0;
    }
}

// log_b(v) for a base of logBase.
inline double logOfBaseValue(double v, double b) {
    if (b == 10.0) return std::log10(v);
    if (b == 2.0) return std::log2(v);
    return std::log(v) / std::log(b);
}

// The greatest k with b^k <= v (v > 0, finite), exact even where the
// logarithm rounds across a whole number.
inline std::int32_t floorPower(double v, double b) {
    double k = std::floor(logOfBaseValue(v, b));
    while (std::pow(b, k) > v) k -= 1.0;
    while (std::pow(b, k + 1.0) <= v) k += 1.0;
    return static_cast<std::int32_t>(k);
}

// The least k with b^k >= v (v > 0, finite).
inline std::int32_t ceilPower(double v, double b) {
    double k = std::ceil(logOfBaseValue(v, b));
    while (std::pow(b, k) < v) k += 1.0;
    while (std::pow(b, k - 1.0) >= v) k -= 1.0;
    return static_cast<std::int32_t>(k);
}

}  // namespace plot
