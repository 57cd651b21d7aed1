#!/usr/bin/env python3
"""A plain scipy program, the peer that the program's views are measured
against (bench/composite_refresh_bench's BM_SetRefresh and
bench/multifit_bench's BM_FitAll): per set the lognormal modes fitted by
scipy.optimize.least_squares to the data integrated over each interval,
from starts at the data's peaks, the data and the fitted curve drawn with
PIL on a picture of the program's plot size, and an HTML table of the fit
written to a page.

  refresh 1   set 1 of composite_refresh_bench (150 intervals over 0.01 to
              0.6 um), fitted, drawn and reported; the time of one refresh
  refresh 4   sets 1 to 4 of that benchmark (150, 100, 120 and 200
              intervals), each fitted and drawn on one picture, and the
              merged sets fitted as the composite; one page with five
              tables
  fitall N [rounds] [every|last]
              N files of multifit_bench (two lognormal modes on 60
              intervals, written as text files first), each read, fitted
              and appended as a table to one report, and drawn: every file
              (every, the default) or only the last one (last, as the
              program's "Fit All" draws only the files a paint follows);
              the time per file
  multiplot N the first N of those files (at most 15), each read and
              fitted, all drawn on one picture, one page with a table per
              file: composite_refresh_bench's BM_MultiPlotRefresh; the time
              of one refresh
  many        the spectrum of 3280 intervals of composite_refresh_bench's
              BM_ManyIntervalsRead (two lognormal volume modes), written as
              two text files with other noise: a file read, fitted, drawn
              and reported, the two in turn; the time of one read, and the
              evaluations of the model per fit
  datareport  the four sets of "refresh 4" and their merged composite,
              fitted first: per set and each of five weightings (the
              size's powers 0 to 3, and 3 again for mass), total,
              geometric mean, median, mode and geometric standard
              deviation from the data, from the fitted modes over the data
              intervals and from 0 to infinity (40-point Gauss-Legendre
              sums, as the program's), written as one page of tables:
              BM_DataReport; the time of one report

The data are those of the benchmarks (the same sequence of noise, in
32-bit reals). Prints the least and the median over the rounds of the
process's CPU time (time.process_time): per refresh the mean of a round of
refreshes (about a second, as a benchmark's run), per file that of one
"Fit All".

A measuring script of ours, not part of the product; CI does not run it.
With Debian's python3 and its packages python3-scipy, python3-numpy and
python3-pil, pinned like the benchmark:

    taskset -c 2 /usr/bin/python3 bench/peer/scipy_views.py refresh 1 [rounds]
    taskset -c 2 /usr/bin/python3 bench/peer/scipy_views.py refresh 4 [rounds]
    taskset -c 2 /usr/bin/python3 bench/peer/scipy_views.py fitall 1000 [rounds] [every|last]
    taskset -c 2 /usr/bin/python3 bench/peer/scipy_views.py multiplot 15 [rounds]
    taskset -c 2 /usr/bin/python3 bench/peer/scipy_views.py many [rounds]
    taskset -c 2 /usr/bin/python3 bench/peer/scipy_views.py datareport [rounds]

beside the program's benchmarks on the same CPU:

    taskset -c 2 build/release/bin/composite_refresh_bench --benchmark_filter=SetRefresh \
        --benchmark_repetitions=7
    taskset -c 2 build/release/bin/multifit_bench --benchmark_filter=BM_FitAll/1000 \
        --benchmark_repetitions=3
"""
import math
import os
import sys
import tempfile
import time

