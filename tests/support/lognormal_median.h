#pragma once
// Independent references for the median and the mode the reports print:
// the median of a sum of lognormal modes from their cumulatives (erfc), by
// bisection in ln size, and the size where their sum per ln size is
// highest, on a fine grid; in double precision.
#include <cmath>
#include <vector>

namespace test_support {

// One lognormal mode: total, geometric mean diameter, geometric standard
// deviation.
struct Lognormal {
    double total, dg, sigma;
};

// The size between lo and hi at which the sum of the modes' cumulatives
// reaches half its amount between lo and hi.
inline double lognormalSumMedian(const std::vector<Lognormal>& modes, double lo, double hi) {
    auto cumulative = [&](double x) {
        double c = 0.0;
        for (const Lognormal& m : modes)
            c += m.total * 0.5 * std::erfc(-std::log(x / m.dg) / std::log(m.sigma) / std::sqrt(2.0));
        return c;
    };
    const double half = (cumulative(lo) + cumulative(hi)) / 2.0;
    double a = std::log(lo), b = std::log(hi);
    for (int i = 0; i < 200; ++i) {
        const double mid = (a + b) / 2.0;
        (cumulative(std::exp(mid)) < half ? a : b) = mid;
    }
    return std::exp((a + b) / 2.0);
}

// The size between lo and hi at which the sum of the modes per unit of ln
// size is highest: the highest point of a grid of steps of 1e-5 in ln size.
inline double lognormalSumMode(const std::vector<Lognormal>& modes, double lo, double hi) {
    double best = lo, highest = -1.0;
    for (double u = std::log(lo); u <= std::log(hi); u += 1e-5) {
        double f = 0.0;
        for (const Lognormal& m : modes) {
            const double s = std::log(m.sigma), z = (u - std::log(m.dg)) / s;
            f += m.total / s * std::exp(-0.5 * z * z);
        }
        if (f > highest) {
            highest = f;
            best = std::exp(u);
        }
    }
    return best;
}

}  // namespace test_support
