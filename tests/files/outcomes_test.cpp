// The readers and writers of files show nothing themselves: what failed
// comes back in their outcome, as the message the command is to show.
#include <array>
#include <functional>

#include "core/frame_pages.h"
#include "core/messages.h"
#include "core/settings_file.h"
#include "core/text_box_file.h"
#include "core/text_file.h"
#include "files/data_file.h"
#include "files/export_reader.h"
#include "files/fit_profile.h"
#include "files/freeform_import.h"
#include "files/freeformat_template.h"
#include "files/multiplot_file.h"
#include "files_fixture.h"
#include "support/set_layout.h"

namespace files {
namespace {

using core::Outcome;
namespace fs = std::filesystem;

// Uses the files fixture, which collects shown messages in messages, so the tests can check that
// nothing was shown.
class Outcomes : public testing::FilesTest {};

TEST_F(Outcomes, AFileThatCannotBeReadOrWrittenIsSaidInTheOutcomeAlone) {
    const std::string missing = path("missing.txt");
    const std::string folder = path("a folder");
    fs::create_directories(folder);
    // The expected message is built from a read result marked Missing, just as a reader failing on
    // a missing file would build it.
    core::TextFileContents absent;
    absent.failure = core::TextFileContents::Failure::Missing;
    const core::Message notRead = core::notReadMessage(missing, absent);
    const core::Message notWritten = core::notWrittenMessage(folder);
    // The text-box reader fills this 40-character buffer, and reading from the folder must leave
    // it unused.
    std::array<char, 40> box{};

    // Each case runs one reader or writer on a missing file, or on a folder where a file is
    // expected, and gives the single message its outcome must carry. For the settings file and the
    // text box, the expected message is built by reading the folder with the same limits.
    const struct {
        const char* name;
        std::function<Outcome()> run;
        core::Message said;
    } cases[] = {
        {"data file", [&] { return READER(missing, 1); }, notRead},
        {"free-format table", [&] { return READFREEFORM(missing, 1, core::kTrue); }, notRead},
        {"instrument export", [&] { return READ_JQX_ZAV(missing, 1, core::kTrue); }, notRead},
        {"fitting profile", [&] { return READFITPFL(missing, 1); }, notRead},
        {"template", [&] { return READFFPFL(missing); }, notRead},
        {"multi-plot list", [&] { return readMultiPlotFile(missing).outcome; }, notRead},
        {"settings file", [&] { return core::READ_QUIBLEN_PARAMS(folder); },
         core::notReadMessage(folder, core::readTextFile(folder, core::kSettingsFileLimits))},
        {"text box", [&] { return core::READPLOTTEXTBOXINFOFROMFILE(box, folder); },
         core::notReadMessage(folder, core::readTextFile(folder, core::kDataFileLimits))},
        {"data file written", [&] { return WRITER(folder, 1); }, notWritten},
        {"fitting profile written", [&] { return WRITEFITPFL(folder, 1); }, notWritten},
        {"template written", [&] { return WRITEFFPFL(folder); }, notWritten},
        {"multi-plot list written", [&] { return WRITEMULTIPLOT(folder); }, notWritten},
        {"settings written", [&] { return core::SAVE_QUIBLEN_PARAMS(folder); }, notWritten},
        {"text box written", [&] { return core::WRITEPLOTTEXTBOXINFOTOFILE("A", folder); }, notWritten},
        {"report page written", [&] { return core::writeHtmlPage(folder, "<p>"); },
         core::pagesNotWrittenMessage(dir.string(), {"a folder"})},
    };
    // Each outcome must fail and carry only its message, and the fixture's messages must stay
    // empty, since nothing is shown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = c.run();
        EXPECT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.messages(), std::vector<core::Message>{c.said});
        EXPECT_TRUE(messages.empty());
    }
    // The writers must have left the folder in place.
    EXPECT_TRUE(fs::is_directory(folder));
}

// What does not stop a reading (a set cut at the store's limit) comes back
// with a done outcome; the command shows every message once, in order.
TEST_F(Outcomes, WhatTheReadingGoesOnAfterIsSaidInOrder) {
    // Set 1 takes 3997 intervals, which leaves room for only two intervals of set 2. The five-row
    // table below gives four intervals, so it is cut.
    test_support::placeComponentSet(1, 3997);
    const std::string table = writeLines("table.txt", {"1 1", "2 1", "3 1", "4 1", "5 1"});
    core::FREEFORMAT.FF_DATA_TYPE = core::DATA_CLASSIFIED;
    core::FREEFORMAT.FF_KIND_COLUMN.fill(0);
    core::FREEFORMAT.FF_KIND_COLUMN(1) = 1;
    core::FREEFORMAT.FF_KIND_COLUMN(2) = 2;
    // The column map is rebuilt from FF_KIND_COLUMN, so the reader sees column 1 as sizes and
    // column 2 as data.
    core::rebuildFreeFormatColumnMap();
    const Outcome read = READFREEFORM(table, 2, core::kTrue);
    EXPECT_TRUE(read.ok());
    core::Message dataLimit = core::dataLimitMessage();
    // What is kept and left out, naming the file.
    dataLimit.text +=
        " The first 2 rows of the table are kept, sizes 1.0 to 2.0 \xB5m; 3 rows are left out, sizes "
        "3.0 to 5.0 \xB5m.\nFile: " +
        table;
    EXPECT_EQ(read.messages(), std::vector<core::Message>{dataLimit});
    EXPECT_EQ(core::DATASET_INFO.N_INTERVALS(2), 2);
    EXPECT_TRUE(messages.empty());

    core::Outcome both = read;
    // note adds a second message without making the outcome fail. So tell still returns true and
    // shows both messages in the order they were added.
    both.note(core::Message{"read error", "read error"});
    EXPECT_TRUE(core::tell(both));
    EXPECT_EQ(messages,
              (std::vector<testing::Message>{{dataLimit.caption, dataLimit.text}, {"read error", "read error"}}));
}

}  // namespace
}  // namespace files
