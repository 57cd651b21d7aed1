// The text layer's reading on any line: a whole-line field of every kind,
// and list-directed values of every kind. A value read is
// written with 17 (9 for a 32-bit real) significant digits and must read
// back as the same value; a list yields as many values as it announces.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "textio/format.h"
#include "textio/read.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

template <typename T>
void roundTrip(T v, int digits) {
    T back{};
    require(textio::readF(textio::format1PE(v, 0, digits - 1), 0, back) == textio::ReadStatus::Ok);
    require(back == v || (v == 0 && back == 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    // The seeds begin with four field widths, which this target skips.
    for (int k = 0; k < 4; ++k) (void)in.inRange(0, 40);
    const int d = in.inRange(-2, 30);
    const std::string line = in.text(4096);

    // Whole-line fields.
    std::int32_t i32 = 0;
    if (textio::readI(line, i32) == textio::ReadStatus::Ok)
        require(textio::readI(textio::formatI(i32, 0), i32) == textio::ReadStatus::Ok);
    double x = 0;
    if (textio::readF(line, d, x) == textio::ReadStatus::Ok) roundTrip(x, 17);
    float f = 0;
    if (textio::readF(line, d, f) == textio::ReadStatus::Ok) roundTrip(f, 9);
    textio::logical l = 0;
    (void)textio::readL(line, l);
    std::string s;

    // List-directed: every value as each kind in turn (the first 20000 of a
    // line that repeats values up to the cap).
    textio::ListReader list(line);
    const std::size_t announced = list.remaining();
    std::size_t taken = 0;
    textio::ReadStatus status = textio::ReadStatus::Ok;
    for (; status != textio::ReadStatus::End && taken < 20000; ++taken) {
        std::int32_t i = 0;
        switch (taken % 5) {
            case 0: status = list.read(i); break;
            case 1: status = list.read(f); break;
            case 2: status = list.read(x); break;
            case 3: status = list.readLogical(l); break;
            default: status = list.read(s); break;
        }
        require(taken <= announced);
    }
    // The values announced, then the end; or as many left as announced.
    require(status == textio::ReadStatus::End ? taken == announced + 1 : list.remaining() == announced - taken);
    return 0;
}
