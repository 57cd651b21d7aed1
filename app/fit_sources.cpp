/*
 * Builds a 64-bit FNV-1a hash of everything a set's fit depends on (points, types, units, fit
 * range, conditioning and fitting settings) together with the results the fit left. recordFit
 * stores the hash in FITTED_FROM(k), and fitIsCurrent recomputes it and compares. The composite
 * set hashes each component set's hash plus its own presence, mode source and settings. The value
 * 0 is kept apart to mean "never fitted".
 */
#include "app/fit_sources.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#include "core/code_tables.h"
#include "core/data_forms.h"

namespace app {

namespace {

using core::Int;

// FNV-1a over the bytes of the values fed in, reals by their bits.
class Fingerprint {
public:
    // The value is copied byte by byte, so reals hash by their bit pattern: 0.0 and -0.0 give
    // different hashes.
    template <typename T>
    void add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        // Each byte is XORed in and then multiplied by the FNV 64-bit prime, in the order the
        // bytes were fed.
        for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 0x100000001b3ull;
    }
    // Reads n consecutive values starting at the pointer, so the caller's storage must be
    // contiguous for that many elements.
    template <typename T>
    void add(const T* values, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) add(values[i]);
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

constexpr std::size_t kPerMode = core::kModes;
// Whole parameter-by-mode blocks are hashed as one run starting at element (1,1,k).
constexpr std::size_t kPerParamMode = std::size_t(core::kParams) * core::kModes;

// The fitting settings and the conditioning of set k.
void addSettings(Fingerprint& f, Int k) {
    const auto& C = core::CONDITIONING;
    const auto& F = core::FIT_SETTINGS;
    const auto& I = core::DATASET_INFO;
    f.add(C.TARGET_CRITERION(k));
    f.add(C.MAX_INT_PER_DECADE(k));
    f.add(C.AVG_INT_PER_DECADE(k));
    f.add(C.MERGE_METHOD(k));
    f.add(C.MIN_MERGE_RATIO(k));
    f.add(C.MIN_FREQ_VALUE(k));
    f.add(C.MAXMIN_FREQ_RATIO(k));
    f.add(C.ZEROS_FLAG(k));
    f.add(C.AUTO_CONDITIONING(k));
    f.add(F.FIT_FUNCTION.at(1, k), kPerMode);
    f.add(F.FREEZE.at(1, 1, k), kPerParamMode);
    f.add(F.PARAM.at(1, 1, k), kPerParamMode);
    f.add(F.PARAM_MIN.at(1, 1, k), kPerParamMode);
    f.add(F.PARAM_MAX.at(1, 1, k), kPerParamMode);
    f.add(F.MAX_MODES(k));
    f.add(I.OVERLAY_MODE(k));
    f.add(I.RESCALE_MODE(k));
}

// The results set k holds.
void addResults(Fingerprint& f, Int k) {
    f.add(core::FIT_RESULTS.FIT_PARAMS.at(1, 1, k), kPerParamMode);
    f.add(core::FIT_RESULTS.MODE_RESULT.at(1, k), kPerMode);
}

// What component set k's conversion, conditioning and fit take of it (its
// fit range aside, which the passes of the other sets move: the fitting
// boundaries decide it).
std::uint64_t componentSource(Int k) {
    const auto& I = core::DATASET_INFO;
    const auto& P = core::DATASET_POINTS;
    const auto& U = core::UNITS;
    Fingerprint f;
    f.add(I.PRESENT(k));
    f.add(I.FIRST(k));
    f.add(I.LAST(k));
    f.add(I.N_INTERVALS(k));
    // The points are hashed only when the set's stretch lies in the store.
    if (core::setStretchInStore(k)) {
        const Int first = I.FIRST(k);
        // One more value than LAST-FIRST+1 is taken. For example, FIRST 10 and LAST 19 hash 11
        // values, indices 10 to 20.
        const auto n = static_cast<std::size_t>(I.LAST(k) + 2 - first);
        f.add(P.POINT_SIZE.at(first), n);
        f.add(P.POINT_SIZE2.at(first), n);
        f.add(P.POINT_DATA.at(first), n);
        f.add(P.POINT_ERROR.at(first), n);
        f.add(P.DATA_CORR.at(first), n);
        f.add(P.SIZE_CORR.at(first), n);
        f.add(P.POINT_INCLUDE.at(first), n);
    }
    f.add(I.DATA_TYPE_IN(k));
    f.add(I.DATA_TYPE_DISP(k));
    f.add(I.SIZE_TYPE_IN(k));
    f.add(I.SIZE_TYPE_DISP(k));
    f.add(I.WEIGHTING_IN(k));
    f.add(I.WEIGHTING_DISP(k));
    f.add(I.ERROR_TYPE(k));
    f.add(I.DENSITY_KGM3(k));
    f.add(I.FIT_START(k));
    f.add(I.FIT_END(k));
    f.add(U.SIZE_UNITS_IN(k));
    f.add(U.SIZE_UNITS_DISP(k));
    f.add(U.WEIGHT_UNITS_IN(k));
    f.add(U.WEIGHT_UNITS_DISP(k));
    f.add(core::UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING.at(1, k), std::size_t(core::kWeightings));
    f.add(core::DATASET_TEXT.X_AXIS_MODE(k).view().substr(0, 3).data(), 3);
    f.add(core::CONVERSION_TABLES.GAS_MEAN_FREE_PATH);
    addSettings(f, k);
    return f.value();
}

}  // namespace

std::uint64_t fitSourceOf(Int k) {
    // A set number out of range gives 0, the same value as "never fitted".
    if (k < 1 || k > core::kSets) return 0;
    Fingerprint f;
    if (k == core::kCompositeSet) {
        // Built from the component sets with its own settings.
        for (Int s = 1; s <= core::kComponentSets; ++s) f.add(componentSource(s));
        f.add(core::DATASET_INFO.PRESENT(k));
        f.add(core::FIT_SETTINGS.COMPOSITE_MODE_SOURCE);
        addSettings(f, k);
    } else {
        f.add(componentSource(k));
    }
    // The results are hashed too, so results changed after the fit stop matching the recorded
    // value.
    addResults(f, k);
    // 0 stands for "never fitted".
    return std::max<std::uint64_t>(f.value(), 1);
}

void recordFit(Int k) {
    if (k >= 1 && k <= core::kSets) core::FIT_RESULTS.FITTED_FROM(k) = fitSourceOf(k);
}

bool fitIsCurrent(Int k) {
    // An absent or out-of-range set always counts as current, so it is never fitted again.
    if (k < 1 || k > core::kSets || core::DATASET_INFO.PRESENT(k) <= 0) return true;
    return core::FIT_RESULTS.FITTED_FROM(k) == fitSourceOf(k);
}

}  // namespace app
