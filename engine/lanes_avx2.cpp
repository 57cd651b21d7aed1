// The vector kernels in four lanes of AVX2, with FMA (compiled with -mavx2
// -mfma; run only where the processor has both).
#include <immintrin.h>

#include <cstdint>

#include "engine/lanes_simd.h"

namespace engine::lanes {
namespace {

// The lane type over which Simd builds the kernels. A vector holds four doubles, and a mask is a
// vector of doubles whose bits are all ones in a true lane and all zeros elsewhere.
struct Avx2 {
    using V = __m256d;
    using M = __m256d;  // all ones in a true lane
    using I = __m256i;
    static constexpr int kWidth = 4;
    // AVX2 has 16 vector registers, and the staged tails need 32, so normalTails takes its
    // unstaged four-vector loop.
    static constexpr bool kStagedTails = false;

    static V set(double x) { return _mm256_set1_pd(x); }
    static V load(const double* p) { return _mm256_loadu_pd(p); }
    static V loadFirst(const double* p, int n) {
        // Lane j is loaded only where n > j. For n = 3 the mask is true, true, true, false. Masked
        // lanes are not read and come back 0, so nothing past the end of p is touched.
        const I lanes = _mm256_set_epi64x(3, 2, 1, 0);
        return _mm256_maskload_pd(p, _mm256_cmpgt_epi64(_mm256_set1_epi64x(n), lanes));
    }
    static void store(double* p, V v) { _mm256_storeu_pd(p, v); }

    static V add(V a, V b) { return _mm256_add_pd(a, b); }
    static V sub(V a, V b) { return _mm256_sub_pd(a, b); }
    static V mul(V a, V b) { return _mm256_mul_pd(a, b); }
    static V div(V a, V b) { return _mm256_div_pd(a, b); }
    static V fma(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }
    // Clears only the sign bit.
    static V abs(V a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
    // Flips only the sign bit, NaN and zero included.
    static V neg(V a) { return _mm256_xor_pd(_mm256_set1_pd(-0.0), a); }

    static M greater(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
    static M less(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    // The unordered predicates, unlike the ordered ones above, are true for NaN.
    static M notAtLeast(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_NGE_UQ); }
    static M notBelow(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_NLT_UQ); }
    static M either(M a, M b) { return _mm256_or_pd(a, b); }
    // blendv takes its second operand where the mask's top bit is set, so ifTrue goes second.
    static V select(M m, V ifTrue, V ifFalse) { return _mm256_blendv_pd(ifFalse, ifTrue, m); }
    // One bit per lane, taken from its sign bit, with lane 0 in bit 0.
    static unsigned laneBits(M m) { return static_cast<unsigned>(_mm256_movemask_pd(m)); }
    // The first n lanes whose 32-bit logical at p is true (its lowest bit).
    static M included(const std::int32_t* p, int n) {
        // The first n of four 32-bit lanes, so that the masked load reads no logical at or past p
        // + n. For n = 2 and logicals 1, 0, the lanes are true, false, false, false.
        const __m128i first = _mm_cmpgt_epi32(_mm_set1_epi32(n), _mm_set_epi32(3, 2, 1, 0));
        const __m256i flags = _mm256_cvtepi32_epi64(_mm_maskload_epi32(p, first));
        const __m256i one = _mm256_set1_epi64x(1);
        return _mm256_castsi256_pd(_mm256_cmpeq_epi64(_mm256_and_si256(flags, one), one));
    }

    static I bitsOf(V v) { return _mm256_castpd_si256(v); }
    static V doubleOf(I i) { return _mm256_castsi256_pd(i); }
    static I tableIndex(I k) { return _mm256_slli_epi64(_mm256_and_si256(k, _mm256_set1_epi64x(expo::kN - 1)), 1); }
    // The bits of k above its low kTableBits land at bit 52 and up, in the exponent field.
    static I shiftExponent(I k) { return _mm256_slli_epi64(k, 52 - expo::kTableBits); }
    static I addBits(I a, I b) { return _mm256_add_epi64(a, b); }
    static I setBits(std::uint64_t v) { return _mm256_set1_epi64x(static_cast<long long>(v)); }
    static I subBits(I a, I b) { return _mm256_sub_epi64(a, b); }
    static I andBits(I a, I b) { return _mm256_and_si256(a, b); }
    static I xorBits(I a, I b) { return _mm256_xor_si256(a, b); }
    template <int n>
    static I shiftRight(I a) {
        return _mm256_srli_epi64(a, n);
    }
    template <int n>
    static I shiftLeft(I a) {
        return _mm256_slli_epi64(a, n);
    }
    // With scale 8, index counts whole 8-byte entries: lane j reads base[index_j].
    static V gatherDouble(const std::uint64_t* base, I index) {
        return _mm256_i64gather_pd(reinterpret_cast<const double*>(base), index, 8);
    }
    static I gatherBits(const std::uint64_t* base, I index) {
        return _mm256_i64gather_epi64(reinterpret_cast<const long long*>(base), index, 8);
    }
    // base[index] and base[index + 1] of each lane, by one 16-byte load per
    // lane.
    static void lookupPair(const std::uint64_t* base, I index, V& first, I& second) {
        // _mm256_store_si256 needs 32-byte alignment.
        alignas(32) std::int64_t at[4];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
        // Read back from memory: cheaper than taking the lanes apart.
        const volatile std::int64_t* lane = at;
        // The volatile pointer makes each lane[j] a real load from at. pair(j) loads base[index_j]
        // and base[index_j + 1] together.
        const auto pair = [&](int j) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + lane[j])); };
        // The 128-bit halves of even hold lanes 0 and 2, and those of odd hold lanes 1 and 3. The
        // unpacks interleave them, half by half, into lane order 0 to 3.
        const __m256i even = _mm256_inserti128_si256(_mm256_castsi128_si256(pair(0)), pair(2), 1);
        const __m256i odd = _mm256_inserti128_si256(_mm256_castsi128_si256(pair(1)), pair(3), 1);
        first = _mm256_castsi256_pd(_mm256_unpacklo_epi64(even, odd));
        second = _mm256_unpackhi_epi64(even, odd);
    }
};

}  // namespace

// The three kernels instantiated over four AVX2 lanes.
const Kernels kAvx2Kernels = Simd<Avx2>::kKernels;

}  // namespace engine::lanes
