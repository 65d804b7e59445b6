#!/usr/bin/env bash
# The packages on Debian 13 (trixie) with Firebird 4, in a root that has
# nothing but apt: made with `mmdebstrap --variant=apt` from this machine's
# own mirrors, trixie's suites in place of bookworm's
# (tests/packaging/debian_root.sh; cached as build/minimal-root/trixie-apt.tar
# for a week); trixie never comes near this machine's apt sources. Under
# chroot:
#  - a plain `apt-get install ./<deb>`, recommends and all, brings one
#    engine, Firebird 4's, no package of Firebird 3 and no toolkit, and
#    nothing that `apt-get install firebird4.0-utils`, the peer a user would
#    install instead, would not bring (the counts and sizes of both are
#    printed for the record);
#  - then, as nobody without a display, the terminal's run on databases that
#    Firebird 4 made in the root: one switched, one already read-only
#    (switched again), a file that is no database and one made by Firebird 3
#    (on-disk structure 12, made on this machine), both refused with the
#    engine's own words and left byte for byte, and a missing file;
#  - the window's package with --no-install-recommends: a window on a private
#    Xvfb of this machine, closed by itself, the database read-only;
#  - a private Firebird 4 server of the test's own on a free loopback port
#    (tests/firebird/fbserver.sh, run inside the root), logging in with
#    Srp256 only: the program switches through it; a database that another
#    connection holds open through it is refused with the server's words and
#    stays writable; a server whose SYSDBA has another password refuses with
#    its own words and nothing more; a replica of a primary on that server
#    is refused and goes on taking the primary's changes, where gfix
#    -mode read_only, the reference, leaves one that the server can no
#    longer bring up to date;
#  - databases in the states that Firebird 4's gfix, nbackup and isql leave
#    (tests/firebird/database_states.sh, as on this machine with Firebird 3);
#  - the Firebird 3 database carried over as the documentation says: backed
#    up by Firebird 3's gbak, restored by Firebird 4's, then switched;
#  - Firebird 4's engine removed (Firebird 3's, which its client never loads,
#    still there), no server on the client's port: not switched, and the
#    reason's last line says that firebird4.0-server-core brings one.
# Needs root (mmdebstrap, chroot, mounts).
#   tests/packaging/trixie_host.sh [path/to/kestrum-patch_<version>_<arch>.deb [path/to/kestrum-patch-qt_<version>_<arch>.deb]]
# The private X server's display: KP_TRIXIE_HOST_DISPLAY (default auto: a free one).
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
name=kestrum-patch
display=${KP_TRIXIE_HOST_DISPLAY:-auto}
# The peer: what a user who wants Firebird 4's tools installs.
peer=firebird4.0-utils

source "$root/tests/packaging/checks.sh"
me=trixie_host
root_test_inputs mmdebstrap unshare chroot isql-fb Xvfb python3 -- "$@"

work=$(mktemp -d)
source "$root/tests/packaging/debian_root.sh"
trap root_cleanup EXIT
started_all=$SECONDS
make_root trixie || exit 1
# The tests' own helpers, for what runs inside the root.
mkdir -p "$rootfs/srv/test/tests" "$rootfs/srv/out"
cp -r "$root/tests/firebird" "$root/tests/support" "$rootfs/srv/test/tests/"

