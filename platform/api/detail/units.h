#pragma once
// Links between the window model and the graphics of the units.
namespace platform::detail {

// The graphics unit follows the focus.
void setActiveGraphicsUnit(int unit);
// A unit's pixel size changed: its canvas follows (content kept where it
// overlaps, the rest cleared to the background colour).
void resizeUnitCanvas(int unit, int width, int height);

}  // namespace platform::detail
