#pragma once
// The data forms of a set: amounts per interval (what the fit receives)
// turned into the display form (classified amounts, frequencies, cumulative
// amounts below or above each boundary) and back, the fractional errors of
// the input, the derived mid sizes and boundaries of the input, and a small
// selection sort. All work in place on the point store (core/state.h), in
// 32-bit reals.
#include "core/state.h"

namespace core {

// mode 2: CONV_DATA from FIT_DATA in the form DATA_TYPE_DISP(k); the
// cumulative forms start their running sums from the fitted model's tail
// beyond the fitting boundary and accumulate CONV_ERROR from the interval
// errors kept aside by keepIntervalErrors, so that repeated calls give the
// same columns. mode 1: CONV_WORK, the amount per input interval, from the
// input form DATA_TYPE_IN(k) of POINT_SIZE and POINT_DATA. Any other mode
// does nothing.
void DATCONV(Int k, Int mode);

// The fractional error of each input point into ERROR_WORK (component sets
// only): POINT_ERROR / (POINT_DATA + 1e-30) for absolute errors, POINT_ERROR
// for fractional ones.
void ERRCONV(Int k);

// The input's derived sizes: the mid size of each interval into POINT_SIZE2
// for classified and cumulative input (geometric on a "LOG" x axis,
// arithmetic otherwise), the interval boundaries into POINT_SIZE for
// frequency input (each point size the geometric centre of its interval).
void DPCONV(Int k);

// Selection sort of the first |n| values (at most 500) of a into ascending
// order, the companions b carried along; a is rewritten only when flag is 1,
// b always. With n negative |n| + 1 values of a take part and b(i), i = 1 to
// |n|, receives the companion of the (i + 1)-th smallest value. Arrays from
// their first element.
void SORT(Real* a, Real* b, Int n, Int flag);

// Keeps the interval errors that the conversion has just written into
// CONV_ERROR over set k's stretch (FIRST(k) to LAST(k) + 1), for DATCONV.
void keepIntervalErrors(Int k);

// True when set k (1..5) and its stretch FIRST(k)..LAST(k) + 1 lie inside
// the point store.
bool setStretchInStore(Int k);

}  // namespace core
