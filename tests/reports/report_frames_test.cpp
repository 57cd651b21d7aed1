/*
 * Tests the HTML report pages: the data and fit framesets, the data set list, the fit file list
 * and the failures when a page cannot be created. Each test makes its own temporary folder the
 * current directory, so pages are read back by bare file name. The fit file list is built over
 * several calls: MAKEMULTIFITFILEFRAME with a blank name and 1 opens a list, a name with 0 adds a
 * link, and a blank name with -1 closes it and writes the page.
 */
#include "reports/report_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_fixture.h"

namespace reports_test {
namespace {

using core::DATASET_INFO;

class ReportFrames : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetInitialState();
        // The folder has a space in it, so the page URLs should show it as %20.
        core::APP_STATE.HTML_FOLDER = "/opt/My Quiblen/HTML_Report_Files/";
    }
};

TEST_F(ReportFrames, Framesets) {
    TempFolder folder("frames");
    // MAKEREPORTFRAME_ takes the report kind, "dat" or "fit", and picks the page names from it.
    ASSERT_TRUE(reports::MAKEREPORTFRAME_("dat").ok());
    ASSERT_TRUE(reports::MAKEREPORTFRAME_("fit").ok());
    const std::string url = "file:///opt/My%20Quiblen/HTML_Report_Files/";
    const std::string frame = "\" marginwidth=\"5\" marginheight=\"5\" scrolling=\"";
    const std::vector<std::string> dat = {
        "<meta charset=\"utf-8\">",
        "<title>Quiblen Data Report</title>",
        "<frameset  rows=\"100,*\" cols=\"200,*\">",
        "    <frame name=\"Logo\" src=\"" + url + "Dat_Logo.htm" + frame + "no\" frameborder=\"0\">",
        "    <frame name=\"Controls\" src=\"" + url + "Dat_Controls.htm" + frame + "no\" frameborder=\"0\">",
        "    <frame name=\"Files\" src=\"Dat_Files.htm" + frame + "auto\" frameborder=\"0\">",
        "    <frame name=\"Main\" src=\"Dat_Report.htm" + frame + "auto\" frameborder=\"0\">",
        "</frameset>",
    };
    // Logo and Controls are loaded from the HTML folder by full file URL; Files and Main are named
    // relative to the report folder.
    EXPECT_EQ(fileLines("DatReport_Frame.htm"), dat);
    const std::vector<std::string> fit = fileLines("FitReport_Frame.htm");
    ASSERT_EQ(fit.size(), 8u);
    EXPECT_EQ(fit[0], "<meta charset=\"utf-8\">");
    EXPECT_EQ(fit[1], "<title>Quiblen Fit Report</title>");
    EXPECT_EQ(fit[3], "    <frame name=\"Logo\" src=\"" + url + "Fit_Logo.htm" + frame + "no\" frameborder=\"0\">");
    // The fit frameset is expected to give its Controls frame an empty source, with no folder URL
    // and no page name.
    EXPECT_EQ(fit[4], "    <frame name=\"Controls\" src=\"" + frame + "no\" frameborder=\"0\">");
    EXPECT_EQ(fit[5], "    <frame name=\"Files\" src=\"Fit_Files.htm" + frame + "auto\" frameborder=\"0\">");
    EXPECT_EQ(fit[6], "    <frame name=\"Main\" src=\"Fit_Report.htm" + frame + "auto\" frameborder=\"0\">");
    // Any kind other than "dat" or "fit" fails.
    EXPECT_FALSE(reports::MAKEREPORTFRAME_("xyz").ok());
}

TEST_F(ReportFrames, DataSetList) {
    TempFolder folder("list");
    auto& I = DATASET_INFO;
    // One component set with 10 intervals still yields a page of head lines with no set links,
    // ending in a blank entity.
    test_support::placeComponentSet(1, 10);
    I.N_SETS = 1;
    ASSERT_TRUE(reports::MAKEFILEFRAMEFILE().ok());
    std::vector<std::string> page = fileLines("Dat_Files.htm");
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.back(), "&nbsp;");
    EXPECT_EQ(page[0], "<meta charset=\"utf-8\">");
    EXPECT_EQ(page[1].rfind("<style> A  {text-decoration : none;}", 0), 0u);

    test_support::placeComponentSet(2, 10);
    // The composite is placed after the two component sets; the list then ends in three links, one
    // per set.
    test_support::placeComposite(10);
    I.N_SETS = 2;
    ASSERT_TRUE(reports::MAKEFILEFRAMEFILE().ok());
    page = fileLines("Dat_Files.htm");
    ASSERT_GE(page.size(), 3u);
    const std::vector<std::string> links(page.end() - 3, page.end());
    // The composite is numbered 5, after the four component slots, and its link text has no number
    // after it.
    const std::vector<std::string> expected = {
        "<a href=\"Dat_Report.htm#RawStats1\" target=\"Main\" onclick=\"SetActiveFile(1)\">Component data set "
        "1</a><br>",
        "<a href=\"Dat_Report.htm#RawStats2\" target=\"Main\" onclick=\"SetActiveFile(2)\">Component data set "
        "2</a><br>",
        "<a href=\"Dat_Report.htm#RawStats5\" target=\"Main\" onclick=\"SetActiveFile(5)\">Composite data set </a><br>",
    };
    EXPECT_EQ(links, expected);
    const std::string text = test_support::fileBytes("Dat_Files.htm");
    // The page script passes the chosen set number on to its parent window through postMessage.
    EXPECT_NE(text.find("postMessage({quiblen: \"SetActiveFile\", set: number}, \"*\")"), std::string::npos);
}

