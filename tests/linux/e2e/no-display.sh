#!/usr/bin/env bash
# The program where a display is named but does not answer. A local one
# (left behind by a closed session, as in tmux after ssh -X) is seen before
# any toolkit starts, and the run goes to the terminal. One on another host
# is asked by the window module, through the library Qt would use, before Qt
# starts: when it cannot be opened, the terminal's run as well, with one line
# on standard error that says why; never Qt's abort. (With no display named
# at all: terminal.sh.)
source "$(dirname "$0")/lib.sh"

run_with_display() {
  (cd "$WORK" && env -u WAYLAND_DISPLAY DISPLAY="$1" QT_QPA_PLATFORM=xcb "$PROGRAM" "$WORK/x.fdb") \
    >"$WORK/stdout" 2>"$WORK/stderr"
  RC=$?
}

case_no_display() {
  local number display
  # A display number with no server behind it, on the socket and on TCP.
  for number in $(seq 7000 7100); do
    [[ -e /tmp/.X11-unix/X$number ]] || break
  done
  for display in ":$number" "localhost:$number.0"; do
    run_with_display "$display"
    [[ $RC == 2 ]] || fail "status $RC with the silent DISPLAY=$display; stderr: $(cat "$WORK/stderr")"
    [[ $(cat "$WORK/stdout") == "Datei: $WORK/x.fdb"$'\n'"Ergebnis: Datei nicht gefunden" ]] ||
      fail "no report on standard output with DISPLAY=$display: $(cat "$WORK/stdout")"
  done

  run_with_display "no-such-host-name:0"
  [[ $RC == 2 ]] || fail "exit $RC with a display on a host that does not exist"
  [[ $(cat "$WORK/stdout") == "Datei: $WORK/x.fdb"$'\n'"Ergebnis: Datei nicht gefunden" ]] ||
    fail "no report on standard output with a display on a host that does not exist: $(cat "$WORK/stdout")"
  [[ $(grep -c '^kestrum-patch: no window: the X display no-such-host-name:0 cannot be opened' "$WORK/stderr") == 1 ]] ||
    fail "stderr: $(cat "$WORK/stderr")"
}

run_case
