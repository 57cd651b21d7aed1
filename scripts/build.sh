#!/usr/bin/env bash
# build.sh <release|asan>: configures (once) and builds one configuration
# under build/<name>.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
name=${1:-release}
jobs=${JOBS:-$(nproc)}
case "$name" in
  release) args=(-DCMAKE_BUILD_TYPE=Release -DQUIBLEN_BENCH=ON) ;;
  asan)    args=(-DCMAKE_BUILD_TYPE=Debug -DQUIBLEN_SANITIZE=ON -DQUIBLEN_GUI=OFF) ;;
  *) echo "unknown configuration: $name" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$root/build/$name" -G Ninja "${args[@]}" >/dev/null
cmake --build "$root/build/$name" -j "$jobs"
