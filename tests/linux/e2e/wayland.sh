#!/usr/bin/env bash
# The window on Wayland: Weston's headless backend as the compositor, in a
# runtime directory of the case's own. With DISPLAY naming an X server that
# is gone, the window opens on Wayland, turns green and closes by itself;
# with both answering, it stays on X11, where it can place itself. On an
# output of scale 2 the whole window is drawn at twice its size.
source "$(dirname "$0")/lib.sh"

SOCKET=kp-wayland

# Starts Weston on $SOCKET in a runtime directory $XDG of its own, with
# further options $@; its log is $WORK/weston.log.
start_weston() {
  XDG=$(mktemp -d "$WORK/xdg.XXXX")
  env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$XDG" \
    weston --backend=headless-backend.so --socket="$SOCKET" --no-config --idle-time=0 --log="$WORK/weston.log" \
    "$@" >/dev/null 2>&1 &
  WESTON_PID=$!
  OTHERS+=("$WESTON_PID")
  poll 20 test -S "$XDG/$SOCKET" || fail "Weston did not come up: $(tail -5 "$WORK/weston.log")"
}

stop_weston() {
  kill "$WESTON_PID"
  wait "$WESTON_PID"
  OTHERS=()
}

case_wayland_compositor() {
  command -v weston >/dev/null || skip "no weston here"
  local dead
  start_weston
  claim_display_number 7600
  dead=$CLAIMED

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
  expect_switched_window "$WORK/second/Kestrum.DAT" "on the X server while both displays answer"
}

# The whole output as Weston's screenshooter takes it, into $1; the output's
# client area must show a red window with its button.
shoot_output() {
  local red x y w h
  rm -rf "$WORK/shots" && mkdir "$WORK/shots"
  (cd "$WORK/shots" && env -u DISPLAY WAYLAND_DISPLAY="$SOCKET" XDG_RUNTIME_DIR="$XDG" weston-screenshooter) \
    >/dev/null 2>&1 || return 1
  mv "$WORK/shots"/*.png "$1" 2>/dev/null || return 1
  red=$(red_box "$1")
  [[ $red != none ]] || return 1
  read -r x y w h <<<"$red"
  convert "$1" -crop "${w}x$h+$x+$y" +repage "$1.client.png" && [[ $(button_box "$1.client.png") != none ]]
}

# The red window of a file that is no database on a Weston output of scale
# $1; its client area's picture goes to $WORK/client-$1.png.
shoot_red_window_at_scale() {
  local x y w h
  # Only with --debug does Weston take screenshots; the headless backend
  # draws only with a renderer.
  start_weston --use-pixman --debug --width=1024 --height=768 --scale="$1"
  RUN_AS=(env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$SOCKET" XDG_RUNTIME_DIR="$XDG")
  start "$WORK" "$WORK/data/Kestrum.DAT"
  poll 20 shoot_output "$WORK/output-$1.png" ||
    fail "no red window with a button on the output at scale $1; stderr: $(cat "$WORK/stderr")"
  mv "$WORK/output-$1.png.client.png" "$WORK/client-$1.png"
  kill -TERM "$PID"
  wait_exit 5
  [[ $RC == 0 ]] || fail "SIGTERM ended the window at scale $1 with $RC (timeout: not within 5 s)"
  stop_weston
}

case_wayland_output_scale() {
  # An output of scale 2, as Weston's headless backend makes it: the window's
  # client area and all in it drawn at twice the size it has at scale 1.
  command -v weston >/dev/null || skip "no weston here"
  command -v weston-screenshooter >/dev/null || skip "no weston-screenshooter here"
  mkdir "$WORK/data"
  echo "no database" >"$WORK/data/Kestrum.DAT"
  shoot_red_window_at_scale 1
  shoot_red_window_at_scale 2
  local one two
  one=$(identify -format '%w %h' "$WORK/client-1.png")
  two=$(identify -format '%w %h' "$WORK/client-2.png")
  [[ $two == "$((${one% *} * 2)) $((${one#* } * 2))" ]] ||
    fail "client area $two at scale 2, $one at scale 1"
  expect_scaled_picture "$WORK/client-1.png" "$WORK/client-2.png" 2
}

run_case
