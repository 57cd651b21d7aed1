// The vector kernels in eight lanes of AVX-512 (compiled with -mavx512f
// -mavx2 -mfma; run only where the processor has AVX-512F and FMA).
#include <immintrin.h>

#include <cstdint>

#include "engine/lanes_simd.h"

namespace engine::lanes {
namespace {

// The lane type for eight doubles per vector. Its masks are __mmask8 values with one bit per lane,
// lane 0 in bit 0.
struct Avx512 {
    using V = __m512d;
    using M = __mmask8;
    using I = __m512i;
    static constexpr int kWidth = 8;
    // AVX-512 has 32 vector registers, enough for tailsOf to carry four vectors through each step.
    static constexpr bool kStagedTails = true;

    static V set(double x) { return _mm512_set1_pd(x); }
    static V load(const double* p) { return _mm512_loadu_pd(p); }
    static V loadFirst(const double* p, int n) {
        // Bits 0 to n - 1 are set: n = 5 gives 0x1f and n = 8 gives 0xff. Lanes at and past n are
        // neither read nor kept, and come back 0.
        return _mm512_maskz_loadu_pd(static_cast<__mmask8>((1u << n) - 1u), p);
    }
    static void store(double* p, V v) { _mm512_storeu_pd(p, v); }

    static V add(V a, V b) { return _mm512_add_pd(a, b); }
    static V sub(V a, V b) { return _mm512_sub_pd(a, b); }
    static V mul(V a, V b) { return _mm512_mul_pd(a, b); }
    static V div(V a, V b) { return _mm512_div_pd(a, b); }
    static V fma(V a, V b, V c) { return _mm512_fmadd_pd(a, b, c); }
    static V abs(V a) { return _mm512_abs_pd(a); }
    static V neg(V a) {
        // Flips only the sign bit, NaN and zero included.
        return _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(a), _mm512_set1_epi64(INT64_MIN)));
    }

    static M greater(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ); }
    static M less(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
    // True for NaN, as the header requires.
    static M notAtLeast(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_NGE_UQ); }
    static M notBelow(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_NLT_UQ); }
    static M either(M a, M b) { return static_cast<M>(a | b); }
    // Takes ifTrue where the mask bit is set.
    static V select(M m, V ifTrue, V ifFalse) { return _mm512_mask_blend_pd(m, ifFalse, ifTrue); }
    static unsigned laneBits(M m) { return m; }
    // The first n lanes whose 32-bit logical at p is true (its lowest bit).
    static M included(const std::int32_t* p, int n) {
        // Of the 16 32-bit lanes, only the first n (at most 8) are read, and the rest are 0. The
        // 8-bit cast keeps the tests of lanes 0 to 7, one bit per logical whose lowest bit is set.
        const __m512i flags = _mm512_maskz_loadu_epi32(static_cast<__mmask16>((1u << n) - 1u), p);
        return static_cast<M>(_mm512_test_epi32_mask(flags, _mm512_set1_epi32(1)));
    }

    static I bitsOf(V v) { return _mm512_castpd_si512(v); }
    static V doubleOf(I i) { return _mm512_castsi512_pd(i); }
    static I tableIndex(I k) { return _mm512_slli_epi64(_mm512_and_si512(k, _mm512_set1_epi64(expo::kN - 1)), 1); }
    static I shiftExponent(I k) { return _mm512_slli_epi64(k, 52 - expo::kTableBits); }
    static I addBits(I a, I b) { return _mm512_add_epi64(a, b); }
    static I setBits(std::uint64_t v) { return _mm512_set1_epi64(static_cast<long long>(v)); }
    static I subBits(I a, I b) { return _mm512_sub_epi64(a, b); }
    static I andBits(I a, I b) { return _mm512_and_si512(a, b); }
    static I xorBits(I a, I b) { return _mm512_xor_si512(a, b); }
    template <int n>
    static I shiftRight(I a) {
        return _mm512_srli_epi64(a, n);
    }
    template <int n>
    static I shiftLeft(I a) {
        return _mm512_slli_epi64(a, n);
    }
    // With scale 8, index counts 8-byte entries.
    static V gatherDouble(const std::uint64_t* base, I index) { return _mm512_i64gather_pd(index, base, 8); }
    static I gatherBits(const std::uint64_t* base, I index) { return _mm512_i64gather_epi64(index, base, 8); }
    // base[index] and base[index + 1] of each lane, by one 16-byte load per
    // lane (the processor's gathers are slower).
    static void lookupPair(const std::uint64_t* base, I index, V& first, I& second) {
        // _mm512_store_si512 needs 64-byte alignment.
        alignas(64) std::int64_t at[8];
        _mm512_store_si512(at, index);
        // Read back from memory: cheaper than taking the lanes apart.
        const volatile std::int64_t* lane = at;
        // The volatile pointer makes each lane[j] a real load. pair(j) reads base[index_j] and the
        // entry after it in one load.
        const auto pair = [&](int j) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + lane[j])); };
        // The four 128-bit blocks of even take lanes 0, 2, 4 and 6, and those of odd take lanes 1,
        // 3, 5 and 7. The per-block unpacks then give lane order 0 to 7.
        __m512i even = _mm512_castsi128_si512(pair(0));
        even = _mm512_inserti32x4(even, pair(2), 1);
        even = _mm512_inserti32x4(even, pair(4), 2);
        even = _mm512_inserti32x4(even, pair(6), 3);
        __m512i odd = _mm512_castsi128_si512(pair(1));
        odd = _mm512_inserti32x4(odd, pair(3), 1);
        odd = _mm512_inserti32x4(odd, pair(5), 2);
        odd = _mm512_inserti32x4(odd, pair(7), 3);
        first = _mm512_castsi512_pd(_mm512_unpacklo_epi64(even, odd));
        second = _mm512_unpackhi_epi64(even, odd);
    }
};

}  // namespace

// The three kernels instantiated over eight AVX-512 lanes.
const Kernels kAvx512Kernels = Simd<Avx512>::kKernels;

}  // namespace engine::lanes
