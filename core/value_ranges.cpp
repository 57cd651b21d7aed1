#include "core/value_ranges.h"

#include <charconv>
#include <cmath>

namespace core {

namespace {

// A bound as a message gives it: a whole number as its digits ("99999999",
// "1000000"), any other as its shortest decimal text ("0.001"; a bound
// that is a 32-bit real, as the shortest text of that real:
// "3.4028235E+38").
std::string boundText(double v) {
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    const bool single = static_cast<double>(static_cast<float>(v)) == v;
    // Written and read back with a point whatever the C library's locale,
    // as the fields read it.
    char text[32];
    std::size_t length = 0;
    for (int digits = 1; digits <= 17; ++digits) {
        length = static_cast<std::size_t>(
            std::to_chars(text, text + sizeof text, v, std::chars_format::general, digits).ptr - text);
        bool same = false;
        if (single) {
            float back = 0;
            same = std::from_chars(text, text + length, back).ec == std::errc() && back == static_cast<float>(v);
        } else {
            double back = 0;
            same = std::from_chars(text, text + length, back).ec == std::errc() && back == v;
        }
        if (same) break;
    }
    std::string out(text, length);
    for (char& c : out)
        if (c == 'e') c = 'E';
    return out;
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
