// Drawing set-up, line kinds and font selection on the recording backend.
#include <gtest/gtest.h>

#include "plot/defaults.h"
#include "plot/lowlevel.h"
#include "plot/module_state.h"
#include "plot_fixture.h"

namespace plot {
namespace {

using test::PlotWindowTest;

// Pads with blanks, or cuts, to 53 characters, the fixed length of every option string the
// recording backend logs for a font selection, so expectations can be written unpadded.
std::string padded53(const std::string& s) {
    std::string r = s;
    r.resize(53, ' ');
    return r;
}

// Keeps refused selections as well as accepted ones, in call order, so a test sees every option
// string that was tried and not just the one that took effect.
class FontTest : public PlotWindowTest {
protected:
    std::vector<std::string> fontCalls() const {
        std::vector<std::string> out;
        for (const auto& c : rec->calls)
            if (c.op == "font" || c.op == "font_refused") out.push_back(c.text);
        return out;
    }
};

// Each case sets the script level and style flags first. At levels 1 and 2 most kinds select
// twice: the base size, then the smaller script size. For example, kind 4 italic at level 2 gives
// h26w13, then h20w10. Kinds 12 and 0, and any level from 3 on, select once.
TEST_F(FontTest, OptionStringsByKindLevelAndStyle) {
    struct Case {
        int kind, face, size, level, bold, italic;
        std::vector<std::string> selected;
    } cases[] = {
        // clang-format off
        {5, 0, 0, 0, 1, 0, {padded53(" e t'Times New Roman'h16w9")}},
        {2, 0, 0, 0, 0, 0, {padded53("   t'Courier New'h20")}},
        {4, 0, 0, 2, 0, 1, {padded53("i  t'Times New Roman'h26w13"), padded53("i  t'Times New Roman'h20w10")}},
        {7, 0, 0, 1, 0, 0, {padded53("   t'Small Fonts'h11w5"), padded53("   t'Small Fonts'h9w4")}},
        // Levels from 3 on write at base size.
        {8, 0, 0, 3, 0, 0, {padded53("   t'Symbol'h20w10")}},
        {11, 1, 10, 1, 0, 0, {padded53("   t'Arial'h10"), padded53("   t'Arial'h8")}},
        {11, 3, 20, 2, 0, 0, {padded53("   t'Palatino Linotype'h20"), padded53("   t'Palatino Linotype'h16")}},
        {11, 2, 20, 1, 0, 0, {padded53("   t'Courier New'h20"), padded53("   t'Courier New'h17")}},
        {11, 4, 7, 0, 0, 0, {padded53("   t'Roman'h7")}},
        {12, 0, 0, 0, 0, 0, {padded53("   t'Courier New'h20")}},
        {12, 0, 0, 2, 0, 0, {padded53("   t'Courier New'h20")}},
        {0, 0, 0, 1, 0, 0, {padded53("   t'Courier New'h20")}},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " level " << c.level);
        rec->clear();
        // Clears the font kind, custom face and style left by the previous case, so each case
        // starts from the same state.
        resetPlotModuleState();
        fontState().SCRIPT_LEVEL = c.level;
        fontState().BOLD_ON = c.bold;
        fontState().ITALIC_ON = c.italic;
        // A selection the backend accepts reports status 1.
        EXPECT_EQ(SCISETFONT(c.kind, c.face, c.size), 1);
        EXPECT_EQ(fontCalls(), c.selected);
        EXPECT_EQ(fontState().FONT_KIND, c.kind);
        // The option-text builder must agree with the last selection, the one still in force after
        // the script scaling.
        EXPECT_EQ(fontOptionText(c.kind, c.face, c.size, c.level), c.selected.back());
    }
    // The 53-character string has the style letters in front.
    EXPECT_EQ(padded53(" e t'Times New Roman'h16w9").size(), 53u);
}

// A custom face outside 1..4 is stored but makes no selection. The status stays at its initial -1
// because nothing was selected before.
TEST_F(FontTest, CustomFaceOutsideOneToFourSelectsNothing) {
    EXPECT_EQ(SCISETFONT(11, 5, 12), -1);  // no font ever selected
    EXPECT_TRUE(fontCalls().empty());
    EXPECT_EQ(fontState().CUSTOM_FACE, 5);
    // This sets the status to 1. The following kind-11 call with face 0 selects nothing again, so
    // only one font call is recorded.
    EXPECT_EQ(SCISETFONT(3, 0, 0), 1);
    EXPECT_EQ(SCISETFONT(11, 0, 12), 1);  // the previous status
    EXPECT_EQ(fontCalls().size(), 1u);
}

// A face the backend refuses gives a status below 1, and it is still logged as a refused call. The
// next accepted face brings the status back to 1.
TEST_F(FontTest, RefusedFontIsReportedThroughTheStatus) {
    rec->refusedFaces = {"Small Fonts"};
    EXPECT_LT(SCISETFONT(7, 0, 0), 1);
    EXPECT_EQ(SCISETFONT(3, 0, 0), 1);
    // A height that does not fit I3 makes a malformed option string.
    EXPECT_LT(SCISETFONT(11, 1, 1000), 1);
}

// With w9, 45 is all five characters including both trailing blanks, and 27 is the three letters
// alone.
TEST_F(FontTest, TextHeightAndLength) {
    SCISETFONT(3, 0, 0);  // h16 w9 on the recording backend
    EXPECT_EQ(SCIGETTEXTHEIGHT(), 16);
    EXPECT_EQ(SCIGETTEXTLENGTH("abc  ", true, true), 48);
    EXPECT_EQ(SCIGETTEXTLENGTH("abc  ", true, false), 45);
    EXPECT_EQ(SCIGETTEXTLENGTH("abc", false, true), 27);
}

// Kinds 6 to 10 draw the stroke, then two copies 6 units to either side across the larger of |dx|
// and |dy|. Which side comes first depends on the line's direction: for dx 100 and dy 30 the y
// offset is -6 then +6, and for dx -100 it is +6 then -6. Kind 2 draws one stroke.
TEST_F(PlotWindowTest, ThickLinesAreThreeStrokesAcrossTheirMainDirection) {
    struct Case {
        int kind;
        double x1, y1, x2, y2;
        std::vector<std::string> lines;
    } cases[] = {
        // clang-format off
        {7, 0, 0, 100, 30, {"line 0 0 100 30 c=0 ls=EEEE", "line 0 -6 100 24 c=0 ls=EEEE", "line 0 6 100 36 c=0 ls=EEEE"}},
        {7, 0, 0, 30, 100, {"line 0 0 30 100 c=0 ls=EEEE", "line 6 0 36 100 c=0 ls=EEEE", "line -6 0 24 100 c=0 ls=EEEE"}},
        {6, 100, 0, 0, 30, {"line 100 0 0 30 c=0 ls=FFFF", "line 100 6 0 36 c=0 ls=FFFF", "line 100 -6 0 24 c=0 ls=FFFF"}},
        {10, 0, 100, 30, 0, {"line 0 100 30 0 c=0 ls=AAAA", "line -6 100 24 0 c=0 ls=AAAA", "line 6 100 36 0 c=0 ls=AAAA"}},
        {8, 0, 50, 200, 50, {"line 0 50 200 50 c=0 ls=ECEC", "line 0 56 200 56 c=0 ls=ECEC", "line 0 44 200 44 c=0 ls=ECEC"}},
        {9, 50, 0, 50, 200, {"line 50 0 50 200 c=0 ls=ECCC", "line 56 0 56 200 c=0 ls=ECCC", "line 44 0 44 200 c=0 ls=ECCC"}},
        {2, 0, 0, 100, 30, {"line 0 0 100 30 c=0 ls=EEEE"}},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        rec->clear();
        // Fixes the colour so every expected line reads c=0.
        platform::setColor(0);
        SCILINE_W(c.kind, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(recorded({"line"}), c.lines);
    }
}

// Kinds 0 and 11 return false and leave the mask alone. Kind 5 still installs AAAA while returning
// false, and kind 6 returns true with FFFF.
TEST_F(PlotWindowTest, UnknownLineKindsKeepTheMask) {
    platform::setLineStyle(0xECEC);
    EXPECT_FALSE(SCISETLINETYPE(0));
    EXPECT_FALSE(SCISETLINETYPE(11));
    EXPECT_EQ(platform::getLineStyle(), 0xECEC);
    EXPECT_FALSE(SCISETLINETYPE(5));
    EXPECT_EQ(platform::getLineStyle(), 0xAAAA);
    EXPECT_TRUE(SCISETLINETYPE(6));
    EXPECT_EQ(platform::getLineStyle(), 0xFFFF);
    rec->clear();
    SCILINE_W(0, 0, 0, 10, 10);  // one stroke with the mask in force
    EXPECT_EQ(recorded({"line"}), std::vector<std::string>{"line 0 0 10 10 c=0 ls=FFFF"});
}

// SCIMOVETO_W moves the position a line is drawn from; SGSETMAXRES asks
// for the window's default configuration, which is its largest (the
// screen's size here).
TEST_F(PlotWindowTest, MoveToAndDefaultWindowConfiguration) {
    // The line is drawn from the point given to SCIMOVETO_W, not from the origin.
    platform::setColor(0);
    SCIMOVETO_W(100, 200);
    platform::lineTo(300, 250);
    EXPECT_EQ(recorded({"line"}), std::vector<std::string>{"line 100 200 300 250 c=0 ls=FFFF"});

    // The window is shrunk first so the test can see SGSETMAXRES restore the 1280-pixel width.
    platform::WindowConfig small;
    small.numxpixels = 640;
    small.numypixels = 480;
    platform::setWindowConfig(platform::kPlotUnit, small);
    SGSETMAXRES();
    EXPECT_EQ(platform::getWindowConfig(platform::kPlotUnit).numxpixels, 1280);
}

// Radius 32 gives bounds of ±32 around the centre, and the second border widens it by 6 to ±38.
// The call ending in 3 records a single fill and no border.
TEST_F(PlotWindowTest, ThickCircleAddsRadiusSix) {
    SCICIRCLE_W(1000, 2000, 32, 6, 2);
    EXPECT_EQ(recorded({"ellipse_border", "ellipse_fill"}),
              (std::vector<std::string>{"ellipse_border 968 1968 1032 2032 c=0 ls=FFFF",
                                        "ellipse_border 962 1962 1038 2038 c=0 ls=FFFF"}));
    rec->clear();
    SCICIRCLE_W(100, 100, 10, 1, 3);
    EXPECT_EQ(recorded({"ellipse_border", "ellipse_fill"}), std::vector<std::string>{"ellipse_fill 90 90 110 110 c=0"});
}

TEST_F(PlotWindowTest, GraphicsModeChecksTheRectangleAndSetsUpTheWindow) {
    GRAPH_SETTINGS g;
    GETGRAPHDEFAULTS(4, g);  // 0, 0, 639, 479; set window size TRUE
    platform::WindowConfig small;
    small.numxpixels = 640;
    small.numypixels = 480;
    platform::setWindowConfig(platform::kPlotUnit, small);

    // A later drawing leaves the window's size alone.
    g.graphDrawnCount = 1;
    g.screenRight = 641;
    EXPECT_FALSE(SCIGRAPHICSMODE(g));
    EXPECT_EQ(platform::getWindowConfig(platform::kPlotUnit).numxpixels, 640);
    g.screenRight = 639;
    EXPECT_TRUE(SCIGRAPHICSMODE(g));
    g.screenTop = -1;
    EXPECT_FALSE(SCIGRAPHICSMODE(g));
    g.screenTop = 0;
    g.screenLeft = 640;  // an empty rectangle
    EXPECT_FALSE(SCIGRAPHICSMODE(g));
    g.screenLeft = 0;

    // The first drawing takes the largest window (the screen's size here).
    g.graphDrawnCount = 0;
    // The first drawing sets the viewport, clears it to colour 1 and leaves colour 15 current. The
    // window spans 10240 by 8000 units, which is 8 units per pixel across 1280.
    rec->clear();
    EXPECT_TRUE(SCIGRAPHICSMODE(g));
    EXPECT_EQ(platform::getWindowConfig(platform::kPlotUnit).numxpixels, 1280);
    EXPECT_EQ(recorded({"viewport", "rect_v_fill", "window", "color"}),
              (std::vector<std::string>{"viewport 0 0 639 479", "color 1", "rect_v_fill 0 0 639 479 c=1", "color 15",
                                        "window 0 0 0 10240 8000"}));
    EXPECT_EQ(platform::getColor(), 15);
}

}  // namespace
}  // namespace plot
