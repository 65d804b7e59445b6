#!/usr/bin/env bash
# The Linux program's window as a screen reader reads it: the real program,
# and a real AT-SPI client (read_tree.py, on Debian's own Python with pyatspi).
#   with_atspi.sh accessibility.sh <program> <case>
# Cases: not-a-database, no-such-file, ampersand, switched.
# DISPLAY must name a running X server; with_atspi.sh gives the buses. The
# program is started, waited for and ended as every black-box case does it
# (e2e/lib.sh).
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/e2e/lib.sh"

[[ -n ${DBUS_SESSION_BUS_ADDRESS:-} ]] || fail "no session bus; run me through with_atspi.sh"

# The window as read_tree.py prints it, into $WORK/tree; $@ are its further options.
read_window() {
  env -u DISPLAY /usr/bin/python3 "$HERE/read_tree.py" "$PID" "$KP_CAPTION" "$@" >"$WORK/tree" ||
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
  expected=${1//\\/\\\\}
  expected=${expected//$'\n'/\\n}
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
  expect_tree "frame	$KP_CAPTION	-" "  label	$label1	-" "  label	$label2	-" "  push button	OK	focusable"
  # Pressed through the reader, OK ends the program as a click does.
  wait_exit 10
  [[ $RC == 0 ]] || fail "exit $RC after OK was pressed through AT-SPI"
  local reason
  reason=$(recorded_reason "$target")
  [[ -n $reason ]] || fail "no reason recorded"
  expect_description "Datei: $target"$'\n'"Ergebnis: NICHT KORRIGIERT"$'\n'"Grund: ${reason// | /$'\n'}"
}

case_not_a_database() {
  echo 'not a database' >"$WORK/garbage.fdb"
  start "$WORK" "$WORK/garbage.fdb"
  expect_refused "$WORK/garbage.fdb" "garbage.fdb NICHT KORRIGIERT" "$WORK"
}

case_ampersand() {
  # Each single '&' marks an underline and is not read; "&&" reads as one.
  mkdir "$WORK/R&D"
  echo 'not a database' >"$WORK/R&D/a&&b&c.fdb"
  start "$WORK" "$WORK/R&D/a&&b&c.fdb"
  expect_refused "$WORK/R&D/a&&b&c.fdb" "a&bc.fdb NICHT KORRIGIERT" "$WORK/RD"
}

case_no_such_file() {
  start "$WORK" "$WORK/missing.fdb"
  read_window --press OK
  expect_tree "frame	$KP_CAPTION	-" "  label	missing.fdb	-" "  label	$WORK	-" "  push button	OK	focusable"
  expect_description "Datei: $WORK/missing.fdb"$'\n'"Ergebnis: Datei nicht gefunden"
  wait_exit 10
  [[ $RC == 0 ]] || fail "exit $RC after OK was pressed through AT-SPI"
}

case_switched() {
  # The default name leaves the green window open for its 5 s close timer,
  # long enough to be read; no directory goes with a bare name.
  make_db "$WORK/Kestrum.DAT"
  start "$WORK"
  read_window
  expect_tree "frame	$KP_CAPTION	-" "  label	Kestrum.DAT korrigiert	-" "  label		-" "  push button	OK	focusable"
  expect_description "Datei: Kestrum.DAT"$'\n'"Ergebnis: korrigiert"
  wait_exit 20
  [[ $RC == 0 ]] || fail "exit $RC"
}

run_case
