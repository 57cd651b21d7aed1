#include "core/text_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "textio/text.h"

namespace core {

std::string fileNameOf(std::string_view buffer) {
    return std::string(textio::trimRight(buffer.substr(0, buffer.find('\0'))));
}

std::string keyField(std::string_view text, std::size_t width) {
    std::string k(text.substr(0, width - 1));
    k.resize(width - 1, ' ');
    k += ':';
    return k;
}

bool LineReader::next(std::string& line) {
    line.clear();
    std::streambuf* buf = in_.rdbuf();
    if (!in_.good() || buf == nullptr) return false;
    bool any = false;
    for (;;) {
        const auto c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in_.setstate(std::ios::eofbit);
            break;
        }
        any = true;
        if (c == '\n') break;
        if (line.size() < width_ + 1) line.push_back(static_cast<char>(c));  // one more: a CR before LF
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > width_) line.resize(width_);
    return any;
}

bool writeLinesReplacing(const std::string& path, const std::vector<std::string>& lines) {
    namespace fs = std::filesystem;
    if (path.empty()) return false;
    const fs::path target(path);
    fs::path temp = target;
    temp += ".tmp";
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        for (const auto& line : lines) out << line << '\n';
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace core
