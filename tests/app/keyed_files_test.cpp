// The program's own keyed files chosen from the File menu as a user would
// choose them: fitting profiles, free-format templates and settings files.
// A file of another kind (empty, random bytes, a system text file, a file
// of one of the program's other kinds) or one that breaks off is refused
// with one message naming it, and nothing changes; a profile gives back
// every value it saved, to the bit; a profile for sets of other sizes is
// taken but for its rows, which it names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/state.h"
#include "support/file_bytes.h"
#include "support/program_driver.h"
#include "support/same_state.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProgramDriver;
using test_support::StateSnapshot;

void writeFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

std::vector<std::string> fileLines(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// 64 KB of random bytes, the same in every run.
std::string randomBytes() {
    std::mt19937 random(41);
    std::string s(64 * 1024, '\0');
    for (char& c : s) c = static_cast<char>(random() & 0xFF);
    return s;
}

// A text file of the system's (any that is there), else one like it.
std::string systemTextFile() {
    for (const char* p : {"/etc/services", "/etc/passwd", "/etc/os-release"})
        if (fs::is_regular_file(p)) return test_support::fileBytes(p);
    return "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n";
}

// A kind of keyed file: its extension, the command that reads it and the
// one that saves it.
struct Kind {
    const char* name;
    const char* extension;
    const char* read;
    const char* save;
};

const Kind kProfile{"fitting profile", ".pfl", "&Read conditioning/fitting parameters...",
                    "&Save conditioning/fitting parameters..."};
const Kind kTemplate{"free-format file template", ".fff", "&Read free-format file template...",
                     "&Save free-format file template..."};
const Kind kSettings{"Quiblen parameter file", ".PRM", "&Read Quiblen parameters...", "&Save Quiblen parameters..."};

void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

void save(ProgramDriver& program, const Kind& kind, const fs::path& file) {
    program.answerFileDialog(file);
    ASSERT_TRUE(program.chooseMenu("&File", kind.save));
    ASSERT_TRUE(fs::exists(file)) << file;
}

// Reads the file as the kind and expects it refused: one "File not read"
// naming the file (and the words given), and nothing changed, on disk
// neither.
void expectRefused(ProgramDriver& program, const Kind& kind, const fs::path& file, const std::string& words) {
    SCOPED_TRACE(file.filename().string());
    const StateSnapshot before(program.folder() / "Quiblen.PRM");
    program.clearMessages();
    program.answerFileDialog(file);
    ASSERT_TRUE(program.chooseMenu("&File", kind.read));
    ASSERT_EQ(program.messages().size(), 1u);
    EXPECT_EQ(program.messages()[0].caption, "File not read");
    const std::string& text = program.messages()[0].text;
    EXPECT_NE(text.find(file.string()), std::string::npos) << text;
    EXPECT_NE(text.find(words), std::string::npos) << text;
    test_support::expectSameState(before, StateSnapshot(program.folder() / "Quiblen.PRM"));
    EXPECT_FALSE(fs::exists(program.folder() / "Quiblen.PRM.damaged"));
}

class WrongKind : public ::testing::TestWithParam<Kind> {};

TEST_P(WrongKind, IsRefusedByItsFirstLineAndChangesNothing) {
    const Kind& kind = GetParam();
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    const fs::path dir = program.folder() / "wrong";
    fs::create_directory(dir);
    auto named = [&](const std::string& stem) { return dir / (stem + kind.extension); };

    // Files of the program's other kinds, saved by it.
    std::vector<fs::path> others;
    for (const Kind* other : {&kProfile, &kTemplate, &kSettings}) {
        if (other->extension == kind.extension) continue;
        const fs::path saved = dir / (std::string("saved") + other->extension);
        save(program, *other, saved);
        fs::copy_file(saved, named(std::string("a ") + other->name));
        others.push_back(named(std::string("a ") + other->name));
    }
    program.answerFileDialog(dir / "data.qbl");
    ASSERT_TRUE(program.chooseMenu("&File", "&Save all data sets..."));
    fs::copy_file(dir / "data.qbl", named("a data file"));
    others.push_back(named("a data file"));

    const std::string notOfKind = std::string("it is not a ") + kind.name;
    writeFile(named("empty"), "");
    expectRefused(program, kind, named("empty"), "it is empty");
    writeFile(named("random"), randomBytes());
    expectRefused(program, kind, named("random"), notOfKind);
    writeFile(named("system"), systemTextFile());
    expectRefused(program, kind, named("system"), notOfKind);
    // Another kind is refused by its first line or, where that line reads
    // like this kind's, by the first of its lines that does not.
    for (const fs::path& other : others) expectRefused(program, kind, other, "could not be read");
    program.savePlotPng(std::string("wrong_kind_") + (kind.extension + 1));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, WrongKind, ::testing::Values(kProfile, kTemplate, kSettings));

// A profile or template that breaks off, or holds a value that does not
// read: refused whole, naming the line.
TEST(DamagedKeyedFiles, ProfilesAndTemplatesAreTakenWholeOrNotAtAll) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    for (const Kind* kind : {&kProfile, &kTemplate}) {
        SCOPED_TRACE(kind->name);
        const fs::path good = program.folder() / (std::string("good") + kind->extension);
        save(program, *kind, good);
        const std::vector<std::string> lines = fileLines(good);
        // Values different from the state's, so that a partial read would
        // show.
        std::vector<std::string> changed = lines;
        for (std::size_t i : {std::size_t{2}, std::size_t{3}}) changed[i] = changed[i].substr(0, 50) + "    7";
        // Cut in the middle.
        const fs::path cut = program.folder() / (std::string("cut") + kind->extension);
        const std::size_t half = kind == &kProfile ? lines.size() / 2 : 6;
        writeFile(cut, joined({changed.begin(), changed.begin() + static_cast<long>(half)}));
        expectRefused(program, *kind, cut, "it breaks off after line " + std::to_string(half));
        // Text where a number must stand.
        const fs::path text = program.folder() / (std::string("text") + kind->extension);
        std::vector<std::string> damaged = changed;
        damaged[4] = damaged[4].substr(0, 50) + "x7#!";
        writeFile(text, joined(damaged));
        expectRefused(program, *kind, text, "line 5 cannot be read");
    }
}

