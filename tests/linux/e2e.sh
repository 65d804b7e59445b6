#!/usr/bin/env bash
# Black-box runs of the Linux program on a real X server with the real
# Firebird engine: what a user sees on the screen, what the program leaves in
# the database file, and how it ends.
#   e2e.sh <program> <case>
# DISPLAY must name a running X server with a 1366x768 screen at 96 dpi.
set -uo pipefail

PROGRAM=$1
CASE=$2
CAPTION='Kestrum.dat Patch'
WORK=$(mktemp -d)
PID=
OTHERS=()      # further programs of a case that starts more than one
RUN_AS=()      # a command that the program is started through (env, setpriv)
SERVER_DIR=    # a server that a case started itself
FBSERVER=$(dirname "$0")/../firebird/fbserver.sh

cleanup() {
  [[ -n $PID ]] && kill "$PID" 2>/dev/null
  ((${#OTHERS[@]})) && kill "${OTHERS[@]}" 2>/dev/null
  [[ -n $SERVER_DIR ]] && "$FBSERVER" stop "$SERVER_DIR"
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL ($CASE): $*" >&2; exit 1; }

MAKE_DB=$(dirname "$0")/../firebird/make_db.sh
make_db() { "$MAKE_DB" "$1" >/dev/null || fail "cannot create $1"; }
is_read_only() { fbstat -h "$1" | grep -q 'read only'; }

# Starts the program in the background, in directory $1, with the remaining arguments.
start() {
  local dir=$1; shift
  (cd "$dir" && exec "${RUN_AS[@]}" "$PROGRAM" "$@") >"$WORK/stdout" 2>"$WORK/stderr" &
  PID=$!
}

# Prints the id of the program's window once it is visible.
window_id() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$CAPTION\$" 2>/dev/null | head -1)
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits up to $1 seconds for the program to end; sets RC to its exit code.
# (Not in a command substitution: only this shell can wait for its child.)
wait_exit() {
  RC=timeout
  for _ in $(seq $(($1 * 10))); do
    if ! kill -0 "$PID" 2>/dev/null; then
      wait "$PID"; RC=$?; PID=; return 0
    fi
    sleep 0.1
  done
}

still_running() { kill -0 "$PID" 2>/dev/null; }

# The colour on the screen at a point of the window's client area, as "r,g,b".
client_pixel() {
  local x y
  eval "$(xdotool getwindowgeometry --shell "$1")"
  x=$((X + 12)) y=$((Y + 110))
  import -window root -crop "1x1+$x+$y" +repage -depth 8 txt:- | tail -1 | sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+)\).*/\1,\2,\3/'
}

press_enter() { xdotool windowfocus --sync "$1" key Return; }

# The clipboard's text as a real X client reads it, once the program offers one.
clipboard() {
  local text
  for _ in $(seq 50); do
    text=$(timeout 5 xclip -o -selection clipboard 2>/dev/null) && [[ -n $text ]] && { printf '%s' "$text"; return 0; }
    sleep 0.1
  done
  return 1
}

# The program's record lines on standard error.
record_lines() { grep '^kestrum-patch: ' "$WORK/stderr"; }

# A local time in ISO 8601 with its offset, then a space.
ISO_TIME='[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+-][0-9]{2}:[0-9]{2} '

# The reference peer's reason for refusing the same switch of file $1, first line, without a final full stop.
peer_reason() {
  fbsvcmgr service_mgr user sysdba password quillbark action_properties dbname "$1" \
    prp_access_mode prp_am_readonly 2>&1 | head -1 | sed 's/\.$//'
}

# Holds database $1 open through the server on port $2 until release_database.
hold_open() {
  exec 4> >(env -u FIREBIRD isql-fb -q >"$WORK/held.out" 2>&1)
  echo "connect '127.0.0.1/$2:$1' user sysdba password 'quillbark';" >&4
  echo "select 'connection' || ' held' from rdb\$database;" >&4
  for _ in $(seq 100); do grep -q 'connection held' "$WORK/held.out" && break; sleep 0.1; done
  grep -q 'connection held' "$WORK/held.out" || fail "could not hold the database open: $(cat "$WORK/held.out")"
}
release_database() { echo "quit;" >&4; exec 4>&-; }

GREEN=0,128,0
RED=255,0,0

# For a target that is no existing file: the window $1 keeps its colour, stays
# open without a success, and Enter on OK ends the program with 0.
expect_no_outcome() {
  local wid=$1 what=$2
  pixel=$(client_pixel "$wid")
  [[ $pixel != "$GREEN" && $pixel != "$RED" ]] || fail "colour $pixel for $what"
  sleep 0.5
  still_running || fail "closed itself for $what"
  press_enter "$wid"
  wait_exit 10
  [[ $RC == 0 ]] || fail "Enter on OK ended with $RC for $what"
}

# The programs $@ were started together on one database. A success closes
# itself at once; a window still open two seconds after every window showed
# must be red and stay open until OK. Both windows stand at the same place,
# so each one left is raised before its colour is read. Every ending has
# exit code 0. Prints what became of each.
settle_meeting() {
  local pid wid outcomes=()
  for _ in $(seq 200); do
    local waiting=0
    for pid in "$@"; do
      kill -0 "$pid" 2>/dev/null || continue
      [[ -n $(xdotool search --onlyvisible --pid "$pid" --name "^$CAPTION\$" 2>/dev/null) ]] || waiting=1
    done
    ((waiting)) || break
    sleep 0.1
  done
  sleep 2
  for pid in "$@"; do
    PID=$pid
    if ! still_running; then
      wait "$PID"; RC=$?; PID=
      [[ $RC == 0 ]] || fail "a program that closed itself ended with $RC"
      outcomes+=(closed)
      continue
    fi
    wid=$(xdotool search --onlyvisible --pid "$pid" --name "^$CAPTION\$" | head -1)
    [[ -n $wid ]] || fail "a program runs without its window"
    xdotool windowraise "$wid"
    sleep 0.3
    pixel=$(client_pixel "$wid")
    [[ $pixel == "$RED" ]] || fail "a window stays open in $pixel"
    press_enter "$wid"
    wait_exit 10
    [[ $RC == 0 ]] || fail "Enter on OK ended with $RC"
    outcomes+=(red)
  done
  echo "outcomes: ${outcomes[*]}"
}

# Runs the program on file $1 and expects a failure: a red window that stays
# open until OK is pressed, and the file byte for byte as it was.
expect_failure_on() {
  local target=$1
  cp -- "$target" "$WORK/before"
  start "$WORK" "$target"
  wid=$(window_id) || fail "no window"
  pixel=$(client_pixel "$wid")
  [[ $pixel == "$RED" ]] || fail "colour $pixel after a failure"
  sleep 1
  still_running || fail "closed itself after a failure"
  press_enter "$wid"
  wait_exit 10
  [[ $RC == 0 ]] || fail "exit $RC"
  cmp -s -- "$target" "$WORK/before" || fail "file changed"
}

case $CASE in
  window-placement-and-enter)
    # A target that does not exist leaves the window open and untouched.
    start "$WORK" "$WORK/nothing-here.fdb"
    wid=$(window_id) || fail "no window"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    [[ "$X,$Y,$WIDTH,$HEIGHT" == "405,157,556,137" ]] || fail "window at $X,$Y size ${WIDTH}x$HEIGHT"
    xprop -id "$wid" _NET_WM_ICON | grep -q 'Icon (' || fail "no icon in the title bar"
    expect_no_outcome "$wid" "a missing file"
    ;;

  success-one-argument)
    make_db "$WORK/base.fdb"
    start "$WORK" "$WORK/base.fdb"
    wait_exit 20
    [[ $RC == 0 ]] || fail "exit $RC; stderr: $(cat "$WORK/stderr")"
    is_read_only "$WORK/base.fdb" || fail "database is not read-only afterwards"
    ;;

  success-default-name)
    make_db "$WORK/Kestrum.DAT"
    start "$WORK"
    wid=$(window_id) || fail "no window"
    pixel=$(client_pixel "$wid")
    [[ $pixel == "$GREEN" ]] || fail "colour $pixel after a success"
    sleep 2
    still_running || fail "closed before the 5 s close timer"
    wait_exit 20
    [[ $RC == 0 ]] || fail "exit $RC"
    is_read_only "$WORK/Kestrum.DAT" || fail "database is not read-only afterwards"
    ;;

  not-a-database)
    head -c 8192 /dev/urandom >"$WORK/junk.fdb"
    expect_failure_on "$WORK/junk.fdb"
    ;;

  not-an-existing-file)
    # A directory, and a database dated before 1980: neither counts as an
    # existing file, so the server is never asked and the database stays writable.
    mkdir "$WORK/folder.fdb"
    make_db "$WORK/old.fdb"
    touch -d '1979-06-01 12:00' "$WORK/old.fdb"
    for target in "$WORK/folder.fdb" "$WORK/old.fdb"; do
      start "$WORK" "$target"
      wid=$(window_id) || fail "no window for $target"
      expect_no_outcome "$wid" "$target"
    done
    ! is_read_only "$WORK/old.fdb" || fail "the server was asked about a file dated 1979"
    ;;

  wildcard-in-last-component)
    # The search finds w1.fdb, but the server is asked for the path as written,
    # which names no database: a failure, and w1.fdb stays as it was.
    make_db "$WORK/w1.fdb"
    cp "$WORK/w1.fdb" "$WORK/w1.before"
    start "$WORK" "$WORK/w?.fdb"
    wid=$(window_id) || fail "no window"
    pixel=$(client_pixel "$wid")
    [[ $pixel == "$RED" ]] || fail "colour $pixel"
    press_enter "$wid"
    wait_exit 10
    [[ $RC == 0 ]] || fail "exit $RC"
    cmp -s "$WORK/w1.fdb" "$WORK/w1.before" || fail "w1.fdb changed"
    ;;

  server-success)
    # FIREBIRD leads "service_mgr" to the tests' private server.
    make_db "$WORK/served.fdb"
    start "$WORK" "$WORK/served.fdb"
    wait_exit 20
    [[ $RC == 0 ]] || fail "exit $RC"
    is_read_only "$WORK/served.fdb" || fail "database is not read-only afterwards"
    ;;

  server-relative-default-name | server-relative-argument)
    # The server's working directory is its own: it must be sent the name
    # made absolute against the program's, or it switches another file or none.
    if [[ $CASE == server-relative-default-name ]]; then
      make_db "$WORK/Kestrum.DAT"
      target=$WORK/Kestrum.DAT
      start "$WORK"
    else
      mkdir "$WORK/sub"
      make_db "$WORK/sub/base.fdb"
      target=$WORK/sub/base.fdb
      start "$WORK" sub/base.fdb
    fi
    wait_exit 30
    [[ $RC == 0 ]] || fail "exit $RC; stderr: $(cat "$WORK/stderr")"
    is_read_only "$target" || fail "$target is not read-only afterwards"
    ;;

  standin-fault)
    # LD_LIBRARY_PATH leads to the stand-in, told by KP_STANDIN_FAULT to write
    # through a null pointer: the same red window as any failure, exit 0 on
    # OK, and no core dump, where one would land in the working directory.
    ulimit -c unlimited
    echo "not a database" >"$WORK/target.fdb"
    expect_failure_on "$WORK/target.fdb"
    compgen -G "$WORK/core*" >/dev/null && fail "a core file was written"
    # Standard error holds the run's record line, naming the fault and the
    # call, and nothing else: no crash report of any kind.
    expected="kestrum-patch: $WORK/target.fdb: NICHT KORRIGIERT: Zugriffsverletzung in isc_service_$KP_STANDIN_FAULT"
    [[ $(cat "$WORK/stderr") == "$expected" ]] || fail "stderr: $(cat "$WORK/stderr")"
    ;;

  slow-service-green)
    # The stand-in's start takes longer than the 100 ms close timer, so the
    # tick is due when the window is shown. The window must still reach the
    # screen green before the tick closes it.
    [[ -x ${KP_GREEN_WATCH:-} ]] || fail "KP_GREEN_WATCH names no watcher"
    echo "stand-in target" >"$WORK/target.fdb"
    coproc WATCH { exec "$KP_GREEN_WATCH" "$CAPTION" 60; }
    read -r -t 10 line <&"${WATCH[0]}" && [[ $line == ready ]] || fail "the watcher did not start"
    start "$WORK" "$WORK/target.fdb"
    read -r -t 60 seen <&"${WATCH[0]}"
    wait "$WATCH_PID"
    watch_rc=$?
    wait_exit 20
    [[ $watch_rc == 0 ]] || fail "the window was not seen green while mapped: ${seen:-no answer}"
    [[ $RC == 0 ]] || fail "exit $RC"
    ;;

  server-refuses)
    # Either the server's SYSDBA has another password, or another connection
    # holds the database open: red, open until OK, the file untouched.
    make_db "$WORK/target.fdb"
    [[ ${KP_HOLD_OPEN_PORT:-} ]] && hold_open "$WORK/target.fdb" "$KP_HOLD_OPEN_PORT"
    expect_failure_on "$WORK/target.fdb"
    ! is_read_only "$WORK/target.fdb" || fail "database became read-only"
    [[ ${KP_HOLD_OPEN_PORT:-} ]] && release_database
    ;;

  reason)
    # A real failure (KP_REASON: not-a-database, wrong-password, held-open,
    # stopped-server): the server's own words, as the reference peer gets them
    # for the same request, reach Ctrl+C's clipboard, standard error and the log.
    target=$WORK/target.fdb
    if [[ $KP_REASON == not-a-database ]]; then head -c 8192 /dev/urandom >"$target"; else make_db "$target"; fi
    [[ $KP_REASON == held-open ]] && hold_open "$target" "$KP_HOLD_OPEN_PORT"
    reason=$(peer_reason "$target")
    [[ -n $reason ]] || fail "the reference peer was not refused"
    export KESTRUM_PATCH_LOG=$WORK/record.log
    start "$WORK" "$target"
    wid=$(window_id) || fail "no window"
    pixel=$(client_pixel "$wid")
    [[ $pixel == "$RED" ]] || fail "colour $pixel"
    xdotool windowfocus --sync "$wid" key ctrl+c
    copied=$(clipboard) || fail "nothing on the clipboard after Ctrl+C"
    [[ $(sed -n 1,2p <<<"$copied") == "Datei: $target"$'\n'"Ergebnis: NICHT KORRIGIERT" ]] || fail "clipboard: $copied"
    [[ $(sed -n 3p <<<"$copied") == "Grund: "* && $copied == *"$reason"* ]] || fail "clipboard without \"$reason\": $copied"
    press_enter "$wid"
    wait_exit 10
    [[ $RC == 0 ]] || fail "exit $RC"
    [[ $KP_REASON == held-open ]] && release_database
    line=$(record_lines)
    [[ $(wc -l <<<"$line") == 1 ]] || fail "record lines: $line"
    [[ $line == "kestrum-patch: $target: NICHT KORRIGIERT: "*"$reason"* ]] || fail "record line: $line"
    [[ $(wc -l <"$KESTRUM_PATCH_LOG") == 1 ]] || fail "log: $(cat "$KESTRUM_PATCH_LOG")"
    grep -qxE "$ISO_TIME.*" "$KESTRUM_PATCH_LOG" || fail "log line without its time: $(cat "$KESTRUM_PATCH_LOG")"
    [[ $(cut -d' ' -f2- "$KESTRUM_PATCH_LOG") == "$line" ]] || fail "log line differs: $(cat "$KESTRUM_PATCH_LOG")"
    ;;

  record-across-runs)
    # Three runs, one log: a line each, in order, the same as on standard error.
    export KESTRUM_PATCH_LOG=$WORK/record.log
    make_db "$WORK/first.fdb"
    make_db "$WORK/second.fdb"
    expected=()
    for target in "$WORK/first.fdb" "$WORK/second.fdb"; do
      start "$WORK" "$target"
      wait_exit 20
      [[ $RC == 0 ]] || fail "exit $RC"
      line=$(record_lines)
      [[ $line == "kestrum-patch: $target: korrigiert" ]] || fail "record line after a success: $line"
      expected+=("$line")
    done
    start "$WORK" "$WORK/absent.fdb"
    wid=$(window_id) || fail "no window"
    press_enter "$wid"
    wait_exit 10
    line=$(record_lines)
    [[ $line == "kestrum-patch: $WORK/absent.fdb: Datei nicht gefunden" ]] || fail "record line for a missing file: $line"
    expected+=("$line")
    [[ $(wc -l <"$KESTRUM_PATCH_LOG") == 3 ]] || fail "log: $(cat "$KESTRUM_PATCH_LOG")"
    for i in 0 1 2; do
      logged=$(sed -n "$((i + 1))p" "$KESTRUM_PATCH_LOG")
      [[ $logged =~ ^$ISO_TIME && ${logged#* } == "${expected[$i]}" ]] || fail "log line $((i + 1)): $logged"
    done
    ;;

  log-unwritable)
    # A directory, and a file in a missing folder: the window and the exit
    # code are as without a log, and the program says so once.
    for log in "$WORK" "$WORK/missing/record.log"; do
      export KESTRUM_PATCH_LOG=$log
      head -c 8192 /dev/urandom >"$WORK/junk.fdb"
      expect_failure_on "$WORK/junk.fdb"
      [[ $(record_lines | grep -c ": NICHT KORRIGIERT: ") == 1 ]] || fail "no record line: $(cat "$WORK/stderr")"
      [[ $(grep -c "Protokolldatei nicht beschreibbar: $log\$" "$WORK/stderr") == 1 ]] ||
        fail "the unwritable log was not said once: $(cat "$WORK/stderr")"
      make_db "$WORK/base.fdb"
      start "$WORK" "$WORK/base.fdb"
      wait_exit 20
      [[ $RC == 0 ]] || fail "exit $RC after a success with log $log"
      is_read_only "$WORK/base.fdb" || fail "not read-only with log $log"
      rm -f "$WORK/base.fdb"
    done
    [[ ! -e $WORK/missing ]] || fail "the missing folder was made"
    ;;

  window-manager-frame)
    # With a window manager the frame counts: frame and window together are
    # 556 x 137, and the frame's corner is where the window is placed.
    openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    sleep 1
    start "$WORK" "$WORK/nothing-here.fdb"
    wid=$(window_id) || { kill $wm; fail "no window"; }
    sleep 0.5
    read -r l r t b < <(xprop -id "$wid" _NET_FRAME_EXTENTS | sed -E 's/.*= //; s/,//g')
    x=$(xwininfo -id "$wid" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(xwininfo -id "$wid" | sed -n 's/.*Absolute upper-left Y: *//p')
    w=$(xwininfo -id "$wid" | sed -n 's/.*Width: *//p')
    h=$(xwininfo -id "$wid" | sed -n 's/.*Height: *//p')
    press_enter "$wid"
    wait_exit 10
    kill $wm
    [[ -n $t && $t -gt 0 ]] || fail "the window manager reported no frame"
    outer="$((x - l)),$((y - t)),$((w + l + r)),$((h + t + b))"
    [[ $outer == "405,157,556,137" ]] || fail "outer rectangle $outer"
    [[ $RC == 0 ]] || fail "exit $RC"
    ;;

  qt-options-are-paths)
    # A lone argument that Qt would take for one of its options is the target
    # path and nothing else. Obeyed, the style sheet would paint the client
    # area blue; taken away, the argument would leave the default name, which
    # does not exist here, and the window would keep its colour.
    cd "$WORK" || fail "no work directory"
    echo '* { background-color: rgb(0, 0, 255); }' >style.qss
    head -c 8192 /dev/urandom >-stylesheet=style.qss
    expect_failure_on -stylesheet=style.qss
    # A database by the name of an option is switched like any other.
    make_db "$WORK/-reverse"
    start "$WORK" -reverse
    wait_exit 20
    [[ $RC == 0 ]] || fail "exit $RC for -reverse; stderr: $(cat "$WORK/stderr")"
    is_read_only "$WORK/-reverse" || fail "-reverse is not read-only afterwards"
    ;;

  signals)
    # SIGTERM, SIGINT and SIGHUP end the program with 0 once the client library
    # is loaded (a red window) and before it is (a missing file). The shell
    # starts background jobs with SIGINT ignored, and the program keeps an
    # ignored signal ignored, so the three get their default disposition here.
    head -c 8192 /dev/urandom >"$WORK/junk.fdb"
    RUN_AS=(env --default-signal=INT,TERM,HUP)
    for target in "$WORK/junk.fdb" "$WORK/missing.fdb"; do
      for signal in TERM INT HUP; do
        start "$WORK" "$target"
        wid=$(window_id) || fail "no window for $target"
        if [[ $target == */junk.fdb ]]; then
          [[ $(client_pixel "$wid") == "$RED" ]] || fail "no red window for $target"
          grep -q libfbclient "/proc/$PID/maps" || fail "the client library is not loaded"
        else
          ! grep -q libfbclient "/proc/$PID/maps" || fail "the client library is loaded for a missing file"
        fi
        kill -s "$signal" "$PID"
        wait_exit 5
        [[ $RC == 0 ]] || fail "SIG$signal ended the program on $target with $RC"
      done
    done
    ;;

  meeting)
    # Two programs on one database at once, on the in-process engine or on the
    # server that FIREBIRD leads to: both end, the one that loses the race (if
    # any) red and open until OK, and the database ends read-only.
    make_db "$WORK/shared.fdb"
    start "$WORK" "$WORK/shared.fdb"
    OTHERS=("$PID")
    start "$WORK" "$WORK/shared.fdb"
    OTHERS+=("$PID")
    settle_meeting "${OTHERS[@]}"
    OTHERS=()
    is_read_only "$WORK/shared.fdb" || fail "database is not read-only afterwards"
    ;;

  server-restart)
    # While the server is stopped a run is red; once it runs again, so are the runs green.
    SERVER_DIR=$WORK/server
    "$FBSERVER" start "$SERVER_DIR" "$KP_RESTART_PORT" >/dev/null || fail "the server does not start"
    "$FBSERVER" stop "$SERVER_DIR"
    export FIREBIRD=$SERVER_DIR/client
    make_db "$WORK/early.fdb"
    expect_failure_on "$WORK/early.fdb"
    ! is_read_only "$WORK/early.fdb" || fail "read-only without a server"
    "$FBSERVER" start "$SERVER_DIR" "$KP_RESTART_PORT" >/dev/null || fail "the server does not start again"
    for n in 1 2; do
      make_db "$WORK/late$n.fdb"
      start "$WORK" "$WORK/late$n.fdb"
      wait_exit 20
      [[ $RC == 0 ]] || fail "exit $RC after the restart"
      is_read_only "$WORK/late$n.fdb" || fail "run $n after the restart did not switch"
    done
    ;;

  unprivileged)
    # An ordinary account switches a database of its own while Firebird's lock
    # directory is as the packages leave it, closed to the account.
    read -r owner mode < <(stat -c '%U %a' /tmp/firebird 2>/dev/null)
    if [[ ${owner:-} != firebird || ${mode:-} != 770 ]] || id -nG nobody | grep -qw firebird; then
      echo "SKIP ($CASE): /tmp/firebird is '${owner:-missing} ${mode:-}', not 'firebird 770' closed to nobody"
      exit 77
    fi
    [[ $(id -u) == 0 ]] || { echo "SKIP ($CASE): only root can become nobody"; exit 77; }
    as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
    chmod 755 "$WORK"
    as_nobody xdpyinfo >/dev/null 2>&1 || fail "nobody cannot reach the X server $DISPLAY"
    # The build tree may be closed to other accounts: then the account runs a copy.
    if ! as_nobody test -x "$PROGRAM"; then
      cp "$PROGRAM" "$WORK/kestrum-patch"
      PROGRAM=$WORK/kestrum-patch
    fi
    uid=$(id -u nobody)
    home=$WORK/home
    mkdir -p "$home"/{run,tmp,taken,linked}
    mkdir -m 0700 "$home/mine"
    mkdir -m 0700 "$home/taken/firebird-$uid"                 # someone else's, made first
    chown -R nobody:nogroup "$home"
    chown root "$home/taken/firebird-$uid"
    ln -s "$home/mine" "$home/linked/firebird-$uid"           # the account's own, but a link
    # case | environment | expected outcome | the lock directory used
    cases=(
      "runtime|XDG_RUNTIME_DIR=$home/run TMPDIR=$home/tmp|green|$home/run/firebird"
      "temp|TMPDIR=$home/tmp|green|$home/tmp/firebird-$uid"
      "own-choice|FIREBIRD_LOCK=$home/mine TMPDIR=$home/tmp|green|$home/mine"
      "someone-elses|TMPDIR=$home/taken|red|"
      "link|TMPDIR=$home/linked|red|")
    for entry in "${cases[@]}"; do
      IFS='|' read -r name environment expected lock <<<"$entry"
      rm -rf "$home/run/firebird" "$home/tmp/firebird-$uid" "$home/mine"/*
      db=$home/$name.fdb
      make_db "$db"
      chown nobody:nogroup "$db"
      # shellcheck disable=SC2206
      RUN_AS=(setpriv --reuid=nobody --regid=nogroup --clear-groups
              env -u XDG_RUNTIME_DIR -u FIREBIRD_LOCK -u FIREBIRD -u TMPDIR HOME="$home" $environment)
      if [[ $expected == green ]]; then
        start "$home" "$db"
        wait_exit 20
        [[ $RC == 0 ]] || fail "$name: exit $RC; stderr: $(cat "$WORK/stderr")"
        is_read_only "$db" || fail "$name: the database is not read-only"
        [[ $(stat -c '%U %a' "$lock") == "nobody 700" ]] || fail "$name: lock directory $(stat -c '%U %a' "$lock")"
        [[ -e $lock/fb_init ]] || fail "$name: the engine kept no lock file in $lock"
        [[ $name != own-choice || ! -e $home/tmp/firebird-$uid ]] ||
          fail "$name: a private directory was made although FIREBIRD_LOCK was set"
      else
        expect_failure_on "$db"
        ! is_read_only "$db" || fail "$name: switched with a lock directory that is not the account's"
        grep -q 'not a private directory' "$WORK/stderr" || fail "$name: no word on stderr"
        [[ $(stat -c %U "$home/taken/firebird-$uid") == root ]] || fail "$name: someone else's directory changed"
      fi
      echo "$name: $expected"
    done
    ;;

  no-display)
    (cd "$WORK" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$PROGRAM" "$WORK/x.fdb") \
      >"$WORK/stdout" 2>"$WORK/stderr"
    RC=$?
    [[ $RC == 1 ]] || fail "exit $RC without a display"
    [[ $(wc -l <"$WORK/stderr") == 1 ]] || fail "stderr is not one line: $(cat "$WORK/stderr")"
    ;;

  *)
    fail "unknown case"
    ;;
esac
echo "PASS ($CASE)"
