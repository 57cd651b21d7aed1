#pragma once
// The plotting library's layer over the platform graphics (the low-level
// module): drawing set-up of a graph, lines and circles in window units with
// the ten line kinds, font selection by font kind, text measures, the text
// placements and the label writer.
//
// Window units: x 0 (left) to 10240 (right), y 0 (top) to 8000 (bottom),
// 64-bit reals, mapped onto the graph's viewport. Text routines take xscale
// and yscale, window units per pixel (32-bit reals), to turn the pixel
// measures of the graphics layer into window units.
//
// Everything draws on the platform's current graphics window.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "plot/records.h"

namespace plot {

inline constexpr double kWindowWidth = 10240.0;
inline constexpr double kWindowHeight = 8000.0;

// Font state of the module, shared by the font selection and the label
// writer; zero when the process starts (FONT_STATUS -1). Outside a label the
// level and the style flags are 0, unless a label left them open.
struct FontState {
    std::int32_t FONT_KIND = 0;     // font kind last selected (8 while a named character is written)
    std::int32_t CUSTOM_FACE = 0;   // face number (1 to 4) of the last kind-11 selection
    std::int32_t CUSTOM_SIZE = 0;   // character height in pixels of the last kind-11 selection
    std::int32_t SCRIPT_LEVEL = 0;  // sub- and superscript depth, 0 to 10; 0 is the base line
    std::int32_t ITALIC_ON = 0;     // style flags, 1 on, 0 off
    std::int32_t BOLD_ON = 0;
    std::int32_t UNDERLINE_ON = 0;
    std::int32_t FONT_STATUS = -1;  // result of the last font selection (>= 1 accepted)
};

// What the label writer wrote last in the current text.
enum class LabelLastItem { Nothing, TextRun, CloseScript, Accent, Named };

// The label writer's own state. SCRIPT_SHIFT, SCRIPT_START, ACCENT_CHAR and
// ACCENT_FRACTION keep their values from one text to the next.
struct LabelState {
    std::int32_t LABEL_FONT_KIND = 0;       // font kind in force when the text started
    std::array<double, 11> SCRIPT_SHIFT{};  // [1..10]: base-line shift per level, window units, + downward
    double SCRIPT_START = 0.0;              // pen coordinate along the line where the last level was entered
    LabelLastItem LAST_ITEM = LabelLastItem::Nothing;
    char ACCENT_CHAR = ' ';
    double ACCENT_FRACTION = 0.0;
};

// The module's font and label state (plot/module_state.h).
FontState& fontState();
LabelState& labelState();

// Prepares the plot window for one graph: window size (first drawing only,
// when the record asks for it), viewport, background, window coordinates.
// False when the window cannot be configured or the graph's rectangle does
// not fit it; nothing is drawn then.
bool SCIGRAPHICSMODE(const GRAPH_SETTINGS& graph);

void SCIMOVETO_W(double x, double y);
// A segment in line kind `kind` (1 to 5 dashed patterns, 6 to 10 the same
// drawn thick as three strokes 6 units apart) in the current colour.
void SCILINE_W(std::int32_t kind, double x1, double y1, double x2, double y2);
// A circle as an ellipse in its bounding box; control 2 outline, 3 filled.
// Thick kinds add a second circle of radius r + 6.
void SCICIRCLE_W(double x, double y, double r, std::int32_t kind, std::int16_t control);
// Sets the line mask of kinds 1 to 10; true for the thick kinds 6 to 10.
// Other kinds change nothing and give false.
bool SCISETLINETYPE(std::int32_t kind);
// Asks for the graphics window's default configuration.
void SGSETMAXRES();

// Selects the font of a font kind (2 to 11) at the current script level and
// style; face and size are read for kind 11 only. Returns FONT_STATUS.
std::int32_t SCISETFONT(std::int32_t kind, std::int32_t face, std::int32_t size);
// The option text SCISETFONT selects for a kind at a level (53 characters:
// style letters, then the face-and-size text padded to 50). Kind 11 with a
// face outside 1 to 4 gives an empty text (nothing selected).
std::string fontOptionText(std::int32_t kind, std::int32_t face, std::int32_t size, std::int32_t level);
// The option text of the Symbol face in a character cell `height` pixels
// high (half as wide), in the current style: the named characters of a
// label in the size of the text around them.
std::string symbolOptionText(std::int32_t height);
// The current font's character height in pixels (16 when the font reports
// a type but no height).
std::int32_t SCIGETTEXTHEIGHT();
// The text's length in pixels along its line; rotated and stacked: the
// characters up to the last non-blank one times the character height.
std::int32_t SCIGETTEXTLENGTH(std::string_view text, bool rotated, bool stacked);

// Text placements (label mark-up read but for SCIROTENDCENTER and
// SCIVERTTEXT). An empty or blank text draws nothing and writes no result.
void SCICENTER(float xscale, float yscale, double x1, double x2, double y1, double y2, std::string_view text);
void SCIENDCENTER(float xscale, float yscale, double x, bool atEnd, double y1, double y2, double& xAfter,
                  double& yAfter, bool draw, std::string_view text, double& width);
void SCIROTCENTER(float xscale, float yscale, double x1, double x2, double y1, double y2, std::string_view text);
void SCIROTENDCENTER(float xscale, float yscale, double x, bool atEnd, double y1, double y2, std::string_view text);
void SCIVERTTEXT(std::string_view text);

// The label writer: draws (or with draw false only measures) one line of
// mark-up from the pen (x, y), the upper-left corner of the next character
// cell, and leaves the pen after the last item. mode "CU" upright, "CR"
// rotated (second character 'R'); rotated text advances toward smaller y.
void PRINTQUIBLENLABELS(float xscale, float yscale, double& x, double& y, bool draw, std::string_view text,
                        std::string_view mode);

}  // namespace plot
