#pragma once
// The multi-fit window (unit 39, "MultiFit files"): every file of one
// extension in one folder listed as a grid of names under three drawn
// buttons. "Fit All" reads, fits and plots every listed file in turn and
// collects their fit tables in one report with a list of links to them;
// "MultiPlot Off"/"MultiPlot On" switches the multi-plot list on and off;
// "Refresh" replots the multi-plot list. A click on a name reads, fits and
// plots that file, and while MultiPlot is on adds it to the list (at most
// 15 entries).
#include <string>
#include <string_view>

#include "core/state.h"

namespace app {

// File menu "&Plot and fit multiple data sets (MultiPlot and MultiFit)...":
// asks for the first data file, which replaces the data sets as every file
// of the window does (a choice cancelled, a file not read, or one whose
// folder is not entered, reached through a link of another user, changes
// nothing), opens the window, lists the files of its folder with its
// extension, sorted by name (the first 4999; the number left out is said),
// and places the plot window beside the window. Every opening shows the
// file read: a MultiPlot view ends as a read through the File menu ends it
// (endMultiPlotForRead). The window's close box ends the multi-fit work
// (endMultiFitWork), after which a plot of the multi-plot list gives way to
// the data set held.
void MULTIFIT_DIALOG();

// Leaving the multi-fit work (New data set, a tutorial, the window's close
// box): MultiPlot off with its list emptied, the window closed and the plot
// window back in its own place.
void endMultiFitWork();

// After the plot changed: what "Fit All" or the end of a MultiPlot view
// said in the status bar goes once the plot no longer shows what it spoke
// of (the same file, alone rather than the multi-plot list, with MultiPlot
// as it was); and the window highlights the names of the files the plot
// shows: the multi-plot list's while MultiPlot is plotting it, else the
// file of the set shown, when the window lists it (its folder and name).
void markShownFiles();

// markShownFiles after a refresh, the focus left where it was.
void followFileShown();

// While MultiPlot is on, a data file read through the File menu or into
// the multi-fit window opened anew, or data the user entered into the sets
// (a change through the Input-data dialog, Edit "Input data..."): MultiPlot
// is switched off as its button does (the window and its files stay), so
// that the refresh that follows shows the file read or the data entered,
// never the list's files read over them; the status bar says so. Nothing
// while MultiPlot is off. The second returns whether the plot showed the
// list.
void endMultiPlotForRead();
bool endMultiPlotForDataEntered();

// The window's left-button-press routine; (x, y) in the window's pixels.
void DOLEFTMOUSEBUTTONMULTI(core::Int unit, core::Int event, core::Int keystate, core::Int x, core::Int y);

// Reads listed files of the grid into the data sets. "doall": every listed
// cell, each fitted and plotted, its tables appended to the multi-fit
// report "Fit_Report.htm" and a link to them to "Fit_Files.htm" (both
// opened first and closed at the end), with the busy cursor and "file n of
// N" in the status bar, and at the end how many were fitted. The windows
// are painted after the first and the last file and at most every 40 ms
// between (ModuleState::batchPaintIntervalMs), and a file's plot is drawn
// only where a paint follows it ("Fit All" replots the last file read once
// the run ends). Input given during the run is discarded
// (platform::InputBlock); closing the frame stops it after the file in hand. A file not fitted (gone, refused,
// unreadable, without a set) is named in the file list with its reader's
// reason, and once the run ends in one message (with the files the window
// could not list; a symbolic link of another user, passed over without
// being read, with its reason there too). The listed names are the
// program's: the readers follow no link of another user
// (core::ReadingListedFiles), in a click's read as well. Any other mode: the one cell (column, max(row, 1)),
// only read, what its reader says told (and kept as said of that file, see
// readListedFileAgain); the caller plots it. A file's sets
// replace the data sets held: it is read from set 1 on, and every set it
// does not provide (the composite included) is absent, so that its fit,
// drawing and report hold its own sets alone. A file not read, or that
// provides no set, leaves the sets as they were. While MultiPlot is on the
// label of the set read (SET_LABEL, the list's label of the same number)
// stays. Sets MULTIFIT_RUNNING after each file read. Returns whether a
// file's sets were taken ("doall": whether the run fitted any file); false
// for a cell not listed or a file not read, the sets held staying.
bool MULTIFIT(core::Int column, core::Int row, std::string_view mode);

// A listed file read again for a replot of the multi-plot list, as
// MULTIFIT "doone" reads it, telling only what its reader had not said of
// that file since the user last read it (a click, Enter, a multi-plot file
// read): a note is said once per read the user asks for, never again at a
// refresh, and a file that can no longer be read is named once however
// often the list holds it.
bool readListedFileAgain(core::Int column, core::Int row);

// The multi-plot list's numbers in the window's left margin drawn anew
// from the list (after entries left it), and the files it shows
// highlighted; the focus stays where it was.
void renumberEntries();

// The status texts of a "doall" run: while it fits file n of N, and once
// it has fitted `fitted` of its N files.
std::string multiFitProgressText(core::Int n, core::Int total, std::string_view file);
std::string multiFitFinishedText(core::Int fitted, core::Int total);

// Drawing in the window (nothing while it is not open): the MultiPlot
// button's label for the mode, the strip of entry numbers cleared, and
// entry k's number in the left margin level with the row.
void drawMultiPlotButton(bool on);
void clearEntryNumbers();
void drawEntryNumber(core::Int k, core::Int row);

}  // namespace app
