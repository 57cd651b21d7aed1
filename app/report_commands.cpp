#include "app/report_commands.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/distplot.h"
#include "app/module_state.h"
#include "app/page_not_shown.h"
#include "core/frame_pages.h"
#include "core/messages.h"
#include "core/text_file.h"
#include "platform/api/library.h"
#include "platform/api/windows.h"
#include "reports/data_report.h"
#include "reports/fit_report.h"
#include "reports/report_frames.h"
#include "textio/latin1.h"

namespace app {

namespace {

using ShellExec = void (*)(const char* file, std::int32_t length);

// The unit of a batch fit's report (reports/fit_report.h).
constexpr std::int32_t kMultiFitReportUnit = 13;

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
    pageHandedToBrowser(page);
    std::string field = page;
    field += '\0';
    if (field.size() < 256) field.resize(256, ' ');
    shellExec(field.data(), static_cast<std::int32_t>(field.size()));
}

// Every "\" of a folder field becomes "/".
void forwardSlashes(core::PathText& folder) { std::replace(folder.begin(), folder.end(), '\\', '/'); }

// Whether the status text tells of a fit report page that could not be
// written (so that a page written again clears only that text).
bool& fitReportFailureShown() { return detail::moduleState().fitReportFailureShown; }

// A page's full name in the current folder (a bare name) or as given.
std::string fullName(std::string_view page) {
    const std::filesystem::path p(page);
    if (p.is_absolute()) return p.string();
    std::error_code ec;
    return (std::filesystem::current_path(ec) / p).string();
}

// The pages one report command writes and the fixed pages its frameset
// shows beside them. The frameset is opened only when every page it shows
// exists now, is the user's, may be written by no one else and was written
// now (the fixed pages at the program's start), and every folder on the way
// to them passes folderOthersMayChange: a page another user put in its
// place, one left from before in place of a page that could not be written,
// and a fixed page that is missing (whoever could put one there later would
// have it shown) are never shown. When the report is not opened, one
// message says why, page by page; a refusal of a page (a link or a file of
// another user, a write-protected page) is said in full the first time, and
// named the next times. Every name is shown in its display form
// (textio::nameText).
class ShownPages {
public:
    // A page the command wrote, as its writer's outcome says.
    void operator()(const core::Outcome& written, std::string_view page) {
        const std::string name = fullName(page);
        pages_.push_back(name);
        if (written.ok()) return;
        if (!core::pageRefused(written)) {
            notWritten_.emplace_back(std::filesystem::path(name).filename().string());
            return;
        }
        const std::vector<core::Message>& said = written.messages();
        problems_.push_back(said.empty() ? textio::nameText(name) + " was not written, as said before."
                                         : said.front().text);
    }

