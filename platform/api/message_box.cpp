/*
 * Shows a message through the handler kept in the module state; with none installed, it prints
 * "[caption] text" to standard error, first converting both from Latin-1 to UTF-8.
 */
#include "platform/api/message_box.h"

#include <cstdio>
#include <string>
#include <utility>

#include "platform/api/detail/module_state.h"
#include "textio/latin1.h"

namespace platform {
namespace {
MessageBoxHandler& handlerSlot() { return detail::moduleState().messageBoxHandler; }
}  // namespace

void showMessageBox(std::string_view caption, std::string_view text) {
    if (auto& h = handlerSlot()) {
        h(caption, text);
        return;
    }
    // Without a window the message goes to the terminal, in UTF-8.
    const std::string c = textio::textToUtf8(caption), t = textio::textToUtf8(text);
    std::fprintf(stderr, "[%s] %s\n", c.c_str(), t.c_str());
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler) {
    // The old handler comes back so that the caller can put it in place again.
    return std::exchange(handlerSlot(), std::move(handler));
}

}  // namespace platform
