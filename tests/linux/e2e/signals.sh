#!/usr/bin/env bash
# Ended from outside: SIGTERM, SIGINT and SIGHUP end the program with 0 once
# the client library is loaded (a red window) and before it is (a missing
# file); within a second while the switch blocks in the client library before
# the window is shown, while the display check faces a display that never
# accepts, while Qt waits on a frozen X server, and with 128 + the signal's
# number while the switch blocks after the window module gave up.
# KP_STANDIN_DIR names the folder of a stand-in client library (libfbclient.so.2).
source "$(dirname "$0")/lib.sh"

SILENT_LISTENER=$E2E_DIR/../../support/silent_listener.py
XVFB=$E2E_DIR/../../support/xvfb.sh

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

case_signal_in_slow_switch() {
  # The stand-in's start call takes 6 s; the window waits for its outcome,
  # hidden. A signal 1 s into the call ends the program within a second, with
  # 0 as closing the window does, and nothing is switched.
  [[ -d ${KP_STANDIN_DIR:-} ]] || fail "KP_STANDIN_DIR names no stand-in library"
  local signal
  echo "stand-in target" >"$WORK/target.fdb"
  cp "$WORK/target.fdb" "$WORK/before"
  RUN_AS=(env --default-signal=INT,TERM,HUP LD_LIBRARY_PATH="$KP_STANDIN_DIR" KP_STANDIN_LOG="$WORK/calls.log"
          KP_STANDIN_START_DELAY_MS=6000)
  for signal in TERM INT HUP; do
    : >"$WORK/calls.log"
    start "$WORK" "$WORK/target.fdb"
    poll 10 grep -q '^start' "$WORK/calls.log" || fail "the start call was never made: $(cat "$WORK/stderr")"
    sleep 1
    still_running || fail "ended by itself during the start call"
    kill -s "$signal" "$PID"
    wait_exit 1
    [[ $RC == 0 ]] || fail "SIG$signal 1 s into the start call: status $RC (timeout: not ended within 1 s), not 0"
    cmp -s "$WORK/target.fdb" "$WORK/before" || fail "the target changed"
  done
}

case_signal_after_window_fallback() {
  # A display there, and a Qt platform that does not exist: the window module
  # gives up and the run goes on in the terminal. A signal while the switch
  # then blocks in the client library ends it as in any terminal run, with
  # 128 + its number, within a second.
  [[ -d ${KP_STANDIN_DIR:-} ]] || fail "KP_STANDIN_DIR names no stand-in library"
  local signal expected
  echo "stand-in target" >"$WORK/target.fdb"
  RUN_AS=(env --default-signal=INT,TERM,HUP -u WAYLAND_DISPLAY QT_QPA_PLATFORM=kestrum-no-such-platform
          LD_LIBRARY_PATH="$KP_STANDIN_DIR" KP_STANDIN_LOG="$WORK/calls.log" KP_STANDIN_START_DELAY_MS=6000)
  for signal in TERM INT HUP; do
    : >"$WORK/calls.log"
    start "$WORK" "$WORK/target.fdb"
    poll 10 grep -q '^start' "$WORK/calls.log" || fail "the start call was never made: $(cat "$WORK/stderr")"
    grep -q '^kestrum-patch: kein Fenster: .*kestrum-no-such-platform' "$WORK/stderr" ||
      fail "no fallback from the window: $(cat "$WORK/stderr")"
    kill -s "$signal" "$PID"
    wait_exit 1
    expected=$((128 + $(kill -l "$signal")))
    [[ $RC == "$expected" ]] ||
      fail "SIG$signal after the fallback: status $RC (timeout: not ended within 1 s), not $expected"
  done
}

# Starts a silent listener (silent_listener.py) of kind $1 at $2; fails
# when it ends instead (a port in use) or is not ready within 10 s.
start_silent_listener() {
  local out pid
  out=$(mktemp "$WORK/listener.XXXX")
  "$SILENT_LISTENER" "$1" "$2" >"$out" 2>&1 &
  pid=$!
  OTHERS+=("$pid")
  poll 10 ready_or_ended "$out" "$pid"
  grep -qx ready "$out"
}
ready_or_ended() { grep -qx ready "$1" || pid_ended "$2"; }

