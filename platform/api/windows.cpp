/*
 * Keeps a display-free model of numbered window units in the shared module state: each unit's
 * configuration, placement, open flag, close and key routines and written lines, plus the focus,
 * status texts and screen overrides. Each setter changes the model first and then, when a
 * WindowHost is set, reports the change to it. Size queries take a test override first, then the
 * host's answer if it is positive, then a fixed fallback. Units come into being with defaults the
 * first time most calls touch them, and closing one erases its whole record. InputBlock objects
 * share a separate live count, so the InputHost hears only when the first block begins and the
 * last one ends.
 */
#include "platform/api/windows.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/api/detail/module_state.h"
#include "platform/api/detail/units.h"

namespace platform {
namespace {

using detail::UnitModel;
using detail::WindowModel;

// Every function here reads and writes this one shared record, so tests must call resetWindows
// between cases.
WindowModel& model() { return detail::moduleState().windows; }

constexpr int kDefaultTextCols = 80;
constexpr int kDefaultTextRows = 25;
// Packs width into the upper 16 bits and height into the lower: (8 << 16) | 16 = 0x00080010, which
// windowViewWidth reads back as 8 and windowViewHeight as 16.
constexpr int kDefaultFontSize = (8 << 16) | 16;  // 8 x 16 pixels

// Replaces only fields that are exactly -1. The pixel clamp runs after the defaults, so a
// 20000-pixel-wide screen gives 10000. Other fields pass through unchecked.
WindowConfig withDefaults(WindowConfig c) {
    ScreenSize s = screenSize();
    if (c.numxpixels == -1) c.numxpixels = s.width;
    if (c.numypixels == -1) c.numypixels = s.height;
    if (c.numtextcols == -1) c.numtextcols = kDefaultTextCols;
    if (c.numtextrows == -1) c.numtextrows = kDefaultTextRows;
    if (c.numcolors == -1) c.numcolors = 16;
    if (c.fontsize == -1) c.fontsize = kDefaultFontSize;
    c.numxpixels = std::clamp(c.numxpixels, 1, 10000);
    c.numypixels = std::clamp(c.numypixels, 1, 10000);
    return c;
}

// try_emplace builds a record only for an unknown unit, so a record that already exists is never
// reset. The new record takes the default config and a restore placement at (0, 0) covering the
// screen. It is not marked open, so queries such as getWindowConfig create unit records without
// opening them.
UnitModel& unitModel(int unit) {
    auto [it, inserted] = model().units.try_emplace(unit);
    if (inserted) {
        it->second.config = withDefaults(WindowConfig{});
        ScreenSize s = screenSize();
        it->second.placement = WindowPlacement{kPlaceRestore, 0, 0, s.height, s.width};
    }
    return it->second;
}

}  // namespace

// An override counts only when both sides are positive, so {0, 0} falls through to the host. A
// host answer with a zero side falls through to 1280 x 1024.
ScreenSize screenSize() {
    WindowModel& m = model();
    if (m.screenOverride.width > 0 && m.screenOverride.height > 0) return m.screenOverride;
    if (m.host) {
        ScreenSize s = m.host->screenSize();
        if (s.width > 0 && s.height > 0) return s;
    }
    return ScreenSize{1280, 1024};
}

void overrideScreenSize(ScreenSize size) { model().screenOverride = size; }

ScreenArea availableArea() {
    WindowModel& m = model();
    if (m.areaOverride.width > 0 && m.areaOverride.height > 0) return m.areaOverride;
    const ScreenSize screen = screenSize();
    // The host's area belongs to the host's screen, not to one overridden.
    const bool ownScreen = !(m.screenOverride.width > 0 && m.screenOverride.height > 0);
    if (ownScreen && m.host) {
        const ScreenArea a = m.host->availableArea();
        if (a.width > 0 && a.height > 0) return a;
    }
    return {0, 0, screen.width, screen.height};
}

void overrideAvailableArea(ScreenArea area) { model().areaOverride = area; }

FrameMargins frameMargins() {
    WindowModel& m = model();
    if (m.marginsOverride) return *m.marginsOverride;
    return m.host ? m.host->frameMargins() : FrameMargins{};
}

void overrideFrameMargins(std::optional<FrameMargins> margins) { model().marginsOverride = margins; }

// Example with an area of {0, 0, 1920, 1040} and a placement of x 500, y -20, width 3000, height
// 50. The width is max(min(3000, 1920), 100) = 1920 and the height is max(50, 100) = 100. Then x =
// clamp(500, 0, 0) = 0 and y = clamp(-20, 0, 940) = 0.
ScreenArea frameOuterArea(const WindowPlacement& p) {
    constexpr int kLeast = 100;  // pixels of a frame, at least
    const ScreenArea a = availableArea();
    ScreenArea r;
    r.width = std::max(std::min(p.width, a.width), std::min(kLeast, a.width));
    r.height = std::max(std::min(p.height, a.height), std::min(kLeast, a.height));
    r.x = std::clamp(p.x, a.x, a.x + a.width - r.width);
    r.y = std::clamp(p.y, a.y, a.y + a.height - r.height);
    return r;
}

// Reopening an open unit replaces its title without telling the host again.
bool openWindowUnit(int unit, std::string_view titleLatin1) {
    UnitModel& u = unitModel(unit);
    bool wasOpen = u.open;
    u.open = true;
    u.title = std::string(titleLatin1);
    if (!wasOpen && model().host) model().host->unitOpened(unit, u.title);
    return true;
}

bool isWindowUnitOpen(int unit) {
    auto it = model().units.find(unit);
    return it != model().units.end() && it->second.open;
}

// Erasing the record drops its config, placement, lines and routines; a later query recreates it
// with defaults. Returns false for an unknown or already closed unit, and then nothing is dropped.
bool closeWindowUnit(int unit) {
    auto it = model().units.find(unit);
    if (it == model().units.end() || !it->second.open) return false;
    model().units.erase(it);
    detail::dropUnitGraphics(unit);
    if (model().host) model().host->unitClosed(unit);
    return true;
}

// Ignored for units that are not open. An empty function withdraws the close box, and the host is
// told which case applies.
void setCloseBoxRoutine(int unit, std::function<void()> routine) {
    auto it = model().units.find(unit);
    if (it == model().units.end() || !it->second.open) return;
    const bool offered = static_cast<bool>(routine);
    it->second.closeBox = std::move(routine);
    if (model().host) model().host->closeBoxChanged(unit, offered);
}

bool hasCloseBox(int unit) {
    auto it = model().units.find(unit);
    return it != model().units.end() && it->second.open && it->second.closeBox;
}

void closeBoxClicked(int unit) {
    if (!hasCloseBox(unit)) return;
    // A copy: the routine may close the unit, and the model with it.
    const std::function<void()> routine = model().units[unit].closeBox;
    routine();
}

void setUnitKeyRoutine(int unit, UnitKeyRoutine routine) {
    auto it = model().units.find(unit);
    if (it == model().units.end() || !it->second.open) return;
    it->second.keyRoutine = std::move(routine);
}

bool hasUnitKeyRoutine(int unit) {
    auto it = model().units.find(unit);
    return it != model().units.end() && it->second.open && it->second.keyRoutine;
}

bool unitKeyPressed(int unit, UnitKey key) {
    if (!hasUnitKeyRoutine(unit)) return false;
    // A copy: the routine may close the unit, and the model with it.
    const UnitKeyRoutine routine = model().units[unit].keyRoutine;
    return routine(key);
}

bool setWindowConfig(int unit, const WindowConfig& config) {
    // Rejects zero and negative sizes other than the -1 request, for example -5. The check runs
    // before unitModel, so a refused call creates no record.
    auto bad = [](int v) { return v != -1 && v <= 0; };
    if (bad(config.numxpixels) || bad(config.numypixels)) return false;
    UnitModel& u = unitModel(unit);
    WindowConfig c = withDefaults(config);
    if (c.title.empty()) c.title = u.config.title;
    // Compares after defaults are applied, so -1 on a unit already at screen size counts as no
    // resize.
    bool resized = c.numxpixels != u.config.numxpixels || c.numypixels != u.config.numypixels;
    u.config = c;
    // The frame window has no canvas to resize, but the host still hears of every accepted config.
    if (resized && unit != kFrameWindow) detail::resizeUnitCanvas(unit, c.numxpixels, c.numypixels);
    if (model().host) model().host->configChanged(unit, c);
    return true;
}

WindowConfig getWindowConfig(int unit) { return unitModel(unit).config; }

bool placeWindow(int unit, const WindowPlacement& placement) {
    // Only kinds 1 and 4 pass. Minimizing keeps the stored placement, and restoring overwrites it.
    if (placement.kind != kPlaceRestore && placement.kind != kPlaceMinimize) return false;
    UnitModel& u = unitModel(unit);
    if (placement.kind == kPlaceMinimize) {
        u.minimized = true;
    } else {
        u.minimized = false;
        u.placement = placement;
    }
    if (model().host) model().host->placed(unit, placement);
    return true;
}

WindowPlacement windowPlacement(int unit) { return unitModel(unit).placement; }
bool isWindowMinimized(int unit) { return unitModel(unit).minimized; }

// A positive width from the host wins. Otherwise the placement width in cells times the cell
// width: 80 cells × 8 = 640, and never less than 1.
int windowViewWidth(int unit) {
    if (model().host)
        if (const int width = model().host->viewWidth(unit); width > 0) return width;
    const UnitModel& u = unitModel(unit);
    const int cellWidth = std::max(1, (u.config.fontsize >> 16) & 0xFFFF);
    return std::max(1, u.placement.width * cellWidth);
}

int windowViewHeight(int unit) {
    if (model().host)
        if (const int height = model().host->viewHeight(unit); height > 0) return height;
    const UnitModel& u = unitModel(unit);
    const int cellHeight = std::max(1, u.config.fontsize & 0xFFFF);
    return std::max(1, u.placement.height * cellHeight);
}

void showWindowPart(int unit, int x1, int y1, int x2, int y2) {
    if (isWindowUnitOpen(unit) && model().host) model().host->partShown(unit, x1, y1, x2, y2);
}

void focusWindowUnit(int unit) {
    // Creates the unit's record if needed, even when it is not open, before focusing it.
    unitModel(unit);
    model().focus = unit;
    detail::setActiveGraphicsUnit(unit);
    if (model().host) model().host->focused(unit);
}

int focusedWindowUnit() { return model().focus; }

// The new line's index is its row: the first line written goes to row 0 and the third to row 2.
void writeWindowLine(int unit, std::string_view latin1) {
    UnitModel& u = unitModel(unit);
    u.lines.emplace_back(latin1);
    int cellWidth = (u.config.fontsize >> 16) & 0xFFFF, cellHeight = u.config.fontsize & 0xFFFF;
    // Falls back to 8 × 16 when either packed dimension is zero or less.
    if (cellWidth <= 0) cellWidth = 8;
    if (cellHeight <= 0) cellHeight = 16;
    detail::writeTextRow(unit, int(u.lines.size()) - 1, u.lines.back(), cellWidth, cellHeight);
    if (model().host) model().host->lineWritten(unit, u.lines.back());
}

std::vector<std::string> windowLines(int unit) { return unitModel(unit).lines; }

void setStatusText(int message, std::string_view latin1) {
    // operator[] creates the entry, so any message number can be set.
    std::string& s = model().status[message];
    s = std::string(latin1);
    if (model().host) model().host->statusChanged(message, s);
}

std::string statusText(int message) {
    auto it = model().status.find(message);
    return it == model().status.end() ? std::string() : it->second;
}

void setEndOfProgramBehaviour(int behaviour) {
    // Values other than 1 and 3 are ignored, and the previous setting stays.
    if (behaviour == kEndCloses || behaviour == kEndStaysOpen) model().endBehaviour = behaviour;
}

int endOfProgramBehaviour() { return model().endBehaviour; }

std::shared_ptr<WindowHost> setWindowHost(std::shared_ptr<WindowHost> host) {
    // Returns the previous host. Passing an empty pointer detaches it, and later calls then work
    // on the model alone.
    return std::exchange(model().host, std::move(host));
}

namespace {
detail::InputBlocks& inputBlocks() { return detail::moduleState().inputBlocks; }
}  // namespace

InputBlock::InputBlock() {
    // The post-increment sees 0 only for the outermost block, so nested blocks do not repeat the
    // call.
    if (inputBlocks().alive++ == 0 && inputBlocks().host) inputBlocks().host->inputBlocked(true);
}

InputBlock::~InputBlock() {
    // The pre-decrement reaches 0 only when the last live block ends.
    if (--inputBlocks().alive == 0 && inputBlocks().host) inputBlocks().host->inputBlocked(false);
}

bool frameCloseRequested() { return inputBlocks().host && inputBlocks().host->frameCloseRequested(); }

std::shared_ptr<InputHost> setInputHost(std::shared_ptr<InputHost> host) {
    return std::exchange(inputBlocks().host, std::move(host));
}

// Leaves both hosts, the end-of-program behaviour and the input block count as they are.
void resetWindows() {
    WindowModel& m = model();
    m.units.clear();
    m.status.clear();
    m.screenOverride = {};
    m.areaOverride = {};
    m.marginsOverride.reset();
    m.focus = kPlotUnit;
    detail::setActiveGraphicsUnit(kPlotUnit);
}

}  // namespace platform
