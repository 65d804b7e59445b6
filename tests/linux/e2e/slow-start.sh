#!/usr/bin/env bash
# A switch that takes longer than the 100 ms close timer (a stand-in client
# library, slowed by KP_STANDIN_START_DELAY_MS): the tick is due when the
# window is shown, and the window must still reach the screen green before
# the tick closes it. Seen from outside the program by KP_GREEN_WATCH.
source "$(dirname "$0")/lib.sh"

case_slow_service_green() {
  local line seen watch_rc
  [[ -x ${KP_GREEN_WATCH:-} ]] || fail "KP_GREEN_WATCH names no watcher"
  echo "stand-in target" >"$WORK/target.fdb"
  coproc WATCH { exec "$KP_GREEN_WATCH" "$KP_CAPTION" 60; }
  OTHERS+=("$WATCH_PID")
  read -r -t 10 line <&"${WATCH[0]}" && [[ $line == ready ]] || fail "the watcher did not start"
  start "$WORK" "$WORK/target.fdb"
  read -r -t 60 seen <&"${WATCH[0]}"
  wait "$WATCH_PID"
  watch_rc=$?
  OTHERS=()
  wait_exit 20
  [[ $watch_rc == 0 ]] || fail "the window was not seen green while mapped: ${seen:-no answer}"
  [[ $RC == 0 ]] || fail "exit $RC"
}

run_case
