#pragma once
// Everything the data model keeps for the life of the process, put back as
// the process starts: the program-wide state blocks (resetInitialState),
// the code tables (resetCodeTables), the message status, the module state
// below, the write fault set for tests and the refusals of the program's
// own file names already said (resetRefusalsSaid; both are shared with
// other threads, so kept apart). resetCoreState() runs them all.
#include <string>
#include <vector>

#include "core/state.h"

namespace core {

void resetCoreState();

namespace detail {

// What the data model's routines keep between calls. Each member's
// initialiser is its value as the process starts; the fresh start assigns
// a new ModuleState.
struct ModuleState {
    // settings_file_writer.cpp: whether a failure to save the settings
    // file was said since the last save that succeeded.
    bool settingsSaveFailureSaid = false;
    // text_file.cpp: while a ReadingListedFiles lives, the names readers are
    // given as the user's are read as listed ones.
    bool readingListedFiles = false;
    // frame_pages.cpp: the fixed report pages written while the program
    // runs (their names as written), which alone a report may show.
    std::vector<std::string> fixedPagesWritten;
};

ModuleState& moduleState();

}  // namespace detail

}  // namespace core
