#pragma once
// The fits of the engine benchmark, shared with the test that runs them
// under every vector kernel: a trimodal lognormal volume spectrum at three
// resolutions and three kinds of request, and at 3280 intervals, a
// Rosin-Rammler spectrum, and a two-set composite through the program's
// sequence of calls and through the host entry. Each case holds its arrays,
// runs its calls and shows what they returned.
#include <cstdint>
#include <vector>

#include "engine/driver.h"
#include "engine/exports.h"
#include "engine/options.h"
#include "program_call.h"
#include "spectra.h"

namespace bench_cases {

// One set: the trimodal spectrum with 3 % noise over n intervals, fitted as
// the program fits a single set.
struct SingleSet {
    ProgramCall a;
    SingleSet(const spectra::Spectrum& s, std::vector<std::int32_t> request, float target) {
        a.addSet(1, s, std::move(request), target);
    }
    // Each run fits: no fit of an earlier run is taken.
    void run() {
        engine::forgetSetFits();
        a.call(1, 1, false);
    }
    std::vector<unsigned char> outputs() const { return a.image(); }
};

inline SingleSet trimodal(int n, std::vector<std::int32_t> request, float target) {
    return SingleSet(spectra::binned(spectra::trimodal(), 0.005, 30.0, n, 0.03, 20261214), std::move(request), target);
}

// The many-interval fit: the trimodal spectrum over 3280 intervals, every
// one included, fitted as three lognormal modes (bench/peer/scipy_fit.py
// fits the same data with scipy).
inline constexpr int kManyIntervals = 3280;

inline SingleSet manyIntervals() { return trimodal(kManyIntervals, {2, 2, 2}, 0.0f); }

// A file of the program's "Fit All": two lognormal modes of a number
// spectrum over 60 intervals, fitted as two lognormal modes.
inline constexpr int kFitAllIntervals = 60;

inline SingleSet fitAllFile() {
    return SingleSet(
        spectra::binned({{2, 3000.0, 0.1, 1.6}, {2, 800.0, 1.6, 1.8}}, 0.005, 30.0, kFitAllIntervals, 0.03, 20261216),
        {2, 2}, 0.0f);
}

inline SingleSet rosinRammler() {
    return SingleSet(spectra::binned({{3, 100.0, 8.0, 1.6}}, 0.1, 100.0, 100, 0.03, 7), {3}, 0.0f);
}

// One aerosol seen by a mobility-like and an aerodynamic-like instrument.
inline const std::vector<spectra::Mode> kAerosol{{2, 100.0, 0.08, 1.7}, {2, 50.0, 2.0, 1.9}};

inline spectra::Spectrum aerosolSet(int k) {
    return k == 1 ? spectra::binned(kAerosol, 0.01, 0.6, 100, 0.03, 1)
                  : spectra::binned(kAerosol, 0.5, 20.0, 50, 0.03, 2);
}

// The program's composite view: calls for set 1 and set 2 with the combine
// flag, then the composite-only call (three calls per run).
struct CompositeProgram {
    ProgramCall a;
    explicit CompositeProgram(int rescale) {
        a.addSet(1, aerosolSet(1), {2, 2}, 0.0f);
        a.addSet(2, aerosolSet(2), {2, 2}, 0.0f);
        a.rescale[1] = rescale;
    }
    // Every call fits its sets, as the program's calls did when each fitted
    // the sets up to its own anew.
    void run() {
        engine::forgetSetFits();
        a.call(1, 1, true);
        engine::forgetSetFits();
        a.call(2, 2, true);
        a.call(-5, 2, true);
    }
    std::vector<unsigned char> outputs() const { return a.image(); }
};

// The same two sets through the host entry. The host's arrays come back
// re-based, so every run hands them over afresh.
struct CompositeHost {
    static constexpr int kIntervals = 101;
    std::int32_t debug = 0, NP = 6, NM = 6, ND = 2, NI = kIntervals, NC = 4003;
    std::int32_t rescale;
    std::int32_t overlay[2] = {1, 4};
    std::vector<float> dp0 = std::vector<float>(2 * kIntervals, 0.0f);
    std::vector<float> data0 = std::vector<float>(2 * kIntervals, 0.0f);
    std::vector<std::int32_t> include0 = std::vector<std::int32_t>(2 * kIntervals, 0);
    // Arrays of the last run.
    std::vector<float> dp, data;
    std::vector<std::int32_t> include;
    std::int32_t start[2] = {}, stop[2] = {};
    std::vector<float> compDp = std::vector<float>(4003), compData = std::vector<float>(4003);
    std::vector<float> params = std::vector<float>(72), compParams = std::vector<float>(36);
    std::vector<std::int32_t> compInclude = std::vector<std::int32_t>(4003);
    std::vector<std::int32_t> modeResult = std::vector<std::int32_t>(12);
    std::vector<std::int32_t> compModeResult = std::vector<std::int32_t>(6);
    std::int32_t function[12] = {2, 2, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0}, compFunction[6] = {};
    float target[2] = {}, compTarget = 0.0f, criterion[2] = {}, compCriterion = 0.0f;
    std::int32_t compStart = 0, compStop = 0, built = 0;

    explicit CompositeHost(int rescaleCode) : rescale(rescaleCode) {
        for (int k = 0; k < 2; ++k) {
            const spectra::Spectrum s = aerosolSet(k + 1);
            for (std::size_t i = 0; i < s.data.size(); ++i) {
                data0[k * kIntervals + i] = static_cast<float>(s.data[i]);
                include0[k * kIntervals + i] = -1;
            }
            for (std::size_t i = 0; i < s.edges.size(); ++i) dp0[k * kIntervals + i] = static_cast<float>(s.edges[i]);
        }
    }
    void run() {
        engine::forgetSetFits();
        dp = dp0;
        data = data0;
        include = include0;
        start[0] = start[1] = 1;
        stop[0] = 100;
        stop[1] = 50;
        ZAV_QSB_INTERFACE(&debug, &NP, &NM, &ND, &NI, &NC, &rescale, overlay, dp.data(), data.data(), include.data(),
                          start, stop, compDp.data(), compData.data(), compInclude.data(), &compStart, &compStop,
                          &built, function, target, compFunction, &compTarget, modeResult.data(), params.data(),
                          criterion, compModeResult.data(), compParams.data(), &compCriterion);
    }
    std::vector<unsigned char> outputs() const {
        std::vector<unsigned char> out;
        appendBytes(out, dp.data(), dp.size());
        appendBytes(out, data.data(), data.size());
        appendBytes(out, include.data(), include.size());
        appendBytes(out, start, 2);
        appendBytes(out, stop, 2);
        appendBytes(out, compDp.data(), compDp.size());
        appendBytes(out, compData.data(), compData.size());
        appendBytes(out, compInclude.data(), compInclude.size());
        appendBytes(out, &compStart, 1);
        appendBytes(out, &compStop, 1);
        appendBytes(out, &built, 1);
        appendBytes(out, compFunction, 6);
        appendBytes(out, modeResult.data(), modeResult.size());
        appendBytes(out, params.data(), params.size());
        appendBytes(out, criterion, 2);
        appendBytes(out, compModeResult.data(), compModeResult.size());
        appendBytes(out, compParams.data(), compParams.size());
        appendBytes(out, &compCriterion, 1);
        return out;
    }
};

}  // namespace bench_cases
