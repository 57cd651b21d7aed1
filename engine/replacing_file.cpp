#include "engine/replacing_file.h"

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
#include <set>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLongestName = NAME_MAX;
constexpr std::size_t kRandomLetters = 6;
constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::size_t kTemporaryAdds = 1 + kRandomLetters + kTemporaryEnd.size();
constexpr std::size_t kNameHashLength = 9;  // "~" and eight hexadecimal digits
constexpr std::time_t kStaleSeconds = 60;

// The names (absolute) whose refusal was reported while the process runs.
struct RefusalsReported {
    std::mutex mutex;
    std::set<std::string> names;
};
RefusalsReported& refusalsReported() {
    static RefusalsReported reported;
    return reported;
}

bool firstRefusalOf(const std::string& name) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(name, ec);
    RefusalsReported& r = refusalsReported();
    std::lock_guard lock(r.mutex);
    return r.names.insert(ec ? name : absolute.lexically_normal().string()).second;
}

bool isTemporaryLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The temporary names' part before ".XXXXXX.tmp" (see the header).
std::string temporaryStem(std::string_view base) {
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

bool isTemporaryNameOf(std::string_view entry, std::string_view stem) {
    if (entry.size() != stem.size() + kTemporaryAdds || entry.substr(0, stem.size()) != stem) return false;
    if (entry[stem.size()] != '.' || entry.substr(entry.size() - kTemporaryEnd.size()) != kTemporaryEnd) return false;
    const std::string_view letters = entry.substr(stem.size() + 1, kRandomLetters);
    return std::all_of(letters.begin(), letters.end(), isTemporaryLetter);
}

std::string folderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path().string() : "."; }

void removeStaleTemporaries(const fs::path& target) {
    const std::string stem = temporaryStem(target.filename().string());
    DIR* folder = ::opendir(folderOf(target).c_str());
    if (folder == nullptr) return;
    const int folderFd = ::dirfd(folder);
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(folder)) {
        if (!isTemporaryNameOf(entry->d_name, stem)) continue;
        struct stat st {};
        if (::fstatat(folderFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || now - st.st_mtim.tv_sec <= kStaleSeconds) continue;
        ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(folder);
}

// The file the name leads to through links of the user or of their
// folders' owners; empty after a loop, and at a link of anyone else
// (`foreign` set).
fs::path linkTarget(const fs::path& name, bool& foreign) {
    fs::path p = name;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        struct stat folder {};
        if (st.st_uid != ::geteuid() && !(::stat(folderOf(p).c_str(), &folder) == 0 && folder.st_uid == st.st_uid)) {
            foreign = true;
            return {};
        }
        std::error_code ec;
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) return p;
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return {};
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

FileWritten writeFileReplacing(const std::string& name, std::string_view text) {
    if (name.empty()) return FileWritten::No;
    auto refused = [&name] { return firstRefusalOf(name) ? FileWritten::Refused : FileWritten::RefusedBefore; };
    bool foreign = false;
    const fs::path target = linkTarget(name, foreign);
    if (foreign) return refused();
    if (target.empty()) return FileWritten::No;
    struct stat old {};
    const bool replaces = ::lstat(target.c_str(), &old) == 0;
    if (replaces) {
        if (!S_ISREG(old.st_mode)) return FileWritten::No;
        if (::access(target.c_str(), W_OK) != 0 && (errno == EACCES || errno == EPERM)) return refused();
    }
    removeStaleTemporaries(target);

    static std::mt19937_64 random{std::random_device{}()};
    static std::mutex randomMutex;
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::string stem = (target.parent_path() / temporaryStem(target.filename().string())).string();
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        std::string suffix(kRandomLetters, ' ');
        {
            std::lock_guard lock(randomMutex);
            for (char& c : suffix) c = kLetters[random() % (sizeof kLetters - 1)];
        }
        temp = stem + "." + suffix + std::string(kTemporaryEnd);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, replaces ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) return FileWritten::No;
    }
    if (fd < 0) return FileWritten::No;
    bool ok = true;
    if (replaces) {
        // Owner and group, then the bits (a change of owner or group clears
        // the set-user and set-group bits), all before the first byte.
        const bool ownerKept = ::fchown(fd, old.st_uid, old.st_gid) == 0;
        const bool groupKept = ownerKept || ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
        (void)groupKept;
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    }
    ok = ok && writeAll(fd, text);
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return FileWritten::No;
    }
    return FileWritten::Yes;
}

void resetRefusalsReported() {
    RefusalsReported& r = refusalsReported();
    std::lock_guard lock(r.mutex);
    r.names.clear();
}

}  // namespace engine
