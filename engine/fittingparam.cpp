// FITTINGPARAM: how well given multimodal parameters describe a data set.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "engine/constants.h"
#include "engine/exports.h"
#include "engine/logarithm.h"
#include "engine/model_functions.h"
#include "engine/options.h"
#include "textio/logical.h"

using namespace engine;

extern "C" QUIBLEN_EXPORT void FITTINGPARAM(const std::int32_t* NP, const std::int32_t* NM, const std::int32_t* FIRST,
                                            const std::int32_t* LAST, const std::int32_t* TYPES, const float* EDGES,
                                            const float* DATA, const std::int32_t* INCLUDE, const float* PARAMS,
                                            float* CRITERION) {
    std::lock_guard lock(engineMutex());
    // Only the count of intervals matters: the arrays start at the set's
    // first interval. It is formed in 64 bits, so that no pair of indexes
    // wraps around the test below.
    const std::int64_t count = std::int64_t(*LAST) - *FIRST + 1;
    // Rows 1 to 3 of each mode are read; a call beyond the library's rows,
    // modes or intervals is refused and leaves CRITERION as it was.
    if (*NP < 3 || *NP > kParamRows || *NM < 0 || *NM > kMaxModes || count < 0 || count > kMaxIntervals) {
        std::fprintf(stderr,
                     "FITTINGPARAM: call beyond the library's capacities (NP %d, NM %d, FIRST %d, "
                     "LAST %d); nothing computed\n",
                     *NP, *NM, *FIRST, *LAST);
        return;
    }
    const int np = *NP;
    const int nm = *NM;
    const int n = static_cast<int>(count);

    // The criterion is a 32-bit value throughout: each addition is rounded
    // to single precision, as is the final quotient. The sum of the data is
    // 64-bit.
    float criterion = 0.0f;
    double sumData = 0.0;
    for (int i = 1; i <= n; ++i) {
        const double d = DATA[i - 1];
        if (!textio::isTrue(INCLUDE[i - 1]) || !(d >= kTiny)) continue;
        const double x1 = EDGES[i - 1];
        const double x2 = EDGES[i];
        double model = 0.0;
        for (int m = 0; m < nm; ++m) {
            const double total = PARAMS[np * m];
            double mean = PARAMS[np * m + 1];
            double spread = PARAMS[np * m + 2];
            switch (TYPES[m]) {
                case NORMAL: model = model + total * SNORM(NORMAL, mean, spread, x1, x2); break;
                case LOGNORMAL:
                    mean = logarithm(mean);
                    spread = logarithm(spread);
                    model = model + total * SNORM(LOGNORMAL, mean, spread, x1, x2);
                    break;
                case ROSIN_RAMMLER: model = model + total * RSRM(x1, x2, mean, spread); break;
                default: break;
            }
        }
        const double dev = model - d;
        criterion = static_cast<float>(criterion + dev * (dev / d));
        sumData = sumData + d;
    }
    *CRITERION = static_cast<float>(criterion / (sumData + kTiny));
}
