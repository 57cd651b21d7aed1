#pragma once
// The values a setting may take: one table for the dialogs that take them
// typed and for the settings-file reader, so that no dialog stores a value
// that the reader would keep out at the next start. A dialog refuses a
// typed value outside its range, naming the field and the range; the reader
// keeps the current value in place of one outside.
#include <cfloat>
#include <string>

namespace core {

struct ValueRange {
    double low = 0;
    double high = 0;
    // Whether low itself is allowed ("0 or more") or only values above it
    // ("above 0").
    bool lowIncluded = true;

    constexpr bool contains(double v) const { return (lowIncluded ? v >= low : v > low) && v <= high; }
    // As a message says it, after "it must be ": "from 1 to 99999999",
    // "from 0.001 to 1000000", "0 or more", "above 0".
    std::string text() const;
};

namespace ranges {
// Counts that the settings file writes as I8.
inline constexpr double kLargestCount = 99999999;
// The largest finite 32-bit real.
inline constexpr double kLargestReal = FLT_MAX;

// Conditioning: intervals per decade (maximum and average) and the merge
// ratio are whole numbers from 1; the cutoff ratio Ymax/Y is 0 (no limit)
// or more; the target fitting criterion is 0 or more.
inline constexpr ValueRange kIntervalsPerDecade{1, kLargestCount};
inline constexpr ValueRange kMergeRatio{1, kLargestCount};
inline constexpr ValueRange kCutoffRatio{0, kLargestReal};
inline constexpr ValueRange kTargetCriterion{0, kLargestReal};
// The particle density of a data set and of the free-format template, in
// the unit chosen beside it (gm/cm3 or kg/m3): from 0.001 to 1000000 in
// either, so that the density in kg/m3 that the conversions take lies from
// 0.001 to 1e9 kg/m3. Every quantity the conversions derive from it then
// stays a finite 32-bit real above 0: the density in kg/m3 itself, its
// ratio to the aerodynamic diameter's unit density (1000 kg/m3) and the
// sizes that ratio scales (at most about 1e3 times larger or 1e-3 times
// smaller), and the particle counts and masses of the mass weighting
// (density times the cube of sizes down to 1e-10 m).
inline constexpr ValueRange kDensity{0.001, 1000000};
// Font sizes of the plot, the height of the characters in pixels: the
// plot's font request carries the height in three digits.
inline constexpr ValueRange kFontSize{1, 999};
// Decimal places of the axis numbers in the custom number format: the
// axis labels show at most 9.
inline constexpr ValueRange kDecimalPlaces{0, 9};
// A limit of a logarithmic axis (the size axis always, the y axis when it
// is logarithmic).
inline constexpr ValueRange kLogAxisLimit{0, kLargestReal, false};
}  // namespace ranges

}  // namespace core
