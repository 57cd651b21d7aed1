// What another user of the machine can make of the files the program names
// itself, tried as that user: each attack is planted by a child process
// running as the other user alone, in folders that user may write (a shared
// start folder with the sticky bit, folders of their own), against a file
// of the user's that only the user may read. The user then runs the program
// as usual.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/state.h"
#include "support/file_bytes.h"
#include "support/other_user.h"
#include "support/program_driver.h"
#include "tests/app/program_steps.h"

namespace {

namespace fs = std::filesystem;
using platform::DialogAction;
using test_support::Message;
using test_support::ProgramDriver;
using test_support::ProgramOptions;

constexpr const char* kSecret = "the user's private text\n";

// Files under the folder (links not followed) that belong to the user, that
// others may read, and that hold the secret.
std::vector<fs::path> secretsOthersMayRead(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        if ((st.st_mode & S_IROTH) == 0) continue;
        if (test_support::fileBytes(entry.path()).find(kSecret) != std::string::npos) found.push_back(entry.path());
    }
    return found;
}

struct Folders {
    fs::path base;    // reachable by the other user, the user's
    fs::path start;   // the start folder, shared: 01777
    fs::path mine;    // the user's own folder, 0700
    fs::path victim;  // a file of the user's in it, 0600
    fs::path theirs;  // a folder the other user makes (in the start folder)
};

// One attack: what the other user plants (false when it could not), what
// the user then does, and the name whose refusal is said.
struct Attack {
    const char* what;
    std::function<bool(const Folders&)> plant;
    std::function<void(ProgramDriver&, const Folders&)> use;
    std::function<fs::path(const Folders&)> refused;  // empty: nothing to refuse
};

void loadTutorialTwice(ProgramDriver& program, const Folders&) {
    // Every plot writes the fit report; the settings are written again.
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    program.dialogs().runs.push_back({114, {DialogAction::press(1)}});
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot setup..."));
}

bool link(const fs::path& to, const fs::path& at) {
    std::error_code ec;
    fs::create_symlink(to, at, ec);
    return !ec;
}

bool write(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}

bool folder(const fs::path& f) { return ::mkdir(f.c_str(), 0755) == 0; }

