#pragma once
// The HTML data report: for every data set that holds data, the total,
// geometric mean, median and mode diameters and the geometric standard
// deviation in each of the five weightings (number, length, surface area,
// volume, mass), from the data, from the fitted modes over the data
// intervals and from the fitted modes from 0 to infinity.
//
// REPORT_HTML computes the table REPORT_STATS (reports/state_blocks.h); the
// page writer MAKEMAINFRAMEFILE prints it as "Dat_Report.htm" in the current
// folder. The data report's frameset, its data-set list and its controls
// page are in reports/report_frames.h and core/frame_pages.h.
#include "core/outcome.h"
#include "core/state.h"

namespace reports {

// Fills REPORT_STATS for every present data set: each set is converted in
// each weighting, in the size type and unit it is shown in (its other
// display settings as the user chose them), into a set of its own
// (core::convertSet), apart from the columns the plot shows, and its
// statistics taken from that (statisticsOfSet, as PARTSTATS takes them)
// with its display weighting as the weighting of its fit. So the data and
// the fitted modes, which were fitted to the set as shown, are sizes of one
// kind, the kind the page's diameter rows name. Sets PAGE_SET to the current set; writes
// nothing else of the shared state: the display settings, the peg and the
// point store stay as they are. Entries of absent sets, and of sets the
// conversion leaves alone (their stretch outside the point store), keep
// their values.
void REPORT_HTML();

// mode 1 saves the display data form, size type, weighting and CONV_SETTING_X
// of all five sets; any other mode restores them set by set, converting
// each set right after its own are back.
void SAVESETTINGS(core::Int mode);

// Writes "Dat_Report.htm" in the current folder from REPORT_STATS: three
// tables per present set (from the data, fit over the data intervals, fit
// from 0 to infinity) named "RawStats_Table", "AnalytStats_Table" and
// "FunctionStats_Table" followed by the set's digit (as name and id), each
// after its anchor ("RawStats1" ...). A statistic whose integral does not
// converge (reports::isDivergent) shows "diverges" in place of a number,
// one that does not exist (reports::isUndefined: the diameters and spreads
// of a set with no positive amount, which is not fitted) "none". The
// diameter rows name the set's display size unit, and its size type when
// that is not the geometric diameter ("D Aero [&micro;m]").
// The composite's heading names its plot title, or the component sets
// it is made of when that is blank. The page answers the controls page's
// requests to highlight a table.
// A page that cannot be written fails ("Report not written").
core::Outcome MAKEMAINFRAMEFILE();

}  // namespace reports
