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
// 1PG15.4 (axis-limit use flag and limit). A real whose 1PG15.4 text would
// not read back to the same 32-bit value has as many more digits as it
// needs in the same 15 columns. Section headers are right-aligned in 50
// columns.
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
// that of a write-protected file, is said once while the program runs. Any
// other failure (a read-only folder, a full disk) is said once, until a
// save succeeds; the saves that fail meanwhile give a failed outcome
// without a message.
Outcome saveSettingsFile();

// Reads a settings file of version 20089 or any earlier one into the state,
// keeping out the sections that the file marks as not kept, then rewrites
// the program's own settings file (saveSettingsFile) from the state that
// results. The file is read whole first: one that cannot be read (a
// folder, a device, a pipe, beyond 1 MB or a line beyond 64 KB, a read
// error) changes nothing, the settings file neither, and the outcome says
// why ("File not read"); but the program's own settings file missing (its
// first start) is read as empty, silently, and the file written. A file of
// the user's whose first line is not a settings file's (the key "Version"
// and an integer in columns 51-55) is refused alike ("it is not a Quiblen
// parameter file"). A file that cannot be read to the last line its
// version and its own section switches call for keeps what was read
// before the line where it stops, which one message names ("Settings file
// damaged"); the program's own settings file so damaged (or empty, or of
// another kind) is first kept beside itself as damagedCopyName (replacing
// an older copy; a name the program chose, with the file's own permission
// bits and the user's read and write), and is not written again when that
// copy cannot be written. The program's own settings file is read only
// through links of the user or of root, and only when it belongs to the
// user or root (NamedBy::Program, checked on what is opened): through
// anyone else's link, or from anyone else's file, nothing is read, copied
// or written, and this is said once while the program runs ("Settings file
// not read"); the settings stay as they were.
// The last line, when it has no line end and is shorter than the field the
// writer gives its value, was cut inside that value: it is not taken, and
// the message names it. A file of a version newer than this one is read as
// far as this version knows and said so; the program's own is kept as
// damagedCopyName first, as what it holds beyond is lost when it is written
// again. A version below 1 is no settings file's. A code or count outside
// its domain keeps the current value. Done when the file was read; the
// rewrite's failure is among its messages either way.
Outcome READ_QUIBLEN_PARAMS(std::string_view fileName);

// Where a damaged settings file is kept before the file is written again:
// "<settings file>.damaged".
std::string damagedCopyName(const std::string& settingsPath);

// The 672 lines of the settings file as the current state gives them,
// without line ends.
std::vector<std::string> settingsFileLines();

}  // namespace core
