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
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/outcome.h"

namespace reports {

// What a table says in place of the fit of a set that has nothing to fit
// (core::hasAmountToFit): no interval in its fit holds a positive amount,
// and so it was not fitted.
inline constexpr std::string_view kNothingToFit = "Nothing to fit: no interval in the fit holds an amount above 0";

// How a table is headed: by its data set ("Component Data Set n",
// "Composite Data Set"), or by the data file it was read from (its plot
// title when the name is blank) and the set of it the table holds
// ("run5.qbl, set 2", "run5.qbl, composite"). The caller says which: the
// plot's own page heads by set, a batch fit's report and a multi-plot's
// page by file.
enum class TableHeading { BySet, ByFile };

// mode 1: opens the page `file` (trailing blanks dropped, a bare name in
// the folder current at this call) on the unit, with its head, and sets the
// unit's table count to 0, then goes on as mode 0; mode 0 (and any other
// non-negative mode): when n > 0 appends the table of data set k (1..4
// components, 5 the composite); a negative mode ends the page, writes it
// whole (core::writeHtmlPage: created or replaced) and closes the unit. The
// table of a set with nothing to fit gives its size, weighting and merge
// ratio and kNothingToFit in place of the fit; that of a set with too few
// intervals to fit, core::tooFewIntervalsText.
// The table is headed as `heading` asks (by set unless told otherwise);
// `name`, the current data file's name, heads the tables headed by file.
//
// A page that cannot be written whole is tried once, at the closing call:
// the earlier page stays as it was. The closing call of an open unit gives
// the outcome of writing the page (failed with fitReportFailureText, which
// the plot shows in the frame's status text, and, for a page refused as
// core::writeHtmlPage refuses it, the refusal's message after it); every
// other call gives nothing. Mode 0 or a negative mode on a unit that is not open does
// nothing. A unit outside 1..100 does nothing.
std::optional<core::Outcome> FIT_REPORT(std::string_view file, std::string_view name, std::int32_t unit,
                                        std::int32_t mode, std::int32_t k, std::int32_t n,
                                        TableHeading heading = TableHeading::BySet);

// The table of data set k (1..5) appended to the page open on the unit,
// headed as asked; nothing while the unit is not open (or out of 1..100).
void appendFitTable(std::int32_t unit, std::string_view name, std::int32_t k, TableHeading heading);

struct FitReportPage;
// Table i (from 0) of a page written before, appended as it was to the page
// open on the unit, numbered as the unit's next table; nothing while the
// unit is not open or the page has no such table.
void appendKeptFitTable(std::int32_t unit, const FitReportPage& page, std::size_t i);

// The running table count of a unit (0 for a unit outside 1..100).
std::int32_t fitTableCount(std::int32_t unit);
// Whether a unit has its page open.
bool fitReportOpen(std::int32_t unit);

// The page that the last closing call completed, on whichever unit, as it
// was written: its unit, its text, the data set of each of its tables in
// order, for each table headed by its file that file's name (empty for the
// others), and each table's lines after its anchor and opening (which
// appendKeptFitTable carries to another page). Unit 0 and no text before
// the first.
struct FitReportPage {
    std::int32_t unit = 0;
    std::string text;
    std::vector<std::int32_t> sets;
    std::vector<std::string> files;
    std::vector<std::string> bodies;
    friend bool operator==(const FitReportPage&, const FitReportPage&) = default;
};
const FitReportPage& lastFitReportPage();
// A page with no table, as a pass over no data set writes it.
std::string emptyFitReportPage();

// Closes every unit without writing, zeroes the counts and forgets the last
// page (tests).
void resetFitReportUnits();

// The text of a page that could not be written (shown in the status bar).
std::string fitReportFailureText(std::string_view file);

// A text of the user or of a file for an HTML page: everything escaped but
// the tags of the program's mark-up that HTML shares (<b>, <i>, <u>, <sub>,
// <sup> and their closing tags), which pass through when they pair up; a
// tag left open is closed at the end, a closing tag that closes nothing is
// escaped.
std::string markupToHtml(std::string_view text);

}  // namespace reports
