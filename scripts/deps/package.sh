#!/usr/bin/env bash
# What building and checking the packages needs (scripts/package.sh and the
# package round trip): the Linux release build, the Windows cross tool
# chains for the zip, and Debian's packaging and validation tools.
#   scripts/deps/package.sh [--list]
set -euo pipefail
packages=(
  # the Linux program
  cmake ninja-build g++ qt6-base-dev libgl-dev
  # the Windows programs for the zip (windres and objdump come with mingw-w64)
  mingw-w64 g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  # icotool: the hicolor icons from the .ico; dpkg-shlibdeps: the dependencies
  icoutils dpkg-dev
  # the validators
  lintian desktop-file-utils man-db
)
source "$(dirname "$0")/common.sh"
deps_main "$@"
