// ZAV_QSB_INTERFACE: the host's two spectra fitted and combined, results
// re-based to row 1, degenerate modes returned as 0, the diagnostic file,
// and refused calls.
#include "engine/host_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/constants.h"
#include "engine/exports.h"
#include "engine/replacing_file.h"
#include "spectra.h"
#include "support/file_bytes.h"
#include "support/other_user.h"
#include "tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The host's arrays: ND sets of NI rows, a composite of NC rows.
struct HostCall {
    std::int32_t debug = 0, NP = 6, NM = 6, ND = 2, NI = 120, NC = 4003, rescale = 0;
    std::vector<std::int32_t> overlay = std::vector<std::int32_t>(4, 0);
    std::vector<float> dp, data;
    std::vector<std::int32_t> include;
    std::vector<std::int32_t> start = std::vector<std::int32_t>(4, 1);
    std::vector<std::int32_t> stop = std::vector<std::int32_t>(4, 0);
    std::vector<float> compDp = std::vector<float>(4003, -7.0f);
    std::vector<float> compData = std::vector<float>(4003, -7.0f);
    std::vector<std::int32_t> compInclude = std::vector<std::int32_t>(4003, 7);
    std::int32_t compStart = -7, compStop = -7, built = -7;
    std::vector<std::int32_t> function = std::vector<std::int32_t>(6 * 4, 0);
    std::vector<float> target = std::vector<float>(4, 0.0f);
    std::vector<std::int32_t> compFunction = std::vector<std::int32_t>(6, 0);
    float compTarget = 0.0f;
    std::vector<std::int32_t> modeResult = std::vector<std::int32_t>(6 * 4, -7);
    std::vector<float> params = std::vector<float>(6 * 6 * 4, -7.0f);
    std::vector<float> criterion = std::vector<float>(4, -7.0f);
    std::vector<std::int32_t> compModeResult = std::vector<std::int32_t>(6, -7);
    std::vector<float> compParams = std::vector<float>(6 * 6, -7.0f);
    float compCriterion = -7.0f;

    HostCall() {
        dp.assign(NI * 4, -7.0f);
        data.assign(NI * 4, -7.0f);
        include.assign(NI * 4, 0);
    }
    int ik(int i, int k) const { return (i - 1) + NI * (k - 1); }
    static int pjk(int p, int j, int k) { return (p - 1) + 6 * ((j - 1) + 6 * (k - 1)); }

    // Set k at rows from..from+n-1 with overlay code, requested functions.
    void setSet(int k, const spectra::Spectrum& s, int from, std::int32_t code, std::vector<std::int32_t> functions) {
        const int n = static_cast<int>(s.data.size());
        overlay[k - 1] = code;
        start[k - 1] = from;
        stop[k - 1] = from + n - 1;
        for (int i = 0; i < n; ++i) {
            data[ik(from + i, k)] = static_cast<float>(s.data[i]);
            include[ik(from + i, k)] = -1;
        }
        for (int i = 0; i <= n; ++i) dp[ik(from + i, k)] = static_cast<float>(s.edges[i]);
        for (std::size_t j = 0; j < functions.size(); ++j) function[j + 6 * (k - 1)] = functions[j];
    }

    void call() {
        ZAV_QSB_INTERFACE(&debug, &NP, &NM, &ND, &NI, &NC, &rescale, overlay.data(), dp.data(), data.data(),
                          include.data(), start.data(), stop.data(), compDp.data(), compData.data(), compInclude.data(),
                          &compStart, &compStop, &built, function.data(), target.data(), compFunction.data(),
                          &compTarget, modeResult.data(), params.data(), criterion.data(), compModeResult.data(),
                          compParams.data(), &compCriterion);
    }
};

// A mobility-like and an aerodynamic-like spectrum of one aerosol.
HostCall twoSpectra(std::int32_t secondOverlay) {
    HostCall h;
    const std::vector<spectra::Mode> aerosol{{2, 100.0, 0.08, 1.7}, {2, 50.0, 2.0, 1.9}};
    h.setSet(1, spectra::binned(aerosol, 0.01, 0.6, 30), 5, 1, {2, 0, 0, 0, 0, 0});
    h.setSet(2, spectra::binned(aerosol, 0.5, 20.0, 20), 1, secondOverlay, {2, 0, 0, 0, 0, 0});
    return h;
}