# Firebird 4's own fbstat, in the root: Firebird 3's cannot open its files.
database_read_only() { in_root fbstat -h "$1" | grep -q 'read only'; }
database_writable() {
  local header
  header=$(in_root fbstat -h "$1") && ! grep -q 'read only' <<<"$header"
}
# A database made by Firebird 4 in the root, for nobody.
make_database() {
  echo "create database '$1'; commit;" | in_root isql-fb -q && in_root chown nobody:nogroup "$1"
}
# The program as nobody without a display on file $2; the run is $work/$1.{out,err,rc}.
run_program() {
  as_nobody_in_root "$name" "$2" >"$work/$1.out" 2>"$work/$1.err"
  echo $? >"$work/$1.rc"
}
# Whether the run $1 ended with status $2 and reported outcome $3 for file $4
# on standard output, and the reason (the third line on) is $5.
reported() {
  local expected="Datei: $4"$'\n'"Ergebnis: $3"
  [[ -z ${5:-} ]] || expected+=$'\n'"Grund: $5"
  [[ $(cat "$work/$1.rc") == "$2" && $(cat "$work/$1.out") == "$expected" ]]
}
check_run() {
  local run=$1 what=$2 before=$failures
  shift 2
  check "$what" reported "$run" "$@"
  ((failures == before)) || { echo "      status: $(cat "$work/$run.rc")"; show_run "$work/$run"; }
}
# The reference peer's reason for refusing the switch of $1, in the root,
# worded as the program words a reason of several lines.
peer_reason_in_root() {
  # shellcheck disable=SC2016
  in_root bash -c 'cd /srv/test && source tests/support/credentials.sh && source tests/support/lib.sh &&
    peer_reason_lines "$1"' peer "$1"
}
source "$root/tests/support/credentials.sh"

# ------------------------------------------- install, one engine, lean
echo "=== apt-get install ./$(basename "$deb") on trixie with nothing but apt"
started=$SECONDS
if in_root apt-get -q update >"$work/apt-update.log" 2>&1; then
  ok "apt-get update ($((SECONDS - started)) s)"
else
  fail "apt-get update"
  cat "$work/apt-update.log"
fi
# What the peer would bring, as apt would install it now.
in_root apt-get -q -s install "$peer" | sed -nE 's/^Inst ([^ ]+) .*/\1/p' | sort >"$work/peer"
peer_kib=$(in_root apt-cache show --no-all-versions $(cat "$work/peer") |
  sed -n 's/^Installed-Size: //p' | awk '{ s += $1 } END { print s + 0 }')
started=$SECONDS
if apt_adding program install -y "$(deb_in_root "$deb")"; then
  ok "apt-get install ($((SECONDS - started)) s)"
else
  fail "apt-get install"
fi
added=$work/added-program
# apt's simulation names packages without their architecture.
sed -E 's/:[^:]+$//' "$added" | grep -vx "$name" | sort >"$work/added-beside"
# Whether none of the packages in $1 is listed; those that are are named after $2.
none_of() {
  [[ -z $1 ]] || { sed "s/^/      $2: /" <<<"$1"; return 1; }
}
check "$name is installed" grep -qE "^$name(:.*)?$" "$added"
check "apt added Firebird 4's engine, firebird4.0-server-core" grep -qx 'firebird4.0-server-core' "$work/added-beside"
check "apt added no package of Firebird 3" none_of "$(grep '^firebird3\.0-' "$work/added-beside")" "Firebird 3"
check "apt added no toolkit package" no_toolkit_in "$added"
check "apt added nothing beside $name that $peer would not bring" \
  none_of "$(comm -23 "$work/added-beside" "$work/peer")" "not in the peer's"
ours_mib=$(installed_mib "$work/added-beside")
peer_mib=$(((peer_kib + 512) / 1024))
check "beside $name no more than $peer's $peer_mib MiB (was $ours_mib MiB)" [ "$ours_mib" -le "$peer_mib" ]
echo "      apt added $(wc -l <"$added") packages, $(installed_mib "$added") MiB installed: $(tr '\n' ' ' <"$added")"
echo "      $peer would add $(wc -l <"$work/peer") packages, $peer_mib MiB"

# What the cases need beyond that: Firebird 4's tools (the install above
# brought them, as its engine recommends them), its server, and Python for
# the server's free port.
started=$SECONDS
if apt_adding tools install -y --no-install-recommends firebird4.0-utils firebird4.0-server python3-minimal; then
  ok "the cases' tools installed ($((SECONDS - started)) s)"
else
  fail "the cases' tools installed"
fi

# ------------------------------------ Firebird 4's databases, as nobody
echo "=== $name on databases of Firebird 4, as nobody, without a display"
for file in fresh read-only window no-engine server held; do
  make_database "/srv/db/$file.fdb" || fail "Firebird 4 made /srv/db/$file.fdb"
