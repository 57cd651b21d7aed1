#pragma once
// The HTML fit report page: for every data set that holds data a table with
// its size and weighting, conditioning, target and final fit criterion, the
// requested and fitted function of each mode and the fitted parameters.
// The plot-and-fit pass rewrites it ("Fit_Report.htm" on unit 5) each time a
// data set is plotted; a multi-fit run collects the tables of every file on
// unit 13. The fit report's file list links to the tables' anchors
// "File<n>" through the page's script function JumpToFile.
//
//   FIT_REPORT("Fit_Report.htm", name, 5, 1, 1, 2);   // head and set 1's table
//   FIT_REPORT("Fit_Report.htm", name, 5, 0, 5, 2);   // the composite's table
//   FIT_REPORT("Fit_Report.htm", name, 5, -1, 1, 2);  // close
//
// Each unit 1 to 100 has its own open file and its own running table count.
#include <cstdint>
#include <string>
#include <string_view>

namespace reports {

// mode 1: creates or replaces the page `file` (trailing blanks dropped, a
// bare name lands in the current folder) on the unit, writes its head and
// sets the unit's table count to 0, then goes on as mode 0; mode 0 (and any
// other non-negative mode): when n > 0 appends the table of data set k
// (1..4 components, 5 the composite); a negative mode writes the page's end
// and closes the unit. `name` is the current data file's name; it heads the
// tables while MULTIFIT_RUNNING is set.
//
// The page is written under a temporary name and put in place of the
// earlier page when the unit is closed (a negative mode), so that a page
// that cannot be written whole leaves the earlier one. A page that cannot
// be created is tried once: the unit stays closed (so that the pass's later
// calls on it write nothing). Either failure makes the frame's status text
// say that the report could not be written, once until a page is written
// again. Mode 0 or a negative mode on a unit that is not open does nothing.
// A unit outside 1..100 does nothing.
void FIT_REPORT(std::string_view file, std::string_view name, std::int32_t unit, std::int32_t mode,
                std::int32_t k, std::int32_t n);

// The running table count of a unit (0 for a unit outside 1..100).
std::int32_t fitTableCount(std::int32_t unit);
// Whether a unit has its page open.
bool fitReportOpen(std::int32_t unit);
// Closes every unit without writing and zeroes the counts (tests).
void resetFitReportUnits();

// The status text shown while a page could not be written.
std::string fitReportFailureText(std::string_view file);

// A text of the user or of a file for an HTML page: everything escaped but
// the tags of the program's mark-up that HTML shares (<b>, <i>, <u>, <sub>,
// <sup> and their closing tags), which pass through when they pair up; a
// tag left open is closed at the end, a closing tag that closes nothing is
// escaped.
std::string markupToHtml(std::string_view text);

}  // namespace reports
