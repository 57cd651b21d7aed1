// Benchmarks of the fitting library through its exported entries, on
// synthetic spectra (tests/engine/bench_cases.h): a trimodal lognormal
// volume spectrum at three resolutions and three kinds of request, and
// over 3280 intervals, a Rosin-Rammler spectrum, and a two-set composite
// through the program's sequence of calls and through the host entry; and
// the objective's kernels on their own. bench/peer/scipy_fit.py fits the
// 3280-interval spectrum with scipy, for comparison.
//
// Counters per call: objective evaluations, minimisations stopped by the
// evaluation budget, and nanoseconds per interval-by-mode term of the
// objective (the cost of its inner loop).
//
//   build/release/bin/engine_bench --benchmark_counters_tabular=true
//
// The fits use the best kernel the processor runs; QUIBLEN_KERNEL=scalar,
// avx2 or avx512 chooses another (the context line names the one in use).
#include <benchmark/benchmark.h>

#include <time.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/lanes.h"
#include "engine/model_functions.h"
#include "engine/options.h"
#include "engine/stepit.h"
#include "tests/engine/bench_cases.h"

namespace {

// CPU time of this thread, in nanoseconds.
double cpuNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Counters of the engine over the timed loop, per call.
class Counted {
public:
    Counted() : start_(engine::ENGINE_COUNTERS), t0_(cpuNanoseconds()) {}
    void report(benchmark::State& state, double callsPerIteration) const {
        const auto& now = engine::ENGINE_COUNTERS;
        const double calls = static_cast<double>(state.iterations()) * callsPerIteration;
        state.counters["evals/call"] = static_cast<double>(now.evaluations - start_.evaluations) / calls;
        state.counters["budget stops/call"] = static_cast<double>(now.budgetStops - start_.budgetStops) / calls;
        const double terms = static_cast<double>(now.intervalModeTerms - start_.intervalModeTerms);
        // Whole-call CPU time over the objective's terms: an upper bound of
        // the cost of one term.
        const double ns = cpuNanoseconds() - t0_;
        state.counters["ns/term"] = terms > 0 ? ns / terms : 0.0;
    }

private:
    engine::EngineCounters start_;
    double t0_;
};

// A case run `callsPerRun` calls at a time.
template <typename Case>
void run(benchmark::State& state, Case c, double callsPerRun = 1.0) {
    Counted counted;
    for (auto _ : state) {
        c.run();
        benchmark::ClobberMemory();
    }
    counted.report(state, callsPerRun);
}

void BM_Trimodal_LN_LN_LN(benchmark::State& s) {
    run(s, bench_cases::trimodal(static_cast<int>(s.range(0)), {2, 2, 2}, 0.0f));
}
void BM_Trimodal_LN_heldback_target002(benchmark::State& s) {
    run(s, bench_cases::trimodal(static_cast<int>(s.range(0)), {2, 1002, 1002}, 0.02f));
}
void BM_Trimodal_auto_auto_auto(benchmark::State& s) {
    run(s, bench_cases::trimodal(static_cast<int>(s.range(0)), {999, 999, 999}, 0.0f));
}
BENCHMARK(BM_Trimodal_LN_LN_LN)->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Trimodal_LN_heldback_target002)->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Trimodal_auto_auto_auto)->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMillisecond);

// One set of 3280 intervals, every one included (the spectrum above at a
// fine resolution), fitted as three lognormal modes.
void BM_ManyIntervals_LN_LN_LN(benchmark::State& s) { run(s, bench_cases::manyIntervals()); }
BENCHMARK(BM_ManyIntervals_LN_LN_LN)->Unit(benchmark::kMillisecond);

// A file of the program's "Fit All": 60 intervals, two lognormal modes.
void BM_FitAllFile_LN_LN(benchmark::State& s) { run(s, bench_cases::fitAllFile()); }
BENCHMARK(BM_FitAllFile_LN_LN)->Unit(benchmark::kMillisecond);

void BM_RosinRammler(benchmark::State& s) { run(s, bench_cases::rosinRammler()); }
BENCHMARK(BM_RosinRammler)->Unit(benchmark::kMillisecond);

