// The plot window's hot spots, drags, plot-area clicks and cursor, and the
// text box edited in the text editor, through the real program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/distplot.h"
#include "app/hotspot_action.h"
#include "app/module_state.h"
#include "app/plot_annotations.h"
#include "app/refresh.h"
#include "core/state.h"
#include "platform/api/editor.h"
#include "support/file_bytes.h"
#include "support/program_driver.h"
#include "textio/latin1.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using platform::CursorShape;
using test_support::ProgramDriver;

// A screen on which the plot window is 1024 x 800 pixels: 10 window units
// per pixel both ways, so window units map to whole pixels.
test_support::ProgramOptions exactScreen() {
    test_support::ProgramOptions o;
    o.screen = {1324, 920};
    return o;
}

// Counts the plot-and-fit passes of the refreshes.
struct PassCounter {
    int passes = 0;
    PassCounter() {
        replacePlotPass([this](const PassRequest& r) {
            ++passes;
            DISTPLOT(r);
        });
    }
    ~PassCounter() { replacePlotPass(nullptr); }
};

class HotSpots : public ::testing::Test {
protected:
    explicit HotSpots(test_support::ProgramOptions o = exactScreen()) : program(o) {}
    void SetUp() override {
        program.start();
        core::APP_STATE.TEXT_BOX_DEFAULTS_LOADED = core::kTrue;
        ProgramDriver::loadLognormalSet(1, 30, 1000.0, 0.5, 1.8, 0.02, 20.0);
        core::PLOT_RANGE.SHOW_ALL_SETS = core::kFalse;
        PLOTREFRESH();
    }
    static std::array<double, 4> spot(int entry) {
        return {app::detail::moduleState().HOT_SPOTS(1, entry), app::detail::moduleState().HOT_SPOTS(2, entry),
                app::detail::moduleState().HOT_SPOTS(3, entry), app::detail::moduleState().HOT_SPOTS(4, entry)};
    }
    ProgramDriver program;
};

TEST_F(HotSpots, RectanglesOfTheTableAndTheEmptyTextBox) {
    EXPECT_EQ(spot(9), (std::array<double, 4>{8640, 10140, 700, 800}));
    for (int m = 1; m <= 5; ++m)
        EXPECT_EQ(spot(11 + m), (std::array<double, 4>{8640.0 + 300 * (m - 1), 8640.0 + 300 * m, 800, 950})) << m;
    EXPECT_EQ(spot(10), (std::array<double, 4>{1600, 2600, 600, 800}));
    // The captions' spots cover the captions as drawn.
    EXPECT_LT(spot(7)[2], 6700.0);
    EXPECT_EQ(spot(7)[3], 7900.0);
    EXPECT_LT(spot(8)[0], 200.0 + 1.0);
    EXPECT_GT(spot(8)[1], 300.0);
}

// The table dragged by its handle from (9000, 750) to (8000, 1750): its
// corner moves from (8640, 800) to (7640, 1800), drawn again once.
TEST_F(HotSpots, DragTheTable) {
    PassCounter counter;
    program.leftPress(9000, 750);
    EXPECT_EQ(app::detail::moduleState().MOUSE_STATE.HOTSPOT_INDEX, 9);
    program.moveMouse(8500, 1250);
    EXPECT_EQ(program.cursor(), CursorShape::SizeAll);
    EXPECT_EQ(counter.passes, 0);
    program.leftRelease(8000, 1750);
    EXPECT_EQ(app::detail::moduleState().PLOT_PLACEMENT.TABLE_ANCHOR_X, 7640);
    EXPECT_EQ(app::detail::moduleState().PLOT_PLACEMENT.TABLE_ANCHOR_Y, 1800);
    EXPECT_EQ(counter.passes, 1);
    EXPECT_EQ(app::detail::moduleState().MOUSE_STATE.HOTSPOT_INDEX, 0);
    EXPECT_EQ(spot(9), (std::array<double, 4>{7640, 9140, 1700, 1800}));
}

TEST_F(HotSpots, DragTheTextBox) {
    core::DATASET_TEXT.TEXT_BOX = "Sample A";
    PLOTREFRESH();
    const auto handle = spot(11);
    program.drag(handle[0] + 100, handle[2] + 50, handle[0] + 1100, handle[2] + 1050);
    EXPECT_EQ(app::detail::moduleState().PLOT_PLACEMENT.TEXT_BOX_ANCHOR_X, 2600);
    EXPECT_EQ(app::detail::moduleState().PLOT_PLACEMENT.TEXT_BOX_ANCHOR_Y, 1800);
    EXPECT_EQ(spot(10)[0], 2600.0);
}

