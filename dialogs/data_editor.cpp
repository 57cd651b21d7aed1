// The data editor's grid over the editor buffers.
#include "dialogs/data_editor.h"

#include <algorithm>
#include <string>

#include "core/code_tables.h"
#include "dialogs/data_set_lists.h"
#include "dialogs/module_state.h"
#include "dialogs/tabbed_frame.h"

namespace dialogs {

using namespace editor_grid;
using core::Int;
using core::Real;
using platform::DialogRecord;

namespace {

constexpr EditDescriptor kPG20_5{EditDescriptor::PG, 20, 5};
// The buttons of the automatic data entry, usable only while the editor
// holds the set.
constexpr int kGeneratorButtons[] = {1358, 1362, 1431, 1357};

DialogRecord& page() { return dataDialogRecords().page; }

// The blank row: size 0, size correction 1, data 0, data correction 1,
// error 0.
void blankRow(int i) {
    auto& E = dialogs::detail::moduleState().EDITOR_BUFFERS;
    E.EDITOR_SIZE(i) = 0.0f;
    E.EDITOR_SIZE_CORR(i) = 1.0f;
    E.EDITOR_DATA(i) = 0.0f;
    E.EDITOR_DATA_CORR(i) = 1.0f;
    E.EDITOR_ERROR(i) = 0.0f;
}

// A stored value as the editor shows it: 0 at or below 1e-30.
Real shown(Real v) { return v > core::kTiny ? v : 0.0f; }

int firstRowShown() {
    auto& E = dialogs::detail::moduleState().EDITOR_BUFFERS;
    return std::clamp<Int>(E.EDITOR_FIRST_ROW(std::clamp<Int>(E.EDITOR_SET, 1, core::kComponentSets)), 1,
                           kLastFirstRow);
}

// The columns of the grid: cell of grid row r and buffer column.
struct Column {
    int (*cell)(int r);
    dialogs::EditorColumn<Real> dialogs::EDITOR_BUFFERS_t::*buffer;
    const char* name;
};
constexpr Column kColumns[] = {
    {sizeCell, &dialogs::EDITOR_BUFFERS_t::EDITOR_SIZE, "Size"},
    {sizeCorrCell, &dialogs::EDITOR_BUFFERS_t::EDITOR_SIZE_CORR, "Size Correction"},
    {dataCell, &dialogs::EDITOR_BUFFERS_t::EDITOR_DATA, "Data"},
    {dataCorrCell, &dialogs::EDITOR_BUFFERS_t::EDITOR_DATA_CORR, "Data Correction"},
    {errorCell, &dialogs::EDITOR_BUFFERS_t::EDITOR_ERROR, "Data error"},
};

// Calls visit(page, column, grid row r, buffer value, buffer row i) for
// every cell of the rows the grid shows; false when the page has no grid.
template <typename Visit>
bool forEachShownCell(Visit visit) {
    DialogRecord& p = page();
    if (!pageHasEditor(p)) return false;
    auto& E = dialogs::detail::moduleState().EDITOR_BUFFERS;
    const int first = firstRowShown();
    for (int r = 1; r <= kRows; ++r) {
        const int i = first + r - 1;
        for (const Column& c : kColumns) visit(p, c, r, (E.*c.buffer)(i), i);
    }
    return true;
}

// The grid shows the buffer rows from `position` on (1 to 987), the rows
// shown until then taken into the buffers first, all of them or none: false
// when a refused cell keeps the grid where it was, at that cell.
bool showRowsFrom(int position) {
    auto& E = dialogs::detail::moduleState().EDITOR_BUFFERS;
    Int& firstRow = E.EDITOR_FIRST_ROW(std::clamp<Int>(E.EDITOR_SET, 1, core::kComponentSets));
    position = std::clamp(position, 1, kLastFirstRow);
    if (position == firstRow) return true;
    if (!storePage(READ_DATA_GROUP)) return false;
    firstRow = position;
    WRITE_DATA_GROUP();
    return true;
}

// The last row of the set in the buffers: the row before the first size at
// or below 1e-30 (the rows the page reader stores), row 1 for none.
int lastRowOfSet() {
    const auto& E = dialogs::detail::moduleState().EDITOR_BUFFERS;
    int i = 1;
    while (i <= dialogs::kEditorRows && E.EDITOR_SIZE(i) > core::kTiny) ++i;
    return std::clamp(i - 1, 1, dialogs::kEditorRows);
}

// A grid cell's column and grid row.
struct CellPlace {
    const Column* column = nullptr;
    int row = 0;
};
CellPlace placeOf(int id) {
    for (const Column& c : kColumns)
        for (int r = 1; r <= kRows; ++r)
            if (c.cell(r) == id) return {&c, r};
    return {};
}

// The keys in a cell move through every row of the buffers: a row up or
// down (Enter, which ends the cell's edit, as down), a page of 15 rows, the
// first row or the set's last. The grid scrolls so that the row is shown (a
// page key scrolls a whole page), and the cell of the same column in it
// takes the focus. The scroll bar follows.
bool moveInGrid(DialogRecord& p, int id, platform::DialogKey key) {
    using platform::DialogKey;
    const CellPlace at = placeOf(id);
    if (!at.column) return false;
    const int first = firstRowShown();
    const int row = first + at.row - 1;
    int target = row;
    int wantedFirst = first;
    switch (key) {
        case DialogKey::Up: target = row - 1; break;
        case DialogKey::Down:
        case DialogKey::Enter: target = row + 1; break;
        case DialogKey::PageUp:
            target = row - kRows;
            wantedFirst = first - kRows;
            break;
        case DialogKey::PageDown:
            target = row + kRows;
            wantedFirst = first + kRows;
            break;
        case DialogKey::First: target = 1; break;
        case DialogKey::Last:
            // What was typed in the grid counts.
            if (!storePage(READ_DATA_GROUP)) return true;
            target = lastRowOfSet();
            break;
    }
    target = std::clamp(target, 1, dialogs::kEditorRows);
    wantedFirst = std::clamp(std::clamp(wantedFirst, target - kRows + 1, target), 1, kLastFirstRow);
    if (!showRowsFrom(wantedFirst)) return true;
    platform::DLGSETINT(p, kScrollBar, firstRowShown(), platform::DLG_POSITION);
    platform::SetFocus({&p, at.column->cell(target - firstRowShown() + 1)});
    return true;
}

}  // namespace

bool pageHasEditor(DialogRecord& p) { return hasControl(p, kScrollBar); }

bool editorHoldsSet(int k) {
    const auto& I = core::DATASET_INFO;
    return I.PRESENT(k) == 0 || I.N_INTERVALS(k) + 1 <= dialogs::kEditorRows;
}

void loadEditorRows(int k) {
    auto& E = dialogs::detail::moduleState().EDITOR_BUFFERS;
    const auto& I = core::DATASET_INFO;
    const auto& P = core::DATASET_POINTS;
    for (int i = 1; i <= dialogs::kEditorRows; ++i) blankRow(i);
    if (I.PRESENT(k) == 0 || !editorHoldsSet(k)) return;

    const Int first = I.FIRST(k);
    const Int form = I.DATA_TYPE_IN(k);
    const bool frequency = form == core::DATA_FREQUENCY;
    const bool cumulative = form >= core::DATA_CUM_LESS;
    // The set's points, within the store and the buffers.
    const Int rows = std::clamp<Int>(I.LAST(k) - first + 1, 0,
                                     std::min<Int>(dialogs::kEditorRows - 1, core::kPointStoreSize - first));
    if (first < 1) return;
    for (Int r = 1; r <= rows; ++r) {
        const Int i = first + r - 1;
        E.EDITOR_SIZE(r) = shown(frequency ? P.POINT_SIZE2(i) : P.POINT_SIZE(i));
        E.EDITOR_DATA(r) = shown(P.POINT_DATA(i));
        E.EDITOR_SIZE_CORR(r) = shown(P.SIZE_CORR(i));
        E.EDITOR_DATA_CORR(r) = shown(P.DATA_CORR(i));
        E.EDITOR_ERROR(r) = shown(P.POINT_ERROR(i));
    }
    // The extra boundary behind the last point: its size correction, the
    // closing size of classified data, and for the cumulative forms the
    // whole last boundary (their N intervals have N + 1 values).
    const Int r = rows + 1;
    const Int i = first + rows;
    E.EDITOR_SIZE_CORR(r) = shown(P.SIZE_CORR(i));
    if (!frequency) E.EDITOR_SIZE(r) = shown(P.POINT_SIZE(i));
    if (cumulative) {
        E.EDITOR_DATA(r) = shown(P.POINT_DATA(i));
        E.EDITOR_DATA_CORR(r) = shown(P.DATA_CORR(i));
        E.EDITOR_ERROR(r) = shown(P.POINT_ERROR(i));
    }
}

void setUpEditorGrid(DialogRecord& p, int k) {
    if (!pageHasEditor(p)) return;
    const textio::logical enabled = textio::toLogical(editorHoldsSet(k));
    for (int r = 1; r <= kRows; ++r)
        for (const Column& c : kColumns) {
            platform::DLGSETLOG(p, c.cell(r), enabled, platform::DLG_ENABLE);
            platform::setKeyRoutine(p, c.cell(r), moveInGrid);
        }
    for (int id : kGeneratorButtons) platform::DLGSETLOG(p, id, enabled, platform::DLG_ENABLE);
    platform::DLGSETLOG(p, kScrollBar, enabled, platform::DLG_ENABLE);
    platform::DLGSETINT(p, kScrollBar, dialogs::kEditorRows, platform::DLG_RANGEMAX);
    platform::DLGSETINT(p, kScrollBar, kRows, platform::DLG_BIGSTEP);
    platform::DLGSETINT(p, kScrollBar, dialogs::detail::moduleState().EDITOR_BUFFERS.EDITOR_FIRST_ROW(k),
                        platform::DLG_POSITION);
    platform::DLGSETSUB(p, kScrollBar, CHANGESCROLLBARSUB);
}

void WRITE_DATA_GROUP() {
    const bool shown = forEachShownCell(
        [](DialogRecord& p, const Column& c, int r, Real& value, int) { setNumberText(p, c.cell(r), value, kPG20_5); });
    if (!shown) return;
    const int first = firstRowShown();
    for (int r = 1; r <= kRows; ++r) platform::DLGSETCHAR(page(), rowLabel(r), "Data " + std::to_string(first + r - 1));
}

void READ_DATA_GROUP(Refusals& refused) {
    forEachShownCell([&refused](DialogRecord& p, const Column& c, int r, Real& value, int i) {
        const std::string label = std::string(c.name) + " of Data " + std::to_string(i);
        readNumberText(refused, p, c.cell(r), value, {label, dialogs::detail::moduleState().EDITOR_BUFFERS.EDITOR_SET});
    });
}

void CHANGESCROLLBARSUB(DialogRecord& dlg, int, int) {
    int position = 1;
    platform::DLGGETINT(dlg, kScrollBar, position, platform::DLG_POSITION);
    // A refused cell keeps the grid, and the thumb, where they were.
    if (!showRowsFrom(position)) platform::DLGSETINT(dlg, kScrollBar, firstRowShown(), platform::DLG_POSITION);
}

void INITIALIZE_DIALOG_TEMP_ARRAYS(Int firstRow, Real a, Real b, Real c) {
    auto& E = dialogs::detail::moduleState().EDITOR_BUFFERS;
    for (Int i = std::max<Int>(firstRow, 1); i <= dialogs::kEditorRows; ++i) {
        E.EDITOR_SIZE(i) = a;
        E.EDITOR_DATA(i) = b;
        E.EDITOR_ERROR(i) = b;
        E.EDITOR_SIZE_CORR(i) = c;
        E.EDITOR_DATA_CORR(i) = c;
    }
}

int checkedEditorRows(Refusals& refused, int k) {
    const auto& E = dialogs::detail::moduleState().EDITOR_BUFFERS;
    constexpr int kMaxRows = dialogs::kEditorRows - 1;
    int rows = kMaxRows;
    while (rows > 0 && E.EDITOR_SIZE(rows) == 0.0f) --rows;
    const bool xy = core::DATASET_INFO.DATA_TYPE_IN(k) == core::DATA_XY;
    DialogRecord& p = page();
    // The grid row of buffer row i, 0 when the grid does not show it.
    auto gridRow = [&](int i) {
        const int r = i - firstRowShown() + 1;
        return pageHasEditor(p) && r >= 1 && r <= kRows ? r : 0;
    };
    auto typed = [&](int i) { return gridRow(i) != 0 && numberTextEdited(p, sizeCell(gridRow(i))); };
    // The first row that breaks a rule, refused on the control that shows it.
    auto refuse = [&](int i, const char* reason) {
        const int r = gridRow(i);
        const bool shownRow = r != 0;
        std::string text;
        if (!shownRow || !platform::DLGGETCHAR(p, sizeCell(r), text))
            text = E.EDITOR_SIZE(i) == 0.0f ? std::string() : numberText(E.EDITOR_SIZE(i), kPG20_5);
        const std::string label = "Size of Data " + std::to_string(i);
        reportRefusedNumber(refused, p, shownRow ? sizeCell(r) : kScrollBar, {label, k}, text, reason);
        return 0;
    };
    Real last = 0.0f;
    int direction = 0;  // +1 ascending, -1 descending, once two sizes are seen
    for (int i = 1; i <= rows; ++i) {
        const Real size = E.EDITOR_SIZE(i);
        if (size == 0.0f) return refuse(i, "a blank row may only follow the last row of the set.");
        if (xy) continue;
        if (!(size > 0.0f)) return refuse(i, "sizes must be above 0.");
        if (i > 1) {
            const int step = size > last ? 1 : size < last ? -1 : 0;
            // Of two sizes out of order, the one the user typed is named.
            if (step == 0 || (direction != 0 && step != direction))
                return refuse(typed(i - 1) && !typed(i) ? i - 1 : i, "sizes must be strictly ascending or descending.");
            direction = step;
        }
        last = size;
    }
    return rows;
}

}  // namespace dialogs
