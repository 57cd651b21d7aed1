#pragma once
// Links between the window model and the graphics of the units.
#include <string>

namespace platform::detail {

// The graphics unit follows the focus.
void setActiveGraphicsUnit(int unit);
// A unit's pixel size changed: its canvas follows (content kept where it
// overlaps, the rest cleared to the background colour).
void resizeUnitCanvas(int unit, int width, int height);
// Writes a text line into a unit's window in its text font (cell
// cellWidth x cellHeight pixels), row 0 at the top, white on the window.
void writeTextRow(int unit, int row, const std::string& latin1, int cellWidth, int cellHeight);
// Drops a unit's canvas and graphics state (the unit was closed).
void dropUnitGraphics(int unit);

}  // namespace platform::detail
