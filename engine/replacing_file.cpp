#include "engine/replacing_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <system_error>

#include "platform/api/replacing_write.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using platform::replacing::createTemporaryFile;
using platform::replacing::linkTarget;
using platform::replacing::removeStaleTemporaries;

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
    const fs::path target = linkTarget(name, true, foreign);
    if (foreign) return refused();
    if (target.empty()) return FileWritten::No;
    struct stat old {};
    const bool replaces = ::lstat(target.c_str(), &old) == 0;
    if (replaces) {
        if (!S_ISREG(old.st_mode)) return FileWritten::No;
        if (::access(target.c_str(), W_OK) != 0 && (errno == EACCES || errno == EPERM)) return refused();
    }
    removeStaleTemporaries(target);

    std::string temp;
    const int fd = createTemporaryFile(target, replaces ? 0600 : 0666, temp);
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
