#pragma once
// The pieces of writing a file safely that the program's writer
// (core/text_file) and the fitting library's (engine/replacing_file) share:
// the temporary file beside the target, named "<stem>.<six letters or
// digits>.tmp" and renamed over the target in one step; the removal of
// temporary files that killed saves left behind; and which symbolic links
// a name the program chose itself may follow. Header-only, on the C
// library alone, so that the library uses it without linking any module of
// the program.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace platform::replacing {

inline constexpr std::size_t kLongestName = NAME_MAX;  // bytes of one component of a path
inline constexpr std::size_t kRandomLetters = 6;
inline constexpr std::string_view kTemporaryEnd = ".tmp";
inline constexpr std::size_t kTemporaryAdds = 1 + kRandomLetters + kTemporaryEnd.size();
inline constexpr std::size_t kNameHashLength = 9;  // "~" and eight hexadecimal digits
// A temporary file unchanged for longer than this was left by a save that
// was killed; a newer one may be another instance's save under way.
inline constexpr std::time_t kStaleSeconds = 60;

inline bool isTemporaryLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The part of the temporary names of the file `base` (a name without
// folder) before ".XXXXXX.tmp": the name itself where the temporary name
// fits in one component of a path, else the name cut (not inside a UTF-8
// character) and followed by "~" and a hash of the whole name, so that the
// temporary names of two long names with the same beginning stay apart.
inline std::string temporaryStem(std::string_view base) {
    if (base.size() + kTemporaryAdds <= kLongestName) return std::string(base);
    std::size_t cut = kLongestName - kTemporaryAdds - kNameHashLength;
    while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : base) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string stem(base.substr(0, cut));
    stem += '~';
    for (int shift = 28; shift >= 0; shift -= 4) stem += kHex[(hash >> shift) & 0xF];
    return stem;
}

// Whether `entry` (a name without folder) is one the writer gives the
// temporary files of a file whose stem is `stem`.
inline bool isTemporaryNameOf(std::string_view entry, std::string_view stem) {
    if (entry.size() != stem.size() + kTemporaryAdds || entry.substr(0, stem.size()) != stem) return false;
    if (entry[stem.size()] != '.' || entry.substr(entry.size() - kTemporaryEnd.size()) != kTemporaryEnd) return false;
    const std::string_view letters = entry.substr(stem.size() + 1, kRandomLetters);
    return std::all_of(letters.begin(), letters.end(), isTemporaryLetter);
}

inline std::string folderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path().string() : ".";
}

// Removes the temporary files of `target` that earlier saves left behind
// when they were killed before they could finish: only names exactly as the
// writer gives them, regular files of the user, unchanged for over a minute.
inline void removeStaleTemporaries(const std::filesystem::path& target) {
    const std::string stem = temporaryStem(target.filename().string());
    DIR* folder = ::opendir(folderOf(target).c_str());
    if (folder == nullptr) return;
    const int folderFd = ::dirfd(folder);
    const uid_t user = ::geteuid();
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(folder)) {
        if (!isTemporaryNameOf(entry->d_name, stem)) continue;
        struct stat st {};
        if (::fstatat(folderFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != user || now - st.st_mtim.tv_sec <= kStaleSeconds) continue;
        ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(folder);
}

// Creates a new temporary file for `target` that did not exist before (as
// mkstemp does, but with the permission bits asked for, under the process's
// umask). Returns its descriptor and its name in `temp`, or -1.
inline int createTemporaryFile(const std::filesystem::path& target, mode_t mode, std::string& temp) {
    static std::mt19937_64 random{std::random_device{}()};
    static std::mutex randomMutex;
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::string stem = (target.parent_path() / temporaryStem(target.filename().string())).string();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix(kRandomLetters, ' ');
        {
            std::lock_guard lock(randomMutex);
            for (char& c : suffix) c = kLetters[random() % (sizeof kLetters - 1)];
        }
        temp = stem + "." + suffix + std::string(kTemporaryEnd);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    temp.clear();
    return -1;
}

// Whether the symbolic link `link` (its lstat in `st`) belongs to the user
// running the program or to the owner of the folder that holds it.
inline bool ownLink(const std::filesystem::path& link, const struct stat& st) {
    if (st.st_uid == ::geteuid()) return true;
    struct stat folder {};
    return ::stat(folderOf(link).c_str(), &folder) == 0 && folder.st_uid == st.st_uid;
}

// The file a name leads to through symbolic links (relative links taken
// from the folder of the link); the name itself when it is no link. Empty
// after too many links (a loop), and, when only own links may be followed
// (`ownLinksOnly`, for a name the program chose), at a link that is not the
// user's own (ownLink; `foreign` is then set).
inline std::filesystem::path linkTarget(const std::filesystem::path& name, bool ownLinksOnly, bool& foreign) {
    std::filesystem::path p = name;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        if (ownLinksOnly && !ownLink(p, st)) {
            foreign = true;
            return {};
        }
        std::error_code ec;
        const std::filesystem::path to = std::filesystem::read_symlink(p, ec);
        if (ec) return p;
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return {};
}

}  // namespace platform::replacing
