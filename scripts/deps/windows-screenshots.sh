#!/usr/bin/env bash
# What the Windows part of scripts/screenshots.sh needs beyond
# scripts/deps/screenshots.sh: the MinGW tool chain for the release build and
# Wine (64-bit only; never wine32, which makes `wine` pick a 32-bit loader).
#   scripts/deps/windows-screenshots.sh [--list]
set -euo pipefail
packages=(
  cmake ninja-build mingw-w64 g++-mingw-w64-x86-64-posix wine wine64
)
source "$(dirname "$0")/common.sh"
deps_main "$@"