case_signal_in_display_check() {
  # A compositor socket and an X display on TCP (as ssh forwards one) that
  # listen but never accept.
  local number
  start_silent_listener unix "$WORK/silent-wayland" || fail "the silent Wayland socket did not come up"
  for number in $(seq 7000 7100) none; do
    [[ $number == none ]] && fail "no free port for a silent X display"
    claim_display_number "$number"
    number=$CLAIMED
    start_silent_listener tcp $((6000 + number)) && break
  done
  local silent_x=DISPLAY=localhost:$number silent_wayland=WAYLAND_DISPLAY=$WORK/silent-wayland

  # Left alone, the check gives up on each and the run goes to the terminal.
  # It waits 200 ms for each display named at most: the line that says there
  # is no window, written as the check ends, comes within a second for each
  # (a check that waited ten times as long would take 2 s for each).
  local named named_displays started elapsed_ms display
  for named in x wayland both; do
    case $named in
      x) named_displays=("$silent_x") ;;
      wayland) named_displays=("$silent_wayland") ;;
      both) named_displays=("$silent_x" "$silent_wayland") ;;
    esac
    RUN_AS=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${named_displays[@]}")
    rm -f "$WORK/first.fdb"
    make_db "$WORK/first.fdb"
    now_us
    started=$NOW_US
    start "$WORK" "$WORK/first.fdb"
    poll 5 grep -q '^kestrum-patch: kein Fenster: ' "$WORK/stderr" ||
      fail "$named: no line on the missing window within 5 s: $(cat "$WORK/stderr")"
    now_us
    elapsed_ms=$(((NOW_US - started) / 1000))
    echo "$named: the display check gave up after $elapsed_ms ms at most"
    ((elapsed_ms < 1000 * ${#named_displays[@]})) ||
      fail "$named: the display check held the run for $elapsed_ms ms, not less than $((1000 * ${#named_displays[@]}))"
    wait_exit 30
    [[ $RC == 0 ]] || fail "$named: status $RC with displays that never accept"
    is_read_only "$WORK/first.fdb" || fail "$named: not switched"
    [[ $(sed -n 2p "$WORK/stdout") == "Ergebnis: korrigiert" ]] ||
      fail "$named: no terminal report: $(cat "$WORK/stdout")"
    for display in "${named_displays[@]}"; do
      grep -q "^kestrum-patch: kein Fenster: .*$display" "$WORK/stderr" ||
        fail "$named: $display was not named: $(cat "$WORK/stderr")"
    done
  done

  # A signal while the check waits on them ends the run at once, with 128 +
  # its number as in the terminal, before anything is switched.
  RUN_AS=(env --default-signal=INT,TERM,HUP -u QT_QPA_PLATFORM "$silent_x" "$silent_wayland")
  make_db "$WORK/second.fdb"
  start "$WORK" "$WORK/second.fdb"
  sleep 0.1
  kill -TERM "$PID"
  wait_exit 1
  [[ $RC == 143 ]] || fail "SIGTERM in the display check: status $RC (timeout: not ended within 1 s), not 143"
  fbstat -h "$WORK/second.fdb" >/dev/null || fail "the database cannot be read"
  ! is_read_only "$WORK/second.fdb" || fail "switched after the signal"
}

case_signal_with_frozen_x_server() {
  # An X server that takes connections and answers nothing (stopped): Qt
  # waits on it as it starts; a signal ends the run within a second all the
  # same, with 0 as for a window, and nothing is switched.
  local number xvfb_pid
  "$XVFB" start auto 640x480 "$WORK/xvfb" >/dev/null || fail "no X server of the case's own"
  number=$(cat "$WORK/xvfb/display")
  xvfb_pid=$(cat "$WORK/xvfb/xvfb.pid")
  AT_EXIT+=("kill -CONT $xvfb_pid 2>/dev/null; \"$XVFB\" stop \"$WORK/xvfb\"")
  kill -STOP "$xvfb_pid"
  make_db "$WORK/base.fdb"
  RUN_AS=(env --default-signal=INT,TERM,HUP -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$number")
  start "$WORK" "$WORK/base.fdb"
  sleep 1
  still_running || fail "ended by itself with a frozen X server; stderr: $(cat "$WORK/stderr")"
  kill -TERM "$PID"
  wait_exit 1
  [[ $RC == 0 ]] || fail "SIGTERM while the X server is frozen: status $RC (timeout: not ended within 1 s), not 0"
  ! is_read_only "$WORK/base.fdb" || fail "switched after the signal"
}

run_case
