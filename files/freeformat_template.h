#pragma once
// The free-format template file (extension "fff"): how a foreign text table
// is read (core::FREEFORMAT with the template's units in core::UNITS), in
// 15 keyed lines of version 3. Versions 2 (without the data-type line) and
// 1 (no version line, no data-type line, no column lines) are read too.
//
// Each line is a 50-character key ending in ":" in column 50 and a value
// from column 51: I5 for counts and codes, F15.5 for the density, I1 and I2
// for units and columns. The keys are not compared on reading; the lines
// are taken by position. Lines 14 and 15 carry the size-correction and the
// data-correction columns under the keys "File column with weighting data
// correction data" and "File column with include/exclude flags"
// (core::kColumnKinds): the format's keys stay as they are, and what a
// line holds is told by its place alone.
#include <string>
#include <string_view>

#include "core/outcome.h"
#include "core/state.h"

namespace files {

inline constexpr core::Int kTemplateVersion = 3;

// Writes the template in version 3 under the name (a name buffer as the
// file dialogs fill it, or a plain name), creating or replacing the file.
// A file that cannot be written is left as it was, and the outcome says so
// ("File not written"). The current data set is not used.
core::Outcome WRITEFFPFL(std::string_view fileName, core::Int currentSet = 0);

// Reads a template of version 1, 2 or 3 into the template and rebuilds the
// column map. Values a version lacks keep theirs. A template is taken
// whole or not at all: a file that cannot be read (a folder, a device, a
// pipe, beyond 1 MB or a line beyond 64 KB, a read error), one whose first
// line is no template's (a "version" key with 1 to 3 in columns 51-55, or
// for the first version nine lines each with a number after column 50: "it
// is not a free-format file template"), one that breaks off or holds a
// value that does not read, and one with a count below 0, a file column
// outside 0 to 10 or a code outside its list (naming the line, the value
// and what may stand there) change nothing, and the reading fails, saying
// why ("File not read").
core::Outcome READFFPFL(std::string_view fileName, core::Int currentSet = 0);

// Whether a file's text begins as a template does (the test READFFPFL
// makes of its first lines).
bool isFreeFormatTemplate(const std::string& text);

}  // namespace files
