#pragma once
// The settings file ("Quiblen.PRM" in the start folder, or a copy under a
// name the user chooses): the program's switches, the free-format template,
// the conditioning and fitting parameters of the five data sets and the page
// settings, kept from one run to the next. Text, 672 lines, version 20089.
//
// Every line but the three section headers starts with a 50-character key
// (the key text, blanks, ":" in column 50); the value follows from column 51
// as I5 (version), I8 (integers), 1PG15.4 (32-bit reals), L2 (logicals), A20
// (the extension), I4 then 1PG15.4 (freeze flag and value) or L2 then
// 1PG15.4 (axis-limit use flag and limit). Section headers are right-aligned
// in 50 columns.
#include <string>
#include <string_view>
#include <vector>

#include "core/state.h"

namespace core {

inline constexpr Int kSettingsVersion = 20089;
inline constexpr int kSettingsLines = 672;

// Writes the whole settings file from the current state under the name
// given (trailing blanks removed), creating or replacing it. The lines are
// written to a temporary file in the same folder that then replaces the
// file, so a failure never leaves half a file. A file that cannot be written
// is left as it was; the result tells whether the file was written.
bool SAVE_QUIBLEN_PARAMS(std::string_view fileName);

// Reads a settings file of version 20089 or any earlier one into the state,
// keeping out the sections that the file marks as not kept, then always
// rewrites the program's own settings file (SETTINGS_PATH) from the state
// that results. A missing file, the end of the file or a read error ends the
// reading silently and keeps what was read; a code or count outside its
// domain keeps the current value.
void READ_QUIBLEN_PARAMS(std::string_view fileName);

// The 672 lines of the settings file as the current state gives them,
// without line ends.
std::vector<std::string> settingsFileLines();

}  // namespace core
