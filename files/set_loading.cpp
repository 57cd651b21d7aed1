#include "files/set_loading.h"

#include <algorithm>

#include "core/code_tables.h"
#include "core/convert_data.h"

namespace files {

using core::Int;

SetRoom roomFor(Int k) {
    SetRoom r;
    r.first = k <= 1 ? 1 : core::DATASET_INFO.LAST(k - 1) + 2;
    r.intervals = std::max<Int>(0, kLastComponentElement - r.first);
    return r;
}

void showSetAsRead(Int k) {
    auto& I = core::DATASET_INFO;
    auto& U = core::UNITS;
    I.DATA_TYPE_DISP(k) = I.DATA_TYPE_IN(k);
    I.SIZE_TYPE_DISP(k) = I.SIZE_TYPE_IN(k);
    I.WEIGHTING_DISP(k) = I.WEIGHTING_IN(k);
    U.SIZE_UNITS_DISP(k) = U.SIZE_UNITS_IN(k);
    U.WEIGHT_UNITS_DISP(k) = U.WEIGHT_UNITS_IN(k);
    const Int t = I.SIZE_TYPE_DISP(k);
    const Int w = I.WEIGHTING_DISP(k);
    if (t >= 1 && t <= core::kSizeTypes) core::UNIT_FACTORS.SIZE_UNITS_BY_TYPE(t, k) = U.SIZE_UNITS_DISP(k);
    if (w >= 1 && w <= core::kWeightings) core::UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(w, k) = U.WEIGHT_UNITS_DISP(k);
}

void convertLoadedSet(Int k) {
    auto& I = core::DATASET_INFO;
    const auto& P = core::DATASET_POINTS;
    I.PRESENT(k) = 1;
    core::CONVERTDATA(k);
    core::PLOT_RANGE.SHOW_ALL_SETS = core::kTrue;
    if (I.FIT_FIRST(k) >= 1 && I.FIT_LAST(k) + 1 <= core::kPointStoreSize && I.FIT_LAST(k) >= 0) {
        I.FIT_START(k) = P.CONV_SIZE(I.FIT_FIRST(k));
        I.FIT_END(k) = P.CONV_SIZE(I.FIT_LAST(k) + 1);
    }
    I.N_SETS = 0;
    for (Int s = 1; s <= core::kComponentSets; ++s)
        if (I.PRESENT(s) == 1) I.N_SETS = s;
}

std::string text255(std::string_view name) { return std::string(name.substr(0, std::min<std::size_t>(name.size(), 255))); }

}  // namespace files
