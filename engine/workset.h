#pragma once
// Static working storage shared by the engine driver (AUTOFIT) and the
// composite builder (COMBINE).
//
// FIT_WORKSET holds the component sets of the current call, slot k holding
// component set k at the caller's own interval indexes (1..4002, edges up to
// 4003), together with what each set's fit returned. COMPOSITE_SET holds the
// composite data set, numbered from interval 1, and its fit.
//
// Both blocks live as long as the library, hold zeros at load and are never
// cleared as a whole: each call overwrites the slots of the sets in its range
// and COMBINE overwrites the composite only when it builds one.
//
// All reals are 64-bit; flags are 32-bit logicals (-1 true, 0 false), read
// on their lowest bit. Every array is 1-based, first index fastest.
#include <cstdint>

#include "textio/array.h"
#include "textio/logical.h"

namespace engine {

struct FitWorkset {
    static constexpr int kSlots = 4;         // component sets 1..4
    static constexpr int kIntervals = 4002;  // interval indexes 1..4002
    static constexpr int kEdges = 4003;      // edge indexes 1..4003
    static constexpr int kModes = 6;
    static constexpr int kParamRows = 4;  // total, mean, spread, criterion

    using SlotInts = textio::Array<std::int32_t, textio::Bounds{1, kSlots}>;
    using SlotReals = textio::Array<double, textio::Bounds{1, kSlots}>;
    using SlotFlags = textio::Array<textio::logical, textio::Bounds{1, kSlots}>;
    using EdgeColumns = textio::Array<double, textio::Bounds{1, kEdges}, textio::Bounds{1, kSlots}>;
    using RealColumns = textio::Array<double, textio::Bounds{1, kIntervals}, textio::Bounds{1, kSlots}>;
    using FlagColumns = textio::Array<textio::logical, textio::Bounds{1, kIntervals}, textio::Bounds{1, kSlots}>;
    using ModeInts = textio::Array<std::int32_t, textio::Bounds{1, kModes}, textio::Bounds{1, kSlots}>;
    using ModeParams =
        textio::Array<double, textio::Bounds{1, kParamRows}, textio::Bounds{1, kModes}, textio::Bounds{1, kSlots}>;

    SlotInts SET_FIRST;           // first interval index of the set
    SlotInts SET_LAST;            // last interval index of the set
    SlotInts SET_COUNT;           // SET_LAST - SET_FIRST + 1
    EdgeColumns SET_EDGES;        // interval i spans SET_EDGES(i) .. SET_EDGES(i+1); >= 1e-30
    RealColumns SET_MIDS;         // mid size of each interval
    RealColumns SET_DATA;         // amount in each interval; >= 1e-30
    FlagColumns SET_INCLUDE;      // interval takes part in fits and statistics
    FlagColumns SET_WELL_FITTED;  // written by DATAFIT, read by COMBINE
    SlotInts SET_OVERLAY;         // overlay code 0..7
    SlotInts SET_RESCALE;         // rescale code 0..2
    SlotReals SET_TARGET;         // target fitting criterion
    SlotInts SET_MAX_MODES;       // most modes the fit may use
    ModeInts SET_FUNCTIONS;       // requested fitting-function code per mode
    ModeInts SET_TYPES;           // fitted type per mode (0 none, 1 normal, 2 lognormal, 3 RR)
    ModeParams SET_PARAMS;        // (row, mode, slot): start values in, fit out; (4,1) criterion
    SlotInts SET_N_FITTED;        // number of modes fitted
    SlotFlags SET_FITTED;         // the set qualifies for a fit in this call
    SlotFlags SET_HAS_MODEL;      // DATAFIT: some mode has a type and a total above 1e-30
};

struct CompositeSet {
    static constexpr int kIntervals = 4002;
    static constexpr int kEdges = 4003;
    static constexpr int kModes = 6;
    static constexpr int kParamRows = 4;

    using Edges = textio::Array<double, textio::Bounds{1, kEdges}>;
    using Reals = textio::Array<double, textio::Bounds{1, kIntervals}>;
    using Flags = textio::Array<textio::logical, textio::Bounds{1, kIntervals}>;
    using ModeInts = textio::Array<std::int32_t, textio::Bounds{1, kModes}>;
    using ModeParams = textio::Array<double, textio::Bounds{1, kParamRows}, textio::Bounds{1, kModes}>;

    Edges COMPOSITE_EDGES;             // edges of the composite intervals
    Reals COMPOSITE_DATA;              // value of each composite interval
    Flags COMPOSITE_INCLUDE;           // built by COMBINE; empty intervals cleared by AUTOFIT
    std::int32_t COMPOSITE_FIRST = 0;  // first composite interval (1)
    std::int32_t COMPOSITE_LAST = 0;
    std::int32_t COMPOSITE_COUNT = 0;
    std::int32_t SETS_COMBINED = 0;  // number of sets joined, written on every COMBINE
    Reals COMPOSITE_MIDS;            // geometric mid size of each composite interval
    ModeInts COMPOSITE_FUNCTIONS;    // requested codes of the composite's modes
    ModeParams COMPOSITE_PARAMS;     // start values in, fitted parameters out; (4,1) criterion
    ModeInts COMPOSITE_TYPES;        // fitted types
    std::int32_t COMPOSITE_N_FITTED = 0;
    double COMPOSITE_TARGET = 0.0;
    std::int32_t COMPOSITE_MAX_MODES = 0;
    Flags COMPOSITE_WELL_FITTED;  // outputs of the composite's fit; not read afterwards
    Reals COMPOSITE_MODEL;
    textio::logical COMPOSITE_HAS_MODEL = textio::kFalse;
    std::int32_t COLLECTED_COUNT = 0;  // composite mode slots filled so far
};

// The library's single instances (static storage, zero at load).
extern FitWorkset FIT_WORKSET;
extern CompositeSet COMPOSITE_SET;

}  // namespace engine