TEST(HostEntry, FitsBothSetsAndTheMergedComposite) {
    HostCall h = twoSpectra(4);
    const std::vector<float> set1Data(h.data.begin() + 4, h.data.begin() + 34);
    const std::vector<float> set1Dp(h.dp.begin() + 4, h.dp.begin() + 35);
    h.call();
    // Set 1 came in at rows 5..34 (Start 5, Stop 34) and goes back at
    // rows 1..30 with the host's own values.
    EXPECT_EQ(h.start[0], 1);
    EXPECT_EQ(h.stop[0], 30);
    EXPECT_EQ(std::vector<float>(h.data.begin(), h.data.begin() + 30), set1Data);
    EXPECT_EQ(std::vector<float>(h.dp.begin(), h.dp.begin() + 31), set1Dp);
    EXPECT_EQ(h.start[1], 1);
    EXPECT_EQ(h.stop[1], 20);
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(h.modeResult[6 * (k - 1)], 2) << k;
        EXPECT_GT(h.criterion[k - 1], 0.0f);
        EXPECT_EQ(h.params[HostCall::pjk(5, 1, k)], 1e-30f);
        EXPECT_EQ(h.params[HostCall::pjk(6, 1, k)], 1e30f);
        for (int j = 2; j <= 6; ++j) EXPECT_EQ(h.modeResult[(j - 1) + 6 * (k - 1)], 0);
    }
    EXPECT_EQ(h.built, 1);
    EXPECT_EQ(h.compStart, 1);
    EXPECT_GT(h.compStop, 10);
    EXPECT_GT(h.compData[0], 0.0f);
    EXPECT_NE(h.compModeResult[0], 0);
    EXPECT_GT(h.compCriterion, 0.0f);
    EXPECT_EQ(h.compParams[4], 1e-30f);  // row 5 of mode 1 keeps the pre-fill
}

TEST(HostEntry, SecondSetSuperimposedBuildsNoComposite) {
    HostCall h = twoSpectra(2);
    h.call();
    EXPECT_EQ(h.built, 0);
    EXPECT_EQ(h.compStart, -7);
    EXPECT_EQ(h.compCriterion, -7.0f);
    EXPECT_EQ(h.compDp[0], -7.0f);
    for (int j = 0; j < 6; ++j) EXPECT_EQ(h.compModeResult[j], 0);
    EXPECT_EQ(h.compParams[0], 1e-30f);  // pre-fill
    EXPECT_EQ(h.modeResult[0], 2);
    EXPECT_EQ(h.modeResult[6], 2);
}

TEST(HostEntry, OneUsedSetAfterAnUnusedOneIsNotFittedButReturned) {
    // Set 1 unused, set 2 used: only one used set, the engine fits slots 1
    // and 2 of the call's own staging and nothing left by an earlier call.
    HostCall first = twoSpectra(4);
    first.call();
    HostCall h = twoSpectra(4);
    h.overlay[0] = 0;
    h.call();
    EXPECT_EQ(h.built, 0);
    EXPECT_EQ(h.start[0], 5);  // an unused set gets nothing back
    EXPECT_EQ(h.criterion[0], -7.0f);
    EXPECT_EQ(h.start[1], 1);
    EXPECT_EQ(h.stop[1], 20);
    for (int j = 0; j < 6; ++j) EXPECT_EQ(h.compModeResult[j], 0);
}

TEST(HostEntry, DegenerateModes) {
    struct Case {
        std::int32_t type;
        double total, mean, spread;
        bool degenerate;
    };
    const double widened1_0001 = double(1.0001f);
    const Case cases[] = {
        {2, 10.0, 1.0, 1.0, true},             // geometric SD exactly 1
        {2, 10.0, 1.0, widened1_0001, false},  // just above
        {3, 10.0, 1.0, 1.0, false},            // a Rosin-Rammler shape of 1 is fine
        {1, 10.0, 1.0, 1.0, false},
        {2, double(1e-30f), 1.0, 2.0, true},  // total at the floor
        {2, 2e-30, 1.0, 2.0, false},
        {1, 10.0, 0.0, 2.0, true},   // mean at or below the floor
        {1, 10.0, 1.0, -1.0, true},  // spread at or below the floor
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::hostModeDegenerate(c.type, c.total, c.mean, c.spread), c.degenerate)
            << c.type << " " << c.total << " " << c.mean << " " << c.spread;
}

