#pragma once
// Start-up set-up of the program-wide state, and the text box kept in the
// start folder (PROGRAM_FOLDER) from one run to the next.
#include <string_view>

#include "core/outcome.h"

namespace core {

// Once at start-up, before any window exists: fills the screen unit names,
// takes the current folder as the program folder (SETTINGS_PATH,
// PROGRAM_FOLDER, PROGRAM_FOLDER_URL, HTML_FOLDER), has the three fixed
// report frame pages written into the HTML report folder, applies the
// built-in defaults and reads (and so rewrites) the settings file. The
// outcome holds, in order, the pages that could not be written (one
// "Report not written") and what the settings file's reading and rewriting
// have to say.
Outcome LOADCHARS();

// At every plotting pass: unless TEXT_BOX_DEFAULTS_LOADED is set, reads the
// text box from "TextBoxInfoDefault.edt" in the start folder
// (PROGRAM_FOLDER) and sets the flag (also when the file could not be read,
// which the outcome says).
Outcome DEFAULTS();

// Sets the four paths from the start folder (an absolute folder with "/"
// separators; a trailing "/" is added when missing). Part of LOADCHARS.
void setProgramPaths(std::string_view startFolder);

inline constexpr std::string_view kSettingsFileName = "Quiblen.PRM";
inline constexpr std::string_view kHtmlFolderName = "HTML_Report_Files/";
inline constexpr std::string_view kDefaultTextBoxFileName = "TextBoxInfoDefault.edt";

}  // namespace core
