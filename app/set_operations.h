#pragma once
// Operations on the data sets that no menu item or control reaches.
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

}  // namespace app
