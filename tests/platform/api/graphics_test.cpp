#include "platform/api/graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/api/font_options.h"
#include "platform/api/recording_graphics.h"
#include "platform/api/windows.h"

namespace platform {
namespace {

// A small unit 40 with a recording backend; the canvas starts black.
class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetWindows();
        rec = installRecordingGraphics();
        WindowConfig c;
        c.numxpixels = 32;
        c.numypixels = 16;
        setWindowConfig(kPlotUnit, c);
        focusWindowUnit(kPlotUnit);
        setViewport(0, 0, 31, 15);
    }
    // The canvas as rows of '#' (colour index ink) and '.' (anything else).
    std::vector<std::string> rows(int ink, int x0, int y0, int w, int h) {
        CanvasView v = canvasOf(kPlotUnit);
        std::vector<std::string> out;
        for (int y = y0; y < y0 + h; ++y) {
            std::string r;
            for (int x = x0; x < x0 + w; ++x) r += v.at(x, y) == paletteColor(ink).argb() ? '#' : '.';
            out.push_back(r);
        }
        return out;
    }
    std::shared_ptr<RecordingGraphics> rec;
};

TEST_F(GraphicsTest, WindowToViewportMapsCornersAndTruncatesInsidePixels) {
    // 10240 x 8000 over a 1280 x 1000 viewport: 8 units per pixel each way.
    WindowConfig c;
    c.numxpixels = 1300;
    c.numypixels = 1010;
    setWindowConfig(kPlotUnit, c);
    setViewport(10, 5, 1289, 1004);
    ASSERT_EQ(setWindow(false, 0, 0, 10240, 8000), 1);
    struct Case { double wx, wy; int px, py; };
    for (Case k : {Case{0, 0, 0, 0}, Case{10240, 8000, 1280, 1000}, Case{7.999, 7.999, 0, 0},
                   Case{8, 8, 1, 1}, Case{8640, 6032, 1080, 754}, Case{-0.5, -8, -1, -1}}) {
        PixelPoint v = viewportFromWindow({k.wx, k.wy});
        EXPECT_EQ(v, (PixelPoint{k.px, k.py})) << k.wx << "," << k.wy;
    }
    EXPECT_EQ(windowFromViewport({1279, 999}), (WindowPoint{10232, 7992}));
    EXPECT_EQ(physicalFromViewport({0, 0}), (PixelPoint{10, 5}));
    EXPECT_EQ(viewportFromPhysical({10, 5}), (PixelPoint{0, 0}));
    // Round trip of every pixel edge is exact.
    for (int p : {0, 1, 333, 1279}) EXPECT_EQ(viewportFromWindow(windowFromViewport({p, p})), (PixelPoint{p, p}));
    // Inverted: y grows upward, the bottom row is y = 0.
    setWindow(true, 0, 0, 10240, 8000);
    EXPECT_EQ(viewportFromWindow({0, 0}).y, 999);
    EXPECT_EQ(setWindow(false, 5, 0, 5, 1), 0);
    EXPECT_LT(graphicsStatus(), 0);
}

TEST_F(GraphicsTest, DashMasksRunFromEachSegmentsFirstPixel) {
    struct Case { std::uint16_t mask; const char* row; };
    for (Case k : {Case{0xFFFF, "####################"}, Case{0xEEEE, "###.###.###.###.###."},
                   Case{0xECEC, "###.##..###.##..###."}, Case{0xAAAA, "#.#.#.#.#.#.#.#.#.#."}}) {
        setColor(0);
        rectangleViewport(Shape::FillInterior, 0, 0, 31, 15);
        setColor(12);
        setLineStyle(k.mask);
        moveToViewport(0, 3);
        lineToViewport(19, 3);
        EXPECT_EQ(rows(12, 0, 3, 20, 1)[0], k.row) << std::hex << k.mask;
    }
}

