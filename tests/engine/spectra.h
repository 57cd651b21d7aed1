#pragma once
// Synthetic size spectra for the engine's tests and benchmarks: modes of
// the three distribution functions binned exactly over log-spaced
// intervals, optionally with multiplicative noise from a fixed seed.
// Standalone (standard library only), so that programs that load the
// library by name can use it too.
#include <cmath>
#include <cstdint>
#include <vector>

namespace spectra {

struct Mode {
    int type;  // 1 normal, 2 lognormal, 3 Rosin-Rammler
    double total, mean, spread;
};

struct Spectrum {
    std::vector<double> edges;  // n + 1, ascending
    std::vector<double> data;   // n
};

inline double cumulative(const Mode& m, double x) {
    switch (m.type) {
        case 1: return 0.5 * std::erfc(-(x - m.mean) / (m.spread * std::sqrt(2.0)));
        case 2: return 0.5 * std::erfc(-std::log(x / m.mean) / (std::log(m.spread) * std::sqrt(2.0)));
        case 3: return 1.0 - std::exp(-std::pow(x / m.mean, m.spread));
        default: return 0.0;
    }
}

// A small deterministic generator (64-bit LCG) and Box-Muller normals, so
// that the noise is the same with every standard library.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed) {}
    double uniform() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return (static_cast<double>(state_ >> 11) + 0.5) / 9007199254740992.0;
    }
    double normal() {
        const double u1 = uniform(), u2 = uniform();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    }

private:
    std::uint64_t state_;
};

// n log-spaced intervals from lo to hi; noise is the relative standard
// deviation of the multiplicative noise (0: none).
inline Spectrum binned(const std::vector<Mode>& modes, double lo, double hi, int n, double noise = 0.0,
                       std::uint64_t seed = 12345) {
    Spectrum s;
    for (int i = 0; i <= n; ++i) s.edges.push_back(lo * std::pow(hi / lo, double(i) / n));
    Noise rng(seed);
    for (int i = 0; i < n; ++i) {
        double v = 0.0;
        for (const Mode& m : modes) v += m.total * (cumulative(m, s.edges[i + 1]) - cumulative(m, s.edges[i]));
        if (noise > 0.0) v *= 1.0 + noise * rng.normal();
        s.data.push_back(v);
    }
    return s;
}

// The trimodal volume spectrum of the benchmarks: lognormal modes (total,
// geometric mean in micrometres, geometric standard deviation).
inline std::vector<Mode> trimodal() { return {{2, 2.0, 0.03, 1.6}, {2, 30.0, 0.3, 1.8}, {2, 40.0, 5.0, 2.2}}; }

}  // namespace spectra
