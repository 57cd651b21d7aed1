#include "app/file_commands.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "app/dialog_commands.h"
#include "app/menus.h"
#include "app/module_state.h"
#include "app/multifit.h"
#include "app/multiplot.h"
#include "app/refresh.h"
#include "app/report_commands.h"
#include "core/convert_data.h"
#include "core/outcome.h"
#include "core/settings_file.h"
#include "core/strings.h"
#include "core/text_file.h"
#include "dialogs/freeformat_dialog.h"
#include "files/data_file.h"
#include "files/fit_profile.h"
#include "files/freeform_import.h"
#include "files/freeformat_template.h"
#include "files/multiplot_file.h"
#include "reports/text_report.h"
#include "textio/ascii.h"
#include "textio/latin1.h"
#include "textio/logical.h"
#include "textio/text.h"

namespace app {

namespace {

using core::Int;
using core::logical;
using platform::FileFilter;

constexpr Int kDataFile = 1;
constexpr Int kFitProfile = 2;
constexpr Int kFirstMultiFitFile = 3;
constexpr Int kTemplate = 4;
constexpr Int kReadSettings = 5;
constexpr Int kSaveSettings = 6;
constexpr Int kMultiPlot = 7;
constexpr Int kTextReport = 8;  // the text data report (Save only)

// The part of a name after its last folder separator.
std::string_view baseName(std::string_view name) {
    const std::size_t slash = name.find_last_of('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// The name without the extension of its last part.
std::string_view withoutExtension(std::string_view name) {
    const std::string_view base = baseName(name);
    const std::size_t dot = base.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, name.size() - base.size() + dot);
}

const FileFilter kQuiblenFiles{"QUIBLEN Files", "*.qbl"};
const FileFilter kDataFiles{"Data Files", "*.dat;*.data"};
const FileFilter kTextFiles{"Text Files", "*.txt"};
const FileFilter kAllFiles{"All Files", "*.*"};

// The data-file lists: the kind's order of the fixed filters, "User Files"
// for another default extension, and the start on the last filter whose
// description or pattern holds the default extension (as typed, in lower
// case), else on the first. A file read without an extension leaves none
// to remember: the list then starts on "All Files", which shows such
// files. Every filter of data files lists the program's own files first
// ("*.qbl;*.dat;*.data"), so that the dialog shows the files the program
// saved whichever filter it starts on.
FilterList dataFileFilters(std::vector<FileFilter> fixed) {
    FilterList l;
    l.filters = std::move(fixed);
    const std::string ext = textio::asciiLower(textio::trimRight(core::APP_STATE.DEFAULT_EXTENSION.view()));
    if (ext.empty()) {
        for (std::size_t i = 0; i < l.filters.size(); ++i)
            if (l.filters[i].pattern == kAllFiles.pattern) l.initial = static_cast<int>(i) + 1;
    } else {
        if (ext != "dat" && ext != "qbl" && ext != "txt") l.filters.push_back({"User Files", "*." + ext});
        for (std::size_t i = 0; i < l.filters.size(); ++i) {
            const FileFilter& f = l.filters[i];
            if (f.description.find(ext) != std::string::npos || f.pattern.find(ext) != std::string::npos)
                l.initial = static_cast<int>(i) + 1;
        }
    }
    for (FileFilter& f : l.filters)
        if (f.pattern != kQuiblenFiles.pattern && f.pattern != kAllFiles.pattern)
            f.pattern = kQuiblenFiles.pattern + ";" + f.pattern;
    return l;
}

// The extension a saved file of the kind carries.
std::string_view kindExtension(Int kind) {
    switch (kind) {
        case kDataFile: return "qbl";
        case kFitProfile: return "pfl";
        case kTemplate: return "fff";
        case kSaveSettings: return "PRM";
        case kMultiPlot: return "mpt";
        case kTextReport: return "txt";
        default: return "";
    }
}

// The Save dialog of a kind: nothing when cancelled, else the chosen name,
// with the kind's extension added when it does not carry it.
std::optional<std::string> chooseSaveName(Int kind, std::string_view title, bool proposeCurrentFile) {
    const FilterList f = saveFilters(kind);
    platform::FileDialogRequest r;
    r.save = true;
    r.title = std::string(title);
    r.filters = f.filters;
    r.initialFilter = f.initial;
    if (proposeCurrentFile)
        r.initialName =
            std::string(withoutExtension(app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE.trimmed()));
    r.defaultExtension = std::string(kindExtension(kind));
    r.pathMustExist = true;
    r.overwritePrompt = kind != kTextReport;  // a report is simply written again
    std::optional<std::string> name = platform::runFileDialog(r);
    if (!name) return std::nullopt;
    if (extensionOf(*name) != textio::asciiUpper(kindExtension(kind))) *name += "." + r.defaultExtension;
    return name;
}

// After a file chosen in a dialog was read (`used`: the file the name led
// to when it was read) or written: its folder is the current folder from
// then on, where the working files go and the next dialog starts. A folder
// reached through a link of another user is not entered (said once for the
// folder, or every time where the command needs it, `needed`), nor one
// whose name no longer leads to the file used. The folder the program is
// in already needs no entering, whatever became of the file: it is never
// said not to be entered (unless a link of another user leads to it). False
// when it was not entered.
bool enterChosenFolder(const std::string& name, const std::optional<core::FileIdentity>& used, bool needed = false) {
    const core::FolderEntry entry = core::enterFolderOf(name, used);
    if (entry.entered()) return true;
    std::error_code ec;
    if (entry.result != core::FolderEntry::Result::ForeignLink &&
        std::filesystem::equivalent(entry.folder, std::filesystem::current_path(ec), ec) && !ec)
        return true;
    if (needed || entry.result != core::FolderEntry::Result::ForeignLink || core::firstRefusalOf(entry.folder))
        core::tell(core::folderNotEnteredMessage(entry));
    return false;
}

// Saves under a name chosen in the Save dialog of the kind.
logical saveAs(Int kind, bool proposeCurrentFile) {
    if (kind != kDataFile && kind != kFitProfile && kind != kTemplate && kind != kMultiPlot) return core::kFalse;
    const std::optional<std::string> name = chooseSaveName(kind, "", proposeCurrentFile);
    if (!name) return core::kFalse;
    const Int set = core::DATASET_INFO.CURRENT_SET;
    core::Outcome written;
    switch (kind) {
        case kDataFile:
            written = files::WRITER(*name, set);
            if (written.ok()) app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE = *name;
            break;
        case kFitProfile: written = files::WRITEFITPFL(*name, set); break;
        case kTemplate: written = files::WRITEFFPFL(*name, set); break;
        case kMultiPlot: written = files::WRITEMULTIPLOT(*name); break;
    }
    if (!core::tell(written)) return core::kFalse;
    enterChosenFolder(*name, std::nullopt);
    return core::kTrue;
}

// A data file or a foreign table chosen for the current set. A file that
// cannot be read at all (a folder, a device, a pipe, one beyond the limits
// of its kind, a read error) is refused first, changing nothing, not even
// the settings. Otherwise the settings file is written first, so that the
// default extension (and every other setting) is kept even when the read
// fails. False when the file is refused, the user cancels the free-format
// dialog or nothing could be read from the file.
bool readDataFile(const std::string& name, const std::string& extension, const ReadTarget& target) {
    const bool foreign = extension != "QBL";
    const core::TextFileContents check =
        core::readTextFile(name, foreign ? core::kTableFileLimits : core::kDataFileLimits);
    if (!check.ok()) {
        core::tell(core::notReadMessage(name, check));
        return false;
    }
    auto& app = core::APP_STATE;
    app.DEFAULT_EXTENSION = extension;
    core::tell(core::saveSettingsFile());
    const Int k = target.set;
    if (foreign) {
        const bool turnedOff = textio::isTrue(core::DIALOG_STATE.FF_DIALOG_OPTION);
        if ((target.askFreeFormat || !turnedOff) &&
            !carryOut(dialogs::freeFormatDialogFor({.set = k, .turnedOff = turnedOff})))
            return false;
        if (!core::tell(files::READFREEFORM(name, k, target.newSet))) return false;
    } else if (!core::tell(files::READER(name, k))) {
        return false;
    }
    app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE = name;
    app::detail::moduleState().CURRENT_DATA_FILE.CURRENT_FILE_TITLE = "";
    if (foreign && k >= 1 && k <= core::kSets)
        core::MULTIPLOT_LIST.SET_LABEL(k) = textio::nameInLatin1(core::fileNamePart(name));
    return true;
}

}  // namespace

FilterList openFilters(Int kind) {
    switch (kind) {
        case kDataFile: return dataFileFilters({kQuiblenFiles, kDataFiles, kTextFiles, kAllFiles});
        case kFirstMultiFitFile: return dataFileFilters({kDataFiles, kTextFiles, kQuiblenFiles, kAllFiles});
        case kFitProfile: return {{{"QUIBLEN fit profile files", "*.pfl"}, kAllFiles}, 1};
        case kTemplate: return {{{"QUIBLEN free-format file template", "*.fff"}, kAllFiles}, 1};
        case kReadSettings:
        case kSaveSettings: return {{{"Quiblen parameter file", "*.PRM"}, kAllFiles}, 1};
        case kMultiPlot: return {{{"QUIBLEN MultiPlot file", "*.MPT"}, kAllFiles}, 1};
        default: return {};
    }
}

FilterList saveFilters(Int kind) {
    switch (kind) {
        case kDataFile: return {{kQuiblenFiles, kDataFiles, kTextFiles, kAllFiles}, 1};
        case kFitProfile: return {{{"QUIBLEN fit profile files", "*.pfl"}, kDataFiles, kTextFiles, kAllFiles}, 1};
        case kTemplate: return {{{"QUIBLEN free-format file template", "*.fff"}, kDataFiles, kTextFiles, kAllFiles}, 1};
        case kSaveSettings: return openFilters(kSaveSettings);
        case kMultiPlot: return {{{"QUIBLEN MultiPlot files", "*.mpt"}, kAllFiles}, 1};
        case kTextReport: return {{kTextFiles, kAllFiles}, 1};
        default: return {};
    }
}

std::string extensionOf(std::string_view name) {
    const std::string_view base = baseName(name);
    const std::size_t dot = base.rfind('.');
    return dot == std::string_view::npos ? std::string() : textio::asciiUpper(base.substr(dot + 1));
}

logical READ_DIALOG(Int kind, std::string& extension, const ReadTarget& target, std::string_view title) {
    if (kind == kSaveSettings) {
        // The settings are saved through a Save dialog, which asks before
        // replacing a file.
        const std::optional<std::string> name = chooseSaveName(kind, title, false);
        if (!name) return core::kFalse;
        extension = extensionOf(*name);
        if (!core::tell(core::SAVE_QUIBLEN_PARAMS(*name))) return core::kFalse;
        enterChosenFolder(*name, std::nullopt);
        return core::kTrue;
    }
    if (kind < kDataFile || kind > kMultiPlot) return core::kFalse;

    const FilterList f = openFilters(kind);
    platform::FileDialogRequest r;
    r.title = std::string(title);
    r.filters = f.filters;
    r.initialFilter = f.initial;
    r.pathMustExist = true;
    r.fileMustExist = true;
    r.hideReadOnly = true;
    const std::optional<std::string> chosen = platform::runFileDialog(r);
    if (!chosen) {
        (void)platform::fileDialogError();  // a cancel and a failure end alike
        return core::kFalse;
    }
    const std::string& name = *chosen;
    if (kind != kMultiPlot) extension = extensionOf(name);
    const Int set = target.set;
    // The file the name leads to as it is read: its folder is entered once
    // it has been read, and only while the name still leads to it.
    std::optional<core::FileIdentity> chosenFile = core::identityOf(name);
    switch (kind) {
        case kDataFile:
        case kFirstMultiFitFile:
            if (!readDataFile(name, extension, target)) return core::kFalse;
            break;
        // Profiles and templates are told by their first line, whatever
        // their extension: the readers refuse a file of another kind.
        case kFitProfile:
            if (!core::tell(files::READFITPFL(name, set))) return core::kFalse;
            core::CONVERTDATA(set);
            break;
        case kTemplate:
            if (!core::tell(files::READFFPFL(name, set))) return core::kFalse;
            break;
        case kReadSettings: {
            const std::string own(core::APP_STATE.SETTINGS_PATH.trimmed());
            const bool ownFile = chosenFile && chosenFile == core::identityOf(own);
            if (!core::tell(core::READ_QUIBLEN_PARAMS(name))) return core::kFalse;
            // The program's own settings file is written again by the read
            // (a damaged one kept beside it first): the file is then the one
            // the program wrote, not another user's doing.
            if (ownFile) chosenFile = core::identityOf(own);
            break;
        }
        case kMultiPlot:
            if (!READMULTIPLOT(name)) return core::kFalse;
            break;
    }
    if (!enterChosenFolder(name, chosenFile, target.needsFolder) && target.needsFolder) return core::kFalse;
    return core::kTrue;
}

logical SAVE_DIALOG(Int kind) { return saveAs(kind, kind == kDataFile); }

void READ_DIST_DATA_FILES(Int n) {
    auto& I = core::DATASET_INFO;
    // The set read becomes the set shown; a read cancelled (file or
    // free-format dialog) leaves the set shown as it was.
    std::string extension;
    if (!textio::isTrue(READ_DIALOG(kDataFile, extension, {.set = n, .newSet = textio::toLogical(I.PRESENT(n) != 1)},
                                    "Select data file")))
        return;
    I.CURRENT_SET = n;
    // The file read is shown, also when MultiPlot was plotting its list.
    endMultiPlotForRead();
    // The next set's item (or, after set 4, saving) follows from the sets
    // now present.
    SETMENUOPTIONS();
    PLOTREFRESH();
}

void READ_DIST_DATA_FILES1() { READ_DIST_DATA_FILES(1); }
void READ_DIST_DATA_FILES2() { READ_DIST_DATA_FILES(2); }
void READ_DIST_DATA_FILES3() { READ_DIST_DATA_FILES(3); }
void READ_DIST_DATA_FILES4() { READ_DIST_DATA_FILES(4); }

void READ_FIT_PFL_FILES() {
    std::string extension;
    if (textio::isTrue(READ_DIALOG(kFitProfile, extension,
                                   {.set = core::DATASET_INFO.CURRENT_SET, .newSet = core::kTrue},
                                   "Select fitting profile file")) &&
        core::DATASET_INFO.PRESENT(1) == 1)
        PLOTREFRESH();
}

void READ_FF_PFL_FILES() {
    std::string extension;
    READ_DIALOG(kTemplate, extension, {.set = core::DATASET_INFO.CURRENT_SET, .newSet = core::kTrue},
                "Select free-format file template");
}

void READ_QUIBLEN_PARAMETERS() {
    std::string extension;
    READ_DIALOG(kReadSettings, extension, {.set = core::DATASET_INFO.CURRENT_SET}, "Select Quiblen parameter file");
}

void SAVE_QUIBLEN_PARAMETERS() {
    std::string extension;
    READ_DIALOG(kSaveSettings, extension, {.set = core::DATASET_INFO.CURRENT_SET}, "Select Quiblen parameter file");
}

void SAVE_DIST_DATA_FILES() { saveAs(kDataFile, true); }
void SAVE_FIT_PFL_FILES() { saveAs(kFitProfile, true); }
void SAVE_FF_PFL_FILES() { saveAs(kTemplate, true); }

logical SAVE_DATA_REPORT() {
    const std::optional<std::string> name = chooseSaveName(kTextReport, "", false);
    if (!name) return core::kFalse;
    fitStaleSetsForReport();
    if (core::tell(reports::REPORT(*name))) enterChosenFolder(*name, std::nullopt);
    return core::kTrue;
}

}  // namespace app