class HostDiagnostics : public ::testing::Test {
protected:
    fs::path dir, saved;
    void SetUp() override {
        saved = fs::current_path();
        dir = test_support::makeTempFolder("quiblen_qsb_");
        fs::current_path(dir);
    }
    void TearDown() override {
        fs::current_path(saved);
        fs::remove_all(dir);
    }
};

TEST_F(HostDiagnostics, FlagZeroLeavesAnExistingFileAlone) {
    std::ofstream("QSB.out") << "kept\n";
    HostCall h = twoSpectra(2);
    h.call();
    EXPECT_EQ(test_support::fileBytes("QSB.out"), "kept\n");
}

TEST_F(HostDiagnostics, FlagOneWritesInputAndResults) {
    HostCall h = twoSpectra(4);
    h.debug = 1;
    h.call();
    const std::string out = test_support::fileBytes("QSB.out");
    EXPECT_EQ(out.rfind(" NFitParams =            6\n NModes =            6\n", 0), 0u) << out;
    EXPECT_NE(out.find("\nComponent_OverlayMode for mode 2 =    4\n"), std::string::npos);
    EXPECT_NE(out.find("\n------- DATA SET 1 DATA ---------\n"), std::string::npos);
    EXPECT_NE(out.find("\nDp,Data,Include for interval  5"), std::string::npos);
    EXPECT_NE(out.find("              T\n"), std::string::npos);
    EXPECT_NE(out.find("\nFitting function for mode 1 =    2\n"), std::string::npos);
    EXPECT_NE(out.find("\n------- COMPOSITE DATA SET FITTING PARAMETERS ---------\n"), std::string::npos);
    EXPECT_NE(out.find("\n Component data set            2 overlay mode            4\n"), std::string::npos);
    EXPECT_NE(out.find("\n Composite NComponentDataSets =            2, "
                       "User_Number_of_Data_Sets_Combined =            2\n"),
              std::string::npos);
    EXPECT_NE(out.find("\n Composite           2"), std::string::npos);
}

// A file that cannot be written does not stop the call; it is said on the
// standard error, once a run.
TEST_F(HostDiagnostics, AFileThatCannotBeWrittenIsSaidOnce) {
    engine::resetRefusalsReported();
    fs::create_directory("QSB.out");  // cannot be opened as a file
    HostCall h = twoSpectra(4);
    h.debug = 1;
    for (const bool said : {true, false}) {
        testing::internal::CaptureStderr();
        h.call();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("QSB.out not written: it is not a regular file") != std::string::npos, said) << err;
        EXPECT_EQ(h.built, 1);
    }
}

// "QSB.out" is a name the library chose, in whatever folder the host runs
// it from: written as the program writes its own files.
TEST_F(HostDiagnostics, TheFileIsWrittenInOneStepAndOnlyThroughLinksOfItsOwn) {
    engine::resetRefusalsReported();
    HostCall h = twoSpectra(4);
    h.debug = 1;
    fs::create_directory("elsewhere");
    const fs::path victim = dir / "elsewhere" / "victim";
    std::ofstream(victim) << "victim\n";
    fs::create_symlink(victim, "QSB.out");
    // A link of the user's own is followed and stays.
    h.call();
    EXPECT_TRUE(fs::is_symlink("QSB.out"));
    EXPECT_EQ(test_support::fileBytes(victim).rfind(" NFitParams =", 0), 0u);
    // One of another user is not; said once on the standard error.
    std::ofstream(victim) << "victim\n";
    if (!test_support::giveTo("QSB.out", test_support::kOtherUser, test_support::kOtherGroup))
        GTEST_SKIP() << "giving a link to another user needs root";
    for (const bool said : {true, false}) {
        testing::internal::CaptureStderr();
        h.call();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("QSB.out not written") != std::string::npos, said) << err;
        EXPECT_EQ(test_support::fileBytes(victim), "victim\n");
        EXPECT_TRUE(fs::is_symlink("QSB.out"));
        EXPECT_EQ(h.built, 1);
    }
    // Stale temporary files of killed writes go; nothing else is left.
    fs::remove("QSB.out");
    std::ofstream("QSB.out.~qbl0123456789ab.tmp") << "stale\n";
    const timespec old[2] = {{std::time(nullptr) - 120, 0}, {std::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, "QSB.out.~qbl0123456789ab.tmp", old, 0), 0);
    h.call();
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"QSB.out", "elsewhere"}));
}

