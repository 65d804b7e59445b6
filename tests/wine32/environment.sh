#!/usr/bin/env bash
# Makes the 32-bit Windows environment that the i686 build's tests run in
# (tests/wine32/run.sh enters it), or keeps the one made before. Needs root.
#   environment.sh <state dir> [<environment>]
# (KP_WIN32_WINDOWS where none is given, else wow64)
# <environment> is one of
#   wow64  64-bit Windows running the 32-bit program, as most of its users
#          have it: a Debian 12 root of amd64 with i386 added (wine, wine64,
#          wine32:i386);
#   win32  32-bit Windows: a Debian 12 root of i386 alone (wine, wine32), with
#          the i386 Firebird 3 client, engine and tools, and winegcc for the
#          32-bit bridge to that client.
# Each root is made with mmdebstrap from this machine's own mirrors and
# cached as build/minimal-root/bookworm-wine-<environment>.tar for a week, as
# the other test roots are (tests/packaging/debian_root.sh); it is unpacked
# into <state dir>/<environment>/root when that one is not of the cached
# tarball. The i386 packages' own programs run through qemu-i386 while the
# root is made, so mmdebstrap runs under namespace.sh.
# qemu-i386 is the static one of Debian 13's qemu-user (Debian 12's 7.2
# crashes in Wine's start-up), taken from the Debian 13 root that
# trixie_host.sh uses (build/minimal-root/trixie-apt.tar), never from this
# machine's apt sources; it is kept as build/minimal-root/qemu-i386 until that
# root is made anew, and copied to <state dir>/qemu-i386.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
state=$1 environment=${2:-${KP_WIN32_WINDOWS:-wow64}}
me="wine32 environment ($environment)"
case $environment in
  wow64)
    options=(--architectures=amd64,i386
      --include=wine,wine64,wine32:i386,locales,icoutils,libxrender1,libxrandr2,libxi6,libxcursor1,libxcomposite1,libxinerama1,libxfixes3,libxrender1:i386,libxrandr2:i386,libxi6:i386,libxcursor1:i386,libxcomposite1:i386,libxinerama1:i386,libxfixes3:i386) ;;
  win32)
    options=(--arch=i386 --skip=check/qemu
      --include=wine,wine32,wine32-tools,g++,firebird-dev,libfbclient2,firebird3.0-server-core,firebird3.0-utils,firebird3.0-server,python3-minimal,icoutils,locales,libxrender1,libxrandr2,libxi6,libxcursor1,libxcomposite1,libxinerama1,libxfixes3) ;;
  *) echo "environment.sh: no environment '$environment' (wow64 or win32)" >&2; exit 2 ;;
esac
[[ $(id -u) == 0 ]] || { echo "$me: makes roots and namespaces, run it as root" >&2; exit 1; }
for tool in mmdebstrap unshare chroot; do
  command -v "$tool" >/dev/null || { echo "$me: no $tool (scripts/deps/test.sh installs it)" >&2; exit 1; }
done
mkdir -p "$state/$environment"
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
cached_root "bookworm-wine-$environment" bookworm --skip=chroot/mount/sys "${options[@]}" || exit 1
unpacked=$state/$environment/root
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
