#include "engine/objective.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/constants.h"
#include "engine/lanes.h"
#include "engine/logarithm.h"
#include "engine/model_functions.h"
#include "engine/module_state.h"
#include "engine/options.h"
#include "engine/stepit.h"

namespace engine {

FitModel FIT_MODEL;

namespace {

// The edges of the fit and their natural logarithms, kept from one
// evaluation to the next: the minimiser evaluates the objective thousands
// of times on the same edges. Taken again whenever the edges (address,
// range or the bits of any value) differ from those they were taken from.
// Index 0 is edge FIRST; every array is padded for the vector kernels.
struct EdgeCache {
    const double* edges = nullptr;
    int first = 0;
    int last = -1;
    alignas(64) double value[kMaxEdges + lanes::kPad] = {};
    alignas(64) double ln[kMaxEdges + lanes::kPad] = {};
};
EdgeCache EDGES;

// One evaluation's working values: per mode and edge the standardised size
// and its tail (or the Rosin-Rammler oversize fraction).
struct Lanes {
    alignas(64) double z[kMaxModes][kMaxEdges + lanes::kPad] = {};
    alignas(64) double q[kMaxModes][kMaxEdges + lanes::kPad] = {};
};
Lanes LANES;

void cacheEdges(const double* edges, int first, int last) {
    const int n = last - first + 2;
    if (EDGES.edges == edges && EDGES.first == first && EDGES.last == last) {
        std::uint64_t differ = 0;
        for (int e = 0; e < n; ++e)
            differ |= std::bit_cast<std::uint64_t>(EDGES.value[e]) ^ std::bit_cast<std::uint64_t>(edges[first - 1 + e]);
        if (differ == 0) return;
    }
    for (int e = 0; e < n; ++e) {
        EDGES.value[e] = edges[first - 1 + e];
        EDGES.ln[e] = logarithm(EDGES.value[e]);
    }
    EDGES.edges = edges;
    EDGES.first = first;
    EDGES.last = last;
}

// The sums through the kernels of lanes.h: the tails of each mode at all
// edges of the fit, then the model and the terms of every interval.
lanes::Sums laneSums(const double* edges, const double* data, const textio::logical* include, int first, int last,
                     int nm, const std::int32_t* type, const double* mean, const double* spread, const double* total) {
    cacheEdges(edges, first, last);
    const lanes::Kernels& kernels = lanes::kernels();
    lanes::Intervals in;
    in.count = last - first + 1;
    in.modes = nm;
    in.data = data + (first - 1);
    in.include = include + (first - 1);
    const int edgeCount = in.count + 1;
    for (int m = 0; m < nm; ++m) {
        double* z = LANES.z[m];
        double* q = LANES.q[m];
        switch (type[m]) {
            case LOGNORMAL: kernels.normalTails(EDGES.ln, edgeCount, mean[m], spread[m], z, q); break;
            case NORMAL: kernels.normalTails(EDGES.value, edgeCount, mean[m], spread[m], z, q); break;
            case ROSIN_RAMMLER: kernels.rosinRammlerTails(EDGES.value, edgeCount, mean[m], spread[m], q); break;
            default: break;
        }
        in.type[m] = type[m];
        in.total[m] = total[m];
        in.z[m] = z;
        in.q[m] = q;
    }
    return kernels.intervalSums(in);
}

// The sums by the plain definition, SNORM and RSRM per interval and mode:
// for a range of intervals beyond the working storage.
lanes::Sums plainSums(const double* edges, const double* data, const textio::logical* include, int first, int last,
                      int nm, const std::int32_t* type, const double* mean, const double* spread, const double* total) {
    lanes::Sums s;
    for (int i = first; i <= last; ++i) {
        if (!textio::isTrue(include[i - 1])) continue;
        ++s.included;
        double model = 0.0;
        for (int m = 0; m < nm; ++m) {
            if (type[m] == LOGNORMAL || type[m] == NORMAL)
                model = model + total[m] * SNORM(type[m], mean[m], spread[m], edges[i - 1], edges[i]);
            else if (type[m] == ROSIN_RAMMLER)
                model = model + total[m] * RSRM(edges[i - 1], edges[i], mean[m], spread[m]);
        }
        const double d = data[i - 1];
        const double dev = model - d;
        s.a = s.a + dev * dev / ((model + d) / 2.0 + kTiny);
        s.b = s.b + dev * dev;
        s.d = s.d + d;
    }
    return s;
}

}  // namespace

// The model amount of an interval is the sum over the modes of total times
// the mode's share between the interval's edges. The share needs, at each
// edge, the standardised size and its upper tail (normal and lognormal) or
// the Rosin-Rammler oversize fraction: these are formed for all edges of a
// mode at once, then the model and the terms of every interval; the three
// sums run over the included intervals in order. Every value is formed by
// the same operations as SNORM and RSRM form it, so the sums are those of
// the plain definition to the last bit, whichever kernel runs.
void BIMODE(const double* edges, const double* data, const textio::logical* include) {
    const auto& X = STEPIT_CONTROL.X;
    const int nm = std::clamp<int>(FIT_MODEL.NM, 0, 6);
    const int first = FIT_MODEL.FIRST;
    const int last = FIT_MODEL.LAST;

    // 1. Mode parameters; the lognormal ones in logarithmic form, as SNORM
    // takes them.
    std::int32_t type[6];
    double mean[6], spread[6], total[6];
    for (int m = 1; m <= nm; ++m) {
        type[m - 1] = FIT_MODEL.TYPES(m);
        mean[m - 1] = X(3 * m - 2);
        spread[m - 1] = X(3 * m - 1);
        total[m - 1] = X(3 * m);
        if (type[m - 1] == LOGNORMAL) {
            mean[m - 1] = logarithm(mean[m - 1]);
            spread[m - 1] = logarithm(spread[m - 1]);
        }
    }

    // 2.-3. The three sums over the included intervals (1-based arrays).
    lanes::Sums s;
    if (first > last) {
        // no interval: all three stay 0
    } else if (first < 1 || last + 1 > kMaxEdges) {
        s = plainSums(edges, data, include, first, last, nm, type, mean, spread, total);
    } else {
        s = laneSums(edges, data, include, first, last, nm, type, mean, spread, total);
    }
    ENGINE_COUNTERS.intervalModeTerms += s.included * nm;

    // 4.-5. Geometric mean of the two relative measures, roots taken apart.
    const double a = s.a / (s.d + kTiny);
    const double b = std::sqrt(s.b) / (s.d + kTiny);
    STEPIT_CONTROL.CHISQ = std::sqrt(a) * std::sqrt(b);
}

void detail::resetObjectiveState() {
    restoreInitial(FIT_MODEL);
    restoreInitial(EDGES);
    restoreInitial(LANES);
}

}  // namespace engine
