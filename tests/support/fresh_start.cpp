#include "support/fresh_start.h"

// Every module's reset, the higher layers first (they hold what the lower
// ones hand out: dialog records point into the layout cache, the Qt layer
// into the platform's handlers). A module whose state outlives a call keeps
// it in its module state, one struct whose initialisers are the start
// values, which its reset assigns anew (<module>/module_state.h; the
// platform's in platform/api/detail/module_state.h and
// platform/qt/module_state.h); the engine resets each part beside its
// state, from images of its start values (engine/module_state.h). A new
// module adds its reset here, in its layer's place and under the condition
// of the library that links it (tests/support/CMakeLists.txt).
#if QUIBLEN_FRESH_START_WINDOWS
#include "app/module_state.h"
#include "dialogs/module_state.h"
#include "platform/qt/qt_platform.h"
#endif
#if QUIBLEN_FRESH_START_PROGRAM
#include "core/module_state.h"
#include "platform/api/module_state.h"
#include "plot/module_state.h"
#include "reports/module_state.h"
#endif
#if QUIBLEN_FRESH_START_ENGINE
#include "engine/module_state.h"
#endif

namespace test_support {

void freshStart() {
#if QUIBLEN_FRESH_START_WINDOWS
    app::resetAppState();
    dialogs::resetDialogsState();
    platform::qt::resetQtPlatform();
#endif
#if QUIBLEN_FRESH_START_PROGRAM
    plot::resetPlotModuleState();
    reports::resetReportsState();
    core::resetCoreState();
    platform::resetPlatformState();
    platform::overrideDateTime(&kTestClock);
#endif
#if QUIBLEN_FRESH_START_ENGINE
    engine::resetEngineState();
#endif
}

}  // namespace test_support
