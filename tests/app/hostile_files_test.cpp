// Files that cannot be read, chosen in the running program as a user would
// choose them: a folder, the process's own memory, a pipe, a device, a file
// without read permission, a line longer than any file of its kind holds and
// a file far larger than one. For every kind of file the program reads,
// each one is answered by one message naming the file; the data sets, the
// settings and the settings file stay as they were; and the program goes on.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/file_commands.h"
#include "core/settings_file.h"
#include "core/state.h"
#include "core/text_file.h"
#include "support/file_bytes.h"
#include "support/program_driver.h"
#include "support/same_state.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProgramDriver;

using test_support::expectSameState;
using test_support::StateSnapshot;

// A kind of file and how the program is asked to read one.
struct Kind {
    const char* name;
    const char* extension;
    core::FileLimits limits;
    std::function<void(ProgramDriver&)> read;
};

void menu(ProgramDriver& p, const char* item) { ASSERT_TRUE(p.chooseMenu("&File", item)); }

const Kind kKinds[] = {
    {"data file", ".qbl", core::kDataFileLimits, [](ProgramDriver& p) { menu(p, "&Read component data set 1..."); }},
    {"foreign table", ".txt", core::kTableFileLimits,
     [](ProgramDriver& p) { menu(p, "&Read component data set 2..."); }},
    {"fitting profile", ".pfl", core::kDataFileLimits,
     [](ProgramDriver& p) { menu(p, "&Read conditioning/fitting parameters..."); }},
    {"free-format template", ".fff", core::kSettingsFileLimits,
     [](ProgramDriver& p) { menu(p, "&Read free-format file template..."); }},
    {"settings file", ".PRM", core::kSettingsFileLimits,
     [](ProgramDriver& p) { menu(p, "&Read Quiblen parameters..."); }},
    {"multi-plot list", ".MPT", core::kSettingsFileLimits,
     [](ProgramDriver&) {
         std::string extension;
         app::READ_DIALOG(7, extension, {}, "");
     }},
};

void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

class HostileFiles : public ::testing::TestWithParam<Kind> {};

TEST_P(HostileFiles, EachIsRefusedWithAMessageAndChangesNothing) {
    const Kind& kind = GetParam();
    ProgramDriver program;
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 1 data"));
    program.clearMessages();

    // The hostile files, each with the kind's extension.
    const fs::path dir = program.folder() / "hostile";
    fs::create_directory(dir);
    auto named = [&](const char* stem) { return dir / (std::string(stem) + kind.extension); };
    std::vector<fs::path> files;
    fs::create_directory(named("folder"));
    files.push_back(named("folder"));
    fs::create_symlink("/proc/self/mem", named("memory"));
    files.push_back(named("memory"));
    ASSERT_EQ(::mkfifo(named("pipe").c_str(), 0600), 0);
    files.push_back(named("pipe"));
    fs::create_symlink("/dev/zero", named("zeros"));
    files.push_back(named("zeros"));
    if (::geteuid() != 0) {  // root may read any file
        std::ofstream(named("locked")) << "20081 locked\n";
        fs::permissions(named("locked"), fs::perms::none);
        files.push_back(named("locked"));
    }
    std::ofstream(named("wide"), std::ios::binary) << "first line\n" << std::string(kind.limits.lineLength + 1, '1');
    files.push_back(named("wide"));
    std::ofstream(named("huge"), std::ios::binary) << "20081 huge\n";
    fs::resize_file(named("huge"), kind.limits.bytes + 1);  // sparse: none of it on disk
    files.push_back(named("huge"));
    std::ofstream(named("giant"), std::ios::binary) << "20081 giant\n";
    fs::resize_file(named("giant"), std::uintmax_t{2} << 30);  // 2 GB
    files.push_back(named("giant"));

    core::DATASET_INFO.CURRENT_SET = 1;
    const StateSnapshot before(program.folder() / "Quiblen.PRM");
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        program.answerFileDialog(file);
        kind.read(program);
        ASSERT_EQ(program.messages().size(), 1u);
        EXPECT_EQ(program.messages()[0].caption, "File not read");
        EXPECT_NE(program.messages()[0].text.find(file.string()), std::string::npos) << program.messages()[0].text;
        program.clearMessages();
        core::DATASET_INFO.CURRENT_SET = 1;
        expectSameState(before, StateSnapshot(program.folder() / "Quiblen.PRM"));
    }
    // The program goes on: the plot still answers.
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    EXPECT_TRUE(program.messages().empty());
    EXPECT_EQ(core::DATASET_INFO.PRESENT(1), 1);
    fs::permissions(dir, fs::perms::owner_all);
}

INSTANTIATE_TEST_SUITE_P(EveryKindTheProgramReads, HostileFiles, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == ' ' || c == '-') c = '_';
                             return n;
                         });

}  // namespace
