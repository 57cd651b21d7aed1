#!/usr/bin/env bash
# Draws the README's picture again: the program, started offscreen by the
# program driver, loads Tutorial 2, and its main window is saved
# (tests/app/readme_picture_test.cpp) and copied beside the README as
# main_window.png. Run it after a change to what the main window shows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" release >/dev/null
cmake --build "$root/build/release" --target app_tests
QT_QPA_PLATFORM=offscreen "$root/build/release/bin/app_tests" --gtest_filter='ReadmePicture.*' --gtest_brief=1
cp "$root/build/release/test_output/main_window.png" "$root/main_window.png"
echo "main_window.png drawn again"
