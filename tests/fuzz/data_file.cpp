// The data-file reader of every generation on any bytes, into any first
// component slot of a fresh program.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/state.h"
#include "files/data_file.h"
#include "fresh_program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::freshProgram();
    fuzz::Input in(data, size);
    const core::Int slot = in.inRange(1, 4);
    core::tell(files::READER(fuzz::writeScratch("in.qbl", in.rest()), slot));
    return 0;
}
