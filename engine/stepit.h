#pragma once
// The engine's minimiser: a Nelder-Mead simplex over up to 18 variables,
// each free or held, inside a box of bounds, with an evaluation budget.
#include <cstdint>

#include "textio/array.h"
#include "textio/logical.h"

namespace engine {

// The block through which the minimiser, its caller and the objective share
// the problem. Static storage of the library; all arrays 1-based.
struct StepitControl {
    std::int32_t NVAR = 18;                // number of variables, fixed
    textio::Vec<std::int32_t, 18> MASK{};  // 0 free, anything else held
    textio::Vec<double, 18> X{};           // start point in, best point out
    textio::Vec<double, 18> XMAX{};        // upper bounds
    textio::Vec<double, 18> XMIN{};        // lower bounds
    textio::Vec<double, 18> DELTAX{};      // steps of the starting simplex
    textio::Vec<double, 18> DELMIN{};      // convergence sizes (magnitude used)
    std::int32_t NFCALLS = 0;              // objective evaluations of the current call
    std::int32_t NFMAX = 100000;           // budget of one call, fixed
    double CHISQ = 0.0;                    // objective value, set by the objective
};
extern StepitControl STEPIT_CONTROL;

// Running totals for measuring the engine (the benchmarks read them):
// objective evaluations by the minimiser, minimisations stopped by the
// budget, and interval-by-mode terms summed by the fit objective. The
// library only adds to them.
struct EngineCounters {
    std::int64_t evaluations = 0;
    std::int64_t budgetStops = 0;
    std::int64_t intervalModeTerms = 0;
};
extern EngineCounters ENGINE_COUNTERS;

// The objective: reads STEPIT_CONTROL.X, leaves its value in
// STEPIT_CONTROL.CHISQ. The minimiser hands it its three pass-through
// arguments untouched (the engine passes the fit objective with the
// interval edges, the data and the include flags).
using StepitObjective = void (*)(const double* a1, const double* a2, const textio::logical* a3);

// Minimises the objective over the free variables of STEPIT_CONTROL. On
// return X holds the best point, CHISQ its value and NFCALLS the number of
// objective evaluations of this call. The budget NFMAX counts every trial
// point, evaluated or not (a point outside the box or not a number is not
// evaluated), so a run that never finds a point inside its box still ends. May change DELTAX (zero steps filled in),
// XMAX and XMIN (empty boxes opened), X (start moved into its box) and MASK (all cleared when no variable was free).
// When the budget runs out it writes a fixed report to standard error. Returns 0.
std::int32_t STEPIT(StepitObjective objective, const double* a1, const double* a2, const textio::logical* a3);

// While STEPIT runs, the number of this minimisation (counting from 1 since
// the library was loaded); 0 outside. Within one minimisation the
// objective's pass-through arguments, and what they point to, stay as they
// are: an objective may compare them once.
std::uint64_t minimisationUnderWay();

}  // namespace engine
