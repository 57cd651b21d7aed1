#pragma once
// Files of other users for the tests of the file writer, in scratch
// folders only: a symbolic link that belongs to another user (made with
// lchown, which needs root), files and links made by another user in a
// child process that runs as that user alone (RunAsOtherUser, as a second
// account of the machine would make them), access checks as an
// unprivileged user, and scratch folders that the other user can reach.
//
// Root may write any file, so a test that must see a file refused for want
// of write permission runs that part as AccessAs(testUser()): as root the
// process's real user (the one access checks ask for) becomes the
// unprivileged user 65534 for the scope, its effective user staying root;
// the test gives the files to testUser(). Run as anyone else, the process's
// own user is the test user and nothing changes.
#include <grp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace test_support {

// An unprivileged user ("nobody" on Debian) and its group.
inline constexpr uid_t kOtherUser = 65534;
inline constexpr gid_t kOtherGroup = 65534;
// A third user and group, unprivileged and of no account, to play the user
// where root cannot (root may replace any file).
inline constexpr uid_t kThirdUser = 65533;
inline constexpr gid_t kThirdGroup = 65533;

// Gives a file or link (not followed) to the user and group; false where
// the process may not (it is not root).
inline bool giveTo(const std::filesystem::path& p, uid_t user, gid_t group) {
    return ::lchown(p.c_str(), user, group) == 0;
}

// The user whose permissions AccessAs checks.
inline uid_t testUser() { return ::geteuid() == 0 ? kOtherUser : ::getuid(); }

class AccessAs {
public:
    explicit AccessAs(uid_t user) : saved_(::getuid()) {
        if (user == saved_) {
            ok_ = true;
            return;
        }
        changed_ = ok_ = ::setresuid(user, static_cast<uid_t>(-1), static_cast<uid_t>(-1)) == 0;
    }
    ~AccessAs() {
        if (changed_ && ::setresuid(saved_, static_cast<uid_t>(-1), static_cast<uid_t>(-1)) != 0) std::terminate();
    }
    AccessAs(const AccessAs&) = delete;
    AccessAs& operator=(const AccessAs&) = delete;
    // False when the real user could not be changed (the test then skips).
    bool ok() const { return ok_; }

private:
    uid_t saved_;
    bool ok_ = false;
    bool changed_ = false;
};

// Runs `act` (returning true when done) in a child process that is the
// given user alone: real, effective and saved user and group, no
// supplementary groups. False when the process may not become that user
// (it is not root) or `act` failed or threw.
template <class Act>
bool runAsUser(uid_t user, gid_t group, Act&& act) {
    if (::geteuid() != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        bool done = false;
        if (::setgroups(0, nullptr) == 0 && ::setresgid(group, group, group) == 0 &&
            ::setresuid(user, user, user) == 0) {
            try {
                done = act();
            } catch (...) {
                done = false;
            }
        }
        ::_exit(done ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// runAsUser as the other user.
template <class Act>
bool runAsOtherUser(Act&& act) {
    return runAsUser(kOtherUser, kOtherGroup, std::forward<Act>(act));
}

// A new empty folder "<prefix>XXXXXX" that the other user can reach (enter
// and list; 0755), for the tests that act as that user: in the system's
// temporary folder when the other user can reach that (a private one, 0700
// or inside a 0700 folder, it cannot), else in /tmp or /var/tmp. Nothing
// when none can be made, `why` then saying so. Run as anyone but root, no
// test acts as another user, and the folder is the usual one.
inline std::optional<std::filesystem::path> makeFolderOthersReach(std::string_view prefix, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> bases{fs::temp_directory_path(ec)};
    if (::geteuid() == 0)
        for (const char* shared : {"/tmp", "/var/tmp"}) bases.emplace_back(shared);
    for (const fs::path& base : bases) {
        if (base.empty()) continue;
        std::string pattern = (base / (std::string(prefix) + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) continue;
        const fs::path folder = pattern;
        ::chmod(folder.c_str(), 0755);
        if (::geteuid() != 0 || runAsOtherUser([&] { return ::access(folder.c_str(), R_OK | X_OK) == 0; }))
            return folder;
        fs::remove_all(folder, ec);
    }
    why = "no scratch folder that the user " + std::to_string(kOtherUser) +
          " can reach could be made (the temporary folder is private, and /tmp and /var/tmp are unusable)";
    return std::nullopt;
}

}  // namespace test_support