// A text box dragged anywhere stays inside the window and clear of the
// parameter table, in the font it had where it started; where nothing is
// in the way, it stands where it was dropped.
TEST_F(HotSpots, ADraggedTextBoxStaysInsideTheWindowAndClearOfTheTable) {
    // Its first line too long for the room beside the table at the default
    // size: the box starts in a smaller font.
    core::DATASET_TEXT.TEXT_BOX =
        "Sample A, taken on 3 May 2026 at the north inlet of the station, impactor run 7 of the spring campaign, "
        "filter B{\\n}Impactor stage 4 of 8{\\n}Volume weighted, dry";
    PLOTREFRESH();
    // The font the box's lines are drawn in.
    auto linesFont = [&] {
        for (const std::string& l : program.drawingLines())
            if (l.starts_with("text ") && l.find("Impactor") != std::string::npos) return l.substr(l.find("font="));
        return std::string();
    };
    const std::string font = linesFont();
    ASSERT_FALSE(font.empty());
    struct Drop {
        const char* where;
        double x, y;
        bool free;  // nothing in the way: the box lands there
    } const drops[] = {{"into the graph", 2500, 3000, true},        {"onto the table", 9000, 1500, false},
                       {"past the right edge", 10200, 4000, false}, {"past the bottom", 3000, 7990, false},
                       {"past the top left", 10, 10, false},        {"below the table", 9400, 6500, false}};
    for (const Drop& d : drops) {
        SCOPED_TRACE(d.where);
        program.clearDrawing();
        const auto handle = spot(11);
        const double grabX = handle[0] + 50, grabY = (handle[2] + handle[3]) / 2;
        program.drag(grabX, grabY, d.x, d.y);
        const auto box = spot(10), bar = spot(11);
        ASSERT_GT(box[1], box[0]);
        EXPECT_GE(box[0], 0.0);
        EXPECT_LE(box[1], 10240.0);
        EXPECT_GE(bar[2], 0.0);
        EXPECT_LE(box[3], 8000.0);
        // The table: its handle down to its last line.
        const double tx = app::detail::moduleState().PLOT_PLACEMENT.TABLE_ANCHOR_X;
        const double ty = app::detail::moduleState().PLOT_PLACEMENT.TABLE_ANCHOR_Y;
        const bool apart = box[1] < tx || box[0] > tx + 1500 || box[3] < ty - 100 || bar[2] > spot(4)[3] + 60;
        EXPECT_TRUE(apart) << box[0] << " " << box[1] << " " << bar[2] << " " << box[3];
        EXPECT_EQ(linesFont(), font);
        if (d.free) {
            EXPECT_NEAR(box[0], handle[0] + d.x - grabX, 10.0);
            EXPECT_NEAR(box[2], handle[3] + d.y - grabY, 10.0);
        }
        program.savePlotPng(std::string("text_box_dropped_") + d.where);
    }
}

// A press on the title opens the plot-labels dialog; its release does not
// redraw.
TEST_F(HotSpots, TitleOpensThePlotLabels) {
    PassCounter counter;
    program.leftClick(5000, 300);
    EXPECT_EQ(program.dialogs().opened, std::vector<int>{112});
    EXPECT_EQ(counter.passes, 0);
}

// The table's lines and the captions open the dialogs that edit them.
TEST_F(HotSpots, TableAndCaptionsOpenTheirDialogs) {
    struct Case {
        int entry;
        int dialog;
    };
    for (const Case& c : {Case{1, 106}, Case{4, 144}, Case{5, 157}, Case{7, 112}, Case{8, 112}}) {
        const auto r = spot(c.entry);
        ASSERT_GT(r[1], r[0]) << c.entry;
        program.dialogs().opened.clear();
        program.leftClick((r[0] + r[1]) / 2, (r[2] + r[3]) / 2);
        EXPECT_EQ(program.dialogs().opened, std::vector<int>{c.dialog}) << c.entry;
        EXPECT_EQ(app::detail::moduleState().MOUSE_STATE.HOTSPOT_INDEX, 0);
    }
}

