#pragma once
// The vector kernels, written once over a lane type S (lanes_avx2.cpp,
// lanes_avx512.cpp). Every value is formed by the IEEE operations of the
// scalar code (model_functions.h, exponential.cpp, lanes.cpp) in the same
// order, lane by lane; a fused multiply-add stands exactly where the scalar
// exponential has one.
//
// Included only by those two files, each compiled for its instruction set:
// everything here has internal linkage, and nothing from the standard
// library with an inline body is used.
//
// S provides: V (a vector of doubles), M (a lane mask), I (a vector of
// 64-bit integers), kWidth; set, load, loadFirst (the first n lanes, the
// rest 0), store; add, sub, mul, div, fma (a b + c rounded once), abs,
// neg; greater, less, notAtLeast (true for NaN), notBelow (true for NaN),
// either, select, laneBits; bitsOf, doubleOf, tableIndex (2 (k mod N)),
// shiftExponent (k << 45), addBits, gatherDouble, gatherBits.
#include <cstdint>

#include "engine/constants.h"
#include "engine/exponential.h"
#include "engine/lanes.h"
#include "engine/model_functions.h"  // the type codes only: none of its functions

namespace engine::lanes {
namespace {

template <class S>
struct Simd {
    using V = typename S::V;

    // The exponential's constants, broadcast once per kernel call.
    struct ExpConstants {
        V invLn2N = S::set(expo::kInvLn2N), shift = S::set(expo::kShift);
        V negLn2HiN = S::set(expo::kNegLn2HiN), negLn2LoN = S::set(expo::kNegLn2LoN);
        V c2 = S::set(expo::kC2), c3 = S::set(expo::kC3), c4 = S::set(expo::kC4),
          c5 = S::set(expo::kC5);
    };

    // The ordinary path of the exponential, for |x| in [2^-54, 512); other
    // lanes give values the callers replace.
    static V exponential(V x, const ExpConstants& c) {
        const V shifted = S::fma(x, c.invLn2N, c.shift);
        const auto ki = S::bitsOf(shifted);
        const V kd = S::sub(shifted, c.shift);
        const V r = S::fma(kd, c.negLn2LoN, S::fma(kd, c.negLn2HiN, x));
        const auto index = S::tableIndex(ki);
        const V tail = S::gatherDouble(expo::kTable.bits, index);
        const auto sbits =
            S::addBits(S::gatherBits(expo::kTable.bits + 1, index), S::shiftExponent(ki));
        const V r2 = S::mul(r, r);
        const V tmp = S::fma(S::mul(r2, r2), S::fma(r, c.c5, c.c4),
                             S::fma(S::fma(r, c.c3, c.c2), r2, S::add(r, tail)));
        const V scale = S::doubleOf(sbits);
        return S::fma(scale, tmp, scale);
    }

    // Lanes set in `special` (below n) take the scalar code.
    template <typename F>
    static void redoLanes(unsigned special, int e, int n, F scalar) {
        while (special != 0) {
            const int j = __builtin_ctz(special);
            special &= special - 1;
            if (e + j < n) scalar(e + j);
        }
    }

    struct TailConstants {
        V one = S::set(1.0), zero = S::set(0.0), half = S::set(0.5);
        V p = S::set(kTailP);
        V b1 = S::set(kTailB1), b2 = S::set(kTailB2), b3 = S::set(kTailB3), b4 = S::set(kTailB4),
          b5 = S::set(kTailB5);
        V cutoff = S::set(kDensityCutoff);
        V rootTwoPi = S::set(__builtin_sqrt(2.0 * kPi));
        V ordinaryMin = S::set(expo::kOrdinaryMin);
        ExpConstants exp;
    };

    // The tail of |z| in the ordinary lanes: Z(a) times the polynomial in
    // t, a = |z|; `special` marks the lanes the scalar code must redo (z =
    // 0, where q = 0.5, tiny h and NaN).
    static V tail(V z, const TailConstants& k, unsigned& special) {
        const V a = S::abs(z);
        const V t = S::div(k.one, S::add(k.one, S::mul(k.p, a)));
        const V t2 = S::mul(t, t);
        const V t3 = S::mul(t2, t);
        const V t4 = S::mul(t2, t2);
        const V t5 = S::mul(t4, t);
        const V poly =
            S::add(S::add(S::add(S::add(S::mul(k.b1, t), S::mul(k.b2, t2)), S::mul(k.b3, t3)),
                          S::mul(k.b4, t4)),
                   S::mul(k.b5, t5));
        // h = a a / 2 (the halving is exact, as a product with 0.5).
        const V h = S::mul(S::mul(a, a), k.half);
        V density = S::div(k.one, S::mul(k.rootTwoPi, exponential(h, k.exp)));
        density = S::select(S::greater(h, k.cutoff), k.zero, density);  // beyond the cutoff
        special = S::laneBits(S::notAtLeast(h, k.ordinaryMin));
        return S::mul(density, poly);
    }

