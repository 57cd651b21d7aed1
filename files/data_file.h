#pragma once
// The data file (extension qbl): the program's own store of everything
// loaded. Each component set that holds data is a block with its texts,
// input settings and points, converted settings and points and fitting
// settings; the composite follows with its settings and points. Written in
// version 20081; read in all four generations, told apart by the first line:
//   "2" and a version of 20071 or later   READER2007 (the current layout)
//   "2" ... below 20071, "F" or later     READERNEW  (the numbered versions before)
//   "D", "E"                              READER_E   (one set, layouts D and E)
//   any other character below "D"         READEROLD  (one set, plain layout
//                                         and layouts A, B, C)
// Names are file names as the user chose them (trailing blanks are not part
// of a name); every reader opens its file for reading only.
#include <string_view>

#include "core/outcome.h"
#include "core/state.h"

namespace files {

inline constexpr core::Int kDataFileVersion = 20081;

// Writes all present data sets to the file of that name, converting the
// component sets first. The file is replaced only once it has been written
// whole. Fails ("File not written", naming the file as given) when nothing
// was written (a blank name, a name beginning "NONE", or a file that cannot
// be written). The set argument (the callers pass CURRENT_SET) does not
// change what is written.
core::Outcome WRITER(std::string_view name, core::Int set);

// Reads a data file of any generation into the component slots from `slot`
// (1 to 4) on, as many as it holds and as fit before the composite's slot.
// The file is read whole first, so that a file that cannot be read (a
// folder, a device, a pipe, one beyond the limits of data files, a read
// error) changes nothing; the outcome says why ("File not read"). A file is
// taken whole or not at all: one whose first line names no generation,
// that holds fewer blocks than it announces, that breaks off inside a block
// (or inside its composite block), holds a value that does not read (not a
// finite number, or too wide for its field), or sizes that are not above 0
// or not strictly ascending or descending, is refused: the sets, their
// settings, texts and everything shown stay as they were, and one message
// ("read error", saying what was found there: "\"abc\" is not a number",
// "the file ends before the 4 intervals it announces", "sizes not
// ascending (3.0 after 4.0)") names the file and the line where reading
// stopped. A file
// that ends after its last block without a composite block is whole. Sets
// cut at the store's limit say "Data limit exceeded"; blocks beyond slot 4
// are read (a file with a damaged one is refused as above) but left out,
// and said ("Data sets left out"); a first class boundary of
// 0 in the oldest generations is replaced, and said; each message names the
// file. Done when a set was loaded.
//
// `slotLabel` Kept leaves the labels of the slots read into as they are,
// of every block the file holds (while MultiPlot is on, the multi-plot
// list's entries own labels 1 to 15).
enum class SlotLabel { Taken, Kept };
core::Outcome READER(std::string_view name, core::Int slot, SlotLabel slotLabel = SlotLabel::Taken);

// The generations' readers (READER picks one by the first line); their
// outcomes say what READER's say of their generation.
core::Outcome READER2007(std::string_view name, core::Int slot);
core::Outcome READERNEW(std::string_view name, core::Int slot);
core::Outcome READEROLD(std::string_view name, core::Int slot);
core::Outcome READER_E(std::string_view name, core::Int slot);

}  // namespace files
