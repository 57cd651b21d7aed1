#pragma once
// An independent reference for the median the reports print: the median of
// a sum of lognormal modes from their cumulatives (erfc), by bisection in
// ln size, in double precision.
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

}  // namespace test_support
