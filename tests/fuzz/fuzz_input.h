#pragma once
// Helpers of the fuzz targets: the fuzzer's bytes taken as a stream of
// small values, and a scratch file that a file reader can open.
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "tests/temp_folder.h"

namespace fuzz {

// Takes values from the front of the input; past its end every value is 0
// (an empty text).
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : p_(data), n_(size) {}

    template <typename T>
    T take() {
        T v{};
        const std::size_t k = n_ < sizeof v ? n_ : sizeof v;
        std::memcpy(&v, p_, k);
        p_ += k;
        n_ -= k;
        return v;
    }
    std::uint8_t byte() { return take<std::uint8_t>(); }
    bool flag() { return byte() & 1; }
    // An integer in lo..hi.
    int inRange(int lo, int hi) {
        const auto span = static_cast<std::uint32_t>(hi - lo) + 1;
        return lo + static_cast<int>(take<std::uint32_t>() % span);
    }
    // Up to max bytes as text.
    std::string text(std::size_t max) {
        const std::size_t k = n_ < max ? n_ : max;
        std::string s(reinterpret_cast<const char*>(p_), k);
        p_ += k;
        n_ -= k;
        return s;
    }
    std::string rest() { return text(n_); }
    std::size_t left() const { return n_; }

private:
    const std::uint8_t* p_;
    std::size_t n_;
};

// An index, count or code near the values that matter to the fitting
// library's entries (the ends of the integers, small values, the edges of
// its 4002 intervals), any value at all, or the usual one.
inline std::int32_t hostileInt(Input& in, std::int32_t usual) {
    switch (in.byte() % 8) {
        case 0: return INT32_MIN;
        case 1: return INT32_MAX;
        case 2: return in.inRange(-3, 8);
        case 3: return in.inRange(4000, 4006);
        case 4: return in.take<std::int32_t>();
        default: return usual;
    }
}

// A requested fitting-function code: mostly one of the codes the library
// knows or one just beside them, else any value.
inline std::int32_t functionCode(Input& in) {
    static constexpr std::int32_t codes[] = {0,    1,    2, 3,  999,      1000,      1001,     1002,
                                             1003, 1999, 4, -1, 10001002, INT32_MIN, INT32_MAX};
    const std::uint8_t b = in.byte();
    return b < 200 ? codes[b % (sizeof codes / sizeof codes[0])] : in.take<std::int32_t>();
}

// A real: the usual value, its negative, not a number, or any bits at all.
inline float hostileReal(Input& in, float usual) {
    switch (in.byte() % 8) {
        case 0: return in.take<float>();
        case 1: return NAN;
        case 2: return -usual;
        default: return usual;
    }
}

// A folder of this process under the temporary folder, made at the first
// use and removed when the process exits (libFuzzer ends a session without
// that: run.sh gives the session a temporary folder of its own and removes
// it), and files in it.
inline const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = [] {
        const auto f = test_support::makeTempFolder("quiblen_fuzz_");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchFolder(), ec);
        });
        return f;
    }();
    return folder;
}

// Writes the bytes to a file of the scratch folder and returns its path.
inline std::string writeScratch(const char* name, std::string_view bytes) {
    const std::string path = (scratchFolder() / name).string();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

// The bytes of a scratch file, read in one go ("" for a file that is not
// there).
inline std::string readScratch(const std::string& path) {
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        bytes.resize(ec ? 0 : static_cast<std::size_t>(size));
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        for (char buf[4096]; const std::size_t k = std::fread(buf, 1, sizeof buf, f);) bytes.append(buf, k);
        std::fclose(f);
    }
    return bytes;
}

}  // namespace fuzz
