#!/usr/bin/env bash
# What scripts/screenshots.sh needs beyond building and running the program
# (scripts/deps/run.sh): a private X server whose resource database holds
# the desktop's scale, a way to find the window and press "OK", and the
# tools that take and store its picture.
#   scripts/deps/screenshots.sh [--list]
set -euo pipefail
source "$(dirname "$0")/common.sh"
packages=("${x_tools[@]}")
deps_main "$@"