    static void normalTails(const double* x, int n, double mean, double spread, double* z,
                            double* q) {
        const V vMean = S::set(mean), vSpread = S::set(spread);
        const TailConstants k;
        const auto redo = [&](int i) { q[i] = tailOfAbs(z[i]); };
        constexpr int W = S::kWidth;
        int e = 0;
        // Two vectors at a time, so that one's divisions overlap the other's
        // exponential.
        for (; e + 2 * W <= n; e += 2 * W) {
            const V z0 = S::div(S::sub(S::load(x + e), vMean), vSpread);
            const V z1 = S::div(S::sub(S::load(x + e + W), vMean), vSpread);
            S::store(z + e, z0);
            S::store(z + e + W, z1);
            unsigned special0, special1;
            S::store(q + e, tail(z0, k, special0));
            S::store(q + e + W, tail(z1, k, special1));
            redoLanes(special0 | special1 << W, e, n, redo);
        }
        for (; e < n; e += W) {
            const V zv = S::div(S::sub(S::load(x + e), vMean), vSpread);
            S::store(z + e, zv);
            unsigned special;
            S::store(q + e, tail(zv, k, special));
            redoLanes(special, e, n, redo);
        }
    }

    static void oversize(const double* p, int n, double* q) {
        const V ordinaryMin = S::set(expo::kOrdinaryMin);
        const V ordinaryEnd = S::set(expo::kOrdinaryEnd);
        const ExpConstants c;
        for (int e = 0; e < n; e += S::kWidth) {
            const V x = S::neg(S::load(p + e));
            S::store(q + e, exponential(x, c));
            const V a = S::abs(x);
            redoLanes(
                S::laneBits(S::either(S::notAtLeast(a, ordinaryMin), S::notBelow(a, ordinaryEnd))),
                e, n, [&](int k) { q[k] = oversizeOf(p[k]); });
        }
    }

    // The terms of W intervals at a time; the sums take them in order as
    // they come, so that the additions overlap the next vector's work.
    static Sums intervalSums(const Intervals& in) {
        const V one = S::set(1.0), zero = S::set(0.0), half = S::set(0.5), tiny = S::set(kTiny);
        Sums s;
        alignas(64) double termA[S::kWidth];
        alignas(64) double termB[S::kWidth];
        for (int i = 0; i < in.count; i += S::kWidth) {
            V model = zero;
            for (int m = 0; m < in.modes; ++m) {
                const double* z = in.z[m];
                const double* q = in.q[m];
                const V total = S::set(in.total[m]);
                if (in.type[m] == LOGNORMAL || in.type[m] == NORMAL) {
                    const V zLo = S::load(z + i), zHi = S::load(z + i + 1);
                    const V qLo = S::load(q + i), qHi = S::load(q + i + 1);
                    // Across the mean the mass between the tails, on one
                    // side their difference.
                    const V share =
                        S::select(S::less(S::mul(zLo, zHi), zero), S::sub(one, S::add(qLo, qHi)),
                                  S::abs(S::sub(qHi, qLo)));
                    model = S::add(model, S::mul(total, share));
                } else if (in.type[m] == ROSIN_RAMMLER) {
                    model =
                        S::add(model, S::mul(total, S::sub(S::load(q + i), S::load(q + i + 1))));
                }
            }
            const int lanes = in.count - i < S::kWidth ? in.count - i : S::kWidth;
            const V d = S::loadFirst(in.data + i, lanes);
            const V dev = S::sub(model, d);
            const V square = S::mul(dev, dev);
            S::store(termA, S::div(square, S::add(S::mul(S::add(model, d), half), tiny)));
            S::store(termB, square);
            for (int j = 0; j < lanes; ++j) {
                if ((in.include[i + j] & 1) == 0) continue;  // a logical's lowest bit
                s.a = s.a + termA[j];
                s.b = s.b + termB[j];
                s.d = s.d + in.data[i + j];
                ++s.included;
            }
        }
        return s;
    }

    static constexpr Kernels kKernels{normalTails, oversize, intervalSums};
};

}  // namespace
}  // namespace engine::lanes
