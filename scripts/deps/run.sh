#!/usr/bin/env bash
# What building and running the Linux program needs, and nothing else
# (scripts/run.sh). An X server only where there is no display.
#   scripts/deps/run.sh [--list]
set -euo pipefail
packages=(
  # build
  cmake ninja-build g++ qt6-base-dev libgl-dev libxcb1-dev libwayland-dev
  # run: Qt's X11 and Wayland platform plugins, the Firebird client and its
  # in-process engine; isql-fb makes the sample database, fbstat shows its attributes
  qt6-qpa-plugins qt6-wayland libfbclient2 firebird3.0-server-core firebird3.0-utils
)
if [[ -z ${DISPLAY:-} ]]; then
  packages+=(xvfb x11-utils)
fi
source "$(dirname "$0")/common.sh"
deps_main "$@"
