#include "app/multiplot.h"

#include <string>

#include "app/file_commands.h"
#include "app/menus.h"
#include "app/module_state.h"
#include "app/multifit.h"
#include "app/multifit_grid.h"
#include "app/refresh.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/text_file.h"
#include "files/multiplot_file.h"
#include "platform/api/windows.h"
#include "textio/latin1.h"

namespace app {
namespace {

using core::Int;

constexpr Int kMultiPlotDialog = 7;

}  // namespace

void MULTIPLOT_SAVEDIALOG() { SAVE_DIALOG(kMultiPlotDialog); }

void MULTIPLOT_READDIALOG() {
    std::string extension;
    bool& refused = detail::moduleState().multiPlotReadRefused;
    refused = false;
    READ_DIALOG(kMultiPlotDialog, extension, {.set = core::DATASET_INFO.CURRENT_SET}, "");
    // A file refused changes nothing: the list, the plot and its fit
    // report stay as they were.
    if (refused) return;
    core::DATASET_INFO.CURRENT_SET = 1;
    replotMultiPlotList();
    markShownFiles();
    SETMENUOPTIONS();  // "&Save Multiplot file..." follows the mode read
}

bool READMULTIPLOT(std::string_view name) {
    const files::MultiPlotFile file = files::readMultiPlotFile(name);
    detail::moduleState().multiPlotReadRefused = !file.outcome.ok();
    if (!core::tell(file.outcome)) return false;

    auto& mp = core::MULTIPLOT_LIST;
    mp.MULTIPLOT_MODE = 1;
    drawMultiPlotButton(true);
    clearEntryNumbers();
    for (Int i = 1; i <= core::kMultiPlotMax; ++i) {
        mp.MULTIPLOT_FILE(i) = "";
        mp.SET_LABEL(i) = "";
    }
    // An entry whose name the grid does not list has no file to plot: it is
    // left out rather than kept with the cell its slot named before.
    Int count = 0;
    std::string missing;
    for (const files::MultiPlotEntry& e : file.entries) {
        const std::optional<GridCell> cell = gridCellNamed(e.file);
        if (!cell) {
            missing += (missing.empty() ? "" : ", ") + textio::nameText(e.file);
            continue;
        }
        ++count;
        mp.MULTIPLOT_FILE(count) = e.file;
        mp.MULTIPLOT_ENTRY(count) = entryCode(*cell);
        drawEntryNumber(count, cell->row);
        mp.SET_LABEL(count) = e.label;
    }
    mp.MULTIPLOT_COUNT = count;
    // The files of a list read are read anew: their readers' notes are said
    // once more.
    detail::moduleState().notesSaid.clear();
    platform::focusWindowUnit(platform::kPlotUnit);
    if (!missing.empty())
        core::POPUP_MESSAGE(files::kMultiPlotCaption,
                            "Not listed in the MultiFit window, so left out of the MultiPlot list: " + missing);
    return true;
}

void replotMultiPlotList() {
    DOWAIT(core::kTrue);
    MULTIPLOTREFRESH();
    platform::focusWindowUnit(platform::kPlotUnit);
    DOWAIT(core::kFalse);
    // A list left empty (every file in it unread) gives the plot back to
    // the data held.
    if (core::MULTIPLOT_LIST.MULTIPLOT_COUNT <= 0) PLOTREFRESH();
}

}  // namespace app
