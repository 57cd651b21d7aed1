// The free-format template reader on any bytes. The template it leaves,
// written out and read back, must write the same bytes once more.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/state.h"
#include "files/freeformat_template.h"
#include "fresh_program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::freshProgram();
    core::tell(
        files::READFFPFL(fuzz::writeScratch("in.fff", std::string_view(reinterpret_cast<const char*>(data), size))));

    const std::string once = (fuzz::scratchFolder() / "once.fff").string();
    (void)files::WRITEFFPFL(once);
    core::tell(files::READFFPFL(once));
    const std::string twice = (fuzz::scratchFolder() / "twice.fff").string();
    (void)files::WRITEFFPFL(twice);
    if (fuzz::readScratch(once) != fuzz::readScratch(twice)) std::abort();
    return 0;
}
