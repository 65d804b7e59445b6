#!/usr/bin/env bash
# The program where no display can be opened: the same job, the report on
# standard output, the outcome as exit status (0 switched, 1 not switched,
# 2 no such file). Also what --help and --version print, paths with
# characters beyond ASCII where no locale is set or the one named is missing,
# and an XDG_RUNTIME_DIR that an ordinary account cannot use.
# KP_STANDIN_DIR names the folder of a stand-in client library (libfbclient.so.2).
source "$(dirname "$0")/lib.sh"

# Runs the program without a display in directory $1 with the remaining
# arguments, to its end; RC, $WORK/stdout and $WORK/stderr hold what it left.
run_in_terminal() {
  local dir=$1
  shift
  (cd "$dir" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${RUN_AS[@]}" "$PROGRAM" "$@") \
    >"$WORK/stdout" 2>"$WORK/stderr"
  RC=$?
}

expect_status() {
  [[ $RC == "$1" ]] || fail "status $RC, not $1${2:+ ($2)}; stdout: $(cat "$WORK/stdout"); stderr: $(cat "$WORK/stderr")"
}

use_standin() {
  [[ -d ${KP_STANDIN_DIR:-} ]] || fail "KP_STANDIN_DIR names no stand-in library"
  export LD_LIBRARY_PATH=$KP_STANDIN_DIR KP_STANDIN_LOG=$WORK/calls.log
}

case_terminal_outcomes() {
  # Switched: the report on standard output, the record line on standard error.
  make_db "$WORK/base.fdb"
  run_in_terminal "$WORK" "$WORK/base.fdb"
  expect_status 0
  is_read_only "$WORK/base.fdb" || fail "not read-only after status 0"
  [[ $(cat "$WORK/stdout") == "Datei: $WORK/base.fdb"$'\n'"Ergebnis: korrigiert" ]] || fail "report: $(cat "$WORK/stdout")"
  [[ $(cat "$WORK/stderr") == "kestrum-patch: $WORK/base.fdb: korrigiert" ]] || fail "stderr: $(cat "$WORK/stderr")"

  # Not a database: the engine's own reason, the file as it was.
  head -c 8192 /dev/urandom >"$WORK/junk.fdb"
  cp "$WORK/junk.fdb" "$WORK/junk.before"
  reason=$(peer_reason "$WORK/junk.fdb")
  [[ -n $reason ]] || fail "the reference peer was not refused"
  run_in_terminal "$WORK" junk.fdb
  expect_status 1 "not a database"
  [[ $(sed -n 2p "$WORK/stdout") == "Ergebnis: NICHT KORRIGIERT" ]] || fail "report: $(cat "$WORK/stdout")"
  [[ $(sed -n 3p "$WORK/stdout") == "Grund: "*"$reason"* ]] || fail "no \"$reason\" in: $(cat "$WORK/stdout")"
  cmp -s "$WORK/junk.fdb" "$WORK/junk.before" || fail "the file that is not a database changed"

  # The default name, missing here.
  run_in_terminal "$WORK"
  expect_status 2 "no Kestrum.DAT"
  [[ $(cat "$WORK/stdout") == "Datei: Kestrum.DAT"$'\n'"Ergebnis: Datei nicht gefunden" ]] || fail "report: $(cat "$WORK/stdout")"
}

# A launcher that leaves the program's name empty (exec -a '', execve with
# ""): the arguments are still counted after it, so the one named is the
# file switched, and two keep the default name.
case_terminal_empty_program_name() {
  local file
  for file in a.fdb b.fdb Kestrum.DAT; do make_db "$WORK/$file"; done
  (cd "$WORK" && unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM && exec -a '' "$PROGRAM" a.fdb) \
    >"$WORK/stdout" 2>"$WORK/stderr"
  RC=$?
  expect_status 0 "one argument"
  is_read_only "$WORK/a.fdb" || fail "a.fdb, the one argument, is not read-only"
  is_writable "$WORK/Kestrum.DAT" || fail "Kestrum.DAT, which nobody named, was switched"
  (cd "$WORK" && unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM && exec -a '' "$PROGRAM" b.fdb a.fdb) \
    >"$WORK/stdout" 2>"$WORK/stderr"
  RC=$?
  expect_status 0 "two arguments"
  is_read_only "$WORK/Kestrum.DAT" || fail "two arguments did not take the default name"
  is_writable "$WORK/b.fdb" || fail "b.fdb, one of two arguments, was switched"
}

case_terminal_missing_file_asks_nobody() {
  use_standin
  # The stand-in hears an existing file's run, so its silence below means something.
  echo "stand-in target" >"$WORK/present.fdb"
  run_in_terminal "$WORK" "$WORK/present.fdb"
  grep -q '^attach' "$WORK/calls.log" || fail "the stand-in was not reached"
  rm "$WORK/calls.log"
  run_in_terminal "$WORK" "$WORK/absent.fdb"
  expect_status 2
  [[ ! -s $WORK/calls.log ]] || fail "the client library was called: $(cat "$WORK/calls.log")"
}

case_terminal_wrong_password() {
  # FIREBIRD leads to a server whose SYSDBA has another password.
  make_db "$WORK/base.fdb"
  run_in_terminal "$WORK" "$WORK/base.fdb"
  expect_status 1 "wrong password"
  ! is_read_only "$WORK/base.fdb" || fail "switched with a wrong password"
  grep -q '^Grund: .' "$WORK/stdout" || fail "no reason: $(cat "$WORK/stdout")"
}

case_terminal_fault() {
  # A client library that writes through a null pointer in attach: a failure
  # like any other, and no core file.
  use_standin
  export KP_STANDIN_FAULT=attach
  ulimit -c unlimited
  echo "stand-in target" >"$WORK/target.fdb"
  run_in_terminal "$WORK" "$WORK/target.fdb"
  expect_status 1 "a fault in attach"
  compgen -G "$WORK/core*" >/dev/null && fail "a core file was written"
  [[ $(sed -n 3p "$WORK/stdout") == "Grund: Zugriffsverletzung in isc_service_attach" ]] ||
    fail "report: $(cat "$WORK/stdout")"
}

case_terminal_signals() {
  # The stand-in's start takes 5 s; a signal while the call blocks ends the
  # run long before that, with 128 + the signal's number. As in a shell's
  # foreground, the signals have their default action when the program starts.
  use_standin
  export KP_STANDIN_START_DELAY_MS=5000
  echo "stand-in target" >"$WORK/target.fdb"
  local signal expected
  for signal in INT TERM HUP; do
    : >"$WORK/calls.log"
    (cd "$WORK" && exec env -u DISPLAY -u WAYLAND_DISPLAY --default-signal=INT,TERM,HUP "$PROGRAM" target.fdb) \
      >"$WORK/stdout" 2>"$WORK/stderr" &
    PID=$!
    poll 10 grep -q '^start' "$WORK/calls.log" || fail "the start call was never made"
    kill -s "$signal" "$PID"
    wait_exit 2
    expected=$((128 + $(kill -l "$signal")))
    [[ $RC == "$expected" ]] || fail "SIG$signal during the start call: status $RC, not $expected"
  done
}

case_terminal_client_library_unloadable() {
  # Empty files where the loader looks first for both names: the reason keeps
  # the names and places and adds the loader's own words for each file, as
  # the loader says them to any program that opens that file.
  mkdir "$WORK/lib"
  local name said
  for name in libfbclient.so.2 libfbclient.so; do
    : >"$WORK/lib/$name"
  done
  make_db "$WORK/base.fdb"
  RUN_AS=(env LD_LIBRARY_PATH="$WORK/lib" LC_ALL=C.UTF-8)
  run_in_terminal "$WORK" "$WORK/base.fdb"
  expect_status 1 "empty client libraries"
  ! is_read_only "$WORK/base.fdb" || fail "switched without a client library"
  [[ $(sed -n 3p "$WORK/stdout") == "Grund: Client-Bibliothek nicht ladbar: libfbclient.so.2, libfbclient.so (gesucht über LD_LIBRARY_PATH und in den Bibliotheksordnern des Systems)" ]] ||
    fail "report: $(cat "$WORK/stdout")"
  for name in libfbclient.so.2 libfbclient.so; do
    said=$(LC_ALL=C.UTF-8 python3 -c 'import ctypes, sys
try:
    ctypes.CDLL(sys.argv[1])
except OSError as e:
    print(e)' "$WORK/lib/$name")
    [[ $said == "$WORK/lib/$name: "?* ]] || fail "the loader said of $name: $said"
    grep -qxF "$said" "$WORK/stdout" || fail "no \"$said\" in: $(cat "$WORK/stdout")"
  done
  ! grep -q libfbclient2 "$WORK/stdout" || fail "a package named for files that are there: $(cat "$WORK/stdout")"
}

case_terminal_unprivileged() {
  prepare_for_nobody
  local home=$WORK/home
  mkdir -p "$home/tmp"
  make_db "$home/own.fdb"
  chown -R nobody:nogroup "$home"
  RUN_AS=(setpriv --reuid=nobody --regid=nogroup --clear-groups
          env -u XDG_RUNTIME_DIR -u FIREBIRD_LOCK -u FIREBIRD HOME="$home" TMPDIR="$home/tmp")
  run_in_terminal "$home" "$home/own.fdb"
  expect_status 0 "as nobody"
  is_read_only "$home/own.fdb" || fail "nobody's database is not read-only"

  # Where the packages' lock directory is closed to the account and its
  # private one cannot be made, the user is told which and why.
  local owner mode
  read -r owner mode < <(stat -c '%U %a' /tmp/firebird 2>/dev/null)
  [[ ${owner:-} == firebird && ${mode:-} == 770 ]] && ! id -nG nobody | grep -qw firebird || return 0
  mkdir -m 0755 "$WORK/closed"  # root's: nobody may not make anything in it
  make_db "$home/second.fdb"
  chown nobody:nogroup "$home/second.fdb"
  RUN_AS=(setpriv --reuid=nobody --regid=nogroup --clear-groups
          env -u XDG_RUNTIME_DIR -u FIREBIRD_LOCK -u FIREBIRD HOME="$home" TMPDIR="$WORK/closed")
  run_in_terminal "$home" "$home/second.fdb"
  expect_status 1 "no lock directory to be had"
  grep -qx "kestrum-patch: $WORK/closed/firebird-$(id -u nobody) lässt sich nicht für Sperren anlegen: Permission denied" \
    "$WORK/stderr" || fail "the refused lock directory was not said: $(cat "$WORK/stderr")"
}

# A database in a folder named "Müller", run with no locale set at all.
case_no_locale_utf8_path() {
  mkdir "$WORK/Müller"
  local db=$WORK/Müller/base.fdb
  make_db "$db"
  RUN_AS=(env -u LANG -u LANGUAGE -u LC_ALL -u LC_CTYPE)
  run_in_terminal "$WORK" "$db"
  expect_status 0 "no locale, terminal"
  is_read_only "$db" || fail "not read-only in the terminal"

  # In the window: green, and closed by itself. On the default name, started
  # in that folder, the close timer's 5 s leave time to see the colour.
  make_db "$WORK/Müller/Kestrum.DAT"
  RUN_AS=(env -u LANG -u LANGUAGE -u LC_ALL -u LC_CTYPE)
  start "$WORK/Müller"
  expect_switched_window "$WORK/Müller/Kestrum.DAT" "no locale, window"

  # A locale the user set is theirs: plain C cannot carry the name, and the
  # engine says so.
  make_db "$WORK/Müller/user.fdb"
  RUN_AS=(env LC_ALL=C)
  run_in_terminal "$WORK" "$WORK/Müller/user.fdb"
  expect_status 1 "LC_ALL=C"
  grep -q 'Bad international character' "$WORK/stdout" || fail "report: $(cat "$WORK/stdout")"
}

# A database in a folder named "Müller", with LANG naming a UTF-8 locale that
# this machine lacks, as ssh passes it on from a desktop to a minimal host.
case_missing_utf8_locale() {
  locale -a 2>/dev/null | grep -qix 'de_DE.utf8' && skip "this machine has de_DE.UTF-8"
  mkdir "$WORK/Müller"
  local db=$WORK/Müller/base.fdb
  make_db "$db"
  RUN_AS=(env -i LANG=de_DE.UTF-8 PATH="$PATH")
  run_in_terminal "$WORK" "$db"
  expect_status 0 "LANG=de_DE.UTF-8 missing, terminal"
  is_read_only "$db" || fail "not read-only in the terminal"
  [[ $(head -1 "$WORK/stdout") == "Datei: $db" ]] || fail "report: $(cat "$WORK/stdout")"

  # In the window: green, and closed by itself.
  make_db "$WORK/Müller/Kestrum.DAT"
  RUN_AS=(env -i LANG=de_DE.UTF-8 PATH="$PATH" DISPLAY="$DISPLAY")
  start "$WORK/Müller"
  expect_switched_window "$WORK/Müller/Kestrum.DAT" "LANG=de_DE.UTF-8 missing, window"

  # A missing locale of another character set stays the user's: it cannot
  # carry the name, and the engine says so.
  make_db "$WORK/Müller/latin.fdb"
  RUN_AS=(env -i LANG=de_DE.ISO-8859-1 PATH="$PATH")
  run_in_terminal "$WORK" "$WORK/Müller/latin.fdb"
  expect_status 1 "LANG=de_DE.ISO-8859-1 missing"
  grep -q 'Bad international character' "$WORK/stdout" || fail "report: $(cat "$WORK/stdout")"
}

case_unusable_runtime_directory() {
  # XDG_RUNTIME_DIR naming a directory the account cannot use (left over after
  # su without "-", removed at logout under tmux, not private, or in a parent
  # where others could swap it) counts as unset: the private lock directory
  # goes to TMPDIR, one line says so, and the account's database is switched.
  prepare_for_nobody
  skip_unless_locks_closed_to_nobody
  local uid home entry name runtime why lock db
  uid=$(id -u nobody)
  home=$WORK/home
  mkdir -p "$home/tmp" "$home/open"
  mkdir -m 0700 "$WORK/roots"                            # root's own, as after su without "-"
  mkdir -m 0777 "$WORK/shared"
  mkdir -m 0700 "$WORK/shared/run"                       # nobody's, in a parent open to all
  chown -R nobody:nogroup "$home" "$WORK/shared/run"
  lock=$home/tmp/firebird-$uid
  # case | XDG_RUNTIME_DIR | the reason said
  for entry in "roots|$WORK/roots|gehört nicht diesem Benutzer" "gone|$home/gone|fehlt oder ist nicht erreichbar" \
               "open|$home/open|nicht Modus 0700" "swappable|$WORK/shared/run|andere können es im Elternverzeichnis ersetzen"; do
    IFS='|' read -r name runtime why <<<"$entry"
    rm -rf "$lock"
    db=$home/$name.fdb
    make_db "$db"
    chown nobody:nogroup "$db"
    RUN_AS=(setpriv --reuid=nobody --regid=nogroup --clear-groups
            env -u FIREBIRD_LOCK -u FIREBIRD HOME="$home" TMPDIR="$home/tmp" XDG_RUNTIME_DIR="$runtime")
    run_in_terminal "$home" "$db"
    expect_status 0 "$name"
    is_read_only "$db" || fail "$name: not read-only"
    grep -qxF "kestrum-patch: XDG_RUNTIME_DIR $runtime ist nicht verwendbar ($why); Sperren in $lock" "$WORK/stderr" ||
      fail "$name: the fallback was not said: $(cat "$WORK/stderr")"
    [[ $(stat -c '%U %a' "$lock") == "nobody 700" && -e $lock/fb_init ]] || fail "$name: no private lock directory"
    [[ ! -e $runtime/firebird ]] || fail "$name: a lock directory was made in $runtime"
    echo "$name: switched"
  done
}

case_information() {
  # With and without a display: printed on standard output, status 0, no
  # window, the client library never called.
  use_standin
  local display request
  for display in "$DISPLAY" ""; do
    for request in --help --version; do
      (cd "$WORK" && exec env DISPLAY="$display" "$PROGRAM" "$request") >"$WORK/stdout" 2>"$WORK/stderr"
      RC=$?
      expect_status 0 "$request, DISPLAY '$display'"
      case $request in
        --help) grep -q '^Aufruf: kestrum-patch \[DATEI\]$' "$WORK/stdout" || fail "usage: $(cat "$WORK/stdout")" ;;
        --version) [[ $(cat "$WORK/stdout") =~ ^kestrum-patch\ [0-9]+\.[0-9]+ ]] || fail "version: $(cat "$WORK/stdout")" ;;
      esac
      [[ ! -s $WORK/stderr ]] || fail "$request wrote to stderr: $(cat "$WORK/stderr")"
    done
  done
  [[ ! -e $WORK/calls.log ]] || fail "the client library was called: $(cat "$WORK/calls.log")"
  ! visible_window >/dev/null || fail "a window opened"

  # A file of that name is reached as ./--help.
  run_in_terminal "$WORK" ./--help
  expect_status 2 "./--help, missing"
  [[ $(head -1 "$WORK/stdout") == "Datei: ./--help" ]] || fail "report: $(cat "$WORK/stdout")"
}

run_case
