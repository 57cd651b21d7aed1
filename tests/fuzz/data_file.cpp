// The data-file reader of every generation on any bytes, into any first
// component slot of a fresh program; a file it refuses changes nothing.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/state.h"
#include "files/data_file.h"
#include "fresh_program.h"
#include "support/state_snapshot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::freshProgram();
    fuzz::Input in(data, size);
    const core::Int slot = in.inRange(1, 4);
    const std::string file = fuzz::writeScratch("in.qbl", in.rest());
    static test_support::StateSnapshot before;
    before.retake();
    const core::Outcome read = files::READER(file, slot);
    if (!read.ok() && !before.unchanged()) std::abort();
    core::tell(read);
    return 0;
}
