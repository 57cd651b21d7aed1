#pragma once
// Data sets laid out in the point store for tests and benchmarks, as the
// program's own readers lay them out: through core/data_sets, so that
// every set stands where the program could put it (FIRST, LAST,
// N_INTERVALS and PRESENT are never written by hand).
//
//   test_support::layOutSets({10, 5});            // sets 1 and 2, packed
//   for (Int j = 0; j <= 10; ++j) core::DATASET_POINTS.POINT_SIZE(core::DATASET_INFO.FIRST(1) + j) = ...;
//
// The caller writes the points afterwards: the sets' elements hold what a
// point entered anew holds (corrections 1, no error, included).
#include <initializer_list>

#include "core/state.h"

namespace test_support {

// Component set k (1..4) placed for n intervals as a reader places a set
// (core::placeSet: behind the set before it, later present sets moved up
// behind it), its points entered anew, and marked present. Its fitting
// range is left as it is, for the conversion to set (as for a set read
// from a file). Returns the intervals it holds: fewer than n when
// the component part of the store has no more room (4000 intervals for
// set 1 alone), 0 (and nothing changed) when it has none.
core::Int placeComponentSet(core::Int k, core::Int n);

// Sets 1, 2, ... placed one after the other with the given numbers of
// intervals (placeComponentSet); 0 leaves that set absent.
void layOutSets(std::initializer_list<core::Int> intervals);

// The composite with n intervals in its own slot (from index 4002),
// present: as analytic data or a composite the fitting library built give
// it. Returns the intervals it holds.
core::Int placeComposite(core::Int n);

}  // namespace test_support
