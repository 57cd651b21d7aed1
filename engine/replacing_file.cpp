/*
 * Writes a file through a platform replacement: begin() checks the name and opens a temporary
 * file, the text is written in full, then commit() puts it in place, and each refusal becomes a
 * sentence of reason. Names that failed are kept in a process-wide set in absolute, normalised
 * form, so the caller can report each name's failure once until resetRefusalsReported() clears the
 * set.
 */
#include "engine/replacing_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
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

// The names (absolute) whose failure was reported while the process runs.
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
    // Two spellings of one file, such as data/QSB.out and ./data/QSB.out, count as one name; when
    // no absolute form can be made, the name is kept as given. insert's second is true only for a
    // name not yet in the set.
    return r.names.insert(ec ? name : absolute.lexically_normal().string()).second;
}

// "it could not be written", with the system's reason where it gave one.
std::string couldNotWrite() {
    // errno is read first, because building the strings below may change it; 0 means the failing
    // step gave no reason.
    const int error = errno;
    return error == 0 ? std::string("it could not be written")
                      : std::string("it could not be written: ") + platform::replacing::systemReason(error);
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            // A write interrupted by a signal is retried; a short write drops what was written and
            // loops on the rest.
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

FileWritten writeFileReplacing(const std::string& name, std::string_view text) {
    FileWritten written;
    auto fail = [&](std::string why) {
        written.why = std::move(why);
        written.reportedBefore = !firstRefusalOf(name);
        return written;
    };
    if (name.empty()) return fail("it has no name");
    using Failure = Replacement::Failure;
    Replacement file;
    // Cleared before each step, so a failure that sets no errno reads as the plain sentence rather
    // than a stale reason.
    errno = 0;
    switch (file.begin(name, Links::Own)) {
        case Failure::None: break;
        case Failure::ForeignLink: return fail("it is a symbolic link of another user, which is not followed");
        case Failure::WriteProtected: return fail("it is write-protected");
        case Failure::ForeignFile: return fail("it belongs to another user");
        case Failure::NotAFile: return fail("it is not a regular file");
        case Failure::CannotWrite: return fail(couldNotWrite());
    }
    errno = 0;
    if (!writeAll(file.fd(), text) || !file.commit(false)) return fail(couldNotWrite());
    written.done = true;
    return written;
}

void resetRefusalsReported() {
    RefusalsReported& r = refusalsReported();
    std::lock_guard lock(r.mutex);
    r.names.clear();
}

}  // namespace engine
