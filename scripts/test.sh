#!/usr/bin/env bash
# Sets up the machine, checks the layout of the C++ sources against
# .clang-format (clang-format 14, Debian 12's), builds the configurations
# and runs every test: all tests, the Qt ones offscreen, under
# AddressSanitizer and UndefinedBehaviorSanitizer (Debug); the fuzz targets for a few seconds
# each from their seeds (clang, libFuzzer); everything built with clang
# (Debug, warnings as errors as with GCC) and its display-free tests run
# (the GUI tests run under both GCC builds); then all tests in the Release
# build, one process per test, the display-free ones again under a German
# and a Turkish locale, and once more with each test program as one
# process running its tests in a random order (the seed is printed;
# QUIBLEN_SHUFFLE_SEED=<1..99999> repeats an order) under a clock that moves
# a minute between any two reads of the local time (tests/support/moving_clock.c).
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

echo "== Layout of the sources (clang-format-14)"
(cd "$root" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror)

"$root/scripts/build.sh" asan
echo "== Debug + sanitizers: all tests"
ctest --test-dir "$root/build/asan" -j "$jobs" --output-on-failure

"$root/scripts/build.sh" fuzz
echo "== Fuzz targets (clang, libFuzzer): regression run from the seeds"
ctest --test-dir "$root/build/fuzz" -L fuzz -j "$jobs" --output-on-failure

"$root/scripts/build.sh" clang
echo "== clang (Debug): every module, test and benchmark built; the display-free tests"
ctest --test-dir "$root/build/clang" -L nodisplay -j "$jobs" --output-on-failure

"$root/scripts/build.sh" release
echo "== Release: all tests"
ctest --test-dir "$root/build/release" -j "$jobs" --output-on-failure

# Numbers are written with a point and case is mapped on ASCII letters in
# every locale: the display-free tests once more under a comma locale and
# under Turkish case rules (the test programs take the environment's locale
# as the program does).
for l in de_DE.UTF-8 tr_TR.UTF-8; do
  echo "== Release: the display-free tests under LC_ALL=$l"
  LC_ALL=$l LANG=$l ctest --test-dir "$root/build/release" -L nodisplay -j "$jobs" --output-on-failure
done

# Every test must hold whatever ran before it in the same process, and no
# test may depend on the minute the wall clock shows: the clock moves a
# minute between any two reads (the check moving_clock_moves_between_reads
# above shows that it takes hold).
seed=${QUIBLEN_SHUFFLE_SEED:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}
echo "== Release: each test program as one process, tests shuffled with seed $seed, the clock moving"
shuffled=$(mktemp -d)
trap 'rm -rf "$shuffled"' EXIT
moving_clock=$root/build/release/bin/libquiblen_moving_clock.so
export shuffled seed moving_clock
ls "$root"/build/release/bin/*_tests | xargs -P "$jobs" -I{} sh -c '
  name=$(basename "$1")
  mkdir "$shuffled/$name"
  if (cd "$shuffled/$name" && LD_PRELOAD="$moving_clock" "$1" --gtest_shuffle --gtest_random_seed="$seed" >"$shuffled/$name.log" 2>&1); then
    echo "$name: passed"
  else
    echo "$name: FAILED (seed $seed)"
    cat "$shuffled/$name.log"
    touch "$shuffled/failed"
  fi' sh {}
if [ -e "$shuffled/failed" ]; then
  echo "Shuffled tests failed; repeat with QUIBLEN_SHUFFLE_SEED=$seed ./scripts/test.sh, or one program with" \
       "LD_PRELOAD=$moving_clock <program> --gtest_shuffle --gtest_random_seed=$seed" >&2
  exit 1
fi
