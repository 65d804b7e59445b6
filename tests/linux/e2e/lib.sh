# shellcheck shell=bash
# What the black-box cases of the Linux program share: starting it, finding
# its window and reading it back from the screen, its clipboard and record
# lines, how it ends; databases and what Firebird says of them.
#
# Sourced by each behaviour script of this directory. A script holds one or a
# few related cases, each a function named after the case (case_<name>, with
# "_" for "-"), and ends with `run_case`. It is started as
#   <behaviour>.sh <program> <case>
# with DISPLAY naming a running X server with a 1366x768 screen at 96 dpi.
# A case passes by returning, fails through `fail` and is skipped through
# `skip` (exit 77). Whatever it started is ended at exit, by process id.
#
# Nothing here reads the screen once and trusts it: a window, a colour, the
# clipboard and an ending are each waited for until a deadline.
set -uo pipefail

if (($# != 2)); then
  echo "usage: $0 <program> <case>" >&2
  exit 2
fi
PROGRAM=$1
CASE=$2
GREEN=0,128,0
RED=255,0,0
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
FBSERVER=$E2E_DIR/../../firebird/fbserver.sh
MAKE_DB=$E2E_DIR/../../firebird/make_db.sh
source "$E2E_DIR/../../support/credentials.sh"
source "$E2E_DIR/../../support/lib.sh"

WORK=$(mktemp -d)
PID=           # the program started last
OTHERS=()      # further processes a case started, ended at exit
RUN_AS=()      # a command that the program is started through (env, setpriv)
SERVER_DIR=    # a server that a case started itself, stopped at exit
AT_EXIT=()     # commands run at exit, for what a plain kill does not end (a stopped X server)

cleanup() {
  [[ -n $PID ]] && kill "$PID" 2>/dev/null
  ((${#OTHERS[@]})) && kill "${OTHERS[@]}" 2>/dev/null
  local command
  for command in "${AT_EXIT[@]}"; do eval "$command"; done
  [[ -n $SERVER_DIR ]] && "$FBSERVER" stop "$SERVER_DIR"
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL ($CASE): $*" >&2; exit 1; }
skip() { echo "SKIP ($CASE): $*"; exit 77; }

# Runs the case the script was started for.
run_case() {
  local function=case_${CASE//-/_}
  declare -F "$function" >/dev/null || fail "$(basename "$0") has no such case"
  "$function"
  echo "PASS ($CASE)"
}

# Claims a display number from $1 on that nothing holds, for a display that
# must not answer or a listener of the case's own: no X socket, no lock, and
# nothing on its TCP port (6000 + the number). The claim is the display's lock
# file, made atomically and naming this script, as an X server's is: other
# runs and X servers pass the number by; it is removed at exit. Sets CLAIMED.
# (A private X server never needs this: xvfb.sh picks its own display.)
claim_display_number() {
  local number lock holder
  for number in $(seq "$1" $(($1 + 200))); do
    lock=/tmp/.X$number-lock
    # A lock whose process has gone is stale, as X servers take it.
    holder=$(cat "$lock" 2>/dev/null | tr -d ' \n')
    [[ -n $holder && ! -e /proc/$holder ]] && rm -f "$lock"
    [[ -e /tmp/.X11-unix/X$number || -e $lock ]] && continue
    (exec 3<>"/dev/tcp/127.0.0.1/$((6000 + number))") 2>/dev/null && continue
    (set -C && printf '%10d\n' $$ >"$lock") 2>/dev/null || continue
    AT_EXIT+=("rm -f $lock")
    CLAIMED=$number
    return 0
  done
  fail "no free display number from $1"
}

# The numbers of the signals that a /proc/PID/status line ($2: SigBlk, SigIgn)
# of process $1 holds among SIGHUP, SIGINT and SIGTERM, as "HUP INT" etc.;
# nothing when none.
termination_signals_in() {
  local mask
  mask=$(awk -v field="$2:" '$1 == field { print $2 }' "/proc/$1/status" 2>/dev/null) || return 0
  [[ -n $mask ]] || return 0
  local names=() bit name
  for name in HUP INT TERM; do
    bit=$(kill -l "$name")
    (((16#$mask >> (bit - 1)) & 1)) && names+=("$name")
  done
  echo "${names[*]}"
}

# ------------------------------------------------------- an ordinary account
NOBODY=(setpriv --reuid=nobody --regid=nogroup --clear-groups)  # a command that runs the rest as nobody
as_nobody() { "${NOBODY[@]}" "$@"; }

# Readies a case that runs the program as nobody: skipped unless this is
# root; $WORK open to nobody, and PROGRAM a copy there where nobody cannot
# reach the built one.
prepare_for_nobody() {
  [[ $(id -u) == 0 ]] || skip "only root can become nobody"
  chmod 755 "$WORK"
  if ! as_nobody test -x "$PROGRAM"; then
    cp "$PROGRAM" "$WORK/kestrum-patch"
    PROGRAM=$WORK/kestrum-patch
  fi
}

# Skips unless the packages' lock directory is closed to nobody, as the
# packages leave it: only then does nobody need a lock directory of its own.
skip_unless_locks_closed_to_nobody() {
  local owner mode
  read -r owner mode < <(stat -c '%U %a' /tmp/firebird 2>/dev/null)
  if [[ ${owner:-} != firebird || ${mode:-} != 770 ]] || id -nG nobody | grep -qw firebird; then
    skip "/tmp/firebird is '${owner:-missing} ${mode:-}', not 'firebird 770' closed to nobody"
  fi
}

# ------------------------------------------------------------- Firebird
make_db() { "$MAKE_DB" "$1" >/dev/null || fail "cannot create $1"; }

# Holds database $1 open through the server that fbserver.sh started in
# directory $2 until release_database.
hold_open_through_server() {
  local port
  port=$(cat "$2/port") || fail "no server runs from $2"
  hold_open "127.0.0.1/$port:$1" "$WORK/held.out" || fail "could not hold the database open: $(cat "$WORK/held.out")"
}

# ---------------------------------------------------------- the program
# Starts the program in the background, in directory $1, with the remaining arguments.
start() {
  local dir=$1
  shift
  (cd "$dir" && exec "${RUN_AS[@]}" "$PROGRAM" "$@") >"$WORK/stdout" 2>"$WORK/stderr" &
  PID=$!
}

still_running() { kill -0 "$PID" 2>/dev/null; }
has_ended() { ! still_running; }

# Waits up to $1 seconds for the program to end; sets RC to its exit code.
# (Not in a command substitution: only this shell can wait for its child.)
wait_exit() {
  RC=timeout
  poll "$1" has_ended || return 0
  wait "$PID"
  RC=$?
  PID=
}

# The whole milliseconds since the program's start at which its trace
# (KESTRUM_PATCH_TRACE=1) marked phase $1 first, from its standard error.
trace_ms() {
  sed -nE "s/^kestrum-patch: trace +([0-9]+)\.[0-9]+ ms $1\$/\1/p" "$WORK/stderr" | head -1 | grep .
}

# The program's record lines on standard error.
record_lines() { grep '^kestrum-patch: ' "$WORK/stderr"; }

# ----------------------------------------------------------- the window
visible_window() { program_window; }

# Prints the id of the program's window once it is visible.
window_id() { poll 20 visible_window; }

# The colour on the screen at a point of the window's client area, as "r,g,b".
client_pixel() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "1x1+$((X + 12))+$((Y + 110))" +repage -depth 8 txt:- |
    tail -1 | sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+)\).*/\1,\2,\3/'
}

shows_colour() { LAST_PIXEL=$(client_pixel "$1"); [[ $LAST_PIXEL == "$2" ]]; }

# Waits until window $1 shows colour $2; fails with the colour it showed last.
expect_colour() {
  LAST_PIXEL=
  poll 10 shows_colour "$1" "$2" || fail "colour ${LAST_PIXEL:-unread}, not $2${3:+, $3}"
}

# The program started last shows its window green after switching database
# $1, closes it by itself with status 0, and $1 is read-only afterwards; $2
# says which run, in the failures.
expect_switched_window() {
  local wid
  wid=$(window_id) || fail "no window ($2); stdout: $(cat "$WORK/stdout"); stderr: $(cat "$WORK/stderr")"
  expect_colour "$wid" "$GREEN" "$2"
  wait_exit 20
  [[ $RC == 0 ]] || fail "the window ended with $RC ($2)"
  is_read_only "$1" || fail "$1 is not read-only afterwards ($2)"
}

press_enter() { xdotool windowfocus --sync "$1" key Return; }

# -------------------------------------------------- pictures of the window
# Bounding boxes in a picture (a PNG file), as "x y w h", or "none".
box_of_trim() { awk -F'[x+]' '{ if ($1 == 0) print "none"; else print $3 - 1, $4 - 1, $1, $2 }'; }

# What differs from pure red in picture $1 of a red client area (optionally
# cropped to geometry $2 first).
drawn_box() {
  convert "$1" ${2:+-crop "$2" +repage} -bordercolor red -border 1 -format '%@' info: 2>/dev/null | box_of_trim
}

# The pure red pixels of picture $1: the client area of a red window.
red_box() {
  convert "$1" -fill black +opaque red -bordercolor black -border 1 -format '%@' info: 2>/dev/null | box_of_trim
}

# The button in picture $1 of a red client area: the only pixels there with a
# bright green part (the labels' text is black on red).
button_box() {
  convert "$1" -channel G -separate +channel -threshold 50% -bordercolor black -border 1 -format '%@' info: \
    2>/dev/null | box_of_trim
}

# Box $4 must be box $3 grown by factor $2, each edge within $5 pixels; $1
# names it in the failure.
expect_scaled() {
  local what=$1 factor=$2 reference=$3 actual=$4 tolerance=$5
  [[ $actual != none ]] || fail "no $what drawn at scale $factor"
  awk -v s="$factor" -v t="$tolerance" -v r="$reference" -v a="$actual" 'BEGIN {
    split(r, ref, " "); split(a, got, " ")
    want[1] = ref[1] * s; want[2] = ref[2] * s
    want[3] = (ref[1] + ref[3]) * s; want[4] = (ref[2] + ref[4]) * s
    have[1] = got[1]; have[2] = got[2]; have[3] = got[1] + got[3]; have[4] = got[2] + got[4]
    for (i = 1; i <= 4; i++) { d = have[i] - want[i]; if (d < -t || d > t) exit 1 }
  }' || fail "$what at $actual (x y w h) where the reference's $reference grown by $factor is expected"
}

# Picture $2 of a red client area must be picture $1 grown by factor $3:
# everything drawn on it, the button alone, the labels alone.
expect_scaled_picture() {
  local reference=$1 scaled=$2 factor=$3 box
  for box in drawn_box button_box labels_box; do
    [[ $("$box" "$reference") != none ]] || fail "$box: nothing in the reference picture"
  done
  expect_scaled "everything drawn" "$factor" "$(drawn_box "$reference")" "$(drawn_box "$scaled")" 3
  expect_scaled "the OK button" "$factor" "$(button_box "$reference")" "$(button_box "$scaled")" 2
  expect_scaled "the labels" "$factor" "$(labels_box "$reference")" "$(labels_box "$scaled")" 3
}

# The labels in picture $1 of a red client area: what is drawn left of the
# button; "none" without a button.
labels_box() {
  local button height
  button=$(button_box "$1")
  [[ $button != none ]] || { echo none; return; }
  height=$(identify -format '%h' "$1")
  drawn_box "$1" "${button%% *}x$height+0+0"
}

# The clipboard's text as a real X client reads it, once the program offers one.
clipboard_text() { CLIPBOARD=$(timeout 5 xclip -o -selection clipboard 2>/dev/null) && [[ -n $CLIPBOARD ]]; }

# ------------------------------------------------------ whole outcomes
# Expects a success on database $1 from the program started in directory $2
# with the remaining arguments: it closes itself with 0, the database read-only.
expect_switched() {
  local target=$1
  shift
  start "$@"
  wait_exit 30
  [[ $RC == 0 ]] || fail "exit $RC on $target; stderr: $(cat "$WORK/stderr")"
  is_read_only "$target" || fail "$target is not read-only afterwards"
}

# Runs the program on file $1 and expects a failure: a red window that stays
# open until OK is pressed, and the file byte for byte as it was.
expect_failure_on() {
  local target=$1 wid
  cp -- "$target" "$WORK/before"
  start "$WORK" "$target"
  wid=$(window_id) || fail "no window"
  expect_colour "$wid" "$RED" "after a failure"
  sleep 1
  still_running || fail "closed itself after a failure"
  press_enter "$wid"
  wait_exit 10
  [[ $RC == 0 ]] || fail "exit $RC"
  cmp -s -- "$target" "$WORK/before" || fail "file changed"
}

# For a target that is no existing file: the window $1 shows neither outcome's
# colour while it stays open, and Enter on OK ends the program with 0.
expect_no_outcome() {
  local wid=$1 what=$2 pixel deadline
  now_us
  deadline=$((NOW_US + 1000000))
  while now_us && ((NOW_US < deadline)); do
    pixel=$(client_pixel "$wid")
    [[ $pixel != "$GREEN" && $pixel != "$RED" ]] || fail "colour $pixel for $what"
    still_running || fail "closed itself for $what"
    sleep 0.1
  done
  press_enter "$wid"
  wait_exit 10
  [[ $RC == 0 ]] || fail "Enter on OK ended with $RC for $what"
}
