// The built libquiblen_sablon.so, loaded as the program loads it: the four
// entries are found by their plain names, its table of dynamic symbols
// holds nothing else, and a fit runs end to end through them.
#include <dlfcn.h>
#include <elf.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "spectra.h"

namespace {

// The path is joined at compile time from the build folder macro, so the test loads the library
// built in this tree and not one found through the loader's search path.
constexpr const char* kLibrary = QUIBLEN_BINARY_DIR "/bin/libquiblen_sablon.so";

// Each test opens its own handle. RTLD_NOW resolves every symbol at load, so a missing dependency
// fails in SetUp and not at the first call. RTLD_LOCAL keeps the library's symbols out of the
// global scope, so dlsym on this handle is the only way in.
class LibraryExports : public ::testing::Test {
protected:
    void* handle = nullptr;
    void SetUp() override {
        handle = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << ::dlerror();
    }
    // StaysLoadedWhenClosed swaps in the handle from its RTLD_NOLOAD reopen, and this closes that
    // one instead.
    void TearDown() override {
        if (handle) ::dlclose(handle);
    }
};

TEST_F(LibraryExports, EntriesArePlainSymbols) {
    // The names are looked up undecorated, so a C++-mangled export would make dlsym return null
    // here.
    for (const char* name : {"AUTOFIT_SETUP", "FITTINGPARAM", "ZAV_QSB_INTERFACE", "SHELLEXEC"})
        EXPECT_NE(::dlsym(handle, name), nullptr) << name;
}

// The names of the symbols that a 64-bit ELF shared library defines in its
// table of dynamic symbols: all that a caller can look up in it.
std::vector<std::string> definedDynamicSymbols(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The bounds check subtracts instead of adding offset + sizeof, so a huge offset cannot wrap
    // around. Example: with a 100-byte file, offset 96 and an 8-byte value, 100 - 96 = 4 < 8, so
    // it throws.
    auto at = [&](std::uint64_t offset, auto& value) {
        if (offset > file.size() || file.size() - offset < sizeof value) throw std::runtime_error("truncated");
        std::memcpy(&value, file.data() + offset, sizeof value);
    };
    Elf64_Ehdr header{};
    at(0, header);
    // The magic and the class are checked before any other header field is trusted as a 64-bit
    // layout.
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        throw std::runtime_error("not a 64-bit ELF file");
    auto section = [&](std::uint64_t i) {
        Elf64_Shdr s{};
        // Section headers are stepped by e_shentsize as the file states it, not by
        // sizeof(Elf64_Shdr).
        at(header.e_shoff + i * header.e_shentsize, s);
        return s;
    };
    std::vector<std::string> names;
    for (std::uint64_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr symbols = section(i);
        if (symbols.sh_type != SHT_DYNSYM) continue;
        // For a dynamic symbol section, sh_link is the index of the string table that holds its
        // names.
        const Elf64_Shdr strings = section(symbols.sh_link);
        // Entry 0 of a symbol table is the reserved null symbol, so the scan starts at 1.
        for (std::uint64_t j = 1; j < symbols.sh_size / sizeof(Elf64_Sym); ++j) {
            Elf64_Sym symbol{};
            at(symbols.sh_offset + j * sizeof(Elf64_Sym), symbol);
            // Undefined entries are imports from other libraries, and local ones cannot be looked
            // up, so neither counts as an export.
            if (symbol.st_shndx == SHN_UNDEF || ELF64_ST_BIND(symbol.st_info) == STB_LOCAL) continue;
            if (symbol.st_name >= strings.sh_size) throw std::runtime_error("bad symbol name");
            names.emplace_back(file.data() + strings.sh_offset + symbol.st_name);
        }
    }
    // Sorting makes the result independent of table order; the expected list is written sorted to
    // match.
    std::sort(names.begin(), names.end());
    return names;
}

// No internal routine, decorated name or instance of a library template is
// exported beside the entries.
TEST_F(LibraryExports, ExportsItsEntriesAndNothingElse) {
    const std::vector<std::string> expected{"AUTOFIT_SETUP", "FITTINGPARAM", "SHELLEXEC", "ZAV_QSB_INTERFACE"};
    EXPECT_EQ(definedDynamicSymbols(kLibrary), expected);
}

TEST_F(LibraryExports, StaysLoadedWhenClosed) {
    void* entry = ::dlsym(handle, "FITTINGPARAM");
    ::dlclose(handle);
    // RTLD_NOLOAD returns a handle only if the library is still resident after the dlclose above,
    // and the same entry address confirms it was not reloaded.
    handle = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr) << "unloaded on close";
    EXPECT_EQ(::dlsym(handle, "FITTINGPARAM"), entry);
}

