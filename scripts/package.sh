#!/usr/bin/env bash
# Builds the packages into build/packages/: the Debian packages of the Linux
# release build, the Windows zip with the x86_64 and i686 release programs,
# and the Windows Installer package of each (x64 and x86).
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
version=$(sed -nE 's/^project\([^)]*VERSION ([0-9][0-9.]*).*/\1/p' CMakeLists.txt)
for preset in windows-x86-release windows-release; do
  cmake --build --preset "$preset" --target kp_msi
done
cp build/windows-release/packaging/kestrum-patch-"$version"-x64.msi \
   build/windows-x86-release/packaging/kestrum-patch-"$version"-x86.msi build/packages/
echo "packages:"
ls -1 "$root"/build/packages/*.deb "$root"/build/packages/*.zip "$root"/build/packages/*-"$version"-x*.msi
