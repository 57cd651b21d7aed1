#include "platform/api/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/api/font_options.h"
#include "platform/api/recording_graphics.h"
#include "platform/api/windows.h"
#include "support/scoped_locale.h"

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
    struct Case {
        double wx, wy;
        int px, py;
    };
    for (Case k : {Case{0, 0, 0, 0}, Case{10240, 8000, 1280, 1000}, Case{7.999, 7.999, 0, 0}, Case{8, 8, 1, 1},
                   Case{8640, 6032, 1080, 754}, Case{-0.5, -8, -1, -1}}) {
        PixelPoint v = viewportFromWindow({k.wx, k.wy});
        EXPECT_EQ(v, (PixelPoint{k.px, k.py})) << k.wx << "," << k.wy;
    }
    EXPECT_EQ(windowFromViewport({1279, 999}), (WindowPoint{10232, 7992}));
    EXPECT_EQ(physicalFromViewport({0, 0}), (PixelPoint{10, 5}));
    // Round trip of every pixel edge is exact.
    for (int p : {0, 1, 333, 1279}) EXPECT_EQ(viewportFromWindow(windowFromViewport({p, p})), (PixelPoint{p, p}));
    // Inverted: y grows upward, the bottom row is y = 0.
    setWindow(true, 0, 0, 10240, 8000);
    EXPECT_EQ(viewportFromWindow({0, 0}).y, 999);
    EXPECT_EQ(setWindow(false, 5, 0, 5, 1), 0);
    EXPECT_LT(graphicsStatus(), 0);
}

TEST_F(GraphicsTest, DashMasksRunFromEachSegmentsFirstPixel) {
    struct Case {
        std::uint16_t mask;
        const char* row;
    };
    for (Case k : {Case{0xFFFF, "####################"}, Case{0xEEEE, "###.###.###.###.###."},
                   Case{0xECEC, "###.##..###.##..###."}, Case{0xAAAA, "#.#.#.#.#.#.#.#.#.#."}}) {
        setColor(0);
        rectangleViewport(Shape::FillInterior, 0, 0, 31, 15);
        setColor(12);
        setLineStyle(k.mask);
        moveToViewport(0, 3);
        const WindowPoint end = windowFromViewport({19, 3});
        lineTo(end.x, end.y);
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

// Filled rectangles against the pixel-by-pixel rule of the raster: within
// the clipping rectangle and the canvas, a pixel takes the colour where its
// bit of the fill mask (aligned to the canvas) is set and keeps its colour
// elsewhere; the call reports drawing when any pixel was written and warns
// (status 1) when the rectangle reached beyond the clip or the canvas.
TEST_F(GraphicsTest, FilledRectanglesFollowThePixelRule) {
    constexpr int kW = 32, kH = 16;
    const FillMask masks[] = {kSolidFill,
                              {0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x01},
                              {0x28, 0x50, 0xA0, 0x41, 0x82, 0x05, 0x0A, 0x14},
                              {0x00, 0xFF, 0x00, 0x81, 0x00, 0x00, 0x00, 0x00},
                              {}};
    unsigned seed = 7;
    auto next = [&seed](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + int((seed >> 16) % unsigned(hi - lo + 1));
    };
    for (int round = 0; round < 400; ++round) {
        const FillMask& mask = masks[round % 5];
        const int color = next(0, 15);
        const int cx1 = next(-4, 20), cy1 = next(-4, 10);
        const int cx2 = next(cx1, 40), cy2 = next(cy1, 22);
        const int x1 = next(-6, 38), y1 = next(-6, 20), x2 = next(-6, 38), y2 = next(-6, 20);

        std::vector<std::uint32_t> expected(std::size_t(kW) * kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) expected[std::size_t(y) * kW + x] = paletteColor((x + 3 * y) % 16).argb();
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                setColor((x + 3 * y) % 16);
                setFillMask(kSolidFill);
                rectangleViewport(Shape::FillInterior, x, y, x, y);
            }
        bool drawn = false;
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
            for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) {
                const bool inside = x >= std::max(cx1, 0) && x <= std::min(cx2, kW - 1) && y >= std::max(cy1, 0) &&
                                    y <= std::min(cy2, kH - 1);
                if (inside && (mask[std::size_t(y & 7)] >> (7 - (x & 7))) & 1) {
                    expected[std::size_t(y) * kW + x] = paletteColor(color).argb();
                    drawn = true;
                }
            }
        const bool clipped = std::min(x1, x2) < std::max(cx1, 0) || std::max(x1, x2) > std::min(cx2, kW - 1) ||
                             std::min(y1, y2) < std::max(cy1, 0) || std::max(y1, y2) > std::min(cy2, kH - 1);

        setClipRect(cx1, cy1, cx2, cy2);
        setColor(color);
        setFillMask(mask);
        EXPECT_EQ(rectangleViewport(Shape::FillInterior, x1, y1, x2, y2), drawn ? 1 : 0) << round;
        EXPECT_EQ(graphicsStatus(), clipped ? 1 : 0) << round;
        const CanvasView v = canvasOf(kPlotUnit);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), v.pixels)) << round;
        setClipRect(0, 0, kW - 1, kH - 1);
    }
}

