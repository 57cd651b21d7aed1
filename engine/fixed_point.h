#pragma once
// Exact integer arithmetic at compile time, from which the fitting library
// derives the constants and tables of its exponential, logarithm and power
// (exponential.cpp, logarithm.cpp).
//
// Numbers are unsigned fixed-point integers V (14 limbs of 32 bits, least
// significant first) standing for V * 2^-S at a scale S chosen per use;
// signs are carried beside them where needed. Every routine is constexpr
// and meant for constant evaluation only: a failed check throws, which
// stops the compilation.
//
// Included by those two files alone (never by the files compiled for wider
// instruction sets).
#include <bit>
#include <cstdint>

namespace engine::fixed {

constexpr int kLimbs = 14;
constexpr int kFrac = 192;

// The fields of a double's bits.
constexpr std::uint64_t kFractionBits = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 52;
constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;

struct Fixed {
    std::uint32_t limb[kLimbs] = {};
};

constexpr Fixed fromInt(std::uint64_t v) {
    Fixed r;
    r.limb[0] = static_cast<std::uint32_t>(v);
    r.limb[1] = static_cast<std::uint32_t>(v >> 32);
    return r;
}

constexpr bool isZero(const Fixed& a) {
    for (auto l : a.limb)
        if (l != 0) return false;
    return true;
}

constexpr int bitLength(const Fixed& a) {
    for (int i = kLimbs - 1; i >= 0; --i)
        if (a.limb[i] != 0) return 32 * i + std::bit_width(a.limb[i]);
    return 0;
}

constexpr bool bitAt(const Fixed& a, int n) { return (a.limb[n / 32] >> (n % 32)) & 1u; }

constexpr void setBit(Fixed& a, int n) { a.limb[n / 32] |= 1u << (n % 32); }

constexpr int compare(const Fixed& a, const Fixed& b) {
    for (int i = kLimbs - 1; i >= 0; --i)
        if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
    return 0;
}

constexpr Fixed add(const Fixed& a, const Fixed& b) {
    Fixed r;
    std::uint64_t carry = 0;
    for (int i = 0; i < kLimbs; ++i) {
        const std::uint64_t s = std::uint64_t{a.limb[i]} + b.limb[i] + carry;
        r.limb[i] = static_cast<std::uint32_t>(s);
        carry = s >> 32;
    }
    if (carry != 0) throw "fixed-point overflow";
    return r;
}

// a - b for a >= b.
constexpr Fixed sub(const Fixed& a, const Fixed& b) {
    Fixed r;
    std::int64_t borrow = 0;
    for (int i = 0; i < kLimbs; ++i) {
        std::int64_t d = std::int64_t{a.limb[i]} - b.limb[i] - borrow;
        borrow = d < 0 ? 1 : 0;
        if (d < 0) d += std::int64_t{1} << 32;
        r.limb[i] = static_cast<std::uint32_t>(d);
    }
    if (borrow != 0) throw "fixed-point underflow";
    return r;
}

constexpr Fixed shiftLeft(const Fixed& a, int n) {
    if (bitLength(a) + n > 32 * kLimbs) throw "fixed-point overflow";
    Fixed r;
    const int limbs = n / 32, bits = n % 32;
    for (int i = kLimbs - 1; i >= limbs; --i) {
        std::uint64_t v = std::uint64_t{a.limb[i - limbs]} << bits;
        if (bits != 0 && i - limbs - 1 >= 0) v |= a.limb[i - limbs - 1] >> (32 - bits);
        r.limb[i] = static_cast<std::uint32_t>(v);
    }
    return r;
}

constexpr Fixed shiftRight(const Fixed& a, int n) {
    Fixed r;
    const int limbs = n / 32, bits = n % 32;
    for (int i = 0; i + limbs < kLimbs; ++i) {
        std::uint64_t v = a.limb[i + limbs] >> bits;
        if (bits != 0 && i + limbs + 1 < kLimbs) v |= std::uint64_t{a.limb[i + limbs + 1]} << (32 - bits);
        r.limb[i] = static_cast<std::uint32_t>(v);
    }
    return r;
}

constexpr Fixed multiply(const Fixed& a, const Fixed& b) {
    if (bitLength(a) + bitLength(b) > 32 * kLimbs) throw "fixed-point overflow";
    std::uint64_t acc[2 * kLimbs] = {};
    for (int i = 0; i < kLimbs; ++i) {
        if (a.limb[i] == 0) continue;
        std::uint64_t carry = 0;
        for (int j = 0; i + j < 2 * kLimbs && j < kLimbs; ++j) {
            const std::uint64_t t = std::uint64_t{a.limb[i]} * b.limb[j] + acc[i + j] + carry;
            acc[i + j] = t & 0xffffffffu;
            carry = t >> 32;
        }
        if (i + kLimbs < 2 * kLimbs) acc[i + kLimbs] += carry;
    }
    Fixed r;
    for (int i = 0; i < kLimbs; ++i) r.limb[i] = static_cast<std::uint32_t>(acc[i]);
    return r;
}

// floor(a b 2^-kFrac): the product of two numbers at scale kFrac.
constexpr Fixed multiplyScaled(const Fixed& a, const Fixed& b) { return shiftRight(multiply(a, b), kFrac); }

// floor(sqrt(a)), digit by digit.
constexpr Fixed squareRoot(Fixed a) {
    Fixed root;
    int top = bitLength(a) - 1;
    if (top < 0) return root;
    top -= top % 2;
    Fixed bit;
    setBit(bit, top);
    while (!isZero(bit)) {
        const Fixed trial = add(root, bit);
        if (compare(a, trial) >= 0) {
            a = sub(a, trial);
            root = add(shiftRight(root, 1), bit);
        } else {
            root = shiftRight(root, 1);
        }
        bit = shiftRight(bit, 2);
    }
    return root;
}

// floor(a / b) by binary long division.
constexpr Fixed divide(const Fixed& a, const Fixed& b) {
    Fixed q, rem;
    for (int i = bitLength(a) - 1; i >= 0; --i) {
        rem = shiftLeft(rem, 1);
        if (bitAt(a, i)) rem.limb[0] |= 1u;
        if (compare(rem, b) >= 0) {
            rem = sub(rem, b);
            setBit(q, i);
        }
    }
    return q;
}

// floor(a / d) for a divisor below 2^62, bit by bit.
constexpr Fixed divideWord(const Fixed& a, std::uint64_t d) {
    Fixed q;
    std::uint64_t rem = 0;
    for (int i = bitLength(a) - 1; i >= 0; --i) {
        rem = (rem << 1) | (bitAt(a, i) ? 1u : 0u);
        if (rem >= d) {
            rem -= d;
            setBit(q, i);
        }
    }
    return q;
}

// floor(a / d) for a small divisor.
constexpr Fixed divideSmall(const Fixed& a, std::uint32_t d) {
    Fixed q;
    std::uint64_t rem = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
        const std::uint64_t cur = (rem << 32) | a.limb[i];
        q.limb[i] = static_cast<std::uint32_t>(cur / d);
        rem = cur % d;
    }
    return q;
}

