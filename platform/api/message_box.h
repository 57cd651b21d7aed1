#pragma once
// The message box: caption, text and an OK button, modal to the frame
// window. Texts are Latin-1. The Qt layer installs the real box; tests
// install a recorder; without a handler the message goes to standard error.
#include <functional>
#include <string_view>

namespace platform {

using MessageBoxHandler = std::function<void(std::string_view caption, std::string_view text)>;

// Shows the box and returns when the user has pressed OK.
void showMessageBox(std::string_view caption, std::string_view text);

// Installs a handler and returns the previous one (empty = standard error).
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

}  // namespace platform
