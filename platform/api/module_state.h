#pragma once
// The platform layer as the process starts: no window host, graphics
// backend, menu host, mouse source, message-box, file-dialog, editor,
// pause or GUI-thread handler, dialog runner or program-folder override
// installed; no unit, canvas, status text, mouse registration or cached
// dialog layout; the run time's default menu bar. (The Qt layer installs
// its parts again when it is set up.) The state itself is one struct,
// platform/api/detail/module_state.h, assigned anew.
namespace platform {

void resetPlatformState();

}  // namespace platform