// Selectors: an absent set is ignored by both buttons; set 1 with a Base
// overlay shows all sets, the right button shows a set alone.
TEST_F(HotSpots, Selectors) {
    PassCounter counter;
    program.leftClick(8640 + 750, 870);  // "3", absent
    program.rightClick(8640 + 750, 870);
    EXPECT_EQ(core::DATASET_INFO.CURRENT_SET, 1);
    EXPECT_EQ(counter.passes, 0);

    ProgramDriver::loadLognormalSet(2, 20, 500.0, 3.0, 1.5, 0.5, 30.0);
    program.leftClick(8640 + 150, 870);  // "1"
    EXPECT_TRUE(textio::isTrue(core::PLOT_RANGE.SHOW_ALL_SETS));
    EXPECT_EQ(counter.passes, 2);         // sets 1 and 2 overlaid
    program.rightClick(8640 + 450, 870);  // "2"
    EXPECT_EQ(core::DATASET_INFO.CURRENT_SET, 2);
    EXPECT_FALSE(textio::isTrue(core::PLOT_RANGE.SHOW_ALL_SETS));
    EXPECT_EQ(counter.passes, 3);
}

// A left press inside the frame: a pending click applied by the refresh it
// starts; with the composite shown, nothing.
TEST_F(HotSpots, PlotAreaClicks) {
    PassCounter counter;
    const core::Int first = core::DATASET_INFO.FIT_FIRST(1);
    // Inside bar 15, below its top: the interval leaves the fit.
    program.leftClick(
        (app::detail::moduleState().LAST_DRAWING.BAR_X(15) + app::detail::moduleState().LAST_DRAWING.BAR_X(16)) / 2,
        app::detail::moduleState().LAST_DRAWING.BAR_TOP(15) + 100);
    EXPECT_EQ(counter.passes, 1);
    EXPECT_FALSE(textio::isTrue(app::detail::moduleState().WAITING_CLICK.LEFT));
    EXPECT_FALSE(textio::isTrue(core::DATASET_POINTS.POINT_INCLUDE(15)));
    EXPECT_FALSE(textio::isTrue(core::DATASET_POINTS.FIT_INCLUDE(15)));
    program.rightClick(app::detail::moduleState().LAST_DRAWING.BAR_MID_X(20) + 10, 1000);  // above the bars
    EXPECT_EQ(core::DATASET_INFO.FIT_LAST(1), core::DATASET_INFO.FIRST(1) + 19);
    EXPECT_EQ(core::DATASET_INFO.FIT_FIRST(1), first);
    EXPECT_EQ(counter.passes, 2);

    core::DATASET_INFO.CURRENT_SET = 5;
    program.leftClick(5000, 3000);
    EXPECT_EQ(counter.passes, 2);
    EXPECT_FALSE(textio::isTrue(app::detail::moduleState().WAITING_CLICK.LEFT));
}

// A refresh moves a fitting boundary only with a click.
TEST_F(HotSpots, BoundariesMoveOnlyWithAClick) {
    auto& I = core::DATASET_INFO;
    const core::Int first = I.FIT_FIRST(1), last = I.FIT_LAST(1);
    program.moveMouse(app::detail::moduleState().LAST_DRAWING.BAR_MID_X(20) + 10, 1000);
    PLOTREFRESH();
    EXPECT_EQ(I.FIT_FIRST(1), first);
    EXPECT_EQ(I.FIT_LAST(1), last);
    program.rightClick(app::detail::moduleState().LAST_DRAWING.BAR_MID_X(20) + 10, 1000);
    EXPECT_EQ(I.FIT_FIRST(1), first);
    EXPECT_EQ(I.FIT_LAST(1), I.FIRST(1) + 19);
}

// A right click that no pass could apply (the set shown absent) waits only
// for the next click in the plot area: a refresh that no click started
// drops it, so the mouse moving elsewhere meanwhile moves no boundary; the
// next click takes its button, at that click's own position.
TEST_F(HotSpots, AWaitingClickActsOnlyWithTheNextClick) {
    auto& I = core::DATASET_INFO;
    const auto& drawn = app::detail::moduleState().LAST_DRAWING;
    const core::Int first = I.FIT_FIRST(1), last = I.FIT_LAST(1);
    const double beside20 = drawn.BAR_MID_X(20) + 10, beside10 = drawn.BAR_MID_X(10) + 10;
    I.CURRENT_SET = 3;  // absent
    program.rightClick(beside20, 1000);
    ASSERT_TRUE(textio::isTrue(app::detail::moduleState().WAITING_CLICK.RIGHT));
    I.CURRENT_SET = 1;
    program.moveMouse(beside10, 1000);
    PLOTREFRESH();
    EXPECT_FALSE(textio::isTrue(app::detail::moduleState().WAITING_CLICK.RIGHT));
    EXPECT_EQ(I.FIT_FIRST(1), first);
    EXPECT_EQ(I.FIT_LAST(1), last);
    EXPECT_EQ(I.FIT_END(1), 0.0f);

    I.CURRENT_SET = 3;
    program.rightClick(beside20, 1000);
    I.CURRENT_SET = 1;
    program.rightClick(beside10, 1000);
    EXPECT_EQ(I.FIT_FIRST(1), first);
    EXPECT_EQ(I.FIT_LAST(1), I.FIRST(1) + 9);
    EXPECT_FALSE(textio::isTrue(app::detail::moduleState().WAITING_CLICK.RIGHT));
}