done
in_root gfix -mode read_only /srv/db/read-only.fdb || fail "gfix made /srv/db/read-only.fdb read-only"
printf 'no database, only text\n' >"$rootfs/srv/db/text.fdb"
# Firebird 3's, from this machine: on-disk structure 12.
"$root/tests/firebird/make_db.sh" "$work/firebird3.fdb" >/dev/null || fail "make_db.sh made a Firebird 3 database"
cp "$work/firebird3.fdb" "$rootfs/srv/db/firebird3.fdb"
in_root chown nobody:nogroup /srv/db/text.fdb /srv/db/firebird3.fdb
sha256sum "$rootfs/srv/db/text.fdb" "$rootfs/srv/db/firebird3.fdb" >"$work/before.sha256"

check "the fresh database is writable before" database_writable /srv/db/fresh.fdb
run_program fresh /srv/db/fresh.fdb
check_run fresh "switched: status 0, korrigiert" 0 korrigiert /srv/db/fresh.fdb
check "the database is read-only afterwards" database_read_only /srv/db/fresh.fdb

run_program read-only /srv/db/read-only.fdb
check_run read-only "already read-only: switched again, status 0" 0 korrigiert /srv/db/read-only.fdb
check "still read-only" database_read_only /srv/db/read-only.fdb

for file in text firebird3; do
  reason=$(peer_reason_in_root "/srv/db/$file.fdb")
  check "the peer is refused $file.fdb" [ -n "$reason" ]
  run_program "$file" "/srv/db/$file.fdb"
  check_run "$file" "$file.fdb: status 1, with the engine's words ($(head -1 <<<"$reason"))" \
    1 "NICHT KORRIGIERT" "/srv/db/$file.fdb" "$reason"
done
check "Firebird 4 names the on-disk structure it found" grep -q 'on-disk structure' "$work/firebird3.out"
check "both files byte for byte as before" sha256sum --quiet -c "$work/before.sha256"

run_program missing /srv/db/missing.fdb
check_run missing "a missing file: status 2" 2 "Datei nicht gefunden" /srv/db/missing.fdb

# ----------------------------------------------------------- the window
window_case "$window_deb" /srv/db/window.fdb "$display"

