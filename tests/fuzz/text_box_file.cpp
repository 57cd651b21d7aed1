// The text-box file reader on any bytes, into the program's text-box field.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/state.h"
#include "core/text_box_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::vector<char> text(core::kTextBoxLength);
    const std::string file =
        fuzz::writeScratch("TextBoxInfo.edt", std::string_view(reinterpret_cast<const char*>(data), size));
    core::tell(core::READPLOTTEXTBOXINFOFROMFILE(text, file));
    return 0;
}
