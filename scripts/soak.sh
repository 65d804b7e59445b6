#!/usr/bin/env bash
# Runs the program again and again against a private Firebird server, on a
# private X server, and checks that nothing wears out:
#   scripts/soak.sh [runs]                       (default 100)
# Odd runs switch a fresh database (one argument, green, closes itself); even
# runs get a file that is not a database, and the red window is ended through
# "OK" as a user would: focus it and press Return.
# Afterwards:
#   - every good database is read-only (fbstat -h), every bad file is byte for
#     byte its kept copy;
#   - the server's open descriptors and threads are back where they were. The
#     baseline is taken after one warm-up run of each kind, which opens what a
#     Super server keeps for its lifetime (the security database, its worker
#     threads); then up to 30 s are allowed for idle workers and connections
#     to go, and KP_SOAK_THREAD_SLACK threads (default 2) of the server's
#     worker pool may stay above the baseline;
#   - no run took far longer than the median of its kind:
#     worst <= 5 x median + 1 s.
# Settings: KP_SOAK_PORT and KP_SOAK_DISPLAY (default auto: free ones),
# KP_PROGRAM (default build/linux/src/program/kestrum-patch, built if missing).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-100}
port=${KP_SOAK_PORT:-auto}
display=${KP_SOAK_DISPLAY:-auto}
thread_slack=${KP_SOAK_THREAD_SLACK:-2}
program=${KP_PROGRAM:-$root/build/linux/src/program/kestrum-patch}
fbserver=$root/tests/firebird/fbserver.sh
xvfb=$root/tests/support/xvfb.sh
# shellcheck source=tests/support/lib.sh
source "$root/tests/support/lib.sh"

[[ $runs =~ ^[0-9]+$ && $runs -ge 2 ]] || { echo "usage: $0 [runs >= 2]" >&2; exit 2; }
if [[ ! -x $program ]]; then
  (cd "$root" && cmake --preset linux >/dev/null && cmake --build --preset linux --target kestrum-patch >/dev/null) ||
    exit 1
fi

work=$(mktemp -d)
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  "$fbserver" stop "$work/server"
  "$xvfb" stop "$work/xvfb"
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "soak: FAIL: $*" >&2; exit 1; }

"$xvfb" start "$display" 1366x768 "$work/xvfb" || fail "no X server of our own ($display)"
export DISPLAY=:$(cat "$work/xvfb/display")
"$fbserver" start "$work/server" "$port" >/dev/null || fail "the private server does not start"
server_pid=$(cat "$work/server/server.pid")
export FIREBIRD=$work/server/client
"$root/tests/firebird/make_db.sh" "$work/template.fdb" >/dev/null || fail "cannot create a database"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
descriptors() { ls "/proc/$server_pid/fd" | wc -l; }
threads() { ls "/proc/$server_pid/task" | wc -l; }

# One run; prints its wall time in milliseconds.
good_run() {
  local db=$1 start
  cp "$work/template.fdb" "$db"
  start=$(now_ms)
  "$program" "$db" >/dev/null 2>&1 || fail "exit $? on $db"
  echo $(($(now_ms) - start))
}

bad_run() {
  local file=$1 start wid rc
  head -c 8192 /dev/urandom >"$file"
  cp "$file" "$file.kept"
  start=$(now_ms)
  "$program" "$file" >/dev/null 2>&1 &
  pid=$!
  wid=$(poll 30 program_window "$pid") || fail "no window for $file"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  # Polled: the window may be mapped a moment before it is drawn.
  for _ in $(seq 100); do
    pixel=$(import -window root -crop "1x1+$((X + 12))+$((Y + 110))" +repage -depth 8 txt:- | tail -1)
    [[ $pixel == *"(255,0,0)"* ]] && break
    sleep 0.1
  done
  [[ $pixel == *"(255,0,0)"* ]] || fail "not red for $file: $pixel"
  xdotool windowfocus --sync "$wid" key Return
  wait "$pid"; rc=$?; pid=
  [[ $rc == 0 ]] || fail "exit $rc after OK on $file"
  echo $(($(now_ms) - start))
}

# Warm-up: what the server opens once and keeps is not a leak.
good_run "$work/warm.fdb" >/dev/null
bad_run "$work/warm.junk" >/dev/null
sleep 1
fd_before=$(descriptors) threads_before=$(threads)

: >"$work/good.ms"
: >"$work/bad.ms"
began=$(now_ms)
for ((i = 1; i <= runs; i++)); do
  if ((i % 2)); then
    good_run "$work/good-$i.fdb" >>"$work/good.ms" || exit 1
  else
    bad_run "$work/bad-$i.junk" >>"$work/bad.ms" || exit 1
  fi
  ((i % 100 == 0)) && echo "soak: $i runs" >&2
done
total_s=$(( ($(now_ms) - began) / 1000 ))

failures=()
for ((i = 1; i <= runs; i++)); do
  if ((i % 2)); then
    is_read_only "$work/good-$i.fdb" || failures+=("good-$i.fdb is not read-only")
  else
    cmp -s "$work/bad-$i.junk" "$work/bad-$i.junk.kept" || failures+=("bad-$i.junk changed")
  fi
done

fd_after=$(descriptors) threads_after=$(threads)
for _ in $(seq 300); do
  ((fd_after <= fd_before && threads_after <= threads_before + thread_slack)) && break
  sleep 0.1
  fd_after=$(descriptors) threads_after=$(threads)
done
((fd_after <= fd_before)) || failures+=("server descriptors $fd_before -> $fd_after")
((threads_after <= threads_before + thread_slack)) ||
  failures+=("server threads $threads_before -> $threads_after (slack $thread_slack)")

# median and worst of a list of milliseconds, and whether worst <= 5 x median + 1000
figures() {
  sort -n "$1" | awk '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%d %d %d\n", m, v[NR], (v[NR] <= 5 * m + 1000) }'
}
read -r good_median good_worst good_ok < <(figures "$work/good.ms")
read -r bad_median bad_worst bad_ok < <(figures "$work/bad.ms")
((good_ok)) || failures+=("a good run took $good_worst ms against a median of $good_median ms")
((bad_ok)) || failures+=("a bad run took $bad_worst ms against a median of $bad_median ms")

echo "soak: $runs runs in $total_s s ($(wc -l <"$work/good.ms") good, $(wc -l <"$work/bad.ms") not a database)"
echo "  good runs (switch, green, close):  median $good_median ms, worst $good_worst ms"
echo "  bad runs (red, OK pressed):        median $bad_median ms, worst $bad_worst ms"
echo "  server descriptors: $fd_before before, $fd_after after"
echo "  server threads:     $threads_before before, $threads_after after"
if ((${#failures[@]})); then
  printf 'soak: FAIL: %s\n' "${failures[@]}" >&2
  exit 1
fi
echo "soak: every good database read-only, every bad file unchanged, server back where it was"