// Polygons and ellipses are filled along rows: a patterned fill writes the
// pixels of the solid fill's shape whose mask bits are set, and nothing
// else. A clipping rectangle wider than the canvas warns only for pixels
// off the canvas that the mask would have drawn.
TEST_F(GraphicsTest, PatternedShapesArePatternsOfTheSolidShape) {
    const FillMask hatch{0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x01};
    auto paint = [&](const FillMask& mask, int color, auto&& shape) {
        setFillMask(kSolidFill);
        setColor(0);
        rectangleViewport(Shape::FillInterior, 0, 0, 31, 15);
        setClipRect(-6, 1, 40, 14);
        setFillMask(mask);
        setColor(color);
        shape();
        setClipRect(0, 0, 31, 15);
        return rows(color, 0, 0, 32, 16);
    };
    const std::vector<WindowPoint> star = {{-5, 8}, {14, -3}, {37, 6}, {20, 19}, {2, 12}};
    auto polygonShape = [&] { polygon(Shape::FillInterior, star); };
    auto ellipseShape = [] { ellipse(Shape::FillInterior, -4, -2, 36, 17); };
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "polygon" : "ellipse");
        auto draw = [&] { which == 0 ? polygonShape() : ellipseShape(); };
        const std::vector<std::string> solid = paint(kSolidFill, 9, draw);
        const std::vector<std::string> hatched = paint(hatch, 9, draw);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool bit = (hatch[std::size_t(y & 7)] >> (7 - (x & 7))) & 1;
                EXPECT_EQ(hatched[std::size_t(y)][std::size_t(x)], bit ? solid[std::size_t(y)][std::size_t(x)] : '.')
                    << x << "," << y;
            }
        EXPECT_NE(solid[8].find('#'), std::string::npos);
    }

    // The warning of filled rows, with the mask's bits on x & 7 = 4..7
    // (so x = -8..-5 and 0..3 have theirs clear): pixels outside the clip
    // warn whatever their bits; pixels inside a clip that reaches past the
    // canvas's left edge warn only where their bits are set.
    setFillMask({0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F});
    setColor(12);
    struct Case {
        const char* name;
        int clip[4];
        double box[4];
        int status;
    };
    const Case cases[] = {
        {"off the canvas, bits clear", {-8, 0, 31, 15}, {-8, 2, -5, 5}, 0},
        {"off the canvas, bits set", {-8, 0, 31, 15}, {-8, 2, -1, 5}, 1},
        {"partly off the canvas, bits set", {-8, 0, 31, 15}, {-4, 2, 6, 5}, 1},
        {"on the canvas, bits clear", {-8, 0, 31, 15}, {0, 2, 3, 5}, 0},
        {"left of the clip, bits clear", {2, 0, 31, 15}, {0, 2, 3, 5}, 1},
        {"above the clip", {0, 3, 31, 15}, {4, 2, 7, 5}, 1},
    };
    for (const Case& c : cases) {
        setClipRect(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
        ellipse(Shape::FillInterior, c.box[0], c.box[1], c.box[2], c.box[3]);
        EXPECT_EQ(graphicsStatus(), c.status) << c.name;
    }
    setClipRect(-8, 0, 31, 15);
    ellipse(Shape::FillInterior, -8, 10, 6, 13);
    EXPECT_EQ(rows(12, 0, 11, 8, 1)[0], "....###.");
}

