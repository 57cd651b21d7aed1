// The instrument-manager host's entry with hostile values in arrays of the
// sizes its counts give: set ranges, overlay codes and function codes from
// the edges of the integers, reals of every kind, and the diagnostic file
// (written in the scratch folder).
//
// One call fits two sets and their composite, each through up to some
// twenty passes of up to three minimisations (about 90 in all): with the
// library's budget of 100000 trial points per minimisation, a hostile input
// that no minimisation settles on runs for many seconds under the
// sanitizers, where one trial point of the 18-variable simplex costs some
// 100 to 170 microseconds. The budget is cut to 100 here, so that one
// input's work stays below about 10000 trial points however it falls (the
// budget's own path, and its report, run all the more).
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "engine/exports.h"
#include "engine/stepit.h"
#include "fuzz_input.h"
#include "support/fresh_start.h"

namespace {

constexpr std::int32_t kEvaluationBudget = 100;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    test_support::freshStart();  // every input to the library as loaded
    static const bool inScratch = ::chdir(fuzz::scratchFolder().c_str()) == 0;
    (void)inScratch;
    engine::STEPIT_CONTROL.NFMAX = kEvaluationBudget;
    fuzz::Input in(data, size);
    // The counts size the arrays: they stay small enough to allocate.
    std::int32_t debug = in.byte() < 8 ? 1 : 0;
    std::int32_t NP = in.inRange(5, 8), NM = in.inRange(5, 8), ND = in.inRange(0, 5);
    std::int32_t NI = in.inRange(1, 80), NC = in.inRange(1, 200), rescale = fuzz::hostileInt(in, 0);
    const int nd = ND > 0 ? ND : 1;
    std::vector<std::int32_t> overlay(nd), start(nd), stop(nd), include(NI * nd), compInclude(NC);
    std::vector<float> dp(NI * nd), values(NI * nd), compDp(NC), compData(NC), target(nd);
    for (int k = 0; k < nd; ++k) {
        overlay[k] = fuzz::hostileInt(in, in.inRange(0, 7));
        start[k] = fuzz::hostileInt(in, in.inRange(1, 5));
        stop[k] = fuzz::hostileInt(in, in.inRange(0, 35));
        target[k] = fuzz::hostileReal(in, 0.02f);
        float edge = 0.01f * (1 + in.byte());
        for (int i = 0; i < NI; ++i) {
            dp[i + NI * k] = edge;
            edge *= 1.0f + (1 + in.byte() % 64) / 64.0f;
            values[i + NI * k] = fuzz::hostileReal(in, static_cast<float>(1 + in.byte()));
            include[i + NI * k] = in.byte() < 32 ? 0 : -1;
        }
    }
    std::vector<std::int32_t> function(NM * nd), modeResult(NM * nd), compFunction(NM), compModeResult(NM);
    for (auto& f : function) f = fuzz::functionCode(in);
    for (auto& f : compFunction) f = fuzz::functionCode(in);
    std::vector<float> params(NP * NM * nd), criterion(nd), compParams(NP * NM);
    std::int32_t compStart = 0, compStop = 0, built = 0;
    float compTarget = fuzz::hostileReal(in, 0.02f), compCriterion = 0.0f;
    ZAV_QSB_INTERFACE(&debug, &NP, &NM, &ND, &NI, &NC, &rescale, overlay.data(), dp.data(), values.data(),
                      include.data(), start.data(), stop.data(), compDp.data(), compData.data(), compInclude.data(),
                      &compStart, &compStop, &built, function.data(), target.data(), compFunction.data(), &compTarget,
                      modeResult.data(), params.data(), criterion.data(), compModeResult.data(), compParams.data(),
                      &compCriterion);
    return 0;
}
