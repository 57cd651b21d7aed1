// Analytic data generated from a set's fitting parameters, and the target
// page 168.
#include "dialogs/analytic_data.h"

#include <algorithm>
#include <cmath>

#include "core/convert_data.h"
#include "core/data_sets.h"
#include "core/distributions.h"
#include "core/state.h"
#include "dialogs/fit_parameters_page.h"
#include "dialogs/module_state.h"
#include "dialogs/tabbed_frame.h"

namespace dialogs {

using core::Int;
using core::Real;

void ANALYTINTOPTIONS(platform::DialogRecord&, int, int) {
    auto& sw = dialogs::detail::moduleState().DATA_DIALOGS.ANALYTIC_DATA_SWITCH;
    sw = textio::toLogical(!textio::isTrue(sw));
    const int k = core::DATASET_INFO.PAGE_SET;
    if (fitDialogRecords().tabbed.page.loaded() && k >= 1 && k <= core::kSets) WRITEDIALOGFITPARAMS(k);
}

void GENANALYTDATA(int k) {
    auto& info = core::DATASET_INFO;
    auto& pts = core::DATASET_POINTS;
    auto& fs = core::FIT_SETTINGS;

    // 1. The size range of the lognormal and Rosin-Rammler modes.
    Real lo = core::kHuge, hi = core::kTiny;
    for (int m = 1; m <= core::kModes; ++m) {
        const Real x = fs.PARAM(2, m, k);
        const Real s = fs.PARAM(3, m, k);
        if (fs.FIT_FUNCTION(m, k) == 2) {
            const Real s3 = s * s * s;
            lo = std::min(lo, x / s3);
            hi = std::max(hi, x * s3);
        } else if (fs.FIT_FUNCTION(m, k) == 3) {
            lo = std::min(lo, x * std::pow(1.0f / 300.0f, 1.0f / s));
            hi = std::max(hi, x * std::pow(8.0f, 1.0f / s));
        }
    }
    // No mode gave a range (or only degenerate ones): there is nothing to
    // lay a grid over or to take as the fitting range.
    const Real ratio = hi / lo;
    if (!(lo > 0.0f && lo < hi && std::isfinite(ratio))) return;

    const bool newGrid = textio::isTrue(dialogs::detail::moduleState().DATA_DIALOGS.ANALYTIC_DATA_SWITCH);
    if (newGrid) {
        // 2. Thirty intervals per decade from lo to hi.
        const Int grid = std::max<Int>(1, static_cast<Int>(std::lround(30.0f * std::log10(ratio))));
        // An absent component set goes behind the set before it. The set's
        // part of the store, its extra boundary included, ends before the
        // composite's slot, or at the store's end for the composite; a grid
        // longer than that is cut, its intervals per decade kept.
        const core::Placement placed = k <= core::kComponentSets
                                           ? core::placeSet(k, grid, core::SetStart::InPlace, core::SetEntry::Kept)
                                           : core::placeComposite(grid);
        core::tell(placed.said());
        if (!placed.placed()) return;
        const Real step = std::pow(ratio, 1.0f / static_cast<Real>(grid));
        pts.POINT_SIZE(info.FIRST(k)) = lo;
        for (Int i = info.FIRST(k) + 1; i <= info.LAST(k) + 1; ++i) pts.POINT_SIZE(i) = step * pts.POINT_SIZE(i - 1);
    } else if (info.PRESENT(k) == 0) {
        return;  // an empty set has no sizes to keep
    }

    // 3., 4. Classified data: the amount of every mode in each interval.
    info.DATA_TYPE_IN(k) = 1;
    const Int first = info.FIRST(k);
    core::DISCPAR(&pts.POINT_SIZE(first), &fs.PARAM(1, 1, k), &pts.POINT_DATA(first), info.N_INTERVALS(k),
                  &fs.FIT_FUNCTION(1, k));

    // 5.
    core::chooseFitBoundaries(k, lo, hi);
    core::CONDITIONING.MIN_MERGE_RATIO(k) = 1;
    core::markPresent(k);
    core::CONVERTDATA(k);
}

void WRITEDIALOGCOMPFITPARAMS(int k) {
    setNumberText(fitDialogRecords().targetPage, fit_page::kTarget, core::CONDITIONING.TARGET_CRITERION(k), kPG15_4);
}

void READDIALOGCOMPFITPARAMS(Refusals& refused, int k) {
    readNumberInRange(refused, fitDialogRecords().targetPage, fit_page::kTarget, core::CONDITIONING.TARGET_CRITERION(k),
                      {"Target fitting criterion", k}, core::ranges::kTargetCriterion);
}

}  // namespace dialogs
