// The engine driver AUTOFIT with its two helpers: DISTINCT_MODE, which
// decides which component modes start the composite fit, and DATASTAT, the
// composite's size statistics.
#include "engine/driver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/combine.h"
#include "engine/constants.h"
#include "engine/datafit.h"
#include "engine/exponential.h"
#include "engine/lanes.h"
#include "engine/logarithm.h"
#include "engine/module_state.h"
#include "engine/options.h"
#include "engine/workset.h"

namespace engine {

namespace {

constexpr double kFloor = kTiny;
constexpr double kDistinctShare = kDistinctModeFraction;

// Floor of the working copies: at least 1e-30, also for a caller's value
// that is not a number.
double floored(double v) { return v > kFloor ? v : kFloor; }

// A value rounded to single precision as IEEE rounding to nearest does it,
// also beyond the single range (where a plain conversion is undefined):
// up to half a unit above the largest single it rounds to that, further
// out to an infinity of its sign.
double toSingle(double v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    constexpr double kOverflow = 0x1p128 - 0x1p103;  // first value rounding to infinity
    const double a = std::fabs(v);
    if (a <= kMax) return static_cast<float>(v);
    if (a < kOverflow) return std::copysign(kMax, v);
    return std::isnan(v) ? v : std::copysign(std::numeric_limits<double>::infinity(), v);
}

// The last fit of each component slot: every value DATAFIT reads for it
// (the set's intervals, requested functions, target, start values, freeze
// flags, fixed values and bounds, the engine options and the objective's
// kernel) and every result of it that the engine reads afterwards. A slot
// asked to fit the same inputs again, to the bit, with a mode limit that
// the fit would have used alike, takes those results instead of fitting:
// the program's composite view fits each component set at its own pass and
// all of them together at the last.
struct SetFit {
    bool valid = false;
    // Inputs.
    std::int32_t count = 0;
    std::int32_t functions[6] = {};
    double target = 0.0;
    ModeLimitRange modeLimits;  // the mode limits that give the same fit
    double start[FitWorkset::kModes][3] = {};
    std::int32_t freeze[36] = {};
    double fixed[36] = {}, lower[36] = {}, upper[36] = {};
    EngineOptions options;
    lanes::Kernel kernel = lanes::Kernel::Scalar;
    double edges[FitWorkset::kEdges] = {};
    double mids[FitWorkset::kIntervals] = {};
    double data[FitWorkset::kIntervals] = {};
    textio::logical include[FitWorkset::kIntervals] = {};
    // Results. Row 4 of a mode beyond the fitted ones holds what the slot
    // held when it was fitted; nothing reads it.
    std::int32_t nFitted = 0;
    std::int32_t types[6] = {};
    std::int32_t functionsAfter[6] = {};
    double params[FitWorkset::kModes][FitWorkset::kParamRows] = {};
    textio::logical hasModel = textio::kFalse;
    textio::logical wellFitted[FitWorkset::kIntervals] = {};
};
SetFit SET_FITS[FitWorkset::kSlots + 1];

template <typename T>
bool sameBits(const T* a, const T* b, int n) {
    return n <= 0 || std::memcmp(a, b, sizeof(T) * std::size_t(n)) == 0;
}

bool sameOptions(const EngineOptions& a, const EngineOptions& b) {
    return a.ACCEPT_RULE == b.ACCEPT_RULE && sameBits(&a.ACCEPT_TOLERANCE, &b.ACCEPT_TOLERANCE, 1) &&
           a.COMBINE_STRATEGY == b.COMBINE_STRATEGY && a.AUTO_ESTIMATE == b.AUTO_ESTIMATE &&
           a.TRIM_TO_INCLUDED == b.TRIM_TO_INCLUDED;
}

// Slot k's last fit when this fit would read what that one read; null
// otherwise. The constraints are DATAFIT's (row, mode) arrays.
const SetFit* sameFit(int k, const std::int32_t* freeze, const double* fixed, const double* lower,
                      const double* upper) {
    const SetFit& f = SET_FITS[k];
    const FitWorkset& w = FIT_WORKSET;
    const int n = w.SET_COUNT(k), first = w.SET_FIRST(k);
    if (!f.valid || f.count != n || !f.modeLimits.contains(w.SET_MAX_MODES(k)) ||
        !sameBits(&f.target, &w.SET_TARGET(k), 1) || !sameOptions(f.options, ENGINE_OPTIONS) ||
        f.kernel != lanes::inUse())
        return nullptr;
    for (int j = 1; j <= FitWorkset::kModes; ++j) {
        if (f.functions[j - 1] != w.SET_FUNCTIONS(j, k)) return nullptr;
        for (int p = 1; p <= 3; ++p)
            if (!sameBits(&f.start[j - 1][p - 1], &w.SET_PARAMS(p, j, k), 1)) return nullptr;
    }
    const bool same = sameBits(f.freeze, freeze, 36) && sameBits(f.fixed, fixed, 36) && sameBits(f.lower, lower, 36) &&
                      sameBits(f.upper, upper, 36) && sameBits(f.edges, w.SET_EDGES.at(first, k), n + 1) &&
                      sameBits(f.mids, w.SET_MIDS.at(first, k), n) && sameBits(f.data, w.SET_DATA.at(first, k), n) &&
                      sameBits(f.include, w.SET_INCLUDE.at(first, k), n);
    return same ? &f : nullptr;
}

// Slot k's results as its remembered fit gave them.
void recallResults(const SetFit& f, int k) {
    FitWorkset& w = FIT_WORKSET;
    w.SET_N_FITTED(k) = f.nFitted;
    for (int j = 1; j <= FitWorkset::kModes; ++j) {
        w.SET_TYPES(j, k) = f.types[j - 1];
        w.SET_FUNCTIONS(j, k) = f.functionsAfter[j - 1];
        for (int p = 1; p <= FitWorkset::kParamRows; ++p) w.SET_PARAMS(p, j, k) = f.params[j - 1][p - 1];
    }
    w.SET_HAS_MODEL(k) = f.hasModel;
    std::copy_n(f.wellFitted, f.count, w.SET_WELL_FITTED.at(w.SET_FIRST(k), k));
}

// What slot k's fit is about to read (before it changes the requested
// functions and the start values in place).
void rememberInputs(int k, const std::int32_t* freeze, const double* fixed, const double* lower, const double* upper) {
    SetFit& f = SET_FITS[k];
    const FitWorkset& w = FIT_WORKSET;
    const int n = w.SET_COUNT(k), first = w.SET_FIRST(k);
    f.valid = false;
    f.count = n;
    f.target = w.SET_TARGET(k);
    f.options = ENGINE_OPTIONS;
    f.kernel = lanes::inUse();
    for (int j = 1; j <= FitWorkset::kModes; ++j) {
        f.functions[j - 1] = w.SET_FUNCTIONS(j, k);
        for (int p = 1; p <= 3; ++p) f.start[j - 1][p - 1] = w.SET_PARAMS(p, j, k);
    }
    std::copy_n(freeze, 36, f.freeze);
    std::copy_n(fixed, 36, f.fixed);
    std::copy_n(lower, 36, f.lower);
    std::copy_n(upper, 36, f.upper);
    std::copy_n(w.SET_EDGES.at(first, k), n + 1, f.edges);
    std::copy_n(w.SET_MIDS.at(first, k), n, f.mids);
    std::copy_n(w.SET_DATA.at(first, k), n, f.data);
    std::copy_n(w.SET_INCLUDE.at(first, k), n, f.include);
}

// What slot k's fit gave, and the mode limits that would have given it.
void rememberResults(int k) {
    SetFit& f = SET_FITS[k];
    const FitWorkset& w = FIT_WORKSET;
    f.nFitted = w.SET_N_FITTED(k);
    for (int j = 1; j <= FitWorkset::kModes; ++j) {
        f.types[j - 1] = w.SET_TYPES(j, k);
        f.functionsAfter[j - 1] = w.SET_FUNCTIONS(j, k);
        for (int p = 1; p <= FitWorkset::kParamRows; ++p) f.params[j - 1][p - 1] = w.SET_PARAMS(p, j, k);
    }
    f.hasModel = w.SET_HAS_MODEL(k);
    std::copy_n(w.SET_WELL_FITTED.at(w.SET_FIRST(k), k), f.count, f.wellFitted);
    f.modeLimits = datafitModeLimitRange();
    f.valid = true;
}

}  // namespace

void forgetSetFits() {
    for (SetFit& f : SET_FITS) f.valid = false;
}

void AUTOFIT(const textio::logical& /*Report_Flag*/, const std::int32_t& NComponent_DataDim,
             const std::int32_t& NResult_Params, const AutofitArrays::SetInts& Component_OverlayMode,
             const AutofitArrays::SetInts& Component_Rescale, const AutofitArrays::SetReals& Component_Target,
             const AutofitArrays::SetInts& Component_MaxModes, AutofitArrays::ModeSetInts& Component_FitFunction,
             const AutofitArrays::SetInts& Component_Start, const AutofitArrays::SetInts& Component_Stop,
             const std::int32_t& NModes, const std::int32_t& /*NComponent_Used*/, const std::int32_t& FIRST_SET,
             const std::int32_t& LAST_SET, std::int32_t& User_Number_of_Data_Sets_Combined,
             const AutofitArrays::EdgeColumns& Component_Dp, const AutofitArrays::DataColumns& Component_Data,
             const AutofitArrays::FlagColumns& Component_Include, AutofitArrays::ComponentParams& Component_Params,
             AutofitArrays::SetInts& Component_NFitted, AutofitArrays::ModeInts& Composite_FitFunction,
             const double& Composite_Target, const std::int32_t& Composite_MaxModes, std::int32_t& Composite_Start,
             std::int32_t& Composite_Stop, AutofitArrays::Edges& Composite_Dp, AutofitArrays::Reals& Composite_Data,
             AutofitArrays::Flags& Composite_Include, double& Composite_Median, double& Composite_GeoMean,
             double& Composite_GeoSD, AutofitArrays::Reals& Model_Values, AutofitArrays::RowReals& Composite_Params,
             double& Composite_Criterion, std::int32_t& Composite_NFitted,
             const AutofitArrays::SetRowInts& Component_FixFlag, const AutofitArrays::SetRowReals& Component_FixValue,
             AutofitArrays::RowInts& Composite_FixFlag, AutofitArrays::RowReals& Composite_FixValue,
             const AutofitArrays::SetRowReals& Component_Lower, const AutofitArrays::SetRowReals& Component_Upper,
             AutofitArrays::RowReals& Composite_Lower, AutofitArrays::RowReals& Composite_Upper,
             const std::int32_t& Composite_ModeSource) {
    FitWorkset& w = FIT_WORKSET;
    CompositeSet& c = COMPOSITE_SET;

    // Whatever the caller passes, indexes stay inside the arrays: sets 1..4,
    // intervals 1..4002 (and no further than the caller's own dimension),
    // modes 1..6, returned parameter rows 1..4 (the working storage holds
    // total, mean, spread and criterion).
    const int firstSet = std::max<std::int32_t>(FIRST_SET, 1);
    const int lastSet = std::min<std::int32_t>(LAST_SET, AutofitArrays::kSets);
    const int dataDim = std::clamp<std::int32_t>(NComponent_DataDim, 0, AutofitArrays::kIntervals);
    const int nModes = std::clamp<std::int32_t>(NModes, 0, AutofitArrays::kModes);
    const int nRows = std::clamp<std::int32_t>(NResult_Params, 0, FitWorkset::kParamRows);

    // 1. Copy-in, with sizes and amounts floored at 1e-30.
    for (int k = firstSet; k <= lastSet; ++k) {
        w.SET_FITTED(k) = textio::kFalse;
        w.SET_HAS_MODEL(k) = textio::kFalse;
        const int first = std::clamp<std::int32_t>(Component_Start(k), 1, dataDim + 1);
        int last = std::min<std::int32_t>(Component_Stop(k), dataDim);
        if (last < first) last = first - 1;  // an empty set
        w.SET_FIRST(k) = first;
        w.SET_LAST(k) = last;
        w.SET_OVERLAY(k) = Component_OverlayMode(k);
        w.SET_RESCALE(k) = Component_Rescale(k);
        w.SET_TARGET(k) = Component_Target(k);
        w.SET_MAX_MODES(k) = Component_MaxModes(k);
        w.SET_COUNT(k) = last - first + 1;
        int included = 0;
        for (int i = first; i <= last; ++i) {
            w.SET_EDGES(i, k) = floored(Component_Dp(i, k));
            // The mid size is the geometric mean of the floored edges, so
            // that an edge of 0 still gives a positive mid size.
            w.SET_MIDS(i, k) = std::sqrt(floored(Component_Dp(i, k)) * floored(Component_Dp(i + 1, k)));
            w.SET_DATA(i, k) = floored(Component_Data(i, k));
            w.SET_INCLUDE(i, k) = Component_Include(i, k);
            if (textio::isTrue(Component_Include(i, k))) ++included;
        }
        w.SET_EDGES(last + 1, k) = floored(Component_Dp(last + 1, k));
        const bool fitted = included >= 3 && w.SET_OVERLAY(k) != 0;
        w.SET_FITTED(k) = textio::toLogical(fitted);
        for (int j = 1; j <= FitWorkset::kModes; ++j) {
            w.SET_FUNCTIONS(j, k) = Component_FitFunction(j, k);
            for (int p = 1; p <= 3; ++p) w.SET_PARAMS(p, j, k) = Composite_Params(p, j);
        }
        // A set that is not fitted must not hand back (or into the
        // composite) what its slot's last fit left there: no modes, no
        // criterion, no interval fitted well.
        if (!fitted) {
            for (int j = 1; j <= FitWorkset::kModes; ++j) {
                w.SET_TYPES(j, k) = 0;
                w.SET_PARAMS(4, j, k) = 0.0;
            }
            w.SET_N_FITTED(k) = 0;
            for (int i = first; i <= last; ++i) w.SET_WELL_FITTED(i, k) = textio::kFalse;
        }
    }

    // 2. Component fits; the results go back for every set of the range.
    for (int k = firstSet; k <= lastSet; ++k) {
        if (textio::isTrue(w.SET_FITTED(k))) {
            const int first = w.SET_FIRST(k);
            const std::int32_t* freeze = Component_FixFlag.at(1, 1, k);
            const double* fixed = Component_FixValue.at(1, 1, k);
            const double* lower = Component_Lower.at(1, 1, k);
            const double* upper = Component_Upper.at(1, 1, k);
            // A fit with a stand-in curve fit (tests) is never taken from
            // or kept for another.
            const bool remembering = !datafitCurveFitReplaced();
            const SetFit* same = remembering ? sameFit(k, freeze, fixed, lower, upper) : nullptr;
            if (same) {
                recallResults(*same, k);
            } else {
                if (remembering) rememberInputs(k, freeze, fixed, lower, upper);
                DATAFIT(w.SET_EDGES.at(first, k), w.SET_MIDS.at(first, k), w.SET_DATA.at(first, k),
                        w.SET_INCLUDE.at(first, k), w.SET_COUNT(k), w.SET_FUNCTIONS.at(1, k), w.SET_TARGET(k),
                        w.SET_MAX_MODES(k), Model_Values.data(), w.SET_N_FITTED(k), w.SET_TYPES.at(1, k),
                        w.SET_PARAMS.at(1, 1, k), w.SET_HAS_MODEL(k), w.SET_WELL_FITTED.at(first, k), freeze, fixed,
                        lower, upper);
                if (remembering) rememberResults(k);
            }
        }
        for (int j = 1; j <= FitWorkset::kModes; ++j) Component_FitFunction(j, k) = w.SET_TYPES(j, k);
        Component_NFitted(k) = w.SET_N_FITTED(k);
        for (int j = 1; j <= nModes; ++j) {
            if (w.SET_TYPES(j, k) <= 0) continue;  // the caller's values stay
            for (int p = 1; p <= nRows; ++p) Component_Params(p, j, k) = w.SET_PARAMS(p, j, k);
        }
        Component_Params(4, 1, k) = w.SET_PARAMS(4, 1, k);
    }

    // 3. The composite, from two combined sets on.
    COMBINE(firstSet, lastSet);
    User_Number_of_Data_Sets_Combined = c.SETS_COMBINED;
    if (c.SETS_COMBINED < 2) return;

    // 4. Mid sizes; empty composite intervals stay out of its fit and
    // statistics.
    for (int i = c.COMPOSITE_FIRST; i <= c.COMPOSITE_LAST; ++i) {
        c.COMPOSITE_MIDS(i) = std::sqrt(c.COMPOSITE_EDGES(i) * c.COMPOSITE_EDGES(i + 1));
        if (c.COMPOSITE_DATA(i) <= kFloor) c.COMPOSITE_INCLUDE(i) = textio::kFalse;
    }

    // 5. Starting modes of the composite.
    if (Composite_ModeSource == 1) {
        // The distinct modes of the component fits, as fixed types, with
        // their constraints: every mode of the first set, then each later
        // mode unlike all taken so far; at most the six slots, in this
        // order.
        ENGINE_OPTIONS.AUTO_ESTIMATE = textio::kFalse;
        c.COLLECTED_COUNT = 0;
        for (int k = firstSet; k <= lastSet; ++k) {
            for (int j = 1; j <= nModes; ++j) {
                const std::int32_t type = w.SET_TYPES(j, k);
                if (type == 0) continue;
                if (c.COLLECTED_COUNT >= CompositeSet::kModes) break;
                if (k != firstSet &&
                    !DISTINCT_MODE(type, w.SET_PARAMS.at(1, j, k), c.COLLECTED_COUNT, CompositeSet::kParamRows,
                                   CompositeSet::kModes, c.COMPOSITE_FUNCTIONS.data(), c.COMPOSITE_PARAMS.data()))
                    continue;
                const int q = ++c.COLLECTED_COUNT;
                c.COMPOSITE_FUNCTIONS(q) = type;
                for (int p = 1; p <= 4; ++p) c.COMPOSITE_PARAMS(p, q) = w.SET_PARAMS(p, j, k);
                for (int p = 1; p <= 3; ++p) {
                    Composite_FixFlag(p, q) = Component_FixFlag(p, j, k);
                    Composite_FixValue(p, q) = Component_FixValue(p, j, k);
                    Composite_Lower(p, q) = Component_Lower(p, j, k);
                    Composite_Upper(p, q) = Component_Upper(p, j, k);
                }
            }
        }
    } else {
        // The caller's own composite modes, closed up towards slot 1 (also
        // for a source other than 0 and 1, which would otherwise fit the
        // composite with what an earlier call collected).
        ENGINE_OPTIONS.AUTO_ESTIMATE = textio::kTrue;
        c.COLLECTED_COUNT = 0;
        for (int j = 1; j <= nModes; ++j) {
            if (Composite_FitFunction(j) == 0) continue;
            const int q = ++c.COLLECTED_COUNT;
            c.COMPOSITE_FUNCTIONS(q) = Composite_FitFunction(j);
            for (int p = 1; p <= 4; ++p) c.COMPOSITE_PARAMS(p, q) = Composite_Params(p, j);
            for (int p = 1; p <= 3; ++p) {
                Composite_FixFlag(p, q) = Composite_FixFlag(p, j);
                Composite_FixValue(p, q) = Composite_FixValue(p, j);
                Composite_Lower(p, q) = Composite_Lower(p, j);
                Composite_Upper(p, q) = Composite_Upper(p, j);
            }
        }
    }
    c.COLLECTED_COUNT = std::clamp<std::int32_t>(c.COLLECTED_COUNT, 0, CompositeSet::kModes);
    for (int q = c.COLLECTED_COUNT + 1; q <= nModes; ++q) c.COMPOSITE_FUNCTIONS(q) = 0;

    // 6. Composite fit.
    c.COMPOSITE_MAX_MODES = Composite_MaxModes;
    c.COMPOSITE_TARGET = Composite_Target;
    const int cf = c.COMPOSITE_FIRST;
    DATAFIT(c.COMPOSITE_EDGES.at(cf), c.COMPOSITE_MIDS.at(cf), c.COMPOSITE_DATA.at(cf), c.COMPOSITE_INCLUDE.at(cf),
            c.COMPOSITE_COUNT, c.COMPOSITE_FUNCTIONS.data(), c.COMPOSITE_TARGET, c.COMPOSITE_MAX_MODES,
            c.COMPOSITE_MODEL.at(cf), c.COMPOSITE_N_FITTED, c.COMPOSITE_TYPES.data(), c.COMPOSITE_PARAMS.data(),
            c.COMPOSITE_HAS_MODEL, c.COMPOSITE_WELL_FITTED.at(cf), Composite_FixFlag.data(), Composite_FixValue.data(),
            Composite_Lower.data(), Composite_Upper.data());

    // 7. Return of the composite.
    for (int j = 1; j <= CompositeSet::kModes; ++j) Composite_FitFunction(j) = c.COMPOSITE_TYPES(j);
    Composite_NFitted = c.COMPOSITE_N_FITTED;
    double total = 0.0;
    DATASTAT(c.COMPOSITE_EDGES.at(cf), c.COMPOSITE_MIDS.at(cf), c.COMPOSITE_DATA.at(cf), c.COMPOSITE_INCLUDE.at(cf),
             c.COMPOSITE_COUNT, total, Composite_GeoMean, Composite_Median, Composite_GeoSD);
    Composite_Start = c.COMPOSITE_FIRST;
    Composite_Stop = c.COMPOSITE_LAST;
    for (int j = 1; j <= nModes; ++j) {
        if (c.COMPOSITE_TYPES(j) <= 0) continue;
        for (int p = 1; p <= nRows; ++p) Composite_Params(p, j) = c.COMPOSITE_PARAMS(p, j);
    }
    Composite_Criterion = c.COMPOSITE_PARAMS(4, 1);
    for (int i = Composite_Start; i <= Composite_Stop; ++i) {
        Composite_Dp(i) = c.COMPOSITE_EDGES(i);
        Composite_Data(i) = c.COMPOSITE_DATA(i);
        Composite_Include(i) = c.COMPOSITE_INCLUDE(i);
    }
    Composite_Dp(Composite_Stop + 1) = c.COMPOSITE_EDGES(Composite_Stop + 1);
}

bool DISTINCT_MODE(std::int32_t type, const double* params, std::int32_t acceptedCount, std::int32_t rows,
                   std::int32_t columns, const std::int32_t* acceptedTypes, const double* acceptedParams) {
    // The mean is row 2; a table without it holds nothing to compare.
    if (rows < 2) return true;
    const int count = acceptedCount < columns ? acceptedCount : columns;
    bool distinct = true;
    // Means rounded to single precision, compared in double: means of one
    // type within a tenth of their sum of each other (the larger at most
    // 11/9 of the smaller) are one mode. The loop runs over all accepted
    // modes.
    const double m1 = toSingle(params[1]);
    for (int i = 0; i < count; ++i) {
        if (acceptedTypes[i] != type) continue;
        const double m2 = toSingle(acceptedParams[static_cast<long>(i) * rows + 1]);
        const double d = std::fabs(m1 - m2);
        const double s = (m1 + m2) * kDistinctShare;
        if (d <= s) distinct = false;
    }
    return distinct;
}

void DATASTAT(const double* edges, const double* mids, const double* amounts, const textio::logical* include,
              std::int32_t count, double& total, double& geoMean, double& median, double& geoSD) {
    // Arrays are read from index 1 = element 0: interval i spans
    // edges[i-1]..edges[i].
    double t = 0.0;
    double s = 0.0;
    for (int i = 0; i < count; ++i) {
        if (!textio::isTrue(include[i])) continue;
        t += amounts[i];
        s += amounts[i] * logarithm(mids[i]);
    }
    total = t;
    geoMean = exponential(s / (kFloor + t));

    const double l = logarithm(kFloor + geoMean);
    double v = 0.0;
    for (int i = 0; i < count; ++i) {
        if (!textio::isTrue(include[i])) continue;
        // D (ln M - L)^2: the square first, then the weight.
        const double dl = logarithm(mids[i]) - l;
        v += amounts[i] * (dl * dl);
    }
    geoSD = exponential(std::sqrt(v / (kFloor + t)));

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
            const double lo = logarithm(edges[i]);
            const double hi = logarithm(edges[i + 1]);
            median = exponential(lo + (hi - lo) * f);
            break;
        }
    }
}

void detail::resetDriverState() {
    for (SetFit& f : SET_FITS) restoreInitial(f);
}

}  // namespace engine
