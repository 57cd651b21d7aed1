#pragma once
// The frame window's menu bar: File | Edit | Help, built once at start-up
// from the table in menus.cpp, and the rules that enable or gray its items
// from the data state.
#include <span>
#include <type_traits>

#include "app/dialog_commands.h"
#include "app/state_blocks.h"
#include "core/state.h"
#include "dialogs/dialog_result.h"
#include "platform/api/menus.h"
#include "textio/logical.h"

namespace app {

inline constexpr int kFileMenu = 1;
inline constexpr int kEditMenu = 2;
inline constexpr int kHelpMenu = 3;

// When an item is enabled (SETMENUOPTIONS); Fixed items keep the state they
// were inserted with.
enum class EnableRule {
    Fixed,
    Always,
    Set1Present,
    Set1PresentNoMultiFit,  // set 1 present and the MultiFit window not open
    Set2Present,
    Set3Present,
    MultiFitWindow,  // MULTIFIT_WINDOW
    MultiPlotOn,     // MULTIPLOT_MODE = 1
};

// A menu command: the run time passes the item's checked state, which the
// commands ignore.
using MenuCommand = void (*)(bool checked);

// Adapts a command routine to a menu item: routines may take the checked
// state as a 32-bit logical or take nothing, and return anything (unused).
// A dialog's routine returns what the user chose, and the item carries out
// what an accepted dialog asks for (carryOut).
template <auto Routine>
void command(bool checked) {
    if constexpr (std::is_invocable_v<decltype(Routine), textio::logical>)
        (void)Routine(textio::toLogical(checked));
    else if constexpr (std::is_same_v<decltype(Routine()), dialogs::DialogResult>)
        carryOut(Routine());
    else
        (void)Routine();
}

// One item of the bar, in the order of the menus and their items
// (separators included, so that an item's row within its menu is its
// position).
struct MenuRow {
    int menu = kFileMenu;
    const char* text = nullptr;     // null: a separator
    MenuCommand routine = nullptr;  // null for a separator and the run time's own items
    EnableRule rule = EnableRule::Fixed;
    bool insertedGrayed = false;
    core::Int app::MENU_POSITIONS_t::*position = nullptr;         // the rules address the item through it
    platform::MenuBuiltin builtin = platform::MenuBuiltin::None;  // the run time's own item
};

// The table. It is fixed: the positions the items take live in
// MENU_POSITIONS, which the fresh start restores with the state blocks.
std::span<const MenuRow> menuTable();

// Turns the run time's default bar into the program's and applies the
// enable rules; once, at start-up. Fills MENU_POSITIONS.
void DIALOG_INIT();

// Applies the enable rules, in their order, to the items they address.
// Every command that changes which sets are present ends with it.
void SETMENUOPTIONS();

// Enables or grays the item at a position of a menu; position 0 (the menu
// itself) and separators are left alone.
void enableMenuItem(int menu, int position, bool enabled = true);

}  // namespace app
