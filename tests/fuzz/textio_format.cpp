// The text layer's formatting: every edit descriptor with any value, width,
// digit count and scale factor gives exactly w characters for w > 0, and a
// descriptor given as text at run time is read safely.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "textio/format.h"

namespace {

void field(const std::string& s, int w) {
    if (w > 0 && s.size() != static_cast<std::size_t>(w)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const double v = in.flag() ? in.take<double>() : in.take<float>();
    const auto i = in.take<std::int64_t>();
    const int w = in.inRange(-2, 400);
    const int d = in.inRange(-3, 1100);
    const int scale = in.inRange(-1100, 1100);

    field(textio::formatF(v, w, d), w);
    field(textio::formatE(v, w, d, scale), w);
    field(textio::formatG(v, w, d, scale), w);
    field(textio::formatI(i, w), w);
    field(textio::formatI(i, w, d), w);
    field(textio::formatL(static_cast<textio::logical>(i), w), w);

    std::string out;
    (void)textio::formatByDescriptor(in.text(64), v, out);

    // A record of the fields at run-time positions.
    textio::RecordWriter rec;
    rec.T(in.inRange(-5, 300)).I(i, w).X(in.inRange(-5, 300)).A(in.rest(), w);
    return 0;
}
