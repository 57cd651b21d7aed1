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
#include "platform/api/library.h"
#include "platform/api/windows.h"
#include "reports/data_report.h"
#include "reports/fit_report.h"
#include "reports/report_frames.h"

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

// The pages of one command that could not be written, told in one message;
// pages refused (core::pageRefused) are told by their own messages.
class PageCheck {
public:
    void operator()(const core::Outcome& written, std::string_view page) {
        if (written.ok()) return;
        failed_.emplace_back(page);
        if (core::pageRefused(written))
            refusals_.note(written);
        else
            notWritten_.emplace_back(page);
    }
    bool wrote(std::string_view page) const { return std::find(failed_.begin(), failed_.end(), page) == failed_.end(); }
    void report() const {
        core::tell(refusals_);
        if (notWritten_.empty()) return;
        std::error_code ec;
        core::tell(core::pagesNotWrittenMessage(std::filesystem::current_path(ec).string(), notWritten_));
    }

private:
    std::vector<std::string> failed_, notWritten_;
    core::Outcome refusals_;
};

// Says which of the files that a report's frameset shows besides its
// written pages are missing (the fixed pages, the installed images); the
// report is shown without them.
void reportMissingFiles(std::string_view kind) {
    const std::vector<std::string> missing = core::missingReportFiles(kind);
    if (missing.empty()) return;
    std::string text = "The report is shown without these files, which were not found: ";
    for (std::size_t i = 0; i < missing.size(); ++i) text += (i ? ", " : "") + missing[i];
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
    PageCheck check;
    check(reports::MAKEREPORTFRAME_("dat"), "DatReport_Frame.htm");
    reports::REPORT_HTML();
    check(reports::MAKEFILEFRAMEFILE(), "Dat_Files.htm");
    check(reports::MAKEMAINFRAMEFILE(), "Dat_Report.htm");
    check.report();
    reportMissingFiles("dat");
    if (check.wrote("DatReport_Frame.htm")) openPage(shellExec, "DatReport_Frame.htm");
}

void SHOW_REPORT(core::Int kind) {
    fitStaleSetsForReport();
    const ShellExec shellExec = bindShellExec();
    forwardSlashes(core::APP_STATE.PROGRAM_FOLDER);
    PageCheck check;
    check(reports::MAKEREPORTFRAME_("fit"), "FitReport_Frame.htm");
    // The fit report is the page the last plot (or batch fit) wrote,
    // written again here beside the frameset, wherever the plot wrote it.
    const FitReportShown shown = shownFitReport();
    std::string page = "Fit_Report.htm";
    if (kind == 1) {
        check(writeFitFileList(shown), "Fit_Files.htm");
        page = "FitReport_Frame.htm";
    }
    check(core::writeHtmlPage("Fit_Report.htm", shown.page), "Fit_Report.htm");
    check.report();
    if (kind == 1) reportMissingFiles("fit");
    if (check.wrote(page)) openPage(shellExec, page);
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
        core::POPUP_MESSAGE("Help not found", "The help page " + viewer + " was not found.");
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
