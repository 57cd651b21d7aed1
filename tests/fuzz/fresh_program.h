#pragma once
// The program as at start-up for each input of a file reader's fuzz
// target: state, code tables and built-in defaults, the settings file in
// the scratch folder, and message boxes answered without a window.
#include <string_view>

#include "core/code_tables.h"
#include "core/defaults.h"
#include "core/state.h"
#include "fuzz_input.h"
#include "platform/api/message_box.h"

namespace fuzz {

inline void freshProgram() {
    static const bool quiet = [] {
        platform::setMessageBoxHandler([](std::string_view, std::string_view) {});
        return true;
    }();
    (void)quiet;
    core::resetInitialState();
    core::resetCodeTables();
    core::RESTORE_DEFAULTS();
    core::APP_STATE.SETTINGS_PATH = (scratchFolder() / "Quiblen.PRM").string();
}

}  // namespace fuzz