for _var in ("OMP_NUM_THREADS", "OPENBLAS_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ.setdefault(_var, "1")

import numpy as np  # noqa: E402
from PIL import Image, ImageDraw  # noqa: E402
from scipy.optimize import least_squares  # noqa: E402
from scipy.signal import find_peaks  # noqa: E402
from scipy.special import ndtr  # noqa: E402

WIDTH, HEIGHT = 800, 600


def below(d, gm, gsd):
    return 0.5 * math.erfc(-math.log(d / gm) / (math.log(gsd) * math.sqrt(2.0)))


def spectrum(n, low, high, modes, lcg_state):
    """Intervals and amounts as the benchmarks generate them (a 32-bit LCG
    jitter of 3 %), in 32-bit reals."""
    step = math.log(high / low) / n
    edges = [low * math.exp(step * j) for j in range(n + 1)]
    noise = lcg_state
    data = []
    for j in range(n):
        a, b = edges[j], edges[j + 1]
        noise = (noise * 1103515245 + 12345) & 0xFFFFFFFF
        jitter = 1.0 + 0.03 * (((noise >> 16) & 0x7FFF) / 16383.5 - 1.0)
        amount = sum(total * (below(b, gm, gsd) - below(a, gm, gsd)) for total, gm, gsd in modes)
        data.append(amount * jitter)
    return (np.array(edges, dtype=np.float32).astype(np.float64),
            np.array(data, dtype=np.float32).astype(np.float64))


AEROSOL = [(3000.0, 0.08, 1.7), (800.0, 2.0, 1.9)]
RANGES = [(150, 0.01, 0.6), (100, 0.3, 20.0), (120, 0.05, 3.0), (200, 0.5, 30.0)]


def model(p, ln_edges):
    out = np.zeros(ln_edges.size - 1)
    for total, ln_mean, ln_spread in p.reshape(-1, 3):
        out += total * np.diff(ndtr((ln_edges - ln_mean) / ln_spread))
    return out


def starts(ln_edges, data, modes):
    """Start values at the data's highest peaks (of the data per unit of
    log size, lightly smoothed): one mode per peak of at least a twentieth
    of the highest one's prominence, at most `modes`."""
    density = data / np.diff(ln_edges)
    width = max(3, (len(data) // 20) | 1)
    smooth = np.convolve(density, np.ones(width) / width, mode="same")
    peaks, props = find_peaks(smooth, prominence=0.05 * float(np.max(smooth)))
    if len(peaks) == 0:
        peaks, props = np.array([int(np.argmax(smooth))]), {"prominences": np.array([1.0])}
    best = np.sort(peaks[np.argsort(props["prominences"])[::-1][:modes]])
    centres = 0.5 * (ln_edges[:-1] + ln_edges[1:])
    p0 = []
    for i in best:
        ln_spread = math.log(1.5)
        p0 += [max(smooth[i], 1e-12) * ln_spread * math.sqrt(2.0 * math.pi), centres[i], ln_spread]
    return np.array(p0)


EVALUATIONS = [0]


def fit(edges, data, modes=3):
    ln_edges = np.log(edges)
    p0 = starts(ln_edges, data, modes)
    m = p0.size // 3
    lower = np.tile([0.0, ln_edges[0], math.log(1.05)], m)
    upper = np.tile([np.inf, ln_edges[-1], math.log(6.0)], m)
    p0 = np.clip(p0, lower + 1e-12, upper - 1e-12)
    r = least_squares(lambda p: model(p, ln_edges) - data, p0, bounds=(lower, upper))
    # Evaluations of the model: the residuals', and those of the Jacobians
    # by finite differences (one per parameter).
    EVALUATIONS[0] += r.nfev + r.njev * p0.size
    return r.x.reshape(-1, 3), r.cost


def draw(image, sets, fits, lo, hi):
    """The data of each set as bars per log width and its fitted curve, on
    logarithmic x axis with ticks and labels."""
    d = ImageDraw.Draw(image)
    left, top, right, bottom = 80, 40, WIDTH - 30, HEIGHT - 60
    d.rectangle([left, top, right, bottom], outline=0)
    lx0, lx1 = math.log(lo), math.log(hi)
    ymax = max(float(np.max(data / np.diff(np.log(edges)))) for edges, data in sets) * 1.1

    def px(x):
        return left + (math.log(x) - lx0) / (lx1 - lx0) * (right - left)

    def py(y):
        return bottom - y / ymax * (bottom - top)

    for decade in range(math.floor(math.log10(lo)), math.ceil(math.log10(hi)) + 1):
        x = 10.0 ** decade
        if lo <= x <= hi:
            d.line([px(x), bottom, px(x), bottom + 6], fill=0)
            d.text((px(x) - 10, bottom + 10), f"{x:g}", fill=0)
    for i in range(6):
        y = ymax * i / 5
        d.line([left - 6, py(y), left, py(y)], fill=0)
        d.text((10, py(y) - 5), f"{y:.3g}", fill=0)
    d.text((WIDTH // 2 - 60, HEIGHT - 25), "Particle size Dp [um]", fill=0)
    d.text((10, 10), "dN/dlogDp [#/cc]", fill=0)
    for colour, ((edges, data), modes) in enumerate(zip(sets, fits), start=1):
        ln_edges = np.log(edges)
        density = data / np.diff(ln_edges)
        for j in range(len(data)):
            d.rectangle([px(edges[j]), py(density[j]), px(edges[j + 1]), bottom], outline=colour)
        xs = np.exp(np.linspace(math.log(edges[0]), math.log(edges[-1]), 200))
        ys = np.zeros_like(xs)
        for total, ln_mean, ln_spread in modes:
            ys += total / (ln_spread * math.sqrt(2 * math.pi)) * np.exp(-0.5 * ((np.log(xs) - ln_mean) / ln_spread) ** 2)
        d.line([(px(x), py(y)) for x, y in zip(xs, ys)], fill=colour + 8)
        d.text((right - 150, top + 15 * colour), f"Set {colour}: {len(modes)} modes", fill=colour)


def table(name, edges, data, modes, cost):
    rows = "".join(
        f"<tr><td>Mode {i}:</td><td>Total: {total:.4g}</td><td>Mean: {math.exp(ln_mean):.5g}</td>"
        f"<td>Spread: {math.exp(ln_spread):.4g}</td></tr>\n"
        for i, (total, ln_mean, ln_spread) in enumerate(modes, start=1))
    return (f"<table id=\"{name}_Table\" border=1><tr><td colspan=4>Fitting parameters for {name}</td></tr>\n"
            f"<tr><td>Minimum particle size in fit: {edges[0]:.4g}</td>"
            f"<td>Maximum particle size in fit: {edges[-1]:.4g}</td>"
            f"<td>Data intervals in fit: {len(data)}</td><td>Fit criteria: {cost:.4g}</td></tr>\n{rows}</table>\n")


def merged(sets):
    """The merged sets: every interval of every set, in size order, those
    that overlap one before them left out."""
    order = []
    for edges, data in sets:
        order += [(edges[j], edges[j + 1], data[j]) for j in range(len(data))]
    order.sort()
    kept, last_high = [], 0.0
    for a, b, v in order:
        if a >= last_high:
            kept.append((a, b, v))
            last_high = b
    return np.array([kept[0][0]] + [b for _, b, _ in kept]), np.array([v for _, _, v in kept])


def refresh(sets, folder):
    fits, tables = [], []
    for k, (edges, data) in enumerate(sets, start=1):
        modes, cost = fit(edges, data)
        fits.append(modes)
        tables.append(table(f"Set {k}", edges, data, modes, cost))
    if len(sets) > 1:
        edges, data = merged(sets)
        modes, cost = fit(edges, data)
        tables.append(table("Composite", edges, data, modes, cost))
    image = Image.new("P", (WIDTH, HEIGHT), 15)
    lo = min(float(e[0]) for e, _ in sets)
    hi = max(float(e[-1]) for e, _ in sets)
    # The picture stays in memory, as the program's canvas does.
    draw(image, sets, fits, lo, hi)
    with open(os.path.join(folder, "Fit_Report.htm"), "w") as page:
        page.write("<html><body>\n" + "".join(tables) + "</body></html>\n")


def write_files(folder, n):
    names = []
    for i in range(1, n + 1):
        gm1 = 0.05 + 0.1 * (i % 10) / 9.0
        gm2 = 0.8 + 1.6 * (i % 7) / 6.0
        edges, data = spectrum(60, 0.005, 30.0, [(3000.0, gm1, 1.6), (800.0, gm2, 1.8)], 12345 + 977 * i)
        name = os.path.join(folder, f"spectrum{i:03d}.txt")
        with open(name, "w") as f:
            for j in range(60):
                f.write(f"{edges[j]:.7g} {data[j]:.7g}\n")
            f.write(f"{edges[60]:.7g}\n")
        names.append(name)
    return names


def fit_all(names, folder, draw_every=True):
    image = Image.new("P", (WIDTH, HEIGHT), 15)
    with open(os.path.join(folder, "Fit_Report.htm"), "w") as page:
        page.write("<html><body>\n")
        for i, name in enumerate(names):
            with open(name) as f:
                rows = [line.split() for line in f]
            edges = np.array([float(r[0]) for r in rows])
            data = np.array([float(r[1]) for r in rows[:-1]])
            modes, cost = fit(edges, data)
            if draw_every or i + 1 == len(names):
                image.paste(15, (0, 0, WIDTH, HEIGHT))
                draw(image, [(edges, data)], [modes], float(edges[0]), float(edges[-1]))
            page.write(table(os.path.basename(name), edges, data, modes, cost))
        page.write("</body></html>\n")
    image.save(os.path.join(folder, "plot.png"))


def read_table(name):
    with open(name) as f:
        rows = [line.split() for line in f]
    return (np.array([float(r[0]) for r in rows]), np.array([float(r[1]) for r in rows[:-1]]))


def write_table(name, edges, data):
    with open(name, "w") as f:
        for j in range(len(data)):
            f.write(f"{edges[j]:.7g} {data[j]:.7g}\n")
        f.write(f"{edges[len(data)]:.7g}\n")


def multiplot(names, folder):
    sets, fits, tables = [], [], []
    for name in names:
        edges, data = read_table(name)
        modes, cost = fit(edges, data)
        sets.append((edges, data))
        fits.append(modes)
        tables.append(table(os.path.basename(name), edges, data, modes, cost))
    image = Image.new("P", (WIDTH, HEIGHT), 15)
    draw(image, sets, fits, min(float(e[0]) for e, _ in sets), max(float(e[-1]) for e, _ in sets))
    with open(os.path.join(folder, "Fit_Report.htm"), "w") as page:
        page.write("<html><body>\n" + "".join(tables) + "</body></html>\n")


MANY = [(30.0, 0.3, 1.8), (40.0, 5.0, 2.2)]


def read_many(name, folder):
    edges, data = read_table(name)
    modes, cost = fit(edges, data)
    image = Image.new("P", (WIDTH, HEIGHT), 15)
    draw(image, [(edges, data)], [modes], float(edges[0]), float(edges[-1]))
    with open(os.path.join(folder, "Fit_Report.htm"), "w") as page:
        page.write("<html><body>\n" + table("Set 1", edges, data, modes, cost) + "</body></html>\n")


GAUSS_X, GAUSS_W = np.polynomial.legendre.leggauss(40)
WEIGHTINGS = [("Number", 0), ("Length", 1), ("Surface", 2), ("Volume", 3), ("Mass", 3)]


def statistics(sizes, amounts, widths_ln):
    """Total, geometric mean, median, mode and geometric standard deviation
    of amounts at the given (mid) sizes."""
    total = float(np.sum(amounts))
    if total <= 0.0:
        return None
    ln = np.log(sizes)
    mean = float(np.sum(amounts * ln) / total)
    sd = math.sqrt(max(float(np.sum(amounts * (ln - mean) ** 2) / total), 0.0))
    cumulative = np.cumsum(amounts) / total
    median = float(np.exp(np.interp(0.5, cumulative, ln)))
    i = int(np.argmax(amounts / widths_ln))
    return total, math.exp(mean), median, float(sizes[i]), math.exp(sd)


def lognormal_density(modes, ln_x):
    """The modes' sum per unit of ln size at ln_x."""
    out = np.zeros_like(ln_x)
    for total, ln_mean, ln_spread in modes:
        out += total / (ln_spread * math.sqrt(2 * math.pi)) * np.exp(-0.5 * ((ln_x - ln_mean) / ln_spread) ** 2)
    return out


def data_report(sets, fits, folder):
    rows = []
    for k, ((edges, data), modes) in enumerate(zip(sets, fits), start=1):
        ln_edges = np.log(edges)
        widths = np.diff(ln_edges)
        mids = np.exp(0.5 * (ln_edges[:-1] + ln_edges[1:]))
        # The fitted sum over each interval and over 0 to infinity (here
        # the modes' range of +-8 spreads), by 40-point Gauss-Legendre sums.
        half = 0.5 * widths[:, None]
        nodes = (0.5 * (ln_edges[:-1] + ln_edges[1:]))[:, None] + half * GAUSS_X[None, :]
        lo = min(m[1] - 8 * m[2] for m in modes)
        hi = max(m[1] + 8 * m[2] for m in modes)
        wide = np.linspace(lo, hi, 401)
        wide_nodes = (0.5 * (wide[:-1] + wide[1:]))[:, None] + 0.5 * np.diff(wide)[:, None] * GAUSS_X[None, :]
        for name, power in WEIGHTINGS:
            # The data are volume amounts (power 3).
            shift = power - 3
            stats = [statistics(mids, data * mids ** shift, widths)]
            fitted = np.sum(GAUSS_W * lognormal_density(modes, nodes) * np.exp(shift * nodes), axis=1) * half[:, 0]
            stats.append(statistics(mids, fitted, widths))
            whole = np.sum(GAUSS_W * lognormal_density(modes, wide_nodes) * np.exp(shift * wide_nodes), axis=1)
            whole *= 0.5 * np.diff(wide)
            stats.append(statistics(np.exp(0.5 * (wide[:-1] + wide[1:])), whole, np.diff(wide)))
            for source, st in zip(("data", "fit over the data", "fit, 0 to infinity"), stats):
                cells = "".join(f"<td>{v:.4g}</td>" for v in st) if st else "<td colspan=5>none</td>"
                rows.append(f"<tr><td>Set {k}</td><td>{name}</td><td>{source}</td>{cells}</tr>\n")
    with open(os.path.join(folder, "Dat_Report.htm"), "w") as page:
        page.write("<html><body><table border=1>\n<tr><th>Set</th><th>Weighting</th><th>From</th><th>Total</th>"
                   "<th>Geometric mean</th><th>Median</th><th>Mode</th><th>GSD</th></tr>\n" + "".join(rows)
                   + "</table></body></html>\n")


def timed(rounds, per_round, work):
    times = []
    for _ in range(rounds):
        t0 = time.process_time()
        for _ in range(per_round):
            work()
        times.append((time.process_time() - t0) / per_round)
    return times


def main():
    what = sys.argv[1] if len(sys.argv) > 1 else "refresh"
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else (3 if what == "fitall" else 7)
    times = []
    with tempfile.TemporaryDirectory() as folder:
        if what == "refresh":
            sets = [spectrum(n, lo, hi, AEROSOL, 17 * k) for k, (n, lo, hi) in enumerate(RANGES[:count], start=1)]
            # A round takes about a second, as a benchmark's run does.
            per_round = max(1, int(300 / count))
            refresh(sets, folder)
            for _ in range(rounds):
                t0 = time.process_time()
                for _ in range(per_round):
                    refresh(sets, folder)
                times.append((time.process_time() - t0) / per_round)
            label = f"refresh of {count} set(s), mean of {per_round} per round"
        elif what == "fitall":
            drawing = sys.argv[4] if len(sys.argv) > 4 else "every"
            if drawing not in ("every", "last"):
                sys.exit("fitall draws every file or the last one: every | last")
            names = write_files(folder, count)
            for _ in range(rounds):
                t0 = time.process_time()
                fit_all(names, folder, drawing == "every")
                times.append((time.process_time() - t0) / count)
            label = f"Fit All of {count} files, drawing {drawing}, per file"
        elif what == "multiplot":
            names = write_files(folder, min(count, 15))
            multiplot(names, folder)
            times = timed(rounds, 20, lambda: multiplot(names, folder))
            label = f"MultiPlot refresh of {len(names)} files, mean of 20 per round"
        elif what == "many":
            rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 7
            names = []
            for seed in (1, 2):
                edges, data = spectrum(3280, 0.005, 30.0, MANY, 20261214 + seed)
                names.append(os.path.join(folder, f"many{seed}.txt"))
                write_table(names[-1], edges, data)
            turn = [0]

            def read_next():
                read_many(names[turn[0] % 2], folder)
                turn[0] += 1

            read_next()
            EVALUATIONS[0] = 0
            times = timed(rounds, 10, read_next)
            label = (f"read of a file of 3280 intervals, mean of 10 per round, "
                     f"{EVALUATIONS[0] / (10 * rounds):.0f} evaluations of the model per fit")
        elif what == "datareport":
            rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 7
            sets = [spectrum(n, lo, hi, AEROSOL, 17 * k) for k, (n, lo, hi) in enumerate(RANGES, start=1)]
            fits = [fit(edges, data)[0] for edges, data in sets]
            # The composite: the merged sets, fitted.
            sets.append(merged(sets))
            fits.append(fit(*sets[-1])[0])
            times = timed(rounds, 20, lambda: data_report(sets, fits, folder))
            label = "data report of 4 sets and their composite, mean of 20 per round"
        else:
            sys.exit("usage: scipy_views.py refresh 1|4 [rounds] | fitall N [rounds] [every|last] | "
                     "multiplot N [rounds] | many [rounds] | datareport [rounds]")
    times.sort()
    print(f"{label}: least {times[0] * 1e3:.2f} ms, median {times[len(times) // 2] * 1e3:.2f} ms ({rounds} rounds)")


if __name__ == "__main__":
    main()
