#pragma once
// The fitting profile (extension pfl): the conditioning and fitting
// parameters of all five data sets without their data, so that the same
// treatment can be applied again. Per set the zero treatment, interval
// limits, frequency cut-offs, target fitting criterion, freeze flags with
// their values, fitting boundaries, fitting functions, display types and
// units, and per data point its include flag and data correction factor.
// Written in version 20051; versions 1 to 4 are read too.
//
// The point rows carry no count: a set has as many rows as it holds points
// when the profile is written; they run to the next line that does not
// begin with a number. Every real is written as the shortest text that
// reads back to the same 32-bit value.
#include <string_view>

#include "core/outcome.h"
#include "core/state.h"

namespace files {

inline constexpr core::Int kFitProfileVersion = 20051;

// Writes the profile of sets 1 to 5, replacing any file of that name once
// the new one is written whole; fails ("File not written") when nothing
// could be written. The set argument (callers pass CURRENT_SET) does not
// change what is written.
core::Outcome WRITEFITPFL(std::string_view name, core::Int set);

// Reads a profile of any version (the number after column 50 of its first
// line): versions 1 to 4 through READFITPFL_V1, 20051 and later through
// READFITPFL_V2005. Nothing is converted; the set argument has no effect.
// A profile is taken whole or not at all: a file that cannot be read (a
// folder, a device, a pipe, beyond the limits of data files, a read
// error), one whose first line names no profile version ("it is not a
// fitting profile") and one that breaks off or holds a value that does not
// read (naming the line) change nothing, and the reading fails, saying why
// ("File not read"). A code outside its domain keeps the current value.
// The rows of a set go to it only when it holds data and as many points
// as the profile gives it rows; the sets whose rows were left are named
// ("Include flags not applied"), and the reading is still done.
core::Outcome READFITPFL(std::string_view name, core::Int set);
core::Outcome READFITPFL_V1(std::string_view name);
core::Outcome READFITPFL_V2005(std::string_view name);

// The composite takes set 1's display data form, size type and units,
// weighting and units, display flag and minimum merge ratio; its fitting
// boundaries become 1 and its point count.
void LOADCOMPOSITEPARAMS();

}  // namespace files
