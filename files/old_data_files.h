#pragma once
// What the readers of the two oldest data-file generations (READEROLD and
// READER_E, declared in files/data_file.h) share with their tests.
#include <string>
#include <string_view>

#include "core/outcome.h"
#include "core/state.h"

namespace files {

// The readers of the two oldest generations over a file's text read whole
// (READER has read its first line), `file` naming it in what they say:
// READEROLD's layouts and READER_E's. Done when set `slot` was loaded. A
// file that breaks off, a line that does not read (but for READER_E's
// parameter and freeze fields, which keep their values), or sizes that are
// not above 0 or not strictly in order are refused with one message saying
// where reading stopped; the caller gives back what was read
// (StateCheckpoint). A first class boundary of 0 is replaced, and said.
core::Outcome readOldestFile(std::string text, std::string_view file, core::Int slot);
core::Outcome readIntermediateFile(std::string text, std::string_view file, core::Int slot);

// The sizes that the oldest files leave out, derived from those they hold
// (set k placed and read, before its conversion):
//   classified and cumulative data (the rows hold boundaries): the mid size
//     of each interval, the arithmetic mean of its boundaries, or their
//     geometric mean when the x axis is "LOG";
//   frequency data (the rows hold mid sizes s1..sN): the boundaries, the
//     first s1 - (sN - s1) / N / 2, or s1 / sqrt((sN / s1)^(1/N)) on a "LOG"
//     axis, each next one mirrored about the mid size between them.
void deriveOldFileSizes(core::Int k);

}  // namespace files
