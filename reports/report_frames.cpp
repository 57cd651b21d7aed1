/*
 * Builds the report framesets and the two frame lists as HTML text and writes each through
 * core::writeHtmlPage. The framesets and the data-set list are composed and written in one call.
 * The fit file list instead lives in module state between calls: MAKEMULTIFITFILEFRAME mode 1
 * opens it, links and notes append to its page, and mode -1 writes it, keeps its text for
 * lastFitFileList and clears it. The posting functions give each list's script a way to tell
 * another frame what was clicked.
 */
#include "reports/report_frames.h"

#include <filesystem>
#include <memory>
#include <string>

#include "core/frame_pages.h"
#include "core/strings.h"
#include "reports/module_state.h"
#include "textio/text.h"

namespace reports {

namespace {

// A page of the HTML report folder as an absolute address for a frame.
std::string htmlFolderUrl(std::string_view page) {
    // The trimmed folder and the page are joined with nothing between them, then turned into a
    // file URL and escaped for use inside the src attribute.
    return core::htmlEscape(core::fileUrl(std::string(core::APP_STATE.HTML_FOLDER.trimmed()) + std::string(page)));
}

std::string frameLine(std::string_view name, const std::string& src, std::string_view scrolling) {
    return "    <frame name=\"" + std::string(name) + "\" src=\"" + src +
           "\" marginwidth=\"5\" marginheight=\"5\" scrolling=\"" + std::string(scrolling) + "\" frameborder=\"0\">";
}

// The style line that both lists begin with.
constexpr std::string_view kListStyle =
    "<style> A  {text-decoration : none;} A:Visited  {text-decoration : none;} A:Active  {text-decoration : "
    "none;} A:Hover  {text-decoration : none;} </style>";

// A script function that posts one message to the named frame of the
// report, quietly when the page stands alone.
std::string postingFunction(std::string_view function, std::string_view argument, std::string_view frame,
                            std::string_view message) {
    std::string s;
    s += "function " + std::string(function) + "(" + std::string(argument) + "){\n";
    // Returns at once when the page is the top window (opened alone, outside the frameset), so
    // nothing is posted.
    s += "if (window.top == window) return;\n";
    // The catch swallows errors from reaching the other frame; target origin "*" posts whatever
    // that frame's origin.
    s += "try { var target = window.top.frames[\"" + std::string(frame) + "\"]; if (target) target.postMessage(" +
         std::string(message) + ", \"*\"); } catch (e) {}\n";
    s += "}\n";
    return s;
}

// The open fit file list and the last one written (module state).
using detail::FileList;
std::optional<FileList>& openFileList() { return detail::moduleState().fileList; }
std::string& lastList() { return detail::moduleState().lastFileList; }

}  // namespace

core::Outcome MAKEREPORTFRAME_(std::string_view kind) {
    // Only the first three characters count: "fitting" selects the fit frameset, and a kind
    // shorter than three characters matches neither and fails.
    const std::string_view k = kind.substr(0, std::min<std::size_t>(kind.size(), 3));
    const bool fit = k == "fit";
    if (!fit && k != "dat") return core::Outcome::failed();
    std::string page;
    page += std::string(core::kHtmlCharsetLine) + "\n";
    page += fit ? "<title>Quiblen Fit Report</title>\n" : "<title>Quiblen Data Report</title>\n";
    page += "<frameset  rows=\"100,*\" cols=\"200,*\">\n";
    page += frameLine("Logo", htmlFolderUrl(fit ? "Fit_Logo.htm" : "Dat_Logo.htm"), "no") + "\n";
    // The fit frameset's Controls frame gets an empty src.
    page += frameLine("Controls", fit ? std::string() : htmlFolderUrl("Dat_Controls.htm"), "no") + "\n";
    page += frameLine("Files", fit ? "Fit_Files.htm" : "Dat_Files.htm", "auto") + "\n";
    page += frameLine("Main", fit ? "Fit_Report.htm" : "Dat_Report.htm", "auto") + "\n";
    page += "</frameset>\n";
    return core::writeHtmlPage(fit ? "FitReport_Frame.htm" : "DatReport_Frame.htm", page);
}

core::Outcome MAKEFILEFRAMEFILE() {
    std::string page;
    page += std::string(core::kHtmlCharsetLine) + "\n";
    page += std::string(kListStyle) + "\n";
    page += "<script language=\"javascript\">\n";
    page += " " + postingFunction("SetActiveFile", "number", "Controls", "{quiblen: \"SetActiveFile\", set: number}");
    page += "</script>\n";
    const auto& I = core::DATASET_INFO;
    // A link list appears only when N_SETS exceeds 1; otherwise a single non-breaking space fills
    // the frame.
    if (I.N_SETS > 1) {
        for (core::Int k = 1; k <= core::kSets; ++k) {
            // Only sets whose PRESENT value is exactly 1 get a link.
            if (I.PRESENT(k) != 1) continue;
            const std::string digit = std::to_string(k);
            // The conditional picks either the plain composite label or the component label with
            // its digit, so the composite link shows no number and ends in a blank, e.g. set 2
            // gives "Component data set 2".
            const std::string name = k == core::kCompositeSet ? "Composite data set " : "Component data set " + digit;
            // The anchor RawStats<k> in the data report belongs to set k, and the onclick posts k
            // to the Controls frame.
            page += "<a href=\"Dat_Report.htm#RawStats" + digit + "\" target=\"Main\" onclick=\"SetActiveFile(" +
                    digit + ")\">" + name + "</a><br>\n";
        }
    } else {
        page += "&nbsp;\n";
    }
    return core::writeHtmlPage("Dat_Files.htm", page);
}

core::Outcome MAKEMULTIFITFILEFRAME(std::string_view name, core::Int mode) {
    if (mode == 1) {
        // emplace replaces any list still open, and its page is dropped unwritten.
        openFileList().emplace();
        std::error_code ec;
        // The absolute path is fixed at opening, so a later change of current folder does not move
        // where the list is written; if it cannot be formed the bare name is used.
        const std::filesystem::path absolute = std::filesystem::absolute("Fit_Files.htm", ec);
        openFileList()->path = ec ? std::string("Fit_Files.htm") : absolute.string();
        openFileList()->page = std::string(core::kHtmlCharsetLine) + "\n" + std::string(kListStyle) + "\n" +
                               "<script language=\"javascript\">\n" +
                               postingFunction("JumpToFile", "file", "Main", "{quiblen: \"JumpToFile\", file: file}") +
                               "</script>\n";
        return {};
    }
    // Without an open list, links and closing do nothing and return a default Outcome.
    if (!openFileList()) return {};
    if (mode == -1) {
        core::Outcome written = core::writeHtmlPage(openFileList()->path, openFileList()->page);
        // The text moves into lastList whatever the write's outcome, and the reset makes later
        // links no-ops until mode 1 opens a new list.
        lastList() = std::move(openFileList()->page);
        openFileList().reset();
        return written;
    }
    // The counter is raised before use, so the first link after opening goes to File1, the third
    // to File3.
    linkFileToTable(name, ++openFileList()->links);
    return {};
}

void linkFileToTable(std::string_view name, core::Int table) {
    if (!openFileList()) return;
    const std::string anchor = "File" + std::to_string(table);
    // Leading blanks move behind the name, within its length.
    const std::string_view trimmed = textio::trimRight(name);
    // For example, name "  ab  " trims to "  ab" (4 characters), lead is 2, shown becomes "ab" and
    // is padded back to "ab  "; an all-blank name gives an empty shown text.
    const std::size_t lead = trimmed.find_first_not_of(' ');
    std::string shown = lead == std::string_view::npos ? std::string(trimmed) : std::string(trimmed.substr(lead));
    shown.resize(trimmed.size(), ' ');
    openFileList()->page += "<a href=\"Fit_Report.htm#" + anchor + "\" target=\"Main\" onclick=\"JumpToFile('" +
                            anchor + "')\">" + core::htmlFileName(shown) + "</a><br>\n";
}

void appendNotFittedFile(std::string_view name, std::string_view reason) {
    if (!openFileList()) return;
    // Here the name is only trimmed on the right, not left-adjusted as in links; reason is escaped
    // as text.
    openFileList()->page += "<span style=\"color: Gray\">" + core::htmlFileName(textio::trimRight(name)) +
                            ": not fitted. " + core::htmlText(reason) + "</span><br>\n";
}

void appendFileNotes(std::string_view name, std::string_view notes) {
    if (!openFileList()) return;
    openFileList()->page += "<span style=\"color: Gray\">" + core::htmlFileName(textio::trimRight(name)) + ": " +
                            core::htmlText(notes) + "</span><br>\n";
}

// The reference points into module state and changes at the next closing call or reset.
const std::string& lastFitFileList() { return lastList(); }

}  // namespace reports
