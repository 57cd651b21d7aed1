// The program's fitting entry with hostile values in arrays of the sizes the
// library's capacities give (NP 6, NM 6, five sets, a point store of 8006):
// counts, selector, set ranges and function codes from the edges of the
// integers and from the codes, reals of every kind. A call is refused or
// runs within the arrays.
#include <cstdint>
#include <vector>

#include "engine/exports.h"
#include "engine/options.h"
#include "fuzz_input.h"
#include "support/fresh_start.h"

namespace {

constexpr int kStore = engine::kMaxStoreIndex;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    test_support::freshStart();  // every input to the library as loaded
    fuzz::Input in(data, size);
    constexpr int kNP = 6, kNM = 6, kNDS = 5;
    std::int32_t NP = fuzz::hostileInt(in, kNP), NM = fuzz::hostileInt(in, kNM), NDS = fuzz::hostileInt(in, kNDS);
    std::int32_t lastSet = in.inRange(1, 4);
    std::int32_t selector = in.flag() ? -kNDS : lastSet;
    selector = fuzz::hostileInt(in, selector);
    lastSet = fuzz::hostileInt(in, lastSet);
    const std::int32_t combineAll = in.flag() ? -1 : 0;
    const std::int32_t source = fuzz::hostileInt(in, in.flag());

    // Short sets packed as the program packs them (at most 24 intervals
    // each keeps a fit quick), then the composite from 4002.
    std::vector<std::int32_t> present(kNDS), overlay(kNDS), rescale(kNDS), first(kNDS), last(kNDS), points(kNDS),
        maxModes(kNDS), modesFitted(kNDS);
    std::vector<float> target(kNDS);
    int next = 1;
    for (int s = 0; s < kNDS; ++s) {
        const int n = in.inRange(0, 24);
        first[s] = s == 4 ? 4002 : next;
        last[s] = first[s] + n - 1;
        next = last[s] + 2;
        first[s] = fuzz::hostileInt(in, first[s]);
        last[s] = fuzz::hostileInt(in, last[s]);
        overlay[s] = fuzz::hostileInt(in, in.inRange(0, 7));
        rescale[s] = fuzz::hostileInt(in, in.inRange(0, 2));
        maxModes[s] = fuzz::hostileInt(in, in.inRange(1, 6));
        target[s] = fuzz::hostileReal(in, 0.02f);
    }
    std::vector<float> edges(kStore + 1), values(kStore + 1);
    std::vector<std::int32_t> include(kStore + 1);
    float edge = 0.01f * (1 + in.byte());
    for (int i = 0; i <= kStore; ++i) {
        edges[i] = edge;
        edge *= 1.0f + (1 + in.byte() % 64) / 64.0f;
        if (edge > 1e6f) edge = 0.01f;
        values[i] = fuzz::hostileReal(in, static_cast<float>(1 + in.byte()));
        include[i] = in.byte() < 32 ? 0 : -1;
        if (in.left() == 0 && i > 200) break;
    }
    std::vector<std::int32_t> function(kNM * kNDS), modeResult(kNM * kNDS), freeze(kNP * kNM * kNDS);
    std::vector<float> fixed(kNP * kNM * kNDS), lower(kNP * kNM * kNDS, 1e-30f), upper(kNP * kNM * kNDS, 1e30f),
        params(kNP * kNM * kNDS, 1.0f);
    for (auto& f : function) f = fuzz::functionCode(in);
    for (std::size_t j = 0; j < freeze.size() && in.left() > 0; ++j) {
        freeze[j] = in.byte() < 16 ? 1 : 0;
        fixed[j] = fuzz::hostileReal(in, 1.0f);
        params[j] = fuzz::hostileReal(in, 1.0f);
    }

    AUTOFIT_SETUP(&NP, &NM, &NDS, &selector, &lastSet, present.data(), overlay.data(), rescale.data(), first.data(),
                  last.data(), points.data(), edges.data(), values.data(), include.data(), function.data(),
                  modeResult.data(), freeze.data(), fixed.data(), lower.data(), upper.data(), maxModes.data(),
                  target.data(), modesFitted.data(), params.data(), &combineAll, &source);
    return 0;
}
