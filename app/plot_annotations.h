#pragma once
// What sits on top of the graph: the user's text box, the table of fitted
// parameters with the five data-set selectors above it, the MultiPlot legend
// boxes, and the plot's hot spots (HOT_SPOTS, entries 1 to 16):
//
//   1-3  the blocks of modes 1 to 3 in the table   4  its fit-settings lines
//        and mode blocks   5  its conditioning lines   6-8  title, x caption,
//        y caption   9  the table's handle   10  the text box   11  its handle
//   12-16  the selectors of sets 1 to 4 and of the composite
//
// Each entry is (xmin, xmax, ymin, ymax) in window units, y downward.
#include <array>
#include <optional>
#include <string_view>

#include "app/krvplot.h"

namespace app {

// Where PLOTGRAPH drew the title and the captions (xmin, xmax, ymin, ymax);
// nothing for a text not drawn.
struct CaptionBoxes {
    std::optional<std::array<double, 4>> title;
    std::optional<std::array<double, 4>> xCaption;
    std::optional<std::array<double, 4>> yCaption;
};

// Entries 6, 7 and 8: the fixed places of the title and the captions, each
// widened to cover the text as drawn.
void setFixedHotSpots(const CaptionBoxes& drawn);

// The text box, the parameter table or the MultiPlot legend, the selectors
// and their hot spots, for the set being drawn.
void drawAnnotations(const SetDrawing& d);

// Empties entries 1 to 16 (all bounds 0, as at start-up): a new graph, or
// a cleared plot window, keeps no hot spot of the drawing before it.
void clearHotSpots();

// Sets one hot-spot entry.
void setHotSpot(int entry, double xmin, double xmax, double ymin, double ymax);
// The entry that contains the point (bounds included) and is drawn on top
// there: the selectors (12-16), the table's handle (9) and lines (1-5)
// before the text box's handle (11) and box (10), the title and captions
// (6-8) last; 0 for none, and 0 where a MultiPlot legend box covers the
// text box.
int hotSpotAt(double x, double y);

// The lines of the text box: the text cut at each "{\n}", the last line
// ending at the text's last non-blank character; none for a blank text.
std::vector<std::string_view> textBoxLines(std::string_view text);

}  // namespace app
