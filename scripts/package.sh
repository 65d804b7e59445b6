#!/usr/bin/env bash
# Builds the packages into build/packages/: the Debian package of the Linux
# release build, and the Windows zip with the x86_64 and i686 release programs.
#   scripts/package.sh [cmake options, e.g. -DKP_WERROR=ON]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/deps/package.sh
# The i686 tree first: the zip, packed from the x86_64 tree, takes its program.
for preset in linux-release windows-x86-release windows-release; do
  cmake --preset "$preset" "$@" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
done
cpack --preset linux-release
cpack --preset windows-release
echo "packages:"
ls -1 "$root"/build/packages/*.deb "$root"/build/packages/*.zip
