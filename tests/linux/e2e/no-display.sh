#!/usr/bin/env bash
# The program where a display is named but cannot be opened: one line on
# standard error and exit code 1, never Qt's abort. (With no display named at
# all, the program runs in terminal mode: terminal.sh.)
source "$(dirname "$0")/lib.sh"

case_no_display() {
  local display
  # A display number with no server behind it, and one of a malformed name.
  for display in ":$((RANDOM % 1000 + 7000))" "no-such-host-name:0"; do
    [[ ! -e /tmp/.X11-unix/X${display#:} ]] || continue
    (cd "$WORK" && env -u WAYLAND_DISPLAY DISPLAY="$display" QT_QPA_PLATFORM=xcb "$PROGRAM" "$WORK/x.fdb") \
      >"$WORK/stdout" 2>"$WORK/stderr"
    RC=$?
    [[ $RC == 1 ]] || fail "exit $RC with DISPLAY=$display"
    [[ $(wc -l <"$WORK/stderr") == 1 ]] || fail "stderr is not one line: $(cat "$WORK/stderr")"
    grep -q '^kestrum-patch: no display can be opened' "$WORK/stderr" || fail "stderr: $(cat "$WORK/stderr")"
  done
}

run_case
