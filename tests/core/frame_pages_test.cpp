#include "core/frame_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/state.h"

namespace core {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class FramePagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("quiblen_frames_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder name with a blank and a character that URLs must encode.
        folder_ = root_ / "My Q#data" / "HTML_Report_Files";
        fs::create_directories(folder_);
        saved_ = APP_STATE.HTML_FOLDER;
        APP_STATE.HTML_FOLDER = folder_.string() + "/";
    }
    void TearDown() override {
        APP_STATE.HTML_FOLDER = saved_;
        fs::remove_all(root_);
    }
    std::string baseLine() const {
        std::string url = "file://" + root_.string() + "/My%20Q%23data/HTML_Report_Files/";
        return "<base href=\"" + url + "\">";
    }
    fs::path root_, folder_;
    decltype(APP_STATE.HTML_FOLDER) saved_;
};

TEST_F(FramePagesTest, LogoPages) {
    MAKELOGOFRAMEFILE_("dat");
    MAKELOGOFRAMEFILE_("fit");
    const std::vector<std::string> dat = lines(folder_ / "Dat_Logo.htm");
    const std::vector<std::string> expected = {
        "<head>",
        baseLine(),
        "</head>",
        "<body>",
        "<img src=\"images/QuiblenLogo.gif\" width=\"200\">",
        "</body>",
        "<div style=\"font-size: 14pt; font-family: Arial;\">Data Report</div>",
    };
    EXPECT_EQ(dat, expected);
    const std::vector<std::string> fit = lines(folder_ / "Fit_Logo.htm");
    ASSERT_EQ(fit.size(), 7u);
    EXPECT_EQ(fit[6], "<div style=\"font-size: 14pt; font-family: Arial;\">Fitting Report</div>");
}

TEST_F(FramePagesTest, ControlsPage) {
    MAKEDATCONTROLSFRAMEFILE();
    const std::vector<std::string> page = lines(folder_ / "Dat_Controls.htm");
    ASSERT_EQ(page.size(), 2u + 43u + 6u);
    EXPECT_EQ(page[1], baseLine());
    EXPECT_EQ(page[2], "<script language=\"JavaScript\">");
    EXPECT_EQ(page[14], "color_default = \"Silver\";");
    EXPECT_EQ(page[15], "color_hilite = \"White\";");
    EXPECT_EQ(page[44], "</script>");
    EXPECT_EQ(page[45], "</head>");
    EXPECT_EQ(page[46], "<body onload=\"javascript:changebutton(1);\">");
    EXPECT_EQ(page[49], "<img src=\"images/FunctionStats_up.jpg\" name=\"FunctionStats\" alt=\"Statics "
                        "for the fitted function integrated from 0 to infinity.\"  "
                        "onclick=\"javascript:changebutton(3)\">");
    EXPECT_EQ(page[50], "</body>");
}

TEST_F(FramePagesTest, MissingFolderOrUnknownKindWritesNothing) {
    MAKELOGOFRAMEFILE_("xyz");
    EXPECT_FALSE(fs::exists(folder_ / "Dat_Logo.htm"));
    EXPECT_FALSE(fs::exists(folder_ / "Fit_Logo.htm"));
    APP_STATE.HTML_FOLDER = (root_ / "absent" / "HTML_Report_Files").string() + "/";
    MAKELOGOFRAMEFILE_("dat");
    MAKEDATCONTROLSFRAMEFILE();
    EXPECT_FALSE(fs::exists(root_ / "absent"));
}

}  // namespace
}  // namespace core
