#pragma once
// The conversion hub: turns one data set's input columns (its form, size
// type, weighting and units as measured) into its converted columns (the
// display form, size type, weighting and units, on intervals merged by its
// conditioning), which the plot draws, the fit receives, the reports
// evaluate and the data file stores.
#include "core/state.h"

namespace core {

// Converts data set k (1..5); an absent set is left alone. May reverse a set
// whose sizes descend, rewrites the derived sizes of the input (mid sizes or
// frequency boundaries), hands set 1's display parameters to sets 2 to 4
// while PEG_DISPLAY is 1, and raises data correction factors at or below
// 1e-30 to 1e-30.
void CONVERTDATA(Int k);

// Copies the display parameters of set `from` to set `to` as both its input
// and its display parameters; the composite (to = 5) gets the classified
// input form.
void COPYDATAPARAMS(Int from, Int to);

// Whether set k has anything to fit: an interval of its stretch
// FIRST..LAST that the fit includes (FIT_INCLUDE) with an amount above
// 1e-30 (FIT_DATA), as the conditioning left them.
bool hasAmountToFit(Int k);

// Reverses the order of set k's points in place (any length), with every
// input column: sizes, data, corrections, errors, include flags and blanks.
void DATAINVERT(Int k);

}  // namespace core
