// The files the running program writes, where others share its folders:
// symbolic links planted under the names the program chooses itself,
// write-protected files, the plot's bitmap, and the text box's working file
// gone while the editor is open.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/api/dialog.h"
#include "platform/api/windows.h"
#include "report_pages.h"
#include "reports/fit_report.h"
#include "support/file_bytes.h"
#include "support/other_user.h"
#include "support/program_driver.h"
#include "tests/app/program_steps.h"
#include "tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::DialogAction;
using test_support::Message;
using test_support::ProgramDriver;
using test_support::ProgramOptions;

std::string textBox() { return std::string(core::DATASET_TEXT.TEXT_BOX.trimmed()); }

// Qt refuses to start in a process whose real and effective users differ
// (as in a program installed set-user-ID): the application is made before
// the real user changes, and the program driver takes it.
void makeTheApplicationFirst() {
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QApplication(argc, argv);
}

// A program started from a folder of its own (where it keeps its settings
// file, its report folder, the text box's default and, as its current
// folder, its working files), with a scratch folder elsewhere for the files
// that links lead to.
class FilesWritten : public ::testing::Test {
protected:
    void SetUp() override {
        // Folders that another user can reach where one can be made (a
        // test that checks access as that user needs them).
        auto folder = [this](const char* prefix) {
            const auto reachable = test_support::makeFolderOthersReach(prefix, unreachable_);
            return reachable ? *reachable : test_support::makeTempFolder(prefix);
        };
        start_ = folder("quiblen_start_");
        scratch_ = folder("quiblen_scratch_");
        ProgramOptions options;
        options.startFolder = start_;
        program_ = std::make_unique<ProgramDriver>(options);
    }
    void TearDown() override {
        program_.reset();
        std::error_code ec;
        fs::remove_all(start_, ec);
        fs::remove_all(scratch_, ec);
    }
    ProgramDriver& program() { return *program_; }
    const fs::path& start() const { return start_; }
    const fs::path& scratch() const { return scratch_; }
    // Why the folders are out of another user's reach; empty when they are not.
    const std::string& unreachable() const { return unreachable_; }

    // A link under `name` in the start folder to `to` in the scratch folder,
    // belonging to another user; false where it cannot be given away.
    bool plant(const std::string& name, const fs::path& to) {
        fs::create_symlink(to, start_ / name);
        return test_support::giveTo(start_ / name, test_support::kOtherUser, test_support::kOtherGroup);
    }

private:
    fs::path start_, scratch_;
    std::string unreachable_;
    std::unique_ptr<ProgramDriver> program_;
};

// Links that another user planted under the names the program chooses
// itself are not followed: the files they lead to keep their bytes, the
// links stay, and each refusal is said once, naming the file.
TEST_F(FilesWritten, LinksOfAnotherUserUnderTheProgramsNamesAreNotFollowed) {
    report_pages::Opener opener;
    const std::vector<std::string> names = {"Quiblen.PRM",      "Fit_Report.htm",      "TextBoxInfo.edt",
                                            "InputData.edt",    "DatReport_Frame.htm", "Dat_Report.htm",
                                            "HTML_Report_Files"};
    fs::create_directory(scratch() / "folder");
    for (const std::string& name : names) {
        if (name != "HTML_Report_Files") std::ofstream(scratch() / name) << "the user's " << name << "\n";
        if (!plant(name, scratch() / (name == "HTML_Report_Files" ? "folder" : name)))
            GTEST_SKIP() << "giving a link to another user needs root";
    }
    // A dangling one: the file it leads to is not created.
    if (!plant("Dat_Files.htm", scratch() / "made.htm")) GTEST_SKIP() << "giving a link to another user needs root";

    program().start();
    ASSERT_TRUE(program().chooseMenu("&Help", "&Load Tutorial 1 data"));
    ASSERT_TRUE(program().chooseMenu("&Help", "&Load Tutorial 1 data"));  // every plot writes the fit report
    EXPECT_EQ(platform::statusText(platform::kStatusMouseWait), reports::fitReportFailureText("Fit_Report.htm"));
    program().dialogs().runs.push_back({114, {DialogAction::press(1)}});  // the settings saved again
    ASSERT_TRUE(program().chooseMenu("&Edit", "&Plot setup..."));
    const std::string box = textBox();
    ASSERT_TRUE(program().chooseMenu("&Edit", "&Plot text box..."));
    ASSERT_TRUE(program().chooseMenu("&Edit", "&Plot text box..."));
    EXPECT_TRUE(program().editedFiles().empty());  // the editor is not started on a file not written
    EXPECT_EQ(textBox(), box);
    ASSERT_TRUE(program().chooseMenu("&Edit", "&Input data..."));
    ASSERT_TRUE(program().chooseMenu("&File", "&Show data report..."));
    ASSERT_TRUE(program().chooseMenu("&File", "&Show data report..."));

    // The report folder's refusal is said once at the start; the reports
    // are not shown without the pages it would have held.
    std::vector<Message> besideReports;
    for (const Message& m : program().messages()) {
        if (m.caption != "Report not shown") {
            besideReports.push_back(m);
            continue;
        }
        EXPECT_NE(m.text.find((start() / "HTML_Report_Files" / "Dat_Logo.htm").string() +
                              ": it was not written at the program's start."),
                  std::string::npos)
            << m.text;
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(program_steps::linkRefusals(name == "HTML_Report_Files" ? besideReports : program().messages(),
                                              start() / name),
                  1u);
        EXPECT_TRUE(fs::is_symlink(start() / name));
        if (name != "HTML_Report_Files") {
            EXPECT_EQ(test_support::fileBytes(scratch() / name), "the user's " + name + "\n");
        }
    }
    EXPECT_EQ(program_steps::linkRefusals(program().messages(), start() / "Dat_Files.htm"), 1u);
    EXPECT_FALSE(fs::exists(scratch() / "made.htm"));
    EXPECT_TRUE(fs::is_empty(scratch() / "folder"));
    // The data report's frameset was refused: nothing is opened.
    EXPECT_TRUE(opener.opened(0).empty());
}

