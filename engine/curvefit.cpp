#include "engine/curvefit.h"

#include <algorithm>
#include <cmath>

#include "engine/constants.h"
#include "engine/estimates.h"
#include "engine/logarithm.h"
#include "engine/model_functions.h"
#include "engine/objective.h"
#include "engine/options.h"
#include "engine/stepit.h"
#include "textio/array.h"

namespace engine {

namespace {

// Reductions of the convergence sizes before passes 2 to 5.
constexpr double kStepDown[] = {kStepDown2, kStepDown3, kStepDown4, kStepDown5};

constexpr int kPasses = 5;

// A (rows, 6) parameter array of the caller, first index fastest.
template <typename T>
struct ModeTable {
    T* base;
    int rows;
    T& operator()(int row, int mode) const { return base[(row - 1) + rows * (mode - 1)]; }
};

// Narrows variable k's box to [lo, hi], keeping whatever bound in place is
// tighter.
void combineBounds(int k, double lo, double hi) {
    auto& c = STEPIT_CONTROL;
    c.XMIN(k) = std::max(c.XMIN(k), lo);
    c.XMAX(k) = std::min(c.XMAX(k), hi);
}

bool anyVariableFree() {
    for (int k = 1; k <= 18; ++k)
        if (STEPIT_CONTROL.MASK(k) == 0) return true;
    return false;
}

}  // namespace

void FITINIT() {
    auto& c = STEPIT_CONTROL;
    for (int m = 1; m <= 6; ++m) {
        const int mean = 3 * m - 2;
        const int spread = 3 * m - 1;
        const int total = 3 * m;
        const std::int32_t type = FIT_MODEL.TYPES(m);
        if (type == 0) {
            c.MASK(mean) = c.MASK(spread) = c.MASK(total) = 1;
            continue;
        }
        if (type != NORMAL && type != LOGNORMAL && type != ROSIN_RAMMLER) continue;
        c.MASK(mean) = c.MASK(spread) = c.MASK(total) = 0;

        // Spread first: its box, then the start value moved into it (raised
        // first, lowered last, so an empty box leaves it on the upper bound).
        const double s0 = c.X(spread);
        switch (type) {
            case NORMAL: combineBounds(spread, 0.0, kTotalBoxFactor * s0); break;
            case LOGNORMAL: combineBounds(spread, kLognormalSpreadMin, kLognormalSpreadMax); break;
            case ROSIN_RAMMLER: combineBounds(spread, kRosinShapeMin, kRosinShapeMax); break;
        }
        double s = s0;
        if (s < c.XMIN(spread)) s = c.XMIN(spread);
        if (s > c.XMAX(spread)) s = c.XMAX(spread);
        c.X(spread) = s;

        // The mean's box follows from the moved spread; the mean stays put.
        const double m0 = c.X(mean);
        switch (type) {
            case NORMAL: combineBounds(mean, m0 - kSpreadsPerMeanBox * s, m0 + kSpreadsPerMeanBox * s); break;
            case LOGNORMAL: {
                const double s8 = power(s, kSpreadsPerMeanBox);
                combineBounds(mean, m0 / s8, m0 * s8);
                break;
            }
            case ROSIN_RAMMLER: combineBounds(mean, m0 / kRosinScaleFactor, kRosinScaleFactor * m0); break;
        }

        combineBounds(total, 0.0, kTotalBoxFactor * c.X(total));
    }

    // First steps are left to the minimiser (0.01 of each value); the
    // convergence size is 0.01 of each value, free or held.
    for (int k = 1; k <= 18; ++k) {
        c.DELTAX(k) = 0.0;
        c.DELMIN(k) = kStepFactor * c.X(k);
    }
}

void CURVEFIT(const double* edges, const double* mids, const double* data, std::int32_t n, std::int32_t nm,
              const double* splits, const std::int32_t* types, double* params, const textio::logical* include,
              const std::int32_t* freeze, const double* fixed, const double* lower, const double* upper) {
    auto& c = STEPIT_CONTROL;
    const ModeTable<double> P{params, 4};
    const ModeTable<const std::int32_t> F{freeze, 6};
    const ModeTable<const double> V{fixed, 6};
    const ModeTable<const double> L{lower, 6};
    const ModeTable<const double> U{upper, 6};

    // 1. The model that the objective evaluates; everything held to begin.
    //    The control block starts as the library is loaded: no value, bound,
    //    step or mask of an earlier fit stays in it, so that a fit depends
    //    on its own data and settings alone.
    c = StepitControl{};
    FIT_MODEL.FIRST = 1;
    FIT_MODEL.LAST = n;
    for (int m = 1; m <= 6; ++m) FIT_MODEL.TYPES(m) = types[m - 1];
    for (int k = 1; k <= 18; ++k) c.MASK(k) = 1;

    // 2. Without estimates from the data the caller's parameters are the
    //    start point, and the number of modes is that of the typed slots.
    if (!textio::isTrue(ENGINE_OPTIONS.AUTO_ESTIMATE)) {
        nm = 0;
        for (int m = 1; m <= 6; ++m)
            if (types[m - 1] != 0) ++nm;
        for (int m = 1; m <= nm; ++m) {
            c.X(3 * m - 2) = P(2, m);
            c.X(3 * m - 1) = P(3, m);
            c.X(3 * m) = P(1, m);
        }
    }
    nm = std::clamp<std::int32_t>(nm, 0, 6);
    FIT_MODEL.NM = nm;

    // 3. The caller's bounds (rows total, mean, spread to variables 3m,
    //    3m-2, 3m-1).
    for (int m = 1; m <= nm; ++m) {
        c.XMIN(3 * m) = L(1, m);
        c.XMAX(3 * m) = U(1, m);
        c.XMIN(3 * m - 2) = L(2, m);
        c.XMAX(3 * m - 2) = U(2, m);
        c.XMIN(3 * m - 1) = L(3, m);
        c.XMAX(3 * m - 1) = U(3, m);
    }

    // 4. and 5. Start values from the data, then the boxes.
    LUMP(edges, mids, data, splits, include);
    FITINIT();

    // 6. Frozen parameters take their fixed values; only the value 1 freezes.
    //    Their boxes stay as derived from the start values: the minimiser
    //    neither moves a held variable nor tests it.
    for (int m = 1; m <= 6; ++m) {
        if (F(1, m) == 1) {
            c.MASK(3 * m) = 1;
            c.X(3 * m) = V(1, m);
        }
        if (F(2, m) == 1) {
            c.MASK(3 * m - 2) = 1;
            c.X(3 * m - 2) = V(2, m);
        }
        if (F(3, m) == 1) {
            c.MASK(3 * m - 1) = 1;
            c.X(3 * m - 1) = V(3, m);
        }
    }

    // 7. to 9. Five minimiser passes, each with a finer convergence size,
    //    then the criterion at the final point. With nothing free (every
    //    parameter frozen, or no fitted mode) there is nothing to minimise:
    //    the minimiser would free all variables and move the frozen values,
    //    so the criterion of the start point is taken as it stands.
    if (anyVariableFree()) {
        BIMODE(edges, data, include);
        for (int pass = 1; pass <= kPasses; ++pass) {
            if (pass > 1)
                for (int k = 1; k <= 18; ++k) c.DELMIN(k) *= kStepDown[pass - 2];
            STEPIT(BIMODE, edges, data, include);
        }
    }
    BIMODE(edges, data, include);
    const double criterion = c.CHISQ;

    // 10. Results back in parameter rows.
    for (int m = 1; m <= nm; ++m) {
        P(1, m) = c.X(3 * m);
        P(2, m) = c.X(3 * m - 2);
        P(3, m) = c.X(3 * m - 1);
        P(4, m) = criterion;
    }
}

}  // namespace engine
