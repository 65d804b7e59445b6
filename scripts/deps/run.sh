#!/usr/bin/env bash
# What building and running the Linux program needs, and nothing else
# (scripts/run.sh). An X server only where there is no display.
#   scripts/deps/run.sh [--list]
set -euo pipefail
source "$(dirname "$0")/common.sh"
packages=(
  "${linux_build[@]}"
  # run: Qt's X11 and Wayland platform plugins, and Firebird
  qt6-qpa-plugins qt6-wayland "${firebird[@]}"
)
if [[ -z ${DISPLAY:-} ]]; then
  packages+=(xvfb x11-utils)
fi
deps_main "$@"
