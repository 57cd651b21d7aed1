/*
 * Converts one data set's columns, in place and in 32-bit reals, between amounts per interval and
 * the display forms, and derives the input's fractional errors and its mid sizes or boundaries.
 * DATCONV, ERRCONV and DPCONV each come in two forms: the store form checks setStretchInStore,
 * views the point store from FIRST(k) through storeColumns and passes the view to the column form,
 * which works the same on a caller-owned copy. Every form takes the set's stretch and input form
 * from DATASET_INFO. The cumulative display forms read the interval errors that keepIntervalErrors
 * stored beforehand, so keepIntervalErrors must run on the same columns first.
 */
#include "core/data_forms.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/code_tables.h"
#include "core/distributions.h"
#include "textio/text.h"

namespace core {

namespace {

// The interval errors of the last conversion of each set.
PointColumn<Real>& keptIntervalErrors() { return CONVERSION_MEMO.INTERVAL_ERRORS; }

bool finite(Real v) { return std::isfinite(v); }

// A point-store column from store index `first` to the store's end.
template <typename T>
textio::Span1<T> storeStretch(PointColumn<T>& column, Int first) {
    // The length runs from `first` to the store's end inclusive: with first = 1 the view covers
    // all kPointStoreSize elements.
    return {column.at(first), kPointStoreSize - first + 1, first};
}

// The x axis counts as logarithmic for the data forms when its first 24
// characters are "LOG" followed by blanks.
bool logAxisForForms(Int k) { return textio::equalPadded(DATASET_TEXT.X_AXIS_MODE(k).view().substr(0, 24), "LOG"); }

// Size measure along the axis: ln x on a logarithmic axis, x on a linear one.
Real axisMeasure(Real x, bool logAxis) { return logAxis ? std::log(x) : x; }

// The fitted model's amount between two sizes (copies, so that DISCPAR's
// flooring of the edges does not reach the caller).
Real modelAmount(Int k, Real lower, Real upper) {
    Real edges[2] = {lower, upper};
    Real amount = 0.0f;
    // Two edges make one interval. A non-finite amount becomes 0, so it adds nothing to the
    // cumulative sums that start from it.
    DISCPAR(edges, FIT_RESULTS.FIT_PARAMS.at(1, 1, k), &amount, 1, FIT_RESULTS.MODE_RESULT.at(1, k));
    return finite(amount) ? amount : 0.0f;
}

void displayForm(Int k, const SetColumns& P, const DisplayForm& shown) {
    const Int first = DATASET_INFO.FIRST(k);
    const Int last = DATASET_INFO.LAST(k);

    // 1. The display values start as the amounts.
    for (Int i = first; i <= last; ++i) P.CONV_DATA(i) = P.FIT_DATA(i);

    switch (shown.dataType) {
        case DATA_FREQUENCY: {
            // Amount per unit of size (or ln size); ends quietly at the first
            // size below 1e-30 or the first interval of zero width.
            const bool logAxis = logAxisForForms(k);
            // If the first boundary is below 1e-30, every interval keeps its plain amount.
            if (P.CONV_SIZE(first) < kTiny) break;
            Real prev = axisMeasure(P.CONV_SIZE(first), logAxis);
            for (Int i = first; i <= last; ++i) {
                // CONV_SIZE(i + 1) is the upper boundary of interval i, so this reads up to LAST +
                // 1. On a log axis, the interval from 1 to 10 with amount 2.3026 gives 2.3026 / ln
                // 10 = 1.
                const Real x = P.CONV_SIZE(i + 1);
                if (x < kTiny) break;
                const Real cur = axisMeasure(x, logAxis);
                // Equal measures would divide by zero, so the remaining intervals keep their
                // amounts.
                if (cur == prev) break;
                const Real v = P.FIT_DATA(i) / (cur - prev);
                P.CONV_DATA(i) = finite(v) ? v : kTiny;
                prev = cur;
            }
            break;
        }
        case DATA_CUM_LESS:
        case DATA_NORM_CUM_LESS: {
            // Cumulative amount below each boundary, starting with the model's
            // share below the first boundary of the fitting range.
            const Int ff = std::clamp(shown.fitFirst, first, last + 1);
            const Real tail = modelAmount(k, kTiny, P.CONV_SIZE(ff));
            for (Int i = first; i <= last + 1; ++i) P.CONV_ERROR(i) = P.keptErrors(i);
            // Boundaries below the fitting range get no amount.
            for (Int i = first; i < ff; ++i) P.CONV_DATA(i) = 0.0f;
            P.CONV_DATA(ff) = tail;
            // Each step writes the value at the next boundary. A tail of 0.1 followed by amounts
            // 0.2 and 0.3 gives 0.1, 0.3 and 0.6. Each boundary's error is the running sum of the
            // kept interval errors.
            for (Int i = ff; i <= last; ++i) {
                const Real v = P.CONV_DATA(i) + P.FIT_DATA(i);
                P.CONV_DATA(i + 1) = finite(v) ? v : kTiny;
                const Real e = P.CONV_ERROR(i) + P.CONV_ERROR(i + 1);
                P.CONV_ERROR(i + 1) = finite(e) ? e : 0.0f;
            }
            break;
        }
        case DATA_CUM_GREATER:
        case DATA_NORM_CUM_GREATER: {
            // Cumulative amount above each boundary, starting with the model's
            // share above the last boundary of the fitting range.
            const Int fl = std::clamp(shown.fitLast, first - 1, last);
            const Real tail = modelAmount(k, P.CONV_SIZE(fl + 1), kHuge);
            for (Int i = first; i <= last + 1; ++i) P.CONV_ERROR(i) = P.keptErrors(i);
            for (Int i = fl + 1; i <= last; ++i) P.CONV_DATA(i) = 0.0f;
            P.CONV_DATA(fl + 1) = tail;
            // The sum runs down to `first`, so intervals below the fitting range also add their
            // amounts. A tail of 0.1 with amounts 0.3 (first) and 0.2 (last) gives 0.1, 0.3 and
            // 0.6 going downward.
            for (Int i = fl; i >= first; --i) {
                const Real v = P.FIT_DATA(i) + P.CONV_DATA(i + 1);
                P.CONV_DATA(i) = finite(v) ? v : kTiny;
                const Real e = P.CONV_ERROR(i) + P.CONV_ERROR(i + 1);
                P.CONV_ERROR(i) = finite(e) ? e : 0.0f;
            }
            break;
        }
        default: break;  // classified, X-Y, unknown codes: the amounts themselves
    }
}

void amountsPerInterval(Int k, const SetColumns& P) {
    const Int first = DATASET_INFO.FIRST(k);
    const Int last = DATASET_INFO.LAST(k);
    const Int form = DATASET_INFO.DATA_TYPE_IN(k);
    // Differences below 1e-30 are floored to 1e-30, so a cumulative curve that runs the wrong way
    // gives no negative amount. Non-finite differences are floored too.
    auto atLeastTiny = [](Real v) { return v >= kTiny && finite(v) ? v : kTiny; };

    switch (form) {
        case DATA_CLASSIFIED:
            for (Int i = first; i <= last; ++i) P.CONV_WORK(i) = P.POINT_DATA(i);
            break;
        case DATA_FREQUENCY: {
            for (Int i = first; i <= last; ++i) P.CONV_WORK(i) = P.POINT_DATA(i);
            const bool logAxis = logAxisForForms(k);
            if (P.POINT_SIZE(first) < kTiny) break;
            Real prev = axisMeasure(P.POINT_SIZE(first), logAxis);
            for (Int i = first; i <= last; ++i) {
                const Real x = P.POINT_SIZE(i + 1);
                if (x < kTiny) break;
                const Real cur = axisMeasure(x, logAxis);
                if (cur == prev) break;
                // This is the inverse of the display frequency: the frequency times the interval's
                // width in x or ln x. It ends on the same conditions.
                const Real v = P.POINT_DATA(i) * (cur - prev);
                P.CONV_WORK(i) = finite(v) ? v : kTiny;
                prev = cur;
            }
            break;
        }
        case DATA_CUM_LESS:
        case DATA_NORM_CUM_LESS:
            // Reads POINT_DATA(last + 1). For example, 0.2 and 0.5 at the two boundaries of an
            // interval give an amount of 0.3.
            for (Int i = first; i <= last; ++i) P.CONV_WORK(i) = atLeastTiny(P.POINT_DATA(i + 1) - P.POINT_DATA(i));
            break;
        case DATA_CUM_GREATER:
        case DATA_NORM_CUM_GREATER:
            for (Int i = first; i <= last; ++i) P.CONV_WORK(i) = atLeastTiny(P.POINT_DATA(i) - P.POINT_DATA(i + 1));
            break;
        default: break;  // X-Y and unknown forms: nothing
    }
}

}  // namespace

bool setStretchInStore(Int k) {
    if (k < 1 || k > kSets) return false;
    const Int first = DATASET_INFO.FIRST(k);
    const Int last = DATASET_INFO.LAST(k);
    // An empty set (LAST = FIRST - 1) passes, since only its one boundary element must fit.
    return first >= 1 && last + 1 <= kPointStoreSize && last + 1 >= first;
}

SetColumns storeColumns(Int k) {
    auto& P = DATASET_POINTS;
    const Int first = DATASET_INFO.FIRST(k);
    auto view = [first](auto& column) { return storeStretch(column, first); };
    return {view(P.POINT_SIZE),    view(P.POINT_SIZE2),  view(P.POINT_DATA), view(P.POINT_ERROR),
            view(P.POINT_BLANK),   view(P.DATA_CORR),    view(P.SIZE_CORR),  view(P.POINT_DENSITY),
            view(P.POINT_INCLUDE), view(P.MOMENT_SIZE2), view(P.CONV_WORK),  view(P.ERROR_WORK),
            view(P.CONV_SIZE),     view(P.CONV_SIZE2),   view(P.CONV_DATA),  view(P.FIT_DATA),
            view(P.CONV_ERROR),    view(P.FIT_INCLUDE),  view(P.CONV_INDEX), view(keptIntervalErrors())};
}

void DATCONV(Int k, Conversion conversion, std::optional<Int> dataType) {
    const auto& I = DATASET_INFO;
    // The fitting range comes from the set's stored FIT_FIRST and FIT_LAST.
    DATCONV(k, conversion, {dataType.value_or(I.DATA_TYPE_DISP(k)), I.FIT_FIRST(k), I.FIT_LAST(k)});
}

void DATCONV(Int k, Conversion conversion, const DisplayForm& shown) {
    if (!setStretchInStore(k)) return;
    DATCONV(k, conversion, storeColumns(k), shown);
}

void DATCONV(Int k, Conversion conversion, const SetColumns& c, const DisplayForm& shown) {
    switch (conversion) {
        case Conversion::DisplayForm: displayForm(k, c, shown); break;
        case Conversion::AmountsPerInterval: amountsPerInterval(k, c); break;
    }
}

void keepIntervalErrors(Int k, const SetColumns& c) {
    // For the point store's view, keptErrors is CONVERSION_MEMO.INTERVAL_ERRORS, which displayForm
    // reads back.
    for (Int i = DATASET_INFO.FIRST(k); i <= DATASET_INFO.LAST(k) + 1; ++i) c.keptErrors(i) = c.CONV_ERROR(i);
}

void ERRCONV(Int k) {
    // The composite set's ERROR_WORK is never written here.
    if (k == kCompositeSet || !setStretchInStore(k)) return;
    ERRCONV(k, storeColumns(k));
}

void ERRCONV(Int k, const SetColumns& P) {
    if (k == kCompositeSet) return;
    // Error types other than 1 and 2 leave ERROR_WORK as it was. With type 1, an error of 0.05 on
    // a value of 0.5 gives 0.1.
    const Int type = DATASET_INFO.ERROR_TYPE(k);
    for (Int i = DATASET_INFO.FIRST(k); i <= DATASET_INFO.LAST(k); ++i) {
        Real e;
        if (type == 1)
            e = P.POINT_ERROR(i) / (P.POINT_DATA(i) + kTiny);
        else if (type == 2)
            e = P.POINT_ERROR(i);
        else
            continue;
        P.ERROR_WORK(i) = finite(e) ? e : 0.0f;
    }
}

void DPCONV(Int k) {
    if (!setStretchInStore(k)) return;
    DPCONV(k, storeColumns(k));
}

void DPCONV(Int k, const SetColumns& P) {
    const Int first = DATASET_INFO.FIRST(k);
    const Int last = DATASET_INFO.LAST(k);
    const Int n = DATASET_INFO.N_INTERVALS(k);
    const Int form = DATASET_INFO.DATA_TYPE_IN(k);
    auto orTiny = [](Real v) { return finite(v) ? v : kTiny; };

    if (form == DATA_CLASSIFIED || (form >= DATA_CUM_LESS && form <= DATA_NORM_CUM_GREATER)) {
        // Only the first three characters are compared here, unlike logAxisForForms, which needs
        // the rest of its 24 characters blank.
        const bool logAxis = DATASET_TEXT.X_AXIS_MODE(k).view().substr(0, 3) == "LOG";
        // Runs over N_INTERVALS(k) rather than LAST(k), capped so that i + 1 stays inside the
        // store. Sizes 1 and 4 give a mid size of 2 on a log axis and 2.5 on a linear one.
        const Int end = std::min(first + n - 1, kPointStoreSize - 1);
        for (Int i = first; i <= end; ++i) {
            const Real lo = P.POINT_SIZE(i);
            const Real hi = P.POINT_SIZE(i + 1);
            P.POINT_SIZE2(i) = orTiny(logAxis ? std::sqrt(lo * hi) : (lo + hi) / 2.0f);
        }
    } else if (form == DATA_FREQUENCY) {
        if (last < first) return;
        if (last == first) {
            // One point gives no neighbour to place its boundaries by: it gets
            // an interval of a tenth of a decade with the point at its
            // geometric centre.
            const Real halfStep = std::pow(10.0f, 0.05f);
            // A point at 10 gets boundaries of about 8.91 and 11.22, since 10^0.05 is about 1.122.
            const Real x = P.POINT_SIZE2(first);
            P.POINT_SIZE(first) = orTiny(x / halfStep);
            P.POINT_SIZE(first + 1) = orTiny(x * halfStep);
            return;
        }
        // Each inner boundary is the geometric mean of its two neighbouring points: points 1 and 4
        // give 2.
        for (Int i = first + 1; i <= last; ++i)
            P.POINT_SIZE(i) = orTiny(std::sqrt(P.POINT_SIZE2(i - 1) * P.POINT_SIZE2(i)));
        const Real x1 = P.POINT_SIZE2(first);
        const Real xn = P.POINT_SIZE2(last);
        // Each outer boundary mirrors the inner one about the end point: point 1 with inner
        // boundary 2 gives 0.5.
        P.POINT_SIZE(first) = orTiny(x1 * x1 / P.POINT_SIZE(first + 1));
        P.POINT_SIZE(last + 1) = orTiny(xn * xn / P.POINT_SIZE(last));
    }
}

void SORT(Real* a, Real* b, Int n, Int flag) {
    constexpr Int kMax = 500;
    // Counts above 500 are cut to 500. When n is 0, nothing is sorted or written.
    const Int count = std::min<Int>(n < 0 ? -n : n, kMax);
    const Int taking = n < 0 ? count + 1 : count;
    std::vector<Int> order;
    std::vector<bool> taken(static_cast<std::size_t>(taking), false);
    // Each pass takes the smallest value not yet taken, so the work grows as the square of the
    // count.
    for (Int pick = 0; pick < taking; ++pick) {
        Int best = -1;
        for (Int j = 0; j < taking; ++j) {
            if (taken[static_cast<std::size_t>(j)]) continue;
            if (best < 0 || a[j] < a[best]) best = j;  // the earlier one on ties
        }
        taken[static_cast<std::size_t>(best)] = true;
        order.push_back(best);
    }
    std::vector<Real> sortedA, sortedB;
    for (Int j : order) {
        sortedA.push_back(a[j]);
        sortedB.push_back(b[j]);
    }
    if (flag == 1)
        for (Int i = 0; i < taking; ++i) a[i] = sortedA[static_cast<std::size_t>(i)];
    // For example, n = -2, a = {3, 1, 2} and b = {c, a, b} give the order 1, 2, 0, and b becomes
    // {b, c}: the smallest value's companion is dropped.
    if (n < 0)
        for (Int i = 0; i < count; ++i) b[i] = sortedB[static_cast<std::size_t>(i) + 1];
    else
        for (Int i = 0; i < count; ++i) b[i] = sortedB[static_cast<std::size_t>(i)];
}

}  // namespace core
