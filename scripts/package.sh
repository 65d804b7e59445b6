#!/usr/bin/env bash
# Builds the packages into build/packages/:
#  - the Debian packages kestrum-patch and kestrum-patch-qt and their -dbgsym
#    packages, with the .buildinfo and .changes, from the source package in
#    debian/: dpkg-buildpackage in a copy of the tree under build/deb, as
#    Debian would build it (its log is build/deb/kestrum-patch_<version>_<arch>.build);
#  - the Windows zip with the x86_64 and i686 release programs, and the
#    Windows Installer package of each (x64 and x86).
#   scripts/package.sh [cmake options, e.g. -DKP_WERROR=ON]
# The cmake options reach the Debian build too (KP_CMAKE_OPTIONS in debian/rules).
# The same commit gives the same packages, byte for byte, in any folder, on
# any filesystem, at any time (docs/reproducible-builds.md): every date in
# them is SOURCE_DATE_EPOCH, the last commit's date unless it is set. The
# .buildinfo and .changes record the build itself (its time, its machine's
# packages), so they are the build's own.
# Where the environment names a certificate, the Windows programs and the
# MSIs are signed (packaging/windows/sign.sh):
#   KP_SIGN_PKCS12=<file.p12> KP_SIGN_PASSWORD_FILE=<file> [KP_SIGN_TIMESTAMP_URL=<url>]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/deps/package.sh
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
    { echo "package.sh: no commit to take the date from; set SOURCE_DATE_EPOCH" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH
# Files are made with the same permissions whoever builds them.
umask 022
echo "dates: SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH ($(date -u -d "@$SOURCE_DATE_EPOCH" '+%F %T UTC'))"
if [[ -n ${KP_SIGN_PKCS12:-} ]]; then
  for file in "$KP_SIGN_PKCS12" "${KP_SIGN_PASSWORD_FILE:-}"; do
    [[ -f $file ]] || { echo "package.sh: KP_SIGN_PKCS12 and KP_SIGN_PASSWORD_FILE must name files" >&2; exit 1; }
  done
  echo "signing: the Windows programs and MSIs, with $KP_SIGN_PKCS12${KP_SIGN_TIMESTAMP_URL:+, time-stamped by $KP_SIGN_TIMESTAMP_URL}"
else
  echo "signing: no certificate given (KP_SIGN_PKCS12): nothing is signed"
fi

version=$(dpkg-parsechangelog -l debian/changelog -S Version)
arch=$(dpkg --print-architecture)
mkdir -p build/packages

# ------------------------------------------------------ the Debian packages
# dpkg-buildpackage writes beside the tree it builds, and debhelper builds in
# the tree: both happen in a copy of the tree under build/deb, which holds
# nothing of a developer's build trees.
deb_dir=$root/build/deb
tree=kestrum-patch-$version
rm -rf "$deb_dir/next"
scripts/source-tree.sh "$deb_dir/next/$tree"
# The same tree, options and installed tool chain give the same packages:
# built once, they are taken again (as an incremental build would).
deb_inputs=$({
  tar --sort=name --mtime=@0 --owner=0 --group=0 --numeric-owner -cf - -C "$deb_dir/next" "$tree" | sha256sum
  echo "$SOURCE_DATE_EPOCH $* ${DEB_BUILD_OPTIONS:-} ${DEB_BUILD_PROFILES:-}"
  dpkg-query -W -f '${Package}:${Architecture} ${Version}\n' | grep -v '^kestrum-patch'
} | sha256sum)
debs=(kestrum-patch_"$version"_"$arch".deb kestrum-patch-dbgsym_"$version"_"$arch".deb
  kestrum-patch-qt_"$version"_"$arch".deb kestrum-patch-qt-dbgsym_"$version"_"$arch".deb
  kestrum-patch_"$version"_"$arch".buildinfo kestrum-patch_"$version"_"$arch".changes)
built() {
  local file
  [[ $(cat "$deb_dir/inputs" 2>/dev/null) == "$deb_inputs" ]] || return 1
  for file in "${debs[@]}"; do [[ -f $deb_dir/$file ]] || return 1; done
}
if built; then
  rm -rf "$deb_dir/next"
  echo "debian: the packages of build/deb are of this tree, these options and tools; taken again"
else
  find "$deb_dir" -mindepth 1 -maxdepth 1 ! -name next -exec rm -rf {} +
  mv "$deb_dir/next/$tree" "$deb_dir/$tree" && rmdir "$deb_dir/next"
  log=$deb_dir/kestrum-patch_"$version"_"$arch".build
  echo "debian: dpkg-buildpackage -us -uc -b in $deb_dir/$tree (log: $log)"
  if ! (cd "$deb_dir/$tree" && KP_CMAKE_OPTIONS="$*" dpkg-buildpackage -us -uc -b -J"$(nproc)") >"$log" 2>&1; then
    tail -40 "$log" >&2
    echo "package.sh: dpkg-buildpackage failed; the whole log is $log" >&2
    exit 1
  fi
  echo "$deb_inputs" >"$deb_dir/inputs"
fi
cp "${debs[@]/#/$deb_dir/}" build/packages/

# ------------------------------------------------------- the Windows packages
# The i686 tree first: the zip, packed from the x86_64 tree, takes its program.
for preset in windows-x86-release windows-release; do
  cmake --preset "$preset" "$@" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
done
cpack --preset windows-release
# CPack takes the entries in the order the filesystem lists them, with the
# packer's user and group: strip-nondeterminism sorts them by name and makes
# them root's, and gives every entry the date (in UTC, as a zip keeps local times).
zip=build/packages/kestrum-patch-"$version"-windows.zip
TZ=UTC strip-nondeterminism --type zip --timestamp "$SOURCE_DATE_EPOCH" "$zip" >/dev/null
for preset in windows-x86-release windows-release; do
  # Made afresh every time: whether it is signed is not among what the
  # build tree tracks.
  rm -f "build/$preset"/packaging/kestrum-patch-*.msi
  cmake --build --preset "$preset" --target kp_msi
done
cp build/windows-release/packaging/kestrum-patch-"$version"-x64.msi \
   build/windows-x86-release/packaging/kestrum-patch-"$version"-x86.msi build/packages/

# What the packages are made of, and what they are: a rebuild of the same
# commit gives the same packages (their lines of SHA256SUMS hold for another
# build's folder); the .buildinfo and .changes are this build's own record.
packages=(kestrum-patch_"$version"_"$arch".deb kestrum-patch-qt_"$version"_"$arch".deb
  kestrum-patch-"$version"-windows.zip kestrum-patch-"$version"-x64.msi kestrum-patch-"$version"-x86.msi
  kestrum-patch-dbgsym_"$version"_"$arch".deb kestrum-patch-qt-dbgsym_"$version"_"$arch".deb
  kestrum-patch_"$version"_"$arch".buildinfo kestrum-patch_"$version"_"$arch".changes)
commit=$(git rev-parse HEAD 2>/dev/null || echo "no commit")
git diff --quiet HEAD 2>/dev/null || commit+=" with changes not committed"
echo "$commit" >build/packages/SOURCE_COMMIT
(cd build/packages && sha256sum "${packages[@]}" >SHA256SUMS)
echo "packages of $commit:"
sed "s|  |  $root/build/packages/|" build/packages/SHA256SUMS
