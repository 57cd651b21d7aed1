// What another user of the machine can make of the files the program names
// itself, tried as that user: each attack is planted by a child process
// running as the other user alone, in folders that user may write (a shared
// start folder with the sticky bit, folders of their own), against a file
// of the user's that only the user may read. The user then runs the program
// as usual.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/module_state.h"
#include "app/multifit_grid.h"
#include "core/state.h"
#include "platform/api/windows.h"
#include "support/file_bytes.h"
#include "support/other_user.h"
#include "support/program_driver.h"
#include "tests/app/program_steps.h"
#include "tests/app/report_pages.h"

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
    std::function<bool(const Folders&)> mine;  // what the user had there before (may be empty)
    std::function<void(ProgramDriver&, const Folders&)> use;
    std::function<fs::path(const Folders&)> refused;  // empty: nothing to refuse
    // Why, as the message says it: a link of another user (the link then
    // stays), or a folder of theirs.
    const char* reason = "symbolic link that belongs to another user";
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
        {"a planted link as the copy of the user's damaged settings file",
         [](const Folders& f) { return link(f.victim, f.start / "Quiblen.PRM.damaged"); },
         [](const Folders& f) { return write(f.start / "Quiblen.PRM", "not a settings file\n"); }, loadTutorialTwice,
         [](const Folders& f) { return f.start / "Quiblen.PRM.damaged"; }},
        {"a damaged settings file of theirs and a link as its copy",
         [](const Folders& f) {
             return write(f.start / "Quiblen.PRM", "not a settings file\n") &&
                    link(f.victim, f.start / "Quiblen.PRM.damaged");
         },
         nullptr, loadTutorialTwice, [](const Folders& f) { return f.start / "Quiblen.PRM"; },
         "could not be read: it belongs to another user"},
        {"the settings file as a link to a file only the user may read",
         [](const Folders& f) { return link(f.victim, f.start / "Quiblen.PRM"); }, nullptr, loadTutorialTwice,
         [](const Folders& f) { return f.start / "Quiblen.PRM"; }},
        {"a report folder of theirs holding links",
         [](const Folders& f) {
             return folder(f.start / "HTML_Report_Files") &&
                    link(f.victim, f.start / "HTML_Report_Files" / "Dat_Logo.htm") &&
                    link(f.victim, f.start / "HTML_Report_Files" / "Fit_Logo.htm");
         },
         nullptr, loadTutorialTwice, [](const Folders& f) { return f.start / "HTML_Report_Files"; },
         ": it belongs to another user."},
        {"a link as the report folder, leading into the user's folder",
         [](const Folders& f) { return link(f.mine, f.start / "HTML_Report_Files"); }, nullptr, loadTutorialTwice,
         [](const Folders& f) { return f.start / "HTML_Report_Files"; }},
        {"a data folder of theirs with the fit report page as a link",
         [](const Folders& f) {
             // The data file is the user's saved one, copied by them.
             const std::string data = test_support::fileBytes(f.base / "tutorial.qbl");
             return folder(f.theirs) && write(f.theirs / "spectrum.qbl", data) &&
                    link(f.victim, f.theirs / "Fit_Report.htm");
         },
         nullptr,
         [](ProgramDriver& program, const Folders& f) {
             for (int i = 0; i < 2; ++i) {
                 program.answerFileDialog(f.theirs / "spectrum.qbl");
                 ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
             }
         },
         [](const Folders& f) { return f.theirs / "Fit_Report.htm"; }},
        {"the text box's default as a link to a file only the user may read",
         [](const Folders& f) { return link(f.victim, f.start / "TextBoxInfoDefault.edt"); }, nullptr,
         [](ProgramDriver& program, const Folders& f) {
             loadTutorialTwice(program, f);
             // Read at the first plot, written when the text box is edited.
             EXPECT_EQ(std::string(core::DATASET_TEXT.TEXT_BOX.view()).find("private"), std::string::npos);
             program.onEditor([](const fs::path& file) { std::ofstream(file) << "Edited\n"; });
             ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot text box..."));
         },
         [](const Folders& f) { return f.start / "TextBoxInfoDefault.edt"; }},
        {"a file of the user's named as a temporary file once was", [](const Folders&) { return true; }, nullptr,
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
        if (attack.mine) {
            ASSERT_TRUE(attack.mine(f));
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
            EXPECT_EQ(program_steps::refusals(program.messages(), refused, attack.reason), 1u) << refused;
            const bool link = std::string_view(attack.reason).find("symbolic link") != std::string_view::npos;
            EXPECT_EQ(fs::is_symlink(refused), link) << refused;
        } else {
            EXPECT_EQ(program.messages(), std::vector<Message>{});
        }
    }
}

