// Benchmark of a refresh of the composite view through the real program,
// offscreen (tests/support/program_driver.h), drawing with the program's
// own raster graphics (no recording of the drawing calls): the component
// sets converted, fitted by the fitting library, the composite built and
// fitted, drawn, and the fit report written.
//
// The component sets are one aerosol (lognormal modes at 0.08 µm, GSD 1.7,
// and 2 µm, GSD 1.9) seen by four instruments with 150, 100, 120 and 200
// intervals over 0.01-0.6, 0.3-20, 0.05-3 and 0.5-30 µm with 3 % noise, sets
// 2 to 4 merged onto set 1; the 2-set case takes the first two. Before every
// refresh the target criterion of each component set changes a little (0.02
// and 0.0201 in turn), so that every refresh fits every set anew, as a
// refresh after a change of data or settings does.
//
// BM_SetRefresh refreshes the view the user works in after the same change
// of the target criteria: set 1 alone (1 set), or set 1 with sets 2 to 4
// overlaid on it (4 sets, every set drawn, the fit report with the
// composite).
//
// Every refresh ends with the paint the user waits for: the events it left
// (the repaint of the plot window among them) processed, as the program's
// wait for the mouse processes them. (Without that, the busy cursor of the
// next refresh processes them as it starts.)
//
// BM_ManyIntervalsRead reads a data file of one set of 3280 intervals (two
// lognormal volume modes, 0.3 µm, GSD 1.8 and 5 µm, GSD 2.2, over 0.005-30
// µm with 3 % noise, every interval kept by the conditioning) through
// "Read component data set 1...": read, converted, fitted, drawn, the fit
// report written and the plot painted. Two such files, with other noise,
// are read in turn, so that every read fits anew. evals/read is the fitting
// library's count of objective evaluations per read.
//
// BM_DataReport writes the data report of the four sets and their composite
// ("Show data report...", every set fitted already): the statistics of
// every set in the five weightings, from the data and the fitted modes,
// and the report's pages; the page is handed to an xdg-open that does
// nothing.
//
//   build/release/bin/composite_refresh_bench --benchmark_counters_tabular=true
//
// Reports the time of one refresh, read or report, of which paint_ms the
// paint (elapsed), and the resident memory after the last one less that
// after the first (kB).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "app/refresh.h"
#include "bench/program_bench.h"
#include "core/data_sets.h"
#include "core/state.h"
#include "files/data_file.h"
#include "platform/api/os_services.h"
#include "support/program_driver.h"
#include "support/set_layout.h"

