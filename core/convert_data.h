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

// Sets the fitting boundaries of set k, sizes in the size type and unit it
// is shown in now (at or below 1e-29: unset, the set's end). Everything
// that chooses a fit range sets it so; the conversion derives the range's
// intervals from them.
void chooseFitBoundaries(Int k, Real start, Real end);

// Derives FIT_FIRST, FIT_LAST and FIT_RANGE_EMPTY of converted set k from
// its fitting boundaries on its converted intervals, as the conversion does
// (for a boundary chosen on the plot of the set as converted).
void locateFitRange(Int k);

// A fit range given as the store indices of its first and last converted
// interval (files that keep no boundaries), on converted set k: becomes
// once the boundaries at the edges of those intervals, and the set is
// converted again. Only unset boundaries are filled in; an index at the
// set's end or outside it leaves its boundary unset.
void fitBoundariesFromIntervals(Int k, Int fitFirst, Int fitLast);

// Copies the display parameters of set `from` to set `to` as both its input
// and its display parameters; the composite (to = 5) gets the classified
// input form.
void COPYDATAPARAMS(Int from, Int to);

// Whether set k has anything to fit: an interval of its stretch
// FIRST..LAST that the fit includes (FIT_INCLUDE) with an amount above
// 1e-30 (FIT_DATA), as the conditioning left them; none when the fitting
// boundaries of a component set hold no interval of it.
bool hasAmountToFit(Int k);

// Reverses the order of set k's points in place (any length), with every
// input column: sizes, data, corrections, errors, include flags and blanks.
void DATAINVERT(Int k);

}  // namespace core
