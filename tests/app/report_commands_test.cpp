// The report and help commands of the real program: the pages written into
// the current folder and handed, through the fitting library's SHELLEXEC,
// to a stand-in for the desktop's opener that records what it receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "core/state.h"
#include "support/program_driver.h"
#include "tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::Message;
using test_support::ProgramDriver;
using test_support::ProgramOptions;

std::string fileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// xdg-open replaced on PATH by a script that appends its argument to a file.
class Opener {
public:
    Opener() {
        dir_ = test_support::makeTempFolder("quiblen_opener_");
        log_ = dir_ / "opened.txt";
        const fs::path script = dir_ / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log_.string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        savedPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", (dir_.string() + ":" + savedPath_).c_str(), 1);
    }
    ~Opener() {
        ::setenv("PATH", savedPath_.c_str(), 1);
        fs::remove_all(dir_);
    }
    // The pages opened so far, waiting up to five seconds for `count`.
    std::vector<std::string> opened(std::size_t count) const {
        std::vector<std::string> pages;
        for (int i = 0; i < 500; ++i) {
            pages.clear();
            std::ifstream in(log_);
            for (std::string l; std::getline(in, l);) pages.push_back(l);
            if (pages.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return pages;
    }

private:
    fs::path dir_, log_;
    std::string savedPath_;
};

// Set k as fitted: one lognormal number mode.
void fitted(int k, float total, float dg, float gsd) {
    auto& R = core::FIT_RESULTS;
    R.MODE_RESULT(1, k) = 2;
    R.FIT_PARAMS(1, 1, k) = total;
    R.FIT_PARAMS(2, 1, k) = dg;
    R.FIT_PARAMS(3, 1, k) = gsd;
    R.N_MODES_FITTED(k) = 1;
}

TEST(ReportCommands, DataReportIsComputedWrittenAndOpened) {
    Opener opener;
    ProgramDriver program;
    program.start();
    EXPECT_FALSE(program.menuEnabled("&File", "&Show data report..."));
    ProgramDriver::loadLognormalSet(1, 40, 1000.0, 0.5, 1.8, 0.01, 20.0);
    fitted(1, 1000.0f, 0.5f, 1.8f);
    core::APP_STATE.PROGRAM_FOLDER = program.folder().string() + "\\sub\\";
    ASSERT_TRUE(program.chooseMenu("&File", "&Show data report..."));

    EXPECT_TRUE(program.messages().empty());
    EXPECT_EQ(opener.opened(1), std::vector<std::string>{(program.folder() / "DatReport_Frame.htm").string()});
    for (const char* page : {"DatReport_Frame.htm", "Dat_Files.htm", "Dat_Report.htm"})
        EXPECT_TRUE(fs::exists(program.folder() / page)) << page;
    EXPECT_NEAR(core::REPORT_STATS(1, 1, 1, 1), 1000.0, 1.0);  // the data
    EXPECT_NEAR(core::REPORT_STATS(1, 1, 1, 3), 1000.0, 0.01);  // the fit from 0 to infinity
    EXPECT_NE(fileText(program.folder() / "Dat_Report.htm").find("id=\"FunctionStats_Table1\""), std::string::npos);
    EXPECT_EQ(core::APP_STATE.PROGRAM_FOLDER.trimmed(), program.folder().string() + "/sub/");
}

TEST(ReportCommands, FitReportListsThePresentSetsAndShowsTheLastStatistics) {
    Opener opener;
    ProgramDriver program;
    program.start();
    ProgramDriver::loadLognormalSet(1);
    fitted(1, 1000.0f, 0.5f, 1.8f);
    ASSERT_TRUE(program.chooseMenu("&File", "&Show data report..."));
    const std::string dataReport = fileText(program.folder() / "Dat_Report.htm");

    // Set 3 joins and set 1 changes; the fit report shows the earlier data
    // report's statistics.
    ProgramDriver::loadLognormalSet(3);
    for (int i = core::DATASET_INFO.FIRST(1); i <= core::DATASET_INFO.LAST(1); ++i)
        core::DATASET_POINTS.POINT_DATA(i) *= 2.0f;
    ASSERT_TRUE(program.chooseMenu("&File", "&Show fit report..."));

    EXPECT_TRUE(program.messages().empty());
    // The opener runs detached, so the two pages may be logged in either order.
    auto opened = opener.opened(2);
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<std::string>{(program.folder() / "DatReport_Frame.htm").string(),
                                                (program.folder() / "FitReport_Frame.htm").string()}));
    const std::string list = fileText(program.folder() / "Fit_Files.htm");
    EXPECT_NE(list.find("#File1\" target=\"Main\" onclick=\"JumpToFile('File1')\">Component data set 1</a>"),
              std::string::npos);
    EXPECT_NE(list.find("#File2\" target=\"Main\" onclick=\"JumpToFile('File2')\">Component data set 3</a>"),
              std::string::npos);
    EXPECT_EQ(list.find("Composite"), std::string::npos);
    const std::string rewritten = fileText(program.folder() / "Dat_Report.htm");
    EXPECT_EQ(rewritten.substr(rewritten.find("RawStats1"), 2000), dataReport.substr(dataReport.find("RawStats1"), 2000));
    EXPECT_NE(rewritten.find("RawStats3"), std::string::npos);

