#pragma once
// The multi-plot file (extension MPT): the multi-plot list saved as text.
//
//   Version: 1
//   Number of plots:  3          "Number of plots: " and the count in I2
//   run1                         entry 1: file name without extension
//   Sample one                   entry 1: label
//   run2
//   ...                          two lines per entry, nothing after the last
//
// The version is written as 1; when read, only its key is looked at.
#include <string>
#include <string_view>
#include <vector>

#include "core/outcome.h"
#include "core/state.h"

namespace files {

// Writes MULTIPLOT_LIST (MULTIPLOT_COUNT entries of MULTIPLOT_FILE and
// SET_LABEL, each without its trailing blanks) to the file of that name,
// created or replaced in one step. A file that cannot be written is left
// as it was, and the outcome says so ("File not written").
core::Outcome WRITEMULTIPLOT(std::string_view name);

// The caption of the messages about multi-plot files.
inline constexpr std::string_view kMultiPlotCaption = "MultiPlot file";

struct MultiPlotEntry {
    std::string file;  // as written, trailing blanks dropped
    std::string label;
};

struct MultiPlotFile {
    enum class Status {
        Read,       // entries hold what the file lists
        NotOpened,  // the file cannot be read (no regular file, beyond the
                    // limits of settings files, a read error)
        Malformed,  // it is empty, is no list (its first two lines are not
                    // "Version:" and "Number of plots:" lines), or its
                    // count is blank or no number
        TooMany,    // it announces more plots than a list holds
    };
    Status status = Status::NotOpened;
    // Failed unless Read, saying why: "File not read" (NotOpened); "File not
    // read", "The file <name> could not be read: it is not a MultiPlot
    // file." ("it is empty"; "line 2 cannot be read. Nothing of it was
    // taken." for the count) as the other readers of the program's own files
    // say it (Malformed); "The file <name> lists <count> plots; a MultiPlot
    // list holds at most 15." (TooMany).
    core::Outcome outcome;
    core::Int announced = 0;  // the count line's number
    std::vector<MultiPlotEntry> entries;
};

// Reads a multi-plot file without touching the list. Entries are taken in
// order up to the announced count; the list of entries ends early at the
// end of the file or at an empty name line (one whose first character is
// blank). A count of 0 or less gives no entries; more than 15 is refused
// (TooMany, no entries).
MultiPlotFile readMultiPlotFile(std::string_view name);

}  // namespace files
