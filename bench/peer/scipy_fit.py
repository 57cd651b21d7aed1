#!/usr/bin/env python3
"""A plain scipy fit, the peer that engine_bench's many-interval case
(BM_ManyIntervals_LN_LN_LN) is measured against: the same spectrum
(tests/engine/spectra.h and bench_cases.h: the trimodal lognormal volume
spectrum over 0.005 to 30 um in 3280 log-spaced intervals, 3 % noise, seed
20261214, in 32-bit reals as the program hands them over), fitted by
scipy.optimize.least_squares to the sum of three lognormal modes
integrated over each interval, from starts at the data's three highest
peaks. Prints the fit and the CPU time of one fit (the process's, starts
included), the least and the median of several rounds.

A measuring script of ours, not part of the product; CI does not run it.
With Debian's python3 and its packages python3-scipy and python3-numpy:

    python3 bench/peer/scipy_fit.py [intervals] [rounds]

It keeps numpy's linear algebra to one thread unless the environment sets
otherwise.
"""
import math
import os
import sys
import time

for _var in ("OMP_NUM_THREADS", "OPENBLAS_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ.setdefault(_var, "1")

import numpy as np  # noqa: E402
from scipy.optimize import least_squares  # noqa: E402
from scipy.signal import find_peaks  # noqa: E402
from scipy.special import ndtr  # noqa: E402

MASK64 = (1 << 64) - 1


class Noise:
    """spectra::Noise: a 64-bit LCG and Box-Muller normals."""

    def __init__(self, seed):
        self.state = seed

    def uniform(self):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) & MASK64
        return ((self.state >> 11) + 0.5) / 9007199254740992.0

    def normal(self):
        u1 = self.uniform()
        u2 = self.uniform()
        return math.sqrt(-2.0 * math.log(u1)) * math.cos(6.283185307179586 * u2)


def cumulative_lognormal(mean, spread, x):
    return 0.5 * math.erfc(-math.log(x / mean) / (math.log(spread) * math.sqrt(2.0)))


def binned(modes, lo, hi, n, noise, seed):
    """spectra::binned for lognormal modes (total, geometric mean, spread)."""
    edges = [lo * math.pow(hi / lo, i / n) for i in range(n + 1)]
    rng = Noise(seed)
    data = []
    for i in range(n):
        v = 0.0
        for total, mean, spread in modes:
            v += total * (cumulative_lognormal(mean, spread, edges[i + 1])
                          - cumulative_lognormal(mean, spread, edges[i]))
        if noise > 0.0:
            v *= 1.0 + noise * rng.normal()
        data.append(v)
    # The program hands the library 32-bit reals.
    return (np.array(edges, dtype=np.float32).astype(np.float64),
            np.array(data, dtype=np.float32).astype(np.float64))


TRIMODAL = [(2.0, 0.03, 1.6), (30.0, 0.3, 1.8), (40.0, 5.0, 2.2)]


def model(p, ln_edges):
    """Sum of the lognormal modes over each interval; p holds per mode the
    total, the log of the geometric mean and the log of the spread."""
    out = np.zeros(ln_edges.size - 1)
    for total, ln_mean, ln_spread in p.reshape(-1, 3):
        cdf = ndtr((ln_edges - ln_mean) / ln_spread)
        out += total * np.diff(cdf)
    return out


def starts(ln_edges, data, modes):
    """Start values at the data's highest peaks (of the data per unit of
    log size, lightly smoothed)."""
    width = np.diff(ln_edges)
    density = data / width
    kernel = np.ones(31) / 31.0
    smooth = np.convolve(density, kernel, mode="same")
    peaks, props = find_peaks(smooth, prominence=0.0)
    best = peaks[np.argsort(props["prominences"])[::-1][:modes]]
    best.sort()
    centres = 0.5 * (ln_edges[:-1] + ln_edges[1:])
    p0 = []
    for i in best:
        ln_spread = math.log(1.5)
        total = smooth[i] * ln_spread * math.sqrt(2.0 * math.pi)
        p0 += [total, centres[i], ln_spread]
    return np.array(p0)


def fit(ln_edges, data, modes=3):
    p0 = starts(ln_edges, data, modes)
    lower = np.tile([0.0, ln_edges[0], math.log(1.05)], modes)
    upper = np.tile([np.inf, ln_edges[-1], math.log(6.0)], modes)
    return least_squares(lambda p: model(p, ln_edges) - data, p0, bounds=(lower, upper))


def main():
    n = int(sys.argv[1]) if len(sys.argv) > 1 else 3280
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    edges, data = binned(TRIMODAL, 0.005, 30.0, n, 0.03, 20261214)
    ln_edges = np.log(edges)
    times = []
    result = None
    for _ in range(rounds):
        t0 = time.process_time()
        result = fit(ln_edges, data)
        times.append(time.process_time() - t0)
    for total, ln_mean, ln_spread in result.x.reshape(-1, 3):
        print(f"mode: total {total:.6g}, mean {math.exp(ln_mean):.6g} um, spread {math.exp(ln_spread):.6g}")
    print(f"{n} intervals: {result.nfev} evaluations, {result.njev} Jacobians, cost {result.cost:.6g}")
    times.sort()
    print(f"CPU time per fit: least {times[0] * 1e3:.2f} ms, median {times[len(times) // 2] * 1e3:.2f} ms"
          f" ({rounds} rounds)")


if __name__ == "__main__":
    main()
