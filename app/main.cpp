// The windowed program: the Qt platform layer runs the main routine on the
// GUI thread; the process ends when the frame window is closed.
#include <QApplication>

#include <memory>

#include "app/main_program.h"
#include "platform/qt/qt_platform.h"

int main(int argc, char** argv) {
    // Without a display the process ends here, saying so.
    const std::unique_ptr<QApplication> application = platform::qt::openDisplay(argc, argv);
    platform::qt::installQtPlatform();
    return platform::qt::runProgram(app::QUIBLEN2);
}
