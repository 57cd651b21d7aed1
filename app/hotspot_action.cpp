// The plot window's mouse: hot spots, plot-area clicks, dragging
// and the cursor.
#include "app/hotspot_action.h"

#include <cmath>

#include "app/dialog_commands.h"
#include "app/module_state.h"
#include "app/plot_annotations.h"
#include "app/plot_text_box.h"
#include "app/refresh.h"
#include "core/code_tables.h"
#include "dialogs/data_conditioning.h"
#include "dialogs/fit_parameters_dialog.h"
#include "dialogs/plot_labels.h"
#include "platform/api/graphics.h"
#include "platform/api/mouse.h"
#include "plot/mapping.h"

namespace app {

namespace {

using core::Int;
using platform::CursorShape;
using textio::isTrue;

using hot_spot::kFirstSelector;
using hot_spot::kLastSelector;
using hot_spot::kTableHandle;
using hot_spot::kTextBoxHandle;

// The press, release or move in window units.
void setClick(Int x, Int y) {
    // Every hit test, drag offset and frame check in this file reads CLICK_X and CLICK_Y, so this
    // conversion must run before any of them.
    const platform::WindowPoint w = platform::windowFromViewport({x, y});
    app::detail::moduleState().MOUSE_STATE.CLICK_X = w.x;
    app::detail::moduleState().MOUSE_STATE.CLICK_Y = w.y;
}

// A left press or release at (x, y): where, and which event it was.
void leftButtonEvent(Int x, Int y, bool press) {
    auto& M = app::detail::moduleState().MOUSE_STATE;
    setClick(x, y);
    M.LEFT_EVENT = core::kTrue;
    M.RIGHT_EVENT = core::kFalse;
    // PRESS_EVENT and RELEASE_EVENT are always opposite here. HOTSPOT_ACTION uses them to tell the
    // start of a drag from its end.
    M.PRESS_EVENT = textio::toLogical(press);
    M.RELEASE_EVENT = textio::toLogical(!press);
}

// Strictly inside the graph frame (a point on its border is outside).
bool insideFrame(double x, double y) {
    // The comparisons are strict, so a click exactly on kFrameLeft counts as outside and starts no
    // plot-area refresh.
    return plot::kFrameLeft < x && x < plot::kFrameRight && plot::kFrameTop < y && y < plot::kFrameBottom;
}

bool present(Int set) { return core::DATASET_INFO.PRESENT(set) > 0; }

// The two handles are the only hot spots whose index stays in HOTSPOT_INDEX between press and
// release.
bool dragging(Int index) { return index == kTableHandle || index == kTextBoxHandle; }

// Moves an anchor by the way the mouse went since the press.
void moveAnchor(Int& x, Int& y) {
    // The new position is the anchor plus (CLICK_X - DRAG_START_X), truncated toward zero. For
    // example, anchor 100, press at 40 and release at 55.5 give 115. CLICK must already hold the
    // release position.
    x = static_cast<Int>(std::trunc(x + app::detail::moduleState().MOUSE_STATE.CLICK_X -
                                    app::detail::moduleState().MOUSE_STATE.DRAG_START_X));
    y = static_cast<Int>(std::trunc(y + app::detail::moduleState().MOUSE_STATE.CLICK_Y -
                                    app::detail::moduleState().MOUSE_STATE.DRAG_START_Y));
}

}  // namespace

void DOLEFTMOUSEBUTTON(Int&, Int& x, Int& y) {
    auto& M = app::detail::moduleState().MOUSE_STATE;
    leftButtonEvent(x, y, true);
    // An index of 0 means no hot spot was hit.
    M.HOTSPOT_INDEX = hotSpotAt(M.CLICK_X, M.CLICK_Y);
    if (M.HOTSPOT_INDEX == 0) {
        M.HOTSPOT_REFRESH = core::kFalse;
        // Outside the frame, or while the composite is shown, nothing happens. HOTSPOT_INDEX stays
        // 0, so the matching release returns at once.
        if (!insideFrame(M.CLICK_X, M.CLICK_Y) || core::DATASET_INFO.CURRENT_SET == core::kCompositeSet) return;
        PLOTREFRESH({.click = {.left = true, .x = M.CLICK_X, .y = M.CLICK_Y}});
        // The release of a click in the plot area is not passed on.
        M.LEFT_DOWN_LATCH = core::kFalse;
        return;
    }
    // For a handle this records the drag start and keeps the index. Any other hot spot runs its
    // action and resets the index.
    HOTSPOT_ACTION();
}

void DOLEFTMOUSEBUTTONUP(Int&, Int& x, Int& y) {
    auto& M = app::detail::moduleState().MOUSE_STATE;
    leftButtonEvent(x, y, false);
    // Only a pending drag keeps a positive index, so only a handle's release gets past this test.
    if (M.HOTSPOT_INDEX <= 0) return;
    HOTSPOT_ACTION();
    // Only a drag release sets HOTSPOT_REFRESH true, so the plot is redrawn with the moved anchor.
    if (isTrue(M.HOTSPOT_REFRESH)) PLOTREFRESH();
}

void DORIGHTMOUSEBUTTON(Int&, Int& x, Int& y) {
    auto& M = app::detail::moduleState().MOUSE_STATE;
    setClick(x, y);
    M.RIGHT_EVENT = core::kTrue;
    M.LEFT_EVENT = core::kFalse;
    // A selector shows its set, as the left button does but also when the
    // set's overlay is not Base; the selector of an absent set does nothing.
    for (int i = kFirstSelector; i <= kLastSelector; ++i) {
        // HOT_SPOTS rows 1 and 2 bound x and rows 3 and 4 bound y, and the bounds themselves count
        // as hits. Here i - 11 turns selector 12 into set 1.
        const bool hit = app::detail::moduleState().HOT_SPOTS(1, i) <= M.CLICK_X &&
                         M.CLICK_X <= app::detail::moduleState().HOT_SPOTS(2, i) &&
                         app::detail::moduleState().HOT_SPOTS(3, i) <= M.CLICK_Y &&
                         M.CLICK_Y <= app::detail::moduleState().HOT_SPOTS(4, i);
        if (!hit || !present(i - 11)) continue;
        // Unlike the left button, the right button always clears SHOW_ALL_SETS, whatever the set's
        // overlay mode.
        core::PLOT_RANGE.SHOW_ALL_SETS = core::kFalse;
        core::DATASET_INFO.CURRENT_SET = i - 11;
        PLOTREFRESH();
    }
    if (insideFrame(M.CLICK_X, M.CLICK_Y) && core::DATASET_INFO.CURRENT_SET != core::kCompositeSet)
        PLOTREFRESH({.click = {.right = true, .x = M.CLICK_X, .y = M.CLICK_Y}});
}

void DORIGHTMOUSEBUTTONUP(Int&, Int&, Int&) { DOWAIT(core::kFalse); }

void HOTSPOT_ACTION() {
    auto& M = app::detail::moduleState().MOUSE_STATE;
    const Int index = M.HOTSPOT_INDEX;
    switch (index) {
        case hot_spot::kFirstModeBlock:
        case hot_spot::kFirstModeBlock + 1:
        // All three mode blocks open the same single-set dialog. The mode clicked does not reach
        // it.
        case hot_spot::kLastModeBlock:
            // The fit settings of the set shown.
            carryOut(dialogs::FIT_PARAMETERS_DIALOG());
            break;
        case hot_spot::kFitSettings: carryOut(dialogs::FIT_PARAMETERS_DIALOG2()); break;
        case hot_spot::kConditioning: carryOut(dialogs::DISPLAY_DATA_CONDITIONING_DIALOG()); break;
        case hot_spot::kTitle:
        case hot_spot::kXCaption:
        case hot_spot::kYCaption: carryOut(dialogs::PLOT_LABELS_DIALOG()); break;
        case hot_spot::kTextBox: PLOT_TEXT_BOX_DIALOG(); break;
        case kTableHandle:
        case kTextBoxHandle:
            // On the press, the drag start is stored and PRESS_EVENT is consumed. HOTSPOT_REFRESH
            // is cleared so that a later release redraws only if it sets it again.
            if (isTrue(M.PRESS_EVENT)) {
                M.DRAG_START_X = static_cast<core::Real>(M.CLICK_X);
                M.DRAG_START_Y = static_cast<core::Real>(M.CLICK_Y);
                M.PRESS_EVENT = core::kFalse;
                M.HOTSPOT_REFRESH = core::kFalse;
            } else if (isTrue(M.RELEASE_EVENT)) {
                auto& placed = app::detail::moduleState().PLOT_PLACEMENT;
                // The table keeps its anchor and just shifts it. The text box is first reset to
                // the left and top bounds of its drawn hot spot.
                if (index == kTableHandle)
                    moveAnchor(placed.TABLE_ANCHOR_X, placed.TABLE_ANCHOR_Y);
                else {
                    // The box moves from where it was drawn (inside the
                    // window, clear of the table), whatever its anchor.
                    placed.TEXT_BOX_ANCHOR_X =
                        static_cast<Int>(app::detail::moduleState().HOT_SPOTS(1, hot_spot::kTextBox));
                    placed.TEXT_BOX_ANCHOR_Y =
                        static_cast<Int>(app::detail::moduleState().HOT_SPOTS(3, hot_spot::kTextBox));
                    moveAnchor(placed.TEXT_BOX_ANCHOR_X, placed.TEXT_BOX_ANCHOR_Y);
                }
                M.HOTSPOT_REFRESH = core::kTrue;
                // Clearing the index ends the drag, so DOCURSOR stops showing size-all for it.
                M.HOTSPOT_INDEX = 0;
            }
            break;
        default:
            if (index >= kFirstSelector && index <= kLastSelector) {
                // The set is counted from the first selector, so the last selector gives the
                // composite. Only component sets update SHOW_ALL_SETS: true when their overlay is
                // Base.
                const Int set = index - kFirstSelector + 1;
                if (present(set)) {
                    core::DATASET_INFO.CURRENT_SET = set;
                    if (set <= core::kComponentSets)
                        core::PLOT_RANGE.SHOW_ALL_SETS =
                            textio::toLogical(core::DATASET_INFO.OVERLAY_MODE(set) == core::OVERLAY_BASE);
                    PLOTREFRESH();
                }
                M.HOTSPOT_REFRESH = core::kFalse;
            }
            break;
    }
    // Handles keep their index so that the release finds the drag. Every other action leaves 0, so
    // its release does nothing.
    if (!dragging(M.HOTSPOT_INDEX)) M.HOTSPOT_INDEX = 0;
}

void DOCURSOR(Int, Int, Int, Int x, Int y) {
    auto& C = app::detail::moduleState().CURSOR_STATE;
    // The four shapes are loaded while the window is untouched. The flag is cleared only after the
    // wait test, so this repeats for as long as the wait flag stays set.
    if (isTrue(C.PLOT_WINDOW_UNTOUCHED))
        for (CursorShape shape : {CursorShape::Arrow, CursorShape::IBeam, CursorShape::SizeAll, CursorShape::No})
            platform::loadSystemCursor(shape);
    if (isTrue(C.WAIT_FLAG)) {
        platform::setMouseCursor(platform::loadSystemCursor(CursorShape::Wait));
        return;
    }
    C.PLOT_WINDOW_UNTOUCHED = core::kFalse;
    setClick(x, y);

    auto& M = app::detail::moduleState().MOUSE_STATE;
    CursorShape shape = CursorShape::Arrow;
    // During a drag the cursor stays size-all wherever the mouse is.
    if (dragging(M.HOTSPOT_INDEX)) {
        shape = CursorShape::SizeAll;
    } else {
        const int hit = hotSpotAt(M.CLICK_X, M.CLICK_Y);
        if (dragging(hit))
            shape = CursorShape::SizeAll;
        else if (hit >= kFirstSelector && hit <= kLastSelector)
            shape = present(hit - 11) ? CursorShape::Arrow : CursorShape::No;
        else if (hit != 0)
            shape = CursorShape::IBeam;
    }
    platform::setMouseCursor(platform::loadSystemCursor(shape));
}

}  // namespace app
