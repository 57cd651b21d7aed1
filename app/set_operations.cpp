#include "app/set_operations.h"

#include <cmath>

#include "core/code_tables.h"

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
    const Real step = logarithmic ? std::pow(upper / lower, 1.0f / static_cast<Real>(intervals))
                                  : (upper - lower) / static_cast<Real>(intervals);
    const Int f = I.FIRST(k);
    const Int l = I.LAST(k);
    if (f < 1 || l + 1 > core::kPointStoreSize) return;
    auto next = [&](Real s) { return logarithmic ? s * step : s + step; };

    if (I.DATA_TYPE_IN(k) == core::DATA_FREQUENCY) {
        for (Int i = f + 1; i <= l; ++i) P.POINT_SIZE2(i) = next(P.POINT_SIZE2(i - 1));
        P.POINT_SIZE(f) = logarithmic ? P.POINT_SIZE2(f) / std::sqrt(step) : P.POINT_SIZE2(f) - step / 2.0f;
        for (Int i = f + 1; i <= l + 1; ++i) P.POINT_SIZE(i) = next(P.POINT_SIZE(i - 1));
    } else {
        for (Int i = f + 1; i <= l + 1; ++i) P.POINT_SIZE(i) = next(P.POINT_SIZE(i - 1));
        for (Int i = f; i <= l; ++i)
            P.POINT_SIZE2(i) = logarithmic ? std::sqrt(P.POINT_SIZE(i) * P.POINT_SIZE(i + 1))
                                           : (P.POINT_SIZE(i) + P.POINT_SIZE(i + 1)) / 2.0f;
    }
}

}  // namespace app
