#pragma once
// Helpers of the fuzz targets: the fuzzer's bytes taken as a stream of
// small values, and a scratch file that a file reader can open.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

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

// A folder of this process under the temporary folder, made at the first
// use and removed when the process ends, and files in it.
inline const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = [] {
        const auto f = std::filesystem::temp_directory_path() /
                       ("quiblen_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(f);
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

inline std::string readScratch(const std::string& path) {
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        for (std::size_t k; (k = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, k);
        std::fclose(f);
    }
    return bytes;
}

}  // namespace fuzz