    // Whether the report (kind "dat" or "fit") may be opened; when not, the
    // one message says why ("Report not shown"). `fixed`: whether the
    // frameset shows the kind's fixed pages.
    bool mayOpen(std::string_view kind, bool fixed) {
        const std::string report = kind == "dat" ? "data" : "fit";
        std::vector<std::string> problems = problems_;
        if (!notWritten_.empty()) {
            std::error_code ec;
            problems.insert(problems.begin(),
                            core::pagesNotWrittenMessage(std::filesystem::current_path(ec).string(), notWritten_).text);
        }
        const bool written = problems.empty();
        // The pages written now, as they stand when they are handed over.
        if (written)
            for (const std::string& page : pages_)
                if (const std::string why = core::notUsersPageReason(page); !why.empty())
                    problems.push_back(textio::nameText(page) + ": " + why);
        // The fixed pages: each written at the program's start, and the
        // user's still; one that is missing is no less a reason.
        if (fixed)
            for (const std::string& page : core::fixedReportPages(kind)) {
                std::string why = core::notUsersPageReason(page);
                std::error_code ec;
                if (!core::fixedPageWrittenThisRun(page) &&
                    (why.empty() || !std::filesystem::exists(std::filesystem::symlink_status(page, ec))))
                    why = "it was not written at the program's start.";
                if (!why.empty()) problems.push_back(textio::nameText(page) + ": " + why);
            }
        if (problems.empty()) return mayHandOver(report, kind, fixed);
        std::string text = "The " + report +
                           " report was not opened in the browser: not every page it shows is the user's and "
                           "written now.";
        for (const std::string& p : problems) text += "\n" + p;
        core::POPUP_MESSAGE("Report not shown", text);
        return false;
    }

private:
    // The browser reads the pages by name after the checks: every folder on
    // their way must be one that no other user can change, or the pages
    // could be exchanged between the checks and the reading. When one is
    // not, the one message names it.
    bool mayHandOver(const std::string& report, std::string_view kind, bool fixed) const {
        std::vector<std::string> folders;
        for (const std::string& page : pages_) folders.push_back(std::filesystem::path(page).parent_path().string());
        if (fixed)
            for (const std::string& page : core::fixedReportPages(kind))
                folders.push_back(std::filesystem::path(fullName(page)).parent_path().string());
        for (const std::string& folder : folders)
            if (const auto unsafe = core::folderOthersMayChange(folder)) {
                core::POPUP_MESSAGE("Report not shown",
                                    "The " + report + " report was not opened in the browser: the folder " +
                                        textio::nameText(unsafe->folder) + " on the way to its pages " + unsafe->why +
                                        ", so another user could exchange the pages before the browser reads them. "
                                        "Reports are shown from folders that only the user or root may change.");
                return false;
            }
        return true;
    }

    std::vector<std::string> pages_, problems_, notWritten_;
};

// Says which of the installed images that a report's frameset shows are
// missing; the report is shown without them.
void reportMissingFiles(std::string_view kind) {
    const std::vector<std::string> missing = core::missingReportFiles(kind);
    if (missing.empty()) return;
    std::string text = "The report is shown without these files, which were not found: ";
    for (std::size_t i = 0; i < missing.size(); ++i) text += (i ? ", " : "") + textio::nameText(missing[i]);
    core::POPUP_MESSAGE("Report files not found", text + ".");
}

// What the fit report shows: the page of the last plot or batch fit, or an
// empty one while no data set is present; the list that goes with it is
// the batch's own, or one entry per table.
struct FitReportShown {
    std::string page;
    bool batch = false;
    std::vector<core::Int> sets;
    std::vector<std::string> files;  // the file heading a table, when one does
};

FitReportShown shownFitReport() {
    bool anyPresent = false;
    for (core::Int k = 1; k <= core::kSets; ++k) anyPresent = anyPresent || core::DATASET_INFO.PRESENT(k) > 0;
    const reports::FitReportPage& last = reports::lastFitReportPage();
    if (!anyPresent || last.text.empty()) return {reports::emptyFitReportPage(), false, {}, {}};
    return {last.text, last.unit == kMultiFitReportUnit, last.sets, last.files};
}

// "Fit_Files.htm": the batch fit's list, or one entry per table of the page,
// named by the file heading it or by its data set (opening the list and
// adding its entries write nothing).
core::Outcome writeFitFileList(const FitReportShown& shown) {
    if (shown.batch) return core::writeHtmlPage("Fit_Files.htm", reports::lastFitFileList());
    (void)reports::MAKEMULTIFITFILEFRAME("", 1);
    for (std::size_t i = 0; i < shown.sets.size(); ++i) {
        const core::Int k = shown.sets[i];
        std::string name = k == core::kCompositeSet ? "Composite data set" : "Component data set " + std::to_string(k);
        if (i < shown.files.size() && !shown.files[i].empty()) name = shown.files[i];
        (void)reports::MAKEMULTIFITFILEFRAME(name, 0);
    }
    return reports::MAKEMULTIFITFILEFRAME("", -1);
}

// The unit of the plot's own fit report page (reports/fit_report.h).
constexpr std::int32_t kPlotReportUnit = 5;

}  // namespace