TEST_F(GraphicsTest, FillMaskZeroBitsLeaveThePixelsUntouched) {
    setColor(14);
    rectangleViewport(Shape::FillInterior, 0, 0, 31, 15);
    setColor(2);
    setFillMask({0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x01});
    rectangleViewport(Shape::FillInterior, 0, 0, 7, 7);
    std::vector<std::string> expected = {"......#.", ".....#..", "....#...", "...#....",
                                         "..#.....", ".#......", "#.......", ".......#"};
    EXPECT_EQ(rows(2, 0, 0, 8, 8), expected);
    // The rest keeps the yellow underneath.
    EXPECT_EQ(rows(14, 0, 0, 8, 1)[0], "######.#");
}

TEST_F(GraphicsTest, ShapesBordersAndClipping) {
    setColor(15);
    rectangleViewport(Shape::Border, 1, 1, 5, 4);
    std::vector<std::string> box = {".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."};
    EXPECT_EQ(rows(15, 0, 0, 7, 6), box);

    setColor(0);
    rectangleViewport(Shape::FillInterior, 0, 0, 31, 15);
    setClipRect(2, 0, 3, 15);
    setColor(9);
    EXPECT_EQ(rectangleViewport(Shape::FillInterior, 0, 0, 7, 0), 1);
    EXPECT_EQ(graphicsStatus(), 1);  // clipped
    EXPECT_EQ(rows(9, 0, 0, 8, 1)[0], "..##....");

    setClipRect(0, 0, 31, 15);
    setColor(0);
    rectangleViewport(Shape::FillInterior, 0, 0, 31, 15);
    setColor(10);
    std::vector<WindowPoint> tri = {{0, 0}, {6, 0}, {0, 6}};
    polygon(Shape::FillInterior, tri);
    std::vector<std::string> filled = {"#######", "######.", "#####..", "####...", "###....", "##.....", "#......"};
    EXPECT_EQ(rows(10, 0, 0, 7, 7), filled);

    setColor(0);
    rectangleViewport(Shape::FillInterior, 0, 0, 31, 15);
    setColor(11);
    ellipse(Shape::Border, 0, 0, 8, 8);
    std::vector<std::string> circle = rows(11, 0, 0, 9, 9);
    EXPECT_EQ(circle[4], "#.......#");
    EXPECT_EQ(circle[0], "..#####..");
}

TEST_F(GraphicsTest, FarAndNonNumericCoordinatesAreClippedNotWalked) {
    // Values far off the window, as a logarithmic axis makes of tiny data,
    // draw the visible part only (and at once); NaN draws nothing sensible
    // but harms nothing.
    setWindow(false, 0, 0, 32, 16);
    setColor(13);
    moveTo(-1e12, 3);
    lineTo(1e12, 3);
    EXPECT_EQ(rows(13, 0, 3, 32, 1)[0], std::string(32, '#'));
    EXPECT_EQ(graphicsStatus(), 1);
    setLineStyle(0xAAAA);
    setColor(2);
    moveTo(-1e30, 5);
    lineTo(1e30, 5);
    std::string dashed = rows(2, 0, 5, 32, 1)[0];
    EXPECT_TRUE(dashed == std::string(16, '#').replace(0, 16, "#.#.#.#.#.#.#.#.") + "#.#.#.#.#.#.#.#." ||
                dashed == ".#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#")
        << dashed;
    setColor(10);
    rectangle(Shape::FillInterior, -1e300, -1e300, 1e300, 1e300);
    EXPECT_EQ(rows(10, 0, 0, 32, 16), std::vector<std::string>(16, std::string(32, '#')));
    ellipse(Shape::Border, -1e9, -1e9, 1e9, 1e9);
    std::vector<WindowPoint> bad = {{std::nan(""), 0}, {1e308, 1e308}, {-1e308, 4}};
    polygon(Shape::FillInterior, bad);
    moveTo(std::nan(""), std::nan(""));
    lineTo(5, 5);
    SUCCEED();
}

