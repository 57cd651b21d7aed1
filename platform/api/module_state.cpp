#include "platform/api/module_state.h"

#include "platform/api/detail/process_start.h"

namespace platform {

void resetPlatformState() {
    detail::resetDialogModuleState();
    detail::resetMouseState();
    detail::resetMenuState();
    detail::resetGraphicsState();
    detail::resetWindowModel();
    detail::resetFileDialogState();
    detail::resetMessageBoxState();
    detail::resetEditorState();
    detail::resetOsServicesState();
    detail::resetLibraryState();
}

}  // namespace platform
