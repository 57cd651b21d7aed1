#include "app/menus.h"

#include <iterator>
#include <string>
#include <string_view>

#include "app/dialog_commands.h"
#include "app/file_commands.h"
#include "app/module_state.h"
#include "app/multifit.h"
#include "app/multiplot.h"
#include "app/new_data.h"
#include "app/plot_text_box.h"
#include "app/report_commands.h"
#include "app/tutorials.h"
#include "core/text_file.h"
#include "dialogs/data_conditioning.h"
#include "dialogs/display_data.h"
#include "dialogs/fit_parameters_dialog.h"
#include "dialogs/freeformat_dialog.h"
#include "dialogs/input_data.h"
#include "dialogs/page_setup.h"
#include "dialogs/plot_labels.h"
#include "dialogs/program_parameters.h"
#include "textio/logical.h"

namespace app {
namespace {

using platform::MenuBuiltin;
using R = EnableRule;

constexpr int kSaveItemPosition = 25;  // the run time's Save item, relabelled

// The menu bar. One row per item, top to bottom within each menu,
// separators included, so that a row's place within its menu is the item's
// position.
//
// A row's command is `command<ROUTINE>`; the routine may take the checked
// state as a 32-bit logical or no argument.
//
//   menu        text                                                         routine   enabled when            inserted
//   grayed   MENU_POSITIONS field
const MenuRow g_table[] = {
    // ---- File (1)
    {kFileMenu, "&New data set...", command<NEW_DATASET>, R::Always, false, &MENU_POSITIONS_t::NEW_DATASET},
    {kFileMenu, "&Read component data set 1...", command<READ_DIST_DATA_FILES1>, R::Always, false,
     &MENU_POSITIONS_t::READ_SET_1},
    {kFileMenu, "&Read component data set 2...", command<READ_DIST_DATA_FILES2>, R::Set1Present, true,
     &MENU_POSITIONS_t::READ_SET_2},
    {kFileMenu, "&Read component data set 3...", command<READ_DIST_DATA_FILES3>, R::Set2Present, true,
     &MENU_POSITIONS_t::READ_SET_3},
    {kFileMenu, "&Read component data set 4...", command<READ_DIST_DATA_FILES4>, R::Set3Present, true,
     &MENU_POSITIONS_t::READ_SET_4},
    {kFileMenu, "&Save all data sets...", command<SAVE_DIST_DATA_FILES>, R::Set1Present, true,
     &MENU_POSITIONS_t::SAVE_ALL_SETS},
    {kFileMenu, nullptr},
    {kFileMenu, "&Plot and fit multiple data sets (MultiPlot and MultiFit)...", command<MULTIFIT_DIALOG>, R::Always,
     true, &MENU_POSITIONS_t::MULTI_PLOT_FIT},
    {kFileMenu, "&Read Multiplot file...", command<MULTIPLOT_READDIALOG>, R::MultiFitWindow, true,
     &MENU_POSITIONS_t::READ_MULTIPLOT},
    {kFileMenu, "&Save Multiplot file...", command<MULTIPLOT_SAVEDIALOG>, R::MultiPlotOn, true,
     &MENU_POSITIONS_t::SAVE_MULTIPLOT},
    {kFileMenu, nullptr},
    {kFileMenu, "&Read free-format file template...", command<READ_FF_PFL_FILES>, R::Always, false,
     &MENU_POSITIONS_t::READ_FF_TEMPLATE},
    {kFileMenu, "&Save free-format file template...", command<SAVE_FF_PFL_FILES>, R::Always, true,
     &MENU_POSITIONS_t::SAVE_FF_TEMPLATE},
    {kFileMenu, nullptr},
    {kFileMenu, "&Read conditioning/fitting parameters...", command<READ_FIT_PFL_FILES>, R::Set1Present, false,
     &MENU_POSITIONS_t::READ_FIT_PROFILE},
    {kFileMenu, "&Save conditioning/fitting parameters...", command<SAVE_FIT_PFL_FILES>, R::Set1Present, true,
     &MENU_POSITIONS_t::SAVE_FIT_PROFILE},
    {kFileMenu, nullptr},
    {kFileMenu, "&Read Quiblen parameters...", command<READ_QUIBLEN_PARAMETERS>, R::Always, false,
     &MENU_POSITIONS_t::READ_PARAMETERS},
    {kFileMenu, "&Save Quiblen parameters...", command<SAVE_QUIBLEN_PARAMETERS>, R::Always, false,
     &MENU_POSITIONS_t::SAVE_PARAMETERS},
    {kFileMenu, nullptr},
    {kFileMenu, "&Show data report...", command<SHOW_DATA_REPORT>, R::Set1PresentNoMultiFit, true,
     &MENU_POSITIONS_t::SHOW_DATA_REPORT},
    {kFileMenu, "&Show fit report...", command<SHOW_FIT_REPORT>, R::Set1Present, true,
     &MENU_POSITIONS_t::SHOW_FIT_REPORT},
    {kFileMenu, nullptr},
    // the run time's own items
    {kFileMenu, "&Print...", nullptr, R::Set1Present, false, &MENU_POSITIONS_t::PRINT, MenuBuiltin::Print},
    {kFileMenu, "&Save plot as BMP file...", nullptr, R::Set1Present, false, &MENU_POSITIONS_t::SAVE_PLOT,
     MenuBuiltin::SavePlot},
    {kFileMenu, "E&xit", nullptr, R::Fixed, false, nullptr, MenuBuiltin::Exit},
    // ---- Edit (2)
    {kEditMenu, "&Edit Quiblen parameters...", command<dialogs::QUIBLEN_PARAMETERS_DIALOG>, R::Always, false,
     &MENU_POSITIONS_t::EDIT_PARAMETERS},
    {kEditMenu, "&Restore default Quiblen parameters...", command<QUIBLEN_DEFAULT_PARAMETERS>, R::Always, false,
     &MENU_POSITIONS_t::RESTORE_DEFAULTS},
    {kEditMenu, nullptr},
    {kEditMenu, "&Free-format file parameters...", command<dialogs::FREEFORMAT_FILE_DIALOG>, R::Always, false,
     &MENU_POSITIONS_t::FF_PARAMETERS},
    {kEditMenu, "&Input-data parameters...", command<dialogs::INPUT_DATA_PARAMETERS_DIALOG2>, R::Always, false,
     &MENU_POSITIONS_t::INPUT_PARAMETERS},
    {kEditMenu, "&Input data...", command<INPUT_DATA_DIALOG>, R::Set1Present, true, &MENU_POSITIONS_t::INPUT_DATA},
    {kEditMenu, nullptr},
    {kEditMenu, "&Display-data parameters...", command<dialogs::DISPLAY_DATA_PARAMETERS_DIALOG2>, R::Set1Present, true,
     &MENU_POSITIONS_t::DISPLAY_PARAMETERS},
    {kEditMenu, "&Data conditioning parameters...", command<dialogs::DISPLAY_DATA_CONDITIONING_DIALOG>, R::Set1Present,
     true, &MENU_POSITIONS_t::CONDITIONING_PARAMETERS},
    {kEditMenu, "&Fitting parameters...", command<dialogs::FIT_PARAMETERS_DIALOG2>, R::Set1Present, true,
     &MENU_POSITIONS_t::FITTING_PARAMETERS},
    {kEditMenu, nullptr},
    {kEditMenu, "&Plot setup...", command<dialogs::PAGE_SETUP_DIALOG>, R::Set1Present, true,
     &MENU_POSITIONS_t::PLOT_SETUP},
    {kEditMenu, "&Plot labels...", command<dialogs::PLOT_LABELS_DIALOG>, R::Set1Present, true,
     &MENU_POSITIONS_t::PLOT_LABELS},
    {kEditMenu, "&Plot text box...", command<PLOT_TEXT_BOX_DIALOG>, R::Set1Present, true,
     &MENU_POSITIONS_t::PLOT_TEXT_BOX},
    {kEditMenu, nullptr},
    // the run time's own items
    {kEditMenu, "Select &All", nullptr, R::Set1Present, false, &MENU_POSITIONS_t::SELECT_ALL, MenuBuiltin::SelectAll},
    {kEditMenu, "&Copy", nullptr, R::Set1Present, false, &MENU_POSITIONS_t::COPY, MenuBuiltin::Copy},
    // ---- Help (3): always enabled once their commands exist
    {kHelpMenu, "&About Quiblen", command<dialogs::HELP_DIALOG>, R::Fixed, false},
    {kHelpMenu, "&Quiblen HTML Help", command<QUIBLENHTMLHELP>, R::Fixed, false},
    {kHelpMenu, "&Load Tutorial 1 data", command<TUTORIAL1>, R::Fixed, false},
    {kHelpMenu, "&Load Tutorial 2 data", command<TUTORIAL2>, R::Fixed, false},
};

// Position of each row within its menu.
int positionOf(const MenuRow& row) {
    int pos = 0;
    for (const MenuRow& r : g_table) {
        if (r.menu == row.menu) ++pos;
        if (&r == &row) return pos;
    }
    return 0;
}

const MenuRow* rowAt(int menu, int position) {
    int pos = 0;
    for (const MenuRow& r : g_table)
        if (r.menu == menu && ++pos == position) return &r;
    return nullptr;
}

unsigned insertedState(const MenuRow& row) {
    if (!row.text) return platform::kMenuSeparator;
    return row.insertedGrayed ? platform::kMenuGrayed : platform::kMenuEnabled;
}

// A separator runs nothing.
platform::MenuRoutine routineOf(const MenuRow& row) {
    if (row.routine) return row.routine;
    return platform::menuNothing;
}

// Inserts the program's rows of a menu above the items already in it, each
// at position 1, so bottom-up.
void insertRowsOf(int menu) {
    for (auto it = std::rbegin(g_table); it != std::rend(g_table); ++it)
        if (it->menu == menu && it->builtin == MenuBuiltin::None)
            platform::insertMenuItem(menu, 1, insertedState(*it), it->text ? it->text : "", routineOf(*it));
}

bool present(int k) { return core::DATASET_INFO.PRESENT(k) > 0; }

// Applies one rule's condition to every row that has that rule.
void applyRule(EnableRule rule, bool enabled) {
    for (const MenuRow& r : g_table)
        if (r.rule == rule && r.position)
            enableMenuItem(r.menu, app::detail::moduleState().MENU_POSITIONS.*r.position, enabled);
}

}  // namespace

std::span<const MenuRow> menuTable() { return g_table; }

void enableMenuItem(int menu, int position, bool enabled) {
    if (position < 1) return;
    const MenuRow* row = rowAt(menu, position);
    if (!row || !row->text) return;
    platform::modifyMenuFlags(menu, position, enabled ? platform::kMenuEnabled : platform::kMenuGrayed);
}

void DIALOG_INIT() {
    for (const MenuRow& r : g_table)
        if (r.position) app::detail::moduleState().MENU_POSITIONS.*r.position = positionOf(r);

    // 1. File: the program's 23 items above the run time's Print, Save, Exit.
    insertRowsOf(kFileMenu);
    // 2. The run time's View, State, Window and Help menus go (a menu that
    // does not exist is passed over).
    for (int m : {7, 6, 5, 4, 3}) platform::deleteMenuItem(m, 0);
    // 3. Save saves the plot window as a bitmap, through the program's file
    // writer like every other file (the name is the user's).
    platform::modifyMenuText(kFileMenu, kSaveItemPosition, rowAt(kFileMenu, kSaveItemPosition)->text);
    platform::setBuiltinFileWriter([](const std::string& name, std::string_view bytes) {
        const core::WriteResult written = core::writeFileReplacing(name, bytes);
        if (!written) core::tell(core::notWrittenOutcome(name, written));
    });
    // 4. Edit: Select All and Copy stay, below the program's 15 items.
    for (int i : {5, 2, 1}) platform::deleteMenuItem(kEditMenu, i);
    insertRowsOf(kEditMenu);
    // 5. Help: a new menu, its first item inserted, the others appended.
    platform::insertMenuItem(kHelpMenu, 0, platform::kMenuEnabled, "&Help", platform::menuNothing);
    bool first = true;
    for (const MenuRow& r : g_table) {
        if (r.menu != kHelpMenu) continue;
        if (first)
            platform::insertMenuItem(kHelpMenu, 1, insertedState(r), r.text, routineOf(r));
        else
            platform::appendMenuItem(kHelpMenu, insertedState(r), r.text, routineOf(r));
        first = false;
    }
    // 6. The enable rules.
    SETMENUOPTIONS();
}

void SETMENUOPTIONS() {
    // 1. Always.
    applyRule(R::Always, true);
    // 2. What needs data set 1.
    const bool set1 = present(1);
    applyRule(R::Set1Present, set1);
    applyRule(R::Set1PresentNoMultiFit, set1 && !textio::isTrue(app::detail::moduleState().MULTIFIT_WINDOW));
    // 3. The multi-plot list's items.
    applyRule(R::MultiFitWindow, textio::isTrue(app::detail::moduleState().MULTIFIT_WINDOW));
    applyRule(R::MultiPlotOn, core::MULTIPLOT_LIST.MULTIPLOT_MODE == 1);
    // 4. Reading set 3 needs set 2, reading set 4 needs set 3.
    applyRule(R::Set2Present, false);
    applyRule(R::Set3Present, false);
    applyRule(R::Set2Present, present(2));
    applyRule(R::Set3Present, present(3));
}

}  // namespace app
