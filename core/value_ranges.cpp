#include "core/value_ranges.h"

namespace core {

std::string ValueRange::text() const {
    // The bounds of the table are whole numbers; the largest real is no
    // bound a user needs to be told.
    const std::string from = std::to_string(static_cast<long long>(low));
    if (high >= ranges::kLargestReal) return lowIncluded ? from + " or more" : "above " + from;
    return (lowIncluded ? "from " : "above ") + from + " to " + std::to_string(static_cast<long long>(high));
}

}  // namespace core
