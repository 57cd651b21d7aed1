#pragma once
// A file's bytes, whole; empty when it cannot be read. And a saved text
// without the line of its time of writing, to compare two saves.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace test_support {

inline std::string fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string withoutDateLine(const std::string& text) {
    std::string kept;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start + 1);
        if (!line.starts_with("DATE:")) kept += line;
        start = end + 1;
    }
    return kept;
}

}  // namespace test_support