// "QSB.out" as a link that another user made in a folder of theirs, to a
// file only the user may read, run from that folder: the link is not
// followed although its folder belongs to the one who made it.
TEST_F(HostDiagnostics, ALinkInAFolderOfAnotherUserIsNotFollowed) {
    engine::resetRefusalsReported();
    std::string why;
    const auto base = test_support::makeFolderOthersReach("quiblen_qsb_shared_", why);
    if (!base) GTEST_SKIP() << why;
    const fs::path mine = *base / "mine", victim = mine / "victim", shared = *base / "shared";
    const fs::path theirs = shared / "theirs";
    ASSERT_EQ(::mkdir(mine.c_str(), 0700), 0);
    std::ofstream(victim) << "victim\n";
    ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const bool planted = test_support::runAsOtherUser([&] {
        return ::mkdir(theirs.c_str(), 0755) == 0 && ::symlink(victim.c_str(), (theirs / "QSB.out").c_str()) == 0;
    });
    if (!planted) {
        fs::remove_all(*base);
        GTEST_SKIP() << "acting as another user needs root";
    }
    fs::current_path(theirs);
    HostCall h = twoSpectra(4);
    h.debug = 1;
    testing::internal::CaptureStderr();
    h.call();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("QSB.out not written"), std::string::npos);
    EXPECT_EQ(h.built, 1);
    EXPECT_EQ(test_support::fileBytes(victim), "victim\n");
    EXPECT_EQ(fs::status(victim).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(fs::is_symlink(theirs / "QSB.out"));
    fs::current_path(dir);
    fs::remove_all(*base);
}

// Folders of a scratch folder that another user can reach, made by the
// user: `mode` their permission bits (a shared one 01777 or 0777).
class SharedDiagnostics : public HostDiagnostics {
protected:
    void SetUp() override {
        HostDiagnostics::SetUp();
        engine::resetRefusalsReported();
        std::string why;
        const auto reachable = test_support::makeFolderOthersReach("quiblen_qsb_shared_", why);
        if (!reachable) GTEST_SKIP() << why;
        base = *reachable;
        if (!test_support::runAsOtherUser([] { return true; })) GTEST_SKIP() << "acting as another user needs root";
    }
    void TearDown() override {
        HostDiagnostics::TearDown();
        if (!base.empty()) fs::remove_all(base);
    }
    fs::path shared(const char* name, mode_t mode) {
        const fs::path folder = base / name;
        EXPECT_EQ(::mkdir(folder.c_str(), 0700), 0);
        EXPECT_EQ(::chmod(folder.c_str(), mode), 0);
        return folder;
    }
    // "QSB.out" planted by the other user in the folder, open to everybody.
    static bool plantTheirs(const fs::path& folder) {
        return test_support::runAsOtherUser([&] {
            const int fd = ::open((folder / "QSB.out").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            const bool ok = fd >= 0 && ::write(fd, "theirs\n", 7) == 7 && ::fchmod(fd, 0666) == 0;
            if (fd >= 0) ::close(fd);
            return ok;
        });
    }
    fs::path base;
};

// Another user's "QSB.out" (0666) in a shared folder without the sticky
// bit: the library replaces it by a file of the user's, with the bits the
// umask gives a new file (not left open to the other user).
TEST_F(SharedDiagnostics, AFileOfAnotherUserReplacedBecomesTheUsers) {
    const fs::path folder = shared("open", 0777);
    ASSERT_TRUE(plantTheirs(folder));
    fs::current_path(folder);
    HostCall h = twoSpectra(4);
    h.debug = 1;
    testing::internal::CaptureStderr();
    h.call();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat("QSB.out", &st), 0);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
    EXPECT_EQ(test_support::fileBytes("QSB.out").rfind(" NFitParams =", 0), 0u);
}

