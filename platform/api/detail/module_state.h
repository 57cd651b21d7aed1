#pragma once
// What the platform layer keeps for the life of the process: the hosts,
// handlers and runners installed, the window units, their canvases and
// status texts, the menu bar, the mouse registrations, the dialog layouts
// read and the overrides tests set. Each member's initialiser is its value
// as the process starts; resetPlatformState() (platform/api/module_state.h)
// assigns a new ModuleState.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/api/detail/unit_graphics.h"
#include "platform/api/dialog.h"
#include "platform/api/editor.h"
#include "platform/api/file_dialog.h"
#include "platform/api/graphics.h"
#include "platform/api/menus.h"
#include "platform/api/message_box.h"
#include "platform/api/mouse.h"
#include "platform/api/os_services.h"
#include "platform/api/windows.h"

namespace platform::detail {

// dialog.cpp: the layouts read so far, by the folder they were read from
// and their id (a program started from another folder finds its own), and
// the folder set in place of the one beside the program.
struct LayoutStore {
    std::string folder;
    std::map<std::pair<std::string, int>, std::unique_ptr<DialogLayout>> cache;  // null: looked for, not found
};

// mouse.cpp
struct MouseState {
    std::shared_ptr<MouseWaitSource> source;  // none: a ScriptedMouse on the first wait
    std::map<std::pair<int, int>, MouseRoutine> routines;
    CursorShape cursor = CursorShape::Arrow;
    std::function<void(CursorShape)> observer;
};

// menus.cpp: the run time's default menu bar.
std::vector<Menu> defaultMenuBar();

struct MenuState {
    std::vector<Menu> bar = defaultMenuBar();
    std::shared_ptr<MenuHost> host;
    BuiltinFileWriter fileWriter;
};

// graphics.cpp: every unit drawn into, the active one, the backend (none:
// a RecordingGraphics on first use).
struct GraphicsState {
    std::map<int, UnitGraphics> units;
    int active = kPlotUnit;
    std::shared_ptr<GraphicsBackend> backend;
    // The graphics of unit activeUnit, as last looked up in units (whose
    // entries stay where they are until erased); null: look it up again.
    UnitGraphics* activeGraphics = nullptr;
    int activeUnit = 0;
};

// windows.cpp
struct UnitModel {
    bool open = false;
    std::string title;
    WindowConfig config;
    WindowPlacement placement;
    bool minimized = false;
    std::vector<std::string> lines;
    std::function<void()> closeBox;
    UnitKeyRoutine keyRoutine;
};

struct WindowModel {
    std::map<int, UnitModel> units;
    std::map<int, std::string> status;
    ScreenSize screenOverride;
    ScreenArea areaOverride;
    std::optional<FrameMargins> marginsOverride;
    int focus = kPlotUnit;
    int endBehaviour = kEndStaysOpen;
    std::shared_ptr<WindowHost> host;
};

// windows.cpp: the input host and the number of blocks alive (each block's
// lifetime keeps the count; nothing else changes it).
struct InputBlocks {
    std::shared_ptr<InputHost> host;
    int alive = 0;
};

// file_dialog.cpp
struct FileDialogState {
    FileDialogHandler handler;
    int error = 0;
};

// The members are given up in the order of their declaration when a new
// ModuleState is assigned.
struct ModuleState {
    std::shared_ptr<DialogRunner> dialogRunner;  // dialog.cpp; none: scripted dialogs on the first DLGMODAL
    LayoutStore layouts;                         // dialog.cpp
    MouseState mouse;
    MenuState menus;
    GraphicsState graphics;
    WindowModel windows;
    InputBlocks inputBlocks;
    FileDialogState fileDialog;
    MessageBoxHandler messageBoxHandler;    // message_box.cpp; none: the message goes to stderr
    ProgramRunner programRunner;            // editor.cpp
    PauseHandler pauseHandler;              // os_services.cpp
    std::optional<DateTime> fixedDateTime;  // os_services.cpp: the date and time told in place of the clock's
    std::string programFolder;              // library.cpp: set in place of the program's own (empty: none)
};

ModuleState& moduleState();

// The parts of the module state that are values of the program's run (not
// hosts, handlers or overrides a test installs), each with a block name and
// where it lives: the status texts, the cursor, the focused and the active
// unit, the file dialog's last error. The tests' snapshot of the whole
// state takes every one (tests/support/module_blocks.cpp).
#define QUIBLEN_PLATFORM_BLOCKS(X)                                  \
    X(STATUS_TEXTS, platform::detail::moduleState().windows.status) \
    X(CURSOR_SHAPE, platform::detail::moduleState().mouse.cursor)   \
    X(WINDOW_FOCUS, platform::detail::moduleState().windows.focus)  \
    X(ACTIVE_UNIT, platform::detail::moduleState().graphics.active) \
    X(FILE_DIALOG_ERROR, platform::detail::moduleState().fileDialog.error)

// os_services.cpp: no GUI-thread poster installed (kept apart from the
// module state, see there).
void clearGuiThreadPoster();

}  // namespace platform::detail
