#!/usr/bin/env bash
# The Linux program's window as a screen reader reads it: a session bus and an
# AT-SPI bus of the case's own, the real program with accessibility on, and a
# real AT-SPI client (read_tree.py, on Debian's own Python with pyatspi).
#   accessibility.sh <program> <case>
# Cases: not-a-database, no-such-file, ampersand, switched.
# DISPLAY must name a running X server.
set -uo pipefail

PROGRAM=$1
CASE=$2
HERE=$(cd "$(dirname "$0")" && pwd)
CAPTION='Kestrum.dat Patch'
WORK=$(mktemp -d)
PID=
SESSION_BUS_PID=
LAUNCHER_PID=
REGISTRY_PID=
ATSPI_BUS=

# Everything the case started, by its process id; the AT-SPI bus itself is
# ended by its launcher.
cleanup() {
  [[ -n $PID ]] && kill "$PID" 2>/dev/null
  [[ -n $REGISTRY_PID ]] && kill "$REGISTRY_PID" 2>/dev/null
  if [[ -n $LAUNCHER_PID ]]; then
    kill "$LAUNCHER_PID" 2>/dev/null
    wait "$LAUNCHER_PID" 2>/dev/null
  fi
  [[ -n $SESSION_BUS_PID ]] && kill "$SESSION_BUS_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL ($CASE): $*" >&2
  [[ -s $WORK/launcher.log ]] && { echo "at-spi-bus-launcher said:" >&2; cat "$WORK/launcher.log" >&2; }
  exit 1
}

# A session bus that starts no services: whatever runs here, the case started.
start_session_bus() {
  cat >"$WORK/session.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$WORK</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
  dbus-daemon --config-file="$WORK/session.conf" --fork --print-address=3 --print-pid=4 \
    3>"$WORK/session.address" 4>"$WORK/session.pid" || fail "no session bus"
  SESSION_BUS_PID=$(cat "$WORK/session.pid")
  export DBUS_SESSION_BUS_ADDRESS
  DBUS_SESSION_BUS_ADDRESS=$(head -1 "$WORK/session.address")
}

# The AT-SPI bus as a desktop session has it, announced on the session bus,
# with its socket in a runtime directory of the case's own. Without DISPLAY
# the launcher leaves the X server's root window alone.
start_atspi_bus() {
  export XDG_RUNTIME_DIR=$WORK/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  env -u DISPLAY /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 >"$WORK/launcher.log" 2>&1 &
  LAUNCHER_PID=$!
  local address=
  for _ in $(seq 100); do
    address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
      org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ') && [[ -n $address ]] && break
    kill -0 "$LAUNCHER_PID" 2>/dev/null || fail "at-spi-bus-launcher ended"
    sleep 0.1
  done
  [[ -n $address ]] || fail "the AT-SPI bus was not announced"
  ATSPI_BUS=$address
  # The registry is started by that bus on demand; started now, its process id is known.
  local on_bus=(dbus-send --bus="$address" --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus)
  "${on_bus[@]}" org.freedesktop.DBus.StartServiceByName string:org.a11y.atspi.Registry uint32:0 >/dev/null ||
    fail "the AT-SPI registry did not start"
  REGISTRY_PID=$("${on_bus[@]}" org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.atspi.Registry |
    awk '{print $2}')
  [[ -n $REGISTRY_PID ]] || fail "no process id of the AT-SPI registry"
}

