// The program driver itself: clicks and drags reach the mouse loop in the
// plot window's pixels, moves reach the registered routine, and the editor
// and message boxes take the test's answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/main_program.h"
#include "app/module_state.h"
#include "core/state.h"
#include "platform/api/dialog.h"
#include "platform/api/editor.h"
#include "platform/api/graphics.h"
#include "platform/api/menus.h"
#include "platform/api/message_box.h"
#include "platform/api/mouse.h"
#include "platform/api/windows.h"
#include "platform/qt/frame_window.h"
#include "support/program_driver.h"

namespace {

using test_support::ProgramDriver;

TEST(ProgramDriver, DeliversClicksDragsAndMovesInWindowUnits) {
    ProgramDriver program;
    program.start();
    // The plot's window: 10240 x 8000 over the viewport.
    platform::focusWindowUnit(platform::kPlotUnit);
    platform::setWindow(false, 0, 0, 10240, 8000);

    std::vector<std::string> seen;
    auto note = [&](const char* what, core::Int x, core::Int y) {
        seen.push_back(what + std::to_string(x) + "," + std::to_string(y));
    };
    auto previous = app::replaceMouseHandlers({
        [&](core::Int&, core::Int& x, core::Int& y) { note("D", x, y); },
        [&](core::Int&, core::Int& x, core::Int& y) { note("U", x, y); },
        [&](core::Int&, core::Int& x, core::Int& y) { note("R", x, y); },
    });
    platform::registerMouseEvent(platform::kPlotUnit, platform::kMouseMove,
                                 [&](int, int, int keystate, int x, int y) { note(keystate ? "m" : "M", x, y); });

    const platform::PixelPoint p = program.toPixels(5120, 4000);
    EXPECT_EQ(p, (platform::PixelPoint{490, 452}));  // half of 980 x 904
    program.leftClick(5120, 4000);
    program.rightClick(10240 / 4, 8000 / 4);
    program.drag(0, 0, 10240 / 2, 8000 / 2);
    program.moveMouse(0, 8000 / 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"D490,452", "U490,452", "R245,226", "D0,0", "m122,113", "m245,226",
                                              "m367,339", "m490,452", "U490,452", "M0,452"}));
    app::replaceMouseHandlers(std::move(previous));
}

TEST(ProgramDriver, AnswersTheEditorAndMessageBoxes) {
    ProgramDriver program;
    program.start();
    program.onEditor([](const std::filesystem::path& file) { std::ofstream(file) << "edited\n"; });
    const auto file = program.folder() / "TextBoxInfo.edt";
    EXPECT_EQ(platform::runTextEditor(file.string()), 0);
    EXPECT_EQ(program.editedFiles(), std::vector<std::filesystem::path>{file});
    std::string text;
    std::getline(std::ifstream(file) >> std::ws, text);
    EXPECT_EQ(text, "edited");

    platform::showMessageBox("caption   ", "text   ");
    EXPECT_EQ(program.messages(), (std::vector<test_support::Message>{{"caption", "text"}}));
}

// A block of the program-wide state as it stands now, to compare later.
template <typename Block>
std::unique_ptr<Block> copyOf(const Block& block) {
    return std::make_unique<Block>(block);
}
template <typename Block>
bool same(const std::unique_ptr<Block>& copy, const Block& block) {
    return std::memcmp(copy.get(), &block, sizeof(Block)) == 0;
}

// Ending a program puts the process back as it started: the state blocks
// byte for byte, the run time's menu bar, no window or handler of the
// program; the next program, started in another folder that lacks a
// dialog's layout, is told so as if it were the first.
TEST(ProgramDriver, TheNextProgramRunsAsTheFirst) {
    const auto points = copyOf(core::DATASET_POINTS);
    const auto info = copyOf(core::DATASET_INFO);
    const auto results = copyOf(core::FIT_RESULTS);
    const auto settings = copyOf(core::PLOT_SETTINGS);
    const auto app = copyOf(core::APP_STATE);
    const auto mouse = copyOf(app::detail::moduleState().MOUSE_STATE);
    const auto placement = copyOf(app::detail::moduleState().PLOT_PLACEMENT);
    const auto drawing = copyOf(app::detail::moduleState().LAST_DRAWING);
    const auto pass = copyOf(app::detail::moduleState().PLOT_PASS);
    const std::vector<std::string> menus = platform::menuBarDump();
    {
        ProgramDriver first;
        first.start();
        ASSERT_TRUE(first.chooseMenu("&Help", "&Load Tutorial 2 data"));
        ASSERT_TRUE(first.chooseMenu("&Edit", "&Plot setup..."));  // its layout read, the dialog cancelled
        ASSERT_TRUE(first.chooseMenu("&File", "&Show fit report..."));
        first.leftClick(5000, 3000);
    }
    EXPECT_TRUE(same(points, core::DATASET_POINTS));
    EXPECT_TRUE(same(info, core::DATASET_INFO));
    EXPECT_TRUE(same(results, core::FIT_RESULTS));
    EXPECT_TRUE(same(settings, core::PLOT_SETTINGS));
    EXPECT_TRUE(same(app, core::APP_STATE));
    EXPECT_TRUE(same(mouse, app::detail::moduleState().MOUSE_STATE));
    EXPECT_TRUE(same(placement, app::detail::moduleState().PLOT_PLACEMENT));
    EXPECT_TRUE(same(drawing, app::detail::moduleState().LAST_DRAWING));
    EXPECT_TRUE(same(pass, app::detail::moduleState().PLOT_PASS));
    EXPECT_EQ(platform::menuBarDump(), menus);
    EXPECT_FALSE(platform::isWindowUnitOpen(platform::kPlotUnit));
    EXPECT_EQ(platform::setMessageBoxHandler(nullptr), nullptr);

    ProgramDriver second;
    std::filesystem::remove(second.folder() / "dialogs" / "114.dlg");
    second.start();
    ASSERT_TRUE(second.chooseMenu("&Help", "&Load Tutorial 2 data"));
    ASSERT_TRUE(second.chooseMenu("&Edit", "&Plot setup..."));
    EXPECT_EQ(second.messages(),
              (std::vector<test_support::Message>{{"Dialog not found", "The layout of dialog 114 is missing in " +
                                                                           second.folder().string() + "/dialogs/."}}));
}

// The frame's own items: the plot window saved as a bitmap and copied.
TEST(RunTimeItems, SavePlotAndCopyTakeThePlotWindow) {
    ProgramDriver program;
    program.start();
    ProgramDriver::loadLognormalSet(1);
    const auto bmp = program.folder() / "plot.bmp";
    program.answerFileDialog(bmp);
    ASSERT_TRUE(program.chooseMenu("&File", "&Save plot as BMP file..."));
    ASSERT_EQ(program.fileDialogRequests().size(), 1u);
    EXPECT_TRUE(program.fileDialogRequests()[0].save);
    const QImage saved(QString::fromStdString(bmp.string()));
    EXPECT_EQ(saved.size(), program.plotImage().size());

    ASSERT_TRUE(program.chooseMenu("&Edit", "&Copy"));
    EXPECT_EQ(QApplication::clipboard()->image().size(), program.plotImage().size());
    EXPECT_TRUE(program.chooseMenu("&Edit", "Select &All"));
}

// Exit closes the frame window, which ends the program.
TEST(RunTimeItems, ExitEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            int code = 1;
            {
                ProgramDriver program;
                program.start();
                program.chooseMenu("&File", "E&xit");
                if (program.frame().closing()) code = 0;
            }
            std::exit(code);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
