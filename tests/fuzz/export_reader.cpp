// The reader of the instrument-manager exports on any bytes.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/defaults.h"
#include "core/state.h"
#include "files/export_reader.h"
#include "fuzz_input.h"
#include "platform/api/message_box.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        platform::setMessageBoxHandler([](std::string_view, std::string_view) {});
        return true;
    }();
    (void)quiet;
    core::resetInitialState();
    core::RESTORE_DEFAULTS();
    core::APP_STATE.SETTINGS_PATH = (fuzz::scratchFolder() / "Quiblen.PRM").string();
    files::READ_JQX_ZAV(
        fuzz::writeScratch("export.txt", std::string_view(reinterpret_cast<const char*>(data), size)), 1,
        core::kTrue);
    return 0;
}
