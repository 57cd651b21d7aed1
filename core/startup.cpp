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
#include "core/text_file.h"
#include "textio/latin1.h"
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
    // already, so it is made when missing (its images come with the
    // installation; without them the pages still work, with empty images).
    // The folder's name is the program's own: a symbolic link of another
    // user in its place is not followed (the pages would be written
    // wherever it leads), and its pages are not written; nor is a folder of
    // that name that another user made used (they could change the pages
    // in it after they are written).
    const std::string htmlFolder(APP_STATE.HTML_FOLDER.trimmed());
    Outcome startUp;
    const std::string folderName = htmlFolder.substr(0, htmlFolder.find_last_not_of('/') + 1);
    const WriteResult folder = makeProgramFolder(folderName);
    if (folder.failure != WriteResult::Failure::ForeignLink && folder.failure != WriteResult::Failure::ForeignFile) {
        std::vector<std::string> notWritten;
        auto page = [&](const Outcome& written, const char* name) {
            if (pageRefused(written))
                startUp.note(written);
            else if (!written.ok())
                notWritten.emplace_back(name);
        };
        page(MAKELOGOFRAMEFILE_("dat"), "Dat_Logo.htm");
        page(MAKELOGOFRAMEFILE_("fit"), "Fit_Logo.htm");
        page(MAKEDATCONTROLSFRAMEFILE(), "Dat_Controls.htm");
        if (!notWritten.empty()) startUp.note(pagesNotWrittenMessage(htmlFolder, notWritten));
    } else if (firstRefusalOf(folderName)) {
        startUp.note(Message{"Report not written",
                             "The report pages Dat_Logo.htm, Fit_Logo.htm and Dat_Controls.htm "
                             "were not written in " +
                                 textio::nameText(folderName) + ": " + refusalReason(folder)});
    }

    // 7. Built-in defaults.
    RESTORE_DEFAULTS();

    // 8. The settings file, read and rewritten in the current layout.
    startUp.note(READ_QUIBLEN_PARAMS(APP_STATE.SETTINGS_PATH.view()));
    return startUp;
}

Outcome DEFAULTS() {
    if (textio::isTrue(APP_STATE.TEXT_BOX_DEFAULTS_LOADED)) return {};
    const std::string name = std::string(APP_STATE.PROGRAM_FOLDER.trimmed()) + std::string(kDefaultTextBoxFileName);
    Outcome read =
        READPLOTTEXTBOXINFOFROMFILE(std::span<char>(DATASET_TEXT.TEXT_BOX.data(), DATASET_TEXT.TEXT_BOX.size()), name);
    APP_STATE.TEXT_BOX_DEFAULTS_LOADED = kTrue;
    return read;
}

}  // namespace core
