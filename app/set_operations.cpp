/*
 * Rebuilds one set's size grid with an even linear or logarithmic step, and builds component set 2
 * by splitting each converted interval of set 1 at a random point. Both work only through the
 * shared data-set stores (DATASET_INFO, DATASET_POINTS, UNITS and FIT_RESULTS). RANDOMPARTITION
 * reads set 1's CONV_SIZE, CONV_DATA and FIT_PARAMS, so set 1 must be converted and fitted before
 * it is called. It then places, fits and writes set 2.
 */
#include "app/set_operations.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "core/code_tables.h"
#include "core/data_sets.h"
#include "core/distributions.h"
#include "files/data_file.h"

namespace app {

void MOMENT_DISCRETIZE(core::Real lower, core::Real upper, core::Int intervals) {
    using core::Int;
    using core::Real;
    auto& I = core::DATASET_INFO;
    auto& P = core::DATASET_POINTS;
    const Int k = I.CURRENT_SET;
    if (k < 1 || k > core::kSets || I.CONV_SETTING_X(k) != 2 || intervals < 1) return;
    const bool logarithmic = core::DATASET_TEXT.X_AXIS_MODE(k).view().starts_with("LOG");
    if (logarithmic && !(lower > 0.0f && upper > 0.0f)) return;
    // Example: lower 1, upper 100, 2 intervals on a LOG axis gives a step factor of 10; linear 0
    // to 10 with 5 intervals gives a step of 2.
    const Real step = logarithmic ? std::pow(upper / lower, 1.0f / static_cast<Real>(intervals))
                                  : (upper - lower) / static_cast<Real>(intervals);
    const Int f = I.FIRST(k);
    const Int l = I.LAST(k);
    // The boundary loops write index l + 1, so the store must reach past the last point.
    if (f < 1 || l + 1 > core::kPointStoreSize) return;
    auto next = [&](Real s) { return logarithmic ? s * step : s + step; };

    if (I.DATA_TYPE_IN(k) == core::DATA_FREQUENCY) {
        // Only the first point size is kept; every later one is rebuilt from it.
        for (Int i = f + 1; i <= l; ++i) P.POINT_SIZE2(i) = next(P.POINT_SIZE2(i - 1));
        // The first boundary lies half a step below the first size. Example: a factor of 4 and a
        // size of 2 give 2 / sqrt(4) = 1; linear step 2 and size 5 give 4.
        P.POINT_SIZE(f) = logarithmic ? P.POINT_SIZE2(f) / std::sqrt(step) : P.POINT_SIZE2(f) - step / 2.0f;
        for (Int i = f + 1; i <= l + 1; ++i) P.POINT_SIZE(i) = next(P.POINT_SIZE(i - 1));
    } else {
        // POINT_SIZE(f) is kept as the grid's start.
        for (Int i = f + 1; i <= l + 1; ++i) P.POINT_SIZE(i) = next(P.POINT_SIZE(i - 1));
        for (Int i = f; i <= l; ++i)
            P.POINT_SIZE2(i) = logarithmic ? std::sqrt(P.POINT_SIZE(i) * P.POINT_SIZE(i + 1))
                                           : (P.POINT_SIZE(i) + P.POINT_SIZE(i + 1)) / 2.0f;
    }
}

namespace {

// The amount that set 1's first two fitted modes, as lognormal modes, put
// between two sizes.
double fittedAmount(core::Real lo, core::Real hi) {
    const auto& R = core::FIT_RESULTS.FIT_PARAMS;
    double sum = 0.0;
    for (core::Int m = 1; m <= 2; ++m) {
        // Parameter 1 weights each mode, the log of parameter 2 is its centre, and the inverse log
        // of parameter 3 is its width for APPROX4.
        const double centre = std::log(static_cast<double>(R(2, m, 1)));
        const double inverseWidth = 1.0 / std::log(static_cast<double>(R(3, m, 1)));
        sum += static_cast<double>(R(1, m, 1)) * core::APPROX4("LNDF", centre, inverseWidth, lo, hi);
    }
    return sum;
}

}  // namespace

bool RANDOMPARTITION() {
    using core::Int;
    using core::Real;
    auto& I = core::DATASET_INFO;
    auto& P = core::DATASET_POINTS;
    auto& U = core::UNITS;
    if (I.PRESENT(1) == 0) return false;
    const Int f1 = I.FIRST(1);
    const Int n1 = I.N_CONV(1);
    if (n1 < 1) return false;

    // 2 * n1 intervals are asked for; placed.intervals may be fewer when the store is short.
    const core::Placement placed = core::placeSet(2, 2 * n1, core::SetStart::Behind, core::SetEntry::Anew);
    core::tell(placed.said());
    if (!placed.placed()) return false;
    core::markPresent(2);
    const Int n2 = placed.intervals;
    const Int f2 = I.FIRST(2);

    // Boundaries and halves of every interval of set 1, then as many as
    // the store took.
    std::vector<Real> sizes{P.CONV_SIZE(f1)};
    std::vector<Real> data;
    std::mt19937 random(
        static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    for (Int j = 0; j < n1; ++j) {
        const Real lo = P.CONV_SIZE(f1 + j);
        const Real hi = P.CONV_SIZE(f1 + j + 1);
        const double u = uniform(random);
        // This interpolates geometrically between the bounds: u 0 gives hi, u 1 gives lo. Example:
        // lo 1, hi 4, u 0.5 gives 2.
        const auto split = static_cast<Real>(std::pow(double(lo), u) * std::pow(double(hi), 1.0 - u));
        const double whole = fittedAmount(lo, hi);
        // This is the lower half's share of the interval's value; a zero fitted amount splits it
        // half and half.
        const double lower = whole > 0.0 ? fittedAmount(lo, split) / whole : 0.5;
        const Real value = P.CONV_DATA(f1 + j);
        sizes.insert(sizes.end(), {split, hi});
        data.insert(data.end(), {static_cast<Real>(value * lower), static_cast<Real>(value * (1.0 - lower))});
    }
    // Only n2 + 1 boundaries and n2 values are copied, so halves beyond what the store took are
    // dropped.
    std::copy_n(sizes.begin(), n2 + 1, P.POINT_SIZE.at(f2));
    std::copy_n(data.begin(), n2, P.POINT_DATA.at(f2));

    I.DATA_TYPE_IN(2) = core::DATA_CLASSIFIED;
    I.DATA_TYPE_DISP(2) = core::DATA_CLASSIFIED;
    I.SIZE_TYPE_IN(2) = I.SIZE_TYPE_DISP(1);
    I.SIZE_TYPE_DISP(2) = I.SIZE_TYPE_DISP(1);
    I.WEIGHTING_IN(2) = I.WEIGHTING_DISP(1);
    I.WEIGHTING_DISP(2) = I.WEIGHTING_DISP(1);
    U.SIZE_UNITS_IN(2) = U.SIZE_UNITS_DISP(1);
    U.SIZE_UNITS_DISP(2) = U.SIZE_UNITS_DISP(1);
    U.WEIGHT_UNITS_IN(2) = U.WEIGHT_UNITS_DISP(1);
    U.WEIGHT_UNITS_DISP(2) = U.WEIGHT_UNITS_DISP(1);
    core::fitWholeSet(2);

    // Written with set 2 alone present.
    const core::PresentFlags present = core::keepOnlySet(2);
    const bool written = files::WRITER(kRandomPartitionFile, 2).ok();
    core::restorePresent(present);
    return written;
}

}  // namespace app
