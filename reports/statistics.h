#pragma once
// Statistics of one data set for the reports: total, geometric mean
// diameter, median, mode and geometric standard deviation, the fractions
// below and above 1 micrometre and two ACGIH size-selective fractions,
// computed from the set's converted data and from its fitted modes.
//
// The numerics take the set as arguments: its converted intervals and the
// display settings they are in (ConvertedSet) and its fitted modes
// (FittedModes), plain values that convertedSet(k) and fittedModes(k)
// take from the point store, convertedSet(set) from a set converted apart
// from it (core::convertSet), and a test may give directly. The routines
// named after the program's (PARTSTATS, REPORT2, ANYLPARM, FUN1, ACGIHLN,
// ACGIHPOL) work on the current data set (DATASET_INFO.CURRENT_SET) and
// write the records SIZE_STATS, STATS_RANGE_FLAG and CUMULATIVE_BOUNDS
// (core/state.h); they are thin wrappers over the numerics.
//
// Sizes are in the set's display size unit; totals in the unit the
// conversion used for the display weighting. Densities are always amounts
// per unit of natural-logarithmic size, whatever the plot's x-axis mode,
// and a quotient whose denominator is 1e-30 or less is 0; a statistic that
// does not exist is kUndefined, one that diverges kDivergent.
//
//   const auto set = core::convertSet(k, core::SIZE_DP, core::WEIGHT_MASS);
//   const reports::SetStatistics s =
//       reports::statisticsOfSet(*set, core::DATASET_INFO.WEIGHTING_DISP(k));
//   float gm = s.data.geoMean;
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <string_view>

#include "core/code_tables.h"
#include "core/convert_data.h"
#include "core/state.h"

namespace reports {

using core::Int;
using core::Real;

// ---------------------------------------------------------------- the set

// One converted data set as the statistics read it: n converted intervals,
// interval j between the boundaries edges[j] and edges[j + 1] with the mid
// size mids[j], in the size type, unit and weighting the set is shown in.
struct ConvertedSet {
    std::span<const Real> edges;             // n + 1 boundaries (CONV_SIZE)
    std::span<const Real> mids;              // n mid sizes (CONV_SIZE2)
    std::span<const Real> amounts;           // n amounts in the display weighting (FIT_DATA)
    std::span<const Real> shown;             // n values in the display data form (CONV_DATA)
    std::span<const Real> dataCorr;          // n data correction factors
    std::span<const core::logical> include;  // n fit include flags
    std::span<const Real> density;           // n + 1 particle densities in kg/m3 (POINT_DENSITY)
    std::span<const Real> sizeCorr;          // n + 1 size correction factors
    // The range of the statistics: intervals first..last (0-based), the
    // set's fitting range; clipped to the set where used.
    Int first = 0;
    Int last = -1;
    Int sizeType = core::SIZE_DP;
    Int sizeUnit = 2;                                               // micron
    Int weighting = core::WEIGHT_NUMBER;                            // of the amounts
    std::array<Int, core::kWeightings> weightUnits{1, 3, 3, 3, 4};  // the unit of each weighting 1..5
    Real defaultDensity = 1000.0f;  // kg/m3, where the density column holds less than 1e-10
    Real meanFreePath = 0.0f;       // of the gas, m, for aerodynamic sizes

