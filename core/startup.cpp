#include "core/startup.h"

#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "core/code_tables.h"
#include "core/defaults.h"
#include "core/frame_pages.h"
#include "core/settings_file.h"
#include "core/state.h"
#include "core/text_box_file.h"
#include "textio/text.h"

namespace core {

void setProgramPaths(std::string_view startFolder) {
    std::string folder(startFolder);
    if (folder.empty() || folder.back() != '/') folder += '/';
    // Folders are held whole (the fields are wider than any path), and on
    // this system "/" is already the only separator, so the URL form of the
    // folder is the folder itself.
    APP_STATE.PROGRAM_FOLDER = folder;
    APP_STATE.PROGRAM_FOLDER_URL = folder;
    APP_STATE.SETTINGS_PATH = folder + std::string(kSettingsFileName);
    APP_STATE.HTML_FOLDER = folder + std::string(kHtmlFolderName);
}

Outcome LOADCHARS() {
    // 1. Screen forms of the unit names.
    fillScreenUnitNames();

    // 2-5. Paths: the folder that is current at start-up.
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    setProgramPaths(ec ? std::string(".") : cwd.generic_string());

    // 6. The fixed report frame pages in the HTML report folder. The start
    // folder is the current folder, which seldom holds a report folder
    // already, so it is created when missing (its images come with the
    // installation; without them the pages still work, with empty images).
    const std::string htmlFolder(APP_STATE.HTML_FOLDER.trimmed());
    std::filesystem::create_directories(htmlFolder, ec);
    std::vector<std::string> notWritten;
    if (!MAKELOGOFRAMEFILE_("dat").ok()) notWritten.emplace_back("Dat_Logo.htm");
    if (!MAKELOGOFRAMEFILE_("fit").ok()) notWritten.emplace_back("Fit_Logo.htm");
    if (!MAKEDATCONTROLSFRAMEFILE().ok()) notWritten.emplace_back("Dat_Controls.htm");
    Outcome startUp;
    if (!notWritten.empty()) startUp.note(pagesNotWrittenMessage(htmlFolder, notWritten));

    // 7. Built-in defaults.
    RESTORE_DEFAULTS();

    // 8. The settings file, read and rewritten in the current layout.
    startUp.note(READ_QUIBLEN_PARAMS(APP_STATE.SETTINGS_PATH.view()));
    return startUp;
}

Outcome DEFAULTS() {
    if (textio::isTrue(APP_STATE.TEXT_BOX_DEFAULTS_LOADED)) return {};
    const std::string name =
        std::string(APP_STATE.PROGRAM_FOLDER.trimmed()) + std::string(kDefaultTextBoxFileName);
    Outcome read = READPLOTTEXTBOXINFOFROMFILE(
        std::span<char>(DATASET_TEXT.TEXT_BOX.data(), DATASET_TEXT.TEXT_BOX.size()), name);
    APP_STATE.TEXT_BOX_DEFAULTS_LOADED = kTrue;
    return read;
}

}  // namespace core
