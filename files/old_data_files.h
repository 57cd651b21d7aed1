#pragma once
// What the readers of the two oldest data-file generations (READEROLD and
// READER_E, declared in files/data_file.h) share with their tests.
#include <string>

#include "core/outcome.h"
#include "core/state.h"

namespace files {

// The readers of the two oldest generations over a file's text read whole
// (READER has read its first line): READEROLD's layouts and READER_E's.
// Done when set `slot` was loaded; neither says anything of its own (a set
// cut at the store's limit aside).
core::Outcome readOldestFile(std::string text, core::Int slot);
core::Outcome readIntermediateFile(std::string text, core::Int slot);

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
