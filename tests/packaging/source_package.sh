#!/usr/bin/env bash
# The Debian source package, built as a distribution builds it:
#  - dpkg-source makes it (.dsc and .tar.xz) from the tree as it is
#    (scripts/source-tree.sh);
#  - in a Debian 12 root with nothing but apt (tests/packaging/debian_root.sh,
#    as the minimal host's),
#    `apt-get build-dep` installs build-essential and its Build-Depends, and
#    nothing else; there an ordinary account (nobody) unpacks it with
#    dpkg-source and builds it with `dpkg-buildpackage -us -uc`: so nothing
#    that the build needs is missing from Build-Depends. It gives the source
#    package again, the two packages and their -dbgsym packages, the
#    .buildinfo and the .changes;
#  - lintian on that .changes (the source package and all four binary
#    packages) finds no error and no warning;
#  - the two packages hold the same files as those of build/packages
#    (scripts/package.sh), where they are there.
# Needs root (the root, chroot, mounts); nothing on this machine is installed
# or changed.
#   tests/packaging/source_package.sh
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
name=kestrum-patch
source "$root/tests/packaging/checks.sh"

[[ $(id -u) -eq 0 ]] || { echo "source_package: makes a root and runs chroot, run it as root" >&2; exit 1; }
for tool in mmdebstrap unshare chroot dpkg-source lintian; do
  command -v "$tool" >/dev/null || { echo "source_package: no $tool (scripts/deps/package.sh installs it)" >&2; exit 1; }
done
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version) || exit 1
arch=$(dpkg --print-architecture)

me=source_package
# Under build/, on the filesystem of the packages that roots downloaded
# before (offer_archives), so that apt in the root can take them.
mkdir -p "$root/build"
work=$(mktemp -d -p "$root/build" source-package.XXXXXX) || exit 1
source "$root/tests/packaging/debian_root.sh"
trap root_cleanup EXIT
# As nobody, in /build, where the package is built.
as_builder() {
  in_root setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env HOME=/build LC_ALL=C.UTF-8 sh -c 'cd /build && "$@"' as_builder "$@"
}

echo "=== the source package of $name $version"
mkdir -p "$work/source"
"$root/scripts/source-tree.sh" "$work/source/$name-$version" || exit 1
check "dpkg-source -b makes it" bash -c "cd '$work/source' && dpkg-source -b '$name-$version' >'$work/dpkg-source.log' 2>&1"
dsc=${name}_$version.dsc
check "the .dsc and the .tar.xz" [ -f "$work/source/$dsc" -a -f "$work/source/${name}_$version.tar.xz" ]

echo "=== built in a Debian 12 root with nothing but apt and its Build-Depends"
make_root bookworm || exit 1
offer_archives
mkdir -p "$rootfs/build"
cp "$work/source/$dsc" "$work/source/${name}_$version.tar.xz" "$rootfs/build/"
in_root chown -R nobody:nogroup /build
started=$SECONDS
if in_root apt-get -q update >"$work/apt.log" 2>&1 &&
   in_root apt-get -q build-dep -y --no-install-recommends "/build/$dsc" >>"$work/apt.log" 2>&1; then
  ok "apt-get build-dep --no-install-recommends ($((SECONDS - started)) s; $(grep -m1 -E '^(Need to get|After this)' "$work/apt.log"))"
else
  fail "apt-get build-dep --no-install-recommends"
  tail -30 "$work/apt.log"
fi
keep_archives
started=$SECONDS
if as_builder dpkg-source -x "$dsc" >"$work/build.log" 2>&1 &&
   as_builder sh -c "cd '$name-$version' && dpkg-buildpackage -us -uc -J$(nproc)" >>"$work/build.log" 2>&1; then
  ok "dpkg-buildpackage -us -uc as nobody ($((SECONDS - started)) s)"
else
  fail "dpkg-buildpackage -us -uc as nobody"
  tail -40 "$work/build.log"
fi
out=$rootfs/build
changes=$out/${name}_${version}_$arch.changes
debs=(${name}_${version}_$arch.deb $name-dbgsym_${version}_$arch.deb
  $name-qt_${version}_$arch.deb $name-qt-dbgsym_${version}_$arch.deb)
for file in "${debs[@]}" "$dsc" "${name}_${version}_$arch.buildinfo" "${name}_${version}_$arch.changes"; do
  check "it made $file" [ -f "$out/$file" ]
done
echo "      the .changes lists: $(sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]* [0-9]* [^ ]* [^ ]* //p' "$changes" 2>/dev/null | tr '\n' ' ')"

echo "=== lintian $(basename "$changes")"
lintian --fail-on error,warning "$changes" >"$work/lintian.log" 2>&1
rc=$?
sed 's/^/      /' "$work/lintian.log"
check "lintian: no error, no warning (status $rc)" [ "$rc" = 0 ]

# The files a package holds, one a line.
contents() { dpkg-deb -c "$1" | awk '{ print $6 }' | sort; }
for deb in "${debs[0]}" "${debs[2]}"; do
  if [[ -f $root/build/packages/$deb ]]; then
    check "$deb holds the same files as build/packages/$deb" \
      cmp -s <(contents "$out/$deb") <(contents "$root/build/packages/$deb")
  else
    echo "skip  $deb against build/packages: there is none (scripts/package.sh builds it)"
  fi
done

check "nothing mounted under $work" unmounted

finish_checks source_package
