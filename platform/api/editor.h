#pragma once
// Running external programs and waiting for them: the plain-text editor on
// a file, and a program with its arguments. Programs are always started
// with an argument vector, never through a shell.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The editor's program and leading arguments, resolved to an absolute
// path: from VISUAL, then EDITOR (each split at blanks, the first word the
// program, looked up on PATH unless it holds a "/"), then the first
// desktop text editor found on PATH. Nothing when none is found.
std::optional<std::vector<std::string>> resolveTextEditor();

// Looks a program up on PATH (an absolute or relative path with a "/" is
// taken as it stands and made absolute). Nothing when it is not an
// executable file.
std::optional<std::string> findProgram(const std::string& name);

// Starts argv[0] (an absolute path) with the arguments and waits until it
// ends. Returns its exit status, or -1 when it could not be started.
// The Qt layer replaces the waiting with one that keeps the windows
// painted; the default blocks.
using ProgramRunner = std::function<int(const std::vector<std::string>& argv)>;
ProgramRunner setProgramRunner(ProgramRunner runner);
int runProgramAndWait(const std::vector<std::string>& argv);

// Opens the file in the text editor and waits until the editor ends.
// When no editor is found or it cannot be started, a message box says so
// and the result is -1; otherwise the editor's exit status.
int runTextEditor(const std::string& file);

// The runner without any layer around it: spawns and waits (waitpid).
int spawnAndWait(const std::vector<std::string>& argv);

// Starts argv[0] (an absolute path) without waiting; returns its process
// id, or -1 when it could not be started.
long startProgram(const std::vector<std::string>& argv);
// The exit status of a started program: -1 when it did not exit normally;
// with block false, -2 while it still runs.
int finishProgram(long pid, bool block);

}  // namespace platform
