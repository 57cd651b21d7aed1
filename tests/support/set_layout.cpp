/*
 * Lays out component sets and the composite through core's placement routines, marking each placed
 * set present and returning its interval count.
 */
#include "support/set_layout.h"

#include "core/data_sets.h"

namespace test_support {

core::Int placeComponentSet(core::Int k, core::Int n) {
    const core::Placement p = core::placeSet(k, n, core::SetStart::Behind, core::SetEntry::Anew);
    if (!p.placed()) return 0;
    core::markPresent(k);
    return p.intervals;
}

void layOutSets(std::initializer_list<core::Int> intervals) {
    core::Int k = 1;
    for (const core::Int n : intervals) {
        // With {10, 0, 5}, sets 1 and 3 are placed and set 2 stays absent.
        if (n > 0) placeComponentSet(k, n);
        ++k;
    }
}

core::Int placeComposite(core::Int n) {
    const core::Placement p = core::placeComposite(n);
    if (!p.placed()) return 0;
    core::markPresent(core::kCompositeSet);
    return p.intervals;
}

}  // namespace test_support
