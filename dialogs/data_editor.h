#pragma once
// The data editor of the input-data dialog (page 171): a grid of 15 rows by
// five columns (size, size correction, data, data correction, data error)
// with a label before each row and a vertical scroll bar, a window on the
// buffers EDITOR_BUFFERS (dialogs/state_blocks.h), which hold the points of
// one component set (EDITOR_SET) while the dialog is open.
//
// Grid row r (1..15) shows buffer row EDITOR_FIRST_ROW(EDITOR_SET) + r - 1,
// labelled "Data <row>". A cell shows its value with 1PG20.5 and is read
// from its whole text; a cell the user did not touch reads back the value
// it was written from. Typed values reach the buffers when the grid is read:
// on scrolling, on a tab change, on OK and before a button of the automatic
// data entry fills a column.
//
// The keyboard reaches every row: in a cell, Up and Down move one row,
// Page Up and Page Down 15 (the grid scrolls by a page), Ctrl+Home to row 1
// and Ctrl+End to the set's last row (the last before the first blank
// size); the grid scrolls to show the row, whose cell in the same column
// takes the focus.
//
// A set that the buffers cannot hold (more than 1000 intervals) is shown as
// blank rows with the grid, its scroll bar and the automatic data entry
// disabled; it is neither loaded nor stored through the editor.
#include "core/state.h"
#include "dialogs/state_blocks.h"
#include "platform/api/dialog.h"

namespace dialogs {

struct Refusals;  // tabbed_frame.h: where a reader's refused texts go

// Control ids of the grid on page 171.
namespace editor_grid {
inline constexpr int kRows = 15;
inline constexpr int kScrollBar = 1355;
inline constexpr int kLastFirstRow = dialogs::kEditorRows - kRows + 1;  // 987
// The edit control of grid row r (1..15) in each column.
constexpr int sizeCell(int r) { return 1456 + r; }
constexpr int sizeCorrCell(int r) { return 1471 + r; }
constexpr int dataCell(int r) { return 1486 + r; }
constexpr int dataCorrCell(int r) { return 1501 + r; }
constexpr int errorCell(int r) { return 1431 + r; }
// The label of grid row r: 1373, then 1379 to 1392.
constexpr int rowLabel(int r) { return r == 1 ? 1373 : 1377 + r; }
}  // namespace editor_grid

// Shows the 15 buffer rows from EDITOR_FIRST_ROW(EDITOR_SET) in the grid of
// the input-data page, with their labels.
void WRITE_DATA_GROUP();
// Takes the grid's 15 rows into the buffers at the rows shown.
void READ_DATA_GROUP(Refusals& refused);
// Callback of scroll bar 1355: the grid's rows go back into the buffers,
// then the grid shows the rows from the new position (987 at most).
void CHANGESCROLLBARSUB(platform::DialogRecord& dlg, int id, int callbackType);
// Buffer rows firstRow to 1001 get size a, data and error b, size and data
// correction c.
void INITIALIZE_DIALOG_TEMP_ARRAYS(core::Int firstRow, core::Real a, core::Real b, core::Real c);

// ---- for the page writer and reader
// Whether the editor holds component set k: absent, or of at most 1000
// intervals.
bool editorHoldsSet(int k);
// Loads set k's points into the buffers, blank rows behind them (all rows
// blank for an absent set or one the editor cannot hold). Values at or
// below 1e-30 are taken as 0.
void loadEditorRows(int k);
// The grid and the automatic data entry of the page enabled for a set the
// editor holds, disabled otherwise; the scroll bar set up for set k
// (1..1001, pages of 15, at EDITOR_FIRST_ROW(k)) with its callback.
void setUpEditorGrid(platform::DialogRecord& page, int k);
// Whether the page has the editor (page 171, not 147).
bool pageHasEditor(platform::DialogRecord& page);

// The rows of set k in the buffers, checked as the text editor of the input
// data checks its table: the rows up to the last with a size (1000 at
// most), every size among them above 0 (not blank) and the sizes strictly
// ascending or descending (X-Y data take their x values as they stand).
// The number of those rows, or 0 with the first row that breaks a rule
// refused (refuseValue) naming the row, its size and the rule, on its cell
// when the grid shows it and on the scroll bar otherwise.
int checkedEditorRows(Refusals& refused, int k);

}  // namespace dialogs
