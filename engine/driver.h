#pragma once
// The engine driver: every fit of the library runs through AUTOFIT, which
// copies the component sets into FIT_WORKSET, fits each qualifying set with
// DATAFIT, has COMBINE build the composite and, from two combined sets on,
// fits the composite and takes its statistics.
//
// Array arguments are the callers' staging arrays, typed with their full
// extents so that no index can leave them: set extents are the four
// component slots, interval columns 4002 rows (4003 for edges), parameter
// arrays 6 modes. Reals are 64-bit, flags 32-bit logicals (lowest bit).
#include <cstdint>

#include "textio/array.h"
#include "textio/logical.h"

namespace engine {

struct AutofitArrays {
    static constexpr int kSets = 4;
    static constexpr int kIntervals = 4002;
    static constexpr int kEdges = 4003;
    static constexpr int kModes = 6;
    static constexpr int kParamRows = 6;           // freeze flags, values, bounds, composite params
    static constexpr int kComponentParamRows = 7;  // Component_Params

    using B = textio::Bounds;
    using SetInts = textio::Array<std::int32_t, B{1, kSets}>;
    using SetReals = textio::Array<double, B{1, kSets}>;
    using ModeSetInts = textio::Array<std::int32_t, B{1, kModes}, B{1, kSets}>;
    using EdgeColumns = textio::Array<double, B{1, kEdges}, B{1, kSets}>;
    using DataColumns = textio::Array<double, B{1, kIntervals}, B{1, kSets}>;
    using FlagColumns = textio::Array<textio::logical, B{1, kIntervals}, B{1, kSets}>;
    using ComponentParams = textio::Array<double, B{1, kComponentParamRows}, B{1, kModes}, B{1, kSets}>;
    using SetRowInts = textio::Array<std::int32_t, B{1, kParamRows}, B{1, kModes}, B{1, kSets}>;
    using SetRowReals = textio::Array<double, B{1, kParamRows}, B{1, kModes}, B{1, kSets}>;
    using ModeInts = textio::Array<std::int32_t, B{1, kModes}>;
    using RowInts = textio::Array<std::int32_t, B{1, kParamRows}, B{1, kModes}>;
    using RowReals = textio::Array<double, B{1, kParamRows}, B{1, kModes}>;
    using Edges = textio::Array<double, B{1, kEdges}>;
    using Reals = textio::Array<double, B{1, kIntervals}>;
    using Flags = textio::Array<textio::logical, B{1, kIntervals}>;
};

// The 44 arguments in the order the callers pass them. "set" extents run
// over the component slots 1..4, of which FIRST_SET..LAST_SET are used.
// Report_Flag and NComponent_Used are not read. NComponent_DataDim (4002
// from both entries) bounds the interval indexes in addition to the array
// extents; NResult_Params (3) is the number of parameter rows returned per
// fitted mode, NModes (6) the number of mode slots.
void AUTOFIT(const textio::logical& Report_Flag,                    // 1
             const std::int32_t& NComponent_DataDim,                // 2
             const std::int32_t& NResult_Params,                    // 3
             const AutofitArrays::SetInts& Component_OverlayMode,   // 4
             const AutofitArrays::SetInts& Component_Rescale,       // 5
             const AutofitArrays::SetReals& Component_Target,       // 6
             const AutofitArrays::SetInts& Component_MaxModes,      // 7
             AutofitArrays::ModeSetInts& Component_FitFunction,     // 8  in: requested, out: fitted types
             const AutofitArrays::SetInts& Component_Start,         // 9
             const AutofitArrays::SetInts& Component_Stop,          // 10
             const std::int32_t& NModes,                            // 11
             const std::int32_t& NComponent_Used,                   // 12
             const std::int32_t& FIRST_SET,                         // 13
             const std::int32_t& LAST_SET,                          // 14
             std::int32_t& User_Number_of_Data_Sets_Combined,       // 15
             const AutofitArrays::EdgeColumns& Component_Dp,        // 16
             const AutofitArrays::DataColumns& Component_Data,      // 17
             const AutofitArrays::FlagColumns& Component_Include,   // 18
             AutofitArrays::ComponentParams& Component_Params,      // 19 out
             AutofitArrays::SetInts& Component_NFitted,             // 20 out
             AutofitArrays::ModeInts& Composite_FitFunction,        // 21 in/out
             const double& Composite_Target,                        // 22
             const std::int32_t& Composite_MaxModes,                // 23
             std::int32_t& Composite_Start,                         // 24 out
             std::int32_t& Composite_Stop,                          // 25 out
             AutofitArrays::Edges& Composite_Dp,                    // 26 out
             AutofitArrays::Reals& Composite_Data,                  // 27 out
             AutofitArrays::Flags& Composite_Include,               // 28 out
             double& Composite_Median,                              // 29 out
             double& Composite_GeoMean,                             // 30 out
             double& Composite_GeoSD,                               // 31 out
             AutofitArrays::Reals& Model_Values,                    // 32 out
             AutofitArrays::RowReals& Composite_Params,             // 33 in/out
             double& Composite_Criterion,                           // 34 out
             std::int32_t& Composite_NFitted,                       // 35 out
             const AutofitArrays::SetRowInts& Component_FixFlag,    // 36
             const AutofitArrays::SetRowReals& Component_FixValue,  // 37
             AutofitArrays::RowInts& Composite_FixFlag,             // 38 in/out
             AutofitArrays::RowReals& Composite_FixValue,           // 39 in/out
             const AutofitArrays::SetRowReals& Component_Lower,     // 40
             const AutofitArrays::SetRowReals& Component_Upper,     // 41
             AutofitArrays::RowReals& Composite_Lower,              // 42 in/out
             AutofitArrays::RowReals& Composite_Upper,              // 43 in/out
             const std::int32_t& Composite_ModeSource);             // 44

// AUTOFIT keeps the last fit of each component slot with everything it was
// computed from, and a slot asked to fit the same inputs again (every value
// to the bit, the engine options and the objective's kernel included) takes
// that fit's results without fitting. Forgets them all (benchmarks that
// time the fits themselves).
void forgetSetFits();

// Whether a candidate mode of fitted type `type` with parameter rows
// `params` (params[1] is the mean) is distinct from every mode accepted so
// far: the accepted modes are columns 1..acceptedCount of acceptedParams
// (rows x columns, column-major) with types acceptedTypes[0..]. Two modes of
// one type count as one when their means, rounded to single precision, lie
// within 0.1 times their sum of each other.
bool DISTINCT_MODE(std::int32_t type, const double* params, std::int32_t acceptedCount, std::int32_t rows,
                   std::int32_t columns, const std::int32_t* acceptedTypes, const double* acceptedParams);

// Statistics of the included intervals 1..count (edges has count + 1
// elements): total amount, geometric mean and geometric standard deviation
// from the mid sizes, median interpolated on log size between the edges of
// the interval where the running sum passes half the total (0 when no
// included interval holds a positive amount).
void DATASTAT(const double* edges, const double* mids, const double* amounts, const textio::logical* include,
              std::int32_t count, double& total, double& geoMean, double& median, double& geoSD);

}  // namespace engine
