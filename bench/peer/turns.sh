#!/bin/sh
# Runs the program's benchmarks and their peers in turns on one CPU, so that
# both sides meet the same load: per round the fit of 3280 intervals
# (engine_bench) and its least-squares peer, the refresh of one and of four
# sets, the read of a file of 3280 intervals and the data report
# (composite_refresh_bench) and the peer's, "Fit All" over 1000 files
# (multifit_bench) and the peer drawing every file and drawing only the
# last, and the MultiPlot refresh of 15 files and the peer's. Prints each
# run's lines; compare the least CPU time of each side over the rounds
# (docs/performance.md).
#
#   bench/peer/turns.sh [rounds] [cpu]      (from the source root, after
#                                            ./scripts/build.sh release)
#
# A measuring script of ours, not part of the product; CI does not run it.
# The peers need Debian's python3 with python3-scipy, python3-numpy and
# python3-pil.
set -eu
rounds=${1:-3}
cpu=${2:-2}
bin=build/release/bin
py=/usr/bin/python3
export QT_QPA_PLATFORM=offscreen
pin() { taskset -c "$cpu" "$@"; }
for round in $(seq 1 "$rounds"); do
  echo "== round $round"
  pin "$bin/engine_bench" --benchmark_filter=ManyIntervals --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=false 2>/dev/null | grep '^BM_'
  pin "$py" bench/peer/scipy_fit.py 3280 10 | tail -2
  pin "$bin/composite_refresh_bench" --benchmark_filter='SetRefresh|ManyIntervalsRead|DataReport' 2>/dev/null |
    grep '^BM_'
  pin "$py" bench/peer/scipy_views.py refresh 1 3
  pin "$py" bench/peer/scipy_views.py refresh 4 3
  pin "$py" bench/peer/scipy_views.py many 3
  pin "$py" bench/peer/scipy_views.py datareport 3
  pin "$bin/multifit_bench" --benchmark_filter='BM_FitAll/1000|MultiPlotRefresh' 2>/dev/null | grep '^BM_'
  pin "$py" bench/peer/scipy_views.py fitall 1000 1 every
  pin "$py" bench/peer/scipy_views.py fitall 1000 1 last
  pin "$py" bench/peer/scipy_views.py multiplot 15 3
done
