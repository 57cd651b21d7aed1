#pragma once
// The common Open and Save file dialogs. The Qt layer shows them; tests
// install scripted answers. What the dialog does around the user's choice
// lives here, the same for both: it starts in the current folder unless the
// request names another, and the default extension is appended to a chosen
// name without one. The dialog changes no folder: a command that is to
// work in the chosen file's folder from then on enters it itself, once the
// file was read or written (core::enterFolderOf).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct FileFilter {
    std::string description;  // "QUIBLEN Files"
    std::string pattern;      // "*.qbl" or several joined by ";": "*.dat;*.data"
};

struct FileDialogRequest {
    bool save = false;
    std::string title;  // empty: the dialog's own ("Open" / "Save As")
    std::vector<FileFilter> filters;
    int initialFilter = 1;         // 1-based
    std::string initialName;       // proposed name (may hold a folder)
    std::string initialFolder;     // where the dialog starts; empty: the current folder
    std::string defaultExtension;  // without the dot; empty: none
    bool pathMustExist = true;
    bool fileMustExist = false;
    bool overwritePrompt = false;
    bool hideReadOnly = false;
};

// The dialog proper: returns the name the user chose (Latin-1, as typed or
// picked, absolute), or nothing when cancelled.
using FileDialogHandler = std::function<std::optional<std::string>(const FileDialogRequest&)>;
FileDialogHandler setFileDialogHandler(FileDialogHandler handler);

// Runs the dialog. Returns the chosen full name, or nothing when the user
// cancelled or the dialog failed (fileDialogError() tells which: 0 for a
// cancel).
std::optional<std::string> runFileDialog(const FileDialogRequest& request);
int fileDialogError();

// Scripted answers for tests: each run takes the next answer (nothing =
// cancel) and keeps the request it was given.
struct ScriptedFileDialogs {
    std::vector<std::optional<std::string>> answers;
    std::vector<FileDialogRequest> requests;
    std::size_t next = 0;
};
// Installs a handler that serves the script (kept alive by the handler).
void installScriptedFileDialogs(std::shared_ptr<ScriptedFileDialogs> script);

}  // namespace platform
