#pragma once
// The pieces of writing a file safely that the program's writer
// (core/text_file) and the fitting library's (engine/replacing_file) share:
// the walk to the folder that holds a file, which symbolic links it may
// follow, the temporary file created in that folder and renamed over the
// file in one step, and the removal of temporary files that killed saves
// left behind. Header-only, on the C library alone, so that the library
// uses it without linking any module of the program.
//
// A name the program chose itself (its settings file, working files, report
// pages and their folder, "QSB.out") follows a symbolic link only when the
// link belongs to the user running the program or to root: anyone else's
// link, in a shared folder or in a folder of theirs, could lead the write to
// any file of the user's, or a read to a private one. The rule holds for the
// file and for every folder on its path. The path is walked one name at a
// time from an open folder, each name opened without following a link and
// each link's owner taken from the link opened, and the file is then
// created, renamed and read relative to the folder opened at the end, so
// that nothing can be swapped between the check and the use. (The folders
// the program names from are the current folder as the system gives it,
// which holds no link, so the rule meets only the names the program adds.)
// Names the user chose follow every link, as the user set them. A file of
// another user's that is replaced, or one of the user's with more than one
// link, becomes the user's, with the bits the umask gives a new file within
// those it had (see Replacement::begin).
#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <utility>

namespace platform::replacing {

// ---------------------------------------------------------------- descriptors

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& o) noexcept {
        if (this != &o) {
            reset();
            fd_ = std::exchange(o.fd_, -1);
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// ---------------------------------------------------------------- reasons

// The system's reason for an error number, in English whatever locale the
// user runs the program in: the messages it joins are English, and a
// translated reason would come in the bytes of the locale's encoding.
inline std::string systemReason(int error) {
    static const locale_t plain = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    if (plain == locale_t{}) return "error " + std::to_string(error);
    return ::strerror_l(error, plain);
}

// ---------------------------------------------------------------- the walk to a file

// Which symbolic links a name may follow.
enum class Links {
    Any,  // a name the user chose
    Own,  // a name the program chose: links of the user running it or of root
};

// Whether a link (its own status, not that of what it leads to) may be
// followed under the rule.
inline bool mayFollow(const struct stat& link, Links links) {
    return links == Links::Any || link.st_uid == ::geteuid() || link.st_uid == 0;
}

// Whether a file of this owner is the user's: the user running the program,
// as the access checks take it (the real user) or as the files it makes
// belong to (the effective user); the two are one but in a program run
// set-user-ID.
inline bool isUsers(uid_t owner) { return owner == ::getuid() || owner == ::geteuid(); }

// Where a name leads: the folder that holds the file, open, and the file's
// name in that folder, with its status when it exists (a regular file, a
// folder, a device; never a link, which the walk has followed).
struct Place {
    Descriptor folder;  // opened O_PATH; valid only when the walk reached it
    std::string name;   // the file's name in the folder
    bool exists = false;
    struct stat status {};
    bool foreignLink = false;  // stopped at a link that the rule does not follow
    int error = 0;             // the system's error where the walk stopped otherwise
    bool reached() const { return folder.valid(); }
};

namespace detail {

inline void pushFront(std::deque<std::string>& rest, std::string_view path) {
    std::deque<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    rest.insert(rest.begin(), parts.begin(), parts.end());
}

inline Descriptor openPath(int at, const char* name) {
    return Descriptor(::openat(at, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
}

// The text of the link opened as `link` (O_PATH | O_NOFOLLOW): read from the
// very link whose owner was checked.
inline bool linkText(const Descriptor& link, std::string& text) {
    text.assign(PATH_MAX, '\0');
    const ssize_t n = ::readlinkat(link.get(), "", text.data(), text.size());
    if (n < 0 || static_cast<std::size_t>(n) >= text.size()) return false;
    text.resize(static_cast<std::size_t>(n));
    return true;
}

}  // namespace detail

// Walks `name` (relative names from the current folder) to the folder that
// holds the file it leads to, following symbolic links as `links` allows,
// on the file and on every folder of the way. A name ending in "/" or in
// "." or ".." leads to no file (error EISDIR). With `followLast` false a
// link at the end is not followed: the place is the folder that holds the
// name itself, and its status the link's.
inline Place locate(std::string_view name, Links links, bool followLast = true) {
    Place place;
    if (name.empty()) {
        place.error = ENOENT;
        return place;
    }
    std::deque<std::string> rest;
    detail::pushFront(rest, name);
    const bool endsAsFolder = name.back() == '/' || rest.empty() || rest.back() == "." || rest.back() == "..";
    if (endsAsFolder) {
        place.error = EISDIR;
        return place;
    }
    Descriptor folder(::open(name.front() == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    int hops = 0;
    while (folder.valid() && !rest.empty()) {
        const std::string part = std::move(rest.front());
        rest.pop_front();
        if (part == ".") continue;
        const bool last = rest.empty();
        Descriptor next = detail::openPath(folder.get(), part.c_str());
        struct stat st {};
        if (!next.valid()) {
            if (errno == ENOENT && last) {
                place.folder = std::move(folder);
                place.name = part;
                return place;
            }
            place.error = errno;
            return place;
        }
        if (::fstat(next.get(), &st) != 0) {
            place.error = errno;
            return place;
        }
        if (S_ISLNK(st.st_mode) && (followLast || !last)) {
            if (!mayFollow(st, links)) {
                place.foreignLink = true;
                return place;
            }
            std::string to;
            if (++hops > 40 || !detail::linkText(next, to) || to.empty()) {
                place.error = hops > 40 ? ELOOP : ENOENT;
                return place;
            }
            // A link at the end that leads to a folder name ("x/", "..")
            // leads to no file.
            if (last && (to.back() == '/' || to == "." || to == ".." ||
                         (to.size() >= 3 && to.compare(to.size() - 3, 3, "/..") == 0) ||
                         (to.size() >= 2 && to.compare(to.size() - 2, 2, "/.") == 0))) {
                place.error = EISDIR;
                return place;
            }
            detail::pushFront(rest, to);
            if (to.front() == '/') folder = Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
            continue;
        }
        if (last) {
            place.folder = std::move(folder);
            place.name = part;
            place.exists = true;
            place.status = st;
            return place;
        }
        if (!S_ISDIR(st.st_mode)) {
            place.error = ENOTDIR;
            return place;
        }
        folder = std::move(next);
    }
    place.error = folder.valid() ? ENOENT : errno;
    return place;
}

// A descriptor of the place's folder that can be read and synced (the walk
// holds it O_PATH).
inline Descriptor openFolder(const Place& place) {
    return Descriptor(::openat(place.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// ---------------------------------------------------------------- temporary names

inline constexpr std::size_t kLongestName = NAME_MAX;  // bytes of one component of a path
// A temporary name is "<stem>.~qbl<twelve lowercase hexadecimal digits>.tmp":
// the mark "~qbl" and a random part in the writer's own form, which no
// person gives a file of theirs, so that the clean-up never meets one.
inline constexpr std::string_view kTemporaryMark = ".~qbl";
inline constexpr std::size_t kRandomDigits = 12;
inline constexpr std::string_view kTemporaryEnd = ".tmp";
inline constexpr std::size_t kTemporaryAdds = kTemporaryMark.size() + kRandomDigits + kTemporaryEnd.size();
inline constexpr std::size_t kNameHashLength = 9;  // "~" and eight hexadecimal digits
// A temporary file unchanged for longer than this was left by a save that
// was killed; a newer one may be another instance's save under way.
inline constexpr std::time_t kStaleSeconds = 60;

inline bool isRandomDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// The part of the temporary names of the file `base` (a name without
// folder) before the mark: the name itself where the temporary name fits in
// one component of a path, else the name cut (not inside a UTF-8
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
    entry.remove_prefix(stem.size());
    if (entry.substr(0, kTemporaryMark.size()) != kTemporaryMark) return false;
    entry.remove_prefix(kTemporaryMark.size());
    if (entry.substr(kRandomDigits) != kTemporaryEnd) return false;
    const std::string_view digits = entry.substr(0, kRandomDigits);
    return std::all_of(digits.begin(), digits.end(), isRandomDigit);
}

// Removes the temporary files of the file `name` in `folder` that earlier
// saves left behind when they were killed before they could finish: only
// names exactly as the writer gives them, regular files of the user,
// unchanged for over a minute.
inline void removeStaleTemporaries(const Descriptor& folder, std::string_view name) {
    const std::string stem = temporaryStem(name);
    Descriptor readable(::openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!readable.valid()) return;
    DIR* listing = ::fdopendir(readable.get());
    if (listing == nullptr) return;
    readable.release();  // the listing owns it now
    const uid_t user = ::geteuid();
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(listing)) {
        if (!isTemporaryNameOf(entry->d_name, stem)) continue;
        struct stat st {};
        if (::fstatat(folder.get(), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != user || now - st.st_mtim.tv_sec <= kStaleSeconds) continue;
        ::unlinkat(folder.get(), entry->d_name, 0);
    }
    ::closedir(listing);
}

// Creates a new temporary file for the file `name` in `folder`, one that did
// not exist before (as mkstemp does, but with the permission bits asked for,
// under the process's umask). Returns its descriptor and its name in `temp`.
inline Descriptor createTemporaryFile(const Descriptor& folder, std::string_view name, mode_t mode, std::string& temp) {
    static std::mt19937_64 random{std::random_device{}()};
    static std::mutex randomMutex;
    static constexpr char kHex[] = "0123456789abcdef";
    const std::string stem = temporaryStem(name);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string digits(kRandomDigits, '0');
        {
            std::lock_guard lock(randomMutex);
            std::uint64_t bits = random();
            for (char& c : digits) {
                c = kHex[bits & 0xF];
                bits >>= 4;
            }
        }
        temp = stem + std::string(kTemporaryMark) + digits + std::string(kTemporaryEnd);
        Descriptor fd(::openat(folder.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
        if (fd.valid()) return fd;
        if (errno != EEXIST) break;
    }
    temp.clear();
    return Descriptor();
}

// ---------------------------------------------------------------- replacing a file

// A file being replaced: the temporary file in the folder of the file the
// name leads to, renamed over it by commit().
class Replacement {
public:
    enum class Failure {
        None,
        ForeignLink,     // a link on the way that the rule does not follow
        WriteProtected,  // the file exists and the user (the real user) may not write it
        ForeignFile,     // the file belongs to another user, who keeps it: the user may not
                         // write it, or may not replace it in its folder (a shared folder with
                         // the sticky bit)
        NotAFile,        // a folder, a device, a pipe
        CannotWrite,     // no folder, no temporary file, a failed rename or sync
    };
    // A bits value meaning "as the replaced file, or as the umask leaves".
    static constexpr mode_t kUsualBits = static_cast<mode_t>(-1);

    // Walks to the file and creates the temporary file, or says why not.
    // A replaced file of the user's with a single link gives its
    // permission bits, group and (where the process may set it) owner to the
    // temporary file before anything is written into it. One with more
    // links, or a file of anyone else's (replaced where the user may write
    // it and replace it in its folder), is replaced by a file of the user's
    // with the bits the umask leaves a new file, within the bits it had and
    // without a set-ID bit: whoever made a second link may have chosen the
    // inode's bits, and a file of the user's open to everybody would let the
    // other change what the user wrote; no replaced file gets wider bits
    // than it had. With `bits` given, the file gets exactly those and stays
    // the user's, whatever it replaces. Every file gets no bit beyond
    // `widest` (the pages a browser is handed, 0644, whatever the umask).
    Failure begin(std::string_view name, Links links, mode_t bits = kUsualBits, mode_t widest = 07777) {
        place_ = locate(name, links);
        if (place_.foreignLink) return Failure::ForeignLink;
        if (!place_.reached()) return Failure::CannotWrite;
        const bool replaces = place_.exists;
        const bool theirs = replaces && !isUsers(place_.status.st_uid);
        if (replaces) {
            if (!S_ISREG(place_.status.st_mode)) return Failure::NotAFile;
            // The real user, as the access check takes it: a file that user
            // may not write is not replaced, whatever the folder allows.
            if (::faccessat(place_.folder.get(), place_.name.c_str(), W_OK, 0) != 0 &&
                (errno == EACCES || errno == EPERM))
                return theirs ? Failure::ForeignFile : Failure::WriteProtected;
            // In a folder with the sticky bit (as /tmp), only the file's owner,
            // the folder's and the administrator may replace a file.
            struct stat folder {};
            if (theirs && ::fstat(place_.folder.get(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
                !isUsers(folder.st_uid) && ::geteuid() != 0)
                return Failure::ForeignFile;
        }
        removeStaleTemporaries(place_.folder, place_.name);
        // A replacement starts readable by the user alone and gets the old
        // file's group, owner and bits before its first byte: a change of
        // owner or group clears the set-user and set-group bits, so the bits
        // come last. A file made with the umask's bits is created with them
        // (0666 as the umask, or the folder's default access control list,
        // leaves it), already within the replaced file's bits and `widest`:
        // a bit taken away only later would let another user open the file
        // for writing in between and keep writing into it once it is shown.
        const bool exact = bits != kUsualBits;
        // Only a file of the user's with no other name keeps its bits: a
        // second link, which anyone may make to a file open to them, would
        // let its maker choose the bits of the user's new file.
        const bool keepsOld = replaces && !theirs && place_.status.st_nlink == 1;
        const mode_t created = 0666 & widest & (replaces ? place_.status.st_mode : 0777);
        file_ = createTemporaryFile(place_.folder, place_.name, keepsOld || exact ? 0600 : created, temp_);
        if (!file_.valid()) return Failure::CannotWrite;
        const struct stat& old = place_.status;
        mode_t mode = 0;
        if (exact) {
            mode = bits & 0777;
        } else if (keepsOld) {
            // Where the process may not give the file its owner, it keeps
            // the group at least (a user outside the group gives it his own).
            if (::fchown(file_.get(), old.st_uid, old.st_gid) != 0)
                (void)::fchown(file_.get(), static_cast<uid_t>(-1), old.st_gid);
            mode = old.st_mode & 07777;
        } else {
            struct stat made {};
            if (::fstat(file_.get(), &made) != 0) {
                discard();
                return Failure::CannotWrite;
            }
            mode = made.st_mode & 0777;
            if (replaces) mode &= old.st_mode;
        }
        if (::fchmod(file_.get(), mode & widest) != 0) {
            discard();
            return Failure::CannotWrite;
        }
        return Failure::None;
    }
    ~Replacement() { discard(); }

    int fd() const { return file_.get(); }
    bool isOpen() const { return file_.valid(); }

    // Closes the temporary file and renames it over the file (after forcing
    // it to disk, with the new name in its folder, when `sync`). False, with
    // the file as it was and the temporary file gone, when any step fails.
    bool commit(bool sync) {
        if (!file_.valid()) return false;
        bool ok = !sync || ::fsync(file_.get()) == 0;
        // A file system may report a failed write only when the file is closed.
        ok = ::close(file_.release()) == 0 && ok;
        ok = ok && ::renameat(place_.folder.get(), temp_.c_str(), place_.folder.get(), place_.name.c_str()) == 0;
        if (!ok) {
            discard();
            return false;
        }
        temp_.clear();
        if (sync) {
            const Descriptor folder = openFolder(place_);
            if (folder.valid()) ::fsync(folder.get());
        }
        return true;
    }

    // Removes the temporary file, if any.
    void discard() {
        file_.reset();
        if (!temp_.empty() && place_.reached()) ::unlinkat(place_.folder.get(), temp_.c_str(), 0);
        temp_.clear();
    }

private:
    Place place_;
    Descriptor file_;
    std::string temp_;
};

}  // namespace platform::replacing
