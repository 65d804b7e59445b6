#!/usr/bin/env bash
# The window at the desktop's scale, on an X server of the case's own whose
# resource database holds the Xft.dpi a desktop at 100, 150 or 200 % sets,
# with Qt's own scale variables where the entry sets them:
#   KP_XFT_DPI  the Xft.dpi written into the X resource database
#   KP_SCALE    the factor by which the whole window must grow; "rule" where
#               Qt's own scaling is off (QT_ENABLE_HIGHDPI_SCALING=0) and
#               the program's layout rule grows the window instead
# The reference is the window as the program drew it before Qt was let scale
# it: at 96 dpi, with QT_ENABLE_HIGHDPI_SCALING=0. At factor 1 the window
# must be that, pixel for pixel. At any other factor it must be that, grown:
# its rectangle (centred and a quarter of the way down with the grown size),
# what is drawn on it, the "OK" button, and nothing reaching the window's
# edges (a scroll bar, a cut-off label). Where the rule grows it, the
# window must be larger than the reference and on the screen, with
# everything drawn well inside it.
source "$(dirname "$0")/lib.sh"

XVFB=$E2E_DIR/../../support/xvfb.sh
SCREEN_WIDTH=1366
SCREEN_HEIGHT=768
# Qt's own scale settings, which the reference run must not see.
QT_SCALE_VARIABLES=(QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_SCALE_FACTOR_ROUNDING_POLICY QT_USE_PHYSICAL_DPI)

# Starts an X server of the case's own and makes it the display of everything here.
own_display() {
  "$XVFB" start auto "${SCREEN_WIDTH}x$SCREEN_HEIGHT" "$WORK/xvfb" >/dev/null || fail "no X server of the case's own"
  AT_EXIT+=("\"$XVFB\" stop \"$WORK/xvfb\"")
  export DISPLAY=:$(cat "$WORK/xvfb/display")
}

# Writes Xft.dpi $1 into the X resource database, as a desktop's settings do.
set_xft_dpi() {
  echo "Xft.dpi: $1" | xrdb -nocpp -merge || fail "xrdb cannot write to $DISPLAY"
  [[ $(xrdb -query | sed -n 's/^Xft.dpi:[[:space:]]*//p') == "$1" ]] || fail "Xft.dpi is not $1: $(xrdb -query)"
}

# Shows the red window of a file that is no database, with the folder on the
# second label; leaves its rectangle "x y w h" in RECT and its picture in $1.
# "OK" must then end it.
shoot_red_window() {
  local X Y WIDTH HEIGHT SCREEN WINDOW wid
  start "$WORK" "$WORK/data/Kestrum.DAT"
  wid=$(window_id) || fail "no window; stderr: $(cat "$WORK/stderr")"
  expect_colour "$wid" "$RED" "for a file that is no database"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  RECT="$X $Y $WIDTH $HEIGHT"
  import -window "$wid" "$1" || fail "no picture of the window"
  press_enter "$wid"
  wait_exit 10
  [[ $RC == 0 ]] || fail "OK ended the program with $RC"
}

# Window $2 ("x y w h") and its picture $WORK/scaled.png, grown by the
# layout rule from reference rectangle $1: larger, wholly on the screen (it
# is placed by the stored size, before the font is measured), everything
# drawn at least MARGIN pixels inside it.
MARGIN=8
expect_grown_by_rule() {
  local x y width height drawn w h reference_width reference_height
  read -r _ _ reference_width reference_height <<<"$1"
  read -r x y width height <<<"$2"
  ((width > reference_width && height > reference_height)) || fail "window $2 (x y w h) not larger than $1"
  ((x >= 0 && y >= 0 && x + width <= SCREEN_WIDTH && y + height <= SCREEN_HEIGHT)) ||
    fail "window at $2 (x y w h), not wholly on the screen"
  drawn=$(drawn_box "$WORK/scaled.png")
  [[ $drawn != none ]] || fail "nothing drawn"
  read -r x y w h <<<"$drawn"
  ((x >= MARGIN && y >= MARGIN && x + w <= width - MARGIN && y + h <= height - MARGIN)) ||
    fail "drawn at $drawn (x y w h) in a window of $width x $height: at an edge"
  [[ $(button_box "$WORK/scaled.png") != none ]] || fail "no OK button drawn"
}

case_scale() {
  [[ -n ${KP_XFT_DPI:-} && -n ${KP_SCALE:-} ]] || fail "KP_XFT_DPI and KP_SCALE must be set"
  own_display
  mkdir "$WORK/data"
  echo "no database" >"$WORK/data/Kestrum.DAT"

  set_xft_dpi 96
  RUN_AS=(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${QT_SCALE_VARIABLES[@]/#/-u}" QT_ENABLE_HIGHDPI_SCALING=0)
  shoot_red_window "$WORK/reference.png"
  local reference_rect=$RECT

  set_xft_dpi "$KP_XFT_DPI"
  RUN_AS=(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
  shoot_red_window "$WORK/scaled.png"

  local width height x y
  read -r x y width height <<<"$RECT"
  if [[ $KP_SCALE == 1 ]]; then
    [[ $RECT == "$reference_rect" ]] || fail "window at $RECT (x y w h), not $reference_rect as before"
    [[ $(compare -metric AE "$WORK/reference.png" "$WORK/scaled.png" null: 2>&1) == 0 ]] ||
      fail "the window is not drawn as before, pixel for pixel"
    return 0
  fi

  if [[ $KP_SCALE == rule ]]; then
    expect_grown_by_rule "$reference_rect" "$x $y $width $height"
    return 0
  fi

  # Qt rounds the grown size to whole pixels. The place is worked out in
  # Qt's unscaled pixels, where the division truncates: up to one of them off.
  awk -v s="$KP_SCALE" -v x="$x" -v y="$y" -v w="$width" -v h="$height" \
      -v sw="$SCREEN_WIDTH" -v sh="$SCREEN_HEIGHT" -v r="$reference_rect" 'BEGIN {
    split(r, ref, " ")
    if (w - ref[3] * s > 1 || ref[3] * s - w > 1 || h - ref[4] * s > 1 || ref[4] * s - h > 1) exit 1
    if (x - (sw - w) / 2 > s || (sw - w) / 2 - x > s || y - (sh - h) / 4 > s || (sh - h) / 4 - y > s) exit 1
  }' || fail "window at $RECT (x y w h); expected the reference's $reference_rect grown by $KP_SCALE," \
             "centred and a quarter of the way down"

  # Everything drawn, the button alone, and the labels (left of the button)
  # alone each grow with the window; what a scroll bar or a cut-off label
  # would draw at an edge falls outside the grown boxes.
  expect_scaled_picture "$WORK/reference.png" "$WORK/scaled.png" "$KP_SCALE"
}

run_case
