#pragma once
// Static storage of the main fitting entry AUTOFIT_SETUP (declared in
// exports.h): the staged sets and composite that it hands to the driver.
// Visible for the tests; nothing else of the library reads it.
#include <cstdint>

#include "engine/driver.h"

namespace engine {

// Work slots 1..4, slot k holding component set k at the caller's own
// point-store indexes (a negative-selector call stages the composite in
// slot 1, from index 1).
struct StagedSets {
    AutofitArrays::SetReals STAGE_TARGET;
    AutofitArrays::SetInts STAGE_MAX_MODES;
    AutofitArrays::SetInts STAGE_FIRST;
    AutofitArrays::SetInts STAGE_LAST;
    AutofitArrays::SetInts STAGE_OVERLAY;
    AutofitArrays::SetInts STAGE_RESCALE;
    AutofitArrays::EdgeColumns STAGE_EDGES;
    AutofitArrays::DataColumns STAGE_DATA;
    AutofitArrays::FlagColumns STAGE_INCLUDE;
    // Requested function going in, fitted function coming out.
    AutofitArrays::ModeSetInts STAGE_TYPES;
};

struct StagedComposite {
    AutofitArrays::ModeInts COMP_TYPES;
    AutofitArrays::RowReals COMP_PARAMS;  // rows 5 and 6 are never filled
    double COMP_TARGET = 0.0;
    std::int32_t COMP_MAX_MODES = 0;
    AutofitArrays::Flags COMP_INCLUDE;
    std::int32_t COMP_FIRST = 0;
    std::int32_t COMP_LAST = 0;
    AutofitArrays::Edges COMP_EDGES;
    AutofitArrays::Reals COMP_DATA;
    double COMP_CRITERION = 0.0;
    std::int32_t COMP_MODES = 0;
    std::int32_t N_COMBINED = 0;  // sets the composite builder joined
};

extern StagedSets STAGED_SETS;
extern StagedComposite STAGED_COMPOSITE;
extern std::int32_t SELECTOR_SPAN;
extern std::int32_t FIT_FIRST_SLOT;
extern std::int32_t FIT_LAST_SLOT;

}  // namespace engine