// The user's data file readable by the user alone (0600), with a second
// name the user gave it (a backup): saved again, under any umask, it gets
// no wider bits than it had, and the backup keeps the file saved before.
TEST_F(FilesWritten, ASavedFileWithASecondNameGetsNoWiderBits) {
    program().start();
    ASSERT_TRUE(program().chooseMenu("&Help", "&Load Tutorial 1 data"));
    const fs::path data = scratch() / "d2.qbl", backup = scratch() / "d2.bak";
    program().answerFileDialog(data);
    ASSERT_TRUE(program().chooseMenu("&File", "&Save all data sets..."));
    ASSERT_EQ(::chmod(data.c_str(), 0600), 0);
    ASSERT_EQ(::link(data.c_str(), backup.c_str()), 0);
    const std::string before = test_support::fileBytes(backup);
    for (const mode_t umask : {mode_t{022}, mode_t{0}}) {
        SCOPED_TRACE(umask);
        struct PutBack {
            mode_t mask;
            ~PutBack() { ::umask(mask); }
        } putBack{::umask(umask)};
        ASSERT_TRUE(program().chooseMenu("&Help", "&Load Tutorial 1 data"));
        program().answerFileDialog(data);
        ASSERT_TRUE(program().chooseMenu("&File", "&Save all data sets..."));
        struct stat st {};
        ASSERT_EQ(::stat(data.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(st.st_nlink, 1u);
    }
    struct stat st {};
    ASSERT_EQ(::stat(backup.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(test_support::fileBytes(backup), before);
    EXPECT_EQ(program().messages(), std::vector<Message>{});
}

// The user's own links are followed (a settings file kept in a synced
// folder, say), and stay links.
TEST_F(FilesWritten, TheUsersOwnLinksAreFollowed) {
    fs::create_directory(scratch() / "reports");
    for (const char* name : {"Quiblen.PRM", "Fit_Report.htm", "TextBoxInfoDefault.edt"})
        fs::create_symlink(scratch() / name, start() / name);
    fs::create_symlink(scratch() / "reports", start() / "HTML_Report_Files");
    program().start();
    ASSERT_TRUE(program().chooseMenu("&Help", "&Load Tutorial 1 data"));
    program().onEditor([](const fs::path& f) { std::ofstream(f) << "Kept line\n"; });
    ASSERT_TRUE(program().chooseMenu("&Edit", "&Plot text box..."));
    EXPECT_TRUE(program().messages().empty());
    EXPECT_EQ(test_support::fileBytes(scratch() / "TextBoxInfoDefault.edt"), "Kept line\n");
    EXPECT_NE(test_support::fileBytes(scratch() / "Quiblen.PRM").find("20089"), std::string::npos);
    EXPECT_NE(test_support::fileBytes(scratch() / "Fit_Report.htm").find("<body"), std::string::npos);
    EXPECT_TRUE(fs::exists(scratch() / "reports" / "Dat_Logo.htm"));
    for (const char* name : {"Quiblen.PRM", "Fit_Report.htm", "TextBoxInfoDefault.edt", "HTML_Report_Files"})
        EXPECT_TRUE(fs::is_symlink(start() / name)) << name;
}

// A write-protected settings file is not replaced: said once, although the
// program writes it at start-up, at every dialog's OK and before every
// read. A file of the user's choice that is write-protected is refused each
// time it is chosen.
TEST_F(FilesWritten, WriteProtectedFilesAreNotReplaced) {
    if (!unreachable().empty()) GTEST_SKIP() << unreachable();
    const uid_t user = test_support::testUser();
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // The user may enter the folders and owns the files.
    for (const fs::path& folder : {start(), scratch()})
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    const fs::path settings = start() / "Quiblen.PRM", mine = scratch() / "mine.PRM";
    {
        // A settings file as a first run leaves it.
        ProgramOptions options;
        options.startFolder = start();
        ProgramDriver first(options);
        first.start();
    }
    fs::remove_all(start() / "HTML_Report_Files");
    fs::copy_file(settings, mine);
    const std::string kept = test_support::fileBytes(settings);
    for (const fs::path& f : {settings, mine}) {
        fs::permissions(f, readOnly);
        ASSERT_TRUE(test_support::giveTo(f, user, ::getegid()));
    }
    makeTheApplicationFirst();
    test_support::AccessAs as(user);
    if (!as.ok()) GTEST_SKIP() << "the real user cannot be changed";

    program().start();
    program().dialogs().runs.push_back({137, {DialogAction::press(1)}});
    ASSERT_TRUE(program().chooseMenu("&Edit", "&Edit Quiblen parameters..."));
    for (int i = 0; i < 2; ++i) {
        program().answerFileDialog(mine);
        ASSERT_TRUE(program().chooseMenu("&File", "&Save Quiblen parameters..."));
    }
    EXPECT_EQ(program().messages(),
              (std::vector<Message>{{"Settings not saved", "The settings were not written to " + settings.string() +
                                                               ": it is write-protected. The file keeps the settings "
                                                               "saved before."},
                                    {"File not written", "The file " + mine.string() +
                                                             " was not written: it is "
                                                             "write-protected."},
                                    {"File not written", "The file " + mine.string() +
                                                             " was not written: it is "
                                                             "write-protected."}}));
    for (const fs::path& f : {settings, mine}) {
        EXPECT_EQ(test_support::fileBytes(f), kept);
        EXPECT_EQ(fs::status(f).permissions(), readOnly);
    }
}

// "Save plot as BMP file..." goes through the program's writer: a pipe is
// refused at once (no wait for a reader), a write-protected bitmap is left,
// and a link the user chose is followed.
TEST_F(FilesWritten, ThePlotsBitmapIsWrittenLikeEveryOtherFile) {
    program().start();
    ASSERT_TRUE(program().chooseMenu("&Help", "&Load Tutorial 1 data"));
    const fs::path pipe = scratch() / "pipe.bmp";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    program().answerFileDialog(pipe);
    ASSERT_TRUE(program().chooseMenu("&File", "&Save plot as BMP file..."));
    EXPECT_EQ(program().messages(),
              (std::vector<Message>{{"File not written", "The file " + pipe.string() + " could not be written."}}));
    program().clearMessages();

    const fs::path bitmap = scratch() / "plot.bmp", link = scratch() / "link.bmp";
    fs::create_symlink(bitmap, link);
    program().answerFileDialog(link);
    ASSERT_TRUE(program().chooseMenu("&File", "&Save plot as BMP file..."));
    EXPECT_TRUE(program().messages().empty());
    EXPECT_TRUE(fs::is_symlink(link));
    const QImage saved(QString::fromStdString(bitmap.string()));
    EXPECT_TRUE(saved == program().plotImage().convertToFormat(saved.format()));
}

// The child's side of the test below: with QUIBLEN_BITMAP_FOLDER set, the
// plot saved there once as "expected.bmp", then again and again as
// "plot.bmp" until the process is killed.
TEST(ChildProcess, SavesThePlotsBitmapUntilKilled) {
    const char* folder = std::getenv("QUIBLEN_BITMAP_FOLDER");
    if (folder == nullptr) GTEST_SKIP() << "run by FilesWritten.ABitmapSaveKilledAtAnyMoment in a child process";
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    const fs::path expected = fs::path(folder) / "expected.bmp", ready = fs::path(folder) / "ready";
    program.answerFileDialog(expected);
    ASSERT_TRUE(program.chooseMenu("&File", "&Save plot as BMP file..."));
    std::ofstream(ready) << "saving\n";
    for (;;) {
        program.answerFileDialog(fs::path(folder) / "plot.bmp");
        ASSERT_TRUE(program.chooseMenu("&File", "&Save plot as BMP file..."));
    }
}

// "Save plot as BMP file..." killed at random moments: the bitmap is always
// the earlier one or the new one, whole.
TEST_F(FilesWritten, ABitmapSaveKilledAtAnyMomentLeavesTheOldOrTheNewWhole) {
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const fs::path bitmap = scratch() / "plot.bmp", expected = scratch() / "expected.bmp", ready = scratch() / "ready";
    const std::string earlier = "BM an earlier bitmap\n";
    std::mt19937 random(20240612);
    for (int run = 0; run < 8; ++run) {
        std::ofstream(bitmap) << earlier;
        fs::remove(ready);
        std::string setting = "QUIBLEN_BITMAP_FOLDER=" + scratch().string();
        // The killed child's own program folder goes under the scratch folder.
        fs::create_directories(scratch() / "tmp");
        std::string temporary = "TMPDIR=" + (scratch() / "tmp").string();
        std::vector<char*> env{setting.data(), temporary.data()};
        for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
        env.push_back(nullptr);
        std::string filter = "--gtest_filter=ChildProcess.SavesThePlotsBitmapUntilKilled";
        std::vector<char*> argv{self, filter.data(), nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        const int spawned = ::posix_spawn(&child, self, &quiet, nullptr, argv.data(), env.data());
        posix_spawn_file_actions_destroy(&quiet);
        ASSERT_EQ(spawned, 0);
        for (int i = 0; i < 3000 && !fs::exists(ready); ++i) ::usleep(10000);
        const bool saving = fs::exists(ready);
        if (saving) ::usleep(std::uniform_int_distribution<useconds_t>(0, 60000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(saving) << "the child did not start saving";
        const std::string bytes = test_support::fileBytes(bitmap);
        EXPECT_TRUE(bytes == earlier || bytes == test_support::fileBytes(expected))
            << "run " << run << ": " << bytes.size() << " bytes";
    }
}

// The text box's working file deleted while the editor is open: said, and
// the text box and its default file stay as they were.
TEST_F(FilesWritten, ATextBoxWhoseWorkingFileIsGoneIsKept) {
    program().start();
    ASSERT_TRUE(program().chooseMenu("&Help", "&Load Tutorial 1 data"));
    program().onEditor([](const fs::path& f) { std::ofstream(f) << "Kept line\nand another\n"; });
    ASSERT_TRUE(program().chooseMenu("&Edit", "&Plot text box..."));
    ASSERT_EQ(textBox(), "Kept line{\\n}and another");
    const fs::path kept = start() / "TextBoxInfoDefault.edt", work = start() / "TextBoxInfo.edt";
    const std::string keptBytes = test_support::fileBytes(kept);

    program().onEditor([](const fs::path& f) { fs::remove(f); });
    ASSERT_TRUE(program().chooseMenu("&Edit", "&Plot text box..."));
    EXPECT_EQ(program().messages(),
              (std::vector<Message>{
                  {"File not read", "The file " + work.string() + " could not be read: there is no such file."}}));
    EXPECT_EQ(textBox(), "Kept line{\\n}and another");
    EXPECT_EQ(test_support::fileBytes(kept), keptBytes);
    // The next edit works as before.
    program().onEditor([](const fs::path& f) { std::ofstream(f) << "Edited\n"; });
    ASSERT_TRUE(program().chooseMenu("&Edit", "&Plot text box..."));
    EXPECT_EQ(textBox(), "Edited");
    EXPECT_EQ(test_support::fileBytes(kept), "Edited\n");
}

}  // namespace
