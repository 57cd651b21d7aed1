// The settings-file reader on any bytes. It rewrites the program's settings
// file from what it read; reading that rewrite again must give the same
// bytes once more.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/settings_file.h"
#include "core/state.h"
#include "fresh_program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::freshProgram();
    const std::string own = core::APP_STATE.SETTINGS_PATH.str();

    const std::string file = fuzz::writeScratch("in.PRM", std::string_view(reinterpret_cast<const char*>(data), size));
    core::tell(core::READ_QUIBLEN_PARAMS(file));
    const std::string once = fuzz::readScratch(own);

    core::tell(core::READ_QUIBLEN_PARAMS(fuzz::writeScratch("again.PRM", once)));
    if (fuzz::readScratch(own) != once) std::abort();
    return 0;
}
