#pragma once
// One QApplication for the whole test program (offscreen platform): the one
// that exists (the program driver may have made it), else a new one.
#include <QApplication>

namespace platform::qt::testing {

inline QApplication& app() {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
    static int argc = 1;
    static char name[] = "platform_qt_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

}  // namespace platform::qt::testing
