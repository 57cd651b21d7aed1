// The label writer and the text placements on the recording backend, whose
// characters are all one cell width wide (kind 5: 9 x 16 pixels, level 1:
// 8 x 14, level 2: 7 x 12; a named character in the Symbol face in the cell
// of the text around it, half as wide: 8 x 16 beside kind 5). One pixel is
// 8 window units.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "plot/lowlevel.h"
#include "plot_fixture.h"

namespace plot {
namespace {

struct DrawnText {
    double x, y;
    std::string text;
    std::string font;  // the option string without padding
    bool up;
};

class LabelTest : public test::PlotWindowTest {
protected:
    void SetUp() override {
        PlotWindowTest::SetUp();
        SCISETFONT(5, 0, 0);
        rec->clear();
    }
    std::vector<DrawnText> texts() const {
        std::vector<DrawnText> out;
        for (const auto& c : rec->calls) {
            if (c.op != "text") continue;
            std::string f = c.font;
            f.erase(f.find_last_not_of(' ') + 1);
            out.push_back({c.args[0], c.args[1], c.text, f, c.directionY != 0});
        }
        return out;
    }
    // Writes from (0, 0) upright; returns the pen afterwards.
    std::pair<double, double> write(std::string_view text, bool draw = true) {
        double x = 0, y = 0;
        PRINTQUIBLENLABELS(kScale, kScale, x, y, draw, text, "CU");
        return {x, y};
    }
    static constexpr const char* kBase = "   t'Times New Roman'h16w9";
    static constexpr const char* kLevel1 = "   t'Times New Roman'h14w8";
    static constexpr const char* kLevel2 = "   t'Times New Roman'h12w7";
};

void expectTexts(const std::vector<DrawnText>& got, const std::vector<DrawnText>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(want[i].text);
        EXPECT_NEAR(got[i].x, want[i].x, 1e-4);
        EXPECT_NEAR(got[i].y, want[i].y, 1e-4);
        EXPECT_EQ(got[i].text, want[i].text);
        EXPECT_EQ(got[i].font, want[i].font);
    }
}

TEST_F(LabelTest, PlainTextIsOneRun) {
    const auto [x, y] = write("d = 2 mm");
    expectTexts(texts(), {{0, 0, "d = 2 mm", kBase, false}});
    EXPECT_EQ(x, 8 * 9 * 8);
    EXPECT_EQ(y, 0);
}

TEST_F(LabelTest, NamedCharacterWithSubscript) {
    const auto [x, y] = write("<sigma><sub>g</sub>");
    // The Symbol face in the text's 16-pixel cell, on its base line.
    // Subscript shift: 0.3 of the base height 16 px, 8 units per pixel.
    expectTexts(texts(), {{0, 0, "s", "   t'Symbol'h16w8", false}, {64, 38.4, "g", kLevel1, false}});
    EXPECT_EQ(x, 64 + 64);
    EXPECT_NEAR(y, 0, 1e-12);
    EXPECT_EQ(fontState().FONT_KIND, 5);
    EXPECT_EQ(fontState().SCRIPT_LEVEL, 0);
}

TEST_F(LabelTest, AccentAndStackedScripts) {
    const auto [x, y] = write("<i>d</i><overbar><sub>p</sub><sup>2</sup>");
    expectTexts(texts(), {
                             {0, 0, "d", "i  t'Times New Roman'h16w9", false},
                             // One "_" width back, 0.85 of the height up.
                             {0, -0.85 * 128, "_", kBase, false},
                             {72, 38.4, "p", kLevel1, false},
                             // The superscript stands over the subscript.
                             {72, -25.6, "2", kLevel1, false},
                         });
    EXPECT_NEAR(x, 72 + 64, 1e-9);
    EXPECT_NEAR(y, 0, 1e-5);
}

TEST_F(LabelTest, TwoLevelsDownAndStraightBack) {
    const auto [x, y] = write("<integral><sub><sub>0<//sub>x");
    expectTexts(texts(), {
                             {0, 0, "\xF2", "   t'Symbol'h16w8", false},
                             // 0.3 of 16 px, then 0.3 of the level-1 font's 14 px.
                             {64, 38.4 + 33.6, "0", kLevel2, false},
                             {120, 0, "x", kBase, false},
                         });
    EXPECT_NEAR(x, 120 + 72, 1e-9);
    EXPECT_NEAR(y, 0, 1e-5);
}

TEST_F(LabelTest, BoldReselectsTheFontWithItsLetter) {
    const auto [x, y] = write("<b>bold</b>", false);
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(x, 4 * 9 * 8);
    std::vector<std::string> fonts;
    for (const auto* c : calls("font")) fonts.push_back(c->text.substr(0, 26));
    EXPECT_EQ(fonts, (std::vector<std::string>{" e t'Times New Roman'h16w9", kBase}));
    EXPECT_EQ(fontState().BOLD_ON, 0);
}

TEST_F(LabelTest, UnknownNamesTakeNoRoom) {
    for (const char* t : {"<Sigmaa>x", "<SIGMA>x", "<>x", "<font face='Arial'>x"}) {
        SCOPED_TRACE(t);
        rec->clear();
        const auto [x, y] = write(t);
        expectTexts(texts(), {{0, 0, "x", kBase, false}});
        EXPECT_EQ(x, 72);
    }
}

TEST_F(LabelTest, ClosingSupEndsASubscriptAndDeepLevelsStayOnTheLine) {
    write("a<sub>b</sup>c");
    EXPECT_NEAR(texts().back().y, 0, 1e-5);
    rec->clear();
    // Third level: base size, no further shift; its closing tag moves nothing.
    write("<sub><sub><sub>z</sub>w</sub></sub>");
    expectTexts(texts(), {{0, 72, "z", kBase, false}, {72, 72, "w", kLevel2, false}});
    EXPECT_EQ(fontState().SCRIPT_LEVEL, 0);
}

TEST_F(LabelTest, RotatedTextRunsUpwardAndShiftsAlongX) {
    // Widths go through xscale and heights through yscale in rotated text
    // as well: 8 and 7.8125 units per pixel (a 1280 x 1024 window).
    constexpr float kYScale = 7.8125f;
    double x = 1000, y = 5000;
    PRINTQUIBLENLABELS(kScale, kYScale, x, y, true, "ab<sub>c</sub>", "CR");
    // "ab" is 18 px long, the shift 0.3 of 16 px, "c" 8 px long.
    expectTexts(texts(), {{1000, 5000, "ab", kBase, false}, {1037.5, 4856, "c", kLevel1, false}});
    EXPECT_NEAR(x, 1000, 1e-5);
    EXPECT_NEAR(y, 5000 - 144 - 64, 1e-9);

    // An accent goes one "_" width (times xscale) back along the line and
    // 0.85 of the height (times yscale) across it, away from a subscript.
    rec->clear();
    x = 1000, y = 5000;
    PRINTQUIBLENLABELS(kScale, kYScale, x, y, true, "d<overbar>", "CR");
    expectTexts(texts(), {{1000, 5000, "d", kBase, false}, {1000 - 0.85 * 125, 5000, "_", kBase, false}});
    EXPECT_NEAR(y, 5000 - 72, 1e-9);
}

TEST_F(LabelTest, HostileTextsEndWithBoundedStateAndVisibleText) {
    // An unterminated "<" is drawn as text.
    write("a<b");
    expectTexts(texts(), {{0, 0, "a", kBase, false}, {72, 0, "<b", kBase, false}});
    rec->clear();
    write("x<");
    EXPECT_EQ(texts().back().text, "<");
    // Closing tags on the base line move nothing.
    rec->clear();
    write("</sub></sub><//sup>q");
    expectTexts(texts(), {{0, 0, "q", kBase, false}});
    // Deeper than ten levels: clamped.
    std::string deep;
    for (int i = 0; i < 14; ++i) deep += "<sup>";
    write(deep + "x");
    EXPECT_EQ(fontState().SCRIPT_LEVEL, 10);
    // A double close at level 1 takes back only the level entered, whatever
    // an earlier text left in the level-2 shift.
    write("<sub><sub>a</sub></sub>");
    rec->clear();
    write("<sub>b<//sub>c");
    EXPECT_NEAR(texts().back().y, 0, 1e-5);

    // Random mixtures of tag fragments never hang or leave the bounds.
    std::mt19937 gen(12345);
    const char* fragments[] = {"<",       ">",     "/",      "sub",   "sup",    "<//",     "b",
                               "i",       "<sub>", "</sub>", "<sup>", "</sup>", "<//sub>", "<overbar>",
                               "<sigma>", "<font", " ",      "x",     "{\\n}"};
    for (int n = 0; n < 300; ++n) {
        std::string t;
        const int len = static_cast<int>(gen() % 60);
        for (int k = 0; k < len; ++k) t += fragments[gen() % std::size(fragments)];
        double x = 0, y = 0;
        PRINTQUIBLENLABELS(kScale, kScale, x, y, n % 2 == 0, t, n % 3 ? "CU" : "CR");
        ASSERT_GE(fontState().SCRIPT_LEVEL, 0) << t;
        ASSERT_LE(fontState().SCRIPT_LEVEL, 10) << t;
        ASSERT_TRUE(std::isfinite(x) && std::isfinite(y)) << t;
    }
    // Texts far longer than the buffer.
    std::string huge(5000, '<');
    write(huge);
    write(std::string(3000, 'a') + "<sub>");
}

TEST_F(LabelTest, CenterPutsTheLineMiddleOnAGivenY) {
    SCICENTER(kScale, kScale, 0, 10240, 392, 392, "  Graph  ");
    // 5 characters of 9 px; 16 px high.
    expectTexts(texts(), {{(10240 - 5 * 72) / 2.0, 392 - 64, "Graph", kBase, false}});
    rec->clear();
    SCICENTER(kScale, kScale, 0, 10240, 0, 800, "<chi><sup>2</sup> Parameters");
    // Width: Symbol "c" 64, superscript "2" 64, " Parameters" 11 x 72.
    const double width = 64 + 64 + 11 * 72;
    ASSERT_EQ(texts().size(), 3u);
    EXPECT_NEAR(texts()[0].x, (10240 - width) / 2, 1e-9);
    rec->clear();
    SCICENTER(kScale, kScale, 0, 10240, 0, 800, "   ");
    EXPECT_TRUE(rec->calls.empty());
}

TEST_F(LabelTest, EndCenterAlignsAndMeasures) {
    double xa = -1, ya = -1, width = -1;
    SCIENDCENTER(kScale, kScale, 1600, true, 1000, 1200, xa, ya, true, "x<sup>2</sup>", width);
    EXPECT_EQ(width, 72 + 64);
    EXPECT_NEAR(xa, 1600, 1e-9);
    EXPECT_NEAR(ya, 1100 - 64, 1e-5);
    ASSERT_EQ(texts().size(), 2u);
    EXPECT_NEAR(texts()[0].x, 1600 - 136, 1e-9);

    rec->clear();
    width = -1;
    SCIENDCENTER(kScale, kScale, 500, false, 0, 0, xa, ya, false, "abc", width);
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(xa - 500, 3 * 72);
    EXPECT_EQ(width, -1);  // written only when aligned at the end
}

TEST_F(LabelTest, RotatedCenterCountsLeadingBlanks) {
    SCIROTCENTER(kScale, kScale, 0, 1600, 800, 6032, "Caption");
    ASSERT_EQ(texts().size(), 1u);
    const DrawnText plain = texts()[0];
    EXPECT_TRUE(plain.up);
    EXPECT_NEAR(plain.x, (1600 - 128) / 2.0, 1e-9);
    EXPECT_NEAR(plain.y, (800 + 6032 + 7 * 72) / 2.0, 1e-9);
    rec->clear();
    SCIROTCENTER(kScale, kScale, 0, 1600, 800, 6032, "  Caption");
    // The blanks take room at the lower end: the visible text sits higher
    // by half their width.
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].text, "  Caption");
    const double visibleStart = texts()[0].y - 2 * 72;
    EXPECT_NEAR(visibleStart, plain.y - 72, 1e-9);
    EXPECT_EQ(calls("direction").size(), 2u);
}

TEST_F(LabelTest, RotatedEndCenterWritesPlainText) {
    SCIROTENDCENTER(kScale, kScale, 1000, true, 0, 1000, "<b>");
    expectTexts(texts(), {{1000 - 128, 500 + 3 * 72 / 2.0, "<b>", kBase, true}});
}

TEST_F(LabelTest, UnturnableTextBecomesAColumn) {
    rec->turnable = false;
    SCIROTCENTER(kScale, kScale, 0, 1600, 0, 4000, "abcde");
    const auto t = texts();
    ASSERT_EQ(t.size(), 5u);
    // 5 x 16 px from the upper end, each character centred on its cell.
    const double top = (4000 + 5 * 16 * 8) / 2.0 - 5 * 16 * 8;
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(t[i].up);
        EXPECT_EQ(t[i].text, std::string(1, "abcde"[i]));
        EXPECT_NEAR(t[i].y, std::floor(top / 8) * 8 + i * 128, 1e-9);
    }
    EXPECT_EQ(calls("text").size(), 5u);
}

}  // namespace
}  // namespace plot
