// The windowed program: the Qt platform layer runs the main routine on the
// GUI thread; the process ends when the frame window is closed.
#include <QApplication>

#include "app/main_program.h"
#include "platform/qt/qt_platform.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    platform::qt::installQtPlatform();
    return platform::qt::runProgram(app::QUIBLEN2);
}