    // While a multi-fit run's list is in use it stays as that run wrote it.
    fs::remove(program.folder() / "Fit_Files.htm");
    core::APP_STATE.MULTIFIT_RUNNING = core::kTrue;
    ASSERT_TRUE(program.chooseMenu("&File", "&Show fit report..."));
    EXPECT_FALSE(fs::exists(program.folder() / "Fit_Files.htm"));
}

TEST(ReportCommands, HelpOpensTheInstalledHelpViewer) {
    Opener opener;
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Quiblen HTML Help"));
    const fs::path viewer = program.folder() / "QuiblenHELP" / "Help_Viewer.htm";
    EXPECT_TRUE(fs::exists(viewer));
    EXPECT_EQ(opener.opened(1), std::vector<std::string>{viewer.string()});
    EXPECT_TRUE(program.messages().empty());
}

TEST(ReportCommands, WithoutTheLibraryThePagesAreWrittenButNotOpened) {
    Opener opener;
    ProgramOptions options;
    options.fittingLibrary = false;
    ProgramDriver program(options);
    program.start();
    program.clearMessages();  // the start-up's "Problem with dll"
    ProgramDriver::loadLognormalSet(1);
    for (const auto& [menu, item] : {std::pair{"&File", "&Show data report..."}, std::pair{"&File", "&Show fit report..."},
                                     std::pair{"&Help", "&Quiblen HTML Help"}})
        ASSERT_TRUE(program.chooseMenu(menu, item)) << item;
    const Message missing{"cannot find ShellExec", "Cannot find ShellExec"};
    EXPECT_EQ(program.messages(), (std::vector<Message>{missing, missing, missing}));
    EXPECT_TRUE(fs::exists(program.folder() / "DatReport_Frame.htm"));
    EXPECT_TRUE(fs::exists(program.folder() / "FitReport_Frame.htm"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(opener.opened(0).empty());
}

TEST(ReportCommands, PagesThatCannotBeWrittenAreReportedOnce) {
    Opener opener;
    ProgramDriver program;
    program.start();
    ProgramDriver::loadLognormalSet(1);
    // Folders stand where two of the pages would go.
    fs::create_directory(program.folder() / "Dat_Files.htm");
    fs::create_directory(program.folder() / "Dat_Report.htm");
    ASSERT_TRUE(program.chooseMenu("&File", "&Show data report..."));
    ASSERT_EQ(program.messages().size(), 1u);
    EXPECT_EQ(program.messages()[0].caption, "Report not written");
    EXPECT_NE(program.messages()[0].text.find("Dat_Files.htm, Dat_Report.htm"), std::string::npos);
    // The frameset itself was written and is opened.
    EXPECT_EQ(opener.opened(1).size(), 1u);
}

}  // namespace
