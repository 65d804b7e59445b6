#!/usr/bin/env bash
# The Windows programs against the real Firebird 3 engine, under Wine (the
# fixture's prefix and X server; the German code page from the tests' own
# locale). Their client library is the bridge (tests/wine/bridge), which
# hands every call to Debian's libfbclient.so.2 and changes nothing but the
# database name, from the Windows path to the Unix path of the same file. The
# databases are made on the Linux side (make_db.sh) and read there with
# fbstat: a switch is proven by the engine's own tools, and a failure's reason
# must be the engine's words, as the reference peer (fbsvcmgr) gets them for
# the same file.
#   real_engine.sh <kestrum-patch.exe> <kestrum-patch.com> <bridge dir>
# <bridge dir>/unix holds the bridge's ELF parts (put on WINEDLLPATH) and
# <bridge dir>/fake Wine's fake DLLs, put where the program looks for its
# client. KP_WINE_PROGRAM names another kestrum-patch.exe to test, with its
# .com beside it (the release build); KP_OTHER_PASSWORD_PORT the loopback
# port of a private server whose SYSDBA has another password (auto, or unset:
# a free one).
set -uo pipefail
exe=$1 com=$2 bridge=$3
if [[ -n ${KP_WINE_PROGRAM:-} ]]; then
  exe=$KP_WINE_PROGRAM
  com=${exe%.*}.com
fi
: "${WINEPREFIX:?}" "${DISPLAY:?}"
echo "programs under test: $exe, $com"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/lib.sh"
source "$here/../support/credentials.sh"
source "$here/lib.sh"
make_db=$here/../firebird/make_db.sh
fbserver=$here/../firebird/fbserver.sh
export WINEDLLPATH=$bridge/unix
# Firebird's key in the registry, which the client-from-the-registry cases write.
registry_key='HKLM\SOFTWARE\Firebird Project'

work=$(mktemp -d /tmp/kp-real-engine-XXXXXX)
holder=         # the isql-fb that holds a database open
server=         # the private server's directory
registry_written=
cleanup() {
  [[ -z $holder ]] || release_database
  [[ -z $server ]] || "$fbserver" stop "$server"
  if [[ -n $registry_written ]]; then
    wine reg delete "$registry_key" /reg:64 /f >/dev/null 2>&1
    wine reg delete "$registry_key" /reg:32 /f >/dev/null 2>&1
  fi
  rm -rf "$work"
}
trap cleanup EXIT


# The programs with the bridge as gds32.dll beside them, as a user puts the client.
programs=$work/programs
mkdir -p "$programs" "$work/db"
cp "$exe" "$programs/kestrum-patch.exe"
cp "$com" "$programs/kestrum-patch.com"
cp "$bridge/fake/gds32.dll" "$programs/"

# run_companion <folder> <database>: the companion's status; $work/out and
# $work/err hold its report and its record line.
run_companion() {
  (cd "$1" && timeout 120 wine kestrum-patch.com "$(windows_path "$2")") >"$work/out" 2>"$work/err"
}
status_of() { "$@"; echo $?; }
reason() { sed -n '/^Grund: /,$p' "$work/out" | sed '1s/^Grund: //'; }
read_only() { is_read_only "$1" && echo "read only" || echo "read-write"; }
digest() { sha256sum <"$1"; }

# ------------------------------------------------------------ the companion
db=$work/db/base.fdb
"$make_db" "$db" >/dev/null
check "switched: status 0" equal 0 "$(status_of run_companion "$programs" "$db")"
check "switched: the report" equal "Datei: $(windows_path "$db")"$'\nErgebnis: korrigiert' "$(cat "$work/out")"
check "switched: fbstat reads it read-only" equal "read only" "$(read_only "$db")"
check "already read-only: status 0" equal 0 "$(status_of run_companion "$programs" "$db")"
check "already read-only: still read-only" equal "read only" "$(read_only "$db")"

junk=$work/db/junk.fdb
head -c 8192 /dev/urandom >"$junk"
junk_digest=$(digest "$junk")
check "not a database: status 1" equal 1 "$(status_of run_companion "$programs" "$junk")"
check "not a database: the engine's words" equal "$(peer_reason_lines "$junk")" "$(reason)"
check "not a database: the record line carries them" equal \
  "kestrum-patch: $(windows_path "$junk"): NICHT KORRIGIERT: $(peer_reason "$junk")" "$(cat "$work/err")"
check "not a database: the file unchanged" equal "$junk_digest" "$(digest "$junk")"

check "no such file: status 2" equal 2 "$(status_of run_companion "$programs" "$work/db/missing.fdb")"
check "no such file: the report" equal "Datei: $(windows_path "$work/db/missing.fdb")"$'\nErgebnis: Datei nicht gefunden' \
  "$(cat "$work/out")"

