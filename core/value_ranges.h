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
    // "0 or more", "above 0".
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
// The particle density of a data set and of the free-format template.
inline constexpr ValueRange kDensity{0, kLargestReal, false};
// Font sizes of the plot (points).
inline constexpr ValueRange kFontSize{1, kLargestCount};
// A limit of a logarithmic axis (the size axis always, the y axis when it
// is logarithmic).
inline constexpr ValueRange kLogAxisLimit{0, kLargestReal, false};
}  // namespace ranges

}  // namespace core
