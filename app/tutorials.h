#pragma once
// Help "&Load Tutorial 1 data" and "&Load Tutorial 2 data": built-in
// samples that replace whatever is loaded and are fitted and drawn, so that
// the program can be tried without a data file. Each starts its sets
// afresh (core::startSetsAfresh): the same sets, fit ranges, fits and
// report whatever was loaded before; page settings it does not name stay
// the user's. Neither reads nor writes a file.
#include <span>

#include "core/state.h"

namespace app {

// One number-weighted frequency distribution of 34 points in micron with a
// sample text box in the label mark-up, fitted with a lognormal mode, a
// held-back lognormal mode and a mode of automatic choice. The set has no
// label.
void TUTORIAL1();

// Two classified number spectra in metres shown in micron: a
// scanning-mobility spectrum of 111 intervals ("VRDQ Data Set") and an
// aerodynamic one of 47 intervals ("KLN Data Set"), fitted and drawn
// overlaid in the composite view. The composite has no label.
void TUTORIAL2();

// The compiled-in samples.
namespace tutorial_data {
std::span<const core::Real> tutorial1Sizes();       // 34 sizes, micron
std::span<const core::Real> tutorial1Data();        // 34 values, number per cm3
std::span<const core::Real> tutorial2Set1Bounds();  // 112 boundaries, m
std::span<const core::Real> tutorial2Set1Data();    // 111 intervals
std::span<const core::Real> tutorial2Set2Bounds();  // 48 boundaries, m
std::span<const core::Real> tutorial2Set2Data();    // 47 intervals
// Tutorial 1's text box: eleven lines joined by "{\n}".
std::string_view tutorial1TextBox();
}  // namespace tutorial_data

}  // namespace app
