#!/usr/bin/env bash
# Runs a command in the 32-bit Windows environment that environment.sh made:
# in namespace.sh's namespaces (where i386 programs run through qemu-i386),
# chrooted into the environment's Debian root, whose wine then runs the i686
# programs. The test commands of the i686 build go through here (the Wine
# fixtures, the emulator, the shell tests: tests/wine32/wine32.cmake).
#   run.sh <state dir> <command> [argument...]
# The environment is the one that KP_WIN32_WINDOWS names: wow64 (the
# default; 64-bit Windows running the 32-bit program) or win32 (32-bit
# Windows).
# Inside, the checkout and the state directory's build tree lie where they
# lie outside, so that every path the tests were built with holds; the Wine
# prefix is the environment's own: where the caller names one in WINEPREFIX,
# the command gets <state dir>/<environment>/prefix instead. The X server is this
# machine's, reached through its abstract socket, so DISPLAY holds as it is;
# the rest of the caller's environment passes too, with the root's PATH.
# Whatever the command leaves running (wineserver) ends with the namespace.
# Where KP_GTEST_FILTER_<environment> is set, it becomes GTEST_FILTER.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
state=$(cd "$1" && pwd)
shift
environment=${KP_WIN32_WINDOWS:-wow64}
rootfs=$state/$environment/root
if [[ ! -d $rootfs ]]; then
  echo "run.sh: no root for the environment '$environment' in $state (tests/wine32/environment.sh makes it)" >&2
  exit 125
fi
build=$(dirname "$state")
[[ -z ${WINEPREFIX:-} ]] || export WINEPREFIX=$state/$environment/prefix
# winedbg cannot attach to a program under qemu-user: it would wait forever
# for a crashed one. The prefix is made without it (prepare-wine.sh).
export KP_WINE_NO_CRASH_DEBUGGER=1
# The cases that a GoogleTest program runs in this environment (wine32.cmake).
filter=KP_GTEST_FILTER_$environment
[[ -z ${!filter:-} ]] || export GTEST_FILTER=${!filter}
exec "$here/namespace.sh" "$state/qemu-i386" bash -c '
  set -e
  rootfs=$1 source=$2 build=$3
  shift 3
  for dir in "$source" "$build"; do
    mkdir -p "$rootfs$dir"
    mount --rbind "$dir" "$rootfs$dir"
  done
  mount -t proc proc "$rootfs/proc"
  mount --rbind /dev "$rootfs/dev"
  mount -t tmpfs -o mode=1777,nosuid,nodev shm "$rootfs/dev/shm"
  # The working directory as outside, where the root has it.
  exec chroot "$rootfs" /usr/bin/env -u TMPDIR -u LD_LIBRARY_PATH -u LD_PRELOAD \
    PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin HOME=/root KP_WIN32_WINDOWS='"$environment"' \
    sh -c '\''cd "$1" 2>/dev/null || cd /; shift; exec "$@"'\'' sh "$PWD" "$@"' \
  run "$rootfs" "$source" "$build" "$@"
