// The running program on a disk that fails it: full, read-only, or a
// read-only folder. The files written earlier keep their bytes, the text box
// stays as the user had it, and every failing write is said once.
//
// Each test runs under every condition the machine offers: the two
// simulated file systems of core::setWriteFaultForTests always; a real
// full tmpfs when the test may mount one (root); a folder without write
// permission (run as root, in a new process of another user's).
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/state.h"
#include "core/text_file.h"
#include "platform/api/dialog.h"
#include "platform/api/windows.h"
#include "reports/fit_report.h"
#include "support/file_bytes.h"
#include "support/other_user.h"
#include "support/program_driver.h"
#include "tests/small_file_system.h"

namespace {

namespace fs = std::filesystem;
using platform::DialogAction;
using test_support::Message;
using test_support::ProgramDriver;
using test_support::ProgramOptions;

enum class Condition { SimulatedFull, SimulatedReadOnly, FullTmpfs, ReadOnlyFolder };

// A program whose folder (its current folder too) can be made to fail.
class FailingDisk : public ::testing::TestWithParam<Condition> {
protected:
    void SetUp() override {
        ProgramOptions options;
        switch (GetParam()) {
            case Condition::FullTmpfs:
                disk_ = std::make_unique<test_support::SmallFileSystem>(4096);
                if (!disk_->mounted()) GTEST_SKIP() << disk_->whyNot();
                options.folder = disk_->folder() / "program";
                break;
            case Condition::ReadOnlyFolder:
                if (::geteuid() == 0) return runAgainAsTheOtherUser();
                break;
            default: break;
        }
        program_ = std::make_unique<ProgramDriver>(options);
    }
    void TearDown() override {
        if (broken_) mend();
        program_.reset();
        disk_.reset();
        std::error_code ec;
        if (!others_.empty()) fs::remove_all(others_, ec);
    }
    // Runs the test's steps, unless the test ran in a process of its own.
    void runSteps(const std::function<void()>& steps) {
        if (others_.empty()) steps();
    }
    ProgramDriver& program() { return *program_; }
    fs::path folder() const { return program_->folder(); }

    void breakDisk() {
        broken_ = true;
        switch (GetParam()) {
            case Condition::SimulatedFull: core::setWriteFaultForTests(core::WriteFault::Full); break;
            case Condition::SimulatedReadOnly: core::setWriteFaultForTests(core::WriteFault::ReadOnly); break;
            case Condition::FullTmpfs: disk_->fill(); break;
            case Condition::ReadOnlyFolder:
                for (const fs::path& p : {folder(), folder() / "HTML_Report_Files"})
                    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_exec);
                break;
        }
    }
    void mend() {
        broken_ = false;
        core::setWriteFaultForTests(core::WriteFault::None);
        if (disk_) disk_->empty();
        if (GetParam() == Condition::ReadOnlyFolder)
            for (const fs::path& p : {folder(), folder() / "HTML_Report_Files"})
                fs::permissions(p, fs::perms::owner_all);
    }

