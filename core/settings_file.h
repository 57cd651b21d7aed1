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

#include "core/outcome.h"
#include "core/state.h"

namespace core {

inline constexpr Int kSettingsVersion = 20089;
inline constexpr int kSettingsLines = 672;

// Writes the whole settings file from the current state under the name
// given (trailing blanks removed), creating or replacing it. The lines are
// written to a temporary file in the same folder that then replaces the
// file, so a failure never leaves half a file. A file that cannot be written
// or is write-protected is left as it was, and the outcome says so ("File
// not written").
Outcome SAVE_QUIBLEN_PARAMS(std::string_view fileName);

// Writes the program's own settings file (SETTINGS_PATH) from the current
// state, as every dialog's OK and every data read do; when it cannot be
// written the outcome's message "Settings not saved" names the file, which
// keeps what was saved before. The name is the program's own (NamedBy):
// a symbolic link of another user is not followed, and such a refusal, or
// that of a write-protected file, is said once while the program runs.
Outcome saveSettingsFile();

// Reads a settings file of version 20089 or any earlier one into the state,
// keeping out the sections that the file marks as not kept, then rewrites
// the program's own settings file (saveSettingsFile) from the state that
// results. The file is read whole first: one that cannot be read (a
// folder, a device, a pipe, beyond 1 MB or a line beyond 64 KB, a read
// error) changes nothing, the settings file neither, and the outcome says
// why ("File not read"); but the program's own settings file missing (its
// first start) is read as empty, silently, and the file written. The
// end of the file or a value that does not read ends the reading silently
// and keeps what was read; a code or count outside its domain keeps the
// current value. Done when the file was read; the rewrite's failure is
// among its messages either way.
Outcome READ_QUIBLEN_PARAMS(std::string_view fileName);

// The 672 lines of the settings file as the current state gives them,
// without line ends.
std::vector<std::string> settingsFileLines();

}  // namespace core
