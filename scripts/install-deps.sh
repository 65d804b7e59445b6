#!/usr/bin/env bash
# Installs everything: what running (scripts/deps/run.sh), testing
# (scripts/deps/test.sh) and packaging (scripts/deps/package.sh) need.
# Idempotent: packages already present are left alone. Needs root.
set -euo pipefail
deps=$(dirname "$0")/deps
mapfile -t packages < <(for purpose in run test package; do "$deps/$purpose.sh" --list; done | sort -u)
source "$deps/common.sh"
deps_main