# ------------------------------------------------------------ in use
# Another connection, through the in-process engine of an isql-fb of its
# own, holds the database open until release_database.
held=$work/db/held.fdb
"$make_db" "$held" >/dev/null
holder=1
if hold_open "$held" "$work/held.out"; then
  before=$(digest "$held")
  check "in use: status 1" equal 1 "$(status_of run_companion "$programs" "$held")"
  check "in use: the engine's words" equal "$(peer_reason_lines "$held")" "$(reason)"
  check "in use: the file unchanged" equal "$before" "$(digest "$held")"
  release_database
  holder=
  check "in use: still read-write" equal "read-write" "$(read_only "$held")"
else
  check "in use: another connection holds the database" equal "connection held" "$(cat "$work/held.out")"
fi

# ------------------------------------------------------------ states that Firebird's tools leave
# A shadow: the engine marks the database read-only, then refuses to write
# the shadow's header; the header read afterwards shows read-only, so
# switched, with the engine's words as the warning.
shadowed=$work/db/shadowed.fdb
"$make_db" "$shadowed" >/dev/null
echo "create shadow 1 '$shadowed.shd'; commit;" |
  env -u FIREBIRD isql-fb -q -user "$KP_TEST_USER" -password "$KP_TEST_PASSWORD" "$shadowed" >/dev/null 2>&1
check "a shadow: status 0" equal 0 "$(status_of run_companion "$programs" "$shadowed")"
check "a shadow: the engine's words as a warning" equal "Warnung: $(peer_reason "$shadowed")" "$(sed -n 3p "$work/out")"
check "a shadow: read-only" equal "read only" "$(read_only "$shadowed")"
# Under nbackup's lock: not switched, so that the backup can end.
locked=$work/db/locked.fdb
"$make_db" "$locked" >/dev/null
env -u FIREBIRD nbackup -U "$KP_TEST_USER" -L "$locked"
check "under nbackup's lock: status 1" equal 1 "$(status_of run_companion "$programs" "$locked")"
check "under nbackup's lock: the reason names it" equal 1 "$(grep -c 'Grund: .*(nbackup, backup lock).*nbackup -N' "$work/out")"
check "under nbackup's lock: the backup ends" equal 0 "$(status_of env -u FIREBIRD nbackup -U "$KP_TEST_USER" -N "$locked")"
check "under nbackup's lock: still read-write" equal "read-write" "$(read_only "$locked")"

# ------------------------------------------------------------ names
# "Ānna.fdb" is not in code page 1252 and goes in UTF-8; its best-fit
# look-alike "Anna.fdb" lies beside it and must stay as it is. "Müller.fdb"
# goes in the code page's bytes.
anna=$work/db/$'\xc4\x80'nna.fdb
"$make_db" "$anna" >/dev/null
"$make_db" "$work/db/Anna.fdb" >/dev/null
check "a name outside the code page: status 0" equal 0 "$(status_of run_companion "$programs" "$anna")"
check "a name outside the code page: that file read-only" equal "read only" "$(read_only "$anna")"
check "a name outside the code page: its look-alike untouched" equal "read-write" "$(read_only "$work/db/Anna.fdb")"
mueller=$work/db/M$'\xc3\xbc'ller.fdb
"$make_db" "$mueller" >/dev/null
check "a name in the code page: status 0" equal 0 "$(status_of run_companion "$programs" "$mueller")"
check "a name in the code page: read-only" equal "read only" "$(read_only "$mueller")"

