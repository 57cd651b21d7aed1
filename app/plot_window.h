#pragma once
// The plot window (unit 40): opened, sized and placed once at start-up with
// the start-up banner, and cleared for a new data set.
#include <string_view>

namespace app {

// Opens unit 40, sizes it from SCREEN_METRICS (width: screen width - 300,
// or - 210 below a screen height of 800, at most 1280; height: screen
// height up to 1024 less the height allowance), places it at the top-left
// corner, sets PLOT_VIEWPORT and the viewport, registers DOCURSOR for its
// mouse moves, minimises unit 0 and writes the banner (once).
void INITIALIZEGRAPHICS();

// Places the plot window as start-up does: at the top-left corner of the
// frame, at its own size.
void placePlotWindow();

// Makes the plot `width` pixels wide (1 to 1280; its height kept), with
// PLOT_VIEWPORT and the viewport: the plot drawn next fills that width.
// Returns whether the width changed (what was drawn is not redrawn).
bool setPlotWidth(int width);

// Paints the whole plot window in the background of the colour scheme
// (white for black-and-white plots, black for colour plots).
void CLEARGRAPHICS();

// The start-up banner: four lines in the plot window.
void COPYRIGHTNOTICE();

inline constexpr std::string_view kFrameTitle = "Quiblen";
inline constexpr std::string_view kPlotWindowTitle = "Quiblen - particle-size distributions";

}  // namespace app
