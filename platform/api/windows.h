#pragma once
// Windows as numbered units: the frame window, the run time's default
// window (unit 0), the multi-fit window (unit 39) and the plot window
// (unit 40). The model lives here, free of Qt; a WindowHost (the Qt layer)
// shows it. Without a host every call works on the model alone, so start-up
// arithmetic and focus order are testable without a display.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr int kFrameWindow = -1;  // the frame window (not a unit)
inline constexpr int kDefaultUnit = 0;
inline constexpr int kMultiFitUnit = 39;
inline constexpr int kPlotUnit = 40;

// -1 in a size, count or font field asks for the default (the screen's
// size in pixels, 16 colours, the default font).
struct WindowConfig {
    int numxpixels = -1;
    int numypixels = -1;
    int numtextcols = -1;
    int numtextrows = -1;
    int numcolors = -1;
    int fontsize = -1;  // upper 16 bits width, lower 16 bits height (pixels)
    std::string title;  // Latin-1; empty keeps the window's title
};

// Placement kinds.
inline constexpr int kPlaceMinimize = 1;
inline constexpr int kPlaceRestore = 4;  // restore, then move to (x, y) and size

struct WindowPlacement {
    int kind = kPlaceRestore;
    int x = 0;
    int y = 0;
    int height = 0;
    int width = 0;
};

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The screen size the program sees; an override (tests) wins over the host's.
// Every size and place of this layer counts the device's pixels, whatever
// scale factor the host's windows have.
ScreenSize screenSize();
void overrideScreenSize(ScreenSize size);  // {0, 0} removes the override

// A rectangle of the screen in pixels.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};
// The part of the screen that windows may take: the screen less its
// desktop panels. An override (tests) wins; with the screen size overridden
// and no area given, the whole of that screen.
ScreenArea availableArea();
void overrideAvailableArea(ScreenArea area);  // width 0 removes the override

// What the window system adds around a top-level window's client area:
// borders and the title bar, in pixels. An override (tests) wins over the
// host's.
struct FrameMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const FrameMargins&, const FrameMargins&) = default;
};
FrameMargins frameMargins();
void overrideFrameMargins(std::optional<FrameMargins> margins);  // nullopt removes the override

// The frame window's whole frame, borders and title bar included, for a
// placement (kind 4, in screen pixels): the size asked for, no larger than
// the available area, moved into it.
ScreenArea frameOuterArea(const WindowPlacement& placement);

// Opens a unit as a child window (idempotent); returns true.
bool openWindowUnit(int unit, std::string_view titleLatin1);
bool isWindowUnitOpen(int unit);
// Closes a unit's window; its canvas and registrations of the model go.
bool closeWindowUnit(int unit);

// The close box of a unit's window. A unit with a close routine offers its
// close box, and a click on it runs the routine (which closes the unit, or
// keeps it open); a unit without one offers none: its window cannot be
// closed by the user. Closing the unit forgets the routine.
void setCloseBoxRoutine(int unit, std::function<void()> routine);
bool hasCloseBox(int unit);
// The host's report of a click on a unit's close box.
void closeBoxClicked(int unit);

// Keys that a unit's window takes as a list takes them, while it has the
// keyboard focus: the arrows, Home, End, Enter, Space, Tab and Shift+Tab.
enum class UnitKey { Up, Down, Left, Right, Home, End, Enter, Space, Tab, Backtab };
// A unit's key routine: returns whether it took the key; a key it does not
// take goes to the window as usual (the arrows scroll it). While the window
// with a key routine has the keyboard focus it keeps it when the program
// gives another unit the focus to draw or to wait there: only the user
// moves it away. Closing the unit forgets the routine.
using UnitKeyRoutine = std::function<bool(UnitKey key)>;
void setUnitKeyRoutine(int unit, UnitKeyRoutine routine);
bool hasUnitKeyRoutine(int unit);
// The host's report of a key pressed in a unit's window: runs the unit's
// key routine; false when it has none or did not take the key.
bool unitKeyPressed(int unit, UnitKey key);

// Sets a window's configuration, -1 fields taking their defaults; the
// pixel size is limited to 1 .. 10000. Returns true (false for a size of 0
// or less other than -1). The frame window accepts the same record.
bool setWindowConfig(int unit, const WindowConfig& config);
// The configuration in force (defaults already applied).
WindowConfig getWindowConfig(int unit);

// Places a window; returns true. Unknown kinds are refused (false).
// The frame window is placed in screen pixels, its whole frame within the
// available area (frameOuterArea); a unit's window in
// character cells of its configured font (fontsize: width in the upper,
// height in the lower 16 bits), within the frame's client area, which the
// host enforces (a size beyond it fills it).
bool placeWindow(int unit, const WindowPlacement& placement);
WindowPlacement windowPlacement(int unit);
bool isWindowMinimized(int unit);

