#pragma once
// Looking a program up on PATH, shared by the program (the text editor) and
// the fitting library (the desktop's opener). Header-only, on the C library
// alone, so that the library uses it without linking any module of the
// program.
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Whether the path names a regular file that this process may run.
inline bool isExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The first "<folder>/<name>" that is an executable file, for the folders
// of a PATH value in order. Only absolute folders are searched: an empty
// or relative entry would mean the current folder (or one below it), which
// follows the last file the user chose and so may hold anything. Nothing
// when no folder holds the program (or `path` is null).
inline std::optional<std::string> findOnPath(std::string_view name, const char* path) {
    if (name.empty() || path == nullptr) return std::nullopt;
    const std::string_view p = path;
    std::size_t start = 0;
    while (start <= p.size()) {
        std::size_t end = p.find(':', start);
        if (end == std::string_view::npos) end = p.size();
        const std::string_view dir = p.substr(start, end - start);
        if (!dir.empty() && dir[0] == '/') {
            std::string candidate(dir);
            candidate += '/';
            candidate += name;
            if (isExecutableFile(candidate)) return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace platform
