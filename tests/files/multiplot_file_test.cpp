// The multi-plot file: the list written in its layout and read back,
// malformed files refused.
#include "files/multiplot_file.h"

#include <gtest/gtest.h>

#include "tests/files/files_fixture.h"

namespace files::testing {
namespace {

using Status = MultiPlotFile::Status;

// Fixture that fills the shared multi-plot list directly, so each test can write it with
// WRITEMULTIPLOT and check the file.
class MultiPlotFileTest : public FilesTest {
protected:
    // Sets the count to the number of pairs and fills names and labels at the 1-based positions 1
    // to n; slots past n keep what they held.
    static void setList(const std::vector<std::pair<std::string, std::string>>& entries) {
        auto& mp = core::MULTIPLOT_LIST;
        mp.MULTIPLOT_COUNT = static_cast<core::Int>(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            mp.MULTIPLOT_FILE(core::Int(i + 1)) = entries[i].first;
            mp.SET_LABEL(core::Int(i + 1)) = entries[i].second;
        }
    }
};

TEST_F(MultiPlotFileTest, ThreeEntriesWrittenInEightLinesAndReadBack) {
    // The second entry has a blank inside its name and an empty label; both must come through
    // unchanged.
    setList({{"run1", "First sample"}, {"run 2", ""}, {"run3", "Third"}});
    ASSERT_TRUE(WRITEMULTIPLOT(path("list.mpt")).ok());
    // Two header lines, then a name line and a label line per entry, each ended by a single LF;
    // the count is padded so that 3 and 15 end in the same column.
    EXPECT_EQ(test_support::fileBytes(path("list.mpt")),
              "Version: 1\nNumber of plots:  3\nrun1\nFirst sample\nrun 2\n\nrun3\nThird\n");

    const MultiPlotFile f = readMultiPlotFile(path("list.mpt"));
    ASSERT_EQ(f.status, Status::Read);
    EXPECT_EQ(f.announced, 3);
    ASSERT_EQ(f.entries.size(), 3u);
    EXPECT_EQ(f.entries[0].file, "run1");
    EXPECT_EQ(f.entries[0].label, "First sample");
    EXPECT_EQ(f.entries[1].file, "run 2");
    // An empty label is an empty line in the file and reads back as an empty string, not as the
    // end of the list.
    EXPECT_EQ(f.entries[1].label, "");
    EXPECT_EQ(f.entries[2].label, "Third");
}

TEST_F(MultiPlotFileTest, TextsCannotBreakTheLines) {
    setList({{"a\nb", "label\r\nwith a line end"}});
    // Line ends inside a name or a label must not add lines: 4 is the two header lines plus one
    // name and one label.
    ASSERT_TRUE(WRITEMULTIPLOT(path("list.mpt")).ok());
    EXPECT_EQ(readLines(path("list.mpt")).size(), 4u);
}

TEST_F(MultiPlotFileTest, ReadingEndsAtAnEmptyNameOrTheFileEnd) {
    struct Case {
        const char* what;
        Lines lines;
        Status status;
        std::size_t entries;
    };
    // An empty name, or one beginning with a blank, ends the list; the count caps the entries
    // read; the version number is not checked; a count above 15 is TooMany rather than Malformed.
    const Case cases[] = {
        {"second name empty", {"Version: 1", "Number of plots:  3", "a", "A", "", "B", "c", "C"}, Status::Read, 1},
        {"first name empty", {"Version: 1", "Number of plots:  2", "", "A", "b", "B"}, Status::Read, 0},
        {"name beginning with a blank", {"Version: 1", "Number of plots:  1", " a", "A"}, Status::Read, 0},
        {"file ends early", {"Version: 1", "Number of plots:  3", "a", "A", "b"}, Status::Read, 2},
        {"count 0", {"Version: 1", "Number of plots:  0", "a", "A"}, Status::Read, 0},
        {"negative count", {"Version: 1", "Number of plots: -1", "a", "A"}, Status::Read, 0},
        {"15 plots", {"Version: 7", "Number of plots: 15", "a", "A"}, Status::Read, 1},
        {"16 plots", {"Version: 1", "Number of plots: 16", "a", "A"}, Status::TooMany, 0},
        {"count written wide", {"Version: 1", "Number of plots: 100", "a", "A"}, Status::TooMany, 0},
        {"no count line", {"Version: 1"}, Status::Malformed, 0},
        {"empty file", {}, Status::Malformed, 0},
        {"count no number", {"Version: 1", "Number of plots: xy", "a", "A"}, Status::Malformed, 0},
        {"count blank", {"Version: 1", "Number of plots:", "a", "A"}, Status::Malformed, 0},
        {"no version line", {"Number of plots:  1", "a", "A"}, Status::Malformed, 0},
    };
    for (const Case& c : cases) {
        // Every case overwrites the same file, so no earlier case can leak into a later one.
        const MultiPlotFile f = readMultiPlotFile(writeLines("case.mpt", c.lines));
        EXPECT_EQ(f.status, c.status) << c.what;
        EXPECT_EQ(f.entries.size(), c.entries) << c.what;
    }
}

// A file of another kind, an empty one and a list whose count does not read
// are refused as the other readers of the program's own files say it.
TEST_F(MultiPlotFileTest, FilesThatAreNoListAreRefusedAsOtherKeyedFilesAre) {
    const struct {
        const char* name;
        Lines lines;
        std::string why;
    } cases[] = {
        {"profile.pfl",
         {"File version number" + std::string(30, ' ') + ":20051", "Number of data sets" + std::string(30, ' ') + ":5"},
         "it is not a MultiPlot file"},
        {"empty.mpt", {}, "it is empty"},
        {"blank.mpt", {"Version: 1", "Number of plots:"}, "line 2 cannot be read. Nothing of it was taken"},
    };
    for (const auto& c : cases) {
        const std::string file = writeLines(c.name, c.lines);
        const MultiPlotFile f = readMultiPlotFile(file);
        EXPECT_EQ(f.status, Status::Malformed) << c.name;
        ASSERT_EQ(f.outcome.messages().size(), 1u) << c.name;
        // The whole message is compared, so its caption, the file name and the closing period must
        // all match.
        EXPECT_EQ(f.outcome.messages()[0],
                  (core::Message{"File not read", "The file " + file + " could not be read: " + c.why + "."}))
            << c.name;
    }
}

TEST_F(MultiPlotFileTest, MissingOrUnwritableFiles) {
    // A missing file gives NotOpened, not Malformed.
    EXPECT_EQ(readMultiPlotFile(path("missing.mpt")).status, Status::NotOpened);
    EXPECT_FALSE(fs::exists(path("missing.mpt")));  // reading creates nothing
    setList({{"run1", "x"}});
    // Writing into a folder that does not exist must report failure.
    EXPECT_FALSE(WRITEMULTIPLOT(path("no such folder/list.mpt")).ok());
    // A list whose count is off its range writes the entries it holds.
    core::MULTIPLOT_LIST.MULTIPLOT_COUNT = 40;
    ASSERT_TRUE(WRITEMULTIPLOT(path("list.mpt")).ok());
    // The count line is written as 15, the largest count that reading still accepts.
    EXPECT_EQ(readLines(path("list.mpt"))[1], "Number of plots: 15");
}

}  // namespace
}  // namespace files::testing
