#pragma once
// The data forms of a set: amounts per interval (what the fit receives)
// turned into the display form (classified amounts, frequencies, cumulative
// amounts below or above each boundary) and back, the fractional errors of
// the input, the derived mid sizes and boundaries of the input, and a small
// selection sort. All work in place, in 32-bit reals: on the point store
// (core/state.h), or on a set's own copy of its columns (SetColumns, the
// conversion's core::ConvertedSet).
#include <optional>

#include "core/state.h"
#include "textio/array.h"

namespace core {

// One data set's stretch of the point-store columns that the conversion
// reads and writes, each viewed by store index (element FIRST(k) first):
// the point store's own (storeColumns) or a copy that the caller owns.
// keptErrors holds the interval errors kept for the display form.
struct SetColumns {
    // the input
    textio::Span1<Real> POINT_SIZE, POINT_SIZE2, POINT_DATA, POINT_ERROR, POINT_BLANK, DATA_CORR, SIZE_CORR,
        POINT_DENSITY;
    textio::Span1<logical> POINT_INCLUDE;
    // the work columns
    textio::Span1<Real> MOMENT_SIZE2, CONV_WORK, ERROR_WORK;
    // the converted columns
    textio::Span1<Real> CONV_SIZE, CONV_SIZE2, CONV_DATA, FIT_DATA, CONV_ERROR;
    textio::Span1<logical> FIT_INCLUDE;
    textio::Span1<Int> CONV_INDEX;
    textio::Span1<Real> keptErrors;
};

// The point store's columns of set k from FIRST(k) (1..kPointStoreSize) to
// the store's end.
SetColumns storeColumns(Int k);

// What the display form takes besides the columns: the form, and the
// fitting range (store indices) from whose ends the cumulative forms start.
struct DisplayForm {
    Int dataType = 0;
    Int fitFirst = 0;
    Int fitLast = 0;
};

// The two conversions of DATCONV.
enum class Conversion {
    // CONV_WORK, the amount per input interval, from the input form
    // DATA_TYPE_IN(k) of POINT_SIZE and POINT_DATA.
    AmountsPerInterval,
    // CONV_DATA from FIT_DATA in the form DATA_TYPE_DISP(k); the cumulative
    // forms start their running sums from the fitted model's tail beyond
    // the fitting boundary and accumulate CONV_ERROR from the interval
    // errors kept aside by keepIntervalErrors, so that repeated calls give
    // the same columns.
    DisplayForm,
};

// The conversion asked for on set k, on the point store: the display form
// in data form dataType when one is given (a plot pass that shows the set
// in another form than its own), else in the set's DATA_TYPE_DISP(k). The
// second form works on columns c of set k, with the display form and
// fitting range given (the display form only reads them).
void DATCONV(Int k, Conversion conversion, std::optional<Int> dataType = std::nullopt);
void DATCONV(Int k, Conversion conversion, const SetColumns& c, const DisplayForm& shown);
// The conversion on the point store with the display form and fitting range
// given (a plot pass's, whose range its conditioning trimmed).
void DATCONV(Int k, Conversion conversion, const DisplayForm& shown);

// The fractional error of each input point into ERROR_WORK (component sets
// only): POINT_ERROR / (POINT_DATA + 1e-30) for absolute errors, POINT_ERROR
// for fractional ones.
void ERRCONV(Int k);
void ERRCONV(Int k, const SetColumns& c);

// The input's derived sizes: the mid size of each interval into POINT_SIZE2
// for classified and cumulative input (geometric on a "LOG" x axis,
// arithmetic otherwise), the interval boundaries into POINT_SIZE for
// frequency input (each point size the geometric centre of its interval).
void DPCONV(Int k);
void DPCONV(Int k, const SetColumns& c);

// Selection sort of the first |n| values (at most 500) of a into ascending
// order, the companions b carried along; a is rewritten only when flag is 1,
// b always. With n negative |n| + 1 values of a take part and b(i), i = 1 to
// |n|, receives the companion of the (i + 1)-th smallest value. Arrays from
// their first element.
void SORT(Real* a, Real* b, Int n, Int flag);

// Keeps the interval errors that the conversion has just written into
// CONV_ERROR over set k's stretch (FIRST(k) to LAST(k) + 1), for DATCONV.
void keepIntervalErrors(Int k, const SetColumns& c);

// True when set k (1..5) and its stretch FIRST(k)..LAST(k) + 1 lie inside
// the point store.
bool setStretchInStore(Int k);

}  // namespace core