// A session of the user's beside another user: a scratch folder both can
// reach (the user's), the user's private folder `mine` (0700) holding
// `victim` (0600), and a data file of the user's saved by the program.
// Skipped, saying why, where the test cannot act as another user.
class BesideAnotherUser : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        const auto reachable = test_support::makeFolderOthersReach("quiblen_beside_", why);
        if (!reachable) GTEST_SKIP() << why;
        base = *reachable;
        if (!test_support::runAsOtherUser([] { return true; })) GTEST_SKIP() << "acting as another user needs root";
        mine = base / "mine";
        victim = mine / "victim.txt";
        ASSERT_EQ(::mkdir(mine.c_str(), 0700), 0);
        ASSERT_TRUE(write(victim, kSecret));
        ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
        data = base / "tutorial.qbl";
        ProgramDriver program;
        program.start();
        ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
        program.answerFileDialog(data);
        ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
        ASSERT_EQ(::chmod(data.c_str(), 0644), 0);
    }
    void TearDown() override {
        std::error_code ec;
        if (!base.empty()) fs::remove_all(base, ec);
    }
    // A folder of the user's under the scratch folder, with `mode`.
    fs::path shared(const char* name, mode_t mode) const {
        const fs::path f = base / name;
        EXPECT_EQ(::mkdir(f.c_str(), 0700), 0);
        EXPECT_EQ(::chmod(f.c_str(), mode), 0);
        return f;
    }
    // Files the other user writes (bits as given, whatever their umask).
    static bool plant(const fs::path& file, const std::string& text, mode_t mode = 0644) {
        return test_support::runAsOtherUser([&] { return write(file, text) && ::chmod(file.c_str(), mode) == 0; });
    }
    // The user's private folder holds what it held, unchanged.
    void expectMineUnchanged(std::size_t entries = 1) const {
        EXPECT_EQ(test_support::fileBytes(victim), kSecret);
        EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(mine), fs::directory_iterator())),
                  entries);
    }
    static ProgramOptions startingIn(const fs::path& start) {
        ProgramOptions options;
        options.startFolder = start;
        return options;
    }
    fs::path base, mine, victim, data;
};

// The tutorial's data loaded, then each report asked for in turn, the
// messages said before cleared: `check` looks at what the program said and
// did about it.
void showEachReport(ProgramDriver& program, const std::function<void()>& check) {
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    for (const char* item : {"&Show data report...", "&Show fit report..."}) {
        SCOPED_TRACE(item);
        program.clearMessages();
        ASSERT_TRUE(program.chooseMenu("&File", item));
        check();
    }
}

// What `act` gives back, run in a child process as the given user, with
// `temporary` as its temporary folder (TMPDIR): it comes back through a
// pipe. `ran` is false when the child could not be that user or `act` gave
// nothing back.
struct SaidAsUser {
    bool ran = false;
    std::string said;
};
SaidAsUser runAsUserSaying(uid_t user, gid_t group, const fs::path& temporary,
                           const std::function<std::optional<std::string>()>& act) {
    SaidAsUser result;
    int pipe[2];
    if (::pipe(pipe) != 0) return result;
    result.ran = test_support::runAsUser(user, group, [&] {
        ::close(pipe[0]);
        ::setenv("TMPDIR", temporary.c_str(), 1);
        const std::optional<std::string> said = act();
        return said && ::write(pipe[1], said->data(), said->size()) == static_cast<ssize_t>(said->size());
    });
    ::close(pipe[1]);
    char buffer[512];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        result.said.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    return result;
}

// The frameset and every page it shows: files of the user's, holding
// nothing of what the other user planted.
void expectOnlyTheUsersPages(const fs::path& frameset, const std::string& planted) {
    std::vector<fs::path> pages{frameset};
    for (const auto& [frame, page] : report_pages::framesOf(frameset)) pages.push_back(page);
    for (const fs::path& page : pages) {
        struct stat st {};
        ASSERT_EQ(::lstat(page.c_str(), &st), 0) << page;
        EXPECT_TRUE(S_ISREG(st.st_mode)) << page;
        EXPECT_EQ(st.st_uid, ::geteuid()) << page;
        EXPECT_EQ(test_support::fileBytes(page).find(planted), std::string::npos) << page;
    }
}

