#!/usr/bin/env bash
# The one way the tests and scripts start a private X server (Xvfb), at 96 dpi.
#   xvfb.sh start <display-number> <width>x<height> <state-dir>
#   xvfb.sh stop <state-dir>
# The state directory holds the server's pid and log; whoever started a server
# stops it through the same directory, by that pid. "start" returns once the
# server answers and the display's lock names it, and fails loudly, with the
# server's log, where another server holds the display.
# With KP_XVFB_AUTH=<file> the server admits only clients that present the
# cookie it writes there (as a desktop's X server does); others are refused.
# -noreset: without it Xvfb resets each time its last client disconnects, and
# a program that connects at that moment is refused ("Qt startet nicht").
set -euo pipefail

stop() {
  local state=$1 pid
  [[ -f "$state/xvfb.pid" ]] || return 0
  pid=$(cat "$state/xvfb.pid")
  # The pid may have been reused since: only an Xvfb is ours to end.
  if [[ $(cat "/proc/$pid/comm" 2>/dev/null) == Xvfb ]]; then
    kill "$pid" 2>/dev/null || true
    # Gone before we return, so that the display is free for the next start.
    for _ in $(seq 100); do
      [[ -e /proc/$pid ]] || break
      sleep 0.1
    done
  fi
  rm -f "$state/xvfb.pid"
}

case "${1:-}" in
  start)
    [[ $# == 4 ]] || { echo "usage: xvfb.sh start <display> <WxH> <state-dir>" >&2; exit 2; }
    display=$2 size=$3 state=$4
    mkdir -p "$state"
    # A server left running from this state directory is ours: end it first.
    stop "$state"
    auth=()
    if [[ -n ${KP_XVFB_AUTH:-} ]]; then
      rm -f "$KP_XVFB_AUTH" && : >"$KP_XVFB_AUTH"
      xauth -q -f "$KP_XVFB_AUTH" add ":$display" . "$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')"
      auth=(-auth "$KP_XVFB_AUTH")
      export XAUTHORITY=$KP_XVFB_AUTH
    fi
    Xvfb ":$display" -screen 0 "${size}x24" -dpi 96 -nolisten tcp -noreset "${auth[@]}" >"$state/xvfb.log" 2>&1 &
    pid=$!
    echo "$pid" >"$state/xvfb.pid"
    deadline=$((SECONDS + 30))
    while ((SECONDS < deadline)) && kill -0 "$pid" 2>/dev/null; do
      # Another server on the same display would answer as well: only ours
      # counts, and the display's lock file names the server that holds it.
      if DISPLAY=":$display" xdpyinfo >/dev/null 2>&1; then
        [[ $(tr -d ' ' <"/tmp/.X$display-lock" 2>/dev/null) == "$pid" ]] && exit 0
        break
      fi
      sleep 0.1
    done
    echo "xvfb.sh: X server :$display did not come up as ours" >&2
    cat "$state/xvfb.log" >&2
    stop "$state"
    exit 1
    ;;
  stop)
    [[ $# == 2 ]] || { echo "usage: xvfb.sh stop <state-dir>" >&2; exit 2; }
    stop "$2"
    ;;
  *)
    echo "usage: xvfb.sh start <display> <WxH> <state-dir> | stop <state-dir>" >&2
    exit 2
    ;;
esac