// Tutorial 1's set, a frozen spread of nine digits and values of every
// size: the profile saved, the tutorial loaded anew, the profile read back
// gives every value as it was, to the bit.
TEST(FittingProfile, GivesBackEveryValueItSaved) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    auto& F = core::FIT_SETTINGS;
    auto& C = core::CONDITIONING;
    auto& I = core::DATASET_INFO;
    auto& P = core::DATASET_POINTS;
    F.FREEZE(3, 3, 1) = 1;
    F.PARAM(3, 3, 1) = 1.19804358f;
    F.FREEZE(1, 2, 1) = 1;
    F.PARAM(1, 2, 1) = 123456.79f;
    F.FREEZE(2, 6, 4) = 1;
    F.PARAM(2, 6, 4) = -3.3333333e-31f;
    C.TARGET_CRITERION(1) = 0.0123456789f;
    C.MIN_FREQ_VALUE(2) = 7.1234567e-9f;
    C.MAXMIN_FREQ_RATIO(3) = 98765.43f;
    I.FIT_START(1) = 0.0234567891f;
    I.FIT_END(1) = 9.87654321f;
    P.DATA_CORR(I.FIRST(1) + 4) = 1.0f / 3.0f;
    P.POINT_INCLUDE(I.FIRST(1) + 6) = core::kFalse;
    const core::FIT_SETTINGS_t fitSaved = F;
    const core::CONDITIONING_t conditioningSaved = C;
    const core::Real start = I.FIT_START(1), end = I.FIT_END(1);
    const fs::path profile = program.folder() / "kept.pfl";
    save(program, kProfile, profile);
    // Only the digits differ from the 1PG15.4 fields of old: 15 characters
    // from column 51.
    const std::string frozen = "    Mode 3, parameter 3 freeze parameter value   :      1.1980436\n";
    EXPECT_NE(test_support::fileBytes(profile).find(frozen), std::string::npos);

    ASSERT_TRUE(program.chooseMenu("&File", "&New data set..."));
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    EXPECT_NE(F.PARAM(3, 3, 1), 1.19804358f);
    program.clearMessages();
    program.answerFileDialog(profile);
    ASSERT_TRUE(program.chooseMenu("&File", kProfile.read));
    EXPECT_TRUE(program.messages().empty());
    for (core::Int k = 1; k <= core::kSets; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(C.TARGET_CRITERION(k), conditioningSaved.TARGET_CRITERION(k));
        EXPECT_EQ(C.MIN_FREQ_VALUE(k), conditioningSaved.MIN_FREQ_VALUE(k));
        EXPECT_EQ(C.MAXMIN_FREQ_RATIO(k), conditioningSaved.MAXMIN_FREQ_RATIO(k));
        for (int m = 1; m <= core::kModes; ++m)
            for (int p = 1; p <= 3; ++p) {
                EXPECT_EQ(F.FREEZE(p, m, k), fitSaved.FREEZE(p, m, k)) << m << " " << p;
                if (fitSaved.FREEZE(p, m, k) == 1) {
                    EXPECT_EQ(F.PARAM(p, m, k), fitSaved.PARAM(p, m, k)) << m << " " << p;
                }
            }
    }
    EXPECT_EQ(I.FIT_START(1), start);
    EXPECT_EQ(I.FIT_END(1), end);
    EXPECT_EQ(P.DATA_CORR(I.FIRST(1) + 4), 1.0f / 3.0f);
    EXPECT_EQ(P.POINT_INCLUDE(I.FIRST(1) + 6), core::kFalse);
    program.savePlotPng("profile_read_back");
}