// Pages another user planted with a script, in the shared start folder or
// in a report folder of theirs: a report is opened only when every page it
// shows is the user's and written now; otherwise it is not opened, and one
// message says why. (Root, as this test runs, may replace the planted pages
// in the shared folder: they become the user's, as written now.)
TEST_F(BesideAnotherUser, AReportShowsNoPageOfAnotherUser) {
    report_pages::Opener opener;
    const std::string planted = "<script>alert('theirs')</script>";
    const std::vector<std::string> fixedPages{"HTML_Report_Files/Dat_Logo.htm", "HTML_Report_Files/Fit_Logo.htm",
                                              "HTML_Report_Files/Dat_Controls.htm"};
    struct Case {
        const char* what;
        std::vector<std::string> pages;  // planted, under the start folder
        bool shown;
        const char* said = "";  // what the message says of the logo page
        bool later = false;     // the pages planted after the reports (the folder before the start)
    };
    const Case cases[] = {
        {"pages of theirs in the shared start folder", {"Dat_Report.htm", "Dat_Files.htm", "Fit_Files.htm"}, true},
        {"a report folder of theirs", fixedPages, false, "Logo.htm: it belongs to another user."},
        {"an empty report folder of theirs, filled once the reports are written", fixedPages, false,
         "Logo.htm: it was not written at the program's start.", true},
    };
    std::size_t opened = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path start = base / "start";
        fs::remove_all(start);
        shared("start", 01777);
        auto plantPages = [&] {
            return test_support::runAsOtherUser([&] {
                bool ok = true;
                for (const std::string& page : c.pages) ok = ok && write(start / page, planted + "\n");
                return ok;
            });
        };
        ASSERT_TRUE(test_support::runAsOtherUser(
            [&] { return c.shown || ::mkdir((start / "HTML_Report_Files").c_str(), 0755) == 0; }));
        if (!c.later) {
            ASSERT_TRUE(plantPages());
        }
        ProgramDriver program(startingIn(start));
        program.start();
        showEachReport(program, [&] {
            if (c.shown) {
                EXPECT_EQ(program.messages(), std::vector<Message>{});
                const std::vector<std::string> pages = opener.opened(++opened);
                ASSERT_EQ(pages.size(), opened);
                expectOnlyTheUsersPages(pages.back(), planted);
            } else {
                ASSERT_EQ(program.messages().size(), 1u);
                EXPECT_EQ(program.messages()[0].caption, "Report not shown");
                EXPECT_NE(program.messages()[0].text.find(c.said), std::string::npos) << program.messages()[0].text;
            }
        });
        if (c.later) {
            ASSERT_TRUE(plantPages());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(opener.opened(opened).size(), opened);
        if (!c.shown) {
            for (const std::string& page : c.pages) {
                EXPECT_EQ(test_support::fileBytes(start / page), planted + "\n");
            }
        }
    }
}

