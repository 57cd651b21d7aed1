#pragma once
// The fixed frame pages of the HTML reports, written once at start-up into
// the HTML report folder (APP_STATE.HTML_FOLDER): the logo pages
// "Dat_Logo.htm" and "Fit_Logo.htm" and the data report's controls page
// "Dat_Controls.htm". The pages name installed images under "images/" of
// that folder; the program writes none of them. A page that cannot be
// created is not written and nothing is reported.
#include <string_view>

namespace core {

// kind "dat" (data report) or "fit" (fit report), told by its first three
// characters; any other kind writes nothing.
void MAKELOGOFRAMEFILE_(std::string_view kind);
// The controls page with its script: three buttons that highlight the
// statistics tables of the data report shown in the frame named Main.
void MAKEDATCONTROLSFRAMEFILE();

}  // namespace core
