#pragma once
// What the benchmarks of the running program share: the memory the process
// holds, the fitting library's count of objective evaluations, and a main
// that runs the benchmarks with the program's windows offscreen.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <elf.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/stepit.h"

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

// The objective evaluations the fitting library has counted
// (engine::ENGINE_COUNTERS) in the copy the process loaded from `library`;
// -1 when it is not loaded or the count cannot be found. The library
// exports its entries alone, so the counter's place is read from the
// symbol table of the library's file, from the address of an entry.
inline std::int64_t libraryEvaluations(const std::string& library) {
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return -1;
    Dl_info info{};
    void* entry = ::dlsym(handle, "AUTOFIT_SETUP");
    const bool placed = entry && ::dladdr(entry, &info) != 0;
    ::dlclose(handle);
    if (!placed) return -1;
    std::ifstream in(library, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto fits = [&](std::uint64_t offset, std::uint64_t size) {
        return offset <= bytes.size() && size <= bytes.size() - offset;
    };
    Elf64_Ehdr header{};
    if (!fits(0, sizeof header)) return -1;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return -1;
    auto section = [&](unsigned i) {
        Elf64_Shdr s{};
        if (fits(header.e_shoff + std::uint64_t(i) * sizeof s, sizeof s))
            std::memcpy(&s, bytes.data() + header.e_shoff + std::uint64_t(i) * sizeof s, sizeof s);
        return s;
    };
    constexpr const char* kCounters = "_ZN6engine15ENGINE_COUNTERSE";
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr symbols = section(i);
        if (symbols.sh_type != SHT_SYMTAB || !fits(symbols.sh_offset, symbols.sh_size)) continue;
        const Elf64_Shdr names = section(symbols.sh_link);
        for (std::uint64_t at = 0; at + sizeof(Elf64_Sym) <= symbols.sh_size; at += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol{};
            std::memcpy(&symbol, bytes.data() + symbols.sh_offset + at, sizeof symbol);
            if (symbol.st_name >= names.sh_size || !fits(names.sh_offset + symbol.st_name, std::strlen(kCounters) + 1))
                continue;
            if (std::strcmp(bytes.data() + names.sh_offset + symbol.st_name, kCounters) != 0) continue;
            engine::EngineCounters counters;
            std::memcpy(&counters, static_cast<const char*>(info.dli_fbase) + symbol.st_value, sizeof counters);
            return counters.evaluations;
        }
    }
    return -1;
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
