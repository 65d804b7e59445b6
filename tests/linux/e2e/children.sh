#!/usr/bin/env bash
# What the program and the libraries in it start begins as the program was
# started: Qt's D-Bus autolaunch, where a display is set and no session bus
# is, starts dbus-launch and a dbus-daemon that outlive the program. None of
# them may have SIGINT, SIGTERM or SIGHUP blocked or, beyond what was ignored
# at the program's start (nohup), ignored; each ends on SIGTERM. (Both
# install their own SIGHUP handler, so an inherited SIG_IGN cannot be seen.)
# Each run has an X server of its own, so that no bus that an earlier run
# left on the tests' display is found instead of a new one.
# The same holds for a child that the client library starts during its call
# (a stand-in library from KP_STANDIN_DIR), with exec and without, from the
# calling thread and from a thread of the library's own that has every
# signal blocked; SIGTERM sent to a child without exec ends that child, not
# the program.
source "$(dirname "$0")/lib.sh"

XVFB=$E2E_DIR/../../support/xvfb.sh

# The processes whose environment holds KP_CHILDREN_MARK=$1, the program aside.
marked_processes() {
  local file pid
  while read -r file; do
    pid=${file#/proc/}
    pid=${pid%/environ}
    [[ $pid == "${PID:-}" ]] || echo "$pid"
  done < <(grep -lzx "KP_CHILDREN_MARK=$1" /proc/[0-9]*/environ 2>/dev/null)
}

none_alive() {
  local pid
  for pid in "$@"; do [[ -e /proc/$pid ]] && return 1; done
  return 0
}

# Runs the program with environment $2... on its own X server, marked $1,
# until it has started its helpers; CHILDREN holds their process ids.
run_with_fresh_display() {
  local mark=$1 number
  shift
  "$XVFB" start auto 640x480 "$WORK/xvfb-$mark" >/dev/null || fail "no X server of the case's own"
  AT_EXIT+=("\"$XVFB\" stop \"$WORK/xvfb-$mark\"")
  number=$(cat "$WORK/xvfb-$mark/display")
  RUN_AS=(env -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" DISPLAY=":$number"
          KP_CHILDREN_MARK="$mark")
  start "$WORK" "$WORK/missing.fdb"
  CHILDREN=()
  # The window waits for OK on a missing file; meanwhile the autolaunch runs.
  poll 20 found_children "$mark" ||
    fail "nothing was started: no autolaunched bus to look at; stderr: $(cat "$WORK/stderr")"
  OTHERS+=("${CHILDREN[@]}")
}

found_children() {
  mapfile -t CHILDREN < <(marked_processes "$1")
  local pid
  for pid in "${CHILDREN[@]}"; do [[ $(cat "/proc/$pid/comm" 2>/dev/null) == dbus-daemon ]] && return 0; done
  return 1
}

case_clean_children() {
  command -v dbus-launch >/dev/null || skip "no dbus-launch here: Qt's autolaunch starts nothing"
  local pid blocked ignored names

  # Started as from a terminal: the three with their default actions.
  run_with_fresh_display plain --default-signal=INT,TERM,HUP
  still_running || fail "the program ended: $(cat "$WORK/stderr")"
  for pid in "${CHILDREN[@]}"; do
    names+=" $(cat "/proc/$pid/comm")"
    blocked=$(termination_signals_in "$pid" SigBlk)
    ignored=$(termination_signals_in "$pid" SigIgn)
    [[ -z $blocked ]] || fail "$(cat "/proc/$pid/comm") ($pid) has $blocked blocked"
    [[ -z $ignored ]] || fail "$(cat "/proc/$pid/comm") ($pid) has $ignored ignored"
  done
  echo "started:$names"
  kill -TERM "$PID"
  wait_exit 5
  [[ $RC == 0 ]] || fail "the program ended with $RC on SIGTERM"
  kill -TERM "${CHILDREN[@]}" 2>/dev/null
  poll 10 none_alive "${CHILDREN[@]}" || fail "still running 10 s after SIGTERM: $(marked_processes plain)"

  # Started under nohup: SIGHUP stays ignored in the program, and nothing is
  # blocked in what it starts.
  run_with_fresh_display nohup --default-signal=INT,TERM --ignore-signal=HUP
  kill -HUP "$PID"
  sleep 0.5
  still_running || fail "SIGHUP, ignored at the start, ended the program"
  for pid in "${CHILDREN[@]}"; do
    blocked=$(termination_signals_in "$pid" SigBlk)
    ignored=$(termination_signals_in "$pid" SigIgn)
    [[ -z $blocked ]] || fail "under nohup, $(cat "/proc/$pid/comm") ($pid) has $blocked blocked"
    [[ -z ${ignored/HUP/} ]] || fail "under nohup, $(cat "/proc/$pid/comm") ($pid) ignores $ignored"
  done
  kill -TERM "$PID"
  wait_exit 5
  [[ $RC == 0 ]] || fail "the program under nohup ended with $RC on SIGTERM"
  kill -TERM "${CHILDREN[@]}" 2>/dev/null
  poll 10 none_alive "${CHILDREN[@]}" || fail "under nohup, still running 10 s after SIGTERM"
}

# The stand-in's log line for how child $1 ended; fails when it has not.
child_ended() { CHILD_END=$(grep -x "child $1 ended .*" "$WORK/calls.log"); }
child_ended_or_program_gone() { child_ended "$1" || has_ended; }

case_client_library_children() {
  [[ -d ${KP_STANDIN_DIR:-} ]] || fail "KP_STANDIN_DIR names no stand-in library"
  echo "stand-in target" >"$WORK/target.fdb"
  local entry kind from child blocked ignored
  # How the child starts | from which thread of the library
  for entry in "plain calling" "exec calling" "plain thread" "exec thread"; do
    read -r kind from <<<"$entry"
    : >"$WORK/calls.log"
    # A terminal run: a signal that reached the program would end it with 143.
    RUN_AS=(env -u DISPLAY -u WAYLAND_DISPLAY --default-signal=INT,TERM,HUP LD_LIBRARY_PATH="$KP_STANDIN_DIR"
            KP_STANDIN_LOG="$WORK/calls.log" KP_STANDIN_FORK="$kind" KP_STANDIN_FORK_FROM="$from"
            KP_STANDIN_START_DELAY_MS=20000)
    start "$WORK" "$WORK/target.fdb"
    poll 10 grep -qx 'child [0-9]*' "$WORK/calls.log" ||
      fail "$entry: no child was started: $(cat "$WORK/calls.log") $(cat "$WORK/stderr")"
    child=$(sed -n 's/^child \([0-9]*\)$/\1/p' "$WORK/calls.log")
    OTHERS+=("$child")
    AT_EXIT+=("kill -KILL $child 2>/dev/null")
    if [[ $kind == exec ]]; then
      poll 5 grep -qx sleep "/proc/$child/comm" || fail "$entry: the child did not run sleep"
    fi
    blocked=$(termination_signals_in "$child" SigBlk)
    ignored=$(termination_signals_in "$child" SigIgn)
    [[ -z $blocked ]] || fail "$entry: the child has $blocked blocked"
    [[ -z $ignored ]] || fail "$entry: the child ignores $ignored"
    kill -TERM "$child"
    poll 5 child_ended_or_program_gone "$child"
    if ! child_ended "$child"; then
      still_running || { wait_exit 1; fail "$entry: SIGTERM sent to the child ended the program with $RC"; }
      fail "$entry: the child did not end on SIGTERM within 5 s: $(cat "$WORK/calls.log")"
    fi
    [[ $CHILD_END == "child $child ended by signal 15" ]] || fail "$entry: $CHILD_END, not by SIGTERM"
    # The call returns once its child has ended; a signal that reached the
    # program would have ended it with 143 meanwhile.
    wait_exit 10
    [[ $RC == 0 ]] || fail "$entry: the program ended with $RC, not 0; stderr: $(cat "$WORK/stderr")"
    [[ $(sed -n 2p "$WORK/stdout") == "Ergebnis: korrigiert" ]] || fail "$entry: report: $(cat "$WORK/stdout")"
    echo "$entry: the child ended on SIGTERM, the program went on"
  done
}

run_case
