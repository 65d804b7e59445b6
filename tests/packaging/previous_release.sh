#!/usr/bin/env bash
# Builds the Debian package of the last release before the program and its
# window were split (1.0: one package with the program, desktop entry and
# icons), from this repository's own history, so that the round trip can
# upgrade from it. Cached in build/previous-release/; prints the .deb's path.
# Exits 77 where the clone holds no such history (a shallow clone).
#   tests/packaging/previous_release.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# The last commit of 1.0.
commit=a9d111c5b01a04ff85e1e3c57805a4366607d10b
release=1.0
out=$root/build/previous-release
deb=$out/kestrum-patch_${release}_$(dpkg --print-architecture).deb

if [[ -f $deb ]]; then
  echo "$deb"
  exit 0
fi
git -C "$root" cat-file -e "$commit^{commit}" 2>/dev/null || {
  echo "previous_release: commit $commit of $release is not in this clone" >&2
  exit 77
}
rm -rf "$out/source" "$out/build"
mkdir -p "$out/source"
git -C "$root" archive "$commit" | tar -x -C "$out/source"
{
  cmake -S "$out/source" -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKP_BUILD_TESTS=OFF
  cmake --build "$out/build" -j "$(nproc)"
  (cd "$out/build" && cpack -G DEB -B "$out")
} >"$out/build.log" 2>&1 || { echo "previous_release: the $release build failed, see $out/build.log" >&2; exit 1; }
[[ -f $deb ]] || { echo "previous_release: no $deb after the build" >&2; exit 1; }
rm -rf "$out/source" "$out/build" "$out/_CPack_Packages"
echo "$deb"
