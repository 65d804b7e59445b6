#!/usr/bin/env bash
# The one way the tests and scripts start a private X server (Xvfb), at 96 dpi.
#   xvfb.sh start <display-number|auto> <width>x<height> <state-dir>
#   xvfb.sh stop <state-dir>
# With "auto" the server takes the first display that no other server holds
# (-displayfd), so that runs beside each other never meet; a number is an
# override, and fails loudly, with the server's log, where another server
# holds that display. Either way the state directory holds the number the
# server took (<state-dir>/display, the number alone), its pid and its log;
# whoever started a server stops it through the same directory, by that pid.
# "start" returns once the server answers as ours.
# With KP_XVFB_AUTH=<file> the server admits only clients that present the
# cookie it writes there (as a desktop's X server does); others are refused.
# -noreset: without it Xvfb resets each time its last client disconnects, and
# a program that connects at that moment is refused ("Qt startet nicht").
set -euo pipefail

stop() {
  local state=$1 pid
  rm -f "$state/display"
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

# Fails the start: the server's log, and whatever it left running ended.
give_up() {
  echo "xvfb.sh: $1" >&2
  cat "$state/xvfb.log" >&2
  stop "$state"
  exit 1
}

case "${1:-}" in
  start)
    [[ $# == 4 ]] || { echo "usage: xvfb.sh start <display|auto> <WxH> <state-dir>" >&2; exit 2; }
    display=$2 size=$3 state=$4
    [[ $display == auto || $display =~ ^[0-9]+$ ]] || { echo "xvfb.sh: display '$display' is neither a number nor auto" >&2; exit 2; }
    mkdir -p "$state"
    # A server left running from this state directory is ours: end it first.
    stop "$state"
    # Made empty here: the server's shell opens it only once it has forked.
    : >"$state/displayfd"
    cookie=$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')
    auth=()
    if [[ -n ${KP_XVFB_AUTH:-} ]]; then
      # The server loads every cookie of its file, whatever display an entry
      # names; clients look theirs up by the display, added once it is known.
      rm -f "$KP_XVFB_AUTH" && : >"$KP_XVFB_AUTH"
      xauth -q -f "$KP_XVFB_AUTH" add ":${display/auto/0}" . "$cookie"
      auth=(-auth "$KP_XVFB_AUTH")
    fi
    where=(":$display")
    [[ $display != auto ]] || where=(-displayfd 3)
    Xvfb "${where[@]}" -screen 0 "${size}x24" -dpi 96 -nolisten tcp -noreset "${auth[@]}" \
      3>"$state/displayfd" >"$state/xvfb.log" 2>&1 &
    pid=$!
    echo "$pid" >"$state/xvfb.pid"
    deadline=$((SECONDS + 30))
    while ((SECONDS < deadline)) && kill -0 "$pid" 2>/dev/null; do
      if [[ $display == auto ]]; then
        # Written once the server listens, on the display whose sockets it
        # could make: no other server holds that one.
        [[ $(cat "$state/displayfd") =~ ^([0-9]+)$'\n'?$ ]] && [[ $(tail -c1 "$state/displayfd") == '' ]] ||
          { sleep 0.1; continue; }
        number=${BASH_REMATCH[1]}
        if [[ -n ${KP_XVFB_AUTH:-} ]]; then
          xauth -q -f "$KP_XVFB_AUTH" add ":$number" . "$cookie"
          [[ $number == 0 ]] || xauth -q -f "$KP_XVFB_AUTH" remove ":0"
        fi
        DISPLAY=":$number" XAUTHORITY=${KP_XVFB_AUTH:-${XAUTHORITY:-}} xdpyinfo >/dev/null 2>&1 ||
          give_up "X server :$number does not answer"
      else
        number=$display
        # Another server on the same display would answer as well: only ours
        # counts, and the display's lock file names the server that holds it.
        DISPLAY=":$number" XAUTHORITY=${KP_XVFB_AUTH:-${XAUTHORITY:-}} xdpyinfo >/dev/null 2>&1 ||
          { sleep 0.1; continue; }
        [[ $(cat "/tmp/.X$number-lock" 2>/dev/null | tr -d ' ') == "$pid" ]] ||
          give_up "X server :$number did not come up as ours"
      fi
      echo "$number" >"$state/display"
      exit 0
    done
    give_up "X server ${where[*]} did not come up"
    ;;
  stop)
    [[ $# == 2 ]] || { echo "usage: xvfb.sh stop <state-dir>" >&2; exit 2; }
    stop "$2"
    ;;
  *)
    echo "usage: xvfb.sh start <display|auto> <WxH> <state-dir> | stop <state-dir>" >&2
    exit 2
    ;;
esac
