// Fixed frame pages of the HTML reports.
//
// The pages' base address is the report folder installed beside the
// program as a file URL (percent-encoded), so the relative image names
// resolve wherever the program lies and whichever folder it was started
// from, blanks and other characters in the names included.
#include "core/frame_pages.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/code_tables.h"
#include "core/messages.h"
#include "core/module_state.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/strings.h"
#include "core/text_file.h"
#include "platform/api/library.h"
#include "textio/latin1.h"
#include "textio/text.h"

namespace core {

namespace {

constexpr std::string_view kPagesNotWrittenCaption = "Report not written";

std::string htmlFolder() { return std::string(APP_STATE.HTML_FOLDER.trimmed()); }

// The report folder installed beside the program, which holds the images:
// the pages' relative image names resolve there, wherever the program was
// started and its own report folder lies.
std::string installedReportFolder() { return platform::programFolder() + std::string(kHtmlFolderName); }

std::string baseLine() { return "<base href=\"" + htmlEscape(fileUrl(installedReportFolder())) + "\">"; }

// The installed images a kind's fixed pages show.
std::vector<std::string> reportImages(std::string_view kind) {
    std::vector<std::string> images{"QuiblenLogo.gif"};
    if (kind == "dat")
        for (const char* button : {"RawStats", "AnalytStats", "FunctionStats"})
            for (const char* state : {"_up.jpg", "_down.jpg"}) images.push_back(std::string(button) + state);
    return images;
}

// The script block of the controls page. The frames of a report are files
// of their own, which current browsers keep apart as separate origins: the
// pages talk by messages (postMessage) rather than by reaching into each
// other's documents. The controls page swaps its own button images and asks
// the data report page in the frame Main to highlight the table of the
// chosen button and data set; the data report page asks it to do so again
// once it has loaded, and the data-set list tells it the chosen set.
std::string controlsScript() {
    std::string s;
    auto line = [&](std::string_view l) {
        s += l;
        s += '\n';
    };
    line("<script language=\"JavaScript\">");
    line("var ButtonImages = new Array();");
    line("var Tables = new Array();");
    line("var ActiveButton = 0");
    line("var ActiveFile = 1");
    line("ButtonImages[1] =\"RawStats\"");
    line("ButtonImages[2] =\"AnalytStats\"");
    line("ButtonImages[3] =\"FunctionStats\"");
    line("Tables[1] = \"RawStats_Table\"");
    line("Tables[2] = \"AnalytStats_Table\"");
    line("Tables[3] = \"FunctionStats_Table\"");
    line("var Buttons = new Array();");
    line("for (i = 1; i <= 3; i++) {");
    line("Buttons[i] = new Image();");
    line("Buttons[i].src = \"images/\" + ButtonImages[i] + \"_down.jpg\";");
    line("}");
    line("function SetButtonImage(number, state){");
    line("var image = document.images[ButtonImages[number]];");
    line("if (image) image.src = \"images/\" + ButtonImages[number] + state + \".jpg\";");
    line("}");
    line("function MainWindow(){");
    line("try { return window.top.frames[\"Main\"] || null; } catch (e) { return null; }");
    line("}");
    line("function changebutton(ButtonNumber){");
    line("if(ActiveButton > 0) SetButtonImage(ActiveButton, \"_up\");");
    line("ActiveButton = ButtonNumber");
    line("SetButtonImage(ActiveButton, \"_down\");");
    line("var main = MainWindow();");
    line(
        "if (main && main != window) main.postMessage({quiblen: \"HighlightTable\", table: Tables[ActiveButton] + "
        "ActiveFile}, \"*\");");
    line("}");
    line("function GetMainFile(){");
    line("changebutton(ActiveButton > 0 ? ActiveButton : 1);");
    line("}");
    line("function SetActiveFile(number){");
    line("ActiveFile = number;");
    line("changebutton(ActiveButton > 0 ? ActiveButton : 1);");
    line("}");
    line("window.addEventListener(\"message\", function(event){");
    line("var m = event.data;");
    line("if (!m || typeof m != \"object\") return;");
    line("if (m.quiblen == \"GetMainFile\") GetMainFile();");
    line("if (m.quiblen == \"SetActiveFile\" && m.set >= 1 && m.set <= 5) SetActiveFile(Math.floor(m.set));");
    line("});");
    line("</script>");
    return s;
}

// A fixed page written, and noted as written while the program runs.
Outcome writeFixedPage(const std::string& page, std::string_view text) {
    Outcome written = writeHtmlPage(page, text);
    std::vector<std::string>& noted = detail::moduleState().fixedPagesWritten;
    if (written.ok() && std::find(noted.begin(), noted.end(), page) == noted.end()) noted.push_back(page);
    return written;
}

}  // namespace

std::string reportColorName(int which) {
    if (which < 1 || which > 2) return std::string();
    const Int index = NAME_TABLES.REPORT_COLORS(which);
    if (index < 1 || index > 17) return std::string();
    std::string name;
    for (char c : NAME_TABLES.HTML_COLOR_NAMES(index).trimmed())
        if (c != '"' && c != '\\' && c != '<' && c != '>' && c != '\'') name.push_back(c);
    return name;
}

std::vector<std::string> fixedReportPages(std::string_view kind) {
    const std::string_view k = kind.substr(0, std::min<std::size_t>(kind.size(), 3));
    if (k == "dat") return {htmlFolder() + "Dat_Logo.htm", htmlFolder() + "Dat_Controls.htm"};
    if (k == "fit") return {htmlFolder() + "Fit_Logo.htm"};
    return {};
}

bool fixedPageWrittenThisRun(const std::string& page) {
    const std::vector<std::string>& written = detail::moduleState().fixedPagesWritten;
    return std::find(written.begin(), written.end(), page) != written.end();
}

std::vector<std::string> missingReportFiles(std::string_view kind) {
    const std::string_view k = kind.substr(0, std::min<std::size_t>(kind.size(), 3));
    if (k != "dat" && k != "fit") return {};
    std::vector<std::string> missing;
    for (const std::string& image : reportImages(k)) {
        const std::string f = installedReportFolder() + "images/" + image;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(f, ec)) missing.push_back(f);
    }
    return missing;
}