// A value V 2^-scale known to within `error` units, rounded to the nearest
// number of `digits` significant bits: returns the bits of that number as a
// double (negated when `negative`). Fails to compile when the value lies so
// near a rounding boundary that the error could decide it.
constexpr std::uint64_t roundToDouble(const Fixed& v, int scale, const Fixed& error, bool negative = false,
                                      int digits = 53) {
    if (isZero(v)) return negative ? kSignBit : 0;
    const int length = bitLength(v);
    const int drop = length - digits;
    if (drop < 2) throw "too few bits to round";
    Fixed mantissa = shiftRight(v, drop);
    Fixed rest = sub(v, shiftLeft(mantissa, drop));
    Fixed half;
    setBit(half, drop - 1);
    const Fixed gap = compare(rest, half) >= 0 ? sub(rest, half) : sub(half, rest);
    if (compare(gap, error) <= 0) throw "value too near a rounding boundary";
    int exponent = length - 1 - scale;
    if (compare(rest, half) > 0) {
        mantissa = add(mantissa, fromInt(1));
        if (bitLength(mantissa) > digits) {
            mantissa = shiftRight(mantissa, 1);
            ++exponent;
        }
    }
    // Widen to 53 bits and pack as a normal double.
    mantissa = shiftLeft(mantissa, 53 - digits);
    if (exponent < -1022 || exponent > 1023) throw "outside the normal range";
    const std::uint64_t m = std::uint64_t{mantissa.limb[0]} | std::uint64_t{mantissa.limb[1]} << 32;
    const std::uint64_t bits = (std::uint64_t(exponent + 1023) << 52) | (m & kFractionBits);
    return negative ? bits | kSignBit : bits;
}

// A double as a fixed-point number at the given scale (exact).
constexpr Fixed toFixed(double x, int scale) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x) & ~kSignBit;
    const int exponent = static_cast<int>(bits >> 52) - 1023;
    const std::uint64_t mantissa = (bits & kFractionBits) | kHiddenBit;
    const int shift = exponent - 52 + scale;
    if (shift < 0) throw "not exact at this scale";
    return shiftLeft(fromInt(mantissa), shift);
}

// ln 2 at scale kFrac, within 2^8 units.
constexpr Fixed ln2() {
    Fixed sum;
    for (int k = 1; k < kFrac; ++k) {
        Fixed term;
        setBit(term, kFrac - k);
        sum = add(sum, divideSmall(term, static_cast<std::uint32_t>(k)));
    }
    return sum;
}

}  // namespace engine::fixed
