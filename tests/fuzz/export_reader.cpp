// The reader of the instrument-manager exports on any bytes.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/state.h"
#include "files/export_reader.h"
#include "fresh_program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::freshProgram();
    core::tell(files::READ_JQX_ZAV(
        fuzz::writeScratch("export.txt", std::string_view(reinterpret_cast<const char*>(data), size)), 1, core::kTrue));
    return 0;
}
