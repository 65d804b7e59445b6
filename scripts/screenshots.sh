#!/usr/bin/env bash
# Pictures of the window at 100 % and 200 % for docs/window.md: the red
# window of a file that is no database, with its folder, as a user sees it.
#   scripts/screenshots.sh [platform...]      platforms: linux windows (default: all)
# Writes docs/images/window-<platform>-<percent>.png, without metadata, so
# that an unchanged window gives unchanged files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
images=$root/docs/images
percents=(100 200)
work=$(mktemp -d)
at_exit=()
cleanup() {
  local command
  for command in "${at_exit[@]}"; do eval "$command" || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The target every platform shows: not a database, in a folder whose name
# does not depend on where the script runs.
mkdir -p "$work/srv/kestrum"
echo "no database" >"$work/srv/kestrum/Kestrum.DAT"
target=srv/kestrum/Kestrum.DAT

# Stores picture $1 as docs/images/window-$2-$3.png.
keep() {
  mkdir -p "$images"
  convert "$1" -strip -define png:compression-level=9 "PNG24:$images/window-$2-$3.png"
  echo "$images/window-$2-$3.png"
}

# Waits up to $1 seconds for a command to succeed.
poll() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# ---------------------------------------------------------------- Linux
# The Linux program (release build) under a private Xvfb (KP_SHOT_DISPLAY,
# or the first free display from 70), with Xft.dpi 96 x percent / 100 in the
# X resource database, as a desktop at that scale sets it.

free_display() {
  local number
  for number in $(seq 70 270); do
    [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]] || { echo "$number"; return 0; }
  done
  return 1
}

linux_window() { xdotool search --onlyvisible --name '^Kestrum.dat Patch$' 2>/dev/null | head -1 | grep .; }

# The window shows red at a point of its client area once it is drawn.
linux_drawn_red() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  [[ $(import -window root -crop "1x1+$((X + 12))+$((Y + 110))" -depth 8 txt:- | tail -1) == *"#FF0000"* ]]
}

linux_screenshots() {
  scripts/deps/run.sh
  scripts/deps/screenshots.sh
  cmake --preset linux-release >/dev/null
  cmake --build --preset linux-release --target kestrum-patch >/dev/null
  local program=$root/build/linux-release/src/program/kestrum-patch display percent pid wid
  display=${KP_SHOT_DISPLAY:-$(free_display)} || { echo "screenshots.sh: no free X display" >&2; exit 1; }
  tests/support/xvfb.sh start "$display" 1366x768 "$work/xvfb"
  at_exit+=("tests/support/xvfb.sh stop \"$work/xvfb\"")
  export DISPLAY=:$display
  for percent in "${percents[@]}"; do
    echo "Xft.dpi: $((96 * percent / 100))" | xrdb -nocpp -merge
    (cd "$work" && exec env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS \
      -u QT_ENABLE_HIGHDPI_SCALING -u FIREBIRD "$program" "$target") >/dev/null 2>&1 &
    pid=$!
    at_exit+=("kill $pid 2>/dev/null")
    wid=$(poll 20 linux_window) || { echo "screenshots.sh: no window at $percent %" >&2; exit 1; }
    poll 20 linux_drawn_red "$wid" || { echo "screenshots.sh: the window at $percent % is not red" >&2; exit 1; }
    import -window "$wid" "$work/linux-$percent.png"
    keep "$work/linux-$percent.png" linux "$percent"
    xdotool windowfocus --sync "$wid" key Return
    wait "$pid" || true
  done
}

# -------------------------------------------------------------- Windows
# The Windows program under Wine, at 96 and 192 dpi: not made yet.

windows_screenshots() {
  echo "screenshots.sh: no Windows pictures yet" >&2
}

# ------------------------------------------------------------------ main
(($#)) || set -- linux windows
for platform in "$@"; do
  case $platform in
    linux) linux_screenshots ;;
    windows) windows_screenshots ;;
    *) echo "usage: scripts/screenshots.sh [linux] [windows]" >&2; exit 2 ;;
  esac
done
