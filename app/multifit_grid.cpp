/*
 * Lays out the multi-fit window's grid of cells, with three buttons in row 1 and file names below,
 * and finds a cell by pixel position or by name. Each cell's box, shown name, file name and listed
 * flag live in the shared module state's MULTIFIT_GRID arrays, indexed by column and row.
 * GRID_LAYOUT carries the placement cursor from one addGridFile call to the next. clearGrid
 * belongs before placeGridButtons and the addGridFile calls, since it marks every box as unset
 * with -1.
 */
#include "app/multifit_grid.h"

#include <algorithm>

#include "app/module_state.h"
#include "textio/logical.h"
#include "textio/text.h"

namespace app {
namespace {

using core::Int;

// The first index of GRID_BOX, one-based like the column and row indices.
enum Edge { kXMin = 1, kYMin = 2, kXMax = 3, kYMax = 4 };

void setBox(GridCell c, Int xmin, Int ymin, Int xmax, Int ymax) {
    auto& box = app::detail::moduleState().MULTIFIT_GRID->GRID_BOX;
    box(kXMin, c.column, c.row) = xmin;
    box(kYMin, c.column, c.row) = ymin;
    box(kXMax, c.column, c.row) = xmax;
    box(kYMax, c.column, c.row) = ymax;
}

// Every file cell of the column from row 2 to lastRow as wide as the
// column's widest name.
void widenColumn(Int column, Int lastRow, Int widest) {
    auto& box = app::detail::moduleState().MULTIFIT_GRID->GRID_BOX;
    // Starts at row 2 so the buttons in row 1 keep their widths; a box whose xmin is still -1 has
    // not been placed and is skipped.
    for (Int r = 2; r <= lastRow; ++r)
        if (box(kXMin, column, r) >= 0) box(kXMax, column, r) = box(kXMin, column, r) + widest * kGridCharWidth;
}

// Scans column by column and row by row, so when several cells pass, the lowest column wins, then
// the lowest row.
template <typename Test>
std::optional<GridCell> firstCell(Test test) {
    for (Int c = 1; c <= kGridColumns; ++c)
        for (Int r = 1; r <= kGridRows; ++r)
            if (test(c, r)) return GridCell{c, r};
    return std::nullopt;
}

}  // namespace

// Numbers cells column-major from 1: column 2, row 3 gives kGridRows + 3, which cellOfEntry maps
// back to {2, 3}.
Int entryCode(GridCell cell) { return (cell.column - 1) * kGridRows + cell.row; }

GridCell cellOfEntry(Int code) { return {(code - 1) / kGridRows + 1, (code - 1) % kGridRows + 1}; }

void clearGrid() {
    auto& g = *app::detail::moduleState().MULTIFIT_GRID;
    g.GRID_BOX.fill(-1);
    g.GRID_NAME.fill(core::Text255());
    g.GRID_FILE.fill(core::Text255());
    g.GRID_LISTED.fill(core::kFalse);
}

void placeGridButtons() {
    // Each button as wide as its label at 8 pixels a character ("MultiPlot"
    // counted as 10), 4 pixels apart.
    setBox({1, 1}, 10, 0, 10 + 7 * kGridCharWidth, kGridRowHeight);
    setBox({2, 1}, 70, 0, 70 + 10 * kGridCharWidth, kGridRowHeight);
    setBox({3, 1}, 154, 0, 154 + 6 * kGridCharWidth, kGridRowHeight);
    app::detail::moduleState().MULTIFIT_GRID->GRID_LAYOUT = {};  // column 1 at x 10, next y 13, first file in row 3
}

std::optional<GridCell> addGridFile(std::string_view fileName) {
    auto& g = *app::detail::moduleState().MULTIFIT_GRID;
    auto& L = g.GRID_LAYOUT;
    // Once every column is full, the file is not placed and the layout stays as it was.
    if (L.COLUMN > kGridColumns) return std::nullopt;
    const std::size_t dot = fileName.rfind('.');
    // The shown name drops everything from the last dot on; a name with no dot is shown whole.
    const std::string_view base = dot == std::string_view::npos ? fileName : fileName.substr(0, dot);
    const Int length = static_cast<Int>(std::min<std::size_t>(base.size(), core::Text255::size()));

    L.WIDEST = std::max(L.WIDEST, length);
    const GridCell cell{L.COLUMN, ++L.ROW_COUNTER};
    g.GRID_NAME(cell.column, cell.row) = base;
    g.GRID_FILE(cell.column, cell.row) = fileName;
    g.GRID_LISTED(cell.column, cell.row) = core::kTrue;
    setBox(cell, L.COLUMN_X, L.NEXT_Y, L.COLUMN_X + length * kGridCharWidth, L.NEXT_Y + kGridRowHeight);
    L.NEXT_Y += kGridRowHeight;

    // Each new file widens the cells already placed in its column to the widest name so far, so a
    // column's boxes share one right edge.
    widenColumn(cell.column, cell.row, L.WIDEST);
    if (L.ROW_COUNTER > kGridRowsPerColumn) {
        // The column is full (its last file in row 501): the next one starts
        // beside its widest name, its first file in row 2.
        L.COLUMN_X += L.WIDEST * kGridCharWidth + kGridColumnGap;
        L.NEXT_Y = kGridRowHeight;
        L.ROW_COUNTER = 1;
        L.WIDEST = 0;
        ++L.COLUMN;
    }
    return cell;
}

std::optional<GridCell> gridCellAt(Int x, Int y) {
    const auto& box = app::detail::moduleState().MULTIFIT_GRID->GRID_BOX;
    return firstCell([&](Int c, Int r) {
        // The comparisons are strict, so a click exactly on a box's edge hits no cell; the buttons
        // in row 1 are matched too.
        return box(kYMin, c, r) < y && y < box(kYMax, c, r) && box(kXMin, c, r) < x && x < box(kXMax, c, r);
    });
}

std::optional<GridCell> gridCellNamed(std::string_view name) {
    const auto& g = *app::detail::moduleState().MULTIFIT_GRID;
    return firstCell([&](Int c, Int r) {
        return textio::isTrue(g.GRID_LISTED(c, r)) && textio::equalPadded(g.GRID_NAME(c, r).view(), name);
    });
}

Int listedCount() {
    const auto& listed = app::detail::moduleState().MULTIFIT_GRID->GRID_LISTED;
    return static_cast<Int>(std::count_if(listed.begin(), listed.end(), textio::isTrue));
}

Int gridRight() {
    // Unset boxes hold -1, so an empty grid yields 0.
    Int right = 0;
    for (Int c = 1; c <= kGridColumns; ++c)
        for (Int r = 1; r <= kGridRows; ++r)
            right = std::max(right, app::detail::moduleState().MULTIFIT_GRID->GRID_BOX(kXMax, c, r));
    return right;
}

Int gridBottom() {
    Int bottom = 0;
    for (Int c = 1; c <= kGridColumns; ++c)
        for (Int r = 1; r <= kGridRows; ++r)
            bottom = std::max(bottom, app::detail::moduleState().MULTIFIT_GRID->GRID_BOX(kYMax, c, r));
    return bottom;
}

}  // namespace app
