// The fit objective's kernels: every vector kernel the processor runs gives
// the scalar kernel's bits, in the ordinary lanes and in those that fall
// back to the scalar code.
#include "engine/lanes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "engine/model_functions.h"

namespace {

using engine::lanes::Kernel;
using engine::lanes::kPad;

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::uint64_t bitsOf(double x) { return std::bit_cast<std::uint64_t>(x); }

// The vector kernels of this processor; each test puts the kernel in use
// back as it was.
class Lanes : public ::testing::Test {
protected:
    void TearDown() override { engine::lanes::use(saved_); }
    static std::vector<Kernel> vectorKernels() {
        std::vector<Kernel> k;
        for (Kernel c : {Kernel::Avx2, Kernel::Avx512})
            if (engine::lanes::supported(c)) k.push_back(c);
        return k;
    }
    static const engine::lanes::Kernels& with(Kernel k) {
        engine::lanes::use(k);
        return engine::lanes::kernels();
    }

private:
    Kernel saved_ = engine::lanes::inUse();
};

// n values and the padding the kernels may read and write.
std::vector<double> padded(int n, double fill = 0.0) { return std::vector<double>(n + kPad, fill); }

// First index where a and b differ in their first n values, or -1.
int firstDifference(const std::vector<double>& a, const std::vector<double>& b, int n) {
    for (int i = 0; i < n; ++i)
        if (bitsOf(a[i]) != bitsOf(b[i])) return i;
    return -1;
}

TEST_F(Lanes, NormalTailsAreTheScalarBits) {
    if (vectorKernels().empty()) GTEST_SKIP() << "no vector kernel on this processor";
    const double mean = -0.7, spread = 0.45;
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Sizes whose z runs over +-20 and lands on the special lanes: the mean
    // itself (z = 0), z tiny, z about the cutoff sqrt(140), infinite and NaN
    // sizes. An odd count leaves a partial last vector.
    std::vector<double> sizes;
    for (int i = 0; i < 1'000'000; ++i) {
        double z = -20.0 + 40.0 * unit(rng);
        switch (rng() % 16) {
            case 0: z = 0.0; break;
            case 1: z = std::ldexp(unit(rng) - 0.5, -20 - static_cast<int>(rng() % 40)); break;
            case 2: z = (rng() & 1 ? 1 : -1) * std::sqrt(140.0) * (1.0 + (unit(rng) - 0.5) * 1e-12); break;
            default: break;
        }
        sizes.push_back(mean + z * spread);
    }
    for (double special : {kInf, -kInf, kNaN, mean, std::nextafter(mean, 1.0)}) sizes.push_back(special);
    const int n = static_cast<int>(sizes.size());
    std::vector<double> x = padded(n);
    std::copy(sizes.begin(), sizes.end(), x.begin());

    std::vector<double> z0 = padded(n), q0 = padded(n);
    with(Kernel::Scalar).normalTails(x.data(), n, mean, spread, z0.data(), q0.data());
    EXPECT_EQ(q0[n - 2], 0.5) << "a size at the mean";
    EXPECT_EQ(q0[n - 5], 0.0) << "an infinite size";
    for (Kernel k : vectorKernels()) {
        std::vector<double> z = padded(n, -1.0), q = padded(n, -1.0);
        with(k).normalTails(x.data(), n, mean, spread, z.data(), q.data());
        EXPECT_EQ(firstDifference(z, z0, n), -1) << "kernel " << static_cast<int>(k);
        const int at = firstDifference(q, q0, n);
        EXPECT_EQ(at, -1) << "kernel " << static_cast<int>(k) << " at z = " << (at < 0 ? 0 : z0[at]);
    }
}

TEST_F(Lanes, RosinRammlerTailsAreTheScalarBits) {
    if (vectorKernels().empty()) GTEST_SKIP() << "no vector kernel on this processor";
    std::mt19937_64 rng(12);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Sizes over twelve decades around the scale, so that the powers run
    // from tiny through the exponential's ordinary range to its end and
    // beyond (oversize fractions of 1, subnormal and 0); sizes at the scale
    // itself (a power of exactly 1), beside it, 0, negative, subnormal,
    // infinite and NaN. An odd count leaves a partial last vector.
    const double scale = 3.0;
    std::vector<double> sizes;
    for (int i = 0; i < 400'000; ++i) {
        double x = scale * std::pow(10.0, -6.0 + 12.0 * unit(rng));
        switch (rng() % 16) {
            case 0: x = scale * (1.0 + std::ldexp(unit(rng) - 0.5, -static_cast<int>(rng() % 60))); break;
            case 1: x = scale; break;
            default: break;
        }
        sizes.push_back(x);
    }
    for (double special : {0.0, -0.0, -1.0, 0x1p-1060, kInf, -kInf, kNaN}) sizes.push_back(special);
    const int n = static_cast<int>(sizes.size());
    std::vector<double> x = padded(n);
    std::copy(sizes.begin(), sizes.end(), x.begin());

    // Shapes of fits and hostile ones: within the curve fit's box, 0,
    // negative, tiny, huge and NaN.
    for (double shape : {1.6, 0.2, 20.0, 7.3, 0.0, -1.5, 1e-30, 1e30, kNaN}) {
        std::vector<double> q0 = padded(n);
        with(Kernel::Scalar).rosinRammlerTails(x.data(), n, scale, shape, q0.data());
        for (Kernel k : vectorKernels()) {
            std::vector<double> q = padded(n, -1.0);
            with(k).rosinRammlerTails(x.data(), n, scale, shape, q.data());
            const int at = firstDifference(q, q0, n);
            EXPECT_EQ(at, -1) << "kernel " << static_cast<int>(k) << " shape " << shape << " at x = " << std::hexfloat
                              << (at < 0 ? 0 : x[at]);
        }
    }
    // The scalar kernel is the model function's oversize fraction.
    std::vector<double> q0 = padded(n);
    with(Kernel::Scalar).rosinRammlerTails(x.data(), n, scale, 1.6, q0.data());
    for (int i = 0; i < n; i += 997) EXPECT_EQ(bitsOf(q0[i]), bitsOf(engine::RSRM(x[i], kInf, scale, 1.6))) << x[i];
}

TEST_F(Lanes, IntervalSumsAreTheScalarBits) {
    if (vectorKernels().empty()) GTEST_SKIP() << "no vector kernel on this processor";
    std::mt19937_64 rng(13);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int edges = 2001;
    // Tails of real modes, of every type and of types that add nothing.
    std::vector<double> x = padded(edges);
    for (int e = 0; e < edges; ++e) x[e] = 0.01 * std::pow(1e4, e / double(edges - 1));
    std::vector<double> z[6], q[6];
    const std::int32_t types[6] = {engine::LOGNORMAL, engine::NORMAL, engine::ROSIN_RAMMLER, engine::LOGNORMAL, 0, 7};
    std::vector<double> lnx = padded(edges);
    for (int e = 0; e < edges; ++e) lnx[e] = std::log(x[e]);
    const auto& scalar = with(Kernel::Scalar);
    engine::lanes::Intervals in;
    in.modes = 6;
    for (int m = 0; m < 6; ++m) {
        z[m] = padded(edges);
        q[m] = padded(edges);
        if (types[m] == engine::ROSIN_RAMMLER)
            scalar.rosinRammlerTails(x.data(), edges, 3.0, 1.7, q[m].data());
        else
            scalar.normalTails(types[m] == engine::NORMAL ? x.data() : lnx.data(), edges,
                               types[m] == engine::NORMAL ? 20.0 : std::log(0.1 * (m + 1)),
                               types[m] == engine::NORMAL ? 15.0 : 0.6, z[m].data(), q[m].data());
        in.type[m] = types[m];
        in.total[m] = 100.0 * unit(rng);
        in.z[m] = z[m].data();
        in.q[m] = q[m].data();
    }
    // Data, some 0; include flags true, false and odd words.
    std::vector<double> data(edges - 1);
    std::vector<std::int32_t> include(edges - 1);
    const std::int32_t flags[] = {-1, -1, -1, 0, 1, 2};
    for (int i = 0; i < edges - 1; ++i) {
        data[i] = unit(rng) < 0.1 ? 0.0 : 5.0 * unit(rng);
        include[i] = flags[rng() % 6];
    }
    in.data = data.data();
    in.include = include.data();

    // Of each normal and lognormal mode, the one interval whose standardised
    // sizes change sign (the edges are in order), as the objective tells the
    // kernels.
    int across[6];
    for (int m = 0; m < 6; ++m) {
        across[m] = -1;
        for (int i = 0; i + 1 < edges; ++i)
            if (z[m][i] < 0.0 && z[m][i + 1] > 0.0) across[m] = i;
    }
    EXPECT_EQ(across[0], -1) << "mode 1's mean lies on an edge";
    EXPECT_GE(across[1], 0);
    EXPECT_GE(across[3], 0);
    const std::vector<std::int32_t> everyOne(edges - 1, -1);

    // Sums over ranges of any start and length; then with the data's sum
    // and count taken elsewhere (every interval included, or some), and the
    // intervals across each mean told: the other two sums are the scalar
    // kernel's.
    for (int round = 0; round < 200; ++round) {
        const int from = static_cast<int>(rng() % 300);
        engine::lanes::Intervals part = in;
        part.count = static_cast<int>(rng() % (edges - 1 - from));
        part.modes = 1 + static_cast<int>(rng() % 6);
        for (int m = 0; m < 6; ++m) {
            part.z[m] += from;
            part.q[m] += from;
        }
        part.data += from;
        part.include += from;
        const engine::lanes::Sums s0 = scalar.intervalSums(part);
        engine::lanes::Intervals known = part;
        known.dataKnown = true;
        for (int m = 0; m < 6; ++m)
            if (types[m] == engine::LOGNORMAL || types[m] == engine::NORMAL)
                known.acrossFrom[m] = known.acrossTo[m] = across[m] - from;
        engine::lanes::Intervals all = known;
        all.allIncluded = true;
        all.include = everyOne.data();
        const engine::lanes::Sums all0 = scalar.intervalSums(all);
        for (Kernel k : vectorKernels()) {
            const engine::lanes::Sums s = with(k).intervalSums(part);
            EXPECT_EQ(bitsOf(s.a), bitsOf(s0.a)) << "round " << round;
            EXPECT_EQ(bitsOf(s.b), bitsOf(s0.b)) << "round " << round;
            EXPECT_EQ(bitsOf(s.d), bitsOf(s0.d)) << "round " << round;
            EXPECT_EQ(s.included, s0.included) << "round " << round;
            const engine::lanes::Sums sk = with(k).intervalSums(known);
            EXPECT_EQ(bitsOf(sk.a), bitsOf(s0.a)) << "round " << round << ", some included";
            EXPECT_EQ(bitsOf(sk.b), bitsOf(s0.b)) << "round " << round << ", some included";
            const engine::lanes::Sums sa = with(k).intervalSums(all);
            EXPECT_EQ(bitsOf(sa.a), bitsOf(all0.a)) << "round " << round << ", all included";
            EXPECT_EQ(bitsOf(sa.b), bitsOf(all0.b)) << "round " << round << ", all included";
        }
    }
}

}  // namespace
