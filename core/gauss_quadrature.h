#pragma once
// The 40-point Gauss-Legendre rule on [-1, 1] with which the report
// statistics integrate the fitted densities.
#include <functional>

#include "textio/array.h"

namespace core {

// Nodes (ascending) and weights of the rule, 64-bit reals each holding a
// value rounded to single precision, as the program has always used them.
// All 0 until GAUSCON first runs.
struct GaussTable {
    textio::Vec<double, 40> node;
    textio::Vec<double, 40> weight;
};
extern GaussTable GAUSS_TABLE;

// Fills GAUSS_TABLE (the same values on every call).
void GAUSCON();

// Integral of f from a to b by the rule, all in 64 bits; fills GAUSS_TABLE
// first, like GAUSCON.
double GAUSINT1(double a, double b, const std::function<double(double)>& f);

}  // namespace core
