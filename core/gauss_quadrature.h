#pragma once
// The 40-point Gauss-Legendre rule on [-1, 1] with which the report
// statistics integrate the fitted densities.
#include <functional>

namespace core {

// Fills CONVERSION_TABLES.GAUSS_TABLE (core/code_tables.h): (i, 1) the
// nodes in ascending order, (i, 2) the weights, 64-bit reals each holding a
// value rounded to single precision: the rule's constants are 32-bit
// values, and the statistics integrate with exactly those.
// The same values on every call; the table is all 0 until the first call.
void GAUSCON();

// Integral of f from a to b by the rule, all in 64 bits; fills the table
// first, like GAUSCON.
double GAUSINT1(double a, double b, const std::function<double(double)>& f);

}  // namespace core
