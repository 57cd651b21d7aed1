#pragma once
// The program's side of AUTOFIT_SETUP: the shared state's arrays in the
// layout the program passes (NP 6, NM 6, NDS 5, the 8004-point store with
// the composite from index 4002), filled with sentinels so that every value
// the entry writes shows.
#include <cstdint>
#include <vector>

#include "engine/exports.h"
#include "spectra.h"

// Appends the bytes of n values at p.
template <typename T>
void appendBytes(std::vector<unsigned char>& out, const T* p, std::size_t n) {
    const auto* c = reinterpret_cast<const unsigned char*>(p);
    out.insert(out.end(), c, c + n * sizeof(T));
}

struct ProgramCall {
    static constexpr int kNP = 6, kNM = 6, kNDS = 5, kStore = 8004;
    std::int32_t NP = kNP, NM = kNM, NDS = kNDS;
    std::int32_t present[kNDS] = {1, 0, 0, 0, 0};
    std::int32_t overlay[kNDS] = {1, 4, 4, 4, 1};
    std::int32_t rescale[kNDS] = {};
    std::int32_t first[kNDS] = {1, 1, 1, 1, 4002};
    std::int32_t last[kNDS] = {0, 0, 0, 0, 4001};
    std::int32_t points[kNDS] = {};
    std::vector<float> edges = std::vector<float>(kStore + 1, -7.0f);
    std::vector<float> data = std::vector<float>(kStore + 1, -7.0f);
    std::vector<std::int32_t> include = std::vector<std::int32_t>(kStore + 1, 0);
    std::int32_t function[kNM * kNDS] = {};
    std::int32_t mode_result[kNM * kNDS];
    std::int32_t freeze[kNP * kNM * kNDS] = {};
    float fixed[kNP * kNM * kNDS] = {};
    float lower[kNP * kNM * kNDS];
    float upper[kNP * kNM * kNDS];
    std::int32_t max_modes[kNDS] = {6, 6, 6, 6, 6};
    float target[kNDS] = {};
    std::int32_t modes_fitted[kNDS];
    float params[kNP * kNM * kNDS];
    std::int32_t source = 1;

    ProgramCall() {
        for (auto& v : mode_result) v = -9;
        for (auto& v : modes_fitted) v = -9;
        for (auto& v : params) v = -9.0f;
        for (auto& v : lower) v = 1e-30f;
        for (auto& v : upper) v = 1e30f;
    }

    static int ms(int m, int s) { return (m - 1) + kNM * (s - 1); }
    static int pms(int p, int m, int s) { return (p - 1) + kNP * ms(m, s); }

    // Component set k right after the previous one, as the program packs
    // them; every interval included.
    void addSet(int k, const spectra::Spectrum& s, std::vector<std::int32_t> functions, float targetCriterion = 0.0f) {
        const int start = k == 1 ? 1 : last[k - 2] + 2;
        const int n = static_cast<int>(s.data.size());
        first[k - 1] = start;
        last[k - 1] = start + n - 1;
        points[k - 1] = n;
        present[k - 1] = 1;
        target[k - 1] = targetCriterion;
        for (int i = 0; i < n; ++i) {
            data[start + i - 1] = static_cast<float>(s.data[i]);
            include[start + i - 1] = -1;
        }
        for (int i = 0; i <= n; ++i) edges[start + i - 1] = static_cast<float>(s.edges[i]);
        for (std::size_t m = 0; m < functions.size(); ++m) function[ms(static_cast<int>(m) + 1, k)] = functions[m];
    }

    void call(std::int32_t selector, std::int32_t lastSet, bool combineAll) {
        const std::int32_t combine = combineAll ? -1 : 0;
        AUTOFIT_SETUP(&NP, &NM, &NDS, &selector, &lastSet, present, overlay, rescale, first, last, points, edges.data(),
                      data.data(), include.data(), function, mode_result, freeze, fixed, lower, upper, max_modes,
                      target, modes_fitted, params, &combine, &source);
    }

    // A byte image of every array a call may write, to see what it changed.
    std::vector<unsigned char> image() const {
        std::vector<unsigned char> b;
        appendBytes(b, present, kNDS);
        appendBytes(b, first, kNDS);
        appendBytes(b, last, kNDS);
        appendBytes(b, points, kNDS);
        appendBytes(b, edges.data(), edges.size());
        appendBytes(b, data.data(), data.size());
        appendBytes(b, include.data(), include.size());
        appendBytes(b, mode_result, kNM * kNDS);
        appendBytes(b, freeze, kNP * kNM * kNDS);
        appendBytes(b, fixed, kNP * kNM * kNDS);
        appendBytes(b, modes_fitted, kNDS);
        appendBytes(b, params, kNP * kNM * kNDS);
        return b;
    }
};
