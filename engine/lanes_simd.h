#pragma once
// The vector kernels, written once over a lane type S (lanes_avx2.cpp,
// lanes_avx512.cpp). Every value is formed by the IEEE operations of the
// scalar code (model_functions.h, exponential_core.h, logarithm.cpp,
// lanes.cpp) in the same order, lane by lane; a fused multiply-add stands
// exactly where the scalar exponential, logarithm and power have one.
//
// Included only by those two files, each compiled for its instruction set:
// everything here has internal linkage, and nothing from the standard
// library with an inline body is used.
//
// S provides: V (a vector of doubles), M (a lane mask), I (a vector of
// 64-bit integers), kWidth, kStagedTails (the tails of four vectors formed
// a step of the four at a time, which needs 32 vector registers); set,
// load, loadFirst (the first n lanes, the rest 0), store; add, sub, mul,
// div, fma (a b + c rounded once), abs, neg; greater, less, notAtLeast
// (true for NaN), notBelow (true for NaN), either, select, laneBits,
// included (the first n lanes whose logical is true); bitsOf, doubleOf,
// tableIndex (2 (k mod N)), shiftExponent (k << 45), addBits,
// gatherDouble, gatherBits, lookupPair (two adjacent table entries per
// lane); setBits, subBits, andBits, xorBits, shiftRight<n> and
// shiftLeft<n> (logical).
#include <cstdint>

