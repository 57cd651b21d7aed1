#pragma once
// What each part of the platform layer keeps for the life of the process,
// put back as the process starts (platform/api/module_state.h runs them
// all): hosts, handlers and runners uninstalled, every unit, canvas, menu,
// registration and cache forgotten.
namespace platform::detail {

void resetWindowModel();
void resetGraphicsState();
void resetMenuState();
void resetMouseState();
void resetFileDialogState();
void resetMessageBoxState();
void resetEditorState();
void resetDialogModuleState();
void resetOsServicesState();
void resetLibraryState();

}  // namespace platform::detail