// A click is tested against the fitting boundaries the plot shows, also
// when the pass it starts first refits another set gone stale (its fit
// settings changed without a refit): the lower boundary stays below the
// upper one drawn, which the empty intervals at the end of the set pulled
// in from the one chosen.
TEST_F(HotSpots, AClickIsTestedAgainstTheBoundariesShown) {
    auto& I = core::DATASET_INFO;
    for (core::Int i = I.FIRST(1) + 25; i <= I.LAST(1); ++i) core::DATASET_POINTS.POINT_DATA(i) = 0.0f;
    ProgramDriver::loadLognormalSet(2, 20, 500.0, 3.0, 1.5, 0.5, 30.0);
    PLOTREFRESH();
    const core::Int first = I.FIT_FIRST(1);
    const auto& drawn = app::detail::moduleState().LAST_DRAWING;
    ASSERT_LT(drawn.FIT_HIGH_X, core::DATASET_POINTS.CONV_SIZE(I.FIRST(1) + 26));
    core::FIT_SETTINGS.MAX_MODES(2) = core::FIT_SETTINGS.MAX_MODES(2) == 1 ? 2 : 1;
    program.leftClick((drawn.BAR_MID_X(26) + drawn.BAR_MID_X(27)) / 2, 820);  // above bar 27
    EXPECT_EQ(I.FIT_FIRST(1), first);
}

TEST_F(HotSpots, CursorShapes) {
    struct Case {
        double x, y;
        CursorShape shape;
    };
    for (const Case& c : {Case{5000, 300, CursorShape::IBeam},        // title
                          Case{9000, 750, CursorShape::SizeAll},      // table handle
                          Case{8640 + 150, 870, CursorShape::Arrow},  // set 1
                          Case{8640 + 750, 870, CursorShape::No},     // set 3, absent
                          Case{2000, 700, CursorShape::IBeam},        // the text box's place
                          Case{5000, 3000, CursorShape::Arrow}}) {    // the plot area
        program.moveMouse(c.x, c.y);
        EXPECT_EQ(program.cursor(), c.shape) << c.x << " " << c.y;
    }
    app::detail::moduleState().CURSOR_STATE.WAIT_FLAG = core::kTrue;
    DOCURSOR(40, 0, 0, 10, 10);
    EXPECT_EQ(program.cursor(), CursorShape::Wait);
    app::detail::moduleState().CURSOR_STATE.WAIT_FLAG = core::kFalse;

    // A right release ends the wait state as DOWAIT(FALSE) does.
    DOWAIT(core::kTrue);
    program.moveMouse(5000, 3000);
    EXPECT_EQ(program.cursor(), CursorShape::Wait);
    core::Int key = 0, x = 5000, y = 3000;
    DORIGHTMOUSEBUTTONUP(key, x, y);
    EXPECT_EQ(app::detail::moduleState().CURSOR_STATE.WAIT_FLAG, core::kFalse);
    program.moveMouse(5000, 3000);
    EXPECT_EQ(program.cursor(), CursorShape::Arrow);
}

// The text box edited as text: read back, kept as the next run's default
// and drawn.
TEST_F(HotSpots, TextBoxInTheEditor) {
    core::DATASET_TEXT.TEXT_BOX = "First{\\n}\xB5m line";
    std::string seen;
    program.onEditor([&](const fs::path& file) {
        seen = test_support::fileBytes(file);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << "<b>Run 7</b>\n\n  \xC2\xB5m  \n";
    });
    program.clearDrawing();
    program.leftClick(2000, 700);  // the text box's place
    EXPECT_EQ(seen, "First\n\xC2\xB5m line\n");
    EXPECT_EQ(core::DATASET_TEXT.TEXT_BOX.trimmed(), "<b>Run 7</b>{\\n} {\\n}  \xB5m");
    EXPECT_EQ(test_support::fileBytes(program.folder() / "TextBoxInfoDefault.edt"), "<b>Run 7</b>\n \n  \xC2\xB5m\n");
    bool drawn = false;
    for (const auto& l : program.drawingLines()) drawn = drawn || l.find("Run 7") != std::string::npos;
    EXPECT_TRUE(drawn);
    EXPECT_GT(spot(10)[3], 800.0);  // the box below its anchor
}

