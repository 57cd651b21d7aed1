// Fill masks, bars, markers and error bars on the recording backend.
#include <gtest/gtest.h>

#include "plot/draw.h"
#include "plot_fixture.h"

namespace plot {
namespace {

using test::PlotWindowTest;
using Lines = std::vector<std::string>;

// Masks 3 and 4 are single-bit diagonals running in opposite directions. Each row of mask 6 is the
// bit-reversed matching row of mask 5. Kind 2 is solid, and kinds 0 and 1 give an empty mask.
TEST(FillMasks, EightByEightPatterns) {
    // Each hatch is a diagonal: one bit per row, moving one column per row.
    const platform::FillMask m3 = fillMaskOf(3);
    const platform::FillMask m4 = fillMaskOf(4);
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(m3[r], std::uint8_t(1u << ((r + 1) % 8))) << r;
        EXPECT_EQ(m4[r], std::uint8_t(0x80u >> ((r + 1) % 8))) << r;
    }
    EXPECT_EQ(fillMaskOf(5), (platform::FillMask{0x28, 0x50, 0xA0, 0x41, 0x82, 0x05, 0x0A, 0x14}));
    EXPECT_EQ(fillMaskOf(6), (platform::FillMask{0x14, 0x0A, 0x05, 0x82, 0x41, 0xA0, 0x50, 0x28}));
    EXPECT_EQ(fillMaskOf(2), platform::kSolidFill);
    EXPECT_EQ(fillMaskOf(0), platform::FillMask{});
    EXPECT_EQ(fillMaskOf(1), platform::FillMask{});
}

// The out-of-table kinds 7 and -1 change nothing, so the mask set by kind 4 stays in force.
TEST_F(PlotWindowTest, FillTypeOutsideTheTableKeepsTheMask) {
    SCISETFILLTYPE(4);
    SCISETFILLTYPE(7);
    SCISETFILLTYPE(-1);
    EXPECT_EQ(platform::getFillMask(), fillMaskOf(4));
}

// A non-solid fill first erases the rectangle in colour 0, then fills it with the pattern (kind 0
// uses an empty mask) and draws the border. Kind 2 fills solid with no erase pass. The height is
// added to y, so -10 from y 10 gives the rectangle from 10 to 0.
TEST_F(PlotWindowTest, BarsEraseInColourZeroUnlessSolid) {
    SCIDRAWBAR(100, 200, 50, 300, 0, 9);
    EXPECT_EQ(rec->drawingLines(),
              (Lines{"rect_fill 100 200 150 500 c=0", "rect_fill 100 200 150 500 c=9 fm=0000000000000000",
                     "rect_border 100 200 150 500 c=9 ls=FFFF"}));
    rec->clear();
    SCIDRAWBAR(100, 200, 50, 300, 2, 9);
    EXPECT_EQ(rec->drawingLines(), (Lines{"rect_fill 100 200 150 500 c=9", "rect_border 100 200 150 500 c=9 ls=FFFF"}));
    rec->clear();
    SCIDRAWBAR(0, 10, 20, -10, 5, 3);
    EXPECT_EQ(rec->drawingLines(), (Lines{"rect_fill 0 10 20 0 c=0", "rect_fill 0 10 20 0 c=3 fm=2850A04182050A14",
                                          "rect_border 0 10 20 0 c=3 ls=FFFF"}));
}

// Marker kinds 1 to 3 are outlines: a square of half-side 48, a triangle and a diamond of
// half-size 64. Kind 4 is a circle of radius 32, and kinds 5 and 6 are plus and cross strokes.
// Kinds 7 to 9 are the filled square, triangle and diamond, and kind 10 is a filled eight-point
// polygon of radius 32 (22.624 = 32·cos 45°). Kinds 0 and 11 draw nothing.
TEST_F(PlotWindowTest, MarkerGeometry) {
    struct Case {
        int kind;
        Lines lines;
    } cases[] = {
        {1, {"polygon_border 952 1952 1048 1952 1048 2048 952 2048 c=7 ls=FFFF"}},
        {2, {"polygon_border 1000 1936 1064 2064 936 2064 c=7 ls=FFFF"}},
        {3, {"polygon_border 1000 2064 1064 2000 1000 1936 936 2000 c=7 ls=FFFF"}},
        {4, {"ellipse_border 968 1968 1032 2032 c=7 ls=FFFF"}},
        {5, {"line 936 2000 1064 2000 c=7 ls=FFFF", "line 1000 1936 1000 2064 c=7 ls=FFFF"}},
        {6, {"line 936 2064 1064 1936 c=7 ls=FFFF", "line 1064 2064 936 1936 c=7 ls=FFFF"}},
        {7, {"polygon_fill 952 1952 1048 1952 1048 2048 952 2048 c=7"}},
        {8, {"polygon_fill 1000 1936 1064 2064 936 2064 c=7"}},
        {9, {"polygon_fill 1000 2064 1064 2000 1000 1936 936 2000 c=7"}},
        {10,
         {"polygon_fill 1000 2032 1022.624 2022.624 1032 2000 1022.624 1977.376 1000 1968 977.376 1977.376 968 "
          "2000 977.376 2022.624 c=7"}},
        {0, {}},
        {11, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        rec->clear();
        // A dotted style and a hatch are preset so the test can see SCIDRAWMARKER reset them.
        platform::setLineStyle(0xAAAA);
        platform::setFillMask(fillMaskOf(3));
        SCIDRAWMARKER(1000, 2000, c.kind, 7);
        EXPECT_EQ(rec->drawingLines(), c.lines);
        // Colour, line kind 1 and the solid mask are set even when nothing is drawn.
        EXPECT_EQ(platform::getColor(), 7);
        EXPECT_EQ(platform::getLineStyle(), 0xFFFF);
        EXPECT_EQ(platform::getFillMask(), platform::kSolidFill);
    }
}

// Style 1 draws a stem from the point to each end, each followed by a cap 80 either side of x.
// Style 2 doubles that into thick three-stroke lines, and style 3 draws nothing.
TEST_F(PlotWindowTest, ErrorBarsWithCaps) {
    SCIDRAWERRORBARS(1000, 3000, 3500, 2500, 1, 4);
    EXPECT_EQ(rec->drawingLines(),
              (Lines{"line 1000 3000 1000 2500 c=4 ls=FFFF", "line 920 2500 1080 2500 c=4 ls=FFFF",
                     "line 1000 3000 1000 3500 c=4 ls=FFFF", "line 920 3500 1080 3500 c=4 ls=FFFF"}));
    rec->clear();
    SCIDRAWERRORBARS(1000, 3000, 3500, 2500, 2, 4);
    EXPECT_EQ(rec->drawingLines().size(), 12u);  // thick: three strokes each
    rec->clear();
    SCIDRAWERRORBARS(1000, 3000, 3500, 2500, 3, 4);
    EXPECT_TRUE(rec->drawingLines().empty());
    // Both ends on the point: two caps on it.
    rec->clear();
    // Ends equal to the point give zero-length stems, but both caps are still drawn.
    SCIDRAWERRORBARS(1000, 3000, 3000, 3000, 1, 4);
    const Lines l = rec->drawingLines();
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[1], "line 920 3000 1080 3000 c=4 ls=FFFF");
    EXPECT_EQ(l[3], "line 920 3000 1080 3000 c=4 ls=FFFF");
}

}  // namespace
}  // namespace plot