#include "engine/constants.h"
#include "engine/exponential.h"
#include "engine/lanes.h"
#include "engine/logarithm.h"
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
        V c2 = S::set(expo::kC2), c3 = S::set(expo::kC3), c4 = S::set(expo::kC4), c5 = S::set(expo::kC5);
    };

    // The ordinary path of the exponential, for |x| in [2^-54, 512), of
    // e^(x + xTail) where kWithTail; other lanes give values the callers
    // replace.
    template <bool kWithTail = false>
    static V exponential(V x, const ExpConstants& c, V xTail = V{}) {
        const V shifted = S::fma(x, c.invLn2N, c.shift);
        const auto ki = S::bitsOf(shifted);
        const V kd = S::sub(shifted, c.shift);
        V r = S::fma(kd, c.negLn2LoN, S::fma(kd, c.negLn2HiN, x));
        if constexpr (kWithTail) r = S::add(r, xTail);
        V tail;
        typename S::I hbits;
        S::lookupPair(expo::kTable.bits, S::tableIndex(ki), tail, hbits);
        const auto sbits = S::addBits(hbits, S::shiftExponent(ki));
        const V r2 = S::mul(r, r);
        const V tmp = S::fma(S::mul(r2, r2), S::fma(r, c.c5, c.c4), S::fma(S::fma(r, c.c3, c.c2), r2, S::add(r, tail)));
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
        V b1 = S::set(kTailB1), b2 = S::set(kTailB2), b3 = S::set(kTailB3), b4 = S::set(kTailB4), b5 = S::set(kTailB5);
        V cutoff = S::set(kDensityCutoff);
        V rootTwoPi = S::set(__builtin_sqrt(2.0 * kPi));
        V ordinaryMin = S::set(expo::kOrdinaryMin);
        ExpConstants exp;
    };

    // The tail of |z| in the ordinary lanes: Z(a) times the polynomial in
    // t, a = |z|; `special` marks the lanes the scalar code must redo (z =
    // 0, where q = 0.5, tiny h and NaN). Where every lane lies beyond the
    // density's cutoff, the tails are 0 (0 times a polynomial that is
    // finite and not negative), and nothing else is formed.
    static V tail(V z, const TailConstants& k, unsigned& special) {
        const V a = S::abs(z);
        // h = a a / 2 (the halving is exact, as a product with 0.5).
        const V h = S::mul(S::mul(a, a), k.half);
        const auto beyond = S::greater(h, k.cutoff);
        if (S::laneBits(beyond) == (1u << S::kWidth) - 1u) {
            special = 0;
            return k.zero;
        }
        const V t = S::div(k.one, S::add(k.one, S::mul(k.p, a)));
        const V t2 = S::mul(t, t);
        const V t3 = S::mul(t2, t);
        const V t4 = S::mul(t2, t2);
        const V t5 = S::mul(t4, t);
        const V poly =
            S::add(S::add(S::add(S::add(S::mul(k.b1, t), S::mul(k.b2, t2)), S::mul(k.b3, t3)), S::mul(k.b4, t4)),
                   S::mul(k.b5, t5));
        V density = S::div(k.one, S::mul(k.rootTwoPi, exponential(h, k.exp)));
        density = S::select(beyond, k.zero, density);
        special = S::laneBits(S::notAtLeast(h, k.ordinaryMin));
        return S::mul(density, poly);
    }

    // R vectors of tails (R up to 4), as tail() forms them, a step of the
    // R at a time: each step's long operations (divisions, the
    // exponential's look-ups) of the R are under way together. Where a
    // vector's every lane lies beyond the cutoff its tails are 0 all the
    // same (its density is made 0), unless all R are, when nothing else is
    // formed.
    template <int R>
    [[gnu::always_inline]] static void tailsOf(const double* x, V vMean, V vSpread, const TailConstants& k, double* z,
                                               double* q, unsigned* special) {
        constexpr int W = S::kWidth;
        V zv[R], a[R], h[R], t[R], density[R];
        typename S::M beyond[R];
        unsigned allBeyond = 0;
        for (int j = 0; j < R; ++j) {
            zv[j] = S::div(S::sub(S::load(x + j * W), vMean), vSpread);
            S::store(z + j * W, zv[j]);
        }
        for (int j = 0; j < R; ++j) {
            a[j] = S::abs(zv[j]);
            h[j] = S::mul(S::mul(a[j], a[j]), k.half);
            beyond[j] = S::greater(h[j], k.cutoff);
            allBeyond += S::laneBits(beyond[j]) == (1u << W) - 1u ? 1u : 0u;
        }
        if (allBeyond == R) {
            for (int j = 0; j < R; ++j) {
                S::store(q + j * W, k.zero);
                special[j] = 0;
            }
            return;
        }
        for (int j = 0; j < R; ++j) t[j] = S::div(k.one, S::add(k.one, S::mul(k.p, a[j])));
        for (int j = 0; j < R; ++j) density[j] = S::mul(k.rootTwoPi, exponential(h[j], k.exp));
        V poly[R];
        for (int j = 0; j < R; ++j) {
            const V t2 = S::mul(t[j], t[j]);
            const V t3 = S::mul(t2, t[j]);
            const V t4 = S::mul(t2, t2);
            const V t5 = S::mul(t4, t[j]);
            poly[j] =
                S::add(S::add(S::add(S::add(S::mul(k.b1, t[j]), S::mul(k.b2, t2)), S::mul(k.b3, t3)), S::mul(k.b4, t4)),
                       S::mul(k.b5, t5));
        }
        for (int j = 0; j < R; ++j) {
            density[j] = S::div(k.one, density[j]);
            S::store(q + j * W, S::mul(S::select(beyond[j], k.zero, density[j]), poly[j]));
            special[j] = S::laneBits(S::notAtLeast(h[j], k.ordinaryMin));
        }
    }

    static void normalTails(const double* x, int n, double mean, double spread, double* z, double* q) {
        const V vMean = S::set(mean), vSpread = S::set(spread);
        const TailConstants k;
        const auto redo = [&](int i) { q[i] = tailOfAbs(z[i]); };
        constexpr int W = S::kWidth;
        int e = 0;
        if constexpr (S::kStagedTails) {
            // Four vectors at a time, a step of the four at a time.
            for (; e + 4 * W <= n; e += 4 * W) {
                unsigned special[4];
                tailsOf<4>(x + e, vMean, vSpread, k, z + e, q + e, special);
                redoLanes(special[0] | special[1] << W, e, n, redo);
                redoLanes(special[2] | special[3] << W, e + 2 * W, n, redo);
            }
            // The last one to four vectors, the last perhaps partly beyond n.
            unsigned special[4] = {};
            switch ((n - e + W - 1) / W) {
                case 1: tailsOf<1>(x + e, vMean, vSpread, k, z + e, q + e, special); break;
                case 2: tailsOf<2>(x + e, vMean, vSpread, k, z + e, q + e, special); break;
                case 3: tailsOf<3>(x + e, vMean, vSpread, k, z + e, q + e, special); break;
                case 4: tailsOf<4>(x + e, vMean, vSpread, k, z + e, q + e, special); break;
                default: return;
            }
            redoLanes(special[0] | special[1] << W, e, n, redo);
            redoLanes(special[2] | special[3] << W, e + 2 * W, n, redo);
        } else {
            // Four vectors at a time, so that one's divisions overlap the
            // others' exponentials.
            for (; e + 4 * W <= n; e += 4 * W) {
                const V z0 = S::div(S::sub(S::load(x + e), vMean), vSpread);
                const V z1 = S::div(S::sub(S::load(x + e + W), vMean), vSpread);
                const V z2 = S::div(S::sub(S::load(x + e + 2 * W), vMean), vSpread);
                const V z3 = S::div(S::sub(S::load(x + e + 3 * W), vMean), vSpread);
                S::store(z + e, z0);
                S::store(z + e + W, z1);
                S::store(z + e + 2 * W, z2);
                S::store(z + e + 3 * W, z3);
                unsigned special0, special1, special2, special3;
                S::store(q + e, tail(z0, k, special0));
                S::store(q + e + W, tail(z1, k, special1));
                S::store(q + e + 2 * W, tail(z2, k, special2));
                S::store(q + e + 3 * W, tail(z3, k, special3));
                redoLanes(special0 | special1 << W, e, n, redo);
                redoLanes(special2 | special3 << W, e + 2 * W, n, redo);
            }
            for (; e < n; e += W) {
                const V zv = S::div(S::sub(S::load(x + e), vMean), vSpread);
                S::store(z + e, zv);
                unsigned special;
                S::store(q + e, tail(zv, k, special));
                redoLanes(special, e, n, redo);
            }
        }
    }

    struct LogConstants {
        typename S::I offset = S::setBits(logs::kOffsetBits);
        typename S::I exponentMask = S::setBits(std::uint64_t{0xfff} << 52);
        typename S::I indexMask = S::setBits(logs::kN - 1);
        typename S::I signBit = S::setBits(std::uint64_t{1} << 63);
        // 2^52 + 2^51 as bits, and as a double with 2^11 added: the integer
        // k + 2^11 (below 2^12) added to the first and the second
        // subtracted gives k exactly.
        typename S::I magicBits = S::setBits(0x4338000000000000u);
        V magic = S::set(0x1.8p52 + 2048.0);
        V minusOne = S::set(-1.0), minusHalf = S::set(-0.5);
        V ln2Hi = S::set(logs::kLn2Hi), ln2Lo = S::set(logs::kLn2Lo);
        V a3 = S::set(logs::kA3), a4 = S::set(logs::kA4), a5 = S::set(logs::kA5), a6 = S::set(logs::kA6),
          a7 = S::set(logs::kA7), a8 = S::set(logs::kA8), a9 = S::set(logs::kA9), a10 = S::set(logs::kA10),
          a11 = S::set(logs::kA11);
    };

    // ln x in two parts, hi + lo, for positive normal x (logarithm.cpp);
    // other lanes give values the callers replace.
    static V logarithmParts(V x, const LogConstants& c, V& lo) {
        const auto ix = S::bitsOf(x);
        const auto tmp = S::subBits(ix, c.offset);
        const auto index =
            S::template shiftLeft<2>(S::andBits(S::template shiftRight<52 - logs::kTableBits>(tmp), c.indexMask));
        // k = tmp >> 52 taken as a signed 12-bit number.
        const V kd = S::sub(
            S::doubleOf(S::addBits(c.magicBits, S::template shiftRight<52>(S::xorBits(tmp, c.signBit)))), c.magic);
        const V z = S::doubleOf(S::subBits(ix, S::andBits(tmp, c.exponentMask)));
        const V invc = S::gatherDouble(logs::kTable.bits, index);
        const V lncHi = S::gatherDouble(logs::kTable.bits + 1, index);
        const V lncLo = S::gatherDouble(logs::kTable.bits + 2, index);

        const V r = S::fma(z, invc, c.minusOne);
        const V t1 = S::add(S::mul(kd, c.ln2Hi), lncHi);
        const V t2 = S::add(t1, r);
        const V lo1 = S::add(S::mul(kd, c.ln2Lo), lncLo);
        const V lo2 = S::add(S::sub(t1, t2), r);
        const V ar = S::mul(c.minusHalf, r);
        const V ar2 = S::mul(r, ar);
        const V lo3 = S::fma(ar, r, S::neg(ar2));
        const V hi = S::add(t2, ar2);
        const V lo4 = S::add(S::sub(t2, hi), ar2);
        const V r2 = S::mul(r, r);
        const V r4 = S::mul(r2, r2);
        const V q0 = S::add(c.a3, S::mul(c.a4, r));
        const V q1 = S::add(c.a5, S::mul(c.a6, r));
        const V q2 = S::add(c.a7, S::mul(c.a8, r));
        const V q3 = S::add(c.a9, S::mul(c.a10, r));
        const V poly =
            S::add(S::add(q0, S::mul(q1, r2)), S::mul(r4, S::add(S::add(q2, S::mul(q3, r2)), S::mul(r4, c.a11))));
        const V p = S::mul(S::mul(r2, r), poly);
        lo = S::add(S::add(S::add(S::add(lo1, lo2), lo3), lo4), p);
        return hi;
    }

    struct TailSaturation {
        V normalMin = S::set(logs::kOrdinaryMin), infinity = S::set(__builtin_inf());
        V ordinaryMin = S::set(expo::kOrdinaryMin), ordinaryEnd = S::set(expo::kOrdinaryEnd);
        V oneBelow = S::set(-38.0), zeroAbove = S::set(6.7);
        V one = S::set(1.0), zero = S::set(0.0);
    };

    // q = e^-((x/scale)^shape) for u = x/scale: the power by the ordinary
    // path of power() (a positive normal u, |shape ln u| in [2^-54, 512)),
    // its exponential by the ordinary path (the power in [2^-54, 512)).
    // Where shape ln u is below -38 the power is below 2^-54 and q is 1;
    // where it is above 6.7 the power is above 746 and q is 0: so the
    // scalar code gives them too. Lanes of `special` take the scalar code.
    static V rosinRammlerTail(V u, V shape, const LogConstants& lc, const ExpConstants& c, const TailSaturation& k,
                              unsigned& special) {
        V lo;
        const V hi = logarithmParts(u, lc, lo);
        const V lnHi = S::add(hi, lo);
        const V lnLo = S::add(S::sub(hi, lnHi), lo);
        const V ehi = S::mul(shape, lnHi);
        const V elo = S::add(S::mul(shape, lnLo), S::fma(shape, lnHi, S::neg(ehi)));
        const V power = exponential<true>(ehi, c, elo);
        const auto one = S::less(ehi, k.oneBelow);
        const auto zero = S::greater(ehi, k.zeroAbove);
        const V q = S::select(one, k.one, S::select(zero, k.zero, exponential(S::neg(power), c)));
        const auto outside = [&](V a) {
            return S::either(S::notAtLeast(a, k.ordinaryMin), S::notBelow(a, k.ordinaryEnd));
        };
        special = S::laneBits(S::either(S::notAtLeast(u, k.normalMin), S::notBelow(u, k.infinity))) |
                  (S::laneBits(S::either(outside(S::abs(ehi)), outside(power))) & ~S::laneBits(S::either(one, zero)));
        return q;
    }

    static void rosinRammlerTails(const double* x, int n, double scale, double shape, double* q) {
        const V vScale = S::set(scale), vShape = S::set(shape);
        const LogConstants lc;
        const ExpConstants c;
        const TailSaturation k;
        const auto redo = [&](int i) { q[i] = rosinRammlerTailOf(x[i], scale, shape); };
        constexpr int W = S::kWidth;
        int e = 0;
        // Two vectors at a time, so that one's divisions and gathers overlap
        // the other's arithmetic.
        for (; e + 2 * W <= n; e += 2 * W) {
            unsigned special0, special1;
            S::store(q + e, rosinRammlerTail(S::div(S::load(x + e), vScale), vShape, lc, c, k, special0));
            S::store(q + e + W, rosinRammlerTail(S::div(S::load(x + e + W), vScale), vShape, lc, c, k, special1));
            redoLanes(special0 | special1 << W, e, n, redo);
        }
        for (; e < n; e += W) {
            unsigned special;
            S::store(q + e, rosinRammlerTail(S::div(S::load(x + e), vScale), vShape, lc, c, k, special));
            redoLanes(special, e, n, redo);
        }
    }

    // The terms of W intervals at a time; the sums take them in order as
    // they come, so that the additions overlap the next vector's work. On
    // one side of a mode's mean the share is the tails' difference without
    // the test of the signs. Where the data's sum and count are taken
    // elsewhere, the terms of excluded intervals are made 0, which leaves
    // each sum as it is (a sum of these terms is never -0), and the two sums
    // take every term.
    static Sums intervalSums(const Intervals& in) {
        constexpr int W = S::kWidth;
        const V one = S::set(1.0), zero = S::set(0.0), half = S::set(0.5), tiny = S::set(kTiny);
        Sums s;
        alignas(64) double termA[W];
        alignas(64) double termB[W];
        for (int i = 0; i < in.count; i += W) {
            V model = zero;
            for (int m = 0; m < in.modes; ++m) {
                const double* z = in.z[m];
                const double* q = in.q[m];
                const V total = S::set(in.total[m]);
                if (in.type[m] == LOGNORMAL || in.type[m] == NORMAL) {
                    const V qLo = S::load(q + i), qHi = S::load(q + i + 1);
                    // Across the mean the mass between the tails, on one
                    // side their difference.
                    V share = S::abs(S::sub(qHi, qLo));
                    if (i + W > in.acrossFrom[m] && i <= in.acrossTo[m]) {
                        const V zLo = S::load(z + i), zHi = S::load(z + i + 1);
                        share = S::select(S::less(S::mul(zLo, zHi), zero), S::sub(one, S::add(qLo, qHi)), share);
                    }
                    model = S::add(model, S::mul(total, share));
                } else if (in.type[m] == ROSIN_RAMMLER) {
                    model = S::add(model, S::mul(total, S::sub(S::load(q + i), S::load(q + i + 1))));
                }
            }
            const int lanes = in.count - i < W ? in.count - i : W;
            const V d = S::loadFirst(in.data + i, lanes);
            const V dev = S::sub(model, d);
            const V square = S::mul(dev, dev);
            const V a = S::div(square, S::add(S::mul(S::add(model, d), half), tiny));
            if (!in.dataKnown) {
                S::store(termA, a);
                S::store(termB, square);
                for (int j = 0; j < lanes; ++j) {
                    if ((in.include[i + j] & 1) == 0) continue;  // a logical's lowest bit
                    s.a = s.a + termA[j];
                    s.b = s.b + termB[j];
                    s.d = s.d + in.data[i + j];
                    ++s.included;
                }
                continue;
            }
            if (in.allIncluded) {
                S::store(termA, a);
                S::store(termB, square);
            } else {
                const auto included = S::included(in.include + i, lanes);
                S::store(termA, S::select(included, a, zero));
                S::store(termB, S::select(included, square, zero));
            }
            for (int j = 0; j < lanes; ++j) {
                s.a = s.a + termA[j];
                s.b = s.b + termB[j];
            }
        }
        return s;
    }

    static constexpr Kernels kKernels{normalTails, rosinRammlerTails, intervalSums};
};

}  // namespace
}  // namespace engine::lanes