# ------------------------------------------- a private Firebird 4 server
echo "=== through a private Firebird 4 server (Srp256)"
# fbserver.sh (copied into the root with the helpers) runs inside the root:
# the server lives in that root's PID namespace, and ends with it.
# Runs inside the root as root: a server with the program's password, the
# program through it on a database, then on one that a connection holds open
# through it, and a server whose SYSDBA has another password. What each run
# said goes to /srv/out/<run>.{out,err,rc}, the reference peer's reason to
# /srv/out/<run>.peer.
server_runs() {
  set -u
  cd /srv/test
  source tests/support/credentials.sh
  source tests/support/lib.sh
  # Firebird 4's tools themselves: the wrappers on PATH would set FIREBIRD.
  PATH=/usr/lib/firebird/4.0/bin:$PATH
  export FIREBIRD=/srv/server/client
  program() {
    setpriv --reuid=nobody --regid=nogroup --clear-groups env -i PATH=/usr/bin:/bin HOME=/ FIREBIRD="$FIREBIRD" \
      kestrum-patch "$2" >"/srv/out/$1.out" 2>"/srv/out/$1.err"
    echo $? >"/srv/out/$1.rc"
  }
  peer() { peer_reason_lines "$2" >"/srv/out/$1.peer"; }
  tests/firebird/fbserver.sh start /srv/server auto >/srv/out/server-start 2>&1 || return 1
  grep -x 'AuthServer = Srp256' /srv/server/server/firebird.conf >/srv/out/server-auth
  program server /srv/db/server.fdb

  # Held open by isql through the server until released.
  hold_open "127.0.0.1/$(cat /srv/server/port):/srv/db/held.fdb" /srv/out/held.isql
  peer held /srv/db/held.fdb
  program held /srv/db/held.fdb
  release_database
  tests/firebird/fbserver.sh stop /srv/server

  tests/firebird/fbserver.sh start /srv/server auto "another-$KP_TEST_PASSWORD" >>/srv/out/server-start 2>&1 || return 1
  peer refused /srv/db/server.fdb
  program refused /srv/db/server.fdb
  tests/firebird/fbserver.sh stop /srv/server

  # Replication: a primary that publishes every table, and its replica,
  # which the server brings up to date from the primary's archived journal.
  # The program refuses the replica, which goes on taking the primary's
  # changes; gfix -mode read_only, the reference, switches it, and then the
  # server cannot apply them.
  mkdir -p /srv/repl/journal /srv/repl/archive
  printf '%s\n' 'database = /srv/db/primary.fdb' '{' '  journal_directory = /srv/repl/journal' \
    '  journal_archive_directory = /srv/repl/archive' '  journal_archive_timeout = 1' '}' \
    'database = /srv/db/replica.fdb' '{' '  journal_source_directory = /srv/repl/archive' \
    '  apply_idle_timeout = 1' '}' >/srv/server/server/replication.conf
  tests/firebird/fbserver.sh start /srv/server auto >>/srv/out/server-start 2>&1 || return 1
  local at="127.0.0.1/$(cat /srv/server/port):"
  sql() { isql-fb -q -user "$KP_TEST_USER" -password "$KP_TEST_PASSWORD" "$at$1" 2>&1; }
  rows_in_replica() { echo 'select count(*) from t;' | sql /srv/db/replica.fdb | grep -oE '^ *[0-9]+' | tr -d ' '; }
  echo "create database '$at/srv/db/primary.fdb' user $KP_TEST_USER password '$KP_TEST_PASSWORD';
        create table t (i integer primary key); commit;
        alter database enable publication; alter database include all to publication; commit;" |
    isql-fb -q >/srv/out/replication.log 2>&1
  gbak -b -user "$KP_TEST_USER" -password "$KP_TEST_PASSWORD" "$at/srv/db/primary.fdb" /srv/db/primary.fbk &&
    gbak -c -user "$KP_TEST_USER" -password "$KP_TEST_PASSWORD" /srv/db/primary.fbk "$at/srv/db/replica.fdb" &&
    gfix -user "$KP_TEST_USER" -password "$KP_TEST_PASSWORD" -replica read_only "$at/srv/db/replica.fdb" \
    >>/srv/out/replication.log 2>&1
  program replica /srv/db/replica.fdb
  echo 'insert into t values (1); commit;' | sql /srv/db/primary.fdb >>/srv/out/replication.log
  for _ in $(seq 200); do [[ $(rows_in_replica) == 1 ]] && break; sleep 0.1; done
  rows_in_replica >/srv/out/replica-rows-after-program
  gfix -user "$KP_TEST_USER" -password "$KP_TEST_PASSWORD" -mode read_only "$at/srv/db/replica.fdb" \
    >>/srv/out/replication.log 2>&1
  echo 'insert into t values (2); commit;' | sql /srv/db/primary.fdb >>/srv/out/replication.log
  for _ in $(seq 200); do
    grep -qs 'Replication is impossible for read-only database' /srv/server/server/replication.log && break
    sleep 0.1
  done
  cp /srv/server/server/replication.log /srv/out/server-replication.log 2>/dev/null
  rows_in_replica >/srv/out/replica-rows-after-gfix
  tests/firebird/fbserver.sh stop /srv/server
}
in_root bash -c "$(declare -f server_runs); server_runs"
rc=$?
out=$rootfs/srv/out
check "the private servers started (status $rc)" [ "$rc" = 0 ]
((rc == 0)) || sed 's/^/      /' "$out/server-start"
check "the server logs in with Srp256 only" [ -s "$out/server-auth" ]
for run in server held refused; do cp "$out/$run".{out,err,rc} "$work/" 2>/dev/null; done
check_run server "switched through the server: status 0, korrigiert" 0 korrigiert /srv/db/server.fdb
check "the database is read-only afterwards" database_read_only /srv/db/server.fdb
check "the database was held open" grep -q 'connection held' "$out/held.isql"
check "the peer is refused the held database" [ -s "$out/held.peer" ]
check_run held "held open: status 1, with the server's words ($(head -1 "$out/held.peer"))" \
  1 "NICHT KORRIGIERT" /srv/db/held.fdb "$(cat "$out/held.peer")"
