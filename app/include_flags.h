#pragma once
// The include flags the fitting library sees (FIT_INCLUDE of the converted
// intervals), made before every fit from the user's flags of the input
// points and conditioned: zero data, intervals too small against the set's
// largest density, a dip at either end of the fit range and an isolated
// interval beyond a wide gap are left out, and each component set's fit
// range is trimmed to its included intervals.
//
// Densities are amounts per ln of size, d(i) = FIT_DATA(i) / w(i) with
// w(i) = ln(CONV_SIZE(i + 1) / CONV_SIZE(i)) (1e-30 added to w as to every
// denominator), in 32-bit reals. Data below 1e-29 count as zero.
#include <array>
#include <string_view>

#include "core/state.h"

namespace app {

// A fit range: the store indexes of its first and last converted interval.
struct IntervalRange {
    core::Int first = 0;
    core::Int last = 0;
    friend bool operator==(const IntervalRange&, const IntervalRange&) = default;
};

// The fit ranges (FIT_FIRST..FIT_LAST, store indexes) of the component
// sets as a conditioning works on them.
struct FitRanges {
    std::array<core::Int, core::kComponentSets + 1> first{};  // by set, 1..4
    std::array<core::Int, core::kComponentSets + 1> last{};
    // Each set's range as DATASET_INFO holds it.
    static FitRanges ofSets();
    // Set s's range.
    IntervalRange of(core::Int s) const;
    void set(core::Int s, IntervalRange range);
};

// Conditions every present component set (1..4): carries the user's flags,
// leaves out zeros (ZEROS_FLAG 1) or takes them in (0), with ZEROS_FLAG 1
// intervals below the cutoff (the user's MIN_FREQ_VALUE, or a tenth of the
// largest density where that is lower; MIN_FREQ_VALUE itself stays as the
// user set it), and intervals below the largest density / MAXMIN_FREQ_RATIO, drops end dips of the current set
// when its AUTO_CONDITIONING is 1, trims FIT_FIRST and FIT_LAST (at most 10
// rounds) and leaves everything outside the fit range out, the extra
// boundary element included. The composite is not conditioned. A fit range
// lying outside its set's stretch is first brought inside it.
void CONDITION_DATA();
// The same on the ranges given, with the end dips of set `shown` dropped
// (none for the composite): CONDITION_DATA is conditionIncludeFlags of
// CURRENT_SET on every set's range, each trimmed range kept in its set.
void conditionIncludeFlags(core::Int shown, FitRanges& ranges);

// Leaves every interval of component set s outside first..last out of the
// fit, its extra boundary element included; all of them when its fitting
// boundaries hold none (FIT_RANGE_EMPTY).
void excludeOutsideFitRange(core::Int s, core::Int first, core::Int last);

// Whether a fitting boundary of the current set, FIT_START or FIT_END,
// matches no size of its fit range within 0.1 % (CONV_SIZE of F..L + 1, or
// CONV_SIZE2 of F..L for frequency display data).
bool NEWBOUNDSNEEDED();

// A message box with the caption and the include flags 1 to 22 as "1 " or
// "0 " marks.
void PRINTINCLUDE(std::string_view caption);

// The common plot range of the sets shown (sets 1 to N_SETS in multi-plot
// mode, else the current set) from their fit ranges; both USE_COMMON_RANGE
// flags set.
void PLOTMINMAX();

}  // namespace app
