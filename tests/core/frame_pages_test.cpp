/*
 * Checks the HTML frame pages written into the report folder. The fixture points the program
 * folder at a temporary directory whose name needs URL escaping, points APP_STATE.HTML_FOLDER at a
 * report folder beneath it, and restores both in TearDown. The tests read the written pages back
 * line by line and compare them exactly.
 */
#include "core/frame_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/api/library.h"
#include "tests/temp_folder.h"

namespace core {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines(const fs::path& p) {
    // In binary mode any '\r' stays part of a line, so the exact comparisons also pin '\n' line
    // endings.
    std::ifstream in(p, std::ios::binary);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class FramePagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = test_support::makeTempFolder("quiblen_frames_");
        // The pages go into the report folder of the folder the program was
        // started from; their images are those installed beside the program,
        // in a folder whose name has a blank and a character that URLs must
        // encode.
        folder_ = root_ / "start" / "HTML_Report_Files";
        fs::create_directories(folder_);
        platform::overrideProgramFolder((root_ / "My Q#data").string());
        // APP_STATE is global, so the folder is saved here and put back in TearDown.
        saved_ = APP_STATE.HTML_FOLDER;
        APP_STATE.HTML_FOLDER = folder_.string() + "/";
    }
    void TearDown() override {
        APP_STATE.HTML_FOLDER = saved_;
        platform::overrideProgramFolder("");
        fs::remove_all(root_);
    }
    std::string baseLine() const {
        // The blank becomes %20 and '#' becomes %23. The base points at the program folder's
        // HTML_Report_Files, not at the report folder the pages are written to.
        std::string url = "file://" + root_.string() + "/My%20Q%23data/HTML_Report_Files/";
        return "<base href=\"" + url + "\">";
    }
    fs::path root_, folder_;
    decltype(APP_STATE.HTML_FOLDER) saved_;
};

TEST_F(FramePagesTest, LogoPages) {
    (void)MAKELOGOFRAMEFILE_("dat");
    (void)MAKELOGOFRAMEFILE_("fit");
    const std::vector<std::string> dat = lines(folder_ / "Dat_Logo.htm");
    // Exactly these eight lines, with the title div after </body>.
    const std::vector<std::string> expected = {
        "<head>",
        "<meta charset=\"utf-8\">",  // the page's character set
        baseLine(),
        "</head>",
        "<body>",
        "<img src=\"images/QuiblenLogo.gif\" width=\"200\">",
        "</body>",
        "<div style=\"font-size: 14pt; font-family: Arial;\">Data Report</div>",
    };
    EXPECT_EQ(dat, expected);
    const std::vector<std::string> fit = lines(folder_ / "Fit_Logo.htm");
    // The fit page matches the data page except for its last line; ASSERT stops before fit[7] is
    // read from a shorter page.
    ASSERT_EQ(fit.size(), 8u);
    EXPECT_EQ(fit[7], "<div style=\"font-size: 14pt; font-family: Arial;\">Fitting Report</div>");
}

TEST_F(FramePagesTest, ControlsPage) {
    (void)MAKEDATCONTROLSFRAMEFILE();
    const std::vector<std::string> page = lines(folder_ / "Dat_Controls.htm");
    ASSERT_GT(page.size(), 10u);
    EXPECT_EQ(page[0], "<head>");
    EXPECT_EQ(page[1], "<meta charset=\"utf-8\">");
    EXPECT_EQ(page[2], baseLine());
    EXPECT_EQ(page[3], "<script language=\"JavaScript\">");
    // The last seven lines: script end, body and the three buttons.
    const std::vector<std::string> tail(page.end() - 7, page.end());
    const std::vector<std::string> expectedTail = {
        "</script>",
        "</head>",
        "<body onload=\"javascript:changebutton(1);\">",
        "<img src=\"images/RawStats_up.jpg\" name=\"RawStats\" alt=\"Statics for the raw input data.\" "
        "onclick=\"javascript:changebutton(1)\">",
        "<img src=\"images/AnalytStats_up.jpg\" name=\"AnalytStats\" alt=\"Statics for the fitted function "
        "integrated over each of the intervals for the input data.\" onclick=\"javascript:changebutton(2)\">",
        "<img src=\"images/FunctionStats_up.jpg\" name=\"FunctionStats\" alt=\"Statics for the fitted function "
        "integrated from 0 to infinity.\"  onclick=\"javascript:changebutton(3)\">",
        "</body>",
    };
    EXPECT_EQ(tail, expectedTail);
    // The frames talk by messages: the request to the data report page and
    // the two requests the script answers.
    std::string script;
    for (const std::string& l : page) script += l + "\n";
    for (const char* piece :
         {"postMessage({quiblen: \"HighlightTable\", table: Tables[ActiveButton] + ActiveFile}",
          "m.quiblen == \"GetMainFile\"", "m.quiblen == \"SetActiveFile\"", "Tables[2] = \"AnalytStats_Table\""})
        EXPECT_NE(script.find(piece), std::string::npos) << piece;
    // The script must not use document.all.
    EXPECT_EQ(script.find("document.all"), std::string::npos);
}

TEST_F(FramePagesTest, ReportColours) {
    EXPECT_EQ(reportColorName(1), "Silver");
    EXPECT_EQ(reportColorName(2), "White");
    // Numbers other than 1 and 2 give an empty name.
    EXPECT_EQ(reportColorName(3), "");
}

TEST_F(FramePagesTest, MissingFolderOrUnknownKindWritesNothing) {
    (void)MAKELOGOFRAMEFILE_("xyz");
    // An unknown kind writes neither logo page.
    EXPECT_FALSE(fs::exists(folder_ / "Dat_Logo.htm"));
    EXPECT_FALSE(fs::exists(folder_ / "Fit_Logo.htm"));
    APP_STATE.HTML_FOLDER = (root_ / "absent" / "HTML_Report_Files").string() + "/";
    (void)MAKELOGOFRAMEFILE_("dat");
    (void)MAKEDATCONTROLSFRAMEFILE();
    // A report folder that does not exist is not created by either writer.
    EXPECT_FALSE(fs::exists(root_ / "absent"));
}

}  // namespace
}  // namespace core
