#!/usr/bin/env bash
# The base package on a Debian 12 that has nothing but apt: a root made with
# `mmdebstrap --variant=apt` from the suites this machine's own apt uses
# (tests/packaging/debian_root.sh; cached as build/minimal-root/bookworm-apt.tar
# for a week), unpacked afresh for every run. Under chroot it must
#  - install with a plain `apt-get install ./<deb>`, recommends and all,
#    bring Firebird 3's engine (Debian 12 has no Firebird 4), and bring in no
#    toolkit: no Qt, X11, Wayland, Mesa/GL/DRM, LLVM, font machinery or GTK
#    among the packages apt adds (their count and size are printed for the
#    record);
#  - switch a fresh database to read-only as nobody without a display,
#    reporting "korrigiert" on stdout with exit status 0 (fbstat, which the
#    root does not have, reads the result from outside);
#  - then take the window's package with `apt-get install
#    --no-install-recommends`, as many servers and images are set up: what it
#    depends on must be enough for a window. As nobody, on a private Xvfb of
#    this machine (reached through its abstract socket), the program draws
#    its window (its trace shows the first paint), closes it by itself with
#    status 0, and the database is read-only afterwards;
#  - with the engine removed and no server on the client's port, not switch,
#    and say in the reason's last line that firebird3.0-server-core brings one.
# Every chroot command runs in mount and PID namespaces of its own, so what
# is mounted for it (/proc, /dev/shm) and whatever it leaves running end with
# it; nothing on this machine is installed, mounted or changed.
# Needs root (mmdebstrap, chroot, mounts).
#   tests/packaging/minimal_host.sh [path/to/kestrum-patch_<version>_<arch>.deb [path/to/kestrum-patch-qt_<version>_<arch>.deb]]
# The private X server's display: KP_MINIMAL_HOST_DISPLAY (default auto: a free one).
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
name=kestrum-patch
display=${KP_MINIMAL_HOST_DISPLAY:-auto}

source "$root/tests/packaging/checks.sh"
me=minimal_host
root_test_inputs mmdebstrap unshare chroot fbstat Xvfb python3 -- "$@"

work=$(mktemp -d)
source "$root/tests/packaging/debian_root.sh"
trap root_cleanup EXIT
make_root bookworm || exit 1

# The host's fbstat reads what the root's Firebird 3 wrote.
database_read_only() { is_read_only "$rootfs$1"; }

# ---------------------------------------------------- install, no toolkit
echo "=== apt-get install ./$(basename "$deb") on bookworm with nothing but apt"
started=$SECONDS
if in_root apt-get -q update >"$work/apt-update.log" 2>&1 &&
   apt_adding program install -y "$(deb_in_root "$deb")"; then
  ok "apt-get update and install ($((SECONDS - started)) s)"
else
  fail "apt-get update and install"
  cat "$work/apt-update.log"
fi
added=$work/added-program
check "$name is installed" grep -q "^$name\(:.*\)\?$" "$added"
check "apt added no toolkit package" no_toolkit_in "$added"
# Debian 12 has no Firebird 4: the engine recommended is Firebird 3's.
check "apt added Firebird 3's engine, firebird3.0-server-core" grep -qx 'firebird3.0-server-core\(:.*\)\?' "$added"
echo "      apt added $(wc -l <"$added") packages, $(installed_mib "$added") MiB installed: $(tr '\n' ' ' <"$added")"

# ----------------------------------------------------- switch, as nobody
echo "=== $name on a fresh database, as nobody, without a display"
database=/srv/db/fresh.fdb
"$root/tests/firebird/make_db.sh" "$work/fresh.fdb" >/dev/null || fail "make_db.sh made a database"
for file in fresh window no-engine; do cp "$work/fresh.fdb" "$rootfs/srv/db/$file.fdb"; done
# The engine writes the file and creates files beside it, as the account it runs as.
in_root chown -R nobody:nogroup /srv/db
check "the fresh database is writable before" is_writable "$rootfs$database"
as_nobody_in_root "$name" "$database" >"$work/fresh.out" 2>"$work/fresh.err"
rc=$?
before=$failures
check "exit status 0 (was $rc)" [ "$rc" = 0 ]
check "stdout names the file and the outcome" [ "$(cat "$work/fresh.out")" = $'Datei: /srv/db/fresh.fdb\nErgebnis: korrigiert' ]
((failures == before)) || show_run "$work/fresh"
check "the database is read-only afterwards (host's fbstat)" database_read_only "$database"

# ------------------------------------- the window, without recommends
window_case "$window_deb" /srv/db/window.fdb "$display"

# -------------------------------------------------------- without an engine
no_engine_case 3.0 /srv/db/no-engine.fdb
check "the database is untouched (host's fbstat)" is_writable "$rootfs/srv/db/no-engine.fdb"

# ---------------------------------------------------------- nothing left
check "nothing mounted under $work" unmounted

finish_checks minimal_host
