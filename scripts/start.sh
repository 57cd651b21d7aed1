#!/usr/bin/env bash
# Sets up the machine, builds the Release configuration and starts the
# program in its own folder (where it finds the fitting library and its
# resources, and where it keeps its settings file and reports).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release
cd "$root/build/release/bin"
exec ./quiblen
