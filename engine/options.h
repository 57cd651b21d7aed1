#pragma once
// Engine options, capacities and the static state that outlives a call.
//
// The library's working storage is static and shared by all its entries, so
// calls must never overlap: every exported entry holds engineMutex() for the
// whole call. Internal routines take no lock.
#include <cstdint>
#include <mutex>

#include "textio/logical.h"

namespace engine {

// Capacities of the static working storage. The entries refuse a call
// beyond them before they read or write anything.
inline constexpr int kMaxSets = 4;          // component work-set slots
inline constexpr int kMaxIntervals = 4002;  // intervals per work set and of the composite
inline constexpr int kMaxEdges = 4003;      // one edge more than intervals
inline constexpr int kMaxModes = 6;
inline constexpr int kParamRows = 6;      // rows per mode at the boundary
inline constexpr int kFitRows = 4;        // total, mean, spread, criterion inside
inline constexpr int kMaxVariables = 18;  // three minimiser variables per mode
// The caller's point store that these bound: component sets within 1..4003
// and the composite's 4002 intervals and extra edge behind them, so that no
// index of a call lies beyond twice 4003.
inline constexpr int kMaxStoreIndex = 2 * kMaxEdges;

// The five settings that steer the engine; USERFLAG() sets them at the start
// of every fitting entry. Only AUTO_ESTIMATE changes during a call.
struct EngineOptions {
    // 1: an interval counts as well fitted on its own deviation alone.
    std::int32_t ACCEPT_RULE = 0;
    // An interval is within tolerance when max(M/D, D/M) - 1 is below this.
    double ACCEPT_TOLERANCE = 0.0;
    // 2: component sets are fitted before the composite is built, and the
    // composite takes a component's fitted model where it was well fitted.
    std::int32_t COMBINE_STRATEGY = 0;
    // TRUE: the curve fit derives start values from the data; FALSE: it
    // starts from the parameters it is given.
    textio::logical AUTO_ESTIMATE = textio::kFalse;
    // TRUE: a component set joins the composite from its first to its last
    // included interval instead of over its whole stored range.
    textio::logical TRIM_TO_INCLUDED = textio::kFalse;
};

// Zero when the library is loaded; set by USERFLAG().
extern EngineOptions ENGINE_OPTIONS;

// Resets ENGINE_OPTIONS: rule 1, tolerance 0.2 (single precision widened),
// strategy 2, AUTO_ESTIMATE and TRIM_TO_INCLUDED TRUE.
void USERFLAG();

// The one lock of the library, taken by every exported entry.
std::mutex& engineMutex();

}  // namespace engine
