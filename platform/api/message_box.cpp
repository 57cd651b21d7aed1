#include "platform/api/message_box.h"

#include <cstdio>
#include <utility>

#include "platform/api/detail/process_start.h"

namespace platform {
namespace {
MessageBoxHandler& handlerSlot() {
    static MessageBoxHandler handler;
    return handler;
}
}  // namespace

void showMessageBox(std::string_view caption, std::string_view text) {
    if (auto& h = handlerSlot()) {
        h(caption, text);
        return;
    }
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
}

void detail::resetMessageBoxState() { handlerSlot() = nullptr; }

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler) {
    return std::exchange(handlerSlot(), std::move(handler));
}

}  // namespace platform
