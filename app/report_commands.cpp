#include "app/report_commands.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/messages.h"
#include "platform/api/library.h"
#include "reports/data_report.h"
#include "reports/report_frames.h"
#include "textio/logical.h"

namespace app {

namespace {

using ShellExec = void (*)(const char* file, std::int32_t length);

// The library's SHELLEXEC, bound by absolute path; null (and the box) when
// the library or the entry cannot be found.
ShellExec bindShellExec() {
    void* library = platform::bindLibrary(platform::fittingLibraryPath());
    void* entry = platform::libraryEntry(library, "SHELLEXEC");
    if (!entry) {
        core::POPUP_MESSAGE("cannot find ShellExec", "Cannot find ShellExec");
        return nullptr;
    }
    return reinterpret_cast<ShellExec>(entry);
}

// Hands a page to the browser: the name, a NUL and blanks in a text of 256
// characters (longer when the name needs it, so that it is never cut).
void openPage(ShellExec shellExec, const std::string& page) {
    if (!shellExec) return;
    std::string field = page;
    field += '\0';
    if (field.size() < 256) field.resize(256, ' ');
    shellExec(field.data(), static_cast<std::int32_t>(field.size()));
}

// Every "\" of a folder field becomes "/".
void forwardSlashes(core::PathText& folder) { std::replace(folder.begin(), folder.end(), '\\', '/'); }

// The pages of one command that could not be written, told in one message.
class PageCheck {
public:
    void operator()(bool written, std::string_view page) {
        if (!written) failed_.emplace_back(page);
    }
    bool wrote(std::string_view page) const { return std::find(failed_.begin(), failed_.end(), page) == failed_.end(); }
    void report() const {
        if (failed_.empty()) return;
        std::error_code ec;
        const std::string folder = std::filesystem::current_path(ec).string();
        std::string text = "The report could not be written in " + folder + ": ";
        for (std::size_t i = 0; i < failed_.size(); ++i) text += (i ? ", " : "") + failed_[i];
        core::POPUP_MESSAGE("Report not written", text + ".");
    }

private:
    std::vector<std::string> failed_;
};

}  // namespace

void SHOW_DATA_REPORT() {
    const ShellExec shellExec = bindShellExec();
    forwardSlashes(core::APP_STATE.PROGRAM_FOLDER);
    PageCheck check;
    check(reports::MAKEREPORTFRAME_("dat"), "DatReport_Frame.htm");
    reports::REPORT_HTML();
    check(reports::MAKEFILEFRAMEFILE(), "Dat_Files.htm");
    check(reports::MAKEMAINFRAMEFILE(), "Dat_Report.htm");
    check.report();
    if (check.wrote("DatReport_Frame.htm")) openPage(shellExec, "DatReport_Frame.htm");
}

void SHOW_REPORT(core::Int kind) {
    const ShellExec shellExec = bindShellExec();
    forwardSlashes(core::APP_STATE.PROGRAM_FOLDER);
    PageCheck check;
    check(reports::MAKEREPORTFRAME_("fit"), "FitReport_Frame.htm");
    std::string page = "Fit_Report.htm";
    if (kind == 1) {
        if (!textio::isTrue(core::APP_STATE.MULTIFIT_RUNNING)) {
            bool list = reports::MAKEMULTIFITFILEFRAME("", 1);
            for (core::Int k = 1; k <= core::kSets; ++k) {
                if (core::DATASET_INFO.PRESENT(k) <= 0) continue;
                const std::string name =
                    k == core::kCompositeSet ? "Composite data set" : "Component data set " + std::to_string(k);
                list = reports::MAKEMULTIFITFILEFRAME(name, 0) && list;
            }
            list = reports::MAKEMULTIFITFILEFRAME("", -1) && list;
            check(list, "Fit_Files.htm");
        }
        check(reports::MAKEFILEFRAMEFILE(), "Dat_Files.htm");
        check(reports::MAKEMAINFRAMEFILE(), "Dat_Report.htm");
        page = "FitReport_Frame.htm";
    }
    check.report();
    if (check.wrote(page)) openPage(shellExec, page);
}

void SHOW_FIT_REPORT() { SHOW_REPORT(1); }

void SHOW_MULTIFIT_REPORT() { SHOW_REPORT(1); }

void QUIBLENHTMLHELP() {
    const ShellExec shellExec = bindShellExec();
    auto& app = core::APP_STATE;
    app.PROGRAM_FOLDER = app.PROGRAM_FOLDER_URL.view();
    forwardSlashes(app.PROGRAM_FOLDER);
    openPage(shellExec, std::string(app.PROGRAM_FOLDER_URL.trimmed()) + "QuiblenHELP/Help_Viewer.htm");
}

}  // namespace app
