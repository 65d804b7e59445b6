#!/usr/bin/env bash
# The base package on a Debian 12 that has nothing but apt: a root made with
# `mmdebstrap --variant=apt` from the suites this machine's own apt uses
# (cached as build/minimal-root/bookworm-apt.tar for a week), unpacked afresh
# for every run. Under chroot it must
#  - install with a plain `apt-get install ./<deb>`, recommends and all, and
#    bring in no toolkit: no Qt, X11, Wayland, Mesa/GL/DRM, LLVM, font
#    machinery or GTK among the packages apt adds (their count and size are
#    printed for the record);
#  - switch a fresh database to read-only as nobody without a display,
#    reporting "korrigiert" on stdout with exit status 0 (fbstat, which the
#    root does not have, reads the result from outside);
#  - then take the window's package with `apt-get install
#    --no-install-recommends`, as many servers and images are set up: what it
#    depends on must be enough for a window. As nobody, on a private Xvfb of
#    this machine (reached through its abstract socket), the program draws
#    its window (its trace shows the first paint), closes it by itself with
#    status 0, and the database is read-only afterwards.
# Every chroot command runs in mount and PID namespaces of its own, so what
# is mounted for it (/proc, /dev/shm) and whatever it leaves running end with
# it; nothing on this machine is installed, mounted or changed.
# Needs root (mmdebstrap, chroot, mounts).
#   tests/packaging/minimal_host.sh [path/to/kestrum-patch_<version>_<arch>.deb [path/to/kestrum-patch-qt_<version>_<arch>.deb]]
# The private X server's display: KP_MINIMAL_HOST_DISPLAY (default auto: a free one).
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
name=kestrum-patch
window_name=$name-qt
display=${KP_MINIMAL_HOST_DISPLAY:-auto}

