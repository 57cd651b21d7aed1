#pragma once
// Size-type, weighting and unit conversion of one data set, with the merging
// of its input intervals into coarser converted intervals (CONVDIS), the
// conversion of a list of sizes (MOMCNVRT) and the slip-corrected
// aerodynamic diameter (GEOAERO).
//
// Inside the conversion sizes are geometric diameters in metres and amounts
// are SI units per cubic metre (count, m, m2, m3 or kg per m3); the unit
// factor tables of core/code_tables.h carry every unit to and from these.
// All values are 32-bit reals but the sums of a merged interval (64-bit) and
// the internal iteration of GEOAERO (64-bit, rounded to 32 bits at the end).
#include <functional>
#include <string_view>

#include "core/state.h"

namespace core {

// The arguments of CONVDIS, in the order of its interface. Arrays are the
// set's own stretches of the point-store columns, element 0 being the set's
// first point (FIRST(k)); scalars marked "out" are written.
struct ConvdisArgs {
    Int k = 0;                        // data set 1..5
    const Real* sizeIn = nullptr;     // POINT_SIZE: N + 1 input boundaries
    Real* sizeOut = nullptr;          // CONV_SIZE: converted boundaries
    Real* midOut = nullptr;           // CONV_SIZE2: converted mid sizes
    const Real* midMetres = nullptr;  // MOMENT_SIZE2: input mid sizes, geometric diameter in m
    const Real* amountIn = nullptr;   // CONV_WORK: amount per input interval
    Real* amountOut = nullptr;        // FIT_DATA: amount per converted interval
    const Real* errorIn = nullptr;    // ERROR_WORK: fractional errors
    Real* errorOut = nullptr;         // CONV_ERROR: absolute errors
    Int weightingIn = 1;
    Int sizeTypeIn = 1;
    Int weightingOut = 1;
    Int sizeTypeOut = 1;
    Int nIn = 0;                     // N_INTERVALS(k)
    Int* nOut = nullptr;             // N_CONV(k), out
    const Real* density = nullptr;   // POINT_DENSITY, kg/m3
    Real meanFreePath = 0.0f;        // m
    const Real* sizeCorr = nullptr;  // SIZE_CORR
    Real* dataCorr = nullptr;        // DATA_CORR (a factor at or below 1e-30 is stored as 1e-30)
    Int dataTypeIn = 1;
    Int sizeUnitIn = 2;
    Int sizeUnitOut = 2;
    Int weightUnitIn = 1;
    Int weightUnitOut = 1;
    Int mergeRatio = 1;  // 1: by intervals per decade; n >= 2: n input intervals
    Int maxPerDecade = 30;
    logical* includeOut = nullptr;       // FIT_INCLUDE, per converted interval
    const logical* includeIn = nullptr;  // POINT_INCLUDE, per input point
    Int first = 1;                       // FIRST(k)
    Int last = 0;                        // LAST(k)
    Int* fitFirst = nullptr;             // FIT_FIRST(k), in and out (store index)
    Int* fitLast = nullptr;              // FIT_LAST(k), in and out
    Real* fitStart = nullptr;            // FIT_START(k), in and out (display units)
    Real* fitEnd = nullptr;              // FIT_END(k), in and out
    logical* fitRangeEmpty = nullptr;    // FIT_RANGE_EMPTY(k), out (may be null)
    Int zerosFlag = 1;                   // 1: zero amounts stay intervals of their own
    Int* convIndex = nullptr;            // CONV_INDEX: converted interval of each input point
};

// The fit range the fitting boundaries `start` and `end` (sizes; at or
// below 1e-29 unset: the set's end) give on the m converted intervals
// whose m + 1 edges are `edges` (edges[0] the lower edge of interval 1),
// as intervals 1..m. The range is every interval the boundaries reach,
// rounded outward to whole intervals: a boundary on an edge (within 0.1 %)
// takes the interval beyond it, one inside an interval (a frequency
// point's size, an edge of a finer grid) the whole interval; of several
// matching edges (edges out of order) the highest is taken. So the same
// boundaries give the same range on the same grid, whatever came before.
// A range that holds no interval (boundaries beyond the set's sizes, or
// crossed) is `empty`, given as the whole set.
struct FitRange {
    Int first = 1;
    Int last = 1;
    bool empty = false;
};
FitRange locateFitRange(const Real* edges, Int m, Real start, Real end);

// Converts the set's boundaries to the display size type and unit, merges
// the input intervals by the merge ratio or the intervals per decade, turns
// each amount through the particle count per cubic metre into the display
// weighting and unit, carries errors and include flags along and locates
// the fitting boundaries among the converted intervals (locateFitRange;
// unset boundaries stay unset, the composite's become its outer edges).
void CONVDIS(const ConvdisArgs& a);

// The merging and weighting part of CONVDIS for a set whose boundaries in
// a.sizeIn are already in the display size type and unit; the size-type,
// size-unit, size-correction and mean-free-path arguments are not used.
void WGTCNVR1(const ConvdisArgs& a);

// Converts n sizes (arrays from their first element) from size type and unit
// (typeIn, unitIn) to (typeOut, unitOut), each with its density (kg/m3) and
// size correction factor; the correction enters once in every path.
void MOMCNVRT(const Real* sizesIn, Real* sizesOut, Int typeIn, Int typeOut, Int n, const Real* densities,
              Real meanFreePath, const Real* sizeCorr, Int unitIn, Int unitOut);

// Geometric diameter d (m) to aerodynamic diameter (mode "AERO" or "aero") or
// aerodynamic to geometric ("GEO" or "geo", compared blank-padded) for a
// particle of density rho (kg/m3) in a gas of mean free path lambda (m),
// with the Cunningham slip correction; solved to a relative residual below
// 1e-6. Any other mode, and a size, density or mean free path that makes no
// sense, returns d unchanged.
Real GEOAERO(Real d, Real rho, Real lambda, std::string_view mode);

// The slip correction 1 + Kn (1.17 + 0.525 e^(-0.78 / Kn)).
Real SLIP(Real kn);

// Solves f(x, p) = target by the secant iteration of GEOAERO, starting at x
// and 1.1 x; the root is left in x.
void ITERATE(Real target, const std::function<Real(Real, Real)>& f, Real& x, Real p);

}  // namespace core
