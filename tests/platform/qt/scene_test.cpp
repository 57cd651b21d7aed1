// A test scene drawn through the graphics layer with the Qt fonts, saved
// as PNG for inspection, and checked for the properties that matter: only
// palette colours, font cells of the requested size, upward text.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/api/font_options.h"
#include "platform/api/graphics.h"
#include "platform/api/windows.h"
#include "platform/qt/qt_graphics.h"
#include "platform/qt/qt_platform.h"
#include "qt_app.h"
#include "textio/latin1.h"

namespace platform::qt {
namespace {

class QtScene : public ::testing::Test {
protected:
    void SetUp() override {
        testing::app();
        resetWindows();
        backend = std::make_shared<QtGraphicsBackend>();
        setGraphicsBackend(backend);
        resetGraphics();
        WindowConfig c;
        c.numxpixels = 800;
        c.numypixels = 600;
        setWindowConfig(kPlotUnit, c);
        focusWindowUnit(kPlotUnit);
        setViewport(0, 0, 799, 599);
        setBackgroundColor({255, 255, 255});
        clearViewport();
    }
    void TearDown() override { setGraphicsBackend(nullptr); }
    std::shared_ptr<QtGraphicsBackend> backend;
};

// Ink of colour index c inside a pixel rectangle: bounding box (or empty).
QRect inkBox(const QImage& img, int c, QRect within) {
    QRect box;
    QRgb ink = paletteColor(c).argb();
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (img.pixel(x, y) == ink) box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(QtScene, DrawsTheTestSceneWithPaletteColoursOnly) {
    setWindow(false, 0, 0, 10240, 8000);
    // Lines of each dash mask, thin and three strokes thick.
    const std::uint16_t masks[] = {0xFFFF, 0xEEEE, 0xECEC, 0xECCC, 0xAAAA};
    for (int k = 0; k < 5; ++k) {
        setColor(k == 0 ? 0 : k);
        setLineStyle(masks[k]);
        double y = 400 + k * 200;
        moveTo(400, y);
        lineTo(3400, y);
        for (double o : {-6.0, 0.0, 6.0}) {
            moveTo(400, y + 1000 + o * 6);
            lineTo(3400, y + 1000 + o * 6);
        }
    }
    // Fills: the six fill kinds as bars with outlines.
    const FillMask fills[] = {{0, 0, 0, 0, 0, 0, 0, 0},
                              {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                              {0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x01},
                              {0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01, 0x80},
                              {0x28, 0x50, 0xA0, 0x41, 0x82, 0x05, 0x0A, 0x14},
                              {0x14, 0x0A, 0x05, 0x82, 0x41, 0xA0, 0x50, 0x28}};
    for (int k = 0; k < 6; ++k) {
        double x = 400 + k * 560;
        setColor(9 + (k % 5));
        setFillMask(fills[k]);
        rectangle(Shape::FillInterior, x, 2800, x + 480, 3800);
        setLineStyle(0xFFFF);
        setColor(0);
        rectangle(Shape::Border, x, 2800, x + 480, 3800);
    }
    setFillMask(kSolidFill);
    setColor(12);
    ellipse(Shape::FillInterior, 4000, 400, 4800, 1400);
    setColor(2);
    ellipse(Shape::Border, 5000, 400, 5800, 1400);
    std::vector<WindowPoint> tri = {{6400, 400}, {7200, 1400}, {5600 + 400, 1400}};
    setColor(5);
    polygon(Shape::FillInterior, tri);
    setColor(0);
    setLineStyle(0xAAAA);
    polygon(Shape::Border, std::vector<WindowPoint>{{7400, 400}, {8200, 400}, {8200, 1400}, {7400, 1400}});
    setLineStyle(0xFFFF);

    // Fonts of the plot's kinds, styles, the Symbol face and upward text.
    const char* fonts[] = {"t'Courier New'h20",          "t'Times New Roman'h26w13", "t'MS Sans Serif'h24w12",
                           "t'Small Fonts'h11w5",        "t'Palatino Linotype'h20",  "e  t'Arial'h20",
                           "i  t'Times New Roman'h16w9", "u  t'Courier New'h16w9"};
    double ty = 4200;
    setColor(0);
    for (const char* f : fonts) {
        ASSERT_GE(setFont(f), 1) << f;
        moveTo(400, ty);
        outText(std::string("Size distribution dN/dlogD 0.1-10 \xB5m ") + f);
        ty += 330;
    }
    ASSERT_GE(setFont("t'Symbol'h20w10"), 1);
    moveTo(400, ty);
    outText("abcdsmqDSW \xF2\xB1\xB0\xA5\xAE\xB3\xA3");
    setColor(4);
    setFont("t'Times New Roman'h26w13");
    setTextDirection(0, 1);
    ASSERT_EQ(graphicsStatus(), 0);
    moveTo(9000, 7000);
    outText("dN/dlogD (upward)");
    setTextDirection(1, 0);

    QImage img = unitImage(kPlotUnit);
    QDir().mkpath(QUIBLEN_BINARY_DIR "/test_output");
    ASSERT_TRUE(img.save(QUIBLEN_BINARY_DIR "/test_output/platform_scene.png"));

    std::set<QRgb> allowed;
    for (int i = 0; i < kPaletteSize; ++i) allowed.insert(paletteColor(i).argb());
    std::set<QRgb> seen;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) seen.insert(img.pixel(x, y));
    for (QRgb c : seen) EXPECT_TRUE(allowed.count(c)) << std::hex << c;

    // Upward text: its ink lies above the start point, in a band to its
    // right as wide as a character cell.
    PixelPoint start = viewportFromWindow({9000, 7000});
    QRect up = inkBox(img, 4, QRect(start.x - 5, 0, 60, start.y + 5));
    ASSERT_FALSE(up.isEmpty());
    EXPECT_GE(up.left(), start.x - 1);
    EXPECT_LE(up.right(), start.x + 27);
    EXPECT_LE(up.bottom(), start.y + 1);
    EXPECT_GT(up.height(), 3 * up.width());
}

// Small bold letters stay apart: in the plot's Courier New of every cell
// height the table and legend use, a bold "M" is no bold "H" (its middle
// strokes stand clear of its stems).
TEST_F(QtScene, SmallBoldLettersKeepTheirShapes) {
    for (int h = 11; h <= 20; ++h) {
        SCOPED_TRACE("cell " + std::to_string(h));
        ASSERT_GE(setFont("e  t'Courier New'h" + std::to_string(h)), 1);
        const TextBitmap m = backend->renderText("M"), hh = backend->renderText("H");
        ASSERT_EQ(m.height, hh.height);
        auto ink = [](const TextBitmap& b, int x, int y) { return x < b.width && b.ink[std::size_t(y * b.width + x)]; };
        int differ = 0;
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < std::max(m.width, hh.width); ++x) differ += ink(m, x, y) != ink(hh, x, y);
        // Hinted bold, which merged them, left 2 to 11 pixels apart.
        EXPECT_GE(differ, 13);
    }
}

TEST_F(QtScene, FontCellsFollowTheOptionString) {
    struct Case {
        const char* options;
        int height;
        int width;
    };
    // Courier New without a width keeps its own: 11 pixels in a 20-pixel
    // cell, 7 in a 12-pixel one.
    for (Case k : {Case{"t'Courier New'h20", 20, 11}, Case{"t'Courier New'h12", 12, 7},
                   Case{"t'Courier New'h16w9", 16, 9}, Case{"t'Times New Roman'h26w13", 26, 13},
                   Case{"t'Small Fonts'h11w5", 11, 5}, Case{"t'Symbol'h16w9", 16, 9}, Case{"t'Arial'h17", 17, 0}}) {
        ASSERT_GE(setFont(k.options), 1) << k.options;
        FontInfo fi;
        ASSERT_EQ(getFontInfo(fi), 0);
        EXPECT_NEAR(fi.pixheight, k.height, 1) << k.options;
        if (k.width) {
            EXPECT_NEAR(fi.avgwidth, k.width, 1) << k.options;
        }
    }
    // Courier New is fixed-pitch: ten characters are ten cells.
    setFont("t'Courier New'h16w9");
    EXPECT_NEAR(textExtent("0123456789"), 90, 5);
    setFont("t'Courier New'h20");
    EXPECT_EQ(textExtent("0123456789"), 110);
    EXPECT_EQ(textExtent(""), 0);
    // Bold text is at least as wide as plain.
    setFont("t'Arial'h20");
    int plain = textExtent("Distribution");
    setFont("e  t'Arial'h20");
    EXPECT_GE(textExtent("Distribution"), plain);
    // A face that no installed family serves is refused; the font stays.
    EXPECT_LT(setFont("t'No Such Face Anywhere'h20"), 1);
    EXPECT_EQ(backend->currentFont().bold(), true);
}

TEST_F(QtScene, SymbolCodesBecomeTheirCharacters) {
    EXPECT_EQ(textForFace("a\xF2", true), QString::fromUtf8("\u03B1\u222B"));
    EXPECT_EQ(textForFace("a\xB5", false), QString::fromUtf8("a\u00B5"));
    EXPECT_EQ(familyForFace("Courier New"), "DejaVu Sans Mono");
    EXPECT_EQ(familyForFace("Roman"), "Liberation Serif");
    EXPECT_EQ(familyForFace("MS Sans Serif"), "Liberation Sans");
    EXPECT_FALSE(familyForFace("Palatino Linotype").isEmpty());
}

// Every character of a name is drawn, in each face the plot and the
// multi-fit list write names in: one that the face lacks (the CJK of a
// file name) in a face that has it, with a glyph of its own (not the same
// missing-glyph box for every such character), and an underscore's ink
// inside the text's picture.
TEST_F(QtScene, EveryCharacterOfANameIsDrawn) {
    const auto picture = [&](std::string_view text) {
        const TextBitmap& b = backend->renderText(text);
        return std::pair{b.ink, std::count(b.ink.begin(), b.ink.end(), std::uint8_t(1))};
    };
    const std::string grain = textio::nameText("\xE7\xB2\x92"), diameter = textio::nameText("\xE5\xBE\x84");
    for (const char* face : {"t'Arial'h13w7", "t'Courier New'h16w9", "t'Times New Roman'h26w13", "t'Arial'h30"}) {
        SCOPED_TRACE(face);
        FontInfo info;
        ASSERT_TRUE(backend->selectFont(*parseFontOptions(face), info));
        const auto [grainInk, grainDots] = picture(grain);
        const auto [diameterInk, diameterDots] = picture(diameter);
        EXPECT_GT(grainDots, 10);
        EXPECT_TRUE(grainInk != diameterInk) << "one box for both characters";
        EXPECT_GT(backend->textWidth(grain), 0);
        // The underscore of "a_b" is ink the text "a b" lacks.
        EXPECT_GT(picture("a_b").second, picture("a b").second);
    }
}

}  // namespace
}  // namespace platform::qt