TEST(SharedFolders, TheOtherUsersLinksAndFilesLeaveTheUsersFilesAlone) {
    std::string why;
    const auto base = test_support::makeFolderOthersReach("quiblen_shared_", why);
    if (!base) GTEST_SKIP() << why;
    // The folder goes whichever way the test ends.
    struct Remove {
        fs::path folder;
        ~Remove() {
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    } remove{*base};
    if (!test_support::runAsOtherUser([] { return true; })) GTEST_SKIP() << "acting as another user needs root";
    Folders f{*base, *base / "start", *base / "mine", *base / "mine" / "victim.txt", *base / "start" / "theirs"};

    const Attack attacks[] = {
        {"a planted link as the damaged settings file's copy",
         [](const Folders& f) {
             return write(f.start / "Quiblen.PRM", "not a settings file\n") &&
                    link(f.victim, f.start / "Quiblen.PRM.damaged");
         },
         loadTutorialTwice, [](const Folders& f) { return f.start / "Quiblen.PRM.damaged"; }},
        {"the settings file as a link to a file only the user may read",
         [](const Folders& f) { return link(f.victim, f.start / "Quiblen.PRM"); }, loadTutorialTwice,
         [](const Folders& f) { return f.start / "Quiblen.PRM"; }},
        {"a report folder of theirs holding links",
         [](const Folders& f) {
             return folder(f.start / "HTML_Report_Files") &&
                    link(f.victim, f.start / "HTML_Report_Files" / "Dat_Logo.htm") &&
                    link(f.victim, f.start / "HTML_Report_Files" / "Fit_Logo.htm");
         },
         loadTutorialTwice, [](const Folders& f) { return f.start / "HTML_Report_Files" / "Dat_Logo.htm"; }},
        {"a link as the report folder, leading into the user's folder",
         [](const Folders& f) { return link(f.mine, f.start / "HTML_Report_Files"); }, loadTutorialTwice,
         [](const Folders& f) { return f.start / "HTML_Report_Files"; }},
        {"a data folder of theirs with the fit report page as a link",
         [](const Folders& f) {
             // The data file is the user's saved one, copied by them.
             const std::string data = test_support::fileBytes(f.base / "tutorial.qbl");
             return folder(f.theirs) && write(f.theirs / "spectrum.qbl", data) &&
                    link(f.victim, f.theirs / "Fit_Report.htm");
         },
         [](ProgramDriver& program, const Folders& f) {
             for (int i = 0; i < 2; ++i) {
                 program.answerFileDialog(f.theirs / "spectrum.qbl");
                 ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
             }
         },
         [](const Folders& f) { return f.theirs / "Fit_Report.htm"; }},
        {"the text box's default as a link to a file only the user may read",
         [](const Folders& f) { return link(f.victim, f.start / "TextBoxInfoDefault.edt"); },
         [](ProgramDriver& program, const Folders& f) {
             loadTutorialTwice(program, f);
             // Read at the first plot, written when the text box is edited.
             EXPECT_EQ(std::string(core::DATASET_TEXT.TEXT_BOX.view()).find("private"), std::string::npos);
             program.onEditor([](const fs::path& file) { std::ofstream(file) << "Edited\n"; });
             ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot text box..."));
         },
         [](const Folders& f) { return f.start / "TextBoxInfoDefault.edt"; }},
        {"a file of the user's named as a temporary file once was", [](const Folders&) { return true; },
         loadTutorialTwice, nullptr},
    };

    for (const Attack& attack : attacks) {
        SCOPED_TRACE(attack.what);
        // Fresh folders: the start folder shared as /tmp is, the user's own
        // private, the victim readable by the user alone.
        for (const fs::path& p : {f.start, f.mine}) fs::remove_all(p);
        ASSERT_EQ(::mkdir(f.start.c_str(), 0700), 0);
        ASSERT_EQ(::chmod(f.start.c_str(), 01777), 0);
        ASSERT_EQ(::mkdir(f.mine.c_str(), 0700), 0);
        ASSERT_TRUE(write(f.victim, kSecret));
        ASSERT_EQ(::chmod(f.victim.c_str(), 0600), 0);
        const fs::path backup = f.start / "Quiblen.PRM.backup.tmp";
        ASSERT_TRUE(write(backup, "the user's backup\n"));
        const timespec old[2] = {{std::time(nullptr) - 600, 0}, {std::time(nullptr) - 600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, backup.c_str(), old, 0), 0);
        if (!fs::exists(f.base / "tutorial.qbl")) {
            // A data file of the user's, saved by the program.
            ProgramDriver program;
            program.start();
            ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
            program.answerFileDialog(f.base / "tutorial.qbl");
            ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
            ASSERT_EQ(::chmod((f.base / "tutorial.qbl").c_str(), 0644), 0);
        }
        ASSERT_TRUE(test_support::runAsOtherUser([&] { return attack.plant(f); }));

        ProgramOptions options;
        options.startFolder = f.start;
        ProgramDriver program(options);
        program.start();
        attack.use(program, f);
        // The program went on: the data are loaded and plotted.
        EXPECT_GT(core::DATASET_INFO.N_INTERVALS(1), 0);

        struct stat st {};
        ASSERT_EQ(::stat(f.victim.c_str(), &st), 0);
        EXPECT_EQ(test_support::fileBytes(f.victim), kSecret);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(std::distance(fs::directory_iterator(f.mine), fs::directory_iterator()), 1);
        EXPECT_EQ(secretsOthersMayRead(f.base), std::vector<fs::path>{});
        EXPECT_FALSE(fs::exists(f.start / "Quiblen.PRM.damaged") && !fs::is_symlink(f.start / "Quiblen.PRM.damaged"));
        EXPECT_EQ(test_support::fileBytes(backup), "the user's backup\n");
        if (attack.refused) {
            const fs::path refused = attack.refused(f);
            EXPECT_EQ(program_steps::linkRefusals(program.messages(), refused), 1u) << refused;
            EXPECT_TRUE(fs::is_symlink(refused)) << refused;
        } else {
            EXPECT_EQ(program.messages(), std::vector<Message>{});
        }
    }
}

}  // namespace
