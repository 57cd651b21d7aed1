#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test Quiblen.
# Installs nothing when every package is already present.
#   setup.sh [--test]   --test adds what the tests alone need (the browser
#                       that opens the report pages, Python to drive it,
#                       clang with libFuzzer for the fuzz targets, the
#                       clang-format that checks the layout of the sources,
#                       the locales the tests run the program in, with
#                       the C library's translations of its messages, and
#                       setfacl, which gives a folder an access control list)
set -euo pipefail
# fonts-wqy-microhei: a small face with the CJK characters of file names
# that the plot and the multi-fit list draw.
packages=(cmake ninja-build g++ qt6-base-dev libgl-dev libgtest-dev libgmock-dev
          libbenchmark-dev fonts-liberation2 fonts-dejavu-core fonts-wqy-microhei xdg-utils)
if [[ "${1:-}" == "--test" ]]; then
  # clang and its libFuzzer run the fuzz targets.
  packages+=(chromium python3 clang libclang-rt-dev clang-format-14 locales libc-l10n acl)
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [[ "${1:-}" == "--test" ]]; then
  # The locales the tests set: a comma for the decimal point (German,
  # French) and Turkish case rules.
  for l in de_DE fr_FR tr_TR; do
    if ! locale -a 2>/dev/null | grep -qx "$l.utf8"; then
      echo "Generating the locale $l.UTF-8"
      SUDO=""
      if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; fi
      $SUDO localedef -i "$l" -f UTF-8 "$l.UTF-8"
    fi
  done
fi
