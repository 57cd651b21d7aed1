#pragma once
// The platform layer on Qt 6 Widgets: installs the Qt implementations of
// the window units, graphics, menus, mouse, cursors, message box, file
// dialogs, editor run and pause behind the Qt-free interfaces of
// platform/api, and runs the program's main routine on the GUI thread.
#include <QApplication>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace platform::qt {

class FrameWindow;

// Thrown by the blocking mouse wait once the frame window has been closed,
// so that the program's main routine, which never returns by itself,
// unwinds and the process ends cleanly.
struct ApplicationClosing : std::runtime_error {
    ApplicationClosing() : std::runtime_error("the frame window was closed") {}
};

// The application, on the display Qt opens (the platform named by
// "-platform" or QT_QPA_PLATFORM, else the desktop's). Where no display can
// be opened the process ends with status 1 after one line on standard error
// saying which display was tried and that the program needs one (Qt's own
// messages of the attempt are dropped; once a display is open they are
// passed on).
std::unique_ptr<QApplication> openDisplay(int& argc, char** argv);

// Sets the Qt layer up (once; a QApplication must exist) and returns the
// frame window, not yet shown.
FrameWindow& installQtPlatform();

// The Qt layer as the process starts (the QApplication stays): the frame
// window and what it holds destroyed (the next installQtPlatform makes a new
// one), every task posted to the GUI thread and not yet run dropped, and
// the hourglass taken off. The platform's interfaces are reset apart
// (platform/api/module_state.h); a fresh start runs both.
void resetQtPlatform();

// Shows the frame window and runs the main routine on the GUI thread; the
// blocking waits inside it keep the windows alive. When the routine returns
// the windows stay open until the frame window is closed. Returns the exit
// code.
int runProgram(const std::function<void()>& mainRoutine);

// While it lives, a modal window (a message box, a file or program dialog)
// shows the arrow, also while the program is busy and shows the hourglass.
class ArrowWhileModal {
public:
    ArrowWhileModal();
    ~ArrowWhileModal();
    ArrowWhileModal(const ArrowWhileModal&) = delete;
    ArrowWhileModal& operator=(const ArrowWhileModal&) = delete;

private:
    bool pushed_ = false;
};

// Device pixels per pixel of Qt's windows: the scale factor of the screen
// (2 with QT_SCALE_FACTOR=2; 1 unless the windows are scaled). The program
// counts in device pixels (the screen's size, its windows' sizes and
// places, the canvases and the mouse positions on them), so that the plot
// is drawn at the device's resolution and shown pixel for pixel, the same
// drawing whatever the scale; Qt's own widgets (menus, dialogs, title
// bars) grow with the scale.
double devicePixelsPerPixel();

// A copy of a unit's canvas.
QImage unitImage(int unit);
// A unit's canvas as the bytes of a BMP file (24 bits a pixel).
std::string unitAsBmp(int unit);

}  // namespace platform::qt
