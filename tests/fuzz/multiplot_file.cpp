// The multi-plot file reader on any bytes: whatever it returns keeps to the
// list's 15 entries and to the count the file announces.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/multiplot_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const files::MultiPlotFile f = files::readMultiPlotFile(
        fuzz::writeScratch("in.mpt", std::string_view(reinterpret_cast<const char*>(data), size)));
    if (f.entries.size() > 15 || (f.announced >= 0 && f.entries.size() > std::size_t(f.announced))) std::abort();
    return 0;
}