Outcome writeHtmlPage(const std::string& fileName, std::string_view text) {
    // Pages are written again at every report: no need to force them to
    // disk. The browser is handed only pages no one else may write, so none
    // is written with wider bits than 0644, whatever the umask or the page
    // it replaces.
    constexpr unsigned kWidestPageBits = 0644;
    const WriteResult written =
        writeFileReplacing(fileName, text, ReplacingFile::Sync::No, NamedBy::Program, std::nullopt, kWidestPageBits);
    if (written) return {};
    const std::filesystem::path page(fileName);
    std::error_code ec;
    const std::filesystem::path folder =
        page.has_parent_path() ? page.parent_path() : std::filesystem::current_path(ec);
    if (written.refused()) return notWrittenOutcome((folder / page.filename()).string(), written);
    return Outcome::failed(pagesNotWrittenMessage(folder.string(), {page.filename().string()}));
}

bool pageRefused(const Outcome& written) {
    if (written.ok()) return false;
    const std::vector<Message>& said = written.messages();
    return said.empty() || said.front().caption != kPagesNotWrittenCaption;
}

Outcome MAKELOGOFRAMEFILE_(std::string_view kind) {
    const std::string_view k = kind.substr(0, std::min<std::size_t>(kind.size(), 3));
    std::string name, caption;
    if (k == "dat") {
        name = "Dat_Logo.htm";
        caption = "Data Report";
    } else if (k == "fit") {
        name = "Fit_Logo.htm";
        caption = "Fitting Report";
    } else {
        return Outcome::failed();
    }
    std::string page;
    page += "<head>\n";
    page += std::string(kHtmlCharsetLine) + "\n";
    page += baseLine() + "\n";
    page += "</head>\n";
    page += "<body>\n";
    page += "<img src=\"images/QuiblenLogo.gif\" width=\"200\">\n";
    page += "</body>\n";
    page += "<div style=\"font-size: 14pt; font-family: Arial;\">" + caption + "</div>\n";
    return writeFixedPage(htmlFolder() + name, page);
}

Outcome MAKEDATCONTROLSFRAMEFILE() {
    std::string page;
    page += "<head>\n";
    page += std::string(kHtmlCharsetLine) + "\n";
    page += baseLine() + "\n";
    page += controlsScript();
    page += "</head>\n";
    page += "<body onload=\"javascript:changebutton(1);\">\n";
    page +=
        "<img src=\"images/RawStats_up.jpg\" name=\"RawStats\" alt=\"Statics for the raw input "
        "data.\" onclick=\"javascript:changebutton(1)\">\n";
    page +=
        "<img src=\"images/AnalytStats_up.jpg\" name=\"AnalytStats\" alt=\"Statics for the "
        "fitted function integrated over each of the intervals for the input data.\" "
        "onclick=\"javascript:changebutton(2)\">\n";
    page +=
        "<img src=\"images/FunctionStats_up.jpg\" name=\"FunctionStats\" alt=\"Statics for the "
        "fitted function integrated from 0 to infinity.\"  onclick=\"javascript:changebutton(3)\">\n";
    page += "</body>\n";
    return writeFixedPage(htmlFolder() + "Dat_Controls.htm", page);
}

Message pagesNotWrittenMessage(const std::string& folder, const std::vector<std::string>& pages) {
    std::string text = "The report could not be written in " + textio::nameText(folder) + ": ";
    for (std::size_t i = 0; i < pages.size(); ++i) text += (i ? ", " : "") + textio::nameText(pages[i]);
    return {std::string(kPagesNotWrittenCaption), text + "."};
}

}  // namespace core
