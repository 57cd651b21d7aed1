#include "engine/objective.h"

#include <algorithm>
#include <cmath>

#include "engine/constants.h"
#include "engine/model_functions.h"
#include "engine/stepit.h"

namespace engine {

FitModel FIT_MODEL;

void BIMODE(const double* edges, const double* data, const textio::logical* include) {
    const auto& X = STEPIT_CONTROL.X;
    const int nm = std::clamp<int>(FIT_MODEL.NM, 0, 6);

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
            mean[m - 1] = std::log(mean[m - 1]);
            spread[m - 1] = std::log(spread[m - 1]);
        }
    }

    // 2.-3. The three sums over the included intervals (1-based arrays).
    double sumA = 0.0, sumB = 0.0, sumD = 0.0;
    for (int i = FIT_MODEL.FIRST; i <= FIT_MODEL.LAST; ++i) {
        if (!textio::isTrue(include[i - 1])) continue;
        const double x1 = edges[i - 1];
        const double x2 = edges[i];
        double model = 0.0;
        for (int m = 0; m < nm; ++m) {
            if (type[m] == LOGNORMAL)
                model = model + total[m] * SNORM(LOGNORMAL, mean[m], spread[m], x1, x2);
            else if (type[m] == NORMAL)
                model = model + total[m] * SNORM(NORMAL, mean[m], spread[m], x1, x2);
            else if (type[m] == ROSIN_RAMMLER)
                model = model + total[m] * RSRM(x1, x2, mean[m], spread[m]);
        }
        const double d = data[i - 1];
        const double dev = model - d;
        sumA = sumA + dev * dev / ((model + d) / 2.0 + kTiny);
        sumB = sumB + dev * dev;
        sumD = sumD + d;
    }

    // 4.-5. Geometric mean of the two relative measures, roots taken apart.
    const double a = sumA / (sumD + kTiny);
    const double b = std::sqrt(sumB) / (sumD + kTiny);
    STEPIT_CONTROL.CHISQ = std::sqrt(a) * std::sqrt(b);
}

}  // namespace engine
