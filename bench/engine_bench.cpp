// Benchmarks of the fitting library through its exported entries, on
// synthetic spectra: a trimodal lognormal volume spectrum at three
// resolutions and three kinds of request, a Rosin-Rammler spectrum, and a
// two-set composite through the program's sequence of calls and through the
// host entry.
//
// Counters per call: objective evaluations, minimisations stopped by the
// evaluation budget, and nanoseconds per interval-by-mode term of the
// objective (the cost of its inner loop).
//
//   build/release/bin/engine_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/exports.h"
#include "engine/options.h"
#include "engine/stepit.h"
#include "tests/engine/spectra.h"

namespace {

// The program's arrays for AUTOFIT_SETUP (NP 6, NM 6, NDS 5, point store of
// 8004 with the composite from 4002).
struct ProgramArrays {
    std::int32_t NP = 6, NM = 6, NDS = 5;
    std::int32_t present[5] = {}, overlay[5] = {1, 4, 0, 0, 1}, rescale[5] = {};
    std::int32_t first[5] = {1, 1, 1, 1, 4002}, last[5] = {0, 0, 0, 0, 4001}, points[5] = {};
    std::vector<float> edges = std::vector<float>(8004, 0.0f);
    std::vector<float> data = std::vector<float>(8004, 0.0f);
    std::vector<std::int32_t> include = std::vector<std::int32_t>(8004, 0);
    std::int32_t function[30] = {}, modeResult[30] = {}, freeze[180] = {};
    float fixed[180] = {}, lower[180], upper[180], params[180] = {};
    std::int32_t maxModes[5] = {6, 6, 6, 6, 6}, modesFitted[5] = {};
    float target[5] = {};
    std::int32_t source = 1;

    ProgramArrays() {
        for (int i = 0; i < 180; ++i) {
            lower[i] = 1e-30f;
            upper[i] = 1e30f;
        }
    }
    void addSet(int k, const spectra::Spectrum& s, std::vector<std::int32_t> functions,
                float targetCriterion) {
        const int start = k == 1 ? 1 : last[k - 2] + 2;
        const int n = static_cast<int>(s.data.size());
        first[k - 1] = start;
        last[k - 1] = start + n - 1;
        points[k - 1] = n;
        present[k - 1] = 1;
        target[k - 1] = targetCriterion;
        for (int i = 0; i < n; ++i) {
            data[start + i - 1] = static_cast<float>(s.data[i]);
            include[start + i - 1] = -1;
        }
        for (int i = 0; i <= n; ++i) edges[start + i - 1] = static_cast<float>(s.edges[i]);
        for (std::size_t m = 0; m < functions.size(); ++m) function[m + 6 * (k - 1)] = functions[m];
    }
    void call(std::int32_t selector, std::int32_t lastSet, bool combineAll) {
        const std::int32_t combine = combineAll ? -1 : 0;
        AUTOFIT_SETUP(&NP, &NM, &NDS, &selector, &lastSet, present, overlay, rescale, first,
                      last, points, edges.data(), data.data(), include.data(), function,
                      modeResult, freeze, fixed, lower, upper, maxModes, target, modesFitted,
                      params, &combine, &source);
    }
};

// Counters of the engine over the timed loop, per call.
class Counted {
public:
    Counted() : start_(engine::ENGINE_COUNTERS), t0_(std::chrono::steady_clock::now()) {}
    void report(benchmark::State& state, double callsPerIteration) const {
        const auto& now = engine::ENGINE_COUNTERS;
        const double calls = static_cast<double>(state.iterations()) * callsPerIteration;
        state.counters["evals/call"] =
            static_cast<double>(now.evaluations - start_.evaluations) / calls;
        state.counters["budget stops/call"] =
            static_cast<double>(now.budgetStops - start_.budgetStops) / calls;
        const double terms = static_cast<double>(now.intervalModeTerms - start_.intervalModeTerms);
        // Whole-call time over the objective's terms: an upper bound of the
        // cost of one term.
        const double ns = std::chrono::duration<double, std::nano>(
                              std::chrono::steady_clock::now() - t0_)
                              .count();
        state.counters["ns/term"] = terms > 0 ? ns / terms : 0.0;
    }

private:
    engine::EngineCounters start_;
    std::chrono::steady_clock::time_point t0_;
};

// One set: the trimodal spectrum with 3 % noise, fitted as the program fits
// a single set.
void trimodal(benchmark::State& state, std::vector<std::int32_t> request, float target) {
    ProgramArrays a;
    const int n = static_cast<int>(state.range(0));
    a.addSet(1, spectra::binned(spectra::trimodal(), 0.005, 30.0, n, 0.03, 20261214), request,
             target);
    Counted counted;
    for (auto _ : state) {
        engine::REMEMBERED_SELECTOR = 0;
        a.call(1, 1, false);
        benchmark::DoNotOptimize(a.params[0]);
    }
    counted.report(state, 1.0);
}

void BM_Trimodal_LN_LN_LN(benchmark::State& s) { trimodal(s, {2, 2, 2}, 0.0f); }
void BM_Trimodal_LN_heldback_target002(benchmark::State& s) {
    trimodal(s, {2, 1002, 1002}, 0.02f);
}
void BM_Trimodal_auto_auto_auto(benchmark::State& s) { trimodal(s, {999, 999, 999}, 0.0f); }
BENCHMARK(BM_Trimodal_LN_LN_LN)->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Trimodal_LN_heldback_target002)
    ->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Trimodal_auto_auto_auto)->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_RosinRammler(benchmark::State& state) {
    ProgramArrays a;
    a.addSet(1, spectra::binned({{3, 100.0, 8.0, 1.6}}, 0.1, 100.0, 100, 0.03, 7), {3}, 0.0f);
    Counted counted;
    for (auto _ : state) {
        engine::REMEMBERED_SELECTOR = 0;
        a.call(1, 1, false);
        benchmark::DoNotOptimize(a.params[0]);
    }
    counted.report(state, 1.0);
}
BENCHMARK(BM_RosinRammler)->Unit(benchmark::kMillisecond);

