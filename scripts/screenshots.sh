#!/usr/bin/env bash
# Pictures of the window at 100 % and 200 % for docs/window.md: the red
# window of a file that is no database, with its folder, as a user sees it.
#   scripts/screenshots.sh [platform...]      platforms: linux windows (default: all)
# Writes docs/images/window-<platform>-<percent>.png, without metadata, so
# that an unchanged window gives unchanged files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# Wine's programs with the address space that Debian's Wine can always start
# in (tests/wine/fixed-layout.sh); the Linux window is drawn the same either way.
[[ -n ${KP_FIXED_LAYOUT:-} ]] || exec tests/wine/fixed-layout.sh "$0" "$@"
# shellcheck source=tests/support/lib.sh
source tests/support/lib.sh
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

# picture_of <pid> <platform> <percent> <seconds>: waits up to <seconds> for
# the started program's window to be drawn red, keeps its picture, and
# presses "OK" to end the program.
picture_of() {
  local pid=$1 platform=$2 percent=$3 seconds=$4 wid
  at_exit+=("kill $pid 2>/dev/null")
  wid=$(poll "$seconds" program_window) || { echo "screenshots.sh: no $platform window at $percent %" >&2; exit 1; }
  poll 20 drawn_red "$wid" || { echo "screenshots.sh: the $platform window at $percent % is not red" >&2; exit 1; }
  import -window "$wid" "$work/$platform-$percent.png"
  keep "$work/$platform-$percent.png" "$platform" "$percent"
  xdotool windowfocus --sync "$wid" key Return
  wait "$pid" || true
}

# ---------------------------------------------------------------- Linux
# The Linux program (release build) under a private Xvfb (on a free display,
# or KP_SHOT_DISPLAY), with Xft.dpi 96 x percent / 100 in the X resource
# database, as a desktop at that scale sets it.


# The window shows red at a point of its client area once it is drawn, left
# of and below every control.
drawn_red() {
  # shellcheck disable=SC2034  # all six are set by xdotool's --shell output
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  [[ $(import -window root -crop "1x1+$((X + 12))+$((Y + HEIGHT - 12))" -depth 8 txt:- | tail -1) == *"#FF0000"* ]]
}

linux_screenshots() {
  scripts/deps/run.sh
  scripts/deps/screenshots.sh
  cmake --preset linux-release >/dev/null
  cmake --build --preset linux-release --target kestrum-patch >/dev/null
  local program=$root/build/linux-release/src/program/kestrum-patch percent
  at_exit+=("tests/support/xvfb.sh stop \"$work/xvfb\"")
  tests/support/xvfb.sh start "${KP_SHOT_DISPLAY:-auto}" 1366x768 "$work/xvfb"
  export DISPLAY=:$(cat "$work/xvfb/display")
  for percent in "${percents[@]}"; do
    echo "Xft.dpi: $((96 * percent / 100))" | xrdb -nocpp -merge
    (cd "$work" && exec env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS \
      -u QT_ENABLE_HIGHDPI_SCALING -u FIREBIRD "$program" "$target") >/dev/null 2>&1 &
    picture_of $! linux "$percent" 20
  done
}

# -------------------------------------------------------------- Windows
# The Windows program (x86_64 release build) under Wine, in a prefix of the
# script's own on a private Xvfb (on a free display, or KP_SHOT_WINE_DISPLAY),
# with the prefix's LogPixels at 96 x percent / 100, as Windows' display settings set it. No client library is
# there, so the window is red, with the reason why.


windows_screenshots() {
  scripts/deps/screenshots.sh
  scripts/deps/windows-screenshots.sh
  cmake --preset windows-release >/dev/null
  cmake --build --preset windows-release --target kestrum-patch >/dev/null
  local program=$root/build/windows-release/src/program/kestrum-patch.exe percent
  at_exit+=("tests/support/xvfb.sh stop \"$work/wine-xvfb\"")
  tests/support/xvfb.sh start "${KP_SHOT_WINE_DISPLAY:-auto}" 1366x768 "$work/wine-xvfb"
  export DISPLAY=:$(cat "$work/wine-xvfb/display") WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  at_exit+=("WINEPREFIX=\"$WINEPREFIX\" wineserver -k 2>/dev/null")
  wineboot -i >/dev/null 2>&1
  wineserver -w
  # With no window manager on the X server, Wine draws the frame and the title
  # bar itself, as Windows does.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  cp "$program" "$work/kestrum-patch.exe"
  for percent in "${percents[@]}"; do
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $((96 * percent / 100)) /f >/dev/null 2>&1
    (cd "$work" && exec wine "$work/kestrum-patch.exe" "${target//\//\\}") >/dev/null 2>&1 &
    picture_of $! windows "$percent" 60
  done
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
