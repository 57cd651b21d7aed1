#include "engine/objective.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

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

// The arrays of the fit and what follows from them alone, kept from one
// evaluation to the next: the minimiser evaluates the objective thousands
// of times on the same arrays. The edges and their natural logarithms, the
// data and the include flags (copies, to see whether the caller's arrays
// have changed), the sum of the included data in order and their count.
// Taken again whenever the arrays (addresses, range or the bits of any
// value) differ from those they were taken from; within one minimisation,
// whose objective leaves its arrays as they are, they are compared once.
// Index 0 is edge (interval) FIRST; the edge arrays are padded for the
// vector kernels.
struct FitArrays {
    const double* edges = nullptr;
    const double* data = nullptr;
    const textio::logical* include = nullptr;
    int first = 0;
    int last = -1;
    std::uint64_t comparedIn = 0;  // the minimisation they were last compared in
    alignas(64) double value[kMaxEdges + lanes::kPad] = {};
    alignas(64) double ln[kMaxEdges + lanes::kPad] = {};
    double datum[kMaxEdges] = {};
    textio::logical flag[kMaxEdges] = {};
    lanes::Sums ofData;
    bool allIncluded = false;
    // Every edge, and every logarithm, finite and none below the one
    // before: the standardised sizes of a mode then change sign at one
    // place at most.
    bool valuesInOrder = false;
    bool lnInOrder = false;
};
FitArrays ARRAYS;

// One evaluation's working values: per mode and edge the standardised size
// and its tail (or the Rosin-Rammler oversize fraction); and what the
// kernels are handed, kept from one evaluation to the next (each sets what
// it uses).
struct Lanes {
    alignas(64) double z[kMaxModes][kMaxEdges + lanes::kPad] = {};
    alignas(64) double q[kMaxModes][kMaxEdges + lanes::kPad] = {};
    lanes::Intervals intervals;
};
Lanes LANES;

template <typename T>
bool sameBits(const T* kept, const T* given, int n) {
    using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
    Bits differ = 0;
    for (int e = 0; e < n; ++e) differ |= std::bit_cast<Bits>(kept[e]) ^ std::bit_cast<Bits>(given[e]);
    return differ == 0;
}

bool inOrder(const double* x, int n) {
    for (int e = 0; e < n; ++e)
        if (!std::isfinite(x[e]) || (e > 0 && x[e] < x[e - 1])) return false;
    return true;
}

// Of a normal or lognormal mode over edges x[0..count] in order, the one
// interval whose edges lie on either side of the mean, x[i] < mean <=
// x[i + 1] (-1 or count where there is none): every other interval lies
// on one side, where (x - mean)/spread keeps one sign (0 counting with
// either), for a finite mean and a finite spread other than 0.
void acrossTheMean(const double* x, int count, double mean, double spread, int& from, int& to) {
    if (!std::isfinite(mean) || !std::isfinite(spread) || spread == 0.0) return;
    // The first edge not below the mean (std::lower_bound), by halving
    // without branches on the values: the minimiser moves the mean at
    // every evaluation.
    const double* base = x;
    int length = count + 1;
    while (length > 1) {
        const int half = length / 2;
        base = base[half] < mean ? base + half : base;
        length -= half;
    }
    const int above = static_cast<int>(base - x) + (*base < mean ? 1 : 0);
    from = to = above - 1;
}

void keepArrays(const double* edges, const double* data, const textio::logical* include, int first, int last) {
    auto& a = ARRAYS;
    const int n = last - first + 1;
    const bool sameArrays =
        a.edges == edges && a.data == data && a.include == include && a.first == first && a.last == last;
    const std::uint64_t minimisation = minimisationUnderWay();
    if (sameArrays && minimisation != 0 && a.comparedIn == minimisation) return;
    a.comparedIn = minimisation;
    const double* e0 = edges + (first - 1);
    const double* d0 = data + (first - 1);
    const textio::logical* i0 = include + (first - 1);
    const bool sameEdges = sameArrays && sameBits(a.value, e0, n + 1);
    const bool sameData = sameArrays && sameBits(a.datum, d0, n) && sameBits(a.flag, i0, n);
    if (!sameEdges) {
        for (int e = 0; e <= n; ++e) {
            a.value[e] = e0[e];
            a.ln[e] = logarithm(a.value[e]);
        }
        a.valuesInOrder = inOrder(a.value, n + 1);
        a.lnInOrder = inOrder(a.ln, n + 1);
    }
    if (!sameData) {
        // The data's sum and count in order, as the objective's sums take
        // them.
        a.ofData = {};
        a.allIncluded = true;
        for (int i = 0; i < n; ++i) {
            a.datum[i] = d0[i];
            a.flag[i] = i0[i];
            if (!textio::isTrue(i0[i])) {
                a.allIncluded = false;
                continue;
            }
            a.ofData.d = a.ofData.d + d0[i];
            ++a.ofData.included;
        }
    }
    a.edges = edges;
    a.data = data;
    a.include = include;
    a.first = first;
    a.last = last;
}

// The sums through the kernels of lanes.h: the tails of each mode at all
// edges of the fit, then the model and the terms of every interval; the
// data's sum and count are those kept with the arrays.
lanes::Sums laneSums(const double* edges, const double* data, const textio::logical* include, int first, int last,
                     int nm, const std::int32_t* type, const double* mean, const double* spread, const double* total) {
    keepArrays(edges, data, include, first, last);
    lanes::Intervals& in = LANES.intervals;
    in.count = last - first + 1;
    in.modes = nm;
    in.data = data + (first - 1);
    in.include = include + (first - 1);
    in.dataKnown = true;
    in.allIncluded = ARRAYS.allIncluded;
    // What the sums need of each mode, the interval across its mean first:
    // the search waits on its loads, which then overlap the tails.
    for (int m = 0; m < nm; ++m) {
        in.type[m] = type[m];
        in.total[m] = total[m];
        in.z[m] = LANES.z[m];
        in.q[m] = LANES.q[m];
        in.acrossFrom[m] = 0;
        in.acrossTo[m] = lanes::kEveryInterval;
        if ((type[m] == LOGNORMAL && ARRAYS.lnInOrder) || (type[m] == NORMAL && ARRAYS.valuesInOrder))
            acrossTheMean(type[m] == LOGNORMAL ? ARRAYS.ln : ARRAYS.value, in.count, mean[m], spread[m],
                          in.acrossFrom[m], in.acrossTo[m]);
    }
    const lanes::Kernels& kernels = lanes::kernels();
    const int edgeCount = in.count + 1;
    for (int m = 0; m < nm; ++m) {
        double* z = LANES.z[m];
        double* q = LANES.q[m];
        switch (type[m]) {
            case LOGNORMAL: kernels.normalTails(ARRAYS.ln, edgeCount, mean[m], spread[m], z, q); break;
            case NORMAL: kernels.normalTails(ARRAYS.value, edgeCount, mean[m], spread[m], z, q); break;
            case ROSIN_RAMMLER: kernels.rosinRammlerTails(ARRAYS.value, edgeCount, mean[m], spread[m], q); break;
            default: break;
        }
    }
    lanes::Sums s = kernels.intervalSums(in);
    s.d = ARRAYS.ofData.d;
    s.included = ARRAYS.ofData.included;
    return s;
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
    restoreInitial(ARRAYS);
    restoreInitial(LANES);
}

}  // namespace engine
