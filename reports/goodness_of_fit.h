#pragma once
// How well a fitted model matches the converted data of a data set over
// its fitting range FIT_FIRST..FIT_LAST: two chi-square measures, the
// totals of model and data and the mean absolute percentage difference
// (fitMeasures, plain numerics), with a summary written into the scratch
// lines LINE_BUFFERS (core/state.h) and, on request, the interval list of
// the goodness-of-fit file "totchs0.edt" (typed cells, reports/cells.h).
//
//   auto m = reports::TOTCHIS(core::DATASET_POINTS.REPORT_MODEL, -1);
//   float rel = m.relChi;
#include <span>

#include "core/state.h"

namespace reports {

using core::Int;
using core::Real;

struct FitMeasures {
    // Over the intervals whose data d exceed the set's cut-off value Ymin
    // (MIN_FREQ_VALUE) and 0, with the model y:
    Real relChi = 0.0f;      // sum (d - y)^2 / d, over the data total
    Real chi = 0.0f;         // 4 sum (d - y)^2 / (d + y), over data and model totals
    Real modelTotal = 0.0f;  // sum y
    Real dataTotal = 0.0f;   // sum d
    // Over the included intervals with data above 1e-30: the mean of
    // |100 (d - y) / d| over all intervals of the range.
    Real meanAbsPercent = 0.0f;
    // Whether any interval took part in the sums; without one the measures
    // are 0.
    bool anyData = false;
};

// The measures of the model amounts y against the data d of the same
// intervals, the data's include flags beside them. Every model value below
// 1e-30 is raised to 1e-30 in place first. Only data above cutOff take
// part in the sums.
FitMeasures fitMeasures(std::span<Real> model, std::span<const Real> data, std::span<const core::logical> include,
                        Real cutOff);

// The measures of `model` (indexed like the point store: model(i) is the
// model amount of the interval whose data is CONV_DATA(i)) against set k
// over its fitting range, its cut-off value Ymin (MIN_FREQ_VALUE) and 0
// the cut-off. Every model value of the range below 1e-30 is raised to
// 1e-30 in place first. Sets SIZE_STATS.STATS_FIRST..STATS_LAST to the
// range.
//
// mode -1: the measures only. Any other mode also writes the summary into
// lines 1 to 5 of LINE_BUFFERS (lines 1 and 2 take lines 7 and 8 first;
// without data a note says so on line 3). mode 0 then computes the
// statistics of the set (textStatisticsOfSet, as REPORT2("DISPLAY") does)
// into SIZE_STATS and writes them and the chi
// measures into lines 2 to 8 at fixed columns. Any other mode writes,
// before the summary, "totchs0.edt" in the current folder: records of 81
// bytes, record 1 the 32-bit integers 0, 0, 1 and the number of intervals
// n, record 2 "Interval", records 3 to n + 2 I cells of the intervals'
// store indexes; when that file cannot be written, no summary follows.
FitMeasures fitMeasuresOfSet(Int k, core::PointColumn<Real>& model, Int mode);

// fitMeasuresOfSet of the current set (CURRENT_SET).
FitMeasures TOTCHIS(core::PointColumn<Real>& model, Int mode);

}  // namespace reports