    Int intervals() const { return edges.empty() ? 0 : static_cast<Int>(edges.size()) - 1; }
};

// The fitted modes of a set: function code (0 none, 1 normal, 2
// lognormal, 3 Rosin-Rammler), total, mean and spread of each and whether
// it is shown. The statistics take every slot that holds a fit (code not
// 0), wherever it stands: an automatic mode that came out empty may lie
// between fitted ones.
struct FittedMode {
    Int code = 0;
    Real total = 0.0f;
    Real mean = 0.0f;
    Real spread = 0.0f;
    bool shown = true;
};
struct FittedModes {
    std::array<FittedMode, core::kModes> modes{};
};

// Set k (1..5) of the point store: its converted intervals FIRST(k) on
// (N_CONV(k) of them), its fitting range FIT_FIRST..FIT_LAST, and its
// display size type, unit and weighting, the units remembered for each
// weighting, its density and the gas's mean free path.
ConvertedSet convertedSet(Int k);
// The same of a set converted apart from the point store: its converted
// columns, fitting range and display settings as the conversion left them
// in `set` (which the view refers to).
ConvertedSet convertedSet(const core::ConvertedSet& set);
// Set k's fitted modes: selector 1 FIT_PARAMS, any other REPORT_PARAMS;
// MODE_RESULT and MODE_SHOWN of the set.
FittedModes fittedModes(Int k, Int selector = 1);

// ---------------------------------------------------------------- the numerics

// A statistic of the fitted modes whose integral does not converge; the
// reports print a marker in its place.
inline constexpr Real kDivergent = std::numeric_limits<Real>::infinity();
inline bool isDivergent(Real v) { return std::isinf(v); }

// A statistic that does not exist: the means, median, mode, spread and
// fractions of a set with no positive amount in its range. The reports
// print a marker in its place.
inline constexpr Real kUndefined = std::numeric_limits<Real>::quiet_NaN();
inline bool isUndefined(Real v) { return std::isnan(v); }

// The statistics of the data over the set's range, from the set's amounts
// or, for the text report, its shown values (firstPass): a first pass for
// the total, the mean and the densities, a second for the median, mode,
// spread and share below 1 micrometre.
//
// The data mode is the vertex of the parabola through the densities of the
// densest interval and its two neighbours; it falls back on the interval's
// mid size when the interval has no neighbour on a side within the set, the
// parabola has no maximum, or the vertex lies outside the three intervals.
// With no amount above 1e-30 in the range the total is 0 and every other
// statistic kUndefined.
//
// The ACGIH fractions take the boundaries as aerodynamic diameters in
// micrometres; reportSizes (n + 1 values, or empty) receives the
// boundaries as geometric diameters in the display unit.
enum class FirstPass { Amounts, Shown };
struct DataStats {
    Real total = 0.0f;
    Real geoMean = 0.0f;
    Real median = 0.0f;
    Real mode = 0.0f;
    Real geoStd = 0.0f;
    Real acgihLn = 0.0f;
    Real acgihPol = 0.0f;
    Real below1um = 0.0f;
    Real above1um = 0.0f;
};
DataStats dataStatistics(const ConvertedSet& set, FirstPass firstPass, std::span<Real> reportSizes = {});

// Statistics of the fitted modes in the set's weighting, converted from the
// weighting of the fit by each particle's amount at its geometric diameter
// (an aerodynamic size taken back to it with the set's density): over the set's range (the data intervals) or from
// 0 to infinity (each mode over its own span: the geometric mean shifted
// to the set's weighting, +-8 ln sigma for a lognormal mode, the
// corresponding tails for the others). Each span is integrated by 40-point
// Gauss-Legendre panels in ln size. The median is the size at which the
// cumulative of the modes' sum reaches half its total over the same range
// (a root search on the same quadrature); the mode the size at which the
// sum, per unit of ln size in the set's weighting, is highest over the same
// range (to a relative 1e-9 in size). From 0 to infinity, a weighting
// in which some mode's amount does not integrate down to size 0 (a
// Rosin-Rammler mode with 1 + q/b <= 0, a normal mode reaching size 0 with
// q <= -1, q the difference of the weighting exponents) gives kDivergent
// for the total, mean, median, mode, spread and the ACGIH fractions. The
// fractions below and above 1 micrometre are those of the modes in the
// fit's own weighting, from 1e-10 m to 1 micrometre and on to 1e10 m
// (bounds: those sizes in the display unit and the two amounts). All
// outputs are 0, and no fraction is computed, for a set with no mode total
// above 1e-30 or no mode shown, and over the data intervals for a set
// without any.
struct FittedStats {
    Real total = 0.0f;
    Real geoMean = 0.0f;
    Real median = 0.0f;
    Real mode = 0.0f;
    Real geoStd = 0.0f;
    Real acgihLn = 0.0f;
    Real acgihPol = 0.0f;
    Real below1um = 0.0f;
    Real above1um = 0.0f;
    // Whether the fractions were computed, and their sizes and amounts.
    bool fractions = false;
    std::array<Real, 3> boundSizes{};
    std::array<Real, 2> boundAmounts{};
};
enum class FitRange { DataIntervals, ZeroToInfinity };
FittedStats fittedStatistics(const ConvertedSet& set, const FittedModes& modes, Int fitWeighting, FitRange range);

// The ACGIH efficiency curves at size d (micrometres of aerodynamic
// diameter): the lognormal one, one minus the share below d of a lognormal
// (median 3.5, geometric standard deviation 1.5), and the polynomial one
// (0.9 up to 2, 0 from 8.9).
Real lognormalEfficiency(Real d);
Real polynomialEfficiency(Real d);

// ---------------------------------------------------------------- one set k

// Set k's statistics as PARTSTATS takes them: the data (first pass on the
// amounts) and the fitted modes over the data intervals and from 0 to
// infinity, the modes fitted in weighting fitWeighting. Set k must have
// been converted in the size type and weighting wanted just before; its
// boundaries are converted into REPORT_SIZE (geometric diameter, display
// unit).
struct SetStatistics {
    DataStats data;
    FittedStats fit;     // over the data intervals
    FittedStats fitInf;  // from 0 to infinity
};
SetStatistics statisticsOfSet(Int k, Int fitWeighting);
// The same statistics of a set converted apart from the point store (as
// the data report takes them), with the fitted modes of its set; nothing
// of the shared state is written.
SetStatistics statisticsOfSet(const core::ConvertedSet& set, Int fitWeighting);

// The text report's statistics of set k (REPORT2): the data over store
// indexes first..last, both passes on the shown values, and the fitted
// modes taken as fitted in the display weighting.
SetStatistics textStatisticsOfSet(Int k, Int first, Int last);

// ---------------------------------------------------------------- the program's routines

// The statistics of the current set in its display size type and weighting
// over its fitting range into SIZE_STATS: statisticsOfSet(CURRENT_SET,
// fitWeighting), the header fields from the set's fitting range and display
// settings, STATS_RANGE_FLAG 1 and CUMULATIVE_BOUNDS as the pass from 0 to
// infinity leaves them.
void PARTSTATS(Int fitWeighting);

// The same for the text report: the range is the one the caller put into
// SIZE_STATS.STATS_FIRST..STATS_LAST (textStatisticsOfSet). kind "D..."
// (DISPLAY) records the display size type and weighting in the header, any
// other kind the input ones. storeTextStatistics does so for set k.
void REPORT2(std::string_view kind);
void storeTextStatistics(Int k, std::string_view kind);

// The share of the current set's fitted modes between the lower size of
// CUMULATIVE_BOUNDS (as the last fraction computation left it) and x, a
// form for a root search of the median: x becomes the upper size
// CUMULATIVE_BOUNDS.SIZE(2) and the amount below it AMOUNT(1). t > 0 takes
// FIT_PARAMS, t <= 0 REPORT_PARAMS. The amount is divided by the sum of
// the totals of the shown modes, or by |t| while STATS_RANGE_FLAG is 0
// (each denominator plus 1e-30).
Real FUN1(Real x, Real t);

// fittedStatistics of the current set over the range STATS_RANGE_FLAG
// chooses (0 the data intervals, 1 from 0 to infinity); selector 1 takes
// FIT_PARAMS, any other value REPORT_PARAMS. The sizes and amounts of the
// fractions go into CUMULATIVE_BOUNDS.
FittedStats ANYLPARM(Int fitWeighting, Int selector = 1);

// The coefficients of the parabola p(s) = a + b s + c s^2 whose mean over
// each of the intervals [x1, x2], [x2, x3], [x3, x4] is y1, y2, y3.
void PARABOL(const double x[4], const double y[3], double& a, double& b, double& c);

// The ACGIH efficiency curves at the size exp(logSize). With flag 0 the
// result is the efficiency times CONV_DATA of the current set's converted
// interval that holds the size (0 when that interval's data correction
// factor is 1e-30 or less, or when the set has no converted interval); any
// other flag returns the efficiency itself.
Real ACGIHLN(double logSize, Int flag);
Real ACGIHPOL(double logSize, Int flag);

// Particle density at size d from a table of ascending sizes x and their
// densities rho: linear interpolation between the sizes that enclose d,
// rho[0] below the table, the last density above it, rhoDefault where the
// value found is below 1e-10.
Real RHOPINTERP(Real d, std::span<const Real> x, std::span<const Real> rho, Real rhoDefault);

}  // namespace reports