TEST_F(GraphicsTest, RecordsCallsInWindowUnitsWithState) {
    setWindow(false, 0, 0, 10240, 8000);
    setColor(4);
    setLineStyle(0xEEEE);
    moveTo(0, 0);
    lineTo(100, 30);
    setFillMask({0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x01});
    rectangle(Shape::FillInterior, 1600, 800, 8640, 6032);
    setFont("t'Times New Roman'h16w9");
    moveTo(10, 20);
    outText("ab");
    std::vector<std::string> expected = {
        "line 0 0 100 30 c=4 ls=EEEE",
        "rect_fill 1600 800 8640 6032 c=4 fm=0204081020408001",
        "text 10 20 \"ab\" c=4 font=t'Times New Roman'h16w9",
    };
    EXPECT_EQ(rec->drawingLines(), expected);
}

TEST(FontOptions, ParsesTheOptionLetters) {
    auto r = parseFontOptions(" e t'Times New Roman'h16w9                 ");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->face, "Times New Roman");
    EXPECT_EQ(r->height, 16);
    EXPECT_EQ(r->width, 9);
    EXPECT_TRUE(r->bold);
    EXPECT_FALSE(r->italic);
    auto s = parseFontOptions("iu t'Arial'h17 ");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->italic && s->underline);
    EXPECT_EQ(s->width, 0);
    for (const char* bad : {"t'Arial", "hx", "t'Arial'h", "q", "tArial"}) EXPECT_FALSE(parseFontOptions(bad)) << bad;
}

TEST(FontOptions, SymbolCodesMapToTheirCharacters) {
    EXPECT_EQ(symbolToUnicode('a'), U'\u03B1');
    EXPECT_EQ(symbolToUnicode('s'), U'\u03C3');
    EXPECT_EQ(symbolToUnicode('c'), U'\u03C7');
    EXPECT_EQ(symbolToUnicode('W'), U'\u03A9');
    EXPECT_EQ(symbolToUnicode(242), U'\u222B');
    EXPECT_EQ(symbolToUnicode(177), U'\u00B1');
    EXPECT_EQ(symbolToUnicode(176), U'\u00B0');
    EXPECT_EQ(symbolToUnicode(165), U'\u221E');
    EXPECT_EQ(symbolToUnicode(174), U'\u2192');
    EXPECT_EQ(symbolToUnicode('2'), U'2');
    EXPECT_TRUE(isSymbolFace("Symbol"));
    EXPECT_FALSE(isSymbolFace("Symbols"));
}

TEST_F(GraphicsTest, FontSelectionMetricsAndTextDirection) {
    EXPECT_EQ(setFont("t'Courier New'h14w8"), 1);
    FontInfo fi;
    ASSERT_EQ(getFontInfo(fi), 0);
    EXPECT_EQ(fi.pixheight, 14);
    EXPECT_EQ(fi.pixwidth, 8);
    EXPECT_EQ(textExtent("abc"), 24);
    rec->refusedFaces = {"Nowhere"};
    EXPECT_LT(setFont("t'Nowhere'h10"), 1);
    EXPECT_LT(setFont("t'Arial"), 1);
    ASSERT_EQ(getFontInfo(fi), 0);
    EXPECT_EQ(fi.pixheight, 14);  // the previous font stays

    // Upward text advances the current position toward smaller y.
    setTextDirection(0, 1);
    EXPECT_EQ(graphicsStatus(), 0);
    moveToViewport(5, 15);
    outText("ab");
    EXPECT_EQ(currentPositionViewport(), (PixelPoint{5, -1}));
    setTextDirection(1, 0);
    moveToViewport(0, 0);
    outText("ab");
    EXPECT_EQ(currentPositionViewport(), (PixelPoint{16, 0}));
    setTextDirection(1, 1);
    EXPECT_NE(graphicsStatus(), 0);
    rec->turnable = false;
    setTextDirection(0, 1);
    EXPECT_NE(graphicsStatus(), 0);
}

}  // namespace
}  // namespace platform
