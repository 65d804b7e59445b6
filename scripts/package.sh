#!/usr/bin/env bash
# Builds the packages into build/packages/: the Debian packages of the Linux
# release build, the Windows zip with the x86_64 and i686 release programs,
# and the Windows Installer package of each (x64 and x86).
#   scripts/package.sh [cmake options, e.g. -DKP_WERROR=ON]
# The same commit gives the same five files, byte for byte, in any folder,
# at any time (docs/reproducible-builds.md): every date in them is
# SOURCE_DATE_EPOCH, the last commit's date unless it is set.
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

# The i686 tree first: the zip, packed from the x86_64 tree, takes its program.
for preset in linux-release windows-x86-release windows-release; do
  cmake --preset "$preset" "$@" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
done
cpack --preset linux-release
# CPack 3.25 writes the packer's user and group into each zip entry; under
# fakeroot they are root's, whoever builds.
fakeroot cpack --preset windows-release
version=$(sed -nE 's/^project\([^)]*VERSION ([0-9][0-9.]*).*/\1/p' CMakeLists.txt)
for preset in windows-x86-release windows-release; do
  # Made afresh every time: whether it is signed is not among what the
  # build tree tracks.
  rm -f "build/$preset"/packaging/kestrum-patch-*.msi
  cmake --build --preset "$preset" --target kp_msi
done
cp build/windows-release/packaging/kestrum-patch-"$version"-x64.msi \
   build/windows-x86-release/packaging/kestrum-patch-"$version"-x86.msi build/packages/

# What the packages are made of, and what they are: a rebuild of the same
# commit gives the same sums (sha256sum -c SHA256SUMS in another build's folder).
arch=$(dpkg --print-architecture)
packages=(kestrum-patch_"$version"_"$arch".deb kestrum-patch-qt_"$version"_"$arch".deb
  kestrum-patch-"$version"-windows.zip kestrum-patch-"$version"-x64.msi kestrum-patch-"$version"-x86.msi)
commit=$(git rev-parse HEAD 2>/dev/null || echo "no commit")
git diff --quiet HEAD 2>/dev/null || commit+=" with changes not committed"
echo "$commit" >build/packages/SOURCE_COMMIT
(cd build/packages && sha256sum "${packages[@]}" >SHA256SUMS)
echo "packages of $commit:"
sed "s|  |  $root/build/packages/|" build/packages/SHA256SUMS
