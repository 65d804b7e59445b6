#!/usr/bin/env bash
# The window on Wayland: Weston's headless backend as the compositor, in a
# runtime directory of the case's own. With DISPLAY naming an X server that
# is gone, the window opens on Wayland, turns green and closes by itself;
# with both answering, it stays on X11, where it can place itself.
source "$(dirname "$0")/lib.sh"

SOCKET=kp-wayland

# Starts Weston on $SOCKET in $XDG; its log is $WORK/weston.log.
start_weston() {
  XDG=$WORK/xdg
  mkdir -m 0700 "$XDG"
  env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$XDG" \
    weston --backend=headless-backend.so --socket="$SOCKET" --no-config --idle-time=0 --log="$WORK/weston.log" \
    >/dev/null 2>&1 &
  WESTON_PID=$!
  OTHERS+=("$WESTON_PID")
  poll 20 test -S "$XDG/$SOCKET" || fail "Weston did not come up: $(tail -5 "$WORK/weston.log")"
}

case_wayland_compositor() {
  command -v weston >/dev/null || skip "no weston here"
  local dead wid
  start_weston
  dead=$(free_display_number 7600) || fail "no free display number"

  make_db "$WORK/base.fdb"
  RUN_AS=(env -u QT_QPA_PLATFORM DISPLAY=":$dead" WAYLAND_DISPLAY="$SOCKET" XDG_RUNTIME_DIR="$XDG"
          KESTRUM_PATCH_LOG="$WORK/record.log")
  start "$WORK" "$WORK/base.fdb"
  wait_exit 20
  [[ $RC == 0 ]] || fail "status $RC (timeout: not closed within 20 s) on Wayland; stderr: $(cat "$WORK/stderr")"
  is_read_only "$WORK/base.fdb" || fail "not read-only"
  # A window, not the terminal's report; its outcome from its own record.
  [[ ! -s $WORK/stdout ]] || fail "the terminal's report instead of a window: $(cat "$WORK/stdout")"
  [[ $(cut -d' ' -f2- "$WORK/record.log") == "kestrum-patch: $WORK/base.fdb: korrigiert" ]] ||
    fail "record: $(cat "$WORK/record.log")"
  kill -0 "$WESTON_PID" 2>/dev/null || fail "Weston ended with the window"

  # Both answer: X11, as without Wayland. On the default name, whose close
  # timer leaves 5 s to find the window there.
  mkdir "$WORK/second"
  make_db "$WORK/second/Kestrum.DAT"
  RUN_AS=(env -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$SOCKET" XDG_RUNTIME_DIR="$XDG")
  start "$WORK/second"
  wid=$(window_id) || fail "no window on the X server while both answer; stderr: $(cat "$WORK/stderr"); stdout: $(cat "$WORK/stdout")"
  expect_colour "$wid" "$GREEN" "with both displays"
  wait_exit 20
  [[ $RC == 0 ]] || fail "the X11 window ended with $RC"
  is_read_only "$WORK/second/Kestrum.DAT" || fail "not read-only from the X11 window"
}

run_case
