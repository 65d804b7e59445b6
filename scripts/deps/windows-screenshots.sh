#!/usr/bin/env bash
# What the Windows part of scripts/screenshots.sh needs beyond
# scripts/deps/screenshots.sh: the MinGW tool chain for the release build and
# Wine (64-bit only; never wine32, which makes `wine` pick a 32-bit loader).
#   scripts/deps/windows-screenshots.sh [--list]
set -euo pipefail
source "$(dirname "$0")/common.sh"
packages=("${windows_build[@]}" "${wine[@]}")
deps_main "$@"
