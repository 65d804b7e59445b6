#!/usr/bin/env bash
# Makes the 32-bit Windows environments that the i686 build's tests run in
# (tests/wine32/run.sh enters them), or keeps the one made before. Needs root.
#   environment.sh <state dir>
# Both environments live in one Debian 12 root of amd64 with i386 added:
# Wine for both bitnesses (wine, wine64, wine32:i386); msitools for the
# installer's test (tests/packaging/windows_installer.sh wow64); and, for the
# 32-bit bridge to the real engine, the i386 Firebird 3 client, engine,
# server and tools, with winegcc for 32 bits (wine32-tools:i386) and the
# g++:i386 it links with. What tells the environments apart is the prefix
# (run.sh):
#   wow64  64-bit Windows running the 32-bit program, as most of its users
#          have it: a 64-bit prefix;
#   win32  32-bit Windows: a 32-bit prefix (WINEARCH=win32), run by Wine's
#          32-bit loader alone.
# The root is made with mmdebstrap from this machine's own mirrors and cached
# as build/minimal-root/bookworm-wine.tar for a week, as the other test roots
# are (tests/packaging/debian_root.sh); it is unpacked into <state dir>/root
# when that one is not of the cached tarball. Its i386 programs run through
# qemu-i386 while it is made, so mmdebstrap runs under namespace.sh; the
# packaging scripts themselves are amd64's and run natively, which keeps the
# making to minutes where a root of i386 alone takes a quarter of an hour.
# qemu-i386 is the static one of Debian 13's qemu-user (Debian 12's 7.2
# crashes in Wine's start-up), taken from the Debian 13 root that
# trixie_host.sh uses (build/minimal-root/trixie-apt.tar), never from this
# machine's apt sources; it is kept as build/minimal-root/qemu-i386 until that
# root is made anew, and copied to <state dir>/qemu-i386.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
state=$1
me="wine32 environment"
# The X libraries Wine loads for each bitness, which it only recommends.
x_libraries=(libxrender1 libxrandr2 libxi6 libxcursor1 libxcomposite1 libxinerama1 libxfixes3)
packages=(wine wine64 wine32:i386 wine32-tools:i386 g++:i386 locales icoutils python3-minimal msitools
  libfbclient2:i386 libib-util:i386 firebird3.0-server-core:i386 firebird3.0-utils:i386 firebird3.0-server:i386
  "${x_libraries[@]}" "${x_libraries[@]/%/:i386}")
options=(--architectures=amd64,i386 "--include=$(IFS=,; echo "${packages[*]}")")
[[ $(id -u) == 0 ]] || { echo "$me: makes roots and namespaces, run it as root" >&2; exit 1; }
for tool in mmdebstrap unshare chroot; do
  command -v "$tool" >/dev/null || { echo "$me: no $tool (scripts/deps/test.sh installs it)" >&2; exit 1; }
done
mkdir -p "$state"
work=$(mktemp -d "$state/make-XXXXXX")
trap 'rm -rf "$work"' EXIT
rootfs=$work/root
source "$root/tests/packaging/debian_root.sh"

# ------------------------------------------------------------ qemu-i386
qemu=$root/build/minimal-root/qemu-i386
cached_root trixie-apt trixie || exit 1
if [[ ! -x $qemu || $cache -nt $qemu ]]; then
  echo "$me: taking qemu-i386 from Debian 13's qemu-user"
  mkdir "$rootfs"
  tar -C "$rootfs" --numeric-owner -xf "$cache" || { echo "$me: cannot unpack $cache" >&2; exit 1; }
  rm -f "$rootfs/etc/resolv.conf"
  cp -L /etc/resolv.conf "$rootfs/etc/resolv.conf"
  mkdir -p "$rootfs/proc" "$rootfs/dev/shm" "$rootfs/srv/deb"
  if ! in_root sh -c 'apt-get -q update && cd /srv/deb && apt-get -q download qemu-user' >"$work/qemu.log" 2>&1; then
    cat "$work/qemu.log"
    echo "$me: cannot download qemu-user in the Debian 13 root" >&2
    exit 1
  fi
  dpkg-deb -x "$rootfs"/srv/deb/qemu-user_*.deb "$work/qemu-user" &&
    cp "$work/qemu-user/usr/bin/qemu-i386" "$qemu.new" && mv "$qemu.new" "$qemu" ||
    { echo "$me: qemu-user has no usr/bin/qemu-i386" >&2; exit 1; }
  # Static: it runs for programs in roots where no library of this machine lies.
  if readelf -l "$qemu" | grep -q 'program interpreter'; then
    echo "$me: $qemu is not linked statically" >&2
    exit 1
  fi
  rm -rf "$rootfs"
fi
unlock_cached_root
cp "$qemu" "$state/qemu-i386.new" && mv "$state/qemu-i386.new" "$state/qemu-i386"
echo "$me: $("$state/qemu-i386" --version | head -1)"

# ------------------------------------------------------------- the root
root_maker=("$root/tests/wine32/namespace.sh" "$state/qemu-i386")
cached_root bookworm-wine bookworm --skip=chroot/mount/sys "${options[@]}" || exit 1
unpacked=$state/root
made_from="$(stat -c '%s %Y' "$cache") $cache"
if [[ -d $unpacked && $(cat "$unpacked.from" 2>/dev/null) == "$made_from" ]]; then
  echo "$me: $unpacked is of $cache"
else
  started=$SECONDS
  rm -rf "$unpacked" "$unpacked.from"
  mkdir "$rootfs"
  # Numeric owners: the root's accounts are not this machine's.
  tar -C "$rootfs" --numeric-owner -xf "$cache" || { echo "$me: cannot unpack $cache" >&2; exit 1; }
  mkdir -p "$rootfs/tmp" "$rootfs/proc" "$rootfs/dev/shm"
  chmod 1777 "$rootfs/tmp"
  # What Debian's installer writes: the Firebird client reaches a server at "localhost".
  printf '127.0.0.1\tlocalhost\n::1\t\tlocalhost ip6-localhost ip6-loopback\n' >"$rootfs/etc/hosts"
  mv "$rootfs" "$unpacked"
  echo "$made_from" >"$unpacked.from"
  echo "$me: unpacked $cache in $((SECONDS - started)) s"
fi
unlock_cached_root
