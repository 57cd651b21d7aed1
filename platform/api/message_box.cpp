#include "platform/api/message_box.h"

#include <cstdio>
#include <utility>

#include "platform/api/detail/module_state.h"

namespace platform {
namespace {
MessageBoxHandler& handlerSlot() { return detail::moduleState().messageBoxHandler; }
}  // namespace

void showMessageBox(std::string_view caption, std::string_view text) {
    if (auto& h = handlerSlot()) {
        h(caption, text);
        return;
    }
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler) {
    return std::exchange(handlerSlot(), std::move(handler));
}

}  // namespace platform
