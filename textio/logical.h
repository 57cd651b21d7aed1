#pragma once
// 32-bit logical values as the program, its files and the fitting library's
// arrays hold them: -1 true, 0 false, read on the lowest bit only.
#include <cstdint>

namespace textio {

using logical = std::int32_t;

inline constexpr logical kTrue = -1;
inline constexpr logical kFalse = 0;

// A logical is true when its lowest bit is set (so 1 and -1 are both true,
// 2 is false).
constexpr bool isTrue(logical v) { return (v & 1) != 0; }
constexpr logical toLogical(bool b) { return b ? kTrue : kFalse; }

}  // namespace textio
