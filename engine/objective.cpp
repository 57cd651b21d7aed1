#include "engine/objective.h"

#include <algorithm>
#include <cmath>

#include "engine/constants.h"
#include "engine/model_functions.h"
#include "engine/options.h"
#include "engine/stepit.h"

namespace engine {

FitModel FIT_MODEL;

namespace {

// Natural logarithms of the edges of the fit, kept from one evaluation to
// the next: the minimiser evaluates the objective thousands of times on the
// same edges. They are taken again whenever the edges (address, range or
// any value) differ from those they were taken from.
struct EdgeLogs {
    const double* edges = nullptr;
    int first = 0;
    int last = -1;
    textio::Vec<double, kMaxEdges> value{};
    textio::Vec<double, kMaxEdges> ln{};
};
EdgeLogs LOGS;

// Refreshes LOGS for edges first..last+1; false when the range does not fit
// the table (the caller then takes the logarithms itself).
bool edgeLogsFor(const double* edges, int first, int last) {
    if (first < 1 || last + 1 > kMaxEdges) return false;
    bool same = LOGS.edges == edges && LOGS.first == first && LOGS.last == last;
    for (int i = first; same && i <= last + 1; ++i) same = LOGS.value(i) == edges[i - 1];
    if (!same) {
        for (int i = first; i <= last + 1; ++i) {
            LOGS.value(i) = edges[i - 1];
            LOGS.ln(i) = std::log(edges[i - 1]);
        }
        LOGS.edges = edges;
        LOGS.first = first;
        LOGS.last = last;
    }
    return true;
}

}  // namespace

// The model amount of an interval is the sum over the modes of total times
// the mode's share between the interval's edges. The share needs, at each
// edge, the standardised size and its upper tail (normal and lognormal) or
// the Rosin-Rammler oversize fraction; an edge shared by two included
// intervals is evaluated once and carried to the next interval. Every value
// is formed by the same operations as SNORM and RSRM form it, so the sums
// are those of the plain definition to the last bit.
void BIMODE(const double* edges, const double* data, const textio::logical* include) {
    const auto& X = STEPIT_CONTROL.X;
    const int nm = std::clamp<int>(FIT_MODEL.NM, 0, 6);
    const int first = FIT_MODEL.FIRST;
    const int last = FIT_MODEL.LAST;

    // 1. Mode parameters; the lognormal ones in logarithmic form, as SNORM
    // takes them.
    std::int32_t type[6];
    double mean[6], spread[6], total[6];
    bool anyLognormal = false;
    for (int m = 1; m <= nm; ++m) {
        type[m - 1] = FIT_MODEL.TYPES(m);
        mean[m - 1] = X(3 * m - 2);
        spread[m - 1] = X(3 * m - 1);
        total[m - 1] = X(3 * m);
        if (type[m - 1] == LOGNORMAL) {
            mean[m - 1] = std::log(mean[m - 1]);
            spread[m - 1] = std::log(spread[m - 1]);
            anyLognormal = true;
        }
    }
    const bool cachedLogs = anyLognormal && first <= last && edgeLogsFor(edges, first, last);

    // Per mode, at one edge: z and its tail q (normal, lognormal), or the
    // oversize fraction exp(-(x/a)^b) in q (Rosin-Rammler).
    struct EdgeValue {
        double z, q;
    };
    const auto atEdge = [&](int m, int e) -> EdgeValue {
        const double x = edges[e - 1];
        switch (type[m]) {
            case LOGNORMAL: {
                const double lnx = cachedLogs ? LOGS.ln(e) : std::log(x);
                const double z = (lnx - mean[m]) / spread[m];
                return {z, detail::tailOfAbs(z)};
            }
            case NORMAL: {
                const double z = (x - mean[m]) / spread[m];
                return {z, detail::tailOfAbs(z)};
            }
            case ROSIN_RAMMLER:
                return {0.0, exponential(-std::pow(x / mean[m], spread[m]))};
            default:
                return {0.0, 0.0};
        }
    };

    // 2.-3. The three sums over the included intervals (1-based arrays).
    double sumA = 0.0, sumB = 0.0, sumD = 0.0;
    std::int64_t included = 0;
    EdgeValue carried[6];
    int carriedEdge = 0;  // the edge whose values are in carried, 0: none
    for (int i = first; i <= last; ++i) {
        if (!textio::isTrue(include[i - 1])) continue;
        ++included;
        const bool reuse = carriedEdge == i;
        double model = 0.0;
        for (int m = 0; m < nm; ++m) {
            const EdgeValue lo = reuse ? carried[m] : atEdge(m, i);
            const EdgeValue hi = atEdge(m, i + 1);
            carried[m] = hi;
            // Tested in the order lognormal, normal, Rosin-Rammler; any other
            // type adds nothing.
            if (type[m] == LOGNORMAL || type[m] == NORMAL)
                model = model + total[m] * detail::shareBetween(lo.z, lo.q, hi.z, hi.q);
            else if (type[m] == ROSIN_RAMMLER)
                model = model + total[m] * (lo.q - hi.q);
        }
        carriedEdge = i + 1;
        const double d = data[i - 1];
        const double dev = model - d;
        sumA = sumA + dev * dev / ((model + d) / 2.0 + kTiny);
        sumB = sumB + dev * dev;
        sumD = sumD + d;
    }
    ENGINE_COUNTERS.intervalModeTerms += included * nm;

    // 4.-5. Geometric mean of the two relative measures, roots taken apart.
    const double a = sumA / (sumD + kTiny);
    const double b = std::sqrt(sumB) / (sumD + kTiny);
    STEPIT_CONTROL.CHISQ = std::sqrt(a) * std::sqrt(b);
}

}  // namespace engine
