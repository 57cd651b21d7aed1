#include "app/plot_window.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/hotspot_action.h"
#include "app/module_state.h"
#include "core/state.h"
#include "platform/api/graphics.h"
#include "platform/api/mouse.h"
#include "platform/api/os_services.h"
#include "platform/api/windows.h"
#include "textio/format.h"
#include "textio/logical.h"
#include "textio/text.h"

namespace app {
namespace {

constexpr int kMaxWidth = 1280;
constexpr int kMaxHeight = 1024;
// Character cell of the plot window's text: 6 pixels wide (upper 16 bits),
// 9 high (lower 16 bits).
constexpr int kPlotWindowFont = (6 << 16) | 9;

// One list-directed record of text to the plot window.
void writeRecord(std::string_view text) { platform::writeWindowLine(platform::kPlotUnit, textio::listDirected(text)); }

}  // namespace

namespace {

// The plot window's canvas and viewport at a new size (pixels), whatever
// unit has the focus.
void resizePlotCanvas(int width, int height) {
    platform::WindowConfig config = platform::getWindowConfig(platform::kPlotUnit);
    config.numxpixels = width;
    config.numypixels = height;
    config.title.clear();  // kept
    // The viewport is the plot window's, wherever the focus is.
    const int focus = platform::focusedWindowUnit();
    platform::focusWindowUnit(platform::kPlotUnit);
    platform::setWindowConfig(platform::kPlotUnit, config);
    const int shownHeight = std::min(platform::getWindowConfig(platform::kPlotUnit).numypixels, kMaxHeight);
    app::detail::moduleState().PLOT_VIEWPORT = {0, 0, static_cast<std::int16_t>(width),
                                                static_cast<std::int16_t>(shownHeight)};
    platform::setViewport(0, 0, width, shownHeight);
    platform::focusWindowUnit(focus);
}

}  // namespace

void INITIALIZEGRAPHICS() {
    const auto& screen = app::detail::moduleState().SCREEN_METRICS;
    // 1-3. The window (once) and the focus.
    const textio::FixedString<160> title(kPlotWindowTitle);
    if (app::detail::moduleState().PLOT_WINDOW_OPENED == 0) platform::openWindowUnit(platform::kPlotUnit, title.view());
    platform::focusWindowUnit(platform::kPlotUnit);
    // 4. Size from the screen.
    platform::WindowConfig config;
    const int narrowing = screen.SCREEN_HEIGHT >= 800 ? 300 : 210;
    config.numxpixels = std::min(screen.SCREEN_WIDTH - narrowing, kMaxWidth);
    config.numypixels = std::min(screen.SCREEN_HEIGHT, kMaxHeight) - screen.HEIGHT_ALLOWANCE;
    config.numtextcols = -1;
    config.numtextrows = -1;
    config.numcolors = -1;
    config.fontsize = kPlotWindowFont;
    config.title = std::string(title.view().substr(0, 80));
    platform::setWindowConfig(platform::kPlotUnit, config);
    // 5-6. Placement (which keeps the canvas within the window's room) and
    // viewport.
    placePlotWindow();
    config = platform::getWindowConfig(platform::kPlotUnit);
    const int width = std::min(config.numxpixels, kMaxWidth);
    const int height = std::min(config.numypixels, kMaxHeight);
    app::detail::moduleState().PLOT_VIEWPORT = {0, 0, static_cast<std::int16_t>(width),
                                                static_cast<std::int16_t>(height)};
    platform::setViewport(0, 0, width, height);
    // 7-9. Mouse moves, unit 0 out of the way, the focus.
    platform::registerMouseEvent(platform::kPlotUnit, platform::kMouseMove, DOCURSOR);
    platform::placeWindow(platform::kDefaultUnit, {platform::kPlaceMinimize, 0, 0, 0, 0});
    platform::focusWindowUnit(platform::kPlotUnit);
    // 10. The banner, once.
    if (app::detail::moduleState().PLOT_WINDOW_OPENED == 0) COPYRIGHTNOTICE();
    app::detail::moduleState().PLOT_WINDOW_OPENED = 1;
}

void placePlotWindow() {
    const platform::WindowConfig config = platform::getWindowConfig(platform::kPlotUnit);
    platform::placeWindow(platform::kPlotUnit, {platform::kPlaceRestore, 0, 0, std::min(config.numypixels, kMaxHeight),
                                                std::min(config.numxpixels, kMaxWidth)});
    // No larger than the window shows it (the frame's borders, title bar
    // and menus and a desktop panel take their share of the screen): the
    // whole plot in view, without a scroll bar. A canvas too large both
    // ways is measured again once it fits, without the scroll bars it
    // called for.
    for (int pass = 0; pass < 2; ++pass) {
        const int across = platform::windowViewWidth(platform::kPlotUnit);
        const int down = platform::windowViewHeight(platform::kPlotUnit);
        if (across <= 0 || down <= 0) return;
        const platform::WindowConfig now = platform::getWindowConfig(platform::kPlotUnit);
        const int width = std::min(config.numxpixels, across), height = std::min(config.numypixels, down);
        if (width == now.numxpixels && height == now.numypixels) return;
        resizePlotCanvas(width, height);
    }
}

bool setPlotWidth(int width) {
    const platform::WindowConfig config = platform::getWindowConfig(platform::kPlotUnit);
    width = std::clamp(width, 1, kMaxWidth);
    if (config.numxpixels == width) return false;
    resizePlotCanvas(width, config.numypixels);
    return true;
}

void CLEARGRAPHICS() {
    platform::setFillMask(platform::kSolidFill);
    platform::setColor(textio::isTrue(core::PLOT_SETTINGS.COLOR_PLOTS) ? 15 : 0);
    platform::rectangleViewport(platform::Shape::FillInterior, 0, 0, 10000, 10000);
}

void COPYRIGHTNOTICE() {
    const platform::DateTime now = platform::currentDateTime();
    const std::string year = textio::formatI(now.year, 4);
    writeRecord("");
    writeRecord("   ");
    writeRecord("   Quiblen particle-size distribution analysis, 2005-" + year);
    writeRecord("   Read a data set (File menu) or load a tutorial (Help menu) to begin.");
}

}  // namespace app