version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
deb=$root/build/packages/${name}_${version:-?}_$arch.deb
window_deb=$root/build/packages/${window_name}_${version:-?}_$arch.deb
(($# > 0)) && deb=$(realpath -- "$1")
(($# > 1)) && window_deb=$(realpath -- "$2")
[[ $(id -u) -eq 0 ]] || { echo "minimal_host: makes a root and runs chroot, run it as root" >&2; exit 1; }
for file in "$deb" "$window_deb"; do
  [[ -f $file ]] || { echo "minimal_host: $file is missing (scripts/package.sh builds it)" >&2; exit 1; }
done
for tool in mmdebstrap unshare chroot fbstat Xvfb; do
  command -v "$tool" >/dev/null ||
    { echo "minimal_host: no $tool (scripts/deps/package.sh and scripts/deps/test.sh install it)" >&2; exit 1; }
done

source "$root/tests/packaging/checks.sh"
source "$root/tests/packaging/debian_root.sh"

work=$(mktemp -d)
rootfs=$work/root
cleanup() {
  "$root/tests/support/xvfb.sh" stop "$work/xvfb"
  # The namespaces keep every mount away from this one; should one show up
  # here all the same, removing the tree would reach into what it mounts.
  if findmnt -rn -o TARGET | grep -q "^$work/"; then
    echo "minimal_host: mounts left under $work; not removing it" >&2
    return
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# ------------------------------------------------------------------ the root
debian_root_unpack bookworm "$rootfs" || exit 1
mkdir -p "$rootfs/srv/pkg" "$rootfs/srv/db"
in_root() { debian_root_run "$rootfs" "$@"; }
installed() { in_root dpkg-query -W -f='${binary:Package}\n' | sort; }

# ---------------------------------------------------- install, no toolkit
echo "=== apt-get install ./$(basename "$deb") on bookworm with nothing but apt"
cp "$deb" "$rootfs/srv/pkg/"
chmod 644 "$rootfs/srv/pkg/$(basename "$deb")"
installed >"$work/before"
started=$SECONDS
if in_root apt-get -q update >"$work/apt.log" 2>&1 &&
   in_root apt-get -q install -y "/srv/pkg/$(basename "$deb")" >>"$work/apt.log" 2>&1; then
  ok "apt-get update and install ($((SECONDS - started)) s)"
else
  fail "apt-get update and install"
  cat "$work/apt.log"
fi
installed >"$work/after"
comm -13 "$work/before" "$work/after" >"$work/added"
check "$name is installed" grep -q "^$name\(:.*\)\?$" "$work/added"

# Toolkit packages by name; the libx* that are not X (XML, XSLT, hashing, ...)
# are let through.
toolkit='qt|^libx|^x11-|xkb|^xorg|wayland|mesa|^lib(gl|egl|gles|glx|opengl)([0-9-]|vnd|api)|^libdrm|llvm|^libgbm|vulkan|fontconfig|freetype|^fonts-|gtk'
not_toolkit='^libx(ml|slt|xhash|tables|apian|erces)'
grep -E "$toolkit" "$work/added" | grep -vE "$not_toolkit" >"$work/toolkit"
no_toolkit() {
  [[ ! -s $work/toolkit ]] || { sed 's/^/      toolkit package: /' "$work/toolkit"; return 1; }
}
check "apt added no toolkit package" no_toolkit
if [[ -s $work/added ]]; then
  kib=$(in_root dpkg-query -W -f='${Installed-Size}\n' $(cat "$work/added") | awk '{ s += $1 } END { print s + 0 }')
  echo "      apt added $(wc -l <"$work/added") packages, $(((kib + 512) / 1024)) MiB installed: $(tr '\n' ' ' <"$work/added")"
fi

# ----------------------------------------------------- switch, as nobody
echo "=== $name on a fresh database, as nobody, without a display"
database=/srv/db/fresh.fdb
"$root/tests/firebird/make_db.sh" "$work/fresh.fdb" >/dev/null || fail "make_db.sh made a database"
cp "$work/fresh.fdb" "$rootfs$database"
# The engine writes the file and creates files beside it, as the account it runs as.
in_root chown -R nobody:nogroup /srv/db
check "the fresh database is writable before" is_writable "$rootfs$database"
in_root setpriv --reuid=nobody --regid=nogroup --clear-groups env -i PATH=/usr/bin:/bin HOME=/ "$name" "$database" \
  >"$work/out" 2>"$work/err"
rc=$?
before=$failures
check "exit status 0 (was $rc)" [ "$rc" = 0 ]
check "stdout names the file and the outcome" [ "$(cat "$work/out")" = $'Datei: /srv/db/fresh.fdb\nErgebnis: korrigiert' ]
if ((failures > before)); then
  sed 's/^/      stdout: /' "$work/out"
  sed 's/^/      stderr: /' "$work/err"
fi
check "the database is read-only afterwards (host's fbstat)" is_read_only "$rootfs$database"

# ------------------------------------- the window, without recommends
echo "=== apt-get install --no-install-recommends ./$(basename "$window_deb"), a window under Xvfb"
cp "$window_deb" "$rootfs/srv/pkg/"
chmod 644 "$rootfs/srv/pkg/$(basename "$window_deb")"
installed >"$work/before-window"
started=$SECONDS
if in_root apt-get -q install -y --no-install-recommends "/srv/pkg/$(basename "$window_deb")" >"$work/apt-window.log" 2>&1; then
  ok "apt-get install --no-install-recommends ($((SECONDS - started)) s)"
else
  fail "apt-get install --no-install-recommends"
  cat "$work/apt-window.log"
fi
installed >"$work/after-window"
comm -13 "$work/before-window" "$work/after-window" >"$work/added-window"
check "$window_name is installed" grep -q "^$window_name\(:.*\)\?$" "$work/added-window"
echo "      apt added $(wc -l <"$work/added-window") packages for the window"

database=/srv/db/window.fdb
cp "$work/fresh.fdb" "$rootfs$database"
in_root chown nobody:nogroup "$database"
if "$root/tests/support/xvfb.sh" start "$display" 1366x768 "$work/xvfb" >/dev/null; then
  display=$(cat "$work/xvfb/display")
  # The root reaches the X server through its abstract socket (the network
  # namespace is this machine's). SIGKILL: a window that never closes must
  # not pass for one that did.
  in_root timeout -s KILL 120 setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i PATH=/usr/bin:/bin HOME=/ DISPLAY=":$display" KESTRUM_PATCH_TRACE=1 "$name" "$database" \
    >"$work/window.out" 2>"$work/window.err"
  rc=$?
  before=$failures
  check "the window closed itself with status 0 (was $rc)" [ "$rc" = 0 ]
  check "it drew a window (its trace shows the first paint)" grep -q 'trace .* first paint$' "$work/window.err"
  check "no line that there is no window" bash -c "! grep -q '^$name: kein Fenster: ' '$work/window.err'"
  check "nothing on standard output, as with a window" [ ! -s "$work/window.out" ]
  if ((failures > before)); then
    sed 's/^/      stdout: /' "$work/window.out"
    sed 's/^/      stderr: /' "$work/window.err"
  fi
  check "the database is read-only afterwards (host's fbstat)" is_read_only "$rootfs$database"
  "$root/tests/support/xvfb.sh" stop "$work/xvfb"
else
  fail "a private Xvfb on :$display"
fi

# ---------------------------------------------------------- nothing left
# The namespaces are gone by now, and with them what was mounted in them.
unmounted() {
  local left
  left=$(findmnt -rn -o TARGET | grep "^$work/")
  [[ -z $left ]] || { sed 's/^/      still mounted: /' <<<"$left"; return 1; }
}
check "nothing mounted under $work" unmounted

if ((failures)); then
  echo "minimal_host: $failures check(s) failed"
  exit 1
fi
echo "minimal_host: all checks passed"