TEST_F(LibraryExports, FittingparamRunsThroughTheLoadedLibrary) {
    using Entry = void (*)(const std::int32_t*, const std::int32_t*, const std::int32_t*, const std::int32_t*,
                           const std::int32_t*, const float*, const float*, const std::int32_t*, const float*, float*);
    auto entry = reinterpret_cast<Entry>(::dlsym(handle, "FITTINGPARAM"));
    ASSERT_NE(entry, nullptr);
    // The stretch 4002..4004 gives three intervals, read from element 1 of each array.
    const std::int32_t np = 6, nm = 1, first = 4002, last = 4004;
    const std::int32_t types[1] = {0};
    const float edges[4] = {1, 2, 3, 4}, data[3] = {5, 6, 7};
    const std::int32_t include[3] = {-1, -1, -1};
    const float params[6] = {1, 1, 2, 0, 1e-30f, 1e30f};
    float criterion = -1.0f;
    // A mode of type 0 adds no model, so each interval adds its own amount: (5 + 6 + 7) / (18 +
    // 1e-30) rounds to exactly 1.
    entry(&np, &nm, &first, &last, types, edges, data, include, params, &criterion);
    EXPECT_EQ(criterion, 1.0f);
}

// The program's call for one set: the trimodal volume spectrum over 0.005
// to 30 micrometres in 100 intervals, fitted with three lognormal modes.
TEST_F(LibraryExports, TrimodalSpectrumIsRecoveredThroughAutofitSetup) {
    using Entry =
        void (*)(const std::int32_t*, const std::int32_t*, const std::int32_t*, const std::int32_t*,
                 const std::int32_t*, std::int32_t*, const std::int32_t*, const std::int32_t*, const std::int32_t*,
                 std::int32_t*, std::int32_t*, float*, float*, std::int32_t*, const std::int32_t*, std::int32_t*,
                 std::int32_t*, float*, const float*, const float*, const std::int32_t*, const float*, std::int32_t*,
                 float*, const std::int32_t*, const std::int32_t*);
    auto entry = reinterpret_cast<Entry>(::dlsym(handle, "AUTOFIT_SETUP"));
    ASSERT_NE(entry, nullptr);

    const auto truth = spectra::trimodal();
    const spectra::Spectrum s = spectra::binned(truth, 0.005, 30.0, 100);
    const int n = static_cast<int>(s.data.size());
    const std::int32_t NP = 6, NM = 6, NDS = 5, selector = 1, lastSet = 1, combine = 0, source = 1;
    std::int32_t present[5] = {1, 0, 0, 0, 0}, overlay[5] = {1, 0, 0, 0, 1}, rescale[5] = {};
    // The fifth slot has last = first - 1, so it holds no interval.
    std::int32_t first[5] = {1, 1, 1, 1, 4002}, last[5] = {n, 0, 0, 0, 4001}, points[5] = {n};
    std::vector<float> edges(8004, 0.0f), data(8004, 0.0f);
    std::vector<std::int32_t> include(8004, 0);
    for (int i = 0; i < n; ++i) {
        data[i] = static_cast<float>(s.data[i]);
        // Only the n filled intervals are marked with -1; the rest of the 8004 stay 0.
        include[i] = -1;
    }
    // n intervals need n + 1 edges.
    for (int i = 0; i <= n; ++i) edges[i] = static_cast<float>(s.edges[i]);
    std::int32_t function[30] = {2, 2, 2}, modeResult[30] = {}, freeze[180] = {};
    std::int32_t maxModes[5] = {6, 6, 6, 6, 6}, modesFitted[5] = {};
    float fixed[180] = {}, lower[180], upper[180], params[180] = {}, target[5] = {};
    // The 180 bounds cover six rows for each of six modes in each of five sets.
    for (int i = 0; i < 180; ++i) {
        lower[i] = 1e-30f;
        upper[i] = 1e30f;
    }
    entry(&NP, &NM, &NDS, &selector, &lastSet, present, overlay, rescale, first, last, points, edges.data(),
          data.data(), include.data(), function, modeResult, freeze, fixed, lower, upper, maxModes, target, modesFitted,
          params, &combine, &source);

    // This is an ASSERT so the loop never reads parameters of modes that were not fitted.
    ASSERT_EQ(modesFitted[0], 3);
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(modeResult[m], 2);
        // Each mode takes six consecutive floats, and the first three are checked within 2%.
        const float* p = params + 6 * m;
        EXPECT_NEAR(p[0], truth[m].total, 0.02 * truth[m].total) << "mode " << m + 1;
        EXPECT_NEAR(p[1], truth[m].mean, 0.02 * truth[m].mean) << "mode " << m + 1;
        EXPECT_NEAR(p[2], truth[m].spread, 0.02 * truth[m].spread) << "mode " << m + 1;
    }
    EXPECT_LT(params[3], 0.01f);  // the criterion
}

}  // namespace
