#!/usr/bin/env bash
# Sets up the machine, builds the configurations and runs every test: all
# tests, the Qt ones offscreen, under AddressSanitizer and
# UndefinedBehaviorSanitizer (Debug); the fuzz targets for a few seconds
# each from their seeds (clang, libFuzzer); then all tests in the Release
# build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --test
jobs=${JOBS:-$(nproc)}
export QT_QPA_PLATFORM=offscreen
# intercept_tls_get_addr=0: see cmake/sanitizer_defaults.cpp (the sanitized
# executables carry it as their default too).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The font libraries under Qt keep their caches to the end of the process.
export LSAN_OPTIONS=suppressions=$root/tests/lsan_suppressions.txt:print_suppressions=0

"$root/scripts/build.sh" asan
echo "== Debug + sanitizers: all tests"
ctest --test-dir "$root/build/asan" -j "$jobs" --output-on-failure

"$root/scripts/build.sh" fuzz
echo "== Fuzz targets (clang, libFuzzer): regression run from the seeds"
ctest --test-dir "$root/build/fuzz" -L fuzz -j "$jobs" --output-on-failure

"$root/scripts/build.sh" release
echo "== Release: all tests"
ctest --test-dir "$root/build/release" -j "$jobs" --output-on-failure