# Starts the program in directory $1 with the remaining arguments, as a
# desktop with a screen reader running would.
start() {
  local dir=$1; shift
  (cd "$dir" && exec env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$PROGRAM" "$@") \
    >"$WORK/stdout" 2>"$WORK/stderr" &
  PID=$!
}

# Waits up to $1 seconds for the program to end; sets RC to its exit code.
wait_exit() {
  RC=timeout
  for _ in $(seq $(($1 * 10))); do
    if ! kill -0 "$PID" 2>/dev/null; then
      wait "$PID"; RC=$?; PID=; return 0
    fi
    sleep 0.1
  done
}

# The window as read_tree.py prints it, into $WORK/tree; $@ are its further options.
read_window() {
  env -u DISPLAY AT_SPI_BUS_ADDRESS="$ATSPI_BUS" /usr/bin/python3 "$HERE/read_tree.py" "$PID" "$CAPTION" "$@" >"$WORK/tree" ||
    fail "could not read the window: $(cat "$WORK/tree")"
}

# Role, name and focusability of every accessible, in the reader's order,
# must be exactly these lines (fields separated by tabs).
expect_tree() {
  local read expected
  read=$(cut -f1-3 "$WORK/tree")
  expected=$(printf '%s\n' "$@")
  [[ $read == "$expected" ]] || fail "read:"$'\n'"$read"$'\n'"expected:"$'\n'"$expected"
}

# The window's description, as a reader gets it, must be the report $1.
expect_description() {
  local read expected
  read=$(head -1 "$WORK/tree" | cut -f4)
  expected=${1//$'\n'/\\n}
  [[ $read == "$expected" ]] || fail "description: $read"$'\n'"expected: $expected"
}

# The reason the program gave for target $1, from its record line on standard error.
recorded_reason() {
  local line prefix="kestrum-patch: $1: NICHT KORRIGIERT: "
  line=$(grep -F "$prefix" "$WORK/stderr") || fail "no record line for $1: $(cat "$WORK/stderr")"
  printf '%s' "${line#"$prefix"}"
}

# A red window for target $1, which is no database, read with its labels $2 and $3.
expect_refused() {
  local target=$1 label1=$2 label2=$3
  read_window --press OK
  expect_tree "frame	$CAPTION	-" "  label	$label1	-" "  label	$label2	-" "  push button	OK	focusable"
  # Pressed through the reader, OK ends the program as a click does.
  wait_exit 10
  [[ $RC == 0 ]] || fail "exit $RC after OK was pressed through AT-SPI"
  local reason
  reason=$(recorded_reason "$target")
  [[ -n $reason ]] || fail "no reason recorded"
  expect_description "Datei: $target"$'\n'"Ergebnis: NICHT KORRIGIERT"$'\n'"Grund: ${reason// | /$'\n'}"
}

start_session_bus
start_atspi_bus

case $CASE in
  not-a-database)
    echo 'not a database' >"$WORK/garbage.fdb"
    start "$WORK" "$WORK/garbage.fdb"
    expect_refused "$WORK/garbage.fdb" "garbage.fdb NICHT KORRIGIERT" "$WORK"
    ;;

  ampersand)
    # Each single '&' marks an underline and is not read; "&&" reads as one.
    mkdir "$WORK/R&D"
    echo 'not a database' >"$WORK/R&D/a&&b&c.fdb"
    start "$WORK" "$WORK/R&D/a&&b&c.fdb"
    expect_refused "$WORK/R&D/a&&b&c.fdb" "a&bc.fdb NICHT KORRIGIERT" "$WORK/RD"
    ;;

  no-such-file)
    start "$WORK" "$WORK/missing.fdb"
    read_window --press OK
    expect_tree "frame	$CAPTION	-" "  label	missing.fdb	-" "  label	$WORK	-" "  push button	OK	focusable"
    expect_description "Datei: $WORK/missing.fdb"$'\n'"Ergebnis: Datei nicht gefunden"
    wait_exit 10
    [[ $RC == 0 ]] || fail "exit $RC after OK was pressed through AT-SPI"
    ;;

  switched)
    # The default name leaves the green window open for its 5 s close timer,
    # long enough to be read; no directory goes with a bare name.
    "$HERE/../firebird/make_db.sh" "$WORK/Kestrum.DAT" >/dev/null || fail "cannot create the database"
    start "$WORK"
    read_window
    expect_tree "frame	$CAPTION	-" "  label	Kestrum.DAT korrigiert	-" "  label		-" "  push button	OK	focusable"
    expect_description "Datei: Kestrum.DAT"$'\n'"Ergebnis: korrigiert"
    wait_exit 20
    [[ $RC == 0 ]] || fail "exit $RC"
    ;;

  *)
    fail "unknown case"
    ;;
esac
echo "PASS ($CASE)"
