// The text layer's reading on any line: edit-descriptor fields of every
// kind and width, and list-directed values of every kind. A value read is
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
    const int widths[4] = {in.inRange(0, 40), in.inRange(0, 40), in.inRange(0, 40), in.inRange(0, 40)};
    const int d = in.inRange(-2, 30);
    const std::string line = in.text(4096);

    // Whole-line fields.
    std::int64_t i64 = 0;
    if (textio::readI(line, i64) == textio::ReadStatus::Ok)
        require(textio::readI(textio::formatI(i64, 0), i64) == textio::ReadStatus::Ok);
    double x = 0;
    if (textio::readF(line, d, x) == textio::ReadStatus::Ok) roundTrip(x, 17);
    float f = 0;
    if (textio::readF(line, d, f) == textio::ReadStatus::Ok) roundTrip(f, 9);
    textio::logical l = 0;
    (void)textio::readL(line, l);

    // A record read field by field, cycling the kinds, until an error.
    textio::RecordReader r(line);
    std::string s;
    for (int k = 0; k < 64 && r.status() == textio::ReadStatus::Ok; ++k) {
        const int w = widths[k % 4];
        switch (k % 6) {
            case 0: {
                std::int32_t v;
                r.I(v, w);
                break;
            }
            case 1: r.F(f, w, d); break;
            case 2: r.F(x, w, d); break;
            case 3: r.L(l, w); break;
            case 4: r.A(s, w); break;
            default: r.X(w).T(widths[(k + 1) % 4]); break;
        }
    }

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