// The working folder inside a folder another user may change (one of
// theirs, or one every user may write without the sticky bit): they could
// exchange it, pages and all, between the program's checks and the
// browser's reading, so no report is handed to the browser, and the one
// message names that folder. In the user's own folder the report opens.
TEST_F(BesideAnotherUser, AReportIsHandedOverOnlyWhereNoOtherUserCanExchangeIt) {
    report_pages::Opener opener;
    const fs::path theirs = shared("public", 01777) / "att", open = shared("open", 0777);
    ASSERT_TRUE(test_support::runAsOtherUser([&] { return folder(theirs) && ::chmod(theirs.c_str(), 0777) == 0; }));
    struct Case {
        const char* what;
        fs::path start;
        fs::path named;  // the folder the message names; empty: shown
    };
    const Case cases[] = {
        {"inside a folder of theirs", theirs / "S", theirs},
        {"inside a folder every user may write", open / "S", open},
        {"in a folder of the user's own", shared("own", 0755) / "S", {}},
    };
    std::size_t opened = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(folder(c.start));
        ProgramDriver program(startingIn(c.start));
        program.start();
        showEachReport(program, [&] {
            if (c.named.empty()) {
                EXPECT_EQ(program.messages(), std::vector<Message>{});
                EXPECT_EQ(opener.opened(++opened).size(), opened);
            } else {
                ASSERT_EQ(program.messages().size(), 1u);
                EXPECT_EQ(program.messages()[0].caption, "Report not shown");
                EXPECT_NE(program.messages()[0].text.find("the folder " + c.named.string() + " on the way"),
                          std::string::npos)
                    << program.messages()[0].text;
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(opener.opened(opened).size(), opened);
    }
}

// Whether the other user could change the page once it is handed over:
// write it, or put another file in its place, in a folder on its way that
// is theirs or that they may write without the sticky bit. Asked as that
// user, so that the system's own checks decide (access control lists
// included).
bool otherUserCanChange(const fs::path& page) {
    return test_support::runAsOtherUser([&] {
        if (::access(page.c_str(), W_OK) == 0) return true;
        for (fs::path f = page.parent_path();; f = f.parent_path()) {
            struct stat st {};
            if (::stat(f.c_str(), &st) == 0 && (st.st_uid == test_support::kOtherUser ||
                                                ((st.st_mode & S_ISVTX) == 0 && ::access(f.c_str(), W_OK | X_OK) == 0)))
                return true;
            if (f == f.parent_path()) return false;
        }
    });
}

bool hasSetfacl() { return std::system("setfacl --version >/dev/null 2>&1") == 0; }

// Layouts of the user's own start folder in which the other user may write
// what the program writes there: access control lists that name them (an
// entry for them or their group on the folder, a default entry that the
// files made in it take), the user's pages left open to everybody, and a
// umask of 000. No report is handed over with a page the other user could
// change (the folder's list refuses it, naming the folder); where the pages
// can be made safe (bits of 0644 at most, whatever the umask, the old page
// or the folder's default list), the report is shown.
TEST_F(BesideAnotherUser, NoReportIsHandedOverWithAPageTheOtherUserCanChange) {
    if (!hasSetfacl()) GTEST_SKIP() << "setfacl is not installed (Debian's acl)";
    report_pages::Opener opener;
    const std::string them = std::to_string(test_support::kOtherUser);
    const std::string theirGroup = std::to_string(test_support::kOtherGroup);
    const std::vector<std::string> pages{"Dat_Report.htm", "DatReport_Frame.htm", "Dat_Files.htm",
                                         "Fit_Report.htm", "FitReport_Frame.htm", "Fit_Files.htm"};
    struct Layout {
        const char* what;
        mode_t mode;       // the start folder's
        std::string acl;   // setfacl's arguments on it
        bool openPages;    // the user's own pages there before, 0666
        mode_t umask;      // the program's
        const char* said;  // empty: shown; else why not
    };
    const Layout layouts[] = {
        {"an entry for them", 0700, "-m u:" + them + ":rwx", false, 022,
         "may be written by another user its access control list names"},
        {"an entry for their group", 0700, "-m g:" + theirGroup + ":rwx", false, 022,
         "may be written by the users of a group its access control list names"},
        {"a default entry for them", 0755, "-d -m u:" + them + ":rwx", false, 022, ""},
        {"the user's pages open to everybody", 0755, "", true, 022, ""},
        {"a umask of 000", 0755, "", false, 0, ""},
    };
    std::size_t opened = 0;
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.what);
        const fs::path start = shared(("start" + std::to_string(&l - layouts)).c_str(), l.mode);
        if (!l.acl.empty()) {
            ASSERT_EQ(std::system(("setfacl " + l.acl + " '" + start.string() + "'").c_str()), 0);
        }
        if (l.openPages)
            for (const std::string& page : pages) {
                ASSERT_TRUE(write(start / page, "the user's page\n"));
                ASSERT_EQ(::chmod((start / page).c_str(), 0666), 0);
            }
        {
            struct PutBack {
                mode_t mask;
                ~PutBack() { ::umask(mask); }
            } putBack{::umask(l.umask)};
            ProgramDriver program(startingIn(start));
            program.start();
            showEachReport(program, [&] {
                const bool refused =
                    program.messages().size() == 1 && program.messages()[0].caption == "Report not shown";
                EXPECT_EQ(refused, *l.said != '\0');
                if (refused) {
                    EXPECT_NE(program.messages()[0].text.find("the folder " + start.string() +
                                                              " on the way to its "
                                                              "pages " +
                                                              l.said),
                              std::string::npos)
                        << program.messages()[0].text;
                    return;
                }
                EXPECT_EQ(program.messages(), std::vector<Message>{});
                const std::vector<std::string> shown = opener.opened(++opened);
                ASSERT_EQ(shown.size(), opened);
                std::vector<fs::path> handedOver{shown.back()};
                for (const auto& [frame, page] : report_pages::framesOf(shown.back())) handedOver.push_back(page);
                for (const fs::path& page : handedOver) {
                    EXPECT_FALSE(otherUserCanChange(page)) << page;
                    struct stat st {};
                    ASSERT_EQ(::stat(page.c_str(), &st), 0);
                    EXPECT_EQ(st.st_mode & 07777 & ~0644u, 0u) << page;
                }
            });
        }
        struct stat folder {};
        ASSERT_EQ(::stat((start / "HTML_Report_Files").c_str(), &folder), 0);
        EXPECT_EQ(folder.st_mode & 07777 & ~0755u, 0u);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(opener.opened(opened).size(), opened);
    }
}