void BM_Composite_ProgramSequence(benchmark::State& s) {
    run(s, bench_cases::CompositeProgram(static_cast<int>(s.range(0))), 3.0);
}
BENCHMARK(BM_Composite_ProgramSequence)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_Composite_HostEntry(benchmark::State& s) { run(s, bench_cases::CompositeHost(static_cast<int>(s.range(0)))); }
BENCHMARK(BM_Composite_HostEntry)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The kernels alone on 1024 edges: the tails of a lognormal mode (sizes 0.005
// to 30 around a mean of 0.3, so that some lie beyond the density's
// cutoff), Rosin-Rammler oversize fractions (scale 2, shape 1.6), and the sums of 1023
// intervals of three modes. Time per edge or interval.
constexpr int kEdges = 1024;

struct KernelInputs {
    std::vector<double> x, size, z[3], q[3], data;
    std::vector<std::int32_t> include;
    KernelInputs() {
        const int padded = kEdges + engine::lanes::kPad;
        x.resize(padded);
        size.resize(padded);
        for (auto& v : z) v.resize(padded);
        for (auto& v : q) v.resize(padded);
        for (int e = 0; e < kEdges; ++e) {
            size[e] = 0.005 * std::pow(6000.0, e / double(kEdges - 1));
            x[e] = std::log(size[e]);
        }
        const double means[3] = {std::log(0.03), std::log(0.3), std::log(5.0)};
        const double spreads[3] = {std::log(1.6), std::log(1.8), std::log(2.2)};
        for (int m = 0; m < 3; ++m)
            engine::lanes::kernels().normalTails(x.data(), kEdges, means[m], spreads[m], z[m].data(), q[m].data());
        data.assign(kEdges - 1, 1.0);
        include.assign(kEdges - 1, -1);
    }
};

void BM_Kernel_NormalTails(benchmark::State& state) {
    KernelInputs in;
    const auto& k = engine::lanes::kernels();
    for (auto _ : state) {
        k.normalTails(in.x.data(), kEdges, std::log(0.3), std::log(1.8), in.z[0].data(), in.q[0].data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kEdges);
}
BENCHMARK(BM_Kernel_NormalTails);

void BM_Kernel_RosinRammlerTails(benchmark::State& state) {
    KernelInputs in;
    const auto& k = engine::lanes::kernels();
    for (auto _ : state) {
        k.rosinRammlerTails(in.size.data(), kEdges, 2.0, 1.6, in.q[0].data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kEdges);
}
BENCHMARK(BM_Kernel_RosinRammlerTails);

void BM_Kernel_IntervalSums(benchmark::State& state) {
    KernelInputs in;
    engine::lanes::Intervals iv;
    iv.count = kEdges - 1;
    iv.modes = 3;
    for (int m = 0; m < 3; ++m) {
        iv.type[m] = engine::LOGNORMAL;
        iv.total[m] = 10.0 * (m + 1);
        iv.z[m] = in.z[m].data();
        iv.q[m] = in.q[m].data();
    }
    iv.data = in.data.data();
    iv.include = in.include.data();
    const auto& k = engine::lanes::kernels();
    for (auto _ : state) benchmark::DoNotOptimize(k.intervalSums(iv));
    state.SetItemsProcessed(state.iterations() * (kEdges - 1));
}
BENCHMARK(BM_Kernel_IntervalSums);

const char* kernelName(engine::lanes::Kernel k) {
    switch (k) {
        case engine::lanes::Kernel::Avx512: return "avx512";
        case engine::lanes::Kernel::Avx2: return "avx2";
        case engine::lanes::Kernel::Scalar: break;
    }
    return "scalar";
}

}  // namespace

int main(int argc, char** argv) {
    using engine::lanes::Kernel;
    if (const char* want = std::getenv("QUIBLEN_KERNEL")) {
        bool chosen = false;
        for (Kernel k : {Kernel::Scalar, Kernel::Avx2, Kernel::Avx512}) {
            if (std::strcmp(want, kernelName(k)) != 0) continue;
            if (!engine::lanes::supported(k)) {
                std::fprintf(stderr, "this processor cannot run the %s kernel\n", want);
                return 1;
            }
            engine::lanes::use(k);
            chosen = true;
        }
        if (!chosen) {
            std::fprintf(stderr, "QUIBLEN_KERNEL: scalar, avx2 or avx512, not %s\n", want);
            return 1;
        }
    }
    benchmark::AddCustomContext("kernel", kernelName(engine::lanes::inUse()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
