#pragma once
// What the foreign-file readers share when they load a component set.
#include <string>
#include <string_view>

#include "core/state.h"

namespace files {

// The last point-store index a component set's stretch may use, its extra
// boundary element included: the composite's slot starts right after it.
inline constexpr core::Int kLastComponentElement = core::kCompositeFirst - 1;

// Where component set k (1..4) starts when it follows set k - 1, and how many
// intervals it can hold there with its extra boundary (0 when none).
struct SetRoom {
    core::Int first = 1;
    core::Int intervals = 0;
};
SetRoom roomFor(core::Int k);

// The set shown as it was read: display data form, size type, weighting and
// units from the input ones, and the units remembered for the display size
// type and weighting, which the conversion and the reports take.
void showSetAsRead(core::Int k);

// Marks set k present, converts it and takes its fitting boundaries from
// the converted sizes; the composite view is switched on and N_SETS counts
// up to the highest present component set.
void convertLoadedSet(core::Int k);

// A file name as texts of 255 characters hold it (titles, messages).
std::string text255(std::string_view name);

}  // namespace files
