#pragma once
// Message boxes and the data checks.
//
// POPUP_MESSAGE is how the program tells the user of a problem: a modal box
// with a caption, a text and an OK button (platform::showMessageBox; tests
// install a recorder there). The POPUP_MESSAGE_* variants, MESSAGE,
// MESSAGE1, MESSAGE3, CHECK and CHECKPAR have no caller in the program;
// they complete the module.
#include <array>
#include <cstdint>
#include <string_view>

#include "core/outcome.h"

namespace core {

// Shows caption and text without their trailing blanks; returns when the
// user has pressed OK.
void POPUP_MESSAGE(std::string_view caption, std::string_view text);

// Code 1000: "Data limit exceeded" / "Data limit of <limit> exceeded. Data
// will be truncated." The limit is the caller's (4000 for a component set of
// the point store). Any other code shows nothing.
void ERROR_MESSAGES(std::int32_t code, std::int32_t limit = 4000);
// The message of code 1000, for a reader's outcome.
Message dataLimitMessage(std::int32_t limit = 4000);

// One number, or five, each in its kind's default field (I12 for 32-bit
// integers, I7 for 16-bit ones, 1PG14.4 for reals).
void POPUP_MESSAGE_I(std::string_view caption, std::int32_t value);
void POPUP_MESSAGE_5I(std::string_view caption, std::int32_t i1, std::int32_t i2, std::int32_t i3, std::int32_t i4,
                      std::int32_t i5);
void POPUP_MESSAGE_5I2(std::string_view caption, std::int16_t i1, std::int16_t i2, std::int16_t i3, std::int16_t i4,
                       std::int16_t i5);
void POPUP_MESSAGE_R(std::string_view caption, float value);
void POPUP_MESSAGE_5R(std::string_view caption, float r1, float r2, float r3, float r4, float r5);
void POPUP_MESSAGE_5RD(std::string_view caption, double r1, double r2, double r3, double r4, double r5);

// The status record that MESSAGE fills; nothing reads it.
struct MESSAGE_STATUS_t {
    std::array<std::int32_t, 6> RECORD{};
    bool SET = false;
};
extern MESSAGE_STATUS_t MESSAGE_STATUS;

// Fills the status record with 1, 10, -1, 12, 1 and the code.
void MESSAGE(std::int32_t code);
// Do nothing.
template <typename... Args>
void MESSAGE1(const Args&...) {}
inline void MESSAGE3() {}

// Checks set k (1..5) of the point store: sizes (and second sizes) at or
// below 1e-30, sizes not ascending, data all at or below 1e-30 after the
// first point. Data below 1e-30 are raised to 1e-30. Shows nothing; flag 0
// when nothing was found, else 1.
void CHECK(std::int32_t k, std::int32_t& flag);
// For "NORM", "LNDF", "RSRM": flag := 0 when total <= 1e-30; total and mean
// raised to 1e-30 at least, the spread to 1e-30, 1.0001 or 0.0001. Other
// names change nothing.
void CHECKPAR(float& total, float& mean, float& spread, std::string_view name, std::int32_t& flag);

}  // namespace core
