// The fitting-profile reader of every version on any bytes.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/state.h"
#include "files/fit_profile.h"
#include "fresh_program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::freshProgram();
    core::tell(files::READFITPFL(
        fuzz::writeScratch("in.pfl", std::string_view(reinterpret_cast<const char*>(data), size)), 1));
    files::LOADCOMPOSITEPARAMS();
    return 0;
}
