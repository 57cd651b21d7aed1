#pragma once
// One QApplication for the whole test program (offscreen platform).
#include <QApplication>

namespace platform::qt::testing {

inline QApplication& app() {
    static int argc = 1;
    static char name[] = "platform_qt_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

}  // namespace platform::qt::testing
