#pragma once
// Files of other users for the tests of the file writer, in scratch
// folders only: a symbolic link that belongs to another user (made with
// lchown, which needs root), and access checks as an unprivileged user.
//
// Root may write any file, so a test that must see a file refused for want
// of write permission runs that part as AccessAs(testUser()): as root the
// process's real user (the one access checks ask for) becomes the
// unprivileged user 65534 for the scope, its effective user staying root;
// the test gives the files to testUser(). Run as anyone else, the process's
// own user is the test user and nothing changes.
#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <filesystem>

namespace test_support {

// An unprivileged user ("nobody" on Debian) and its group.
inline constexpr uid_t kOtherUser = 65534;
inline constexpr gid_t kOtherGroup = 65534;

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

}  // namespace test_support
