#pragma once
// The program's own distribution functions: the amount of each fitted mode in
// each size interval (DISCPAR), the densities at one size that the report
// statistics integrate (NORM4, LNDF, RSRM4) and the small functions they are
// built from.
//
// Everything here is 32-bit float arithmetic with single-precision constants,
// on purpose: the program draws, converts and reports with these values, and
// the fitting library keeps its own 64-bit twins in engine/, which differ in
// their tail cut-off (70 there, 87 here) and in the Rosin-Rammler exponent
// limit. The two must not share code.
//
// Function codes of a mode: 0 none, 1 normal, 2 lognormal, 3 Rosin-Rammler;
// any other code contributes nothing. Parameters of a mode: row 1 total,
// row 2 mean (arithmetic mean, geometric mean, Rosin-Rammler scale a),
// row 3 spread (standard deviation, geometric standard deviation, shape b).
//
// Parameters outside a function's domain (a spread of 0 or less, a geometric
// standard deviation of 1 or less, a geometric mean or Rosin-Rammler scale of
// 0 or less, anything not finite) make the mode add nothing, so no NaN or
// infinity reaches the converted data, the plot or the reports.
#include <cstdint>
#include <string_view>

namespace core {

// Amount of each mode in each interval. edges: n + 1 sizes (1-based
// edges[0..n]); every edge at or below 1e-30 is raised to 1e-30 in the
// caller's array. params: the 6 x 6 parameter table of one set, parameter
// varying fastest (params[(p-1) + 6*(m-1)]). amounts: n values, written.
// codes: the 6 function codes.
void DISCPAR(float* edges, const float* params, float* amounts, std::int32_t n, const std::int32_t* codes);

// Share of a normal ("NORM" in the first four characters of kind) or
// lognormal (any other kind) mode between x1 and x2, the centre and inverse
// width prepared by the caller (ln of the geometric mean and 1 / ln of the
// geometric standard deviation for a lognormal mode).
float APPROX4(std::string_view kind, double centre, double inverseWidth, float x1, float x2);

// Share of a mode between x1 and x2 from the plain parameters: code 0
// normal, any other code lognormal.
float TNORM(std::int32_t code, float mean, float spread, float x1, float x2);

// Upper tail Q(x) of the standard normal distribution (x at least 0), with
// no shortcut at 0.
float P4(float x);

// Standard normal density at x, 0 once x^2/2 reaches 87.
float Z4(float x);

// Rosin-Rammler share between x1 and x2 (scale a, shape b), the exponent
// b ln(x/a) held within +-50; negative when x1 lies above x2.
float EXACT4(float x1, float x2, float a, float b);

// The same without limits on the exponent.
float TRSRM(float x1, float x2, float a, float b);

// e^x, or 1e30 when x is above 80.
float BEXP(float x);

// Densities at one size x. Each is formed per unit of ln x; when x is above
// 1e-30 and the first three characters of axis are "LIN" it is divided by
// x ln 10. Axis is the set's x-axis mode text.
float NORM4(float total, float mean, float sd, float x, std::string_view axis);
float LNDF(float total, float gm, float gsd, float x, std::string_view axis);
float RSRM4(float total, float a, float b, float x, std::string_view axis);

}  // namespace core
