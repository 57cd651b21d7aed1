#pragma once
// What the readers of data files and foreign files share when they load a
// component set.
#include <string>
#include <string_view>

#include "core/data_sets.h"
#include "core/outcome.h"
#include "core/state.h"
#include "core/text_file.h"

namespace files {

class LineInput;
using core::Int;

// Marks set k present and converts it with its fit range as interval
// indices (FIT_FIRST, FIT_LAST): its fitting boundaries become the edges of
// that range, recorded as converted, and stay unset where the range reaches
// the set's ends. The composite view is switched on and N_SETS counts up to
// the highest present component set.
void convertLoadedSet(core::Int k);

// A file name as texts of 255 characters hold it (titles, messages).
std::string text255(std::string_view name);

// ---------------------------------------------------------------- data files

// A data file's text, read whole within the limits of data files; fails,
// saying why ("File not read"), when it cannot be read.
core::Outcome readDataFileText(std::string_view name, std::string& text);

// The steps that every data-file reader takes on the component set it
// fills, in this order: place the set in the point store, reset its fit
// state, read its points, and finish it (density, conversion). When a line
// of the points does not read, the set is cut to the points read completely
// and finished all the same.

// Places component set k (1..4) for n intervals behind the set before it
// (core::placeSet; the data-limit message in the outcome when they do not
// all fit before the composite's slot), marks it present and enters its
// points anew (core::enterSetAnew, the extra boundary element included).
// Returns the intervals kept; 0 (and nothing changed) when there is no room
// at all.
Int placeReadSet(Int k, Int n, core::Outcome& outcome);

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
// unless the row says otherwise. Returns -1 when every row was read, else
// the rows read completely (as cutReadSet takes them).
Int readSetPoints(LineInput& in, Int k, Int pointsInFile, RowLayout layout);

// Cuts set k to the points of its first `rowsRead` rows (for classified and
// cumulative data the last of them gives the closing boundary; core::cutSet
// re-packs the later sets); a set left without an interval is no longer
// present.
void cutReadSet(Int k, Int rowsRead);

// Finishes a set: its density in kg/m3, its conversion, and N_SETS the
// highest component set present (unchanged when none is).
void finishReadSet(Int k);

// The remembered unit of the set's display weighting becomes its display
// weighting unit (the conversion takes the display unit from there).
void rememberDisplayWeightUnit(Int k);

}  // namespace files