# ------------------------------------------------------------ a long path
long=$work/db
while ((${#long} < 280)); do long+=/ein-ordner-mit-einem-langen-namen; done
mkdir -p "$long"
long+=/lang.fdb
"$make_db" "$long" >/dev/null
check "a path of ${#long} characters: status 0" equal 0 "$(status_of run_companion "$programs" "$long")"
check "a path of ${#long} characters: read-only" equal "read only" "$(read_only "$long")"

# ------------------------------------------------------------ the window program
# A switch closes the window by itself (only a success does), status 0; a
# failure keeps it open, and the record line in the log has the engine's words.
log=$work/record.log
db=$work/db/window.fdb
"$make_db" "$db" >/dev/null
(cd "$programs" && KESTRUM_PATCH_LOG=$log exec timeout 120 wine kestrum-patch.exe "$(windows_path "$db")") \
  >/dev/null 2>&1
status=$?
check "window: switched, closed by itself with 0" equal 0 "$status"
check "window: fbstat reads it read-only" equal "read only" "$(read_only "$db")"
(cd "$programs" && KESTRUM_PATCH_LOG=$log exec wine kestrum-patch.exe "$(windows_path "$junk")") >/dev/null 2>&1 &
window=$!
poll 60 grep -q 'NICHT KORRIGIERT' "$log"
check "window: not a database, the record line with the engine's words" equal \
  "kestrum-patch: $(windows_path "$junk"): NICHT KORRIGIERT: $(peer_reason "$junk")" \
  "$(sed -n 's/^[^ ]* //; /NICHT/p' "$log")"
sleep 2
check "window: not a database, the red window stays open" equal yes "$(kill -0 "$window" 2>/dev/null && echo yes)"
window_ended() { ! kill -0 "$window" 2>/dev/null; }
kill "$window" 2>/dev/null
poll 20 window_ended || kill -KILL "$window" 2>/dev/null
wait "$window" 2>/dev/null
check "window: not a database, the file unchanged" equal "$junk_digest" "$(digest "$junk")"

# ------------------------------------------------------------ through a server
# The local service name leads to a private server on loopback (a client root
# with Providers = Remote, Loopback), whose SYSDBA has another password.
server=$work/server
if "$fbserver" start "$server" "${KP_OTHER_PASSWORD_PORT:-auto}" not-quillbark >/dev/null; then
  db=$work/db/served.fdb
  "$make_db" "$db" >/dev/null
  check "server, another password: status 1" equal 1 \
    "$(FIREBIRD=$server/client status_of run_companion "$programs" "$db")"
  check "server, another password: the server's words" equal "$(FIREBIRD=$server/client peer_reason_lines "$db")" \
    "$(reason)"
  check "server, another password: still read-write" equal "read-write" "$(read_only "$db")"
else
  check "server, another password: the server starts" equal started "not started"
fi

# ------------------------------------------------------------ the client where Firebird installs it
# No client beside the program, in the system folders or on PATH: the program
# finds fbclient.dll in the folder that Firebird's registry entry names (its
# own bitness's view), or in its bin\ (Firebird 2.x); where only a Firebird
# of the other bitness is registered, it says so and names the program that
# fits. The views follow from the program's machine (its PE header); a
# prefix of 32-bit Windows (no syswow64) keeps one view, and so no other.
pe_header=$(od -An -tu4 -j60 -N4 "$exe" | tr -d ' ')
if [[ $(od -An -tx2 -j$((pe_header + 4)) -N2 "$exe" | tr -d ' ') == 014c ]]; then
  own_view=32 other_view=64 other_program='x86_64\kestrum-patch.exe'
else
  own_view=64 other_view=32 other_program='i686\kestrum-patch.exe'
fi
bare=$work/bare
firebird=$work/firebird
mkdir -p "$bare" "$firebird/bin"
cp "$exe" "$bare/kestrum-patch.exe"
cp "$com" "$bare/kestrum-patch.com"
if wine reg query "$registry_key" /reg:64 >/dev/null 2>&1 || wine reg query "$registry_key" /reg:32 >/dev/null 2>&1; then
  check "the prefix has no Firebird registered before" equal none "registered"
else
  registry_written=1
  register() {  # register <view: 64 or 32>
    wine reg add "$registry_key\\Firebird Server\\Instances" /v DefaultInstance /t REG_SZ \
      /d "$(windows_path "$firebird")\\" "/reg:$1" /f >"$work/reg.out" 2>&1 ||
      echo "reg add /reg:$1 failed: $(cat "$work/reg.out")"
  }
  registered_in() {  # registered_in <view>: DefaultInstance there, "" where none
    wine reg query "$registry_key\\Firebird Server\\Instances" /v DefaultInstance "/reg:$1" 2>/dev/null |
      sed -n 's/^ *DefaultInstance *REG_SZ *//p' | tr -d '\r'
  }
  register "$own_view"
  for place in "" bin; do
    rm -f "$firebird/fbclient.dll" "$firebird/bin/fbclient.dll"
    cp "$bridge/fake/fbclient.dll" "$firebird/$place/"
    db=$work/db/registered-$place.fdb
    "$make_db" "$db" >/dev/null
    check "registry: fbclient.dll in the ${place:-root} folder, status 0" equal 0 \
      "$(status_of run_companion "$bare" "$db")"
    check "registry: fbclient.dll in the ${place:-root} folder, read-only" equal "read only" "$(read_only "$db")"
  done
  wine reg delete "$registry_key" "/reg:$own_view" /f >"$work/reg.out" 2>&1 ||
    echo "reg delete failed: $(cat "$work/reg.out")"
  if [[ -d $WINEPREFIX/drive_c/windows/syswow64 ]]; then
    register "$other_view"
    # What the program is to find, as Wine's own reg reads it.
    check "registry: the $own_view-bit view names nothing" equal "" "$(registered_in "$own_view")"
    check "registry: the $other_view-bit view names the folder" equal "$(windows_path "$firebird")\\" \
      "$(registered_in "$other_view")"
    check "registry: only a $other_view-bit Firebird, status 1" equal 1 "$(status_of run_companion "$bare" "$db")"
    check "registry: only a $other_view-bit Firebird, the reason" equal \
      "Client-Bibliothek nicht ladbar: gds32.dll, fbclient.dll (gesucht neben dem Programm, in den Systemordnern und auf PATH, dann in Firebirds Installationsordner laut Registrierung)
Registrierung: nur ein $other_view-Bit-Firebird in $(windows_path "$firebird")\\, aber $own_view-Bit-Programm: zu ihm passt $other_program aus dem Zip-Archiv" \
      "$(reason)"
  else
    echo "skipped: registry: only a Firebird of the other bitness (32-bit Windows keeps one registry view)"
  fi
fi

finish_checks real_engine