TEST_F(ReportFrames, FitFileListRunsAndClosing) {
    TempFolder folder("fitlist");
    // A closing call and a link with no list open do nothing.
    EXPECT_TRUE(reports::MAKEMULTIFITFILEFRAME(" ", -1).ok());
    EXPECT_TRUE(reports::MAKEMULTIFITFILEFRAME("x", 0).ok());
    EXPECT_FALSE(std::filesystem::exists("Fit_Files.htm"));

    // Opens a list, adds each name, closes it and returns only the lines that start with a link
    // tag.
    auto run = [](const std::vector<std::string>& names) {
        EXPECT_TRUE(reports::MAKEMULTIFITFILEFRAME(" ", 1).ok());
        for (const std::string& n : names) EXPECT_TRUE(reports::MAKEMULTIFITFILEFRAME(n, 0).ok());
        EXPECT_TRUE(reports::MAKEMULTIFITFILEFRAME(" ", -1).ok());
        std::vector<std::string> links;
        for (const std::string& l : fileLines("Fit_Files.htm"))
            if (l.rfind("<a ", 0) == 0) links.push_back(l);
        return links;
    };
    const std::vector<std::string> links = run({"site1.QBL   ", "  lead.QBL", "a<b>&c.QBL"});
    // Trailing blanks are dropped and leading blanks move to the end of the name. The characters
    // <, > and & are written as entities. Anchors count File1, File2, and so on, in call order.
    const std::vector<std::string> expected = {
        "<a href=\"Fit_Report.htm#File1\" target=\"Main\" onclick=\"JumpToFile('File1')\">site1.QBL</a><br>",
        "<a href=\"Fit_Report.htm#File2\" target=\"Main\" onclick=\"JumpToFile('File2')\">lead.QBL  </a><br>",
        "<a href=\"Fit_Report.htm#File3\" target=\"Main\" onclick=\"JumpToFile('File3')\">a&lt;b&gt;&amp;c.QBL</a><br>",
    };
    EXPECT_EQ(links, expected);
    // A file without a table is named with its reason between the links,
    // which go on counting the tables.
    EXPECT_TRUE(reports::MAKEMULTIFITFILEFRAME(" ", 1).ok());
    // The not-fitted entry is a gray span that gives its reason. It takes no File number, so the
    // next link, y.qbl, is still File1.
    reports::appendNotFittedFile("x<1>.qbl  ", "The file x<1>.qbl could not be read: there is no such file.");
    EXPECT_TRUE(reports::MAKEMULTIFITFILEFRAME("y.qbl", 0).ok());
    EXPECT_TRUE(reports::MAKEMULTIFITFILEFRAME(" ", -1).ok());
    const std::vector<std::string> lines = fileLines("Fit_Files.htm");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2],
              "<span style=\"color: Gray\">x&lt;1&gt;.qbl: not fitted. The file x&lt;1&gt;.qbl "
              "could not be read: there is no such file.</span><br>");
    EXPECT_NE(lines.back().find("JumpToFile('File1')\">y.qbl</a>"), std::string::npos);
    // Called after the list is closed, this adds nothing to the next run, which again starts at
    // File1.
    reports::appendNotFittedFile("z.qbl", "closed");  // no list open: nothing
    // a further run starts anew
    const std::vector<std::string> again = run({"Composite data set"});
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NE(again[0].find("#File1\""), std::string::npos);
    EXPECT_NE(test_support::fileBytes("Fit_Files.htm").find("function JumpToFile(file){"), std::string::npos);
}

TEST_F(ReportFrames, PagesThatCannotBeCreatedAreReported) {
    TempFolder folder("blocked");
    // Folders stand where the pages would go.
    for (const char* page : {"DatReport_Frame.htm", "Dat_Files.htm", "Fit_Files.htm"})
        std::filesystem::create_directory(page);
    // The data frameset and the data set list fail at once, because a folder stands where each
    // page would be.
    EXPECT_FALSE(reports::MAKEREPORTFRAME_("dat").ok());
    EXPECT_FALSE(reports::MAKEFILEFRAMEFILE().ok());
    // The list is written whole when it is closed.
    EXPECT_TRUE(reports::MAKEMULTIFITFILEFRAME(" ", 1).ok());
    EXPECT_TRUE(reports::MAKEMULTIFITFILEFRAME("x", 0).ok());
    // Opening the list and adding a link still succeed; only the closing call fails, since it is
    // the one that writes the page.
    EXPECT_FALSE(reports::MAKEMULTIFITFILEFRAME(" ", -1).ok());
    // The text of the list stays readable after the write fails.
    EXPECT_NE(reports::lastFitFileList().find(">x</a>"), std::string::npos);
}

}  // namespace
}  // namespace reports_test
