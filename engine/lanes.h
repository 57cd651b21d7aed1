#pragma once
// The fit objective's inner loops, in one scalar and two vector forms: the
// standardised sizes and tails of one mode at all edges of a fit, the
// Rosin-Rammler oversize fractions with their powers, and the per-interval
// terms of the objective's sums. The vector kernels (AVX2 with FMA, and
// AVX-512) perform the scalar code's IEEE operations in the same order in
// each lane, so every kernel gives the same bits; lanes outside the
// ordinary range (zero, tiny or NaN arguments, powers of sizes that are not
// positive normal numbers, exponentials outside [2^-54, 512)) take the
// scalar code. The best kernel the processor runs is
// chosen at first use; one binary runs on any x86-64 processor.
//
// This header is included by the files compiled for AVX2 and AVX-512: it
// must declare no inline function (a copy compiled for a wider instruction
// set could be the one the linker keeps).
#include <cstdint>

namespace engine::lanes {

enum class Kernel { Scalar, Avx2, Avx512 };

// Arrays the kernels read and write hold this many values beyond their
// count: a last, partial vector reads and writes them.
inline constexpr int kPad = 8;

// An interval index beyond every fit's.
inline constexpr int kEveryInterval = 1 << 30;

// One evaluation's intervals 0..count-1 (interval i between edges i and
// i+1) and its
// modes: type (1 normal, 2 lognormal, 3 Rosin-Rammler, other: nothing),
// total, and per edge the standardised size z and tail q (the oversize
// fraction in q for Rosin-Rammler); one datum and one include flag (a
// 32-bit logical, read on its lowest bit) per interval.
struct Intervals {
    int count = 0;
    int modes = 0;
    std::int32_t type[6] = {};
    double total[6] = {};
    const double* z[6] = {};
    const double* q[6] = {};
    const double* data = nullptr;
    const std::int32_t* include = nullptr;
    // Of each normal and lognormal mode, only the intervals from
    // acrossFrom to acrossTo may lie across the mean (z of opposite signs at
    // their edges); every other one lies on one side. By default any may.
    int acrossFrom[6] = {};
    int acrossTo[6] = {kEveryInterval, kEveryInterval, kEveryInterval, kEveryInterval, kEveryInterval, kEveryInterval};
    // Where the caller takes the data's sum and count from elsewhere (they
    // do not depend on the model), the kernels may leave d and included at
    // 0; allIncluded tells that every interval is included.
    bool dataKnown = false;
    bool allIncluded = false;
};

// The objective's three sums over the included intervals, in order: of
// d^2/((M + D)/2 + 1e-30), of d^2 (d = M - D) and of D; and how many
// intervals they cover.
struct Sums {
    double a = 0.0;
    double b = 0.0;
    double d = 0.0;
    std::int64_t included = 0;
};

struct Kernels {
    // z = (x - mean)/spread and q = the upper normal tail of |z| (exactly
    // 0.5 where z is 0) at n edges; x, z and q padded.
    void (*normalTails)(const double* x, int n, double mean, double spread, double* z, double* q);
    // The Rosin-Rammler oversize fraction q = e^-((x/scale)^shape) at n
    // edges; x and q padded.
    void (*rosinRammlerTails)(const double* x, int n, double scale, double shape, double* q);
    // The model amount of each interval, summed over the modes in order,
    // and the sums; z and q padded.
    Sums (*intervalSums)(const Intervals& in);
};

// The processor runs this kernel.
bool supported(Kernel kernel);
// The kernel in use: the best supported one unless another was chosen.
Kernel inUse();
const Kernels& kernels();
// Chooses a kernel (the tests and benchmarks compare them); one the
// processor does not run leaves the best in use.
void use(Kernel kernel);

// The scalar code for single lanes: the tail of |z| and the Rosin-Rammler
// oversize fraction.
double tailOfAbs(double z);
double rosinRammlerTailOf(double x, double scale, double shape);

// Defined in their own files, compiled for their instruction sets.
extern const Kernels kAvx2Kernels;
extern const Kernels kAvx512Kernels;

}  // namespace engine::lanes
