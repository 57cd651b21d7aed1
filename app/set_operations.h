#pragma once
// Operations on the data sets that no menu item or control reaches.
#include <string_view>

#include "core/state.h"

namespace app {

// Rebuilds the size grid of the current set k when CONV_SETTING_X(k) is 2,
// with the step of `intervals` equal intervals from lower to upper: a
// factor (upper / lower)^(1 / intervals) when X_AXIS_MODE(k) begins with
// "LOG", else a difference (upper - lower) / intervals. Frequency data lay
// their point sizes (POINT_SIZE2) out from the first one and take
// boundaries half a step around them; other data lay the boundaries
// (POINT_SIZE, FIRST(k) to LAST(k) + 1) out from the first one and take
// each mid size as the mean of its two boundaries (geometric for a
// logarithmic axis). A step that cannot be formed (no interval, sizes not
// above 0 on a logarithmic axis) changes nothing.
void MOMENT_DISCRETIZE(core::Real lower, core::Real upper, core::Int intervals);

// A test case for the composite: builds component set 2 from the converted
// intervals of set 1, placed right behind it (the later sets re-packed),
// with twice as many intervals (as many as fit before the composite's slot,
// with the data-limit message): every converted boundary of set 1 stays a
// boundary and each interval is split at a random point s_lo^u s_hi^(1-u)
// (u uniform, seeded from the clock). Each half gets the share of the
// interval's converted value that the sum of set 1's first two fitted
// modes, taken as lognormal, puts into it (half each where they put
// nothing). Set 2 is classified data in the display types and units of set
// 1 (those of the converted values), for input and display, and becomes
// present; it is then written, the only set present for the time of the
// write, as the data file kRandomPartitionFile in the current folder.
// Returns whether the file was written; nothing when set 1 is absent.
bool RANDOMPARTITION();

inline constexpr std::string_view kRandomPartitionFile = "RandomPartition.qbl";

}  // namespace app