// The widest canvas a unit's window shows whole across, in pixels, as it is
// placed now: its room less the vertical scroll bar that the height of its
// canvas calls for. Without a host, or for a window that is not shown, the
// width of its placement (character cells of its font).
int windowViewWidth(int unit);
// The tallest canvas a unit's window shows whole down, in pixels, as it is
// placed now: its room less the horizontal scroll bar that the width of its
// canvas calls for. Without a host, or for a window that is not shown, the
// height of its placement (character cells of its font).
int windowViewHeight(int unit);

// Scrolls a unit's window so that a rectangle of its canvas (pixels,
// corners inclusive) is in view, as far as the window shows it.
void showWindowPart(int unit, int x1, int y1, int x2, int y2);

// Gives a unit the focus (and makes it the active graphics unit).
void focusWindowUnit(int unit);
int focusedWindowUnit();

// Writes one text line into a unit's window (list-directed output to the
// window, as the start-up banner does): drawn on the window's canvas at the
// next text row in the configured font, and kept as text.
void writeWindowLine(int unit, std::string_view latin1);
std::vector<std::string> windowLines(int unit);

// Replaces one of the run time's status-bar texts (by message number).
void setStatusText(int message, std::string_view latin1);
std::string statusText(int message);
inline constexpr int kStatusMouseWait = 10;

// What happens when the program's main routine returns: its windows stay
// open until the user closes the frame window (the default), or the
// program ends at once.
inline constexpr int kEndCloses = 1;
inline constexpr int kEndStaysOpen = 3;
void setEndOfProgramBehaviour(int behaviour);
int endOfProgramBehaviour();

// ---------------------------------------------------------------- runs that take no input
// A long run on the GUI thread (a batch over many files) paints the windows
// between its steps (paintWindows) but takes no input. While an InputBlock
// lives, the mouse buttons, wheel and keys that the user gives the
// program's windows and menus are discarded, never carried out later, and
// so are the button events kept for the mouse wait; a modal window that the
// run opens (a message box) takes its input as always. Closing the frame
// window meanwhile is held back: frameCloseRequested() turns true, the run
// stops after the step in hand, and the frame closes when the outermost
// block ends. Without an input host (no display) nothing is held back and
// no close is ever requested.
//
//   {
//       platform::InputBlock block;
//       for (const File& f : files) {
//           if (platform::frameCloseRequested()) break;
//           ...;                      // read, fit, draw
//           platform::paintWindows();
//       }
//   }                                 // input taken again; a close asked for closes here
class InputBlock {
public:
    InputBlock();
    ~InputBlock();
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;
};
bool frameCloseRequested();

// The Qt layer's side of it: told when the first block begins (true) and
// the last one ends (false).
class InputHost {
public:
    virtual ~InputHost() = default;
    virtual void inputBlocked(bool blocked) = 0;
    virtual bool frameCloseRequested() = 0;
};
std::shared_ptr<InputHost> setInputHost(std::shared_ptr<InputHost> host);

// ---------------------------------------------------------------- host
class WindowHost {
public:
    virtual ~WindowHost() = default;
    virtual ScreenSize screenSize() = 0;
    // The screen less its panels, and the frame's borders and title bar
    // (nothing known: the whole screen, no margins).
    virtual ScreenArea availableArea() { return {}; }
    virtual FrameMargins frameMargins() { return {}; }
    virtual void unitOpened(int unit, const std::string& titleLatin1) = 0;
    virtual void unitClosed(int unit) = 0;
    virtual void configChanged(int unit, const WindowConfig& config) = 0;
    virtual void placed(int unit, const WindowPlacement& placement) = 0;
    virtual void focused(int unit) = 0;
    virtual void partShown(int /*unit*/, int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) {}
    // See windowViewWidth; 0 when the host cannot tell.
    virtual int viewWidth(int /*unit*/) { return 0; }
    // See windowViewHeight; 0 when the host cannot tell. Both in pixels of
    // the window.
    virtual int viewHeight(int /*unit*/) { return 0; }
    virtual void lineWritten(int unit, const std::string& latin1) = 0;
    virtual void statusChanged(int message, const std::string& latin1) = 0;
    // Whether the unit's window offers its close box (see setCloseBoxRoutine).
    virtual void closeBoxChanged(int /*unit*/, bool /*offered*/) {}
};

std::shared_ptr<WindowHost> setWindowHost(std::shared_ptr<WindowHost> host);

// Forgets every unit, the focus, status texts and the screen overrides (tests).
void resetWindows();

}  // namespace platform
