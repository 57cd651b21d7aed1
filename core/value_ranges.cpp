#include "core/value_ranges.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace core {

namespace {

// A bound as a message gives it: a whole number as its digits ("99999999",
// "1000000"), any other as its shortest decimal text ("0.001"; a bound
// that is a 32-bit real, as the shortest text of that real:
// "3.4028235E+38").
std::string boundText(double v) {
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    const bool single = static_cast<double>(static_cast<float>(v)) == v;
    char text[32];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*G", digits, v);
        if (single ? std::strtof(text, nullptr) == static_cast<float>(v) : std::strtod(text, nullptr) == v) break;
    }
    return text;
}

}  // namespace

std::string ValueRange::text() const {
    // The largest real is no bound a user needs to be told, but where it
    // bounds both ends.
    const std::string from = boundText(low);
    if (high >= ranges::kLargestReal && low > -ranges::kLargestReal)
        return lowIncluded ? from + " or more" : "above " + from;
    return (lowIncluded ? "from " : "above ") + from + " to " + boundText(high);
}

}  // namespace core
