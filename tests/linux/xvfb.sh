#!/usr/bin/env bash
# Starts or stops a private X server for the window tests.
#   xvfb.sh start <display-number> <width>x<height> <state-dir>
#   xvfb.sh stop <state-dir>
set -euo pipefail

stop() {
  local state=$1
  if [[ -f "$state/xvfb.pid" ]]; then
    kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
    rm -f "$state/xvfb.pid"
  fi
}

case "$1" in
  start)
    display=$2 size=$3 state=$4
    mkdir -p "$state"
    # A server left running from this state directory is ours: end it first.
    stop "$state"
    Xvfb ":$display" -screen 0 "${size}x24" -dpi 96 -nolisten tcp -noreset >"$state/xvfb.log" 2>&1 &
    pid=$!
    echo "$pid" >"$state/xvfb.pid"
    for _ in $(seq 100); do
      kill -0 "$pid" 2>/dev/null || break
      # Another server on the same display would answer as well: only ours
      # counts, and the display's lock file names the server that holds it.
      if DISPLAY=":$display" xdpyinfo >/dev/null 2>&1; then
        [[ $(tr -d ' ' <"/tmp/.X$display-lock" 2>/dev/null) == "$pid" ]] && exit 0
        break
      fi
      sleep 0.1
    done
    echo "xvfb.sh: X server :$display did not come up" >&2
    cat "$state/xvfb.log" >&2
    stop "$state"
    exit 1
    ;;
  stop)
    stop "$2"
    ;;
  *)
    echo "usage: xvfb.sh start <display> <WxH> <state-dir> | stop <state-dir>" >&2
    exit 2
    ;;
esac
