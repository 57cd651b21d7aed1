#pragma once
// File "&New data set..." and Edit "&Input data...": forgetting the data
// sets, and editing the current set's points as a table in the text editor.
#include <string_view>

#include "core/state.h"

namespace app {

// Marks every data set absent (the composite too), ends the multi-fit work (MultiPlot
// off, the multi-fit window closed, the plot window back in its place),
// blanks the text box and the current file's name, clears the plot window
// and its hot spots and updates the menus. The point store and the per-set
// settings stay; nothing is redrawn.
void NEW_DATASET();

// Writes the current component set to "InputData.edt" in the current
// folder, opens it in the text editor, waits for the editor and reads the
// table back into the set, which is then re-packed, converted and
// refreshed: a present set stays where it starts, one entered anew goes
// behind the last present set before it (core::placeSet). A table changed
// while MultiPlot is on ends the MultiPlot view first
// (endMultiPlotForDataEntered), so that the refresh shows it. See
// new_data.cpp for the file's layout and how it is read.
void INPUT_DATA_DIALOG();

// The working file of INPUT_DATA_DIALOG.
inline constexpr std::string_view kInputDataFile = "InputData.edt";

}  // namespace app
