#pragma once
// The multi-fit window's grid of file cells (MULTIFIT_GRID,
// app/state_blocks.h): where each listed file's cell lies in the window,
// which cell a click hits, and the entry codes by which the multi-plot list
// names cells.
//
// Geometry, in the window's pixels: every cell is 13 high; row 1 holds the
// three buttons ("Fit All" 10..66, MultiPlot 70..150, "Refresh" 154..202,
// y 0..13). Files fill column 1 from row 3 (y 13) to row 501, then each
// further column from row 2 (y 13) to row 501, 4999 files in all. A cell is
// as wide as the widest name of its column at 8 pixels a character; column
// 1 starts at x 10, each next one 15 pixels right of the widest name before.
//
//   clearGrid();
//   placeGridButtons();
//   for (const std::string& f : platform::findFiles("*.QBL"))
//       if (!addGridFile(f)) break;                  // the grid is full
//   if (auto cell = gridCellAt(x, y)) ...            // a click
#include <optional>
#include <string_view>

#include "core/state.h"

namespace app {

inline constexpr int kGridCharWidth = 8;   // pixels per character of a name
inline constexpr int kGridRowHeight = 13;  // pixels per row
inline constexpr int kGridRowsPerColumn = 500;
inline constexpr int kGridMaxFiles = 4999;
inline constexpr int kGridFirstX = 10;     // x of column 1
inline constexpr int kGridColumnGap = 15;  // pixels between columns

struct GridCell {
    core::Int column = 0;
    core::Int row = 0;
    friend bool operator==(const GridCell&, const GridCell&) = default;
};

// The entry code of a cell, (column - 1) x 510 + row, and its exact
// inverse (row 510 stays in its column).
core::Int entryCode(GridCell cell);
GridCell cellOfEntry(core::Int code);

// Every cell empty: boxes -1, names blank, nothing listed.
void clearGrid();
// The three buttons of row 1 and the listing's start (column 1, x 10, the
// first file in row 3).
void placeGridButtons();
// Lists a file (its name as it stands in the folder) in the next cell; the
// grid name is the part before its last "." (the whole name when it has
// none). Returns the cell, or nothing when the grid is full.
std::optional<GridCell> addGridFile(std::string_view fileName);

// The first cell, column by column and row by row, that holds (x, y)
// strictly inside its box; nothing for a click on a border or beside every
// cell.
std::optional<GridCell> gridCellAt(core::Int x, core::Int y);
// The first listed cell whose grid name equals the name (blank-padded, in
// all 255 characters).
std::optional<GridCell> gridCellNamed(std::string_view name);

// Number of listed cells, and the right and lower edge of every cell with
// content (pixels).
core::Int listedCount();
core::Int gridRight();
core::Int gridBottom();

}  // namespace app
