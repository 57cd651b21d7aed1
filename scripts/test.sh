#!/usr/bin/env bash
# Sets up the machine, builds both configurations and runs every test:
# the display-free tests under AddressSanitizer and UndefinedBehaviorSanitizer
# (Debug), then all tests, the Qt ones offscreen, in the Release build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --test
jobs=${JOBS:-$(nproc)}
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

"$root/scripts/build.sh" asan
echo "== Debug + sanitizers: display-free tests"
ctest --test-dir "$root/build/asan" -L nodisplay -j "$jobs" --output-on-failure

"$root/scripts/build.sh" release
echo "== Release: all tests"
ctest --test-dir "$root/build/release" -j "$jobs" --output-on-failure