    // One message, with the caption and naming the file.
    void expectOneMessage(const std::string& caption, const std::string& file) {
        ASSERT_EQ(program().messages().size(), 1u);
        EXPECT_EQ(program().messages()[0].caption, caption);
        EXPECT_NE(program().messages()[0].text.find(file), std::string::npos) << program().messages()[0].text;
        program().clearMessages();
    }

private:
    // Root writes into any folder: the test runs again, whole, in a new
    // process of the test program that is the other user alone
    // (runAsOtherUser, which then starts the program anew: a copy of this
    // process, with the threads of the tests before, is not run on), its
    // temporary folder one of that user's. Its result is this test's.
    void runAgainAsTheOtherUser() {
        std::string why;
        const auto reachable = test_support::makeFolderOthersReach("quiblen_failing_disk_", why);
        if (!reachable) GTEST_SKIP() << why;
        others_ = *reachable;
        ASSERT_TRUE(test_support::giveTo(others_, test_support::kOtherUser, test_support::kOtherGroup));
        const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
        // Everything the new process is given is made here: between the fork
        // and the start only system calls are made.
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        std::string filter = std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name();
        std::vector<std::string> environment{"TMPDIR=" + others_.string()};
        for (char** e = environ; *e != nullptr; ++e)
            if (std::string_view(*e).rfind("TMPDIR=", 0) != 0) environment.emplace_back(*e);
        std::vector<char*> argv{const_cast<char*>(self.c_str()), filter.data(), nullptr};
        std::vector<char*> envp;
        for (std::string& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::fflush(stdout);
        const bool passed = test_support::runAsOtherUser([&] {
            ::execve(argv[0], argv.data(), envp.data());
            return false;
        });
        EXPECT_TRUE(passed) << "the test run as user " << test_support::kOtherUser << " failed (said above)";
    }

    std::unique_ptr<test_support::SmallFileSystem> disk_;
    std::unique_ptr<ProgramDriver> program_;
    fs::path others_;  // run as root: the other user's temporary folder
    bool broken_ = false;
};

std::string textBox() { return std::string(core::DATASET_TEXT.TEXT_BOX.trimmed()); }

TEST_P(FailingDisk, TheTextBoxIsKeptWhenItsFilesCannotBeWritten) {
    runSteps([&] {
        program().start();
        ASSERT_TRUE(program().chooseMenu("&Help", "&Load Tutorial 1 data"));
        program().onEditor([](const fs::path& f) { std::ofstream(f) << "Kept line\nand another\n"; });
        ASSERT_TRUE(program().chooseMenu("&Edit", "&Plot text box..."));
        const std::string box = textBox();
        ASSERT_EQ(box, "Kept line{\\n}and another");
        const fs::path work = folder() / "TextBoxInfo.edt", kept = folder() / "TextBoxInfoDefault.edt";
        const std::string workBytes = test_support::fileBytes(work), keptBytes = test_support::fileBytes(kept);
        program().clearMessages();

        // The working file cannot be written: the editor is not started.
        breakDisk();
        const std::size_t edits = program().editedFiles().size();
        ASSERT_TRUE(program().chooseMenu("&Edit", "&Plot text box..."));
        expectOneMessage("File not written", work.string());
        EXPECT_EQ(program().editedFiles().size(), edits);
        EXPECT_EQ(textBox(), box);
        EXPECT_EQ(test_support::fileBytes(work), workBytes);
        EXPECT_EQ(test_support::fileBytes(kept), keptBytes);
        mend();

        // The default file cannot be written after the edit: the edit holds,
        // the earlier default stays.
        program().onEditor([this](const fs::path& f) {
            std::ofstream(f) << "Edited\n";
            breakDisk();
        });
        ASSERT_TRUE(program().chooseMenu("&Edit", "&Plot text box..."));
        expectOneMessage("File not written", kept.string());
        EXPECT_EQ(textBox(), "Edited");
        EXPECT_EQ(test_support::fileBytes(kept), keptBytes);
    });
}

// The settings file is saved at every dialog's OK and every read: its
// failure is said at the first, not again until a save succeeds.
TEST_P(FailingDisk, AFailingSettingsSaveIsSaidOnceUntilASaveSucceeds) {
    runSteps([&] {
        program().start();
        ASSERT_TRUE(program().chooseMenu("&Help", "&Load Tutorial 1 data"));
        // A data file and a settings file of the user's, to read while the
        // disk fails.
        program().answerFileDialog(folder() / "mine.qbl");
        ASSERT_TRUE(program().chooseMenu("&File", "&Save all data sets..."));
        program().answerFileDialog(folder() / "mine.PRM");
        ASSERT_TRUE(program().chooseMenu("&File", "&Save Quiblen parameters..."));
        program().clearMessages();
        const fs::path settings = folder() / "Quiblen.PRM";
        std::string before = test_support::fileBytes(settings);

        breakDisk();
        const struct {
            const char* menu;
            const char* item;
            int dialog;  // 0: a file dialog instead
            const char* file;
        } saves[] = {
            {"&Edit", "&Plot setup...", 114, nullptr},
            {"&Edit", "&Edit Quiblen parameters...", 137, nullptr},
            {"&Edit", "&Free-format file parameters...", 113, nullptr},
            {"&Edit", "&Data conditioning parameters...", 157, nullptr},
            {"&Edit", "&Fitting parameters...", 144, nullptr},
            {"&File", "&Read component data set 1...", 0, "mine.qbl"},
            {"&File", "&Read Quiblen parameters...", 0, "mine.PRM"},
        };
        auto run = [&](const auto& s) {
            if (s.dialog != 0) program().dialogs().runs.push_back({s.dialog, {DialogAction::press(1)}});
            if (s.file) program().answerFileDialog(folder() / s.file);
            ASSERT_TRUE(program().chooseMenu(s.menu, s.item));
        };
        for (int round = 1; round <= 2; ++round) {
            for (const auto& s : saves) {
                SCOPED_TRACE(s.item);
                run(s);
                if (&s == &saves[0])
                    expectOneMessage("Settings not saved", settings.string());
                else
                    EXPECT_TRUE(program().messages().empty());
                EXPECT_EQ(test_support::fileBytes(settings), before);
            }
            // A save that succeeds: the next failure is said again.
            mend();
            run(saves[0]);
            EXPECT_TRUE(program().messages().empty());
            before = test_support::fileBytes(settings);
            breakDisk();
        }
    });
}

TEST_P(FailingDisk, ReportPagesKeepTheirBytesAndTheFailureIsSaid) {
    runSteps([&] {
        program().start();
        ASSERT_TRUE(program().chooseMenu("&Help", "&Load Tutorial 1 data"));
        const fs::path fitReport = folder() / "Fit_Report.htm";
        const std::string fitBytes = test_support::fileBytes(fitReport);
        ASSERT_FALSE(fitBytes.empty());
        const char* const dataPages[] = {"DatReport_Frame.htm", "Dat_Files.htm", "Dat_Report.htm"};
        for (const char* page : dataPages) std::ofstream(folder() / page) << "<html>earlier " << page << "</html>\n";
        program().clearMessages();

        breakDisk();
        // Every plot rewrites the fit report: the page stays, the status says so.
        ASSERT_TRUE(program().chooseMenu("&Help", "&Load Tutorial 1 data"));
        EXPECT_EQ(test_support::fileBytes(fitReport), fitBytes);
        EXPECT_EQ(platform::statusText(platform::kStatusMouseWait), reports::fitReportFailureText("Fit_Report.htm"));
        EXPECT_TRUE(program().messages().empty());
        // The data report's pages: one message naming them, each page as it
        // was; the report is not shown (its pages are not those of now).
        ASSERT_TRUE(program().chooseMenu("&File", "&Show data report..."));
        ASSERT_EQ(program().messages().size(), 1u);
        EXPECT_EQ(program().messages()[0].caption, "Report not shown");
        for (const char* page : dataPages) {
            EXPECT_NE(program().messages()[0].text.find(page), std::string::npos) << page;
            EXPECT_EQ(test_support::fileBytes(folder() / page), "<html>earlier " + std::string(page) + "</html>\n");
        }
    });
}

TEST_P(FailingDisk, TheFramePagesOfStartUpKeepTheirBytesAndTheFailureIsSaid) {
    runSteps([&] {
        const fs::path html = folder() / "HTML_Report_Files";
        fs::create_directories(html);
        const char* const pages[] = {"Dat_Logo.htm", "Fit_Logo.htm", "Dat_Controls.htm"};
        for (const char* page : pages) std::ofstream(html / page) << "earlier " << page << "\n";
        breakDisk();
        program().start();
        bool said = false;
        for (const Message& m : program().messages()) {
            if (m.caption != "Report not written") continue;
            said = true;
            for (const char* page : pages) EXPECT_NE(m.text.find(page), std::string::npos) << m.text;
        }
        EXPECT_TRUE(said);
        for (const char* page : pages)
            EXPECT_EQ(test_support::fileBytes(html / page), "earlier " + std::string(page) + "\n");
    });
}

// "Save plot as BMP file..." replaces the bitmap in one step: the earlier
// bitmap keeps its bytes (no torn header) and the failure is said.
TEST_P(FailingDisk, ThePlotsBitmapKeepsItsBytesAndTheFailureIsSaid) {
    runSteps([&] {
        program().start();
        ASSERT_TRUE(program().chooseMenu("&Help", "&Load Tutorial 1 data"));
        const fs::path bitmap = folder() / "plot.bmp";
        program().answerFileDialog(bitmap);
        ASSERT_TRUE(program().chooseMenu("&File", "&Save plot as BMP file..."));
        const std::string before = test_support::fileBytes(bitmap);
        ASSERT_GT(before.size(), 4096u);
        ASSERT_TRUE(program().chooseMenu("&Help", "&Load Tutorial 2 data"));
        program().clearMessages();

        breakDisk();
        program().answerFileDialog(bitmap);
        ASSERT_TRUE(program().chooseMenu("&File", "&Save plot as BMP file..."));
        expectOneMessage("File not written", bitmap.string());
        EXPECT_EQ(test_support::fileBytes(bitmap), before);
    });
}

INSTANTIATE_TEST_SUITE_P(Conditions, FailingDisk,
                         ::testing::Values(Condition::SimulatedFull, Condition::SimulatedReadOnly, Condition::FullTmpfs,
                                           Condition::ReadOnlyFolder),
                         [](const ::testing::TestParamInfo<Condition>& info) {
                             switch (info.param) {
                                 case Condition::SimulatedFull: return std::string("SimulatedFull");
                                 case Condition::SimulatedReadOnly: return std::string("SimulatedReadOnly");
                                 case Condition::FullTmpfs: return std::string("FullTmpfs");
                                 case Condition::ReadOnlyFolder: return std::string("ReadOnlyFolder");
                             }
                             return std::string();
                         });

}  // namespace
