#pragma once
// The library's own file writer, of the same kind as the program's (the
// library links none of the program's modules): the text is written under a
// temporary name beside the file and renamed over it once complete, so the
// file is replaced in one step or not at all. Used for the diagnostic file
// "QSB.out", a name the library chose itself in whatever folder the host
// runs it from:
//
// - a symbolic link under the name, or on the way to it, is followed only
//   when it belongs to the user running the host or to root (a link that
//   anyone else planted would lead the write elsewhere); the write is made
//   relative to the folder opened at the end of that walk;
// - a name that exists as anything but a regular file, a file that the
//   real user of the process may not write, and another user's file that
//   the user may not replace in its folder (one with the sticky bit) are
//   not replaced;
// - a replaced file of the user's with a single link keeps its permission
//   bits, group and (where the process may set it) owner, given to the
//   temporary file before its first byte; one that replaces another user's
//   file, or a file of the user's with more links, is the user's, with the
//   bits the umask leaves;
// - temporary names are "<name>.~qbl<twelve hexadecimal digits>.tmp", the
//   name part cut and followed by "~" and a hash of the whole name where
//   that would pass 255 bytes; those that killed writes left (regular files
//   of the user unchanged for over a minute, named exactly so) are removed
//   when the name is written again.
//
// The temporary files, their removal and the rule for links are the
// program's own, shared through platform/api/replacing_write.h.
#include <string>
#include <string_view>

namespace engine {

// What became of a write: done, or why not, to be reported by the caller
// once a run for each name (a write that fails fails again at the next
// call).
struct FileWritten {
    bool done = false;
    // Why not: "it is a symbolic link of another user, which is not
    // followed", "it is write-protected", "it belongs to another user", "it
    // is not a regular file", "it could not be written: <the system's
    // reason>".
    std::string why;
    bool reportedBefore = false;  // a failure of this name was reported before
};

FileWritten writeFileReplacing(const std::string& name, std::string_view text);

// The names whose failure was reported, forgotten (a fresh start).
void resetRefusalsReported();

}  // namespace engine
