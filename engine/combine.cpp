// The composite builder COMBINE.
//
// The composite is laid over the sets that join it: the first set of the
// call when it was fitted, and every later fitted set whose overlay is
// merged (4), added (5), averaged (6) or subtracted (7). Its grid is cut at
// the sizes where the joining sets' included runs begin and end; each
// segment between two such breakpoints is split into log-even intervals, as
// many as the coarsest set without a fitted model has there (or the finest
// set with a model, where only those reach). Every set's amounts are then
// apportioned onto the grid by logarithmic overlap (by the shape of its own
// fitted model in the intervals its fit matches well), later sets are
// rescaled against earlier ones where asked, and the sets are combined
// interval by interval by their overlay codes.
//
// Sizes are the engine's working copies (at least 1e-30); logarithms are
// natural; constants are single-precision values widened to 64 bits.
#include "engine/combine.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/constants.h"
#include "engine/logarithm.h"
#include "engine/model_functions.h"
#include "engine/module_state.h"
#include "engine/options.h"
#include "engine/workset.h"
#include "textio/array.h"
#include "textio/logical.h"

namespace engine {

namespace {

constexpr double kFloor = kTiny;
constexpr double kNoCount = kHuge;  // start of the lowest segment count

constexpr int kSlots = FitWorkset::kSlots;
constexpr int kMaxComposite = CompositeSet::kIntervals;

using textio::Bounds;
using textio::isTrue;

// Working storage of the builder, rebuilt on every call that builds a
// composite. The breakpoint lists grow with the number of excluded runs (a
// set may have up to 2002 of them); the per-interval arrays are bounded by
// the composite's 4002 intervals, which a composite never exceeds.
struct CombineWork {
    bool JOINS[kSlots + 1] = {};
    int RUN_FIRST[kSlots + 1] = {};
    int RUN_LAST[kSlots + 1] = {};
    bool ASCENDING[kSlots + 1] = {};  // edges of the range never decrease
    std::vector<double> SET_BREAKPOINTS[kSlots + 1];
    std::vector<double> BREAKPOINTS;     // 0-based here: BREAKPOINTS[j-1] is breakpoint j
    std::vector<int> SEGMENT_INTERVALS;  // SEGMENT_INTERVALS[j-1] for segment j
    textio::Array<double, Bounds{1, kMaxComposite}, Bounds{1, kSlots}> CONTRIBUTION;
    textio::Array<bool, Bounds{1, kMaxComposite}, Bounds{1, kSlots}> CONTRIBUTES;
};

CombineWork WORK;

// Amount of set k's fitted model between two sizes (its six modes summed).
double modelAmount(double low, double high, int k) {
    FitWorkset& w = FIT_WORKSET;
    return ANALDATA(low, high, w.SET_PARAMS.at(1, 1, k), w.SET_TYPES.at(1, k));
}

// Half-away-from-zero rounding of a segment's interval count, at least 1;
// 0 when the count is beyond any composite (the composite is then refused).
int segmentIntervals(double count) {
    double m = std::round(count);
    if (!(m >= 1.0)) m = 1.0;
    if (m > kMaxComposite) return 0;
    return static_cast<int>(m);
}

}  // namespace

void COMBINE(std::int32_t FIRST_SET, std::int32_t LAST_SET) {
    FitWorkset& w = FIT_WORKSET;
    CompositeSet& c = COMPOSITE_SET;
    CombineWork& x = WORK;

    const int first = std::max<std::int32_t>(FIRST_SET, 1);
    const int last = std::min<std::int32_t>(LAST_SET, kSlots);
    if (first > last) {
        c.SETS_COMBINED = 0;
        return;
    }

    // 1. Joining sets.
    int combined = 0;
    for (int k = first; k <= last; ++k) {
        const int overlay = w.SET_OVERLAY(k);
        x.JOINS[k] = isTrue(w.SET_FITTED(k)) && (k == first || (overlay >= 4 && overlay <= 7));
        if (x.JOINS[k]) ++combined;
    }
    c.SETS_COMBINED = combined;
    if (combined < 2) return;

    // 2. Ranges: from the first to the last included interval (or the whole
    // stored range when trimming is off). A set without an included
    // interval gets an empty range.
    const bool trim = isTrue(ENGINE_OPTIONS.TRIM_TO_INCLUDED);
    for (int k = first; k <= last; ++k) {
        const int lo = std::max<std::int32_t>(w.SET_FIRST(k), 1);
        const int hi = std::min<std::int32_t>(w.SET_LAST(k), FitWorkset::kIntervals);
        int runFirst = lo;
        int runLast = hi;
        if (trim) {
            while (runFirst <= hi && !isTrue(w.SET_INCLUDE(runFirst, k))) ++runFirst;
            while (runLast >= runFirst && !isTrue(w.SET_INCLUDE(runLast, k))) --runLast;
        }
        if (runLast < runFirst) {
            runFirst = lo;
            runLast = lo - 1;
        }
        x.RUN_FIRST[k] = runFirst;
        x.RUN_LAST[k] = runLast;
        bool ascending = true;
        for (int i = runFirst; i <= runLast && ascending; ++i) ascending = w.SET_EDGES(i, k) <= w.SET_EDGES(i + 1, k);
        x.ASCENDING[k] = ascending;
    }

    // 3. Breakpoints of each joining set: its range's two ends, then where
    // each run of excluded intervals inside the range begins and ends.
    x.BREAKPOINTS.clear();
    for (int k = first; k <= last; ++k) {
        std::vector<double>& bp = x.SET_BREAKPOINTS[k];
        bp.clear();
        if (!x.JOINS[k]) continue;
        const int rf = x.RUN_FIRST[k];
        const int rl = x.RUN_LAST[k];
        bp.push_back(w.SET_EDGES(rf, k));
        bp.push_back(w.SET_EDGES(rl + 1, k));
        for (int i = rf + 1; i <= rl; ++i) {
            if (isTrue(w.SET_INCLUDE(i, k)) != isTrue(w.SET_INCLUDE(i - 1, k))) bp.push_back(w.SET_EDGES(i, k));
        }
        x.BREAKPOINTS.insert(x.BREAKPOINTS.end(), bp.begin(), bp.end());
    }

    // 4. All breakpoints ascending; equal ones stay separate entries and
    // make zero-width segments.
    std::sort(x.BREAKPOINTS.begin(), x.BREAKPOINTS.end());
    const int breakpointTotal = static_cast<int>(x.BREAKPOINTS.size());

    // 5. Interval count of each segment. Each set walks its own pointer p
    // forward through its edges and counts how many of its intervals
    // (fractions at both ends, on log size) the segment spans.
    int pointer[kSlots + 1];
    for (int k = first; k <= last; ++k) pointer[k] = x.RUN_FIRST[k];
    x.SEGMENT_INTERVALS.assign(static_cast<std::size_t>(breakpointTotal - 1), 0);
    long compositeCount = 0;
    for (int j = 1; j < breakpointTotal; ++j) {
        const double s0 = x.BREAKPOINTS[j - 1];
        const double s1 = x.BREAKPOINTS[j];
        double lowest = kNoCount;
        double highest = 1.0;
        for (int k = first; k <= last; ++k) {
            if (!x.JOINS[k]) continue;
            const int rf = x.RUN_FIRST[k];
            const int rl = x.RUN_LAST[k];
            if (!(s1 > w.SET_EDGES(rf, k) && s0 < w.SET_EDGES(rl + 1, k))) continue;
            int& p = pointer[k];
            while (p <= rl && w.SET_EDGES(p, k) < s0) ++p;
            double n = 0.0;
            if (p > rf) {
                const double ep = logarithm(w.SET_EDGES(p, k));
                n += (ep - logarithm(s0)) / (ep - logarithm(w.SET_EDGES(p - 1, k)));
            }
            while (p <= rl && w.SET_EDGES(p + 1, k) <= s1) {
                n += 1.0;
                ++p;
            }
            if (p <= rl) {
                const double ep = logarithm(w.SET_EDGES(p, k));
                n += (logarithm(s1) - ep) / (logarithm(w.SET_EDGES(p + 1, k)) - ep);
            }
            // Sets without a model set the resolution where they reach; a
            // segment reached only by modelled sets takes the finest.
            if (!isTrue(w.SET_HAS_MODEL(k)) && n < lowest) lowest = n;
            if (n > highest) highest = n;
        }
        const int m = segmentIntervals(std::min(lowest, highest));
        compositeCount += m;
        if (m == 0 || compositeCount > kMaxComposite) {
            // More intervals than the composite holds: no composite.
            c.SETS_COMBINED = 0;
            return;
        }
        x.SEGMENT_INTERVALS[j - 1] = m;
    }

    // 6. Grid: each segment log-even from its lower breakpoint.
    c.COMPOSITE_EDGES(1) = x.BREAKPOINTS[0];
    int edge = 1;
    for (int j = 1; j < breakpointTotal; ++j) {
        const double s0 = x.BREAKPOINTS[j - 1];
        const double s1 = x.BREAKPOINTS[j];
        const int m = x.SEGMENT_INTERVALS[j - 1];
        const double r = power(s1 / s0, 1.0 / m);
        c.COMPOSITE_EDGES(edge) = s0;
        for (int t = 1; t < m; ++t) c.COMPOSITE_EDGES(edge + t) = c.COMPOSITE_EDGES(edge + t - 1) * r;
        edge += m;
    }
    const int count = edge - 1;
    c.COMPOSITE_EDGES(edge) = x.BREAKPOINTS[breakpointTotal - 1];
    c.COMPOSITE_FIRST = 1;
    c.COMPOSITE_LAST = count;
    c.COMPOSITE_COUNT = count;

    // 7. Apportioning of every set in the call, joining or not, over its
    // included intervals.
    const bool modelShare = ENGINE_OPTIONS.COMBINE_STRATEGY == 2;
    for (int k = first; k <= last; ++k) {
        for (int j = 1; j <= count; ++j) {
            x.CONTRIBUTION(j, k) = 0.0;
            x.CONTRIBUTES(j, k) = false;
        }
    }
    for (int j = 1; j <= count; ++j) {
        const double c0 = c.COMPOSITE_EDGES(j);
        const double c1 = c.COMPOSITE_EDGES(j + 1);
        for (int k = first; k <= last; ++k) {
            const int rf = x.RUN_FIRST[k];
            const int rl = x.RUN_LAST[k];
            if (rl < rf) continue;
            // Every overlap class needs e1 >= c0 and e0 <= c1; on ascending
            // edges the intervals meeting both are one run, found by
            // bisection. Anything else is scanned whole.
            int iFirst = rf;
            int iLast = rl;
            if (x.ASCENDING[k] && c0 <= c1) {
                const double* upper = w.SET_EDGES.at(rf + 1, k);
                iFirst = rf + static_cast<int>(std::lower_bound(upper, upper + (rl - rf + 1), c0) - upper);
            }
            for (int i = iFirst; i <= iLast; ++i) {
                const double e0 = w.SET_EDGES(i, k);
                const double e1 = w.SET_EDGES(i + 1, k);
                if (x.ASCENDING[k] && c0 <= c1 && e0 > c1) break;
                double low;
                double high;
                bool whole = false;
                if (c0 >= e0 && c1 <= e1) {  // 1: composite inside data interval
                    low = c0;
                    high = c1;
                } else if (c0 <= e0 && c1 >= e1) {  // 2: data interval inside composite
                    whole = true;
                    low = e0;
                    high = e1;
                } else if (c0 < e0 && e0 < c1 && c1 < e1) {  // 3: across the lower edge
                    low = e0;
                    high = c1;
                } else if (e0 < c0 && c0 < e1 && e1 < c1) {  // 4: across the upper edge
                    low = c0;
                    high = e1;
                } else {
                    continue;
                }
                if (!isTrue(w.SET_INCLUDE(i, k))) continue;
                double fraction = 1.0;
                if (!whole) {
                    if (modelShare && isTrue(w.SET_WELL_FITTED(i, k)))
                        fraction = modelAmount(low, high, k) / modelAmount(e0, e1, k);
                    else
                        fraction = (logarithm(high) - logarithm(low)) / (logarithm(e1) - logarithm(e0));
                }
                x.CONTRIBUTION(j, k) += fraction * w.SET_DATA(i, k);
                x.CONTRIBUTES(j, k) = true;
            }
        }
    }

    // 8. Rescaling of each later joining set against each earlier one, in
    // order: by the apportioned data where both contribute over their
    // overlap, by the two fitted models over the overlap (rescale 2) or
    // across the gap between sets that do not overlap.
    for (int k = first; k < last; ++k) {
        if (!x.JOINS[k]) continue;
        for (int k2 = k + 1; k2 <= last; ++k2) {
            const int rescale = w.SET_RESCALE(k2);
            if (rescale == 0 || !x.JOINS[k2]) continue;
            const double lowK = w.SET_EDGES(x.RUN_FIRST[k], k);
            const double highK = w.SET_EDGES(x.RUN_LAST[k] + 1, k);
            const double lowK2 = w.SET_EDGES(x.RUN_FIRST[k2], k2);
            const double highK2 = w.SET_EDGES(x.RUN_LAST[k2] + 1, k2);
            const bool overlapping = highK > lowK2;
            if (!overlapping && !(isTrue(w.SET_HAS_MODEL(k)) && isTrue(w.SET_HAS_MODEL(k2)))) continue;
            const double low = std::max(lowK, lowK2);
            const double high = std::min(highK, highK2);
            double s1 = 0.0;
            double s2 = 0.0;
            if (!overlapping || rescale == 2) {
                s1 = modelAmount(low, high, k);
                s2 = modelAmount(low, high, k2);
            } else {
                int firstJ = 1;
                while (firstJ <= count + 1 && c.COMPOSITE_EDGES(firstJ) < low) ++firstJ;
                int endJ = 1;
                while (endJ <= count + 1 && c.COMPOSITE_EDGES(endJ) < high) ++endJ;
                for (int j = firstJ; j <= endJ - 1 && j <= count; ++j) {
                    if (x.CONTRIBUTES(j, k) && x.CONTRIBUTES(j, k2)) {
                        s1 += x.CONTRIBUTION(j, k);
                        s2 += x.CONTRIBUTION(j, k2);
                    }
                }
            }
            if (s1 > kFloor && s2 > kFloor) {
                const double factor = s1 / s2;
                for (int j = 1; j <= count; ++j)
                    if (x.CONTRIBUTES(j, k2)) x.CONTRIBUTION(j, k2) *= factor;
            }
        }
    }

    // 9. Overlay arithmetic: base, merged and averaged sets add and count
    // towards the divisor, added sets add, subtracted sets take away (never
    // below 0, in set order). Superimposed and stacked sets add nothing but
    // still mark the interval included.
    for (int j = 1; j <= count; ++j) {
        double value = 0.0;
        int divisor = 0;
        bool included = false;
        for (int k = first; k <= last; ++k) {
            if (!x.CONTRIBUTES(j, k)) continue;
            included = true;
            switch (w.SET_OVERLAY(k)) {
                case 1:
                case 4:
                case 6:
                    value += x.CONTRIBUTION(j, k);
                    ++divisor;
                    break;
                case 5: value += x.CONTRIBUTION(j, k); break;
                case 7: value = std::max(0.0, value - x.CONTRIBUTION(j, k)); break;
                default: break;
            }
        }
        c.COMPOSITE_DATA(j) = included ? value / (std::max(divisor, 1) + kFloor) : 0.0;
        c.COMPOSITE_INCLUDE(j) = textio::toLogical(included);
    }
}

void detail::resetCombineState() { restoreInitial(WORK); }

}  // namespace engine
