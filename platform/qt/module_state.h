#pragma once
// What the Qt layer keeps for the life of the process: the frame window and
// the window of each dialog open. Each member's initialiser is its value as
// the process starts; resetQtPlatform() (qt_platform.h) destroys the frame
// window and what it holds, then assigns a new ModuleState.
#include <map>

#include "platform/api/dialog.h"

class QDialog;

namespace platform::qt {

class FrameWindow;

namespace detail {

struct ModuleState {
    FrameWindow* frame = nullptr;                   // qt_platform.cpp: owned, made by installQtPlatform()
    std::map<DialogRecord*, QDialog*> openDialogs;  // qt_dialogs.cpp: the window of each modal dialog running
};

ModuleState& moduleState();

}  // namespace detail

}  // namespace platform::qt