// Another user's "QSB.out" in a shared folder with the sticky bit (as
// /tmp), run as a user who may not replace it there: not written, and said
// on the standard error (the other user's file does not stand as if it
// were the diagnostics).
TEST_F(SharedDiagnostics, AFileOfAnotherUserThatCannotBeReplacedIsSaid) {
    const fs::path folder = shared("sticky", 01777);
    ASSERT_TRUE(plantTheirs(folder));
    // The user is a third one, not root (who may replace any file); what it
    // says on its standard error comes back through a pipe.
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const bool ran = test_support::runAsUser(test_support::kThirdUser, test_support::kThirdGroup, [&] {
        ::close(pipe[0]);
        if (::dup2(pipe[1], STDERR_FILENO) < 0 || ::chdir(folder.c_str()) != 0) return false;
        HostCall h = twoSpectra(4);
        h.debug = 1;
        h.call();
        h.call();  // said once
        return h.built == 1;
    });
    ::close(pipe[1]);
    std::string err;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) err.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    ASSERT_TRUE(ran) << err;
    EXPECT_EQ(err, "ZAV_QSB_INTERFACE: QSB.out not written: it belongs to another user\n");
    EXPECT_EQ(test_support::fileBytes(folder / "QSB.out"), "theirs\n");
}

// A write-protected file is left as it is.
TEST_F(HostDiagnostics, AWriteProtectedFileIsLeftAsItIs) {
    engine::resetRefusalsReported();
    std::string why;
    const auto reachable = test_support::makeFolderOthersReach("quiblen_qsb_", why);
    if (!reachable) GTEST_SKIP() << why;
    fs::current_path(*reachable);
    fs::remove_all(dir);
    dir = *reachable;
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    std::ofstream("QSB.out") << "kept\n";
    fs::permissions("QSB.out", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const uid_t user = test_support::testUser();
    ASSERT_TRUE(test_support::giveTo("QSB.out", user, ::getegid()));
    test_support::AccessAs as(user);
    if (!as.ok()) GTEST_SKIP() << "the real user cannot be changed";
    HostCall h = twoSpectra(4);
    h.debug = 1;
    testing::internal::CaptureStderr();
    h.call();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("QSB.out not written"), std::string::npos);
    EXPECT_EQ(test_support::fileBytes("QSB.out"), "kept\n");
    EXPECT_EQ(h.built, 1);
}

TEST(HostEntry, CallsBeyondTheLimitsAreRefused) {
    struct Case {
        const char* what;
        void (*spoil)(HostCall&);
    };
    const Case cases[] = {
        {"five sets", [](HostCall& h) { h.ND = 5; }},
        {"five parameter rows", [](HostCall& h) { h.NP = 5; }},
        {"five modes", [](HostCall& h) { h.NM = 5; }},
        {"stop beyond the rows", [](HostCall& h) { h.stop[1] = h.NI; }},
        {"start below 1", [](HostCall& h) { h.start[0] = 0; }},
        {"stop at the largest index", [](HostCall& h) { h.stop[1] = INT32_MAX; }},
        {"start at the most negative index", [](HostCall& h) { h.start[1] = INT32_MIN; }},
        {"function code far beyond the held-back codes", [](HostCall& h) { h.function[1] = 10001002; }},
        {"composite function code 4", [](HostCall& h) { h.compFunction[0] = 4; }},
    };
    for (const Case& c : cases) {
        HostCall h = twoSpectra(4);
        c.spoil(h);
        const HostCall before = h;
        testing::internal::CaptureStderr();
        h.call();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("ZAV_QSB_INTERFACE"), std::string::npos) << c.what;
        EXPECT_EQ(h.params, before.params) << c.what;
        EXPECT_EQ(h.modeResult, before.modeResult) << c.what;
        EXPECT_EQ(h.built, before.built) << c.what;
    }
}

}  // namespace
