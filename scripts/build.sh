#!/usr/bin/env bash
# build.sh <release|asan|fuzz|clang>: configures (once) and builds one
# configuration under build/<name>. fuzz builds only the fuzz targets
# (clang, libFuzzer); clang everything (the program, the library, every
# module, test and benchmark) with clang, which like GCC stops at a warning.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
name=${1:-release}
jobs=${JOBS:-$(nproc)}
targets=()
case "$name" in
  release) args=(-DCMAKE_BUILD_TYPE=Release -DQUIBLEN_BENCH=ON) ;;
  asan)    args=(-DCMAKE_BUILD_TYPE=Debug -DQUIBLEN_SANITIZE=ON) ;;
  fuzz)    args=(-DCMAKE_BUILD_TYPE=Debug -DQUIBLEN_FUZZ=ON -DQUIBLEN_GUI=OFF
                 -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
           targets=(--target fuzz) ;;
  clang)   args=(-DCMAKE_BUILD_TYPE=Debug -DQUIBLEN_BENCH=ON
                 -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "unknown configuration: $name" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$root/build/$name" -G Ninja "${args[@]}" >/dev/null
cmake --build "$root/build/$name" -j "$jobs" "${targets[@]}"
