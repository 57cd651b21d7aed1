/*
 * Dispatches the fit objective's inner loops to a scalar, AVX2 or AVX-512 kernel table, and
 * defines the scalar kernels. inUse probes the processor once and caches the best kernel in chosen
 * and active. kernels() maps that choice to its table. use overrides the choice, and
 * resetLanesState clears the cache so the next call probes again.
 */
#include "engine/lanes.h"

#include "engine/constants.h"
#include "engine/exponential.h"
#include "engine/logarithm.h"
#include "engine/model_functions.h"
#include "engine/module_state.h"

namespace engine::lanes {

double tailOfAbs(double z) { return detail::tailOfAbs(z); }

double rosinRammlerTailOf(double x, double scale, double shape) { return exponential(-power(x / scale, shape)); }

// The processor's features, as the compiler's run-time checks see them
// (they also ask the operating system whether it keeps the vector state).
bool supported(Kernel kernel) {
    __builtin_cpu_init();
    // The AVX2 kernel needs FMA as well. AVX-512 is accepted only on top of both.
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    switch (kernel) {
        case Kernel::Scalar: return true;
        case Kernel::Avx2: return avx2;
        case Kernel::Avx512: return avx2 && __builtin_cpu_supports("avx512f");
    }
    return false;
}

namespace {

void scalarNormalTails(const double* x, int n, double mean, double spread, double* z, double* q) {
    for (int e = 0; e < n; ++e) {
        z[e] = (x[e] - mean) / spread;
        q[e] = detail::tailOfAbs(z[e]);
    }
}

void scalarRosinRammlerTails(const double* x, int n, double scale, double shape, double* q) {
    for (int e = 0; e < n; ++e) q[e] = exponential(-power(x[e] / scale, shape));
}

Sums scalarIntervalSums(const Intervals& in) {
    Sums s;
    for (int i = 0; i < in.count; ++i) {
        // Only the lowest bit of the flag counts: an excluded interval adds to no sum and to the
        // count.
        if ((in.include[i] & 1) == 0) continue;
        double model = 0.0;
        for (int m = 0; m < in.modes; ++m) {
            const double* z = in.z[m];
            const double* q = in.q[m];
            // Normal and lognormal modes take their share between edges i and i+1; Rosin-Rammler
            // takes the drop in oversize fraction. For example, with q 0.8 and 0.5 at the two
            // edges and a total of 10, the interval gets 3. Other types add nothing.
            if (in.type[m] == LOGNORMAL || in.type[m] == NORMAL)
                model = model + in.total[m] * detail::shareBetween(z[i], q[i], z[i + 1], q[i + 1]);
            else if (in.type[m] == ROSIN_RAMMLER)
                model = model + in.total[m] * (q[i] - q[i + 1]);
        }
        const double d = in.data[i];
        const double dev = model - d;
        // kTiny keeps the divisor nonzero when model and datum are both 0. With model 3 and datum
        // 1, the term is 4/2 = 2.
        s.a = s.a + dev * dev / ((model + d) / 2.0 + kTiny);
        s.b = s.b + dev * dev;
        s.d = s.d + d;
        ++s.included;
    }
    return s;
}

constexpr Kernels kScalarKernels{scalarNormalTails, scalarRosinRammlerTails, scalarIntervalSums};

Kernel best() {
    if (supported(Kernel::Avx512)) return Kernel::Avx512;
    if (supported(Kernel::Avx2)) return Kernel::Avx2;
    return Kernel::Scalar;
}

bool chosen = false;
Kernel active = Kernel::Scalar;

}  // namespace

Kernel inUse() {
    if (!chosen) {
        active = best();
        chosen = true;
    }
    return active;
}

const Kernels& kernels() {
    switch (inUse()) {
        case Kernel::Avx512: return kAvx512Kernels;
        case Kernel::Avx2: return kAvx2Kernels;
        case Kernel::Scalar: break;
    }
    return kScalarKernels;
}

void use(Kernel kernel) {
    // Marking the choice as made stops inUse from probing again and replacing it.
    active = supported(kernel) ? kernel : best();
    chosen = true;
}

}  // namespace engine::lanes

void engine::detail::resetLanesState() {
    lanes::chosen = false;
    lanes::active = lanes::Kernel::Scalar;
}
