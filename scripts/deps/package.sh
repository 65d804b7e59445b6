#!/usr/bin/env bash
# What building and checking the packages needs (scripts/package.sh, the
# package round trip and the Ansible playbook's test): the Linux release
# build, the Windows cross tool chains for the zip, Debian's packaging and
# validation tools, and ansible-core to run the example playbook.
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
  # examples/ansible/switch-read-only.yml, run for real by its test; its apt
  # module would fetch python3-apt on its own where it is missing
  ansible-core python3-apt
  # tests/packaging/minimal_host.sh: a Debian 12 root with nothing but apt
  mmdebstrap
)
source "$(dirname "$0")/common.sh"
deps_main "$@"
