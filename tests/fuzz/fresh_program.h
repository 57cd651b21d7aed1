#pragma once
// The program as at start-up for each input of a file reader's fuzz
// target: a fresh start of the process (support/fresh_start.h), the
// built-in defaults, the settings file in the scratch folder, and message
// boxes answered without a window.
#include <string_view>

#include "core/defaults.h"
#include "core/state.h"
#include "fuzz_input.h"
#include "platform/api/message_box.h"
#include "support/fresh_start.h"

namespace fuzz {

inline void freshProgram() {
    test_support::freshStart();
    platform::setMessageBoxHandler([](std::string_view, std::string_view) {});
    core::RESTORE_DEFAULTS();
    core::APP_STATE.SETTINGS_PATH = (scratchFolder() / "Quiblen.PRM").string();
}

}  // namespace fuzz
