// The criterion entry with hostile counts and indexes in arrays of the
// library's capacities (4002 intervals, six modes of six rows), and reals
// of every kind.
#include <cstdint>
#include <vector>

#include "engine/exports.h"
#include "engine/options.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    // Each count or index reads one more byte after its usual value: a remainder of 0 gives
    // INT32_MIN, 1 gives INT32_MAX, 2 gives raw bytes, and 3 to 5 leave the usual value.
    auto hostile = [&in](std::int32_t usual) -> std::int32_t {
        switch (in.byte() % 6) {
            case 0: return INT32_MIN;
            case 1: return INT32_MAX;
            case 2: return in.take<std::int32_t>();
            default: return usual;
        }
    };
    // NM may start at -1 or 0, and FIRST and LAST reach a little past the interval arrays.
    const std::int32_t NP = hostile(in.inRange(1, 7)), NM = hostile(in.inRange(-1, 7));
    const std::int32_t FIRST = hostile(in.inRange(-2, 4005));
    const std::int32_t LAST = hostile(in.inRange(-4, 4045));
    std::vector<std::int32_t> types(engine::kMaxModes), include(engine::kMaxIntervals, -1);
    std::vector<float> edges(engine::kMaxEdges), values(engine::kMaxIntervals),
        params(engine::kParamRows * engine::kMaxModes);
    for (auto& t : types) t = in.inRange(-1, 4);
    for (auto& p : params) p = in.flag() ? in.take<float>() : in.inRange(1, 9);
    float edge = 0.1f;
    // When the input runs out, the later entries keep zero edges and values and an include of -1;
    // an edge not taken raw grows by a quarter, 0.1, 0.125, 0.15625.
    for (int i = 0; i < engine::kMaxIntervals && in.left() > 0; ++i) {
        edges[i] = edge;
        edge = in.flag() ? in.take<float>() : edge * 1.25f;
        values[i] = in.flag() ? in.take<float>() : in.byte();
        include[i] = in.byte() < 32 ? 0 : -1;
    }
    float criterion = 0.0f;
    FITTINGPARAM(&NP, &NM, &FIRST, &LAST, types.data(), edges.data(), values.data(), include.data(), params.data(),
                 &criterion);
    return 0;
}