// One aerosol seen by a mobility-like and an aerodynamic-like instrument.
const std::vector<spectra::Mode> kAerosol{{2, 100.0, 0.08, 1.7}, {2, 50.0, 2.0, 1.9}};

// The program's composite view: calls for set 1 and set 2 with the combine
// flag, then the composite-only call.
void BM_Composite_ProgramSequence(benchmark::State& state) {
    ProgramArrays a;
    a.addSet(1, spectra::binned(kAerosol, 0.01, 0.6, 100, 0.03, 1), {2, 2}, 0.0f);
    a.addSet(2, spectra::binned(kAerosol, 0.5, 20.0, 50, 0.03, 2), {2, 2}, 0.0f);
    a.rescale[1] = static_cast<std::int32_t>(state.range(0));
    Counted counted;
    for (auto _ : state) {
        engine::REMEMBERED_SELECTOR = 0;
        a.call(1, 1, true);
        a.call(2, 2, true);
        a.call(-5, 2, true);
        benchmark::DoNotOptimize(a.params[0]);
    }
    counted.report(state, 3.0);
}
BENCHMARK(BM_Composite_ProgramSequence)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_Composite_HostEntry(benchmark::State& state) {
    const int ni = 101;
    std::int32_t debug = 0, NP = 6, NM = 6, ND = 2, NI = ni, NC = 4003;
    std::int32_t rescale = static_cast<std::int32_t>(state.range(0));
    std::int32_t overlay[2] = {1, 4};
    const spectra::Spectrum s1 = spectra::binned(kAerosol, 0.01, 0.6, 100, 0.03, 1);
    const spectra::Spectrum s2 = spectra::binned(kAerosol, 0.5, 20.0, 50, 0.03, 2);
    std::vector<float> dp0(2 * ni, 0.0f), data0(2 * ni, 0.0f);
    std::vector<std::int32_t> inc0(2 * ni, 0);
    const spectra::Spectrum* sets[2] = {&s1, &s2};
    for (int k = 0; k < 2; ++k) {
        const auto& s = *sets[k];
        for (std::size_t i = 0; i < s.data.size(); ++i) {
            data0[k * ni + i] = static_cast<float>(s.data[i]);
            inc0[k * ni + i] = -1;
        }
        for (std::size_t i = 0; i < s.edges.size(); ++i)
            dp0[k * ni + i] = static_cast<float>(s.edges[i]);
    }
    std::vector<float> compDp(4003), compData(4003), params(72), compParams(36);
    std::vector<std::int32_t> compInclude(4003), modeResult(12), compModeResult(6);
    std::int32_t function[12] = {2, 2, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0}, compFunction[6] = {};
    float target[2] = {}, compTarget = 0.0f, criterion[2], compCriterion;
    std::int32_t compStart, compStop, built;
    Counted counted;
    for (auto _ : state) {
        // The host's arrays come back re-based: hand them over afresh.
        std::vector<float> dp = dp0, data = data0;
        std::vector<std::int32_t> inc = inc0;
        std::int32_t start[2] = {1, 1}, stop[2] = {100, 50};
        ZAV_QSB_INTERFACE(&debug, &NP, &NM, &ND, &NI, &NC, &rescale, overlay, dp.data(),
                          data.data(), inc.data(), start, stop, compDp.data(), compData.data(),
                          compInclude.data(), &compStart, &compStop, &built, function, target,
                          compFunction, &compTarget, modeResult.data(), params.data(), criterion,
                          compModeResult.data(), compParams.data(), &compCriterion);
        benchmark::DoNotOptimize(compCriterion);
    }
    counted.report(state, 1.0);
}
BENCHMARK(BM_Composite_HostEntry)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
