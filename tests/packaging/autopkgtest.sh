#!/usr/bin/env bash
# The source package's own test (debian/tests) on the packages of
# build/packages, as Debian's CI runs it: autopkgtest installs them with the
# test's Depends into a Debian 12 root with nothing but apt
# (tests/packaging/debian_root.sh), unpacked afresh, and runs the test there
# (autopkgtest-virt-chroot, in mount and PID namespaces of their own). The
# test's own checks are printed; its verdict is autopkgtest's.
# Needs root (the root, chroot, mounts); nothing on this machine is installed
# or changed.
#   tests/packaging/autopkgtest.sh [path/to/kestrum-patch_<version>_<arch>.deb ...]
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
name=kestrum-patch
source "$root/tests/packaging/checks.sh"

[[ $(id -u) -eq 0 ]] || { echo "autopkgtest: makes a root and runs chroot, run it as root" >&2; exit 1; }
for tool in autopkgtest mmdebstrap unshare chroot; do
  command -v "$tool" >/dev/null || { echo "autopkgtest: no $tool (scripts/deps/test.sh installs it)" >&2; exit 1; }
done
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version) || exit 1
arch=$(dpkg --print-architecture)
debs=("$root/build/packages/${name}_${version}_$arch.deb" "$root/build/packages/$name-qt_${version}_$arch.deb")
(($# > 0)) && debs=("$@")
for deb in "${debs[@]}"; do
  [[ -f $deb ]] || { echo "autopkgtest: $deb is missing (scripts/package.sh builds it)" >&2; exit 1; }
done

me=autopkgtest
# Under build/, on the filesystem of the packages that roots downloaded
# before (offer_archives), so that apt in the root can take them.
mkdir -p "$root/build"
work=$(mktemp -d -p "$root/build" autopkgtest.XXXXXX) || exit 1
source "$root/tests/packaging/debian_root.sh"
trap root_cleanup EXIT

"$root/scripts/source-tree.sh" "$work/source" || exit 1
make_root bookworm || exit 1
offer_archives

echo "=== autopkgtest on $(for deb in "${debs[@]}"; do basename "$deb"; done | tr '\n' ' ')"
started=$SECONDS
around_root autopkgtest --no-built-binaries --output-dir "$work/out" \
  --setup-commands 'apt-get -q update' "${debs[@]}" "$work/source/" -- chroot "$rootfs" >"$work/autopkgtest.log" 2>&1
rc=$?
keep_archives
for test in $(sed -n 's/^Tests: *//p' "$root/debian/tests/control"); do
  sed 's/^/      /' "$work/out/$test-stdout" 2>/dev/null
  sed 's/^/      stderr: /' "$work/out/$test-stderr" 2>/dev/null
done
echo "      $(tr '\n' ';' <"$work/out/summary" 2>/dev/null)"
((rc == 0)) || tail -30 "$work/autopkgtest.log"
check "autopkgtest: every test passed (status $rc, $((SECONDS - started)) s)" [ "$rc" = 0 ]
check "it ran them all" bash -c "[ \$(grep -c ' PASS' '$work/out/summary') = $(sed -n 's/^Tests: *//p' "$root/debian/tests/control" | wc -w) ]"

check "nothing mounted under $work" unmounted

finish_checks autopkgtest