// A profile saved with Tutorial 2's sets, read over Tutorial 1's set of
// another size: its settings are taken, set 1's rows are not, and one
// message names the sets whose rows were left.
TEST(FittingProfile, ForSetsOfOtherSizesTakesTheSettingsAndNamesTheSetsItsRowsMiss) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    core::CONDITIONING.MAX_INT_PER_DECADE(1) = 17;
    core::CONDITIONING.TARGET_CRITERION(2) = 0.03125f;
    for (core::Int i = core::DATASET_INFO.FIRST(1); i <= core::DATASET_INFO.LAST(1); ++i)
        core::DATASET_POINTS.DATA_CORR(i) = 2.0f;
    const fs::path profile = program.folder() / "two.pfl";
    save(program, kProfile, profile);

    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    const core::Int first = core::DATASET_INFO.FIRST(1), last = core::DATASET_INFO.LAST(1);
    program.clearMessages();
    program.answerFileDialog(profile);
    ASSERT_TRUE(program.chooseMenu("&File", kProfile.read));
    ASSERT_EQ(program.messages().size(), 1u);
    EXPECT_EQ(program.messages()[0].caption, "Include flags not applied");
    EXPECT_NE(program.messages()[0].text.find(profile.string()), std::string::npos);
    EXPECT_NE(program.messages()[0].text.find("data set 1 holds"), std::string::npos) << program.messages()[0].text;
    EXPECT_EQ(core::CONDITIONING.MAX_INT_PER_DECADE(1), 17);
    EXPECT_EQ(core::CONDITIONING.TARGET_CRITERION(2), 0.03125f);
    for (core::Int i = first; i <= last; ++i) EXPECT_EQ(core::DATASET_POINTS.DATA_CORR(i), 1.0f) << i;
}

// Edit > Input data...: the table the editor gets holds each number as
// the shortest text that reads back to the same value.
TEST(InputDataTable, ShowsTheShortestTextOfEachNumber) {
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));  // frequency data
    std::vector<std::string> shown;
    int runs = 0;
    program.onEditor([&](const fs::path& file) {
        if (runs++ == 0) {
            std::vector<std::string> lines = fileLines(file);
            lines.resize(2);
            for (const char* row : {"0.523 10 1", "1.1 20 0.3333333", "2.2 15 1"}) lines.push_back(row);
            writeFile(file, joined(lines));
        } else {
            shown = fileLines(file);
        }
    });
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Input data..."));
    ASSERT_TRUE(program.chooseMenu("&Edit", "&Input data..."));
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[2], "           0.523            10.0             1.0");
    EXPECT_EQ(shown[3], "             1.1            20.0       0.3333333");
}

}  // namespace