check "the held database stays writable" database_writable /srv/db/held.fdb
check "the peer is refused with another password" [ -s "$out/refused.peer" ]
check_run refused "another SYSDBA password: status 1, the server's words alone ($(head -1 "$out/refused.peer"))" \
  1 "NICHT KORRIGIERT" /srv/db/server.fdb "$(cat "$out/refused.peer")"
check "a replica: status 1" [ "$(cat "$out/replica.rc")" = 1 ]
check "a replica: the reason says it is one" grep -q '^Grund: die Datenbank ist ein Replikat (read-only replica)' \
  "$out/replica.out"
check "a replica: it takes its primary's change after the program" [ "$(cat "$out/replica-rows-after-program")" = 1 ]
check "a replica switched by gfix: the server cannot apply the next change" \
  grep -q 'Replication is impossible for read-only database' "$out/server-replication.log"
check "a replica switched by gfix: the change does not arrive" [ "$(cat "$out/replica-rows-after-gfix")" = 1 ]

# ------------------------- the states that Firebird 4's own tools leave
# The same table as on this machine (tests/firebird/database_states.sh), on
# Firebird 4's in-process engine, each state beside Firebird 4's gfix.
echo "=== databases in the states that Firebird 4's tools leave, beside gfix"
started=$SECONDS
in_root bash /srv/test/tests/firebird/database_states.sh "/usr/bin/$name" >"$work/states.log" 2>&1
states_status=$?
sed 's/^/      /' "$work/states.log"
check "every state shows what Firebird 4 reads afterwards ($((SECONDS - started)) s)" [ "$states_status" = 0 ]

# ------------------------------------ a Firebird 3 database carried over
# What the documentation tells a user whose database Firebird 3 made: a
# backup with Firebird 3's gbak (Debian 13 still carries it, reached through
# its wrapper's --fb-ver), restored by Firebird 4's; then the program
# switches the restored one.
echo "=== Firebird 3's database carried over: gbak with Firebird 3, restore with Firebird 4"
started=$SECONDS
if apt_adding firebird3 install -y --no-install-recommends firebird3.0-utils firebird3.0-server-core; then
  ok "Firebird 3's gbak and engine installed ($((SECONDS - started)) s)"
else
  fail "Firebird 3's gbak and engine installed"
fi
if in_root gbak --fb-ver 3.0 -b /srv/db/firebird3.fdb /srv/db/firebird3.fbk >"$work/gbak.log" 2>&1 &&
   in_root gbak -c /srv/db/firebird3.fbk /srv/db/restored.fdb >>"$work/gbak.log" 2>&1 &&
   in_root chown nobody:nogroup /srv/db/restored.fdb; then
  ok "backed up by Firebird 3, restored by Firebird 4"
else
  fail "backed up by Firebird 3, restored by Firebird 4"
  sed 's/^/      /' "$work/gbak.log"
fi
run_program restored /srv/db/restored.fdb
check_run restored "the restored database: status 0, korrigiert" 0 korrigiert /srv/db/restored.fdb
check "it is read-only afterwards" database_read_only /srv/db/restored.fdb

# ----------------------------------------------------- without an engine
# Firebird 3's engine stays installed: Firebird 4's client never loads it.
no_engine_case 4.0 /srv/db/no-engine.fdb
# Firebird 4's tools stay (the engine is only recommended by them): the
# client's own words, as the reference peer gets them, and the one line.
check "the reason is the peer's, then the line" \
  [ "$(head -n -1 "$work/no-engine.reason")" = "$(peer_reason_in_root /srv/db/no-engine.fdb)" ]
check "the database is untouched" database_writable /srv/db/no-engine.fdb

check "nothing mounted under $work" unmounted
echo "      $((SECONDS - started_all)) s in all"
finish_checks trixie_host
