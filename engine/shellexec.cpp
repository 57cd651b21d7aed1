// SHELLEXEC: open a file with the program associated with it.
//
// On Linux the desktop's association is reached through xdg-open, found by
// absolute path on PATH (never in the current folder, which follows the
// last file the user chose). It is started directly with an argument
// vector (never through a shell, so no character of the path is
// interpreted), with only the standard streams (all on /dev/null) and its
// own session, and the caller does not wait: a detached thread reaps the
// child.
//
// The library shows nothing itself. A page that could not be shown (the
// file is missing, there is no xdg-open, it cannot be started, or it ends
// with a failure, as when no browser will run) is told to the process that
// loaded the library through its C entry QUIBLEN_PAGE_NOT_SHOWN(const char*
// page), when the process defines one: the program does and says so; a
// host without it notices nothing. The entry is looked up at run time, so
// the library's exports and SHELLEXEC's arguments stay as they are. It may
// be called on the reaper thread.
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "engine/exports.h"
#include "engine/options.h"
#include "platform/api/program_lookup.h"

extern char** environ;

namespace {

// The path as the caller's text field holds it: up to the first NUL or the
// field's length, whichever comes first, with trailing blanks removed.
std::string pathFromField(const char* field, std::int32_t length) {
    if (field == nullptr || length <= 0) return {};
    const void* nul = std::memchr(field, '\0', static_cast<std::size_t>(length));
    std::size_t n =
        nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : static_cast<std::size_t>(length);
    while (n > 0 && field[n - 1] == ' ') --n;
    return std::string(field, n);
}

// Tells the loading process of a page that was not shown, when it wants to
// know.
void tellNotShown(const std::string& page) {
    using PageNotShown = void (*)(const char*);
    if (auto told = reinterpret_cast<PageNotShown>(::dlsym(RTLD_DEFAULT, "QUIBLEN_PAGE_NOT_SHOWN"))) told(page.c_str());
}

// Starts the opener on the file; false when it could not be started.
bool startOpener(const std::string& opener, const std::string& file, pid_t& pid) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    // Standard streams on /dev/null, every other descriptor closed.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);

    std::string program = opener;
    std::string argument = file;
    char* argv[] = {program.data(), argument.data(), nullptr};
    const int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0;
}

void openWithAssociatedProgram(const std::string& file) {
    const std::optional<std::string> opener = platform::findOnPath("xdg-open", std::getenv("PATH"));
    pid_t pid = 0;
    if (!opener || !startOpener(*opener, file, pid)) {
        tellNotShown(file);
        return;
    }
    // The opener's end, waited for beside the caller: a failure (an exit
    // status other than 0, or a signal; 127 when it could not be run at
    // all) means the page was not shown.
    auto reap = [pid, file] {
        int status = 0;
        pid_t r = 0;
        while ((r = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        if (r == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) tellNotShown(file);
    };
    try {
        std::thread(reap).detach();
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
    if (ec) return;
    if (!std::filesystem::exists(path, ec) || ec) {
        tellNotShown(path.string());
        return;
    }
    openWithAssociatedProgram(path.string());
}
