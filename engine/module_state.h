#pragma once
// What the fitting library's routines keep for the life of the process
// (the working storage of every stage, the kept fits, the running counters,
// the chosen kernel, the test seams and the refusals of QSB.out reported),
// put back as the library has them when it is loaded. For the tests and
// fuzz targets that link the library's routines; a process that loads the
// library by file name keeps its one copy as it is. Each part is reset
// beside the state it keeps (detail below); resetEngineState() runs them
// all.
namespace engine {

void resetEngineState();

namespace detail {

// Copies into `object` its value as static storage starts (zeros, then
// the member initialisers), made once per type on the heap: some of the
// storage is large.
template <typename T>
void restoreInitial(T& object) {
    static const T* const initial = new T();
    object = *initial;
}

void resetOptionsState();       // options.cpp: options
void resetStepitState();        // stepit.cpp: control block, counters, simplex
void resetObjectiveState();     // objective.cpp: model, edge cache, lanes
void resetLanesState();         // lanes.cpp: the kernel chosen
void resetEstimatesState();     // estimates.cpp: segments, Rosin-Rammler points
void resetDatafitState();       // datafit.cpp: combinations, slots, curve-fit seam
void resetCombineState();       // combine.cpp: its work
void resetDriverState();        // driver.cpp: the kept fits
void resetAutofitSetupState();  // autofit_setup.cpp: staged sets, slots, work
void resetHostEntryState();     // host_entry.cpp: the host's staging
void resetWorksetState();       // workset.cpp: FIT_WORKSET, COMPOSITE_SET

}  // namespace detail
}  // namespace engine

// The library's blocks that its headers name (the working storage each
// stage keeps to its own file is not among them), each with its type and
// where it lives. The tests' snapshot of the whole state takes every one
// where a test program links the library's routines
// (tests/support/module_blocks.cpp).
#define QUIBLEN_ENGINE_BLOCKS(X)                  \
    X(ENGINE_OPTIONS, engine::ENGINE_OPTIONS)     \
    X(STEPIT_CONTROL, engine::STEPIT_CONTROL)     \
    X(ENGINE_COUNTERS, engine::ENGINE_COUNTERS)   \
    X(FIT_MODEL, engine::FIT_MODEL)               \
    X(FIT_WORKSET, engine::FIT_WORKSET)           \
    X(COMPOSITE_SET, engine::COMPOSITE_SET)       \
    X(STAGED_SETS, engine::STAGED_SETS)           \
    X(STAGED_COMPOSITE, engine::STAGED_COMPOSITE) \
    X(SELECTOR_SPAN, engine::SELECTOR_SPAN)       \
    X(FIT_FIRST_SLOT, engine::FIT_FIRST_SLOT)     \
    X(FIT_LAST_SLOT, engine::FIT_LAST_SLOT)
