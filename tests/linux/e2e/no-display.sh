#!/usr/bin/env bash
# The program where no display can be opened.
source "$(dirname "$0")/lib.sh"

case_no_display() {
  (cd "$WORK" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$PROGRAM" "$WORK/x.fdb") \
    >"$WORK/stdout" 2>"$WORK/stderr"
  RC=$?
  [[ $RC == 1 ]] || fail "exit $RC without a display"
  [[ $(wc -l <"$WORK/stderr") == 1 ]] || fail "stderr is not one line: $(cat "$WORK/stderr")"
}

run_case
