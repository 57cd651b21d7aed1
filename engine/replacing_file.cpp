#include "engine/replacing_file.h"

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
using platform::replacing::Links;
using platform::replacing::Replacement;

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
    using Failure = Replacement::Failure;
    Replacement file;
    switch (file.begin(name, Links::Own)) {
        case Failure::None: break;
        case Failure::ForeignLink:
        case Failure::WriteProtected: return firstRefusalOf(name) ? FileWritten::Refused : FileWritten::RefusedBefore;
        case Failure::NotAFile:
        case Failure::CannotWrite: return FileWritten::No;
    }
    if (!writeAll(file.fd(), text) || !file.commit(false)) return FileWritten::No;
    return FileWritten::Yes;
}

void resetRefusalsReported() {
    RefusalsReported& r = refusalsReported();
    std::lock_guard lock(r.mutex);
    r.names.clear();
}

}  // namespace engine
