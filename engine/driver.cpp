// The engine driver AUTOFIT with its two helpers: DISTINCT_MODE, which
// decides which component modes start the composite fit, and DATASTAT, the
// composite's size statistics.
#include "engine/driver.h"

#include <cmath>

#include "engine/constants.h"

namespace engine {

namespace {

constexpr double kFloor = kTiny;
constexpr double kDistinctShare = kDistinctModeFraction;

}  // namespace

bool DISTINCT_MODE(std::int32_t type, const double* params, std::int32_t acceptedCount,
                   std::int32_t rows, std::int32_t columns, const std::int32_t* acceptedTypes,
                   const double* acceptedParams) {
    // The mean is row 2; a table without it holds nothing to compare.
    if (rows < 2) return true;
    const int count = acceptedCount < columns ? acceptedCount : columns;
    bool distinct = true;
    // Means rounded to single precision, compared in double: means of one
    // type within a tenth of their sum of each other (the larger at most
    // 11/9 of the smaller) are one mode. The loop runs over all accepted
    // modes.
    const double m1 = static_cast<float>(params[1]);
    for (int i = 0; i < count; ++i) {
        if (acceptedTypes[i] != type) continue;
        const double m2 = static_cast<float>(acceptedParams[static_cast<long>(i) * rows + 1]);
        const double d = std::fabs(m1 - m2);
        const double s = (m1 + m2) * kDistinctShare;
        if (d <= s) distinct = false;
    }
    return distinct;
}

void DATASTAT(const double* edges, const double* mids, const double* amounts,
              const textio::logical* include, std::int32_t count, double& total,
              double& geoMean, double& median, double& geoSD) {
    // Arrays are read from index 1 = element 0: interval i spans
    // edges[i-1]..edges[i].
    double t = 0.0;
    double s = 0.0;
    for (int i = 0; i < count; ++i) {
        if (!textio::isTrue(include[i])) continue;
        t += amounts[i];
        s += amounts[i] * std::log(mids[i]);
    }
    total = t;
    geoMean = std::exp(s / (kFloor + t));

    const double l = std::log(kFloor + geoMean);
    double v = 0.0;
    for (int i = 0; i < count; ++i) {
        if (!textio::isTrue(include[i])) continue;
        const double dl = std::log(mids[i]) - l;
        v += amounts[i] * dl * dl;
    }
    geoSD = std::exp(std::sqrt(v / (kFloor + t)));

    // Median: the first included interval where the running sum passes half
    // the total (strictly), interpolated on log size inside it. With no
    // positive amount the running sum never passes it: the median is 0.
    median = 0.0;
    const double half = t / 2.0;
    double c = 0.0;
    for (int i = 0; i < count; ++i) {
        if (!textio::isTrue(include[i])) continue;
        c += amounts[i];
        if (c > half) {
            const double f = 1.0 - (c - half) / amounts[i];
            const double lo = std::log(edges[i]);
            const double hi = std::log(edges[i + 1]);
            median = std::exp(lo + (hi - lo) * f);
            break;
        }
    }
}

}  // namespace engine
