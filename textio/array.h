#pragma once
// Arrays with a lower bound per dimension (1 by default), column-major over
// contiguous storage: the first index varies fastest, so that the address of
// the first element can be handed to the fitting library, which reads its
// arrays in that order. Indexes are bounds-checked in Debug builds.
//
//   Array<float, Bounds{1, 8004}>                 a 1-based vector
//   Array<std::int32_t, Bounds{0, 5}>             LAST(0:5)
//   Array<float, Bounds{1, 6}, Bounds{1, 6}, Bounds{1, 5}>  (parameter, mode, set)
//
// DynArray<T, Rank> is the same with bounds chosen at run time.
#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace textio {

struct Bounds {
    int lo;
    int hi;
    constexpr int extent() const { return hi - lo + 1; }
};

namespace detail {
[[noreturn]] inline void indexOutOfBounds(int dim, int index, int lo, int hi) {
    std::fprintf(stderr, "array index %d of dimension %d outside %d:%d\n", index, dim + 1, lo, hi);
    std::abort();
}
}  // namespace detail

template <typename T, Bounds... B>
class Array {
    static_assert(sizeof...(B) >= 1, "an array has at least one dimension");
    static constexpr std::array<Bounds, sizeof...(B)> kBounds{B...};
    static constexpr std::size_t computeSize() {
        std::size_t n = 1;
        for (const auto& b : kBounds) n *= static_cast<std::size_t>(b.extent());
        return n;
    }

public:
    using value_type = T;
    static constexpr int kRank = sizeof...(B);
    static constexpr std::size_t kSize = computeSize();

    static constexpr int lbound(int dim = 1) { return kBounds[dim - 1].lo; }
    static constexpr int ubound(int dim = 1) { return kBounds[dim - 1].hi; }
    static constexpr int extent(int dim = 1) { return kBounds[dim - 1].extent(); }
    static constexpr std::size_t size() { return kSize; }

    template <typename... I>
    T& operator()(I... idx) {
        return data_[offset(idx...)];
    }
    template <typename... I>
    const T& operator()(I... idx) const {
        return data_[offset(idx...)];
    }

    // Address of the element at the given indexes (for handing a column or a
    // section to a routine that takes an array).
    template <typename... I>
    T* at(I... idx) {
        return data_.data() + offset(idx...);
    }
    template <typename... I>
    const T* at(I... idx) const {
        return data_.data() + offset(idx...);
    }

    T* data() { return data_.data(); }
    const T* data() const { return data_.data(); }
    T* begin() { return data_.data(); }
    T* end() { return data_.data() + kSize; }
    const T* begin() const { return data_.data(); }
    const T* end() const { return data_.data() + kSize; }

    void fill(const T& v) { std::fill(begin(), end(), v); }

    bool operator==(const Array&) const = default;

    template <typename... I>
    static constexpr std::size_t offset(I... idx) {
        static_assert(sizeof...(I) == kRank, "wrong number of indexes");
        const int ix[] = {static_cast<int>(idx)...};
        std::size_t off = 0;
        std::size_t stride = 1;
        for (int d = 0; d < kRank; ++d) {
#ifndef NDEBUG
            if (ix[d] < kBounds[d].lo || ix[d] > kBounds[d].hi)
                detail::indexOutOfBounds(d, ix[d], kBounds[d].lo, kBounds[d].hi);
#endif
            off += static_cast<std::size_t>(ix[d] - kBounds[d].lo) * stride;
            stride *= static_cast<std::size_t>(kBounds[d].extent());
        }
        return off;
    }

private:
    std::array<T, kSize> data_{};
};

// A 1-based vector of N elements.
template <typename T, int N>
using Vec = Array<T, Bounds{1, N}>;

template <typename T, int Rank>
class DynArray {
public:
    DynArray() = default;
    explicit DynArray(const std::array<Bounds, Rank>& bounds, const T& init = T{}) : bounds_(bounds) {
        std::size_t n = 1;
        for (const auto& b : bounds_) n *= static_cast<std::size_t>(std::max(0, b.extent()));
        data_.assign(n, init);
    }

    int lbound(int dim = 1) const { return bounds_[dim - 1].lo; }
    int ubound(int dim = 1) const { return bounds_[dim - 1].hi; }
    int extent(int dim = 1) const { return bounds_[dim - 1].extent(); }
    std::size_t size() const { return data_.size(); }

    template <typename... I>
    T& operator()(I... idx) {
        return data_[offset(idx...)];
    }
    template <typename... I>
    const T& operator()(I... idx) const {
        return data_[offset(idx...)];
    }
    T* data() { return data_.data(); }
    const T* data() const { return data_.data(); }
    auto begin() { return data_.begin(); }
    auto end() { return data_.end(); }
    auto begin() const { return data_.begin(); }
    auto end() const { return data_.end(); }

    template <typename... I>
    std::size_t offset(I... idx) const {
        static_assert(sizeof...(I) == Rank, "wrong number of indexes");
        const int ix[] = {static_cast<int>(idx)...};
        std::size_t off = 0;
        std::size_t stride = 1;
        for (int d = 0; d < Rank; ++d) {
#ifndef NDEBUG
            if (ix[d] < bounds_[d].lo || ix[d] > bounds_[d].hi)
                detail::indexOutOfBounds(d, ix[d], bounds_[d].lo, bounds_[d].hi);
#endif
            off += static_cast<std::size_t>(ix[d] - bounds_[d].lo) * stride;
            stride *= static_cast<std::size_t>(bounds_[d].extent());
        }
        return off;
    }

private:
    std::array<Bounds, Rank> bounds_{};
    std::vector<T> data_;
};

// A 1-based view of caller-owned storage (an array argument of a routine):
// element i lives at base[i - lo]. Unchecked beyond the extent the caller
// gives; with extent < 0 the size is unknown and only the lower bound is
// checked.
template <typename T>
class Span1 {
public:
    Span1(T* base, int extent = -1, int lo = 1) : base_(base), extent_(extent), lo_(lo) {}
    T& operator()(int i) const {
#ifndef NDEBUG
        if (i < lo_ || (extent_ >= 0 && i > lo_ + extent_ - 1))
            detail::indexOutOfBounds(0, i, lo_, extent_ >= 0 ? lo_ + extent_ - 1 : i);
#endif
        return base_[i - lo_];
    }
    T* data() const { return base_; }
    int extent() const { return extent_; }

private:
    T* base_;
    int extent_;
    int lo_;
};

}  // namespace textio
