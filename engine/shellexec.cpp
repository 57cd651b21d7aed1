// SHELLEXEC: open a file with the program associated with it.
//
// On Linux the desktop's association is reached through xdg-open. It is
// started directly with an argument vector (never through a shell, so no
// character of the path is interpreted), with only the standard streams
// (all on /dev/null) and its own session, and the caller does not wait:
// a detached thread reaps the child. A missing file, a missing xdg-open or
// a failed start return quietly.
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "engine/exports.h"
#include "engine/options.h"

extern char** environ;

namespace {

// The path as the caller's text field holds it: up to the first NUL or the
// field's length, whichever comes first, with trailing blanks removed.
std::string pathFromField(const char* field, std::int32_t length) {
    if (field == nullptr || length <= 0) return {};
    const void* nul = std::memchr(field, '\0', static_cast<std::size_t>(length));
    std::size_t n = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field)
                        : static_cast<std::size_t>(length);
    while (n > 0 && field[n - 1] == ' ') --n;
    return std::string(field, n);
}

void openWithAssociatedProgram(const std::string& file) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return;
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return;
    }
    // Standard streams on /dev/null, every other descriptor closed.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);

    std::string program = "xdg-open";
    std::string argument = file;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "xdg-open", &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return;

    try {
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread the child is reaped when the process ends.
    }
}

}  // namespace

extern "C" QUIBLEN_EXPORT void SHELLEXEC(const char* FILE, std::int32_t FILE_LEN) {
    std::lock_guard lock(engine::engineMutex());
    const std::string text = pathFromField(FILE, FILE_LEN);
    if (text.empty()) return;
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(text, ec);
    if (ec || !std::filesystem::exists(path, ec) || ec) return;
    openWithAssociatedProgram(path.string());
}