// Two accounts of the machine whose own group is the same (as nobody and
// sync are on Debian, or every user on a system that gives all the group
// "users"), the first one's uid and group and the second one's uid; none
// when the machine has no such accounts.
struct SharedGroup {
    uid_t user, other;
    gid_t group;
};
std::optional<SharedGroup> accountsSharingTheirGroup() {
    std::map<gid_t, std::vector<uid_t>> byGroup;
    ::setpwent();
    while (const passwd* pw = ::getpwent())
        if (pw->pw_uid != 0) byGroup[pw->pw_gid].push_back(pw->pw_uid);
    ::endpwent();
    for (auto& [group, users] : byGroup) {
        std::sort(users.begin(), users.end());
        users.erase(std::unique(users.begin(), users.end()), users.end());
        if (users.size() >= 2 && ::getgrgid(group) != nullptr) return SharedGroup{users.back(), users.front(), group};
    }
    return std::nullopt;
}

// One of two users whose own group is the same runs the program in a folder
// of theirs that the group may write (0770). The group lists no member, and
// is still not that user's alone: the other may write there too. No report
// is handed over, and the message names the folder.
TEST_F(BesideAnotherUser, AGroupThatIsAnotherUsersOwnIsNotTheUsersAlone) {
    const std::optional<SharedGroup> accounts = accountsSharingTheirGroup();
    if (!accounts) GTEST_SKIP() << "no two accounts of the machine have the same group as their own";
    const fs::path start = shared("group", 0770), temporary = shared("temporary", 0700);
    ASSERT_TRUE(test_support::giveTo(start, accounts->user, accounts->group));
    ASSERT_TRUE(test_support::giveTo(temporary, accounts->user, accounts->group));
    // What the program said, and how many pages it opened.
    const auto [ran, said] =
        runAsUserSaying(accounts->user, accounts->group, temporary, [&]() -> std::optional<std::string> {
            report_pages::Opener opener;
            ProgramDriver program(startingIn(start));
            program.start();
            std::string text;
            showEachReport(program, [&] {
                for (const Message& m : program.messages()) text += m.caption + ": " + m.text + "\n";
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            return text + "opened " + std::to_string(opener.opened(0).size()) + "\n";
        });
    ASSERT_TRUE(ran) << said;
    const std::string refused = "Report not shown: The data report was not opened in the browser: the folder " +
                                start.string() + " on the way to its pages may be written by other users of its group";
    EXPECT_NE(said.find(refused), std::string::npos) << said;
    EXPECT_EQ(report_pages::count(said, "Report not shown: "), 2u) << said;
    EXPECT_NE(said.find("opened 0\n"), std::string::npos) << said;
}

// Another user's folder holds a link "data" to the user's private folder.
// A file chosen through it that is not there: the read fails and no folder
// changes, so the program's pages never go into the private folder. The
// user's own file chosen through it is read (the user's choice), but its
// folder is not entered (said once). Through the user's own link the
// folder is entered, and the next file dialog starts there.
TEST_F(BesideAnotherUser, TheFolderOfAChosenFileIsEnteredOnlyThroughTheUsersLinks) {
    report_pages::Opener opener;
    const fs::path start = shared("start", 01777), theirs = shared("public", 01777) / "theirs";
    const fs::path own = shared("own", 0755);
    fs::copy_file(data, mine / "mine.qbl");
    fs::copy_file(data, own / "own.qbl");
    fs::create_symlink(own, start / "ownlink");
    ASSERT_TRUE(test_support::runAsOtherUser(
        [&] { return ::mkdir(theirs.c_str(), 0755) == 0 && ::symlink(mine.c_str(), (theirs / "data").c_str()) == 0; }));
    ProgramDriver program(startingIn(start));
    program.start();

    program.answerFileDialog(theirs / "data" / "nothere.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    ASSERT_EQ(program.messages().size(), 1u);
    EXPECT_EQ(program.messages()[0].caption, "File not read");
    EXPECT_EQ(fs::current_path(), start);

    for (int i = 0; i < 2; ++i) {
        program.answerFileDialog(theirs / "data" / "mine.qbl");
        ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
        EXPECT_EQ(core::DATASET_INFO.PRESENT(1), 1);
        EXPECT_EQ(fs::current_path(), start);
    }
    EXPECT_EQ(program_steps::linkRefusals(program.messages(), theirs / "data"), 1u);
    ASSERT_TRUE(program.chooseMenu("&File", "&Show data report..."));
    EXPECT_EQ(opener.opened(1).size(), 1u);
    EXPECT_TRUE(fs::exists(start / "Dat_Report.htm"));
    expectMineUnchanged(2);

    program.clearMessages();
    program.answerFileDialog(start / "ownlink" / "own.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    EXPECT_EQ(program.messages(), std::vector<Message>{});
    EXPECT_TRUE(fs::equivalent(fs::current_path(), own));
    program.answerFileDialog(std::nullopt);
    ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 2..."));
    EXPECT_TRUE(fs::equivalent(program.fileDialogRequests().back().initialFolder, own));
}

// A shared folder of data files, where another user planted a link to a
// data file in the user's private folder: "Fit All" passes over the link,
// naming it with its reason at the end and in the file list, and nothing
// of the private file reaches the shared folder's report.
TEST_F(BesideAnotherUser, FitAllPassesOverLinksOfAnotherUser) {
    const fs::path spectra = shared("spectra", 01777);
    fs::copy_file(data, spectra / "a.qbl");
    fs::copy_file(data, spectra / "b.qbl");
    // The private file: the user's data under a title of its own.
    std::string text = test_support::fileBytes(data);
    const std::size_t title = text.find("Title : ");
    ASSERT_NE(title, std::string::npos);
    text.replace(title + 8, text.find('\n', title) - title - 8, "PRIVATE SPECTRUM");
    ASSERT_TRUE(write(mine / "private.qbl", text));
    const fs::path link = spectra / "link_data.qbl";
    ASSERT_TRUE(
        test_support::runAsOtherUser([&] { return ::symlink((mine / "private.qbl").c_str(), link.c_str()) == 0; }));

    ProgramDriver program;
    program.start();
    program.answerFileDialog(spectra / "a.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Plot and fit multiple data sets (MultiPlot and MultiFit)..."));
    ASSERT_EQ(app::listedCount(), 3);
    const auto& b = app::detail::moduleState().MULTIFIT_GRID->GRID_BOX;
    program.clickWindow(platform::kMultiFitUnit, (b(1, 1, 1) + b(3, 1, 1)) / 2, (b(2, 1, 1) + b(4, 1, 1)) / 2);

    ASSERT_EQ(program.messages().size(), 1u);
    EXPECT_EQ(program.messages()[0].caption, "Files not fitted");
    EXPECT_NE(program.messages()[0].text.find("\nlink_data.qbl - The file " + link.string() +
                                              " could not be read: it is a symbolic link that belongs to another user"),
              std::string::npos)
        << program.messages()[0].text;
    const std::string list = test_support::fileBytes(spectra / "Fit_Files.htm");
    EXPECT_NE(list.find("link_data.qbl: not fitted. The file " + link.string() +
                        " could not be read: it is a symbolic link that belongs to another user"),
              std::string::npos)
        << list;
    // A click on it reads nothing either.
    const std::optional<app::GridCell> cell = app::gridCellNamed("link_data");
    ASSERT_TRUE(cell);
    program.clearMessages();
    program.clickWindow(platform::kMultiFitUnit, (b(1, cell->column, cell->row) + b(3, cell->column, cell->row)) / 2,
                        (b(2, cell->column, cell->row) + b(4, cell->column, cell->row)) / 2);
    ASSERT_EQ(program.messages().size(), 1u);
    EXPECT_EQ(program.messages()[0].caption, "File not read");
    for (const auto& entry : fs::directory_iterator(spectra))
        if (!entry.is_symlink()) {
            EXPECT_EQ(test_support::fileBytes(entry.path()).find("PRIVATE"), std::string::npos) << entry.path();
        }
    EXPECT_EQ(std::string(core::DATASET_TEXT.PLOT_TITLE(1).trimmed()).find("PRIVATE"), std::string::npos);
    expectMineUnchanged(2);
}

// Another user's settings file and text box default in the shared start
// folder: not taken (said once each), the built-in values used, and
// nothing of them reaches the user's data files.
TEST_F(BesideAnotherUser, FilesTheProgramNamesItselfAreTakenOnlyFromTheUser) {
    const fs::path start = shared("start", 01777);
    std::string settings;
    {
        ProgramDriver first;
        first.start();
        settings = test_support::fileBytes(first.folder() / "Quiblen.PRM");
    }
    const std::size_t extension = settings.find("Default data file extension");
    ASSERT_NE(extension, std::string::npos);
    settings.replace(extension + 50, settings.find('\n', extension) - extension - 50, "EVL");
    ASSERT_TRUE(plant(start / "Quiblen.PRM", settings));
    ASSERT_TRUE(plant(start / "TextBoxInfoDefault.edt", "Planted text box\n"));
    program_steps::writeTable(base / "table.txt");

    ProgramDriver program(startingIn(start));
    program.start();
    EXPECT_EQ(core::APP_STATE.DEFAULT_EXTENSION.trimmed(), "DAT");
    // A table read (no text box of its own): the first plot reads the default.
    core::DIALOG_STATE.FF_DIALOG_OPTION = core::kTrue;
    for (int i = 0; i < 2; ++i) {
        program.answerFileDialog(base / "table.txt");
        ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
        ASSERT_TRUE(program.chooseMenu("&File", "&New data set..."));
        program.answerFileDialog(base / "table.txt");
        ASSERT_TRUE(program.chooseMenu("&File", "&Read component data set 1..."));
    }
    EXPECT_EQ(std::string(core::DATASET_TEXT.TEXT_BOX.trimmed()).find("Planted"), std::string::npos);
    program.answerFileDialog(base / "saved.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
    EXPECT_EQ(test_support::fileBytes(base / "saved.qbl").find("Planted"), std::string::npos);
    for (const char* name : {"Quiblen.PRM", "TextBoxInfoDefault.edt"}) {
        const std::string file = (start / name).string();
        EXPECT_EQ(std::count_if(program.messages().begin(), program.messages().end(),
                                [&](const Message& m) {
                                    return m.text.find(file + " could not be read: it belongs to another user") !=
                                           std::string::npos;
                                }),
                  1)
            << name;
    }
}

// In a folder open to everybody without the sticky bit, another user's
// files under the program's names (open to everybody) are replaced by
// files of the user's with the bits the umask gives a new file. (The
// reports are written but not shown: the other user could exchange them.)
TEST_F(BesideAnotherUser, AFileOfAnotherUserReplacedBecomesTheUsers) {
    report_pages::Opener opener;
    const fs::path start = shared("start", 0777);
    const char* const names[] = {"Fit_Report.htm", "Quiblen.PRM", "Dat_Report.htm", "FitReport_Frame.htm"};
    for (const char* name : names) ASSERT_TRUE(plant(start / name, "theirs\n", 0666));
    ProgramDriver program(startingIn(start));
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    program.dialogs().runs.push_back({114, {DialogAction::press(1)}});  // the settings saved
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot setup..."));
    ASSERT_TRUE(program.chooseMenu("&File", "&Show data report..."));
    ASSERT_TRUE(program.chooseMenu("&File", "&Show fit report..."));
    EXPECT_EQ(std::count_if(program.messages().begin(), program.messages().end(),
                            [](const Message& m) { return m.caption == "Report not shown"; }),
              2);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        struct stat st {};
        ASSERT_EQ(::stat((start / name).c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, ::geteuid());
        EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
        EXPECT_NE(test_support::fileBytes(start / name), "theirs\n");
    }
}

// In a shared folder with the sticky bit, another user hard-links files of
// the user's that are open to everybody (0666) under the program's names:
// the user's files keep their bytes and bits, and the files the program
// writes in their place are the user's with the bits the umask gives a new
// file, not those of the inode the other user chose.
TEST_F(BesideAnotherUser, AHardLinkOfAnotherUserChoosesNoBitsOfTheUsersNewFiles) {
    std::string settings;
    {
        ProgramDriver first;
        first.start();
        settings = test_support::fileBytes(first.folder() / "Quiblen.PRM");
    }
    const mode_t mask = ::umask(022);
    struct PutBack {
        mode_t mask;
        ~PutBack() { ::umask(mask); }
    } putBack{mask};
    // The settings file linked: one the program reads, and a damaged one,
    // which it keeps as a copy before writing its own.
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "a damaged settings file" : "a settings file");
        const std::string round = damaged ? "2" : "1";
        const fs::path start = shared(("start" + round).c_str(), 01777), own = shared(("own" + round).c_str(), 0755);
        const char* const names[] = {"Fit_Report.htm", "Quiblen.PRM", "InputData.edt"};
        auto mine = [&](const std::string& name) {
            if (name != "Quiblen.PRM") return "the user's " + name;
            return damaged ? std::string("not a settings file\n") : settings;
        };
        for (const char* name : names) {
            ASSERT_TRUE(write(own / name, mine(name)));
            ASSERT_EQ(::chmod((own / name).c_str(), 0666), 0);
        }
        ASSERT_TRUE(test_support::runAsOtherUser([&] {
            for (const char* name : names)
                if (::link((own / name).c_str(), (start / name).c_str()) != 0) return false;
            return true;
        }));

        ProgramDriver program(startingIn(start));
        program.start();
        ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));  // the fit report
        program.dialogs().runs.push_back({114, {DialogAction::press(1)}});  // the settings saved
        ASSERT_TRUE(program.chooseMenu("&Edit", "&Plot setup..."));
        ASSERT_TRUE(program.chooseMenu("&Edit", "&Input data..."));
        std::vector<std::string> written(std::begin(names), std::end(names));
        if (damaged) written.push_back("Quiblen.PRM.damaged");
        for (const std::string& name : written) {
            SCOPED_TRACE(name);
            struct stat st {};
            ASSERT_EQ(::stat((start / name).c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, ::geteuid());
            EXPECT_EQ(st.st_mode & 07777, 0644u);
            EXPECT_EQ(st.st_nlink, 1u);
        }
        for (const char* name : names) {
            SCOPED_TRACE(name);
            struct stat st {};
            ASSERT_EQ(::stat((own / name).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0666u);
            EXPECT_EQ(test_support::fileBytes(own / name), mine(name));
        }
    }
}

// A plain user (not root, who may write anywhere) starts the program in a
// folder they cannot write: the settings cannot be saved, and the message
// says what becomes of them, whether or not the folder held a settings
// file from before.
TEST_F(BesideAnotherUser, ASettingsFileThatCannotBeWrittenIsSaidAsItIs) {
    std::string settings;
    {
        ProgramDriver first;
        first.start();
        settings = test_support::fileBytes(first.folder() / "Quiblen.PRM");
    }
    struct Case {
        const char* what;
        bool before;  // a settings file of the user's there from before
        std::string says;
    };
    const Case cases[] = {
        {"no settings file before", false, "; the settings of this session will not be kept."},
        {"a settings file of the user's before", true, "; the file keeps the settings saved before."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path start = base / (c.before ? "locked_before" : "locked");
        ASSERT_TRUE(folder(start));
        if (c.before) {
            ASSERT_TRUE(write(start / "Quiblen.PRM", settings));
            ASSERT_TRUE(
                test_support::giveTo(start / "Quiblen.PRM", test_support::kThirdUser, test_support::kThirdGroup));
        }
        // The program's own folder is made in a temporary folder of that
        // user's, wherever the tests' TMPDIR lies.
        const fs::path temporary = base / (std::string(c.before ? "temporary_before" : "temporary"));
        ASSERT_TRUE(folder(temporary));
        ASSERT_TRUE(test_support::giveTo(temporary, test_support::kThirdUser, test_support::kThirdGroup));
        // What the program said, a line each.
        const auto [ran, said] = runAsUserSaying(test_support::kThirdUser, test_support::kThirdGroup, temporary,
                                                 [&]() -> std::optional<std::string> {
                                                     ProgramDriver program(startingIn(start));
                                                     program.start();
                                                     std::string text;
                                                     for (const Message& m : program.messages())
                                                         if (m.caption == "Settings not saved") text += m.text + "\n";
                                                     return text;
                                                 });
        ASSERT_TRUE(ran) << said;
        EXPECT_EQ(said, "The settings could not be written to " + (start / "Quiblen.PRM").string() + c.says + "\n");
        EXPECT_EQ(fs::exists(start / "Quiblen.PRM"), c.before);
    }
}

}  // namespace
