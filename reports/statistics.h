#pragma once
// Statistics of one data set for the reports: total, geometric mean
// diameter, median, mode and geometric standard deviation, the fractions
// below and above 1 micrometre and two ACGIH size-selective fractions,
// computed from the set's converted data and from its fitted modes.
//
// Everything works on the current data set (DATASET_INFO.CURRENT_SET),
// which must have been converted (CONVERTDATA) in the size type and
// weighting wanted just before, and writes the record SIZE_STATS
// (core/state.h). Sizes are in the set's display size unit; totals in the
// unit the conversion used for the display weighting.
//
// Densities are always amounts per unit of natural-logarithmic size,
// whatever the plot's x-axis mode, and a quotient whose denominator is
// 1e-30 or less is 0, never NaN. The routines keep work values between
// calls (module state) and are not reentrant.
//
//   core::DATASET_INFO.CURRENT_SET = k;
//   core::CONVERTDATA(k);
//   reports::PARTSTATS(core::DATASET_INFO.WEIGHTING_DISP(k));
//   float gm = core::SIZE_STATS.DATA_GEO_MEAN;
#include <cmath>
#include <limits>
#include <span>
#include <string_view>

#include "core/state.h"

namespace reports {

using core::Int;
using core::Real;

// The statistics of the current set in its display size type and weighting
// over its fitting range FIT_FIRST..FIT_LAST: from the data (the amounts
// FIT_DATA), then from the fitted modes over the data intervals
// (STATS_RANGE_FLAG 0, the FIT_ fields) and from 0 to infinity (flag 1, the
// FITINF_ fields). fitWeighting is the weighting in which the set's modes
// were fitted; the modes are converted from it to the display weighting.
// Also converts the set's boundaries into REPORT_SIZE (geometric diameter,
// display unit).
//
// The data mode is the vertex of the parabola through the densities of the
// densest interval and its two neighbours; it falls back on the interval's
// mid size when the interval has no neighbour on a side within the set, the
// parabola has no maximum, or the vertex lies outside the three intervals.
// With no data the mode, median, means and deviations are 0.
void PARTSTATS(Int fitWeighting);

// The same statistics for the text report: the range is the one the caller
// put into SIZE_STATS.STATS_FIRST..STATS_LAST, both data passes read the
// display data CONV_DATA, and the modes are taken as fitted in the display
// weighting (no conversion). kind "D..." (DISPLAY) records the display size
// type and weighting in the header, any other kind the input ones.
void REPORT2(std::string_view kind);

// The share of the current set's fitted modes between the lower size of
// CUMULATIVE_BOUNDS (as the last fraction computation left it) and x, a
// form for a root search of the median: x becomes the upper size
// CUMULATIVE_BOUNDS.SIZE(2) and the amount below it AMOUNT(1). t > 0 takes
// FIT_PARAMS, t <= 0 REPORT_PARAMS. The amount is divided by the sum of
// the totals of the shown modes, or by |t| while STATS_RANGE_FLAG is 0
// (each denominator plus 1e-30).
Real FUN1(Real x, Real t);

// Statistics of the current set's fitted modes in its display weighting,
// converted from the weighting of the fit. STATS_RANGE_FLAG chooses the
// range: 0 the set's fitting range, 1 from 0 to infinity (each mode over
// its own span: the geometric mean shifted to the display weighting, +-8
// ln sigma for a lognormal mode, the corresponding tails for the others).
// Each span is integrated by 40-point Gauss-Legendre panels in ln size.
// selector 1 takes FIT_PARAMS, any other value REPORT_PARAMS. The median is
// the size at which the cumulative of the modes' sum reaches half its total
// over the same range (a root search on the same quadrature). From 0 to
// infinity, a weighting in which some mode's amount does not integrate
// down to size 0 (a Rosin-Rammler mode with 1 + q/b <= 0, a normal mode
// reaching size 0 with q <= -1, q the difference of the weighting
// exponents) gives kDivergent for the total, mean, median, spread and the
// ACGIH fractions. The fractions below and above 1 micrometre are those of
// the modes in the fit's own weighting; their sizes and amounts stay in
// CUMULATIVE_BOUNDS. All outputs are 0 for a set with no mode total above
// 1e-30 or no mode shown.
// A statistic of the fitted modes whose integral does not converge; the
// reports print a marker in its place.
inline constexpr Real kDivergent = std::numeric_limits<Real>::infinity();
inline bool isDivergent(Real v) { return std::isinf(v); }

struct FittedStats {
    Real total = 0.0f;
    Real geoMean = 0.0f;
    Real median = 0.0f;
    Real geoStd = 0.0f;
    Real acgihLn = 0.0f;
    Real acgihPol = 0.0f;
    Real below1um = 0.0f;
    Real above1um = 0.0f;
};
FittedStats ANYLPARM(Int fitWeighting, Int selector = 1);

// The coefficients of the parabola p(s) = a + b s + c s^2 whose mean over
// each of the intervals [x1, x2], [x2, x3], [x3, x4] is y1, y2, y3.
void PARABOL(const double x[4], const double y[3], double& a, double& b, double& c);

// The ACGIH efficiency curves at the size exp(logSize): ACGIHLN one minus
// the share below the size of a lognormal (median 3.5, geometric standard
// deviation 1.5), ACGIHPOL the polynomial curve (0.9 up to 2, 0 from 8.9).
// With flag 0 the result is the efficiency times CONV_DATA of the current
// set's converted interval that holds the size (0 when that interval's data
// correction factor is 1e-30 or less); any other flag returns the
// efficiency itself.
Real ACGIHLN(double logSize, Int flag);
Real ACGIHPOL(double logSize, Int flag);

// Particle density at size d from a table of ascending sizes x and their
// densities rho: linear interpolation between the sizes that enclose d,
// rho[0] below the table, the last density above it, rhoDefault where the
// value found is below 1e-10.
Real RHOPINTERP(Real d, std::span<const Real> x, std::span<const Real> rho, Real rhoDefault);

}  // namespace reports
