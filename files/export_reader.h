#pragma once
// The reader of the text exports of the instrument-manager program of JQX
// (ZAV): a scanning-mobility spectrum (section "-------- VRDQ INPUT DATA
// --------") and an aerodynamic spectrum ("-------- KLN INPUT DATA
// --------"), read into component data sets 1 and 2.
//
// Each section is its marker line followed by five lines: the include flags
// of the size channels (one digit "1" or "0" per channel, together or
// apart), the lower boundary of the first channel, the upper boundary of
// each channel, the midpoint of each channel, and the concentration of each
// channel per unit of log10 of size (dN/dlog D), which the reader turns
// into amounts per channel. Sizes are nm, concentrations number per cc.
#include <string_view>

#include "core/outcome.h"
#include "core/state.h"

namespace files {

// Reads the export named by fileName (a name buffer or a plain name) into
// data sets k = 1 (the VRDQ spectrum) and 2 (the KLN spectrum), gives both
// the fixed input, display and conditioning settings of such spectra and
// prepares the composite view. newSet is not used.
//
// A file that cannot be read (as for READFREEFORM) changes nothing and the
// outcome says why. Called for another set than 1 it refuses with a
// message. Without a readable VRDQ section nothing changes ("Cannot find
// VRDQ data"); without a readable KLN section set 1 is loaded alone
// ("Cannot find KLN data"). A section whose lines run short keeps the
// channels read in all of them, up to the first size that does not
// continue upwards; channels beyond the room of the point store are left
// out with the data-limit message. Done when set 1 was loaded.
core::Outcome READ_JQX_ZAV(std::string_view fileName, core::Int k, core::logical newSet);

}  // namespace files