// Lines and texts that lie wholly inside the clipping rectangle are drawn
// without a test per pixel: they must come out as the pixels that a
// clipping rectangle cutting through them leaves, which are tested one by
// one.
TEST_F(GraphicsTest, ShapesInsideTheClipAreTheirClippedDrawingsWhole) {
    // Text ink in a pattern that tells every pixel of the cell apart.
    struct InkedText : RecordingGraphics {
        const TextBitmap& renderText(std::string_view latin1) override {
            inked = RecordingGraphics::renderText(latin1);
            for (std::size_t i = 0; i < inked.ink.size(); ++i) inked.ink[i] = (i * 7 + i / 5) % 3 == 0;
            return inked;
        }
        TextBitmap inked;
    };
    setGraphicsBackend(std::make_shared<InkedText>());
    setFont("t'Courier New'h7w3");
    struct Case {
        const char* name;
        std::function<void()> draw;
    };
    auto line = [](double x0, double y0, double x1, double y1, std::uint16_t mask) {
        return [=] {
            setLineStyle(mask);
            moveTo(x0, y0);
            lineTo(x1, y1);
        };
    };
    const Case cases[] = {
        {"steep", line(3, 1, 9, 14, 0xFFFF)},
        {"shallow, leftward, dashed", line(30, 2, 2, 13, 0xECCC)},
        {"upward", line(3, 14, 28, 0, 0xAAAA)},
        {"level", line(0, 7, 31, 7, 0xEEEE)},
        {"upright", line(16, 0, 16, 15, 0xECEC)},
        {"one pixel", line(11, 6, 11, 6, 0xFFFF)},
        {"text",
         [] {
             moveToViewport(2, 4);
             outText("abcdefg");
         }},
        {"marker",
         [] {
             polygon(Shape::Border, std::vector<WindowPoint>{{4, 2}, {26, 5}, {20, 13}, {6, 11}});
         }},
    };
    const int clips[][4] = {{4, 3, 20, 11}, {10, 0, 31, 9}, {0, 6, 13, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto drawn = [&](const int* clip) {
            setClipRect(0, 0, 31, 15);
            setColor(0);
            setLineStyle(kSolidLine);
            rectangleViewport(Shape::FillInterior, 0, 0, 31, 15);
            setClipRect(clip[0], clip[1], clip[2], clip[3]);
            setColor(12);
            c.draw();
            return rows(12, 0, 0, 32, 16);
        };
        const int whole[4] = {0, 0, 31, 15};
        const std::vector<std::string> all = drawn(whole);
        EXPECT_EQ(graphicsStatus(), 0);
        EXPECT_NE(std::count(all.begin(), all.end(), std::string(32, '.')), 16);
        for (const int* clip : clips) {
            const std::vector<std::string> cut = drawn(clip);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 32; ++x) {
                    const bool in = x >= clip[0] && x <= clip[2] && y >= clip[1] && y <= clip[3];
                    EXPECT_EQ(cut[std::size_t(y)][std::size_t(x)], in ? all[std::size_t(y)][std::size_t(x)] : '.')
                        << x << "," << y << " clip " << clip[0] << "," << clip[1];
                }
        }
    }
    setGraphicsBackend(rec);
}

// A clear of the viewport shows wherever the drawing after it does not
// write, whether that drawing fills all of the viewport, part of it, the
// part inside a clipping rectangle, or with a pattern.
TEST_F(GraphicsTest, ClearsShowWhereTheDrawingAfterThemDoesNotWrite) {
    struct Case {
        const char* name;
        int clip[4];
        int box[4];
        FillMask mask;
        int filled;  // pixels of the fill's colour
    };
    const FillMask halves{0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0};
    const Case cases[] = {
        {"the whole viewport", {0, 0, 31, 15}, {0, 0, 31, 15}, kSolidFill, 32 * 16},
        {"beyond the viewport", {0, 0, 31, 15}, {-5, -5, 40, 40}, kSolidFill, 32 * 16},
        {"a part", {0, 0, 31, 15}, {0, 0, 31, 14}, kSolidFill, 32 * 15},
        {"inside a clip", {1, 0, 31, 15}, {0, 0, 31, 15}, kSolidFill, 31 * 16},
        {"with a pattern", {0, 0, 31, 15}, {0, 0, 31, 15}, halves, 16 * 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setColor(0);
        setFillMask(kSolidFill);
        rectangleViewport(Shape::FillInterior, 0, 0, 31, 15);
        setBackgroundColor(paletteColor(14));
        clearViewport();
        setClipRect(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
        setFillMask(c.mask);
        setColor(9);
        rectangleViewport(Shape::FillInterior, c.box[0], c.box[1], c.box[2], c.box[3]);
        setClipRect(0, 0, 31, 15);
        int filled = 0, cleared = 0;
        for (const std::string& r : rows(9, 0, 0, 32, 16)) filled += int(std::count(r.begin(), r.end(), '#'));
        for (const std::string& r : rows(14, 0, 0, 32, 16)) cleared += int(std::count(r.begin(), r.end(), '#'));
        EXPECT_EQ(filled, c.filled);
        EXPECT_EQ(cleared, 32 * 16 - c.filled);
    }
    // A clear seen before anything else draws.
    setBackgroundColor(paletteColor(2));
    clearViewport();
    EXPECT_EQ(rows(2, 0, 0, 32, 16), std::vector<std::string>(16, std::string(32, '#')));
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

// Recordings, which the tests compare as text, and font options read the
// same in every locale: a point in every number, option letters in either
// case under Turkish case rules.
TEST_F(GraphicsTest, RecordingsAndFontOptionsAreTheSameInEveryLocale) {
    for (const char* name : {"de_DE.UTF-8", "tr_TR.UTF-8"}) {
        SCOPED_TRACE(name);
        test_support::ScopedLocale locale(name);
        ASSERT_TRUE(locale.ok()) << locale.missing();
        GraphicsCall call;
        call.op = "line";
        call.args = {0.5, 3999.446411, -1e-7, 12345678901.0};
        EXPECT_EQ(call.toString(), "line 0.5 3999.446411 -1e-07 1.23456789e+10 c=0 ls=FFFF");
        const auto r = parseFontOptions("I t'Arial'H17W8");
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->italic);
        EXPECT_EQ(r->height, 17);
        EXPECT_EQ(r->width, 8);
    }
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
