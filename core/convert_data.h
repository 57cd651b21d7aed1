#pragma once
// The conversion hub: turns one data set's input columns (its form, size
// type, weighting and units as measured) into its converted columns (the
// display form, size type, weighting and units, on intervals merged by its
// conditioning), which the plot draws, the fit receives, the reports
// evaluate and the data file stores.
//
// The conversion itself (convertSet) fills a ConvertedSet that the caller
// owns and leaves the shared state alone; CONVERTDATA converts a set under
// its own display settings and stores the result in the point store, so
// that a set converted under other settings (the data report's geometric
// diameters in every weighting) gives the same numbers as the plot's
// conversion would.
#include <optional>
#include <string>
#include <vector>

#include "core/data_forms.h"
#include "core/state.h"

namespace core {

// Data set k converted apart from the point store: its stretch of every
// column the conversion reads or writes, element 0 at store index `first`,
// from FIRST(k) to the later of its last boundary LAST(k) + 1 and
// FIRST(k) + N_INTERVALS(k), as the conversion leaves them, with the values
// the conversion derives for the set. Columns the conversion does not
// reach hold what the point store held.
struct ConvertedSet {
    Int k = 0;
    Int first = 1;
    // The display settings the set is converted under: data form, size type,
    // weighting, size unit, and the weight unit of the weighting.
    Int dataType = 0;
    Int sizeType = 0;
    Int weighting = 0;
    Int sizeUnit = 0;
    Int weightUnit = 0;
    // The input, in ascending order of size, with its derived sizes, the
    // density of each point and its data correction factors raised to
    // 1e-30 where they lie at or below.
    std::vector<Real> pointSize, pointSize2, pointData, pointError, pointBlank, dataCorr, sizeCorr, pointDensity;
    std::vector<logical> pointInclude;
    // The work columns: input mid sizes as geometric diameters in metres,
    // amounts per input interval, fractional errors.
    std::vector<Real> momentSize2, convWork, errorWork;
    // The converted columns (CONV_SIZE, CONV_SIZE2, CONV_DATA, FIT_DATA,
    // CONV_ERROR, FIT_INCLUDE, CONV_INDEX) and the interval errors kept for
    // the display form.
    std::vector<Real> convSize, convSize2, convData, fitData, convError, intervalErrors;
    std::vector<logical> fitInclude;
    std::vector<Int> convIndex;
    // The set's values: merge ratio used, number of converted intervals,
    // the fitting boundaries in the display size type and unit, and the fit
    // range located on the converted intervals (store indices).
    Int usedMergeRatio = 1;
    Int nConv = 0;
    Real fitStart = 0.0f;
    Real fitEnd = 0.0f;
    Int fitBoundsSizeType = 0;
    Int fitBoundsSizeUnit = 0;
    Int fitFirst = 0;
    Int fitLast = 0;
    logical fitRangeEmpty = 0;
};

// Set k (1..5) converted in size type sizeType and weighting `weighting`,
// its other display settings as they stand (the weight unit the one
// remembered for that weighting), without the peg; nothing of the shared
// state changes. None for an absent set, or one whose stretch lies outside
// the point store.
std::optional<ConvertedSet> convertSet(Int k, Int sizeType, Int weighting);

// Converts data set k (1..5); an absent set is left alone. Hands set 1's
// display parameters to sets 2 to 4 while PEG_DISPLAY is 1, then stores
// convertSet under the set's own display settings into the point store
// and the set's records: so a set whose sizes descend is stored reversed,
// the derived sizes of the input (mid sizes or frequency boundaries) are
// rewritten, and data correction factors at or below 1e-30 become 1e-30.
// With a data form given (a plot pass that shows the set in another form
// than its own), the set is converted in that form, and the display forms
// of the sets stay as they are: the peg hands on set 1's other display
// parameters only.
void CONVERTDATA(Int k, std::optional<Int> dataType = std::nullopt);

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

// The fewest intervals the fitting library fits a set over: a set with
// fewer included is not fitted.
inline constexpr Int kFewestIntervalsToFit = 3;
// The intervals of set k's stretch FIRST..LAST that the fit includes
// (FIT_INCLUDE), as the fitting library counts them.
Int intervalsToFit(Int k);
// Why set k has no fit: nothing keeps it from one (Fitted); no interval in
// its fit holds an amount above 0 (NothingToFit, hasAmountToFit); fewer
// than kFewestIntervalsToFit intervals are in its fit (TooFewIntervals).
enum class NoFit { Fitted, NothingToFit, TooFewIntervals };
NoFit whyNotFitted(Int k);
// What the plot and the reports say of a set with too few intervals:
// "Too few intervals to fit (n)", n its intervals in the fit.
std::string tooFewIntervalsText(Int k);

// Reverses the order of set k's points in place (any length), with every
// input column: sizes, data, corrections, errors, include flags and blanks.
// The second form works on columns c of set k.
void DATAINVERT(Int k);
void DATAINVERT(Int k, const SetColumns& c);

}  // namespace core
