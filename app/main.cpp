// The windowed program: the Qt platform layer runs the main routine on the
// GUI thread; the process ends when the frame window is closed.
#include <QApplication>

#include <clocale>
#include <memory>

#include "app/main_program.h"
#include "platform/qt/qt_platform.h"

int main(int argc, char** argv) {
    // Without a display the process ends here, saying so.
    const std::unique_ptr<QApplication> application = platform::qt::openDisplay(argc, argv);
    // Qt has set the C library's locale from the environment; numbers the
    // program reads and writes keep a point in every one of them.
    std::setlocale(LC_NUMERIC, "C");
    platform::qt::installQtPlatform();
    return platform::qt::runProgram(app::QUIBLEN2);
}
