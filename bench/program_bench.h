#pragma once
// What the benchmarks of the running program share: the memory the process
// holds, and a main that runs the benchmarks with the program's windows
// offscreen.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

// Resident memory of the process and its peak, in MB (0 when they cannot be
// read).
struct Memory {
    double resident = 0.0;
    double peak = 0.0;
};

inline Memory processMemory() {
    Memory m;
    std::ifstream status("/proc/self/status");
    std::string key;
    double kb = 0.0;
    while (status >> key) {
        if (key == "VmRSS:" && status >> kb) m.resident = kb / 1024.0;
        if (key == "VmHWM:" && status >> kb) m.peak = kb / 1024.0;
        status.ignore(1 << 16, '\n');
    }
    return m;
}

// Runs the benchmarks named on the command line, the program's windows
// existing offscreen.
inline int runOffscreen(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
