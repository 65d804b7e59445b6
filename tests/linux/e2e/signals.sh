#!/usr/bin/env bash
# Ended from outside: SIGTERM, SIGINT and SIGHUP end the program with 0 once
# the client library is loaded (a red window) and before it is (a missing file).
source "$(dirname "$0")/lib.sh"

case_signals() {
  # The shell starts background jobs with SIGINT ignored, and the program
  # keeps an ignored signal ignored, so the three get their default
  # disposition here.
  local target signal wid
  head -c 8192 /dev/urandom >"$WORK/junk.fdb"
  RUN_AS=(env --default-signal=INT,TERM,HUP)
  for target in "$WORK/junk.fdb" "$WORK/missing.fdb"; do
    for signal in TERM INT HUP; do
      start "$WORK" "$target"
      wid=$(window_id) || fail "no window for $target"
      if [[ $target == */junk.fdb ]]; then
        expect_colour "$wid" "$RED" "for $target"
        grep -q libfbclient "/proc/$PID/maps" || fail "the client library is not loaded"
      else
        ! grep -q libfbclient "/proc/$PID/maps" || fail "the client library is loaded for a missing file"
      fi
      kill -s "$signal" "$PID"
      wait_exit 5
      [[ $RC == 0 ]] || fail "SIG$signal ended the program on $target with $RC"
    done
  done
}

run_case