namespace {

using test_support::ProgramDriver;

// A lognormal mode: its total, geometric mean (µm) and spread.
struct Mode {
    double total, gm, gsd;
};

// Component set k: the modes over [low, high] on n log-spaced intervals,
// classified, with a jitter of 3 % from a fixed sequence that starts at
// `noise`; every interval kept (no merging of narrow intervals).
void loadModes(int k, int n, double low, double high, std::initializer_list<Mode> modes, unsigned noise) {
    auto& info = core::DATASET_INFO;
    auto& pts = core::DATASET_POINTS;
    const core::Int m = test_support::placeComponentSet(k, n);
    const double step = std::log(high / low) / m;
    auto below = [](double d, double gm, double gsd) {
        return 0.5 * std::erfc(-std::log(d / gm) / (std::log(gsd) * std::sqrt(2.0)));
    };
    for (core::Int j = 0; j <= m; ++j) {
        const core::Int p = info.FIRST(k) + j;
        const double a = low * std::exp(step * j), b = low * std::exp(step * (j + 1));
        pts.POINT_SIZE(p) = static_cast<core::Real>(a);
        pts.POINT_INCLUDE(p) = core::kTrue;
        if (j == m) break;
        noise = noise * 1103515245u + 12345u;
        const double jitter = 1.0 + 0.03 * ((noise >> 16 & 0x7FFF) / 16383.5 - 1.0);
        double amount = 0.0;
        for (const Mode& mode : modes)
            amount += mode.total * (below(b, mode.gm, mode.gsd) - below(a, mode.gm, mode.gsd));
        pts.POINT_DATA(p) = static_cast<core::Real>(amount * jitter);
    }
    info.DATA_TYPE_IN(k) = 1;  // classified
    core::markPresent(k);
    core::CONDITIONING.MAX_INT_PER_DECADE(k) = std::max(200, static_cast<int>(n / std::log10(high / low)) + 1);
}

// Component set k: the aerosol over [low, high] on n log-spaced intervals,
// merged onto set 1 from set 2 on.
void loadSet(int k, int n, double low, double high) {
    loadModes(k, n, low, high, {{3000.0, 0.08, 1.7}, {800.0, 2.0, 1.9}}, 17u * unsigned(k));
    if (k > 1) core::DATASET_INFO.OVERLAY_MODE(k) = 4;  // merged
}

// The four instruments' intervals and sizes (µm).
struct Range {
    int intervals;
    double low, high;
};
constexpr Range kRanges[4] = {{150, 0.01, 0.6}, {100, 0.3, 20.0}, {120, 0.05, 3.0}, {200, 0.5, 30.0}};

// The benchmarks' program draws into its raster graphics without recording
// the calls.
test_support::ProgramOptions benchOptions() {
    test_support::ProgramOptions options;
    options.recordDrawing = false;
    return options;
}

// The first `sets` instruments' sets.
void loadSets(int sets) {
    for (int k = 1; k <= sets; ++k) loadSet(k, kRanges[k - 1].intervals, kRanges[k - 1].low, kRanges[k - 1].high);
}

// The timed loop: every set's target criterion changed a little, so that
// each refresh fits every set anew, and the plot window painted; the
// resident memory's growth over it.
void refreshAfterTargetChanges(benchmark::State& state, int sets) {
    const double first = bench::processMemory().resident;
    int n = 0;
    std::chrono::steady_clock::duration painting{};
    for (auto _ : state) {
        ++n;
        for (int k = 1; k <= sets; ++k) core::CONDITIONING.TARGET_CRITERION(k) = n % 2 ? 0.0201f : 0.02f;
        app::PLOTREFRESH();
        const auto paintStart = std::chrono::steady_clock::now();
        platform::paintWindows();
        painting += std::chrono::steady_clock::now() - paintStart;
    }
    state.counters["sets"] = sets;
    state.counters["paint_ms"] = std::chrono::duration<double, std::milli>(painting).count() / std::max(n, 1);
    state.counters["rss_growth_kB"] = (bench::processMemory().resident - first) * 1024.0;
}

// The first `sets` instruments' sets read and their composite shown: set 1
// shown with the others, as after reading them, then the composite.
void showComposite(int sets) {
    loadSets(sets);
    core::DATASET_INFO.CURRENT_SET = 1;
    core::PLOT_RANGE.SHOW_ALL_SETS = core::kTrue;
    app::PLOTREFRESH();
    core::DATASET_INFO.CURRENT_SET = 5;
    app::PLOTREFRESH();
    platform::paintWindows();
}

void BM_CompositeRefresh(benchmark::State& state) {
    const int sets = static_cast<int>(state.range(0));
    ProgramDriver program(benchOptions());
    program.start();
    showComposite(sets);
    refreshAfterTargetChanges(state, sets);
    if (core::DATASET_INFO.PRESENT(5) != 1) state.SkipWithError("no composite");
}
BENCHMARK(BM_CompositeRefresh)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Set 1 shown, alone (1 set) or with the later sets overlaid on it (4 sets,
// SHOW_ALL_SETS on): the view the user works in, refreshed after a change
// of the target criterion of every set shown.
void BM_SetRefresh(benchmark::State& state) {
    const int sets = static_cast<int>(state.range(0));
    ProgramDriver program(benchOptions());
    program.start();
    loadSets(sets);
    core::DATASET_INFO.CURRENT_SET = 1;
    core::PLOT_RANGE.SHOW_ALL_SETS = sets > 1 ? core::kTrue : core::kFalse;
    app::PLOTREFRESH();
    platform::paintWindows();
    refreshAfterTargetChanges(state, sets);
}
BENCHMARK(BM_SetRefresh)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The spectrum of 3280 intervals, written as a data file of one set (seed
// 1 and 2 for the two files read in turn).
void writeManyIntervals(const std::filesystem::path& file, unsigned seed) {
    loadModes(1, 3280, 0.005, 30.0, {{30.0, 0.3, 1.8}, {40.0, 5.0, 2.2}}, 20261214u + seed);
    if (!files::WRITER(file.string(), 1).ok()) std::fprintf(stderr, "cannot write %s\n", file.c_str());
    core::DATASET_INFO.PRESENT(1) = 0;
}

void BM_ManyIntervalsRead(benchmark::State& state) {
    ProgramDriver program(benchOptions());
    program.start();
    const std::filesystem::path files[2] = {program.folder() / "many1.qbl", program.folder() / "many2.qbl"};
    for (unsigned i = 0; i < 2; ++i) writeManyIntervals(files[i], i + 1);
    const std::string library = (program.folder() / "libquiblen_sablon.so").string();
    // Both files read once: the library loaded, the program's first
    // drawing done.
    for (const auto& file : files) {
        program.answerFileDialog(file);
        program.chooseMenu("&File", "&Read component data set 1...");
    }
    const std::int64_t before = bench::libraryEvaluations(library);
    int n = 0;
    for (auto _ : state) {
        program.answerFileDialog(files[n++ % 2]);
        program.chooseMenu("&File", "&Read component data set 1...");
        platform::paintWindows();
    }
    const std::int64_t after = bench::libraryEvaluations(library);
    if (core::DATASET_INFO.PRESENT(1) != 1 || !program.messages().empty()) state.SkipWithError("not read");
    state.counters["intervals"] = core::DATASET_INFO.LAST(1) - core::DATASET_INFO.FIRST(1) + 1;
    state.counters["evals/read"] = before < 0 || after < 0 ? -1.0 : double(after - before) / std::max(n, 1);
}
BENCHMARK(BM_ManyIntervalsRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DataReport(benchmark::State& state) {
    // An xdg-open that does nothing, first on the PATH.
    const std::filesystem::path opener = std::filesystem::temp_directory_path() / "quiblen_bench_opener";
    std::filesystem::create_directories(opener);
    std::ofstream(opener / "xdg-open") << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(opener / "xdg-open", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (opener.string() + ":" + path).c_str(), 1);
    {
        ProgramDriver program(benchOptions());
        program.start();
        showComposite(4);
        for (auto _ : state) program.chooseMenu("&File", "&Show data report...");
        if (core::DATASET_INFO.PRESENT(5) != 1 || !program.messages().empty()) state.SkipWithError("no report");
        state.counters["sets"] = 5;
    }
    ::setenv("PATH", path.c_str(), 1);
    std::filesystem::remove_all(opener);
}
BENCHMARK(BM_DataReport)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return bench::runOffscreen(argc, argv); }
