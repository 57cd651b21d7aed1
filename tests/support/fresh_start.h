#pragma once
// Brings the process back to a fresh start: every module's state as the
// process has it before the program starts (the program-wide state blocks,
// the code tables, the platform layer with nothing installed, no window,
// menu, dialog record, cached dialog layout, posted task or report page,
// the fitting library's routines as loaded). Each test program runs it
// before every test (support/test_main.cpp), the program driver when a
// program ends, the shared fixtures in their set-up and the fuzz targets
// before every input; a test then runs as in a process of its own. (A
// fitting library loaded by file name, as the program loads it, keeps its
// one copy for the life of the process.)
//
// It resets only the modules the test program links: the library
// quiblen_fresh_start_engine the fitting library's routines,
// quiblen_fresh_start the program's display-free modules,
// quiblen_fresh_start_windows those and the windowed ones (Qt layer,
// dialogs, main window). Each module's state is reset by one function of
// the module (<module>/module_state.h); freshStart() lists them, in
// tests/support/fresh_start.cpp.
//
// It is cheap enough to run before every fuzz input: the large blocks are
// copied back from images of their initial values made at the first run.
//
// One thing differs from a process of its own: the program's clock stands
// still at kTestClock (platform::overrideDateTime), so that no file a test
// saves, and no comparison of two saves, depends on the minute it runs in.
// A test that needs the live clock or checks the date sets it itself.
#include "platform/api/os_services.h"

namespace test_support {

inline constexpr platform::DateTime kTestClock{2024, 3, 7, 9, 5, 0, 0};

void freshStart();

}  // namespace test_support
