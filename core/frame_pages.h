#pragma once
// The fixed frame pages of the HTML reports, written once at start-up into
// the HTML report folder (APP_STATE.HTML_FOLDER): the logo pages
// "Dat_Logo.htm" and "Fit_Logo.htm" and the data report's controls page
// "Dat_Controls.htm". The pages show installed images, found under
// "HTML_Report_Files/images/" beside the program (not in the report folder
// of the folder it was started from); the program writes none of them.
// Every page replaces the earlier one in one step (core::ReplacingFile); a
// page that cannot be written leaves the earlier one, and its writer's
// outcome says so ("Report not written").
#include <string>
#include <string_view>
#include <vector>

#include "core/outcome.h"

namespace core {

// The installed images that the fixed pages of report kind "fit" or "dat"
// show, missing, by their full paths. (A fixed page missing keeps its
// report from being shown at all.)
std::vector<std::string> missingReportFiles(std::string_view kind);

// The fixed pages (full names) that the frameset of report kind "fit" or
// "dat" shows.
std::vector<std::string> fixedReportPages(std::string_view kind);
// Whether the fixed page (a name fixedReportPages gives) was written while
// the program runs, at its start.
bool fixedPageWrittenThisRun(const std::string& page);

// Creates or replaces the file with the text, in one step. When it cannot
// be written whole the earlier file stays as it was, and the outcome's
// message names the page and its folder (the current folder for a bare
// name). The page's name is one the program chose (core::NamedBy): a page
// that is a symbolic link of another user, or write-protected, is refused,
// and the outcome's message says so instead ("File not written"), once
// while the program runs (later refusals fail without a message).
Outcome writeHtmlPage(const std::string& fileName, std::string_view text);
// Whether a page's outcome is such a refusal, said by its own message (or
// before), rather than a page that could not be written.
bool pageRefused(const Outcome& written);

// "Report not written": the pages (names without folder) that could not be
// written in the folder, in one message.
Message pagesNotWrittenMessage(const std::string& folder, const std::vector<std::string>& pages);

// The colour name of the report tables: which 1 the tables' colour, 2 the
// highlight (HTML_COLOR_NAMES by REPORT_COLORS), without trailing blanks
// and fit for a quoted attribute or script string; empty when unknown.
std::string reportColorName(int which);

// kind "dat" (data report) or "fit" (fit report), told by its first three
// characters; any other kind writes nothing (and fails without a message).
Outcome MAKELOGOFRAMEFILE_(std::string_view kind);
// The controls page with its script: three buttons that highlight the
// statistics tables of the data report shown in the frame named Main. The
// frames talk by window messages: {quiblen: "HighlightTable", table} to the
// data report page, {quiblen: "GetMainFile"} and {quiblen: "SetActiveFile",
// set} from the data report page and the data-set list.
Outcome MAKEDATCONTROLSFRAMEFILE();

}  // namespace core
