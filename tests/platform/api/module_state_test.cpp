/*
 * Checks that resetPlatformState undoes every kind of state the platform layer keeps: installed
 * hosts and handlers, the GUI-thread poster, window units and focus, status texts, menus, mouse
 * routines and cursor, and the screen, folder and clock overrides. The starting values are
 * captured first. Then everything is changed and reset, and each part is probed. Setters report
 * what was installed by returning the previous value, so passing nullptr both reads and clears it.
 */
#include "platform/api/module_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/api/dialog.h"
#include "platform/api/editor.h"
#include "platform/api/file_dialog.h"
#include "platform/api/graphics.h"
#include "platform/api/library.h"
#include "platform/api/menus.h"
#include "platform/api/message_box.h"
#include "platform/api/mouse.h"
#include "platform/api/os_services.h"
#include "platform/api/recording_graphics.h"
#include "platform/api/windows.h"

namespace platform {
namespace {

// Hosts that take every call and do nothing with it; the screen they tell
// of differs from the one without a host.
struct IdleWindowHost : WindowHost {
    // Gives a screen the default differs from, so the size check after the reset proves the host
    // is gone.
    ScreenSize screenSize() override { return {800, 600}; }
    void unitOpened(int, const std::string&) override {}
    void unitClosed(int) override {}
    void configChanged(int, const WindowConfig&) override {}
    void placed(int, const WindowPlacement&) override {}
    void focused(int) override {}
    void lineWritten(int, const std::string&) override {}
    void statusChanged(int, const std::string&) override {}
};
struct IdleInputHost : InputHost {
    void inputBlocked(bool) override {}
    // Answers true, so the false read after the reset shows no input host is left.
    bool frameCloseRequested() override { return true; }
};
struct IdleMenuHost : MenuHost {
    void menuBarChanged() override {}
    void runBuiltin(MenuBuiltin) override {}
};

// Collects tasks handed to keepPosted; if it stays empty after the reset, a posted task ran at
// once instead of being queued here.
std::vector<std::function<void()>> g_posted;
void keepPosted(std::function<void()> task) { g_posted.push_back(std::move(task)); }

// Everything the layer keeps is changed, and the reset gives back what a
// process that just started has: nothing installed, nothing open, nothing
// overridden.
TEST(PlatformState, ResetGivesBackTheStartOfEveryPart) {
    // Read before any change, so the reset is compared with this process's real start, not with
    // assumed constants.
    const std::vector<std::string> startBar = menuBarDump();
    const std::string startFolder = programFolder();
    const ScreenSize startScreen = screenSize();

    // Hosts, handlers and runners.
    setWindowHost(std::make_shared<IdleWindowHost>());
    setInputHost(std::make_shared<IdleInputHost>());
    setMenuHost(std::make_shared<IdleMenuHost>());
    setGraphicsBackend(std::make_shared<RecordingGraphics>());
    setMouseWaitSource(std::make_shared<ScriptedMouse>());
    setMessageBoxHandler([](std::string_view, std::string_view) {});
    setFileDialogHandler([](const FileDialogRequest&) { return std::optional<std::string>(); });
    setProgramRunner([](const std::vector<std::string>&) { return 0; });
    setPauseHandler([](int) {});
    setBuiltinFileWriter([](const std::string&, std::string_view) {});
    installScriptedDialogs(std::make_shared<DialogScript>());
    setGuiThreadPoster(keepPosted);
    // Units, status texts, menus, mouse, overrides.
    openWindowUnit(7, "seven");
    focusWindowUnit(7);
    setStatusText(1, "busy");
    setEndOfProgramBehaviour(kEndCloses);
    appendMenuItem(1, kMenuEnabled, "&Extra", menuNothing);
    bool routineRan = false;
    registerMouseEvent(7, kMouseLeftDown, [&](int, int, int, int, int) { routineRan = true; });
    setMouseCursor(CursorShape::Wait);
    overrideScreenSize({640, 480});
    overrideProgramFolder("/nowhere/");
    setDialogResourceFolder("/nowhere/dialogs/");
    // A year far in the past, so the last check can tell the override from the real clock.
    const DateTime fixed{1901, 2, 3, 4, 5, 6, 7};
    overrideDateTime(&fixed);

    resetPlatformState();

    // A null previous value proves the reset dropped the host installed above.
    EXPECT_EQ(setWindowHost(nullptr), nullptr);
    EXPECT_EQ(setInputHost(nullptr), nullptr);
    EXPECT_EQ(setMenuHost(nullptr), nullptr);
    EXPECT_EQ(setGraphicsBackend(nullptr), nullptr);
    EXPECT_EQ(setMouseWaitSource(nullptr), nullptr);
    // Handlers come back as function objects, so an empty one converts to false.
    EXPECT_FALSE(setMessageBoxHandler(nullptr));
    EXPECT_FALSE(setFileDialogHandler(nullptr));
    EXPECT_FALSE(setProgramRunner(nullptr));
    EXPECT_FALSE(setPauseHandler(nullptr));
    EXPECT_FALSE(setBuiltinFileWriter(nullptr));
    EXPECT_EQ(setDialogRunner(nullptr), nullptr);
    EXPECT_FALSE(frameCloseRequested());
    bool ranAtOnce = false;
    // With no poster installed, postToGuiThread runs the task at once on the calling thread.
    postToGuiThread([&] { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce);
    EXPECT_TRUE(g_posted.empty());

    EXPECT_FALSE(isWindowUnitOpen(7));
    // With unit 7 gone, focus and the graphics unit fall back to the plot unit.
    EXPECT_EQ(focusedWindowUnit(), kPlotUnit);
    EXPECT_EQ(activeGraphicsUnit(), kPlotUnit);
    EXPECT_EQ(statusText(1), "");
    EXPECT_EQ(endOfProgramBehaviour(), kEndStaysOpen);
    EXPECT_EQ(menuBarDump(), startBar);
    // False because the reset removed the routine registered for unit 7.
    EXPECT_FALSE(dispatchMouseEvent({7, kMouseLeftDown, 0, 0, 0}));
    EXPECT_FALSE(routineRan);
    EXPECT_EQ(currentMouseCursor(), CursorShape::Arrow);
    EXPECT_EQ(screenSize().width, startScreen.width);
    EXPECT_EQ(screenSize().height, startScreen.height);
    EXPECT_EQ(programFolder(), startFolder);
    // Without an override, the dialog folder is the program folder plus "dialogs/".
    EXPECT_EQ(dialogResourceFolder(), startFolder + "dialogs/");
    EXPECT_NE(currentDateTime().year, 1901);
}

}  // namespace
}  // namespace platform
