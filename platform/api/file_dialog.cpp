/*
 * Runs the Open and Save dialogs through a replaceable handler kept in the module state, and
 * reworks the handler's answer. runFileDialog fills in the starting folder, calls the handler,
 * appends the default extension, and makes the name absolute and normalised. The error code it
 * leaves behind is what fileDialogError reports until the next run. installScriptedFileDialogs
 * installs a handler that replays prepared answers.
 */
#include "platform/api/file_dialog.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/api/detail/module_state.h"

namespace platform {
namespace {

detail::FileDialogState& ds() { return detail::moduleState().fileDialog; }

// These codes are what fileDialogError returns. 0 means no error, which includes a cancel.
constexpr int kErrorNoHandler = 1;
constexpr int kErrorBadName = 2;

}  // namespace

FileDialogHandler setFileDialogHandler(FileDialogHandler handler) {
    return std::exchange(ds().handler, std::move(handler));
}

std::optional<std::string> runFileDialog(const FileDialogRequest& request) {
    // Cleared first so that a cancel reads as 0 and not as the previous run's error.
    ds().error = 0;
    if (!ds().handler) {
        ds().error = kErrorNoHandler;
        return std::nullopt;
    }
    namespace fs = std::filesystem;
    // The dialog starts in the current folder (the folder of the last file
    // chosen) unless asked otherwise.
    FileDialogRequest r = request;
    if (r.initialFolder.empty()) {
        std::error_code ec;
        // If the current path cannot be read, ec is set and the folder stays empty.
        r.initialFolder = fs::current_path(ec).string();
    }
    std::optional<std::string> chosen = ds().handler(r);
    if (!chosen) return std::nullopt;
    // An empty answer is treated as a bad name, not as a cancel.
    if (chosen->empty()) {
        ds().error = kErrorBadName;
        return std::nullopt;
    }
    std::string name = *chosen;
    // The default extension goes onto a name without any.
    std::size_t slash = name.find_last_of('/');
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    // Only the last path component is checked for a dot. With defaultExtension qbl, /a.b/c becomes
    // /a.b/c.qbl, while c.txt is left as it is.
    if (!request.defaultExtension.empty() && base.find('.') == std::string::npos)
        name += "." + request.defaultExtension;
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(name), ec);
    if (ec) {
        ds().error = kErrorBadName;
        return std::nullopt;
    }
    return p.lexically_normal().string();
}

int fileDialogError() { return ds().error; }

void installScriptedFileDialogs(std::shared_ptr<ScriptedFileDialogs> script) {
    setFileDialogHandler([script](const FileDialogRequest& r) -> std::optional<std::string> {
        script->requests.push_back(r);
        // Once the answers run out, each further run cancels, but its request is still recorded.
        if (script->next >= script->answers.size()) return std::nullopt;
        return script->answers[script->next++];
    });
}

}  // namespace platform
