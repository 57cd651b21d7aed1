#pragma once
// The multi-plot list (core::MULTIPLOT_LIST) saved to and read from a
// multi-plot file (extension MPT, files/multiplot_file.h), and its replot.
// Reading maps the saved names back onto the multi-fit window's grid, so
// the File menu offers it only while that window is open.
#include <string_view>

namespace app {

// File menu "&Save Multiplot file...": the Save dialog of kind 7, which
// writes the list under the chosen name.
void MULTIPLOT_SAVEDIALOG();

// File menu "&Read Multiplot file...": the Open dialog of kind 7, which
// reads the chosen file into the list; then the list is replotted starting
// from data set 1, also when the dialog was cancelled. A file refused
// (READMULTIPLOT) changes nothing: no replot, the plot's fit report page
// stays as it was.
void MULTIPLOT_READDIALOG();

// Reads a multi-plot file into the list: MultiPlot on, one entry per saved
// name that the grid lists (its cell's code, its number written beside the
// row in the window), with its label. Names the grid does not list are left
// out and named in a message. A file that cannot be read (a folder, a
// device, a pipe, beyond 1 MB, a read error), one that is no multi-plot
// file (a fitting profile, an empty file: "File not read", as the other
// readers of the program's own files say it), or one that lists more than
// 15 plots, is refused with a message and changes nothing. True when the
// list was read.
bool READMULTIPLOT(std::string_view name);

// Replots the list (MULTIPLOTREFRESH) with the busy cursor; a list empty
// then (every entry unread, or none) leaves the plot to the data held, as
// a refresh plots it.
void replotMultiPlotList();

}  // namespace app
