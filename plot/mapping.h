#pragma once
// Data to window units by the axis ranges and the fixed frame, shared by
// the series routines.
#include <cmath>
#include <cstdint>
#include <optional>

#include "plot/axis_math.h"
#include "plot/records.h"

namespace plot {

// Fixed geometry of the graph frame, window units.
inline constexpr double kFrameLeft = 1600.0;
inline constexpr double kFrameRight = 8640.0;
inline constexpr double kFrameTop = 800.0;
inline constexpr double kFrameBottom = 6032.0;
inline constexpr double kFrameWidth = kFrameRight - kFrameLeft;   // 7040
inline constexpr double kFrameHeight = kFrameBottom - kFrameTop;  // 5232
inline constexpr double kPolarCentreX = 5120.0;
inline constexpr double kPolarCentreY = 3416.0;
inline constexpr double kPolarRadius = 2560.0;
inline constexpr double kPi = 3.14159265358979323846;

// One axis' range as the mapping uses it: on a logarithmic axis the
// exponents L and H of the nearest whole powers of the base (as PLOTGRAPH
// draws it), and values enter as their logarithms.
struct AxisScale {
    bool log = false;
    double base = 1.0;
    double lo = 0.0;
    double hi = 1.0;

    // Fraction of the axis' length at value v; nothing for a value the
    // axis cannot map.
    std::optional<double> fraction(double v) const {
        double t = v;
        if (log) {
            if (!(v > 0.0)) return std::nullopt;
            t = logOfBaseValue(v, base);
        }
        const double f = (t - lo) / (hi - lo);
        if (!std::isfinite(f)) return std::nullopt;
        return f;
    }
    // The same for a value already taken as a logarithm (error-bar ends).
    std::optional<double> fractionOfExponent(double t) const {
        const double f = (t - lo) / (hi - lo);
        if (!std::isfinite(f)) return std::nullopt;
        return f;
    }
};

// Nothing when the axis cannot be mapped: an unknown function, limits not
// finite, a logarithmic limit 0 or less, or no span between the ends.
inline std::optional<AxisScale> axisScale(const AXIS_SETTINGS& a) {
    if (a.function < kLinear || a.function > kLog2) return std::nullopt;
    if (!std::isfinite(a.low) || !std::isfinite(a.high)) return std::nullopt;
    AxisScale s;
    if (a.function != kLinear) {
        if (!(a.low > 0.0) || !(a.high > 0.0)) return std::nullopt;
        s.log = true;
        s.base = logBase(a.function);
        s.lo = std::nearbyint(logOfBaseValue(a.low, s.base));
        s.hi = std::nearbyint(logOfBaseValue(a.high, s.base));
    } else {
        s.lo = a.low;
        s.hi = a.high;
    }
    if (!(s.hi != s.lo)) return std::nullopt;
    return s;
}

// axisScale of an axis, remembered for the last two axes' functions and
// limits: every line and point of a graph is mapped by the same two axes.
std::optional<AxisScale> knownAxisScale(const AXIS_SETTINGS& a);

// Window units of a fraction of the frame's width and height, kept as
// 32-bit reals.
inline double frameX(double f) { return static_cast<float>(kFrameLeft + f * kFrameWidth); }
inline double frameY(double f) { return static_cast<float>(kFrameBottom - f * kFrameHeight); }

}  // namespace plot
