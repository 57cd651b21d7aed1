/*
 * Finds a text editor and runs external programs through an argument vector, never a shell.
 * resolveTextEditor tries VISUAL, then EDITOR, then a fixed list of desktop editors, and
 * findProgram resolves each to an absolute path. runTextEditor appends the file and passes the
 * vector to runProgramAndWait. That function uses the runner installed with setProgramRunner,
 * which is kept in the shared module state, or else spawnAndWait, which is startProgram
 * (posix_spawn) followed by a blocking finishProgram (waitpid).
 */
#include "platform/api/editor.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <utility>

#include "platform/api/detail/module_state.h"
#include "platform/api/message_box.h"
#include "platform/api/program_lookup.h"

// The process environment, passed unchanged to each spawned program.
extern char** environ;

namespace platform {
namespace {

// Splits at runs of whitespace, as stream extraction does, and gives quotes no special meaning. A
// blank string gives an empty vector.
std::vector<std::string> splitWords(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Desktop text editors, with the argument that makes each wait for its
// window to close instead of handing the file to a running instance.
struct KnownEditor {
    const char* program;
    const char* waitArgument;
};
// Tried in this order; the first one found wins. A null waitArgument adds no argument.
constexpr KnownEditor kDesktopEditors[] = {
    {"gnome-text-editor", "--standalone"},
    {"gedit", "--wait"},
    {"kate", "--block"},
    {"kwrite", nullptr},
    {"mousepad", nullptr},
    {"xed", nullptr},
    {"pluma", nullptr},
    {"featherpad", nullptr},
    {"leafpad", nullptr},
    {"geany", "--new-instance"},
};

// An empty function in this slot means no runner is installed.
ProgramRunner& runnerSlot() { return detail::moduleState().programRunner; }

}  // namespace

std::optional<std::string> findProgram(const std::string& name) {
    namespace fs = std::filesystem;
    if (name.empty()) return std::nullopt;
    // A name holding a slash is never searched on PATH. It is made absolute against the current
    // directory and normalised, so ./bin/../ed becomes <cwd>/ed.
    if (name.find('/') != std::string::npos) {
        std::error_code ec;
        std::string abs = fs::absolute(name, ec).lexically_normal().string();
        if (ec || !isExecutableFile(abs)) return std::nullopt;
        return abs;
    }
    return findOnPath(name, std::getenv("PATH"));
}

std::optional<std::vector<std::string>> resolveTextEditor() {
    // VISUAL wins over EDITOR. A variable that is unset or blank, or whose first word is not
    // found, is skipped and the search goes on.
    for (const char* var : {"VISUAL", "EDITOR"}) {
        const char* v = std::getenv(var);
        if (!v) continue;
        std::vector<std::string> words = splitWords(v);
        if (words.empty()) continue;
        if (auto program = findProgram(words[0])) {
            // Only the program word is replaced. EDITOR="vim -n" gives {absolute path of vim, -n}.
            words[0] = *program;
            return words;
        }
    }
    for (const KnownEditor& e : kDesktopEditors) {
        if (auto program = findProgram(e.program)) {
            std::vector<std::string> argv{*program};
            if (e.waitArgument) argv.emplace_back(e.waitArgument);
            return argv;
        }
    }
    return std::nullopt;
}

long startProgram(const std::vector<std::string>& argv) {
    // posix_spawn does not search PATH, so only an absolute program path is accepted. Callers
    // resolve names first with findProgram.
    if (argv.empty() || argv[0].empty() || argv[0][0] != '/') return -1;
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    return long(pid);
}

int finishProgram(long pid, bool block) {
    if (pid <= 0) return -1;
    int status = 0;
    for (;;) {
        // With block false, WNOHANG makes waitpid return 0 while the child still runs, and that is
        // reported as -2. EINTR retries the wait; any other error gives -1.
        pid_t r = ::waitpid(pid_t(pid), &status, block ? 0 : WNOHANG);
        if (r == 0) return -2;
        if (r == pid_t(pid)) break;
        if (errno != EINTR) return -1;
    }
    // posix_spawn reports a failed exec as exit status 127.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int spawnAndWait(const std::vector<std::string>& argv) {
    long pid = startProgram(argv);
    return pid < 0 ? -1 : finishProgram(pid, true);
}

// Returns the runner that was installed before, so a caller can restore it.
ProgramRunner setProgramRunner(ProgramRunner runner) { return std::exchange(runnerSlot(), std::move(runner)); }

int runProgramAndWait(const std::vector<std::string>& argv) {
    // An installed runner replaces the spawn-and-wait path entirely.
    if (runnerSlot()) return runnerSlot()(argv);
    return spawnAndWait(argv);
}

int runTextEditor(const std::string& file) {
    std::optional<std::vector<std::string>> editor = resolveTextEditor();
    if (!editor) {
        showMessageBox("Text editor", "No text editor found: set VISUAL or EDITOR to a text editor program.");
        return -1;
    }
    std::vector<std::string> argv = *editor;
    argv.push_back(file);
    int result = runProgramAndWait(argv);
    // Exit status 127 counts as failing to start, so an editor that itself exits with 127 is
    // reported the same way.
    if (result < 0 || result == 127) {
        showMessageBox("Text editor", "The text editor " + argv[0] + " could not be started.");
        return -1;
    }
    return result;
}

}  // namespace platform
