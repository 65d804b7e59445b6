#!/usr/bin/env bash
# Two programs on one database at once, on the in-process engine or on the
# server that FIREBIRD leads to: both end, the one that loses the race (if
# any) red and open until OK, and the database ends read-only.
source "$(dirname "$0")/lib.sh"

# True once each of the programs $@ that still runs shows its window.
every_window_shown() {
  local pid
  for pid in "$@"; do
    kill -0 "$pid" 2>/dev/null || continue
    program_window "$pid" >/dev/null || return 1
  done
}

# The programs $@ were started together on one database. A success closes
# itself at once; a window still open two seconds after every window showed
# must be red and stay open until OK. Both windows stand at the same place,
# so each one left is raised before its colour is read. Every ending has
# exit code 0. Prints what became of each.
settle_meeting() {
  local pid wid outcomes=()
  poll 20 every_window_shown "$@" || fail "a program never showed its window"
  sleep 2
  for pid in "$@"; do
    PID=$pid
    if ! still_running; then
      wait "$PID"
      RC=$?
      PID=
      [[ $RC == 0 ]] || fail "a program that closed itself ended with $RC"
      outcomes+=(closed)
      continue
    fi
    wid=$(program_window "$pid") || fail "a program runs without its window"
    xdotool windowraise "$wid"
    expect_colour "$wid" "$RED" "in a window that stays open"
    press_enter "$wid"
    wait_exit 10
    [[ $RC == 0 ]] || fail "Enter on OK ended with $RC"
    outcomes+=(red)
  done
  echo "outcomes: ${outcomes[*]}"
}

case_meeting() {
  make_db "$WORK/shared.fdb"
  start "$WORK" "$WORK/shared.fdb"
  OTHERS=("$PID")
  start "$WORK" "$WORK/shared.fdb"
  OTHERS+=("$PID")
  settle_meeting "${OTHERS[@]}"
  OTHERS=()
  is_read_only "$WORK/shared.fdb" || fail "database is not read-only afterwards"
}

run_case
