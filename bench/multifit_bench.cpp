// Benchmark of the multi-fit window's "Fit All" through the real program,
// offscreen (tests/support/program_driver.h), drawing with the program's
// own raster graphics (no recording of the drawing calls): a folder of
// generated data files, each a two-mode lognormal number spectrum with a
// little noise on 60 intervals, listed in the window and fitted into one
// report by a click on "Fit All". Every file costs a read, a fit by the
// fitting library, a drawing of the plot, a table of the report and a link
// of its list.
//
//   build/release/bin/multifit_bench --benchmark_counters_tabular=true
//
// BM_FitAll reports the time of one "Fit All" of 100 and of 1000 files and
// the time per file. BM_FitAllMemory runs "Fit All" over 1000 files ten
// times and reports the resident memory after the first, the fifth and the
// last run, the growth from the first to the last, and the peak (MB).
// BM_MultiPlotRefresh clicks "Refresh" with 15 files in the MultiPlot list:
// every file read, fitted and drawn on one graph with its legend box, the
// fit report written with a table per file, and the plot painted. The
// files hold other spectra each, so that the library fits every file anew.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/module_state.h"
#include "bench/program_bench.h"
#include "core/data_sets.h"
#include "core/state.h"
#include "files/data_file.h"
#include "platform/api/os_services.h"
#include "platform/api/windows.h"
#include "support/program_driver.h"
#include "support/set_layout.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProgramDriver;

// Data file i of the folder: modes at 0.05 to 0.15 µm and 0.8 to 2.4 µm
// (varying with i), noise of about 3 % from a fixed sequence.
void writeSpectrum(const fs::path& file, int i) {
    constexpr int kIntervals = 60;
    constexpr double kLow = 0.005, kHigh = 30.0;
    const double gm1 = 0.05 + 0.1 * (i % 10) / 9.0, gm2 = 0.8 + 1.6 * (i % 7) / 6.0;
    auto below = [](double d, double gm, double gsd) {
        return 0.5 * std::erfc(-std::log(d / gm) / (std::log(gsd) * std::sqrt(2.0)));
    };
    auto& info = core::DATASET_INFO;
    auto& pts = core::DATASET_POINTS;
    const core::Int n = test_support::placeComponentSet(1, kIntervals);
    const double step = std::log(kHigh / kLow) / n;
    unsigned noise = 12345u + 977u * unsigned(i);
    for (core::Int j = 0; j <= n; ++j) {
        const core::Int p = info.FIRST(1) + j;
        const double a = kLow * std::exp(step * j), b = kLow * std::exp(step * (j + 1));
        pts.POINT_SIZE(p) = static_cast<core::Real>(a);
        if (j == n) break;
        noise = noise * 1103515245u + 12345u;
        const double jitter = 1.0 + 0.03 * ((noise >> 16 & 0x7FFF) / 16383.5 - 1.0);
        const double amount =
            3000.0 * (below(b, gm1, 1.6) - below(a, gm1, 1.6)) + 800.0 * (below(b, gm2, 1.8) - below(a, gm2, 1.8));
        pts.POINT_DATA(p) = static_cast<core::Real>(amount * jitter);
        pts.POINT_INCLUDE(p) = core::kTrue;
    }
    info.DATA_TYPE_IN(1) = 1;  // classified
    core::markPresent(1);
    if (!files::WRITER(file.string(), 1).ok()) std::fprintf(stderr, "cannot write %s\n", file.c_str());
}

std::string fileName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "spectrum%03d.qbl", i);
    return name;
}

// The program started with the multi-fit window listing a folder of
// generated files; (x, y) is the "Fit All" button.
struct Fixture {
    explicit Fixture(int files) : program(options()) {
        program.start();
        const fs::path data = program.folder() / "spectra";
        fs::create_directories(data);
        for (int i = 1; i <= files; ++i) writeSpectrum(data / fileName(i), i);
        program.answerFileDialog(data / fileName(1));
        program.chooseMenu("&File", "&Plot and fit multiple data sets (MultiPlot and MultiFit)...");
        const auto& box = app::detail::moduleState().MULTIFIT_GRID->GRID_BOX;
        x = (box(1, 1, 1) + box(3, 1, 1)) / 2;
        y = (box(2, 1, 1) + box(4, 1, 1)) / 2;
    }
    static test_support::ProgramOptions options() {
        test_support::ProgramOptions o;
        o.recordDrawing = false;
        return o;
    }
    ProgramDriver program;
    int x = 0, y = 0;
};

void BM_FitAll(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    Fixture f(files);
    ProgramDriver& program = f.program;
    const fs::path data = program.folder() / "spectra";
    const int x = f.x, y = f.y;
    for (auto _ : state) program.clickWindow(platform::kMultiFitUnit, x, y);
    if (!fs::exists(data / "Fit_Report.htm")) state.SkipWithError("no report written");
    state.counters["files"] = files;
    state.counters["time/file"] =
        benchmark::Counter(files, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FitAll)->Arg(100)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FitAll)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

using bench::Memory;

void BM_FitAllMemory(benchmark::State& state) {
    constexpr int kFiles = 1000, kRuns = 10;
    Fixture f(kFiles);
    Memory afterFirst, afterFifth, afterLast;
    for (auto _ : state)
        for (int run = 1; run <= kRuns; ++run) {
            f.program.clickWindow(platform::kMultiFitUnit, f.x, f.y);
            (run == 1 ? afterFirst : run == 5 ? afterFifth : afterLast) = bench::processMemory();
        }
    state.counters["first_MB"] = afterFirst.resident;
    state.counters["fifth_MB"] = afterFifth.resident;
    state.counters["last_MB"] = afterLast.resident;
    state.counters["growth_MB"] = afterLast.resident - afterFirst.resident;
    state.counters["peak_MB"] = afterLast.peak;
}
BENCHMARK(BM_FitAllMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A click in the middle of a cell of the window's grid.
void clickCell(ProgramDriver& program, int column, int row) {
    const auto& box = app::detail::moduleState().MULTIFIT_GRID->GRID_BOX;
    program.clickWindow(platform::kMultiFitUnit, (box(1, column, row) + box(3, column, row)) / 2,
                        (box(2, column, row) + box(4, column, row)) / 2);
}

void BM_MultiPlotRefresh(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    Fixture f(files);
    ProgramDriver& program = f.program;
    clickCell(program, 2, 1);  // MultiPlot on
    for (int row = 3; row < 3 + files; ++row) clickCell(program, 1, row);
    for (auto _ : state) {
        clickCell(program, 3, 1);  // Refresh
        platform::paintWindows();
    }
    if (core::MULTIPLOT_LIST.MULTIPLOT_COUNT != files) state.SkipWithError("the list does not hold every file");
    state.counters["files"] = files;
}
BENCHMARK(BM_MultiPlotRefresh)->Arg(15)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return bench::runOffscreen(argc, argv); }
