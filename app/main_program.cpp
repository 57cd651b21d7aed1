#include "app/main_program.h"

#include <algorithm>
#include <utility>

#include "app/hotspot_action.h"
#include "app/menus.h"
#include "app/module_state.h"
#include "app/plot_window.h"
#include "core/startup.h"
#include "platform/api/library.h"
#include "platform/api/message_box.h"
#include "platform/api/mouse.h"
#include "platform/api/os_services.h"
#include "platform/api/windows.h"
#include "textio/logical.h"

namespace app {
namespace {

using core::Int;

constexpr int kMaxFrameWidth = 1280;
constexpr int kMaxFrameHeight = 1024;
constexpr int kStartUpPauseMs = 500;

MouseHandlers& handlers() { return detail::moduleState().mouseHandlers; }

void leftDown(Int& k, Int& x, Int& y) {
    if (handlers().leftDown)
        handlers().leftDown(k, x, y);
    else
        DOLEFTMOUSEBUTTON(k, x, y);
}

void leftUp(Int& k, Int& x, Int& y) {
    if (handlers().leftUp)
        handlers().leftUp(k, x, y);
    else
        DOLEFTMOUSEBUTTONUP(k, x, y);
}

void rightDown(Int& k, Int& x, Int& y) {
    if (handlers().rightDown)
        handlers().rightDown(k, x, y);
    else
        DORIGHTMOUSEBUTTON(k, x, y);
}

}  // namespace

MouseHandlers replaceMouseHandlers(MouseHandlers h) { return std::exchange(handlers(), std::move(h)); }

Int heightAllowance(Int screenHeight) {
    if (screenHeight <= 1024) return 120;
    if (screenHeight < 1100) return 75;
    return 0;
}

void testFittingLibrary() {
    // The library is bound by its absolute path in the program's folder,
    // never by bare name, and stays loaded; later uses bind it again.
    if (!platform::bindLibrary(platform::fittingLibraryPath()))
        platform::showMessageBox("Fitting routines not found.", "Problem with dll");
}

void GRAPHICSMODE() {
    // 1-2. Title and size of the frame window.
    platform::WindowConfig config = platform::getWindowConfig(platform::kDefaultUnit);
    config.numxpixels = std::min(config.numxpixels, kMaxFrameWidth);
    config.numypixels = std::min(config.numypixels, kMaxFrameHeight);
    config.title = std::string(kFrameTitle);
    platform::setWindowConfig(platform::kFrameWindow, config);
    const int width = config.numxpixels;
    const int height = config.numypixels;
    // 3. Unit 0 and its mouse moves.
    platform::focusWindowUnit(platform::kDefaultUnit);
    platform::registerMouseEvent(platform::kDefaultUnit, platform::kMouseMove, DOCURSOR);
    // 4. The frame, then unit 0, at the top-left corner.
    const platform::WindowPlacement place{platform::kPlaceRestore, 0, 0, std::min(height, kMaxFrameHeight),
                                          std::min(width, kMaxFrameWidth)};
    platform::placeWindow(platform::kFrameWindow, place);
    platform::placeWindow(platform::kDefaultUnit, place);
}

void QUIBLEN2() {
    // 1. Screen size (the run time's window at its default size) and the
    // height allowance below the plot window.
    const platform::WindowConfig screen = platform::getWindowConfig(platform::kDefaultUnit);
    auto& metrics = app::detail::moduleState().SCREEN_METRICS;
    metrics.SCREEN_WIDTH = screen.numxpixels;
    metrics.SCREEN_HEIGHT = screen.numypixels;
    metrics.HEIGHT_ALLOWANCE = heightAllowance(metrics.SCREEN_HEIGHT);
    // 2. Program-wide state, settings file.
    core::tell(core::LOADCHARS());
    // 3. The fitting library.
    testFittingLibrary();
    // 4-8. Frame, menu bar, plot window.
    GRAPHICSMODE();
    platform::pauseMs(kStartUpPauseMs);
    DIALOG_INIT();
    platform::pauseMs(kStartUpPauseMs);
    INITIALIZEGRAPHICS();
    // 9. No status text while the loop waits for the mouse.
    platform::setStatusText(platform::kStatusMouseWait, "");
    // 10. The mouse loop.
    app::detail::moduleState().MOUSE_STATE.LEFT_DOWN_LATCH = textio::kFalse;
    runMouseLoop();
}

void runMouseLoop() {
    auto& latch = app::detail::moduleState().MOUSE_STATE.LEFT_DOWN_LATCH;
    constexpr int kEvents = platform::kMouseLeftDown | platform::kMouseLeftUp | platform::kMouseRightDown;
    for (;;) {
        // The wait delivers events of the focused window.
        platform::focusWindowUnit(platform::kPlotUnit);
        Int keystate = 0, x = 0, y = 0;
        platform::waitOnMouseEvent(kEvents, keystate, x, y);
        // Each test reads the key state again: a handler may change it.
        if (keystate == platform::kKeyLeftButton && !textio::isTrue(latch)) {
            latch = textio::kTrue;
            leftDown(keystate, x, y);
        }
        if (keystate == 0 && textio::isTrue(latch)) {
            latch = textio::kFalse;
            leftUp(keystate, x, y);
        }
        if (keystate == platform::kKeyRightButton) rightDown(keystate, x, y);
    }
}

}  // namespace app
