#!/usr/bin/env bash
# Where the window stands and how big it is, with no window manager (Xvfb
# alone) and with one that draws a frame.
source "$(dirname "$0")/lib.sh"

EXPECTED_RECTANGLE=405,157,556,137

# The window alone as "x,y,width,height"; sets RECTANGLE.
placed_at() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  RECTANGLE="$X,$Y,$WIDTH,$HEIGHT"
  [[ $RECTANGLE == "$2" ]]
}

case_window_placement_and_enter() {
  # A target that does not exist leaves the window open and untouched.
  local wid
  start "$WORK" "$WORK/nothing-here.fdb"
  wid=$(window_id) || fail "no window"
  RECTANGLE=
  poll 10 placed_at "$wid" "$EXPECTED_RECTANGLE" || fail "window at ${RECTANGLE:-unread}"
  xprop -id "$wid" _NET_WM_ICON | grep -q 'Icon (' || fail "no icon in the title bar"
  expect_no_outcome "$wid" "a missing file"
}

# The window manager is up once the root window names its check window and
# that window names itself (a name left by an earlier manager names a window
# that is gone).
window_manager_ready() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
  [[ -n $check ]] && xprop -id "$check" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id # $check\$"
}

# Frame and window together, as "x,y,width,height", once the window manager
# reports the frame; sets OUTER.
outer_rectangle() {
  local l r t b info x y w h
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -nE 's/.*= //; s/,//gp')
  [[ -n ${t:-} && $t -gt 0 ]] || { OUTER="no frame reported"; return 1; }
  info=$(xwininfo -id "$1")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/.*Width: *//p' <<<"$info")
  h=$(sed -n 's/.*Height: *//p' <<<"$info")
  OUTER="$((x - l)),$((y - t)),$((w + l + r)),$((h + t + b))"
}

frame_at() { outer_rectangle "$1" && [[ $OUTER == "$2" ]]; }

case_window_manager_frame() {
  # With a window manager the frame counts: frame and window together are
  # 556 x 137, and the frame's corner is where the window is placed.
  local wm wid
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  OTHERS+=("$wm")
  poll 20 window_manager_ready || fail "openbox did not take the screen"
  start "$WORK" "$WORK/nothing-here.fdb"
  wid=$(window_id) || fail "no window"
  OUTER=
  poll 10 frame_at "$wid" "$EXPECTED_RECTANGLE" || fail "outer rectangle: ${OUTER:-unread}"
  press_enter "$wid"
  wait_exit 10
  [[ $RC == 0 ]] || fail "exit $RC"
  # The next case finds the screen without a manager.
  kill "$wm"
  wait "$wm"
  OTHERS=()
}

run_case
