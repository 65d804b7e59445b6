#!/usr/bin/env bash
# The program where a display is named but does not answer. A local one
# (left behind by a closed session, as in tmux after ssh -X) is seen before
# any toolkit starts, and the run goes to the terminal. One on another host
# is left to Qt: when it cannot be opened, one line on standard error and
# exit code 1, never Qt's abort. A Qt platform that draws where nobody can
# look (offscreen, minimal) counts as no display at all. (With no display
# named at all: terminal.sh.)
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
  [[ $RC == 1 ]] || fail "exit $RC with a display on a host that does not exist"
  [[ $(wc -l <"$WORK/stderr") == 1 ]] || fail "stderr is not one line: $(cat "$WORK/stderr")"
  grep -q '^kestrum-patch: no display can be opened' "$WORK/stderr" || fail "stderr: $(cat "$WORK/stderr")"
}

case_offscreen_platform() {
  # As many build and CI images export it: the terminal's report, at once,
  # instead of a window nobody can see that waits for OK for ever.
  local platform display
  head -c 8192 /dev/urandom >"$WORK/junk.fdb"
  cp "$WORK/junk.fdb" "$WORK/before"
  for platform in offscreen minimal; do
    for display in "" "$DISPLAY"; do
      RUN_AS=(env -u WAYLAND_DISPLAY DISPLAY="$display" QT_QPA_PLATFORM="$platform")
      start "$WORK" "$WORK/junk.fdb"
      wait_exit 5
      [[ $RC == 1 ]] || fail "status $RC (timeout: still running after 5 s) with $platform, DISPLAY '$display'"
      [[ $(sed -n 2p "$WORK/stdout") == "Ergebnis: NICHT KORRIGIERT" ]] ||
        fail "no report on standard output with $platform: $(cat "$WORK/stdout")"
      grep -q "^kestrum-patch: no window: QT_QPA_PLATFORM=$platform" "$WORK/stderr" ||
        fail "the reason for the terminal was not said: $(cat "$WORK/stderr")"
      cmp -s "$WORK/junk.fdb" "$WORK/before" || fail "the file changed"
    done
  done
  ! visible_window >/dev/null || fail "a window opened"
}

run_case
