#pragma once
// The exported entries of libquiblen_sablon.so.
//
// Plain C symbols; every argument by reference (a pointer), integers and
// flags 32-bit (a flag is TRUE when its lowest bit is set; the library
// writes TRUE as -1), reals 32-bit IEEE at the boundary and 64-bit inside,
// arrays 1-based and column-major (the first index varies fastest) passed as
// the address of their first element. The one text argument is followed by
// its length, passed by value. No entry returns a value.
//
// These four entries carry QUIBLEN_EXPORT; everything else of the library
// is hidden.
#include <cstdint>

#define QUIBLEN_EXPORT __attribute__((visibility("default")))

extern "C" {

// The program's fitting entry: 26 arguments (see the entry's source).
QUIBLEN_EXPORT void AUTOFIT_SETUP(const std::int32_t* NP, const std::int32_t* NM, const std::int32_t* NDS,
                                  const std::int32_t* selector, const std::int32_t* last_set,
                                  std::int32_t* present,            // (NDS)
                                  const std::int32_t* overlay,      // (NDS)
                                  const std::int32_t* rescale,      // (NDS)
                                  const std::int32_t* first,        // (NDS)
                                  std::int32_t* last,               // (NDS)
                                  std::int32_t* points,             // (NDS)
                                  float* edges,                     // point store
                                  float* data,                      // point store
                                  std::int32_t* include,            // point store, flags
                                  const std::int32_t* function,     // (NM, NDS)
                                  std::int32_t* mode_result,        // (NM, NDS)
                                  std::int32_t* freeze,             // (NP, NM, NDS)
                                  float* fixed,                     // (NP, NM, NDS)
                                  const float* lower,               // (NP, NM, NDS)
                                  const float* upper,               // (NP, NM, NDS)
                                  const std::int32_t* max_modes,    // (NDS)
                                  const float* target,              // (NDS)
                                  std::int32_t* modes_fitted,       // (NDS)
                                  float* params,                    // (NP, NM, NDS)
                                  const std::int32_t* combine_all,  // flag
                                  const std::int32_t* composite_source);

// Fit criterion of given multimodal parameters against one data set:
// sum over included intervals with DATA >= 1e-30 of (M-D)*((M-D)/D), held in
// 32 bits after each addition, divided by (sum D + 1e-30). EDGES(n+1),
// DATA(n) and INCLUDE(n) are read from their first element, n = LAST-FIRST+1.
QUIBLEN_EXPORT void FITTINGPARAM(const std::int32_t* NP, const std::int32_t* NM, const std::int32_t* FIRST,
                                 const std::int32_t* LAST,
                                 const std::int32_t* TYPES,    // (NM)
                                 const float* EDGES,           // (n+1)
                                 const float* DATA,            // (n)
                                 const std::int32_t* INCLUDE,  // (n), flags
                                 const float* PARAMS,          // (NP, NM)
                                 float* CRITERION);

// The instrument-manager host's entry: 29 arguments (see the entry's source).
QUIBLEN_EXPORT void ZAV_QSB_INTERFACE(const std::int32_t* Debug_Flag, const std::int32_t* NFitParams,
                                      const std::int32_t* NModes, const std::int32_t* NComponentDataSets,
                                      const std::int32_t* NComponent_DataDim, const std::int32_t* NComposite_DataDim,
                                      const std::int32_t* Rescale,
                                      const std::int32_t* Component_OverlayMode,  // (ND)
                                      float* Component_Dp,                        // (NI, ND)
                                      float* Component_Data,                      // (NI, ND)
                                      std::int32_t* Component_Include,            // (NI, ND)
                                      std::int32_t* Component_Start,              // (ND)
                                      std::int32_t* Component_Stop,               // (ND)
                                      float* Composite_Dp,                        // (NC)
                                      float* Composite_Data,                      // (NC)
                                      std::int32_t* Composite_Include,            // (NC)
                                      std::int32_t* Composite_Start, std::int32_t* Composite_Stop,
                                      std::int32_t* Composite_Built,
                                      const std::int32_t* Component_FitFunction,  // (NM, ND)
                                      const float* Component_Target,              // (ND)
                                      const std::int32_t* Composite_FitFunction,  // (NM)
                                      const float* Composite_Target,
                                      std::int32_t* Component_ModeResult,  // (NM, ND)
                                      float* Component_Params,             // (NP, NM, ND)
                                      float* Component_Criterion,          // (ND)
                                      std::int32_t* Composite_ModeResult,  // (NM)
                                      float* Composite_Params,             // (NP, NM)
                                      float* Composite_Criterion);

// Opens a file with the program associated with it (xdg-open), without
// waiting. FILE holds the path up to a NUL or FILE_LEN characters, whichever
// comes first; trailing blanks are ignored. A page that could not be shown
// (no such file, no xdg-open, or one that ends with a failure) is told to
// the loading process through its C entry QUIBLEN_PAGE_NOT_SHOWN(const
// char* page) when it defines one (the program does, and says so); a host
// without it is told nothing.
QUIBLEN_EXPORT void SHELLEXEC(const char* FILE, std::int32_t FILE_LEN);

}  // extern "C"
