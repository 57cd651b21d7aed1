#pragma once
// The report pages around the two main pages: the framesets
// "FitReport_Frame.htm" and "DatReport_Frame.htm" (four frames: Logo and
// Controls above, Files and Main below), the data report's data-set list
// "Dat_Files.htm" and the fit report's file list "Fit_Files.htm". They are
// written under bare names into the current folder each time a report is
// shown; the logo and controls pages come from the HTML report folder
// (core/frame_pages.h).
//
// The lists' links move the frame Main by themselves (href and target), so
// they work in any browser; their script only tells the other frames what
// was chosen, by window messages, so that the chosen table is highlighted:
// {quiblen: "SetActiveFile", set} to the controls page, {quiblen:
// "JumpToFile", file} to the fit report page.
#include <string>
#include <string_view>

#include "core/outcome.h"
#include "core/state.h"

namespace reports {

// kind "fit" or "dat" (its first three characters): the fit or data report
// frameset. Any other kind writes nothing and fails without a message; a
// page that cannot be written fails with "Report not written"
// (core::writeHtmlPage), as every page here does.
core::Outcome MAKEREPORTFRAME_(std::string_view kind);

// "Dat_Files.htm": one link per present data set ("Component data set k",
// "Composite data set ") when more than one component set holds data,
// otherwise a blank entry.
core::Outcome MAKEFILEFRAMEFILE();

// "Fit_Files.htm", the one page that stays open between calls: mode 1
// opens it (in the folder current then) with its head, any other mode but
// -1 appends link n (n counting from 1 since the opening) to the fit
// report's table "File<n>", shown as name without its trailing blanks,
// left-adjusted, and mode -1 writes the page whole (core::writeHtmlPage)
// and closes it. Links and closing do nothing while no list is open. Only
// a closing call that writes the page can fail (its page named with the
// folder it was opened in).
core::Outcome MAKEMULTIFITFILEFRAME(std::string_view name, core::Int mode);

// A link to the fit report's table "File<table>", shown as name (as
// MAKEMULTIFITFILEFRAME shows it): a batch fit links each file to its first
// table, however many tables the files before it have. Nothing while no
// list is open.
void linkFileToTable(std::string_view name, core::Int table);

// A file of the open list's run that has no table: its name and why,
// beside the links (nothing while no list is open).
void appendNotFittedFile(std::string_view name, std::string_view reason);
// What the reader of a file of the run said (rows passed over and the
// like): its name and the notes, under its link (nothing while no list is
// open).
void appendFileNotes(std::string_view name, std::string_view notes);

// The text of the list that the last closing call completed (empty before
// the first).
const std::string& lastFitFileList();

}  // namespace reports
