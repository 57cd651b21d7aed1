#pragma once
// What the readers of data files and foreign files share when they load a
// component set.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/data_sets.h"
#include "core/outcome.h"
#include "core/state.h"
#include "core/state_checkpoint.h"
#include "core/text_file.h"

namespace files {

class LineInput;
using core::Int;

// Marks set k present and converts it with the fitting boundaries it has
// (the caller clears them for a set entered anew or resized); the
// composite of the sets held before is forgotten (core::forgetComposite).
// The composite view is switched on and N_SETS counts up to the highest
// present component set.
void convertLoadedSet(core::Int k);

// A file name as texts of 255 characters hold it (titles, messages).
std::string text255(std::string_view name);

// ---------------------------------------------------------------- whole or not at all

// A file is taken whole or not at all. The readers write into the shared
// state as they read; the blocks they may change there (those marked
// Restored in core/state_blocks.h) are copied when the reading starts, and a
// file that is refused puts the copy back, so that the sets, their settings
// and everything shown are as they were (core/state_checkpoint.h).
using core::StateCheckpoint;

// Messages of refused files: caption "read error", "read error: " and what
// was found there, then the file and the line (aboutFile).
//   a line that does not read, or the file ended inside a block: what the
//   input kept as its fault ("\"abc\" is not a number"), or at the end of
//   the file "the file ends inside a data set"
core::Message readErrorAt(std::string_view file, const LineInput& in);
//   a size that is 0 or below, repeats, or turns back against the order
//   (SizeOrder::fault)
core::Message badSizeAt(std::string_view file, Int line, std::string_view fault);

// The order of a table's sizes: every size above 0, and all of them
// ascending or all descending, strictly (the second size fixes which).
class SizeOrder {
public:
    // False for a size of 0 or below, or one that repeats or turns back.
    bool take(core::Real size);
    Int taken() const { return taken_; }
    // Why a size was not taken: "a size of 0 or below (-1.5)", "a size
    // repeated (4.0)", "sizes not ascending (3.0 after 4.0)" or "sizes not
    // descending (5.0 after 4.0)".
    std::string fault(core::Real size) const;

private:
    core::Real last_ = 0.0f;
    bool descending_ = false;
    Int taken_ = 0;
};

// ---------------------------------------------------------------- data files

// A data file's text, read whole within the limits of data files; fails,
// saying why ("File not read"), when it cannot be read.
core::Outcome readDataFileText(std::string_view name, std::string& text);

// The steps that every data-file reader takes on the component set it
// fills, in this order: place the set in the point store, reset its fit
// state, read its points, and finish it (density, conversion). A line of
// the points that does not read, or sizes out of order, refuse the file
// (the caller puts its StateCheckpoint back).

// Places component set k (1..4) for n intervals behind the set before it
// (core::placeSet; the data-limit message in the outcome, naming the file,
// when they do not all fit before the composite's slot), marks it present
// as read from the file (DATA_FILE_NAME), forgets the composite of the
// sets held before (core::forgetComposite) and enters its points anew
// (core::enterSetAnew, the extra boundary element included). Returns the
// intervals kept; 0 (and nothing changed) when there is no room at all.
Int placeReadSet(Int k, Int n, std::string_view file, core::Outcome& outcome);

// The fit state of a set entered anew: display flag and modes 1 to 3 not
// shown, display size type and weighting those of the input, result slots
// 4, 5 and 6 of every mode 0, -1e30 and 1e30, no fitting boundaries and no
// fit range (what the file keeps of them is read afterwards).
void resetReadSetFitState(Int k);

// How a generation of the data file writes an input row, in free layout:
//   Current      size, size corr., data, data corr., blank, error, density,
//                include flag; boundary row: size, size corr. (and the
//                data of cumulative forms)
//   WithInclude  size, data, size corr., data corr., blank, error, include
//                flag; boundary row: size (and the data of cumulative forms)
//   Plain        the same without the include flag
enum class RowLayout { Current, WithInclude, Plain };

// Reads the rows of placed set k from the file: one for each of the
// `pointsInFile` points the file holds, then for classified and cumulative
// data the boundary row. Frequency data give the points' own sizes, every
// other form the boundaries. Rows beyond the points the store kept are read
// and dropped, the first of them closing the intervals kept. A value the
// file leaves empty keeps what the store holds; the include flag is true
// unless the row says otherwise.
//
// The sizes of every row, the boundary row's included, must be above 0 and
// strictly ascending or descending (X-Y data aside, whose x values are
// taken as they stand); with `zeroFirstBoundary` (the oldest generations) a
// first boundary of classified or cumulative data at or below 1e-30 (a
// class that starts at zero) is let through, for replaceZeroFirstBoundary.
struct RowsRead {
    enum class Stop { None, Unreadable, BadSize } stop = Stop::None;
    Int badSizeLine = 0;             // the line of the row whose size is out of order
    std::string badSize;             // and why (SizeOrder::fault)
    Int firstRowLine = 0;            // the line of the set's first row
    bool zeroFirstBoundary = false;  // a first boundary at or below 1e-30 was let through
    bool ok() const { return stop == Stop::None; }
};
RowsRead readSetPoints(LineInput& in, Int k, Int pointsInFile, RowLayout layout, bool zeroFirstBoundary = false);

// The first class boundary of classified or cumulative set k, read at or
// below 1e-30 (readSetPoints let it through): it continues the geometric
// step of the next two boundaries, s1 = s2 x s2 / s3, and a note says so
// (naming the file and the row's line). False, nothing changed, when the
// set has fewer than three boundaries or the new one does not continue
// their order.
bool replaceZeroFirstBoundary(Int k, std::string_view file, Int line, core::Outcome& said);

// Finishes a set: its density in kg/m3, its conversion, and N_SETS the
// highest component set present (unchanged when none is).
void finishReadSet(Int k);

// The remembered unit of the set's display weighting becomes its display
// weighting unit (the conversion takes the display unit from there).
void rememberDisplayWeightUnit(Int k);

}  // namespace files
