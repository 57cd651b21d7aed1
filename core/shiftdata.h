#pragma once
// Re-packing of the point store after a component set changed length.
#include "core/state.h"

namespace core {

// Component set k (1..3) has a new LAST(k), set by the caller, who fills its
// points afterwards: the present component sets after it slide down to close
// the gap or up to make room, so that each starts two elements after the
// previous set's last point again. Every input column moves with a set, its
// extra element at LAST + 1 included, and FIT_INCLUDE; FIRST, LAST,
// FIT_FIRST and FIT_LAST follow. Nothing moves when set k + 1 is absent.
//
// Sets that moving up would carry past index 4001 are truncated there (a set
// left without room is marked absent) and the data-limit message is shown;
// nothing is written into the composite's part of the store.
void SHIFTDATA(Int k);

}  // namespace core