// The text box keeps what the user wrote, or says why not: typographic
// quotes and dashes are taken in their plain forms, said once; a character
// Latin-1 lacks is refused aloud, naming it, and the editor opens again on
// the text as written. Back unchanged, the text box stays as it was.
TEST_F(HotSpots, TheTextBoxRefusesAloudWhatLatin1Lacks) {
    const std::string written =
        "Mesure d\xE2\x80\x99\xC3\xA9t\xC3\xA9 \xC3\xA0 20 \xC2\xB0"
        "C, \xC2\xB5m \xE2\x80\x94 \xE7\xB2\x92\xE5\xBE\x84\n";
    const std::string latin1 =
        "Mesure d'\xE9t\xE9 \xE0 20 \xB0"
        "C, \xB5m -";
    struct Case {
        const char* what;
        std::vector<std::string> edits;  // what the user leaves in the file, editor run by editor run
        std::string textBox;
        std::vector<std::string> captions;
    } const cases[] = {
        {"the CJK characters taken out",
         {written, written.substr(0, written.rfind(' ')) + "\n"},
         latin1,
         {"Text refused", "Characters replaced"}},
        {"closed without a change", {written, written}, "Kept", {"Text refused"}},
        {"plain forms only",
         {"d\xE2\x80\x99\xC3\xA9t\xC3\xA9 \xE2\x80\x93 \xE2\x80\x99\n"},
         "d'\xE9t\xE9 - '",
         {"Characters replaced"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::DATASET_TEXT.TEXT_BOX = "Kept";
        program.clearMessages();
        std::size_t run = 0;
        program.onEditor([&](const fs::path& file) {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << c.edits.at(std::min(run++, c.edits.size() - 1));
        });
        ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot text box..."));
        EXPECT_EQ(run, c.edits.size());
        EXPECT_EQ(core::DATASET_TEXT.TEXT_BOX.trimmed(), c.textBox);
        std::vector<std::string> captions;
        for (const auto& m : program.messages()) captions.push_back(m.caption);
        EXPECT_EQ(captions, c.captions);
        for (const auto& m : program.messages()) {
            const std::string said = textio::textToUtf8(m.text);
            if (m.caption == "Text refused") {
                EXPECT_NE(said.find("\"\xE7\xB2\x92\" (U+7C92)"), std::string::npos) << said;
            } else {
                EXPECT_NE(said.find("\xE2\x80\x99 as '"), std::string::npos) << said;
            }
        }
    }
    // The text box as taken is saved as the data file holds its text, in
    // Latin-1.
    program.answerFileDialog(program.folder() / "text_box.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
    const std::string saved = test_support::fileBytes(program.folder() / "text_box.qbl");
    EXPECT_NE(saved.find("d'\xE9t\xE9 - '"), std::string::npos);
    EXPECT_EQ(saved.find("\xC3\xA9"), std::string::npos) << "UTF-8 in the data file";
}

// Editing a text box that the plot does not show (MultiPlot turned "Show
// text box" off) says so.
TEST_F(HotSpots, EditingAHiddenTextBoxSaysSo) {
    core::PLOT_SETTINGS.SHOW_FLAGS(5) = core::kFalse;
    program.onEditor([](const fs::path& file) { std::ofstream(file, std::ios::trunc) << "Run 7\n"; });
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot text box..."));
    EXPECT_EQ(core::DATASET_TEXT.TEXT_BOX.trimmed(), "Run 7");
    ASSERT_EQ(program.messages().size(), 1u);
    EXPECT_EQ(program.messages()[0].caption, "Text box not shown");
}

// An editor that cannot be started is reported and changes nothing.
TEST_F(HotSpots, EditorThatCannotBeStarted) {
    core::DATASET_TEXT.TEXT_BOX = "Kept";
    const auto previous = platform::setProgramRunner([](const std::vector<std::string>&) { return -1; });
    program.leftClick(2000, 700);
    platform::setProgramRunner(previous);
    ASSERT_EQ(program.messages().size(), 1u);
    EXPECT_EQ(program.messages()[0].caption, "Text editor");
    EXPECT_EQ(core::DATASET_TEXT.TEXT_BOX.trimmed(), "Kept");
    EXPECT_FALSE(fs::exists(program.folder() / "TextBoxInfoDefault.edt"));
}

}  // namespace
}  // namespace app
