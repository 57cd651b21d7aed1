#pragma once
// The File menu's read and save commands and the two common file dialogs
// they go through. READ_DIALOG opens a file of one of six kinds and hands
// it to its reader; SAVE_DIALOG saves under a chosen name through the
// kind's writer. Once the chosen file has been read or written, its folder
// becomes the current folder, where the program's working files go from
// then on and the next dialog starts; a choice cancelled, or a file that
// could not be read or written, changes no folder. The folder is walked to
// as the program's own names are (core::enterFolderOf): a folder reached
// through a symbolic link of another user is not entered, and this is
// said ("Folder not entered"), the file itself still read or written
// through the links the user chose.
//
// Kinds: 1 data file (qbl, or any other extension for a foreign table read
// through the free-format template), 2 fitting profile (pfl), 3 first data
// file of a batch fit, 4 free-format template (fff), 5 settings file to
// read, 6 settings file to save (PRM), 7 multi-plot file (MPT).
#include <string>
#include <string_view>
#include <vector>

#include "core/state.h"
#include "platform/api/file_dialog.h"

namespace app {

// The filters a dialog offers and the one it starts on (1-based).
struct FilterList {
    std::vector<platform::FileFilter> filters;
    int initial = 1;
};
// Open dialogs of kinds 1 to 7. The data-file lists (kinds 1 and 3) add
// "User Files" for the default extension when it is none of dat, qbl and
// txt, and start on the last filter that names the default extension (on
// "All Files" when the last data file read had no extension).
FilterList openFilters(core::Int kind);
// Save dialogs of kinds 1, 2, 4, 6 and 7, and of the text data report (8).
FilterList saveFilters(core::Int kind);

// The extension of a file name: its text after the last "." of the name
// (never of a folder), in upper case; empty when the name has none.
std::string extensionOf(std::string_view name);

// Runs the Open dialog of the kind with the title and hands the chosen file
// to its reader (kind 6: the Save dialog of the settings file, which asks
// before replacing a file). Kinds 1 and 3 first take the file's extension
// as the default extension and write the settings file; a data file (qbl)
// goes to READER, any other file, after the free-format dialog unless the
// user turned it off, to READFREEFORM with newSet. Profiles (kind 2) and
// templates (kind 4) are told by their first line, whatever their
// extension; a file of another kind is refused. A file that cannot be
// read (a folder, a device, a pipe, one beyond the limits of its kind, a
// read error) is refused with a message and changes nothing. Returns TRUE
// when a file was chosen and read; FALSE when the dialog was cancelled or
// failed, the free-format dialog was cancelled, the file could not be read
// (nothing of it was taken), or a settings file could not be written. `extension` receives the chosen name's extension
// (not for kind 7, whose file goes to READMULTIPLOT whatever its extension).
// `target` says where the file goes: the set a data file, profile or
// template is read into (the set shown is not changed by the dialog), the
// newSet of READFREEFORM, whether a foreign table meets the free-format
// dialog even when the user turned it off, and whether the command needs
// the file's folder entered (the multi-fit window lists it): when that
// folder is not entered, READ_DIALOG says why every time and returns FALSE
// (what the reader took stays; the caller puts back what it must).
struct ReadTarget {
    core::Int set = 1;
    core::logical newSet = core::kFalse;
    bool askFreeFormat = false;
    bool needsFolder = false;
};
core::logical READ_DIALOG(core::Int kind, std::string& extension, const ReadTarget& target, std::string_view title);

// Runs the Save dialog of kind 1 (data file, proposing the current file's
// name without its extension), 2 (fitting profile), 4 (free-format
// template) or 7 (multi-plot list) and writes the file. A name without the kind's extension gets
// it. Returns TRUE when the file was written; when it could not be, the
// user is told.
core::logical SAVE_DIALOG(core::Int kind);

// ---- menu commands of the File menu
void READ_DIST_DATA_FILES(core::Int n);  // reads component data set n (a cancel changes nothing shown)
void READ_DIST_DATA_FILES1();
void READ_DIST_DATA_FILES2();
void READ_DIST_DATA_FILES3();
void READ_DIST_DATA_FILES4();
void READ_FIT_PFL_FILES();
void READ_FF_PFL_FILES();
void READ_QUIBLEN_PARAMETERS();
void SAVE_QUIBLEN_PARAMETERS();
void SAVE_DIST_DATA_FILES();
void SAVE_FIT_PFL_FILES();
void SAVE_FF_PFL_FILES();

// The text data report of the current set saved under a name chosen in a
// Save dialog (text files; "txt" added when the name lacks it; an existing
// report is replaced without asking). TRUE when a name was chosen. No menu
// item runs it.
core::logical SAVE_DATA_REPORT();

}  // namespace app
