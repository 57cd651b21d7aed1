#pragma once
// What a set's fit is made from, so that a fit that no longer matches its
// set is told from one that does: a fingerprint of everything the
// conversion, the include-flag conditioning and the fitting library take for
// the set (its points, types, units, fitting boundaries, conditioning and
// fitting settings), with the results the fit left. The composite's fit is
// made from the component sets it was built from and its own settings.
//
// The plot-and-fit pass records the fingerprint of every set the library
// fitted (FIT_RESULTS.FITTED_FROM); the refresh fits again, before it
// draws, each set whose fit no longer matches, so that no report shows it.
#include <cstdint>

#include "core/state.h"

namespace app {

// The fingerprint of what set k's fit would be made from now (1..5).
std::uint64_t fitSourceOf(core::Int k);

// Set k's fit made now from what it holds: FITTED_FROM(k) = fitSourceOf(k).
void recordFit(core::Int k);

// Whether set k's results are those of a fit of what it holds now (an
// absent set's always are).
bool fitIsCurrent(core::Int k);

}  // namespace app