void fitStaleSetsForReport() {
    if (!refitStaleSets()) return;
    // The plot's own page follows; a batch fit's report and a multi-plot's
    // page hold files the sets no longer hold, and stay as they are.
    const reports::FitReportPage& last = reports::lastFitReportPage();
    const bool byFile =
        std::any_of(last.files.begin(), last.files.end(), [](const std::string& f) { return !f.empty(); });
    if (last.unit == kPlotReportUnit && !byFile) writePlotFitReportPage();
}

void SHOW_DATA_REPORT() {
    fitStaleSetsForReport();
    const ShellExec shellExec = bindShellExec();
    forwardSlashes(core::APP_STATE.PROGRAM_FOLDER);
    ShownPages shown;
    shown(reports::MAKEREPORTFRAME_("dat"), "DatReport_Frame.htm");
    reports::REPORT_HTML();
    shown(reports::MAKEFILEFRAMEFILE(), "Dat_Files.htm");
    shown(reports::MAKEMAINFRAMEFILE(), "Dat_Report.htm");
    if (!shown.mayOpen("dat", true)) return;
    reportMissingFiles("dat");
    openPage(shellExec, "DatReport_Frame.htm");
}

void SHOW_REPORT(core::Int kind) {
    fitStaleSetsForReport();
    const ShellExec shellExec = bindShellExec();
    forwardSlashes(core::APP_STATE.PROGRAM_FOLDER);
    ShownPages pages;
    // The frameset is written for either kind (kind 2 shows the page alone).
    const core::Outcome frameset = reports::MAKEREPORTFRAME_("fit");
    if (kind == 1)
        pages(frameset, "FitReport_Frame.htm");
    else
        core::tell(frameset);
    // The fit report is the page the last plot (or batch fit) wrote,
    // written again here beside the frameset, wherever the plot wrote it.
    const FitReportShown shown = shownFitReport();
    std::string page = "Fit_Report.htm";
    if (kind == 1) {
        pages(writeFitFileList(shown), "Fit_Files.htm");
        page = "FitReport_Frame.htm";
    }
    pages(core::writeHtmlPage("Fit_Report.htm", shown.page), "Fit_Report.htm");
    if (!pages.mayOpen("fit", kind == 1)) return;
    if (kind == 1) reportMissingFiles("fit");
    openPage(shellExec, page);
}

void SHOW_FIT_REPORT() { SHOW_REPORT(1); }

void SHOW_MULTIFIT_REPORT() { SHOW_REPORT(1); }

void QUIBLENHTMLHELP() {
    const ShellExec shellExec = bindShellExec();
    auto& app = core::APP_STATE;
    app.PROGRAM_FOLDER = app.PROGRAM_FOLDER_URL.view();
    forwardSlashes(app.PROGRAM_FOLDER);
    // The help is installed beside the program, wherever it was started.
    const std::string viewer = platform::programFolder() + "QuiblenHELP/Help_Viewer.htm";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(viewer, ec)) {
        core::POPUP_MESSAGE("Help not found", "The help page " + textio::nameText(viewer) + " was not found.");
        return;
    }
    openPage(shellExec, viewer);
}

void showFitReportWritten(const std::optional<core::Outcome>& written) {
    bool& failureShown = fitReportFailureShown();
    if (!written) return;
    if (!written->ok()) {
        // The first message goes to the status bar at every plot; a refusal
        // of the page that follows it is said in a box (once a run).
        const std::vector<core::Message>& said = written->messages();
        platform::setStatusText(platform::kStatusMouseWait, said.empty() ? std::string() : said.front().text);
        for (std::size_t i = 1; i < said.size(); ++i) core::tell(said[i]);
        failureShown = true;
    } else if (failureShown) {
        platform::setStatusText(platform::kStatusMouseWait, "");
        failureShown = false;
    }
}

}  // namespace app
