// Fixed frame pages of the HTML reports.
//
// The pages' base address is the HTML report folder as a file URL
// (percent-encoded), so the relative image names resolve wherever the
// program folder lies, blanks and other characters in its name included.
#include "core/frame_pages.h"

#include <fstream>
#include <string>

#include "core/code_tables.h"
#include "core/state.h"
#include "core/strings.h"
#include "textio/text.h"

namespace core {

namespace {

std::string htmlFolder() { return std::string(APP_STATE.HTML_FOLDER.trimmed()); }

std::string baseLine() { return "<base href=\"" + htmlEscape(fileUrl(htmlFolder())) + "\">"; }

// A colour name of the report tables for a JavaScript string: the name
// without trailing blanks; a colour index outside the table gives an empty
// name (the browser's default colour).
std::string reportColor(int which) {
    const Int index = NAME_TABLES.REPORT_COLORS(which);
    if (index < 1 || index > 17) return std::string();
    std::string name;
    for (char c : NAME_TABLES.HTML_COLOR_NAMES(index).trimmed())
        if (c != '"' && c != '\\' && c != '<' && c != '>') name.push_back(c);
    return name;
}

// Writes the whole page; nothing when the file cannot be created.
void writePage(const std::string& fileName, const std::string& body) {
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) return;
    out << body;
}

// The script block of the controls page.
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
    line("var MainFile");
    line("ButtonImages[1] =\"RawStats\"");
    line("ButtonImages[2] =\"AnalytStats\"");
    line("ButtonImages[3] =\"FunctionStats\"");
    line("Tables[1] = \"RawStats_Table\"");
    line("Tables[2] = \"AnalytStats_Table\"");
    line("Tables[3] = \"FunctionStats_Table\"");
    line("color_default = \"" + reportColor(1) + "\";");
    line("color_hilite = \"" + reportColor(2) + "\";");
    line("var Buttons = new Array();");
    line("for (i = 1; i <= 3; i++) {");
    line("Buttons[i] = new Image();");
    line("Buttons[i].src = \"images/\" + ButtonImages[i] + \"_down.jpg\";");
    line("Buttons[i].src = \"images/\" + ButtonImages[i] + \"_up.jpg\";");
    line("}");
    line("function changebutton(ButtonNumber){");
    line("if(ActiveButton > 0) {");
    line("tablename_old.bgColor=color_default;tablename_new.frame=\"void\";");
    line("ButtonName_ = eval(\"document.images.\" + ButtonImages[ActiveButton]);ButtonName = "
         "ButtonName_.src;ButtonName=ButtonName.replace(\"_down\",\"_up\");ButtonName_.src=ButtonName;");
    line("}");
    line("else {MainFile = top.Main.document.location.href;tablename_old=eval(\"top.Main.window."
         "document.all.\"+Tables[ButtonNumber] + ActiveFile);}");
    line("ActiveButton = ButtonNumber");
    line("ButtonName_ = eval(\"document.images.\" + ButtonImages[ActiveButton]);ButtonName = "
         "ButtonName_.src;ButtonName=ButtonName.replace(\"_up\",\"_down\");ButtonName_.src=ButtonName;");
    line("tablename_new = eval(\"top.Main.window.document.all.\"+Tables[ActiveButton] + ActiveFile);");
    line("tablename_new.bgColor=color_hilite;");
    line("tablename_new.frame=\"box\";");
    line("tablename_old=tablename_new;");
    line("}");
    line("function GetMainFile(){");
    line("MainFile = top.Main.document.location.href;");
    line("changebutton(ActiveButton);");
    line("}");
    line("function SetActiveFile(number){");
    line("ActiveFile = number;");
    line("top.Main.document.location.href = MainFile + \"#\" + ButtonImages[1] + ActiveFile;");
    line("changebutton(ActiveButton);");
    line("}");
    line("</script>");
    return s;
}

}  // namespace

void MAKELOGOFRAMEFILE_(std::string_view kind) {
    const std::string_view k = kind.substr(0, std::min<std::size_t>(kind.size(), 3));
    std::string name, caption;
    if (k == "dat") {
        name = "Dat_Logo.htm";
        caption = "Data Report";
    } else if (k == "fit") {
        name = "Fit_Logo.htm";
        caption = "Fitting Report";
    } else {
        return;
    }
    std::string page;
    page += "<head>\n";
    page += baseLine() + "\n";
    page += "</head>\n";
    page += "<body>\n";
    page += "<img src=\"images/QuiblenLogo.gif\" width=\"200\">\n";
    page += "</body>\n";
    page += "<div style=\"font-size: 14pt; font-family: Arial;\">" + caption + "</div>\n";
    writePage(htmlFolder() + name, page);
}

void MAKEDATCONTROLSFRAMEFILE() {
    std::string page;
    page += "<head>\n";
    page += baseLine() + "\n";
    page += controlsScript();
    page += "</head>\n";
    page += "<body onload=\"javascript:changebutton(1);\">\n";
    page += "<img src=\"images/RawStats_up.jpg\" name=\"RawStats\" alt=\"Statics for the raw input "
            "data.\" onclick=\"javascript:changebutton(1)\">\n";
    page += "<img src=\"images/AnalytStats_up.jpg\" name=\"AnalytStats\" alt=\"Statics for the "
            "fitted function integrated over each of the intervals for the input data.\" "
            "onclick=\"javascript:changebutton(2)\">\n";
    page += "<img src=\"images/FunctionStats_up.jpg\" name=\"FunctionStats\" alt=\"Statics for the "
            "fitted function integrated from 0 to infinity.\"  onclick=\"javascript:changebutton(3)\">\n";
    page += "</body>\n";
    writePage(htmlFolder() + "Dat_Controls.htm", page);
}

}  // namespace core
